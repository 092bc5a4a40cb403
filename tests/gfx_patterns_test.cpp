/*
 * Checks the one-bit pictures row by row and pixel by pixel, then the two routines that paint them
 * into a bitmap. A 16-pixel row is a 16-bit word with column 0 in its top bit; a 28-pixel row
 * fills the upper 28 bits of a 32-bit word and leaves four spare bits below. Pattern tests compare
 * rows as hex words, as text through drawn(), or pixel against pixel. Painting tests work on a
 * canvas and also look for changes outside the set bits.
 */
#include "game/gameview.h"
#include "gfx/patterns.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

namespace {

bool pixel(const cgpat28& picture, int32 r, int32 c)
{
    return cgpat::pixel28(picture, r, c);
}

// A row of a 28-pixel picture as the design draws it.
std::string drawn(uint32 row)
{
    std::string text;
    // Column c is bit 31 - c, so the text reads left to right and leaves out the spare bits.
    for (int32 c = 0; c < 28; ++c)
        text += (row >> (31 - c) & 1) != 0 ? '#' : '.';
    return text;
}

// Counts set bits over the whole word, so the result is a true width only when the row is one
// unbroken run.
int32 width(uint32 row)
{
    return std::popcount(row);
}

}

// The mask adds 1 for a wall above, 2 below, 4 right and 8 left. Mask 12 gives two unbroken
// strokes, 0xFFFF in rows 6 and 9; mask 13 adds the arm above, which opens row 6 to 0xFC3F, a gap
// over columns 6 to 9.
TEST(gfx_patterns, wall_pieces_have_the_middle_rows_of_their_neighbour_mask)
{
    constexpr uint16 middles[16][4] = {
        { 0x0180, 0x0240, 0x0240, 0x0180 }, { 0x0240, 0x0240, 0x0240, 0x0180 },
        { 0x0180, 0x0240, 0x0240, 0x0240 }, { 0x0240, 0x0240, 0x0240, 0x0240 },
        { 0x01FF, 0x0200, 0x0200, 0x01FF }, { 0x023F, 0x0100, 0x0080, 0x007F },
        { 0x007F, 0x0080, 0x0100, 0x023F }, { 0x023F, 0x0200, 0x0200, 0x023F },
        { 0xFF80, 0x0040, 0x0040, 0xFF80 }, { 0xFC40, 0x0080, 0x0100, 0xFE00 },
        { 0xFE00, 0x0100, 0x0080, 0xFC40 }, { 0xFC40, 0x0040, 0x0040, 0xFC40 },
        { 0xFFFF, 0x0000, 0x0000, 0xFFFF }, { 0xFC3F, 0x0000, 0x0000, 0xFFFF },
        { 0xFFFF, 0x0000, 0x0000, 0xFC3F }, { 0xFC3F, 0x0000, 0x0000, 0xFC3F },
    };
    for (int32 mask = 0; mask < 16; ++mask) {
        for (int32 r = 0; r < 4; ++r)
            EXPECT_EQ(wall[mask].row[6 + r], middles[mask][r]) << "piece " << mask << " row " << 6 + r;
    }
}

// 0x0240 sets columns 6 and 9, the two strokes of a vertical arm. They reach the cell's edge, so
// the arms of stacked wall cells join without a break.
TEST(gfx_patterns, wall_arms_run_above_and_below_only_toward_a_wall)
{
    for (int32 mask = 0; mask < 16; ++mask) {
        const uint16 up = (mask & 1) != 0 ? 0x0240 : 0;
        const uint16 down = (mask & 2) != 0 ? 0x0240 : 0;
        for (int32 r = 0; r < 6; ++r) {
            EXPECT_EQ(wall[mask].row[r], up) << "piece " << mask;
            EXPECT_EQ(wall[mask].row[10 + r], down) << "piece " << mask;
        }
    }
}

