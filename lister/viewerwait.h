// Waiting for the text viewer to read the listing file before it is deleted.
#pragma once

// Starts watching path for readers; returns a watch, or -1 when the file cannot be watched.
int watchListingFile(const char* path);
// Returns once a reader has opened and closed the watched file, or after timeoutMs; ends the watch.
void waitForReader(int watch, int timeoutMs);
