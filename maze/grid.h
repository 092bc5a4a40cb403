#pragma once

#include "platform/types.h"

// The maze's geometry: a grid of cells 16 pixels square, and actors placed
// on it by the top-left pixel of a 28 by 28 picture square whose 16 by 16
// body box starts 6 pixels in.
constexpr int32 maze_rows = 25;
constexpr int32 maze_columns = 21;
constexpr int32 cell_pixels = 16;
constexpr int32 body_inset = 6;

// The first pixel line of the cell row or column with this index.
constexpr int32 cellpixel(int32 index)
{
    return cell_pixels * index;
}

// An actor's coordinate when its body box covers the cell row or column with
// this index: cell (c, r) is the position (cellcoord(c), cellcoord(r)).
constexpr int32 cellcoord(int32 index)
{
    return cellpixel(index) - body_inset;
}

// The cell row or column that holds the first pixel line of an actor's body box.
constexpr int32 cellindex(int32 coordinate)
{
    return (coordinate + body_inset) / cell_pixels;
}

// Row 12 is the tunnel; its ends lie half a cell right of column 1 and of
// column 18. A move that takes an actor half a cell further out, to column 1
// or to column 19, lands at the other end.
constexpr int32 tunnel_row = 12;
constexpr int32 tunnel_left_end = cellcoord(1) + cell_pixels / 2;
constexpr int32 tunnel_right_end = cellcoord(18) + cell_pixels / 2;

namespace maze {

// An actor's place in the maze: its cell and the direction it faces.
struct cellplace {
    int32 column { 0 };
    int32 row { 0 };
    int8 dir { 0 };
};

// A maze: the rows of cells, each with a terminating zero. '*' wall, '.'
// dot, 'o' power dot, ' ' open.
using grid = char[maze_rows][maze_columns + 1];

// The free pixel lines beyond each edge of the body box of an actor at x, y,
// up to one cell, and the set of directions with any.
void chkspc(const grid& map, int32 x, int32 y, int32* up, int32* down, int32* left, int32* right, uint8* mask);

// Moves x or y along dir to the next cell boundary, at most *rest pixels,
// and takes the distance from *rest.
void gonextblock(int32* x, int32* y, int8 dir, int32* rest);

// Moves a position some pixels along dir, through the tunnel.
void advance(int32* x, int32* y, int8 dir, int32 pixels);

// Starts a stage's maze afresh from the built-in one.
void resetgrid(grid& map);

// The dots and power dots left.
int32 countdots(const grid& map);

}