// Both shapes are centred between columns 7 and 8 and between rows 7 and 8. The power dot's rows 5
// to 10 are 2, 4, 6, 6, 4 and 2 pixels wide.
TEST(gfx_patterns, a_dot_is_a_two_by_two_square_and_a_power_dot_a_six_pixel_blob)
{
    const std::vector<uint16> dotrows { 0, 0, 0, 0, 0, 0, 0, 0x0180, 0x0180, 0, 0, 0, 0, 0, 0, 0 };
    const std::vector<uint16> pdotrows { 0, 0, 0, 0, 0, 0x0180, 0x03C0, 0x07E0, 0x07E0, 0x03C0, 0x0180, 0, 0, 0, 0, 0 };
    EXPECT_EQ(std::vector<uint16>(std::begin(dot.row), std::end(dot.row)), dotrows);
    EXPECT_EQ(std::vector<uint16>(std::begin(pdot.row), std::end(pdot.row)), pdotrows);
}

TEST(gfx_patterns, no_28_pixel_picture_uses_the_four_spare_bits)
{
    auto spare = [](const cgpat28& picture) {
        // The rows are ORed together, so one stray bit in any of them shows in the result.
        uint32 bits = 0;
        for (uint32 row : picture.row)
            bits |= row & 0xF;
        return bits;
    };
    // Drawn rows fill only the 28 columns, and every way a picture is made
    // from another keeps a square of set pixels inside them.
    constexpr cgpat28 full = [] {
        cgpat28 picture {};
        for (uint32& row : picture.row)
            row = cgpat::full28;
        return picture;
    }();
    // Turning a picture over must work on 28 columns, not 32. Reversing the whole word would make
    // 0x0FFFFFFF of 0xFFFFFFF0, which fails both checks below: spare bits are set and the row is
    // no longer full.
    const std::pair<const char*, cgpat28> made[] = {
        { "flip", cgpat::flip(full) },
        { "transpose", cgpat::transpose(full) },
        { "mirror", cgpat::mirror(full) },
        { "flipdown2", cgpat::flipdown2(full) },
    };
    for (const auto& [how, picture] : made) {
        EXPECT_EQ(spare(picture), 0u) << how;
        EXPECT_EQ(picture.row[27], cgpat::full28) << how << " keeps all 28 pixels";
    }
    for (const cgpat28& picture : zem_pat)
        EXPECT_EQ(spare(picture), 0u);
    for (const cgpat28& picture : mon_pat)
        EXPECT_EQ(spare(picture), 0u);
    for (const cgpat28& picture : eye_pat)
        EXPECT_EQ(spare(picture), 0u);
}

// ANDing with the complement of picture 0, the closed disc, leaves just the pixels that lie
// outside it. The other pictures may take ink away from the disc but add none.
TEST(gfx_patterns, every_picture_of_the_player_lies_within_the_closed_disc)
{
    for (int32 n = 1; n < 16; ++n)
        for (int32 r = 0; r < 28; ++r)
            EXPECT_EQ(zem_pat[n].row[r] & ~zem_pat[0].row[r], 0u) << "picture " << n << " row " << r;
}

// The wedge of the mouth ends at the disc's middle, so rows 14 to 27 stay whole. Picture 1 opens
// widest: ten columns are missing in its row 10.
TEST(gfx_patterns, the_upward_mouths_keep_the_lower_half_of_the_disc)
{
    for (int32 n = 1; n <= 3; ++n)
        for (int32 r = 14; r < 28; ++r)
            EXPECT_EQ(zem_pat[n].row[r], zem_pat[0].row[r]) << "picture " << n << " row " << r;
    EXPECT_EQ(drawn(zem_pat[1].row[10]), "#########..........#########");
    EXPECT_EQ(drawn(zem_pat[3].row[1]), ".......###........###.......");
}

