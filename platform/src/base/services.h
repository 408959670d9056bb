// Start-up hooks between the layer's services: each is called once by the window manager or the automation.
#pragma once

// The standard control classes ("BUTTON", "STATIC", "SCROLLBAR", "COMBOBOX", "LISTBOX", "EDIT") and the
// dialog class; called before the program's WinMain.
void registerControlClasses();
// Script steps of the dialog manager and controls (select, dblclick, check, push, type, scroll, ...).
void registerControlSteps();
// Script steps of the MIDI service (midiin, midibytes).
void registerMidiSteps();
