#pragma once

#include "maze/board.h"
#include "platform/bitmap.h"

namespace picture {

// Carries out the actors' redraw flags on the frame: erases with the
// background, paints the monsters the player passes over, the player, then
// the monsters that pass over it; clears the flags and steps the monsters'
// animation.
void drawchrs(BBitmap& frame, const BBitmap& back, maze::board& b);

}
