#pragma once

#include "platform/clip.h"

class BWindow;

// Puts what the window's hooks drew on its canvas.
void presentdrawn(BWindow* window, irect drawn);
// Gives the page the window's icon.
void showicon(BWindow* window);
