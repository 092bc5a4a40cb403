#pragma once

// Ctrl-C and a plain kill become a quit request, as closing the main window
// is. The signals are taken by one thread of ours, so they are answered even
// when the shell that started us had them ignored.

// Before any other thread exists, so that every thread inherits the block.
void blocksignals();
// Starts the thread that turns the signals into quit requests.
void watchsignals();
