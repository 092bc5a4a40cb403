#pragma once

#include "platform/window.h"

#include <vector>

class BWindow;

// The bar a window shows below the page's main window of what it plays: a
// line of words, a slider over its steps, which hands the step the player
// moves it to back to the window, and buttons that press the window's keys.
namespace watchbar {

// Buttons for these keys in place of those before; none hides them.
void keybuttons(BWindow* window, const std::vector<keybutton>& keys);
// The line and the slider at the window's place; a length of 0 hides them.
void showplace(BWindow* window, const windowplace& place);

}
