#include "game/gameview.h"

namespace {

// One test a pixel, written straight into the bitmap: the caller keeps the
// square inside it.
template <int32 size, typename word>
void paint(uint32* pixel, int32 rowlength, const word (&rows)[size], int32 color)
{
    constexpr int32 topbit = static_cast<int32>(sizeof(word)) * 8 - 1;
    for (int32 r = 0; r < size; ++r, pixel += rowlength) {
        const word bits = rows[r];
        for (int32 c = 0; c < size; ++c)
            if ((bits >> (topbit - c) & 1) != 0)
                pixel[c] = static_cast<uint32>(color);
    }
}

}

void gameview::pic16(uint32* pixel, int32 rowlength, const cgpat16& pattern, int32 color)
{
    paint(pixel, rowlength, pattern.row, color);
}

void gameview::pic28(uint32* pixel, int32 rowlength, const cgpat28& pattern, int32 color)
{
    paint(pixel, rowlength, pattern.row, color);
}
