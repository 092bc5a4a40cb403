/*
 * Checks the icons made from the player's picture as RGBA bytes. pixels() gives a transparent
 * icon, tested at every size from 16 to 256 for margin, shape and amount of ink; maskable() gives
 * an opaque one on black. Exact pixel values are checked where the scale is simple: whole factors,
 * and the halved picture at size 16. The helpers at() and inkbox() turn the byte array into pixels
 * and the extent of the ink.
 */
#include "gfx/icon.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <string>

namespace {

constexpr int32 smallest = 16;
constexpr int32 largest = 256;

constexpr uint32 yellow = 0xFFFF00;

struct pixel {
    uint32 rgb;
    int32 alpha;
};

pixel at(const std::vector<uint8>& bytes, int32 size, int32 x, int32 y)
{
    // Pixels lie row by row from the top, each as red, green, blue and alpha. Widening the bytes
    // to uint32 keeps the shifts unsigned.
    const auto* p = &bytes[(static_cast<std::size_t>(y) * size + x) * icon::channels];
    return { uint32 { p[0] } << 16 | uint32 { p[1] } << 8 | p[2], p[3] };
}

int32 setbits(const cgpat28& picture)
{
    int32 count = 0;
    for (uint32 row : picture.row)
        count += std::popcount(row);
    return count;
}

// The rows and columns that hold any ink, inclusive.
struct box {
    // -1 means no ink was found.
    int32 left { -1 };
    int32 top { -1 };
    int32 right { -1 };
    int32 bottom { -1 };
};

box inkbox(const std::vector<uint8>& bytes, int32 size)
{
    box b;
    for (int32 y = 0; y < size; ++y)
        for (int32 x = 0; x < size; ++x)
            if (at(bytes, size, x, y).alpha > 0) {
                b.left = b.left < 0 ? x : std::min(b.left, x);
                b.right = std::max(b.right, x);
                // Rows are visited from top to bottom, so the first inked row is the top and the
                // latest one the bottom.
                b.top = b.top < 0 ? y : b.top;
                b.bottom = y;
            }
    return b;
}

// The installed sizes: a whole factor where one fills the icon, else a
// reduction of the picture to the room within the margin.
struct sizecase {
    // For these sizes the margin is size / 16, and picture and margins fill the icon exactly: at
    // 64, 28 * 2 + 2 * 4.
    int32 size;
    int32 factor;  // 0: reduced
    int32 margin;
};

constexpr sizecase desktop_sizes[] = {
    { 16, 0, 1 }, { 32, 1, 2 }, { 48, 0, 3 }, { 64, 2, 4 }, { 128, 4, 8 }, { 256, 8, 16 },
};

}

TEST(icon, every_size_from_16_to_256_fills_its_square_inside_a_clear_even_margin)
{
    for (int32 size = smallest; size <= largest; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto bytes = icon::pixels(size);
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(size * size * icon::channels));
        const box ink = inkbox(bytes, size);
        const int32 height = ink.bottom - ink.top + 1;
        const int32 below = size - 1 - ink.bottom;
        EXPECT_GE(std::min(ink.top, ink.left), std::max(1, size / 32)) << "the margin";
        // An odd remainder cannot be split evenly, so one row of difference is allowed.
        EXPECT_LE(std::abs(ink.top - below), 1) << "centred top to bottom";
        EXPECT_EQ(ink.left, ink.top) << "centred left to right";
        // Compares in whole numbers that the height is at least three quarters of the size; at 16
        // a height of 14 gives 56 against 48.
        EXPECT_GE(4 * height, 3 * size) << "the picture is " << height << " high";
        // A closed disc would reach ink.left + height - 1; the open mouth ends short of it.
        EXPECT_LT(ink.right, ink.left + height - 1) << "the mouth opens to the right";
    }
}

