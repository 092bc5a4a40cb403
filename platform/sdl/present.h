#pragma once

#include "platform/clip.h"
#include "platform/types.h"

class BWindow;

// On the window's thread, holding its drawing lock: keeps the part just
// drawn for the screen. On zem's own connection the window's thread sends it
// itself once the message is over; through SDL the main thread copies it.
void presentdrawn(BWindow* window, irect drawn);
// On the window's thread, after a message, holding no lock: on zem's own
// connection, sends what the message drew.
void senddrawn(BWindow* window);
// On the main thread: copies the part of the content not yet shown to the
// screen, or, when whole, all of it with the margins around it; false when
// there was nothing to copy. On zem's own connection it first takes the
// window's size in pixels again, the size the window's thread sends at.
bool blit(BWindow* window, bool whole);
// On the main thread, soon after the pulse due then: copies what it drew
// through SDL, as the main thread planned to; false when it drew nothing.
bool copypulse(BWindow* window, bigtime_t due);
