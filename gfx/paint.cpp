#include "game/gameview.h"

#include <algorithm>
#include <bit>

namespace {

// Paints row by row, one run of set bits at a time, so that only the pixels
// that take the colour cost anything; bits past the square's width are
// ignored. Written straight into the bitmap: the caller keeps the square
// inside it.
template <int32 size, typename word>
void paint(uint32* pixel, int32 rowlength, const word (&rows)[size], int32 color)
{
    constexpr int32 wordbits = static_cast<int32>(sizeof(word)) * 8;
    constexpr word used = static_cast<word>(~word {} << (wordbits - size));
    for (int32 r = 0; r < size; ++r, pixel += rowlength) {
        word bits = rows[r] & used;
        while (bits != 0) {
            const int32 start = std::countl_zero(bits);
            const int32 length = std::countl_one(static_cast<word>(bits << start));
            std::fill_n(pixel + start, length, static_cast<uint32>(color));
            // Keeps the bits right of the run.
            bits &= static_cast<word>((word { 1 } << (wordbits - start - length)) - 1);
        }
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