// Row r comes from row 27 - r, which is why row 10 of picture 1 turns up as row 17 of picture 4.
TEST(gfx_patterns, the_downward_mouths_are_the_upward_ones_upside_down)
{
    for (int32 k = 1; k <= 3; ++k)
        for (int32 r = 0; r < 28; ++r)
            EXPECT_EQ(zem_pat[3 + k].row[r], zem_pat[k].row[27 - r]) << "picture " << 3 + k << " row " << r;
    EXPECT_EQ(drawn(zem_pat[4].row[17]), "#########..........#########");
}

// Swapping row and column turns an upward mouth into a leftward one. Using 27 - c for c then
// reflects it, so picture 9 + k is picture 6 + k seen in a mirror.
TEST(gfx_patterns, the_left_mouths_are_transposed_and_the_right_ones_mirror_them)
{
    for (int32 k = 1; k <= 3; ++k) {
        for (int32 r = 0; r < 28; ++r) {
            for (int32 c = 0; c < 28; ++c) {
                EXPECT_EQ(pixel(zem_pat[6 + k], r, c), pixel(zem_pat[k], c, r)) << "left " << k;
                EXPECT_EQ(pixel(zem_pat[9 + k], r, c), pixel(zem_pat[k], 27 - c, r)) << "right " << k;
            }
        }
    }
    // Through the middle of the widest mouths: open to the left, open to the right.
    EXPECT_EQ(drawn(zem_pat[7].row[13]), "..............##############");
    EXPECT_EQ(drawn(zem_pat[10].row[13]), "##############..............");
}

// The mounds shrink from picture to picture, with widest rows of 22, 16 and 8 pixels, yet each
// keeps the disc's bottom row.
TEST(gfx_patterns, the_death_pictures_are_mounds_on_the_discs_lower_edge)
{
    for (int32 n = 13; n <= 15; ++n) {
        for (int32 r = 0; r < 14; ++r)
            EXPECT_EQ(zem_pat[n].row[r], 0u) << "picture " << n << " row " << r;
        EXPECT_EQ(zem_pat[n].row[27], zem_pat[0].row[27]) << "picture " << n;
        // The mound's top row is 14 in the first two pictures and 15 in the last.
        EXPECT_NE(zem_pat[n].row[n == 15 ? 15 : 14], 0u) << "picture " << n;
    }
    auto widest = [](const cgpat28& picture) {
        int32 most = 0;
        for (uint32 row : picture.row)
            most = std::max(most, width(row));
        return most;
    };
    EXPECT_EQ(widest(zem_pat[13]), 22);
    for (int32 r = 20; r <= 22; ++r)
        EXPECT_EQ(width(zem_pat[13].row[r]), 22);
    EXPECT_EQ(widest(zem_pat[14]), 16);
    EXPECT_EQ(width(zem_pat[14].row[24]), 16);
    EXPECT_EQ(width(zem_pat[14].row[25]), 16);
    // Picture 15 widens downward by two pixels at a time, centred on columns 13 and 14.
    const int32 widths15[28] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 8, 8, 8 };
    for (int32 r = 0; r < 28; ++r) {
        // Equal padding centres the run: width 6 gives 11 dots, 6 marks and 11 dots, 28 in all.
        // This adds up only for even widths.
        const std::string side(14 - widths15[r] / 2, '.');
        EXPECT_EQ(drawn(zem_pat[15].row[r]), side + std::string(widths15[r], '#') + side) << "row " << r;
    }
}

// The frames share rows 0 to 25, so alternating them moves nothing but the hem in rows 26 and 27,
// whose pattern repeats every five columns.
TEST(gfx_patterns, a_monster_body_is_a_dome_over_a_full_skirt_with_two_hems)
{
    for (int32 frame = 0; frame < 2; ++frame) {
        for (int32 r = 0; r < 10; ++r)
            EXPECT_EQ(mon_pat[frame].row[r], zem_pat[0].row[r]) << "frame " << frame << " row " << r;
        for (int32 r = 10; r < 26; ++r)
            EXPECT_EQ(mon_pat[frame].row[r], 0xFFFFFFF0u) << "frame " << frame << " row " << r;
    }
    EXPECT_EQ(drawn(mon_pat[0].row[27]), "..##...##...##...##...##...#");
    EXPECT_EQ(drawn(mon_pat[1].row[26]), "##.####.####.####.####.####.");
}

