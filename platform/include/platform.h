// The platform layer's API: everything the programs call, in the flat form they are written against.
#pragma once

#include "platform/types.h"
#include "platform/resources.h"
#include "platform/user.h"
#include "platform/gdi.h"
#include "platform/dialog.h"
#include "platform/kernel.h"
#include "platform/mmsystem.h"
#include "platform/commdlg.h"
