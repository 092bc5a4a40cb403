#include "gfx/paint.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gfx {

namespace {

// Paints row by row, one run of set bits at a time, so that only the pixels
// that take the colour cost anything; bits past the square's width are
// ignored. The caller keeps the square inside the picture.
template <int32 size, typename word>
void paint(const area& square, const word (&rows)[size], int32 color)
{
    constexpr int32 wordbits = static_cast<int32>(sizeof(word)) * 8;
    constexpr word used = static_cast<word>(~word {} << (wordbits - size));
    for (int32 r = 0; r < size; ++r) {
        uint32* const pixel = square.row(r);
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

// The bitmap's rows are BytesPerRow apart from the rectangle's first pixel on.
area::area(BBitmap& bitmap, int32 x, int32 y, int32 width, int32 height)
    : m_first(bitmap.writeto(x, y, width, height))
    , m_rowlength(bitmap.BytesPerRow() / static_cast<int32>(sizeof(uint32)))
{
}

void pic16(uint32* pixel, int32 rowlength, const cgpat16& pattern, int32 color)
{
    paint(area(pixel, rowlength), pattern.row, color);
}

void pic28(uint32* pixel, int32 rowlength, const cgpat28& pattern, int32 color)
{
    paint(area(pixel, rowlength), pattern.row, color);
}

void pic16(const area& square, const cgpat16& pattern, int32 color)
{
    paint(square, pattern.row, color);
}

void pic28(const area& square, const cgpat28& pattern, int32 color)
{
    paint(square, pattern.row, color);
}

void copybm(const BBitmap& source, BBitmap& target, int32 x, int32 y, int32 w, int32 h)
{
    if (w <= 0 || h <= 0)
        return;
    const area to(target, x, y, w, h);
    for (int32 r = 0; r < h; ++r)
        std::memmove(to.row(r), source.row(y + r) + x, static_cast<std::size_t>(w) * sizeof(uint32));
}

}
