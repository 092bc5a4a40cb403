#pragma once

#include "gfx/patterns.h"
#include "platform/bitmap.h"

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

// The icon's pixel (x, y) as 0xAARRGGBB: opaque yellow or fully transparent.
constexpr uint32 argb(int32 size, int32 x, int32 y)
{
    return inked(size, x, y) ? 0xFF000000u | static_cast<uint32>(zem_col) : 0u;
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