TEST(gfx_patterns, the_frightened_face_has_two_small_eyes_and_a_wavy_mouth)
{
    std::vector<uint32> rows(28, 0);
    // The eyes take columns 8 to 10 and 17 to 19.
    rows[12] = rows[13] = rows[14] = 0x00E07000;
    // The mouth's three crests lie in columns 8-9, 13-14 and 18-19; the next two rows spread
    // outward from them down to single pixels in columns 6, 11, 16 and 21.
    rows[21] = 0x00C63000;
    rows[22] = 0x01294800;
    rows[23] = 0x02108400;
    EXPECT_EQ(std::vector<uint32>(std::begin(mon_pat[2].row), std::end(mon_pat[2].row)), rows);
}

// Even indices hold white and odd ones black. As no pixel is in both, a pair looks the same
// whichever layer is painted first.
TEST(gfx_patterns, the_white_and_black_layers_of_the_eyes_never_overlap)
{
    for (int32 pair = 0; pair < 4; ++pair) {
        for (int32 r = 0; r < 28; ++r)
            EXPECT_EQ(eye_pat[2 * pair].row[r] & eye_pat[2 * pair + 1].row[r], 0u) << "pair " << pair << " row " << r;
    }
}

TEST(gfx_patterns, eyes_looking_up_have_their_pupils_at_the_top)
{
    EXPECT_EQ(drawn(eye_pat[1].row[7]), "........##........##........");
    EXPECT_EQ(drawn(eye_pat[0].row[12]), ".......##.#......#.##.......");
    EXPECT_EQ(drawn(eye_pat[1].row[10]), "......#.####....####.#......");
}

// Turning over alone would read row 27 - r; two rows lower makes it 29 - r, so row 7 lands in row
// 22 and row 12 in row 17. The upward eyes' own rows 0 and 1 have no counterpart and are not
// compared.
TEST(gfx_patterns, eyes_looking_down_are_the_upward_ones_turned_over_two_rows_lower)
{
    for (int32 layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(eye_pat[2 + layer].row[0], 0u);
        EXPECT_EQ(eye_pat[2 + layer].row[1], 0u);
        for (int32 r = 2; r < 28; ++r)
            EXPECT_EQ(eye_pat[2 + layer].row[r], eye_pat[layer].row[29 - r]) << "layer " << layer << " row " << r;
    }
    // The rim's top and bottom lie in rows 14 and 22; the pupils sit low.
    EXPECT_EQ(drawn(eye_pat[3].row[14]), "........##........##........");
    EXPECT_EQ(drawn(eye_pat[3].row[22]), "........##........##........");
    EXPECT_EQ(drawn(eye_pat[2].row[17]), ".......##.#......#.##.......");
    EXPECT_EQ(eye_pat[2].row[13] | eye_pat[3].row[13], 0u);
    EXPECT_EQ(eye_pat[2].row[23] | eye_pat[3].row[23], 0u);
}

// The whole eyes are mirrored, not just the pupils. In row 14 the black layer spans columns 3 to
// 18 looking left and 9 to 24 looking right.
TEST(gfx_patterns, eyes_looking_right_mirror_the_left_ones)
{
    for (int32 layer = 0; layer < 2; ++layer)
        for (int32 r = 0; r < 28; ++r)
            for (int32 c = 0; c < 28; ++c)
                EXPECT_EQ(pixel(eye_pat[6 + layer], r, c), pixel(eye_pat[4 + layer], r, 27 - c));
    EXPECT_EQ(drawn(eye_pat[5].row[14]), "...####.#....####.#.........");
    EXPECT_EQ(drawn(eye_pat[7].row[14]), ".........#.####....#.####...");
}

