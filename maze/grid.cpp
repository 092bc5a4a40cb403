#include "game/gameview.h"

#include <type_traits>

namespace {

constexpr int32 body_far = body_inset + cell_pixels - 1;  // the body box's last pixel line
using grid = decltype(gameview::map);
constexpr int32 maprows = std::extent_v<grid, 0>;
constexpr int32 mapcolumns = std::extent_v<grid, 1> - 1;  // the last byte of a row is not the maze's

// Only a wall blocks; cells off the grid are open, like everything outside the walls.
bool iswall(const grid& map, int32 row, int32 column)
{
    if (row < 0 || row >= maprows || column < 0 || column >= mapcolumns)
        return false;
    return map[row][column] == '*';
}

// Free pixel lines beyond an edge of the body box, one pixel at a time up to
// one cell; the scan stops at the first line that touches a wall.
int32 freelines(const auto& blocked, int32 edge, int32 step)
{
    int32 count = 0;
    for (int32 i = 1; i <= cell_pixels && !blocked(edge + step * i); ++i)
        ++count;
    return count;
}

}

void gameview::chkspc(int32 x, int32 y, int32* up, int32* down, int32* left, int32* right, uint8* mask) const
{
    const int32 leftcolumn = (x + body_inset) / cell_pixels;
    const int32 rightcolumn = (x + body_far) / cell_pixels;
    const int32 toprow = (y + body_inset) / cell_pixels;
    const int32 bottomrow = (y + body_far) / cell_pixels;
    auto rowblocked = [this, leftcolumn, rightcolumn](int32 line) {
        const int32 row = line / cell_pixels;
        return iswall(map, row, leftcolumn) || iswall(map, row, rightcolumn);
    };
    auto columnblocked = [this, toprow, bottomrow](int32 line) {
        const int32 column = line / cell_pixels;
        return iswall(map, toprow, column) || iswall(map, bottomrow, column);
    };

    *up = freelines(rowblocked, y + body_inset, -1);
    *down = freelines(rowblocked, y + body_far, 1);
    *left = freelines(columnblocked, x + body_inset, -1);
    *right = freelines(columnblocked, x + body_far, 1);
    *mask = static_cast<uint8>((*up > 0 ? dir_up : 0) | (*down > 0 ? dir_down : 0)
        | (*left > 0 ? dir_left : 0) | (*right > 0 ? dir_right : 0));
}

void gameview::gonextblock(int32* x, int32* y, int8 dir, int32* rest) const
{
    const bool vertical = dir == dir_up || dir == dir_down;
    if (!vertical && dir != dir_left && dir != dir_right)
        return;
    int32* p = vertical ? y : x;
    const int32 d = (*p + body_inset) % cell_pixels;  // truncating: takes the sign of the dividend
    const bool backward = dir == dir_up || dir == dir_left;
    int32 distance = backward || d <= 0 ? d : cell_pixels - d;
    if (distance > *rest)
        distance = *rest;
    *p += backward ? -distance : distance;
    *rest -= distance;
}
