#include "maze/grid.h"

#include "maze/defmap.h"
#include "maze/directions.h"

#include <cstring>

namespace maze {

namespace {

constexpr int32 body_far = body_inset + cell_pixels - 1;  // the body box's last pixel line

// A move this far beyond an end of the tunnel lands at the other end.
constexpr int32 wrap_left_at = tunnel_left_end - cell_pixels / 2;
constexpr int32 wrap_right_at = tunnel_right_end + cell_pixels / 2;

// Only a wall blocks; cells off the grid are open, like everything outside the walls.
bool iswall(const grid& map, int32 row, int32 column)
{
    if (row < 0 || row >= maze_rows || column < 0 || column >= maze_columns)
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

void chkspc(const grid& map, int32 x, int32 y, int32* up, int32* down, int32* left, int32* right, uint8* mask)
{
    const int32 leftcolumn = cellindex(x);
    const int32 rightcolumn = (x + body_far) / cell_pixels;
    const int32 toprow = cellindex(y);
    const int32 bottomrow = (y + body_far) / cell_pixels;
    auto rowblocked = [&map, leftcolumn, rightcolumn](int32 line) {
        const int32 row = line / cell_pixels;
        return iswall(map, row, leftcolumn) || iswall(map, row, rightcolumn);
    };
    auto columnblocked = [&map, toprow, bottomrow](int32 line) {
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

void gonextblock(int32* x, int32* y, int8 dir, int32* rest)
{
    const int32 i = dirindex(dir);
    if (i < 0)
        return;
    const dirstep& step = dir_steps[i];
    int32* p = step.dy != 0 ? y : x;
    const int32 d = (*p + body_inset) % cell_pixels;  // truncating: takes the sign of the dividend
    const bool backward = step.dx + step.dy < 0;
    int32 distance = backward || d <= 0 ? d : cell_pixels - d;
    if (distance > *rest)
        distance = *rest;
    *p += backward ? -distance : distance;
    *rest -= distance;
}

void advance(int32* x, int32* y, int8 dir, int32 pixels)
{
    const int32 i = dirindex(dir);
    if (i < 0)
        return;
    const dirstep& step = dir_steps[i];
    *x += step.dx * pixels;
    *y += step.dy * pixels;
    if (step.dx < 0 && *x <= wrap_left_at)
        *x = tunnel_right_end;
    if (step.dx > 0 && *x >= wrap_right_at)
        *x = tunnel_left_end;
}

void resetgrid(grid& map)
{
    std::memcpy(map, def_map, sizeof map);
}

int32 countdots(const grid& map)
{
    int32 dots = 0;
    for (const auto& row : map) {
        for (char cell : row)
            dots += cell == '.' || cell == 'o' ? 1 : 0;
    }
    return dots;
}

}
