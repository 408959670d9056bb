// The MIDI input's device choice, kept across runs in the settings file.
#pragma once

extern short midiin;  // product identifier of the chosen input device; -1: none chosen
