/*
 * Checks what initscene() sets up for a stage: the map, the dot count, the stage number and the
 * background drawn into backbm. The tests read that bitmap in cells of 16 by 16 pixels, 21 columns
 * by 25 rows, first by colour and exact pattern and at last by a checksum of the whole picture.
 * Each test calls initscene() itself, so it can prepare the bitmap beforehand.
 */
#include "gfx/patterns.h"
#include "maze/defmap.h"
#include "support/gamefixture.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32 blue = 0x5555FF;
constexpr uint32 white = 0xFFFFFF;
constexpr uint32 cream = 0xFFEECC;

class scene : public gamefixture {
protected:
    uint32 pixel(int32 x, int32 y) const { return view->backbm->row(y)[x]; }

    // How many cells of the maze hold a pixel of this colour.
    int32 cellswith(uint32 color) const
    {
        // A cell counts once however many of its pixels match.
        int32 count = 0;
        for (int32 r = 0; r < 25; ++r)
            for (int32 c = 0; c < 21; ++c)
                count += cellholds(c, r, color) ? 1 : 0;
        return count;
    }

    bool cellholds(int32 column, int32 row, uint32 color) const
    {
        for (int32 y = 16 * row; y < 16 * row + 16; ++y)
            for (int32 x = 16 * column; x < 16 * column + 16; ++x)
                if (pixel(x, y) == color)
                    return true;
        return false;
    }

    // The cell shows exactly this pattern in this colour on black.
    void expectcell(int32 column, int32 row, const cgpat16& pattern, uint32 color) const
    {
        // ASSERT_EQ returns from this helper at the first wrong pixel, but the calling test goes
        // on.
        for (int32 r = 0; r < 16; ++r)
            for (int32 c = 0; c < 16; ++c) {
                const uint32 expected = (pattern.row[r] >> (15 - c) & 1) != 0 ? color : 0;
                ASSERT_EQ(pixel(16 * column + c, 16 * row + r), expected)
                    << "cell " << column << ", " << row << " pixel " << c << ", " << r;
            }
    }

    // CRC-32 of the picture row by row, the rows' padding left out.
    uLong checksum() const
    {
        const BBitmap& bitmap = *view->backbm;
        // Starts from zlib's initial value; each row then continues the running sum. The bytes are
        // taken as they lie in memory, so the result depends on the machine's byte order.
        uLong crc = crc32(0, nullptr, 0);
        for (int32 y = 0; y < bitmap.height(); ++y)
            crc = crc32(crc, reinterpret_cast<const Bytef*>(bitmap.row(y)), bitmap.width() * sizeof(uint32));
        return crc;
    }
};

TEST_F(scene, the_first_stage_is_stage_1_with_all_158_dots)
{
    view->initscene();
    EXPECT_EQ(view->stage, 1);
    EXPECT_EQ(view->dots, 158);
    for (int32 r = 0; r < 25; ++r)
        EXPECT_EQ(std::memcmp(view->board.map[r], def_map[r], 21), 0) << "row " << r;
}

// The 154 dots and 4 power dots add up to the 158 that the view counts.
TEST_F(scene, draws_218_wall_cells_154_dots_and_4_power_dots)
{
    view->initscene();
    EXPECT_EQ(cellswith(blue), 218);
    EXPECT_EQ(cellswith(white), 154);
    EXPECT_EQ(cellswith(cream), 4);
    expectcell(2, 2, dot, white);
    expectcell(2, 4, pdot, cream);
    expectcell(18, 17, pdot, cream);
}

TEST_F(scene, a_new_stage_brings_back_every_dot_eaten_before)
{
    view->initscene();
    view->board.map[2][2] = ' ';
    view->board.map[4][2] = ' ';
    view->dots = 3;
    // Blacks out column 2 in rows 2 to 4 (x 32 to 47, y 32 to 79), so the dots can be back only if
    // the second call draws them again.
    for (int32 y = 32; y < 80; ++y)
        std::memset(view->backbm->row(y) + 32, 0, 16 * sizeof(uint32));
    view->initscene();
    EXPECT_EQ(view->stage, 2);
    EXPECT_EQ(view->dots, 158);
    EXPECT_EQ(view->board.map[2][2], '.');
    EXPECT_EQ(view->board.map[4][2], 'o');
    expectcell(2, 2, dot, white);
    expectcell(2, 4, pdot, cream);
}

struct wallcase {
    const char* where;
    int32 column;
    int32 row;
    int32 mask;
};

// Masks add 1 for a wall above, 2 below, 4 right and 8 left: the corner's 6 is below plus right.
// Beside the tunnel the mask is 12 because an undrawn wall cell still counts as a neighbour.
const wallcase wallcases[] = {
    { "the top-left corner", 1, 1, 6 },
    { "beside the tunnel on the left, joined to the undrawn column 0", 1, 11, 12 },
    { "beside the tunnel on the right, joined to the undrawn column 20", 19, 13, 12 },
    { "the end of a spur hanging from the top wall", 10, 4, 1 },
    { "the pen door", 10, 10, 12 },
    { "the pen's top-left corner", 8, 10, 6 },
    { "a bend of the outer wall", 4, 8, 10 },
    { "a tee of the outer wall", 10, 1, 14 },
};

TEST_F(scene, each_wall_cell_gets_the_piece_of_its_wall_neighbours)
{
    view->initscene();
    for (const wallcase& c : wallcases) {
        SCOPED_TRACE(c.where);
        expectcell(c.column, c.row, wall[c.mask], blue);
    }
}

TEST_F(scene, everything_outside_the_drawn_cells_stays_black)
{
    // Fills the bitmap with non-black bytes first, so black at the end proves that initscene()
    // cleared it. Drawing is confined to columns 1 to 19 and rows 1 to 23, hence the limits 16,
    // 320 and 384.
    std::memset(view->backbm->Bits(), 0xFF, view->backbm->BitsLength());
    view->initscene();
    const BBitmap& bitmap = *view->backbm;
    for (int32 y = 0; y < bitmap.height(); ++y) {
        for (int32 x = 0; x < bitmap.width(); ++x) {
            if (x < 16 || x >= 320 || y < 16 || y >= 384) {
                ASSERT_EQ(pixel(x, y), 0u) << x << ", " << y;
            }
        }
    }
}

// Taken from the rendering once it had been looked at: blue double-lined
// walls, white dots, cream power dots.
TEST_F(scene, the_background_of_a_stage_is_the_known_picture)
{
    view->initscene();
    // A mismatch tells that some pixel changed, not which one; the tests above narrow it down.
    EXPECT_EQ(checksum(), 0xB7B92BF1u);
}

}
