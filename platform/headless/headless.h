#pragma once

#include "platform/geometry.h"
#include "platform/text.h"

#include <string>
#include <vector>

class BWindow;

// The platform without a display, for tests and tools. Windows get no thread
// and no screen: the caller delivers pulses and events, each handled fully
// (with the drawing it causes) before the call returns, and reads the
// windows' content. The drawing is the same as on the screen.
namespace headless {

// Chooses the headless back end, drawing its text with the rasteriser given
// (the desktop's, for the screen's pixels); call before the application
// object is made. Later calls choose it again with the same text; another
// text ends the program with a line that says so.
void enable(textops text);

// The open windows, oldest first.
std::vector<BWindow*> windows();
// The open window with this title, or nullptr.
BWindow* findwindow(const std::string& title);

// One key press delivering these bytes to the window's focus view.
void presskey(BWindow* window, const std::string& bytes);
// A mouse press at a point of the window's content.
void click(BWindow* window, BPoint where);
// One pulse to every view of the window that asked for pulses, unless the
// window's pulse is stopped.
void pulse(BWindow* window);
// The window system has every view of the window drawn again.
void redraw(BWindow* window);
// The window gains (true) or loses (false) the keyboard focus.
void activate(BWindow* window, bool active);
// The user closes the window: QuitRequested decides.
void close(BWindow* window);
// Handles the messages posted to the application so far (about and quit
// requests). Returns false once the application has quit.
bool dispatchapp();

}
