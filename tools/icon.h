#pragma once

#include "gfx/patterns.h"

#include <vector>

// The game's icon: the player with its mouth open widest to the right, in its
// own yellow on a transparent ground, scaled by whole pixels and centred.
namespace icon {

constexpr int32 picture = 10;  // zem_pat: the widest mouth open to the right
constexpr int32 channels = 4;  // red, green, blue, alpha

// The side of the square the picture covers: the largest whole multiple of
// its size that fits, or the whole icon when the icon is smaller than it.
constexpr int32 span(int32 size)
{
    return size < cgpat::size28 ? size : size / cgpat::size28 * cgpat::size28;
}

// The picture's row or column under the middle of the icon's pixel i of the
// covered square: whole-pixel scaling, and a symmetric choice when shrinking.
constexpr int32 nearest(int32 i, int32 side)
{
    return (2 * i + 1) * cgpat::size28 / (2 * side);
}

// Whether the icon's pixel (x, y) shows a set pixel of the picture.
constexpr bool inked(int32 size, int32 x, int32 y)
{
    const int32 side = span(size);
    const int32 margin = (size - side) / 2;
    const int32 c = x - margin;
    const int32 r = y - margin;
    if (c < 0 || r < 0 || c >= side || r >= side)
        return false;
    return cgpat::pixel28(zem_pat[picture], nearest(r, side), nearest(c, side));
}

// size by size pixels of red, green, blue and alpha bytes, row by row.
inline std::vector<uint8> pixels(int32 size)
{
    std::vector<uint8> bytes(static_cast<std::size_t>(size) * size * channels, 0);
    auto out = bytes.begin();
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            if (inked(size, x, y)) {
                out[0] = static_cast<uint8>(zem_col >> 16);
                out[1] = static_cast<uint8>(zem_col >> 8);
                out[2] = static_cast<uint8>(zem_col);
                out[3] = 0xFF;
            }
            out += channels;
        }
    }
    return bytes;
}

}
