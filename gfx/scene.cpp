#include "game/gameview.h"

#include "maze/defmap.h"

#include <cstring>
#include <iterator>

namespace {

constexpr int32 mapcolumns = std::size(def_map[0]) - 1;  // the zero after each row is not copied
// The cells drawn; the outer ring of the grid is read as neighbours only.
constexpr int32 firstrow = 1;
constexpr int32 lastrow = 23;
constexpr int32 firstcolumn = 1;
constexpr int32 lastcolumn = 19;

constexpr int32 wallcolor = 0x5555FF;  // blue
constexpr int32 dotcolor = 0xFFFFFF;   // white
constexpr int32 pdotcolor = 0xFFEECC;  // cream

// Which of the four neighbours are walls, as the index of a wall piece.
int32 wallmask(const decltype(gameview::map)& map, int32 r, int32 c)
{
    return (map[r - 1][c] == '*' ? 1 : 0) | (map[r + 1][c] == '*' ? 2 : 0)
        | (map[r][c + 1] == '*' ? 4 : 0) | (map[r][c - 1] == '*' ? 8 : 0);
}

}

void gameview::initscene()
{
    ++stage;
    for (int32 r = 0; r < static_cast<int32>(std::size(def_map)); ++r)
        std::memcpy(map[r], def_map[r], mapcolumns);
    std::memset(backbm->Bits(), 0, backbm->BitsLength());
    dots = 0;

    const int32 rowlength = backbm->BytesPerRow() / 4;
    uint32* const first = static_cast<uint32*>(backbm->Bits());
    for (int32 r = firstrow; r <= lastrow; ++r) {
        for (int32 c = firstcolumn; c <= lastcolumn; ++c) {
            uint32* const cell = first + cell_pixels * r * rowlength + cell_pixels * c;
            switch (map[r][c]) {
            case '*':
                pic16(cell, rowlength, wall[wallmask(map, r, c)], wallcolor);
                break;
            case '.':
                pic16(cell, rowlength, dot, dotcolor);
                ++dots;
                break;
            case 'o':
                pic16(cell, rowlength, pdot, pdotcolor);
                ++dots;
                break;
            }
        }
    }
}
