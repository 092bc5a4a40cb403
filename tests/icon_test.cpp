#include "gfx/icon.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

struct sizecase {
    int32 size;
    int32 factor;  // 0: smaller than the picture, shrunk to fill the icon
};

constexpr sizecase icon_sizes[] = { { 16, 0 }, { 32, 1 }, { 48, 1 }, { 64, 2 }, { 128, 4 }, { 256, 9 } };

constexpr uint32 opaqueyellow = 0xFFFF00FF;  // red, green, blue, alpha

uint32 rgba(const std::vector<uint8>& bytes, int32 size, int32 x, int32 y)
{
    const auto* p = &bytes[(static_cast<std::size_t>(y) * size + x) * icon::channels];
    return uint32 { p[0] } << 24 | uint32 { p[1] } << 16 | uint32 { p[2] } << 8 | p[3];
}

int32 setbits(const cgpat28& picture)
{
    int32 count = 0;
    for (uint32 row : picture.row)
        count += std::popcount(row);
    return count;
}

}

class icon_at_size : public ::testing::TestWithParam<sizecase> {};

TEST_P(icon_at_size, every_pixel_is_clear_or_the_players_opaque_yellow)
{
    const auto [size, factor] = GetParam();
    const auto bytes = icon::pixels(size);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(size * size * 4));
    for (int32 y = 0; y < size; ++y)
        for (int32 x = 0; x < size; ++x) {
            const uint32 pixel = rgba(bytes, size, x, y);
            ASSERT_TRUE(pixel == 0 || pixel == opaqueyellow) << x << "," << y << ": " << std::hex << pixel;
        }
}

TEST(icon, a_whole_factor_paints_each_picture_pixel_as_a_square_block_centred_in_the_icon)
{
    for (const auto [size, factor] : icon_sizes) {
        if (factor == 0)
            continue;
        SCOPED_TRACE(size);
        const auto bytes = icon::pixels(size);
        const int32 margin = (size - 28 * factor) / 2;
        int32 inked = 0;
        for (int32 y = 0; y < size; ++y)
            for (int32 x = 0; x < size; ++x) {
                const bool covered
                    = x >= margin && y >= margin && x < margin + 28 * factor && y < margin + 28 * factor;
                const bool expected
                    = covered && cgpat::pixel28(zem_pat[10], (y - margin) / factor, (x - margin) / factor);
                ASSERT_EQ(rgba(bytes, size, x, y) != 0, expected) << x << "," << y;
                inked += expected;
            }
        EXPECT_EQ(inked, setbits(zem_pat[10]) * factor * factor);
    }
}

TEST_P(icon_at_size, the_mouth_opens_to_the_right_and_the_disc_stays_symmetric_top_to_bottom)
{
    const auto [size, factor] = GetParam();
    const auto bytes = icon::pixels(size);
    const int32 side = factor == 0 ? size : 28 * factor;
    const int32 margin = (size - side) / 2;
    const int32 middle = size / 2;
    EXPECT_EQ(rgba(bytes, size, margin, middle), opaqueyellow) << "the back of the disc";
    EXPECT_EQ(rgba(bytes, size, margin + side - 1, middle), 0u) << "the open mouth";
    for (int32 y = 0; y < size; ++y)
        for (int32 x = 0; x < size; ++x)
            ASSERT_EQ(rgba(bytes, size, x, y), rgba(bytes, size, x, size - 1 - y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(desktop_sizes, icon_at_size, ::testing::ValuesIn(icon_sizes),
    [](const auto& info) { return std::to_string(info.param.size) + "px"; });
