#pragma once

#include "platform/types.h"

#include <initializer_list>
#include <string_view>

// A 16 by 16 one-bit picture: row 0 first, bit 15 the leftmost pixel.
struct cgpat16 {
    uint16 row[16];
};

// A 28 by 28 one-bit picture: row 0 first, bit 31 the leftmost pixel, bit 4
// the rightmost; bits 3 to 0 are unused.
struct cgpat28 {
    uint32 row[28];
};

// Building pictures at compile time from rows drawn in the source, '#' (or
// the letter of a layer) for a set pixel and '.' for a clear one. A row of the
// wrong length or an unknown character stops the compilation.
namespace cgpat {

constexpr int32 size16 = 16;
constexpr int32 size28 = 28;
constexpr uint32 full28 = 0xFFFFFFF0;  // every pixel of a 28-pixel row

// The word of one drawn row, leftmost pixel in the top bit of its width.
consteval uint32 rowbits(std::string_view text, int32 width, char ink)
{
    if (static_cast<int32>(text.size()) != width)
        throw "a drawn row has the wrong number of pixels";
    uint32 word = 0;
    for (char pixel : text) {
        if (pixel != '.' && pixel != '#' && pixel != 'W' && pixel != 'B')
            throw "a drawn row holds a character other than . # W B";
        word = word << 1 | (pixel == ink ? 1u : 0u);
    }
    return word;
}

consteval cgpat16 picture16(std::initializer_list<std::string_view> rows)
{
    if (rows.size() != size16)
        throw "a 16 by 16 picture has 16 rows";
    cgpat16 picture {};
    int32 r = 0;
    for (std::string_view text : rows)
        picture.row[r++] = static_cast<uint16>(rowbits(text, size16, '#'));
    return picture;
}

// The pixels drawn with ink, so one drawing can hold several layers.
consteval cgpat28 picture28(std::initializer_list<std::string_view> rows, char ink = '#')
{
    if (rows.size() != size28)
        throw "a 28 by 28 picture has 28 rows";
    cgpat28 picture {};
    int32 r = 0;
    for (std::string_view text : rows)
        picture.row[r++] = rowbits(text, size28, ink) << 4;
    return picture;
}

// Rows 0 to 13 drawn, rows 14 to 27 taken from the lower half of another picture.
consteval cgpat28 overtop(std::initializer_list<std::string_view> toprows, const cgpat28& lower)
{
    if (toprows.size() != size28 / 2)
        throw "the upper half of a 28 by 28 picture has 14 rows";
    cgpat28 picture = lower;
    int32 r = 0;
    for (std::string_view text : toprows)
        picture.row[r++] = rowbits(text, size28, '#') << 4;
    return picture;
}

constexpr bool pixel28(const cgpat28& picture, int32 r, int32 c)
{
    return (picture.row[r] >> (31 - c) & 1) != 0;
}

// Upside down: row r is row 27 - r.
constexpr cgpat28 flip(const cgpat28& picture)
{
    cgpat28 flipped {};
    for (int32 r = 0; r < size28; ++r)
        flipped.row[r] = picture.row[size28 - 1 - r];
    return flipped;
}

// The pixel in row r and column c is the pixel in row c and column r.
constexpr cgpat28 transpose(const cgpat28& picture)
{
    cgpat28 turned {};
    for (int32 r = 0; r < size28; ++r)
        for (int32 c = 0; c < size28; ++c)
            if (pixel28(picture, c, r))
                turned.row[r] |= 1u << (31 - c);
    return turned;
}

// Left to right within the 28 columns.
constexpr cgpat28 mirror(const cgpat28& picture)
{
    cgpat28 mirrored {};
    for (int32 r = 0; r < size28; ++r)
        for (int32 c = 0; c < size28; ++c)
            if (pixel28(picture, r, c))
                mirrored.row[r] |= 1u << (31 - (size28 - 1 - c));
    return mirrored;
}

// Upside down and two rows lower: row r is row 29 - r, rows 0 and 1 empty.
constexpr cgpat28 flipdown2(const cgpat28& picture)
{
    cgpat28 flipped {};
    for (int32 r = 2; r < size28; ++r)
        flipped.row[r] = picture.row[size28 + 1 - r];
    return flipped;
}

}
