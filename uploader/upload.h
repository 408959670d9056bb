// Sending the bank record by record, with progress, Cancel at a record boundary and an optional gap.
#pragma once

#include "platform.h"

#define UPLOAD_DONE 0
#define UPLOAD_CANCELLED 1
#define UPLOAD_FAILED (-1)

// Sends the bank's records in order to the open device: the same bytes as one long message of the
// whole bank, waiting gapMs between two records when it is above 0. Progress shows once the upload
// has lasted half a second: one updating line on standard error from a terminal, else a small window
// with Cancel. *sent receives the records that went out whole.
int uploadBank(HINSTANCE instance, HMIDIOUT device, unsigned char* bank, LONG size, int gapMs, int* sent);
