#pragma once

#include <string>

class BWindow;

// The player's keys and clicks on the page, as messages to the windows.
// Keys go to the window in front: the one last opened or clicked.
namespace input {

// Takes the page's keys from now on.
void start();
// A key press delivering these bytes, from the keyboard or anything that
// stands in for it (a swipe, the pad, a controller, the name field).
void send(std::string bytes);
// The window's canvas takes clicks and its close box, when it has one,
// closes it; the window comes in front.
void listen(BWindow* window, bool closable);
void forget(BWindow* window, bool closable);

}
