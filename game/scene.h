#pragma once

#include "maze/grid.h"
#include "platform/bitmap.h"

namespace picture {

// Draws a maze afresh: its walls, dots and power dots on black.
void drawmaze(BBitmap& back, const maze::grid& map);

// Blackens one cell: its dot is eaten.
void clearcell(BBitmap& back, int32 column, int32 row);

}
