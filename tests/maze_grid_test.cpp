/*
 * Checks the two helpers that work out movement in the maze: chkspc measures the free pixels
 * around a position, and gonextblock moves a position to a cell boundary and takes the distance
 * from a budget. The fixture copies the built-in maze into the board first, so a test may change
 * cells without touching def_map. Cells are 16 pixels wide and start at pixel 10, with map index 1
 * there: x 154 is column (154 - 10) / 16 + 1 = 10, and y 282 is row 18.
 */
#include "maze/defmap.h"
#include "support/gamefixture.h"

#include <cstring>

namespace {

class grid : public gamefixture {
protected:
    grid() { std::memcpy(view->board.map, def_map, sizeof view->board.map); }
};

struct space {
    int32 up;
    int32 down;
    int32 left;
    int32 right;
    uint8 mask;
};

// The mask has one bit for each free direction: up 1, down 2, left 4, right 8. A horizontal
// corridor gives 4 + 8 = 12, the top-left corner 2 + 8 = 10.
struct spacecase {
    const char* where;
    int32 x;
    int32 y;
    space expected;
};

// The counts stop at 16, one cell. At x 34 the position is 8 pixels past the cell start at 26, and
// a wall lies left of that cell, so left is 8 while right is 16.
const spacecase spacecases[] = {
    { "the player's start, walls above and below", 154, 282, { 0, 0, 16, 16, 12 } },
    { "half-way between two cells of an open corridor", 82, 74, { 0, 0, 16, 16, 12 } },
    { "half-way along a corridor, a wall one cell on", 34, 74, { 0, 0, 8, 16, 12 } },
    { "half-way between two cells of a vertical corridor", 74, 162, { 16, 16, 0, 0, 3 } },
    { "above the pen door, under the wall of row 8", 154, 138, { 0, 0, 16, 16, 12 } },
    { "the top-left corner of the maze", 26, 26, { 0, 16, 0, 16, 10 } },
    { "the tunnel's left end reaches column 0", 10, 186, { 0, 0, 16, 16, 12 } },
    { "the tunnel's right end reaches column 20", 298, 186, { 0, 0, 16, 16, 12 } },
    { "above the grid nothing blocks", 26, -40, { 16, 16, 16, 16, 15 } },
};

TEST_F(grid, chkspc_counts_the_free_pixels_in_each_direction)
{
    for (const spacecase& c : spacecases) {
        // No case expects -1 or 0xFF, so an output that chkspc leaves unwritten fails the
        // comparison.
        space got { -1, -1, -1, -1, 0xFF };
        view->chkspc(c.x, c.y, &got.up, &got.down, &got.left, &got.right, &got.mask);
        EXPECT_EQ(got.up, c.expected.up) << c.where;
        EXPECT_EQ(got.down, c.expected.down) << c.where;
        EXPECT_EQ(got.left, c.expected.left) << c.where;
        EXPECT_EQ(got.right, c.expected.right) << c.where;
        EXPECT_EQ(int { got.mask }, int { c.expected.mask }) << c.where;
    }
}

TEST_F(grid, chkspc_sees_only_walls_as_blocking)
{
    // From the dot of row 5, column 2: a power dot above, a dot below, and to
    // the right a cell emptied by eating.
    view->board.map[5][3] = ' ';
    space got {};
    view->chkspc(26, 74, &got.up, &got.down, &got.left, &got.right, &got.mask);
    EXPECT_EQ(got.up, 16);
    EXPECT_EQ(got.down, 16);
    EXPECT_EQ(got.right, 16);
    // A wall in the same cell takes right from 16 to 0 and drops its bit from the mask.
    view->board.map[5][3] = '*';
    view->chkspc(26, 74, &got.up, &got.down, &got.left, &got.right, &got.mask);
    EXPECT_EQ(got.right, 0);
    EXPECT_EQ(got.mask, dir_up | dir_down);
}

TEST_F(grid, chkspc_reads_the_working_maze_not_the_built_in_one)
{
    view->board.map[17][10] = ' ';  // the wall above the player's start, gone
    space got {};
    view->chkspc(154, 282, &got.up, &got.down, &got.left, &got.right, &got.mask);
    EXPECT_EQ(got.up, 16);
    // The usual mask of this position, 12, gains the up bit and becomes 13.
    EXPECT_EQ(got.mask, dir_up | dir_left | dir_right);
}

struct stepcase {
    const char* what;
    int32 x;
    int32 y;
    int8 dir;
    int32 rest;
    int32 tox;
    int32 toy;
    int32 restafter;
};

// Boundaries lie at 10 + 16n. Down from 171 the next is 186, 15 pixels away: a budget of 20 leaves
// 5, while a budget of 6 ends the move at 177.
const stepcase stepcases[] = {
    { "up to the start of the cell, the budget used up", 154, 178, dir_up, 8, 154, 170, 0 },
    { "up from an aligned position: no move", 154, 170, dir_up, 8, 154, 170, 8 },
    { "right onto the next cell, one pixel of four", 297, 186, dir_right, 4, 298, 186, 3 },
    { "down to the next cell with budget to spare", 154, 171, dir_down, 20, 154, 186, 5 },
    { "down, cut short by the budget", 154, 171, dir_down, 6, 154, 177, 0 },
    { "left back to the start of the cell", 20, 186, dir_left, 16, 10, 186, 6 },
    { "right from an aligned position: no move", 10, 186, dir_right, 9, 10, 186, 9 },
    { "no direction leaves everything", 20, 171, 0, 7, 20, 171, 7 },
    { "two directions at once leave everything", 20, 171, dir_up | dir_left, 7, 20, 171, 7 },
};

TEST_F(grid, gonextblock_moves_to_the_next_cell_boundary_within_the_budget)
{
    for (const stepcase& c : stepcases) {
        // Working copies, because gonextblock changes the position and the budget through its
        // pointers.
        int32 x = c.x;
        int32 y = c.y;
        int32 rest = c.rest;
        view->gonextblock(&x, &y, c.dir, &rest);
        EXPECT_EQ(x, c.tox) << c.what;
        EXPECT_EQ(y, c.toy) << c.what;
        EXPECT_EQ(rest, c.restafter) << c.what;
    }
}

}
