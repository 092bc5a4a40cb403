#pragma once

#include "platform/clip.h"
#include "platform/types.h"

class BWindow;

// On the window's thread, holding its drawing lock: hands the part just drawn
// to the main thread, which copies it to the screen.
void presentdrawn(BWindow* window, irect drawn);
// On the main thread: copies the part of the content not yet shown to the
// screen, or, when whole, all of it with the margins around it; false when
// there was nothing to copy.
bool blit(BWindow* window, bool whole);
// On the main thread, soon after the pulse due then: copies what it drew, as
// the main thread planned to; false when it drew nothing.
bool copypulse(BWindow* window, bigtime_t due);