TEST(icon, every_size_shows_the_player_in_its_yellow_and_loses_or_gains_no_ink)
{
    const int32 inked = setbits(zem_pat[icon::picture]);
    for (int32 size = smallest; size <= largest; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto bytes = icon::pixels(size);
        const box ink = inkbox(bytes, size);
        long opacity = 0;
        for (int32 y = 0; y < size; ++y)
            for (int32 x = 0; x < size; ++x) {
                const pixel p = at(bytes, size, x, y);
                // Soft edges come from alpha alone: the colour stays pure yellow, and a fully
                // transparent pixel has colour 0.
                ASSERT_TRUE(p.alpha == 0 ? p.rgb == 0 : p.rgb == yellow) << x << "," << y << std::hex << p.rgb;
                if (y >= ink.top && y <= ink.bottom) {
                    const int32 mirrored = ink.top + ink.bottom - y;
                    ASSERT_EQ(p.alpha, at(bytes, size, x, mirrored).alpha) << "symmetric top to bottom";
                }
                opacity += p.alpha;
            }
        const double side = ink.bottom - ink.top + 1;
        // Scales the picture's set pixels by area: with a side of 56, twice 28, four times as much
        // ink is expected, within one percent.
        const double expected = inked * side * side / (28.0 * 28.0);
        EXPECT_NEAR(opacity / 255.0, expected, expected / 100) << "pixels' worth of ink";
    }
}

TEST(icon, a_whole_factor_paints_each_picture_pixel_as_a_square_block)
{
    for (const auto [size, factor, margin] : desktop_sizes) {
        if (factor == 0)
            continue;
        SCOPED_TRACE("size " + std::to_string(size));
        const auto bytes = icon::pixels(size);
        const int32 side = 28 * factor;
        for (int32 y = 0; y < size; ++y)
            for (int32 x = 0; x < size; ++x) {
                // Must be tested before dividing, since pixels in the margin would give rows and
                // columns outside the picture. At size 64, x = 7 maps to column (7 - 4) / 2 = 1.
                const bool covered = x >= margin && y >= margin && x < margin + side && y < margin + side;
                const bool expected
                    = covered && cgpat::pixel28(zem_pat[icon::picture], (y - margin) / factor, (x - margin) / factor);
                ASSERT_EQ(at(bytes, size, x, y).alpha, expected ? 255 : 0) << x << "," << y;
            }
    }
}

TEST(icon, the_16_pixel_icon_is_the_picture_halved_each_pixel_the_mean_of_four)
{
    constexpr int32 size = 16;
    constexpr int32 margin = 1;
    const auto bytes = icon::pixels(size);
    for (int32 y = 0; y < size; ++y)
        for (int32 x = 0; x < size; ++x) {
            int32 set = 0;
            if (x >= margin && y >= margin && x < size - margin && y < size - margin)
                for (int32 k = 0; k < 4; ++k)
                    set += cgpat::pixel28(zem_pat[icon::picture], 2 * (y - margin) + k / 2, 2 * (x - margin) + k % 2);
            // Adding 2 before dividing by 4 rounds to the nearest value: 0 to 4 set pixels give 0,
            // 64, 128, 191 and 255.
            ASSERT_EQ(at(bytes, size, x, y).alpha, (set * 255 + 2) / 4) << x << "," << y;
        }
}

TEST(icon, the_installed_sizes_keep_their_margins)
{
    for (const auto [size, factor, margin] : desktop_sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const box ink = inkbox(icon::pixels(size), size);
        EXPECT_EQ(ink.top, margin);
        EXPECT_EQ(ink.left, margin);
        EXPECT_EQ(size - 1 - ink.bottom, margin);
    }
}

TEST(icon, the_maskable_icon_is_opaque_black_with_the_player_inside_the_circle_a_launcher_keeps)
{
    for (const int32 size : { 192, 512 }) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto bytes = icon::maskable(size);
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(size * size * icon::channels));
        long yellowish = 0;
        for (int32 y = 0; y < size; ++y)
            for (int32 x = 0; x < size; ++x) {
                const pixel p = at(bytes, size, x, y);
                ASSERT_EQ(p.alpha, 255) << x << "," << y;
                if (p.rgb == 0)
                    continue;
                ASSERT_EQ(p.rgb & 0xFF, 0u) << "the player's yellow, darkened at its edge";
                // Distances are measured from pixel centres, hence the added 0.5.
                const double dx = x + 0.5 - size / 2.0;
                const double dy = y + 0.5 - size / 2.0;
                // 0.16 is 0.4 squared: the player stays within a radius of 40 percent of the size,
                // 76.8 pixels at 192.
                ASSERT_LE(dx * dx + dy * dy, 0.16 * size * size) << x << "," << y;
                // Counts only full yellow. That circle covers about half the icon, so a fifth of
                // all pixels is some 40 percent of it.
                yellowish += p.rgb == yellow;
            }
        EXPECT_GT(yellowish, size * size / 5) << "the player fills much of the circle";
    }
}
