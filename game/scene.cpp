#include "game/scene.h"

#include "gfx/paint.h"
#include "gfx/patterns.h"

#include <algorithm>
#include <cstring>

namespace picture {

namespace {

// The cells drawn; the outer ring of the grid is read as neighbours only.
constexpr int32 firstrow = 1;
constexpr int32 lastrow = maze_rows - 2;
constexpr int32 firstcolumn = 1;
constexpr int32 lastcolumn = maze_columns - 2;

constexpr int32 wallcolor = 0x5555FF;  // blue
constexpr int32 dotcolor = 0xFFFFFF;   // white
constexpr int32 pdotcolor = 0xFFEECC;  // cream

// Which of the four neighbours are walls, as the index of a wall piece.
int32 wallmask(const maze::grid& map, int32 r, int32 c)
{
    return (map[r - 1][c] == '*' ? 1 : 0) | (map[r + 1][c] == '*' ? 2 : 0)
        | (map[r][c + 1] == '*' ? 4 : 0) | (map[r][c - 1] == '*' ? 8 : 0);
}

}

void drawmaze(BBitmap& back, const maze::grid& map)
{
    std::memset(back.Bits(), 0, back.BitsLength());
    for (int32 r = firstrow; r <= lastrow; ++r) {
        for (int32 c = firstcolumn; c <= lastcolumn; ++c) {
            const gfx::area cell(back, cellpixel(c), cellpixel(r), cell_pixels, cell_pixels);
            switch (map[r][c]) {
            case '*':
                gfx::pic16(cell, wall[wallmask(map, r, c)], wallcolor);
                break;
            case '.':
                gfx::pic16(cell, dot, dotcolor);
                break;
            case 'o':
                gfx::pic16(cell, pdot, pdotcolor);
                break;
            }
        }
    }
}

void clearcell(BBitmap& back, int32 column, int32 row)
{
    const gfx::area cell(back, cellpixel(column), cellpixel(row), cell_pixels, cell_pixels);
    for (int32 r = 0; r < cell_pixels; ++r)
        std::fill_n(cell.row(r), cell_pixels, 0u);
}

}
