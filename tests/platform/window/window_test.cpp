// The window manager end to end: layerdemo driven by scripts, its log and transcript read back.
#include <gtest/gtest.h>

#include "e2e.h"
