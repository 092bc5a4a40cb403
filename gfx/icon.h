#pragma once

#include "gfx/patterns.h"
#include "platform/bitmap.h"

#include <algorithm>
#include <vector>

// The game's icon: the player with its mouth open widest to the right, in its
// own yellow on a transparent ground, centred with a clear margin. Where a
// whole multiple of the picture fills the icon well, every picture pixel is a
// square block; elsewhere each icon pixel's opacity is the share of it the
// picture's set pixels cover, so a reduced picture keeps its shape evenly.
namespace icon {

constexpr int32 picture = 10;  // zem_pat: the widest mouth open to the right
constexpr int32 channels = 4;  // red, green, blue, alpha
constexpr int32 opaque = 255;

// The clear margin on each side: a sixteenth of the icon, at least a pixel.
constexpr int32 margin(int32 size)
{
    return std::max(1, (size + 8) / 16);
}

// Whole-pixel scaling is kept while it covers at least 3/4 of the icon's side.
constexpr int32 whole_fill_num = 3;
constexpr int32 whole_fill_den = 4;

// The side of the square the picture covers: the largest whole multiple of
// the picture within the margins where that fills the icon well, else all
// the room within the margins.
constexpr int32 span(int32 size)
{
    const int32 room = size - 2 * margin(size);
    const int32 whole = room / cgpat::size28 * cgpat::size28;
    return whole > 0 && whole_fill_den * whole >= whole_fill_num * size ? whole : room;
}

// Where the covered square starts, in both directions.
constexpr int32 offset(int32 size)
{
    return (size - span(size)) / 2;
}

// How much of the icon's pixel i (of a row or column of the covered square
// of the given side) the picture's pixel p covers, in units where the icon
// pixel is size28 long and the picture pixel is side long.
constexpr int32 overlap(int32 i, int32 p, int32 side)
{
    const int32 low = std::max(i * cgpat::size28, p * side);
    const int32 high = std::min((i + 1) * cgpat::size28, (p + 1) * side);
    return std::max(0, high - low);
}

// The opacity of the icon's pixel (x, y), 0 to 255: the share of its area
// under the picture's set pixels, rounded.
constexpr int32 alpha(int32 size, int32 x, int32 y)
{
    const int32 side = span(size);
    const int32 c = x - offset(size);
    const int32 r = y - offset(size);
    if (c < 0 || r < 0 || c >= side || r >= side)
        return 0;
    // The picture's pixels under this one: from the first it starts in to
    // the last it ends in.
    const int32 first_row = r * cgpat::size28 / side;
    const int32 last_row = ((r + 1) * cgpat::size28 - 1) / side;
    const int32 first_column = c * cgpat::size28 / side;
    const int32 last_column = ((c + 1) * cgpat::size28 - 1) / side;
    int32 covered = 0;
    for (int32 pr = first_row; pr <= last_row; ++pr)
        for (int32 pc = first_column; pc <= last_column; ++pc)
            if (cgpat::pixel28(zem_pat[picture], pr, pc))
                covered += overlap(r, pr, side) * overlap(c, pc, side);
    constexpr int32 area = cgpat::size28 * cgpat::size28;
    return (covered * opaque + area / 2) / area;
}

// The icon's pixel (x, y) as 0xAARRGGBB: the player's yellow at the pixel's
// opacity, or all zero where the picture leaves it clear.
constexpr uint32 argb(int32 size, int32 x, int32 y)
{
    const int32 a = alpha(size, x, y);
    return a == 0 ? 0u : static_cast<uint32>(a) << 24 | static_cast<uint32>(zem_col);
}

// size by size pixels of red, green, blue and alpha bytes, row by row.
inline std::vector<uint8> pixels(int32 size)
{
    std::vector<uint8> bytes(static_cast<std::size_t>(size) * size * channels, 0);
    auto out = bytes.begin();
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            const uint32 pixel = argb(size, x, y);
            out[0] = static_cast<uint8>(pixel >> 16);
            out[1] = static_cast<uint8>(pixel >> 8);
            out[2] = static_cast<uint8>(pixel);
            out[3] = static_cast<uint8>(pixel >> 24);
            out += channels;
        }
    }
    return bytes;
}

// An icon a launcher may cut to any shape: opaque, on the black of the
// maze, with the picture inside the middle four fifths, the circle every
// launcher's shape keeps.
constexpr int32 maskable_num = 4;
constexpr int32 maskable_den = 5;

inline std::vector<uint8> maskable(int32 size)
{
    const int32 inner = size * maskable_num / maskable_den;
    const int32 start = (size - inner) / 2;
    const std::vector<uint8> picture = pixels(inner);
    std::vector<uint8> bytes(static_cast<std::size_t>(size) * size * channels, 0);
    for (std::size_t i = channels - 1; i < bytes.size(); i += channels)
        bytes[i] = opaque;
    for (int32 y = 0; y < inner; ++y)
        for (int32 x = 0; x < inner; ++x) {
            const uint8* from = &picture[(static_cast<std::size_t>(y) * inner + x) * channels];
            uint8* to = &bytes[(static_cast<std::size_t>(y + start) * size + x + start) * channels];
            for (int32 c = 0; c < channels - 1; ++c)
                to[c] = static_cast<uint8>((from[c] * from[channels - 1] + opaque / 2) / opaque);
        }
    return bytes;
}

// The icon as a window shows it: size by size pixels with alpha.
inline BBitmap bitmap(int32 size)
{
    BBitmap picture(BRect(0, 0, static_cast<float>(size - 1), static_cast<float>(size - 1)), B_RGBA32);
    for (int32 y = 0; y < size; ++y)
        for (int32 x = 0; x < size; ++x)
            picture.row(y)[x] = argb(size, x, y);
    return picture;
}

}
