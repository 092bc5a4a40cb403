#pragma once

// Ctrl-C and a plain kill become a quit request, as closing the main window
// is. The signals are taken by one thread of ours, so they are answered even
// when the shell that started us had them ignored, and at every stage: before
// the application's loop runs (the display and the fonts are still being
// found) the program ends at once; while it runs the loop gets the request,
// and the program ends anyway when the loop has not finished soon after.
// A write to a closed pipe fails with an error instead of ending the program.

// Before any other thread exists, so that every thread inherits the block.
void blocksignals();
// Starts the thread that answers the signals.
void watchsignals();
// The application's loop answers quit requests from now on.
void loopanswers();
