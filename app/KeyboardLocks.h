#pragma once
// The state of the keyboard's three lock keys, for the status bar's CAP, NUM
// and SCRL panes: read from the X server's indicators when the program runs
// on X, else from the keyboard LEDs the kernel shows; all off when neither
// can be read.
struct KeyboardLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

KeyboardLocks ReadKeyboardLocks();
