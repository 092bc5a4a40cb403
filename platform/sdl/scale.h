#pragma once

#include "platform/types.h"

// The whole factor every window's content is shown at: ZEM_SCALE, or the
// largest at which the first window shown takes at most two thirds of the
// usable desktop height. The first window sets it for all, so the About
// window matches the main one.
int32 scaleof(int32 contentheight);
// Forgets the factor, for the next application.
void resetscale();
