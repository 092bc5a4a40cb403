#pragma once

#include "platform/clip.h"

class BWindow;

// On the window's thread, holding its drawing lock: hands the part just drawn
// to the main thread, which copies it to the screen.
void presentdrawn(BWindow* window, irect drawn);
// On the main thread: copies the part of the content not yet shown to the
// screen, or, when whole, all of it with the margins around it.
void blit(BWindow* window, bool whole);
