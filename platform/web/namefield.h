#pragma once

class BWindow;

// A name typed with a phone's keyboard: while the game asks for one, a text
// field has the focus, so the device's own keyboard opens; it hands each
// character typed to the window in front as that key's bytes and keeps
// nothing. Backspace and Enter come as the keyboard's keys. The field closes
// when the entry ends.
namespace namefield {

void start();
// The window's focus view asks for typed text, or is done with it.
void textentry(BWindow* window, bool open);

}