namespace {

// A bitmap-like buffer whose rows are longer than the pictures, as padded bitmap rows are.
struct canvas {
    // Counted in pixels, not bytes.
    static constexpr int32 rowlength = 37;
    static constexpr int32 rows = 32;
    // The starting value differs from every colour painted in these tests, black included, so an
    // untouched pixel can be told from a painted one.
    std::vector<uint32> pixels = std::vector<uint32>(rowlength * rows, 0x123456);

    // Has no bounds check: a 28-pixel picture fits while x is at most 9 and y at most 4.
    uint32* at(int32 x, int32 y) { return pixels.data() + y * rowlength + x; }
};

}

TEST(gfx_paint, a_pattern_without_set_bits_leaves_the_bitmap_unchanged)
{
    canvas picture;
    const std::vector<uint32> before = picture.pixels;
    gameview::pic16(picture.at(3, 2), canvas::rowlength, cgpat16 {}, 0xFFFFFF);
    gameview::pic28(picture.at(3, 2), canvas::rowlength, cgpat28 {}, 0xFFFFFF);
    // The spare bits would be columns 28 to 31, here x 31 to 34. That is still inside the canvas
    // row, so painting them would show in the comparison.
    cgpat28 sparebits {};
    for (uint32& row : sparebits.row)
        row = 0x0000000F;
    gameview::pic28(picture.at(3, 2), canvas::rowlength, sparebits, 0xFFFFFF);
    EXPECT_EQ(picture.pixels, before);
}

TEST(gfx_paint, set_bits_take_the_colour_and_clear_bits_keep_the_pixel)
{
    for (int32 size : { 16, 28 }) {
        canvas picture;
        const int32 x0 = 5;
        const int32 y0 = 3;
        if (size == 16)
            gameview::pic16(picture.at(x0, y0), canvas::rowlength, wall[15], 0x5555FF);
        else
            gameview::pic28(picture.at(x0, y0), canvas::rowlength, zem_pat[10], 0xFFFF00);
        // Walks the whole canvas, so a write beside the picture fails too.
        for (int32 y = 0; y < canvas::rows; ++y) {
            for (int32 x = 0; x < canvas::rowlength; ++x) {
                const int32 r = y - y0;
                const int32 c = x - x0;
                const bool inside = r >= 0 && r < size && c >= 0 && c < size;
                // Testing inside first keeps the row index and the shift count in range.
                const bool set = inside
                    && (size == 16 ? (wall[15].row[r] >> (15 - c) & 1) != 0 : pixel(zem_pat[10], r, c));
                const uint32 expected = set ? (size == 16 ? 0x5555FFu : 0xFFFF00u) : 0x123456u;
                ASSERT_EQ(*picture.at(x, y), expected) << "size " << size << " at " << x << ", " << y;
            }
        }
    }
}

// Colour 0 is painted like any other: the pattern's bits, not the colour, decide which pixels
// change.
TEST(gfx_paint, painting_in_colour_0_blackens_the_set_pixels)
{
    canvas picture;
    gameview::pic16(picture.at(0, 0), canvas::rowlength, dot, 0);
    EXPECT_EQ(*picture.at(7, 7), 0u);
    EXPECT_EQ(*picture.at(8, 8), 0u);
    EXPECT_EQ(*picture.at(6, 7), 0x123456u);
}

TEST(gfx_paint, the_later_pattern_wins_where_both_are_set)
{
    // In row 7 the power dot covers columns 5 to 10 and the dot only 7 and 8.
    canvas picture;
    gameview::pic16(picture.at(0, 0), canvas::rowlength, pdot, 0xFFEECC);
    gameview::pic16(picture.at(0, 0), canvas::rowlength, dot, 0x00FF00);
    EXPECT_EQ(*picture.at(7, 7), 0x00FF00u);   // both set
    EXPECT_EQ(*picture.at(5, 7), 0xFFEECCu);   // only the first
    EXPECT_EQ(*picture.at(4, 7), 0x123456u);   // neither
}
