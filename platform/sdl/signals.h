#pragma once

// Ctrl-C, a plain kill, a hang-up of the terminal, Ctrl-\ and every other
// signal whose default would end the program (the user's, the timers', the
// limit on CPU time, the real-time ones), but those that tell of a fault of
// the program itself, become a quit request, as closing the main window is:
// the run's recording ends as it does then. They are answered even when the shell that started us had them
// ignored, and at every stage: before the application's loop runs (the
// display and the fonts are still being found) the program ends at once;
// while it runs the loop gets the request, and the program ends anyway, the
// recording ended all the same, when the loop has not finished soon after.

// First of all: a quit signal ends the program at once, without a thread, so
// the display opens in a process of one thread (the display library reads
// its files a character at a time, each read taking a lock once there are two).
void endonsignals();
// Before the program starts a thread of its own: from here on the signals are
// left to one thread, which every later thread inherits, and it answers them.
void watchsignals();
// The application's loop answers quit requests from now on.
void loopanswers();
