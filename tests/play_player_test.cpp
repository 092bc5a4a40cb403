/*
 * Drives the player one playerstep() at a time on the board that playfixture sets up, and reads
 * the outcome from the shared view: position, map, score, timer and monsters. A step moves 8
 * pixels, half a cell, and a position belongs to column (x + 6) / 16 and row (y + 6) / 16, so x
 * 154 is exactly column 10 while x 146 already counts as column 9. Tests put monsters where the
 * step will end, not where the player stands. Most of the scores expected there include 10 for the
 * dot eaten by the same step.
 */
#include "support/playfixture.h"

namespace {

class player : public playfixture {
protected:
    // The fixture's own SetUp has to run first, since view is used right after it. The timer
    // starts from a known 0 because the tests tell an eaten monster (5) from a caught player (0)
    // by it.
    void SetUp() override
    {
        playfixture::SetUp();
        view->timer = 0;
    }

    // The map is indexed by row first, while the arguments here come column first, like x and y.
    char cell(int column, int row) const { return view->board.map[row][column]; }

    // Whether the cell's 16 by 16 pixels are all black in the background.
    bool blackcell(int column, int row) const
    {
        for (int y = 16 * row; y < 16 * row + 16; ++y) {
            for (int x = 16 * column; x < 16 * column + 16; ++x) {
                if (view->backbm->row(y)[x] != 0)
                    return false;
            }
        }
        return true;
    }

    // Puts the monster on the spot where the player is going to be.
    monster& onplayer(int index, int32 x, int32 y, int8 mode, int32 blue)
    {
        monster& m = place(index, x, y, L, mode);
        m.blue = blue;
        return m;
    }
};

TEST_F(player, runs_on_until_a_wall_and_stands_there)
{
    // From 154 ten steps of 8 pixels end at 74, exactly column 5, where the wall stops the player;
    // the last two steps leave x alone.
    const int32 xs[] = { 146, 138, 130, 122, 114, 106, 98, 90, 82, 74, 74, 74 };
    for (const int32 x : xs) {
        playerstep();
        EXPECT_EQ(view->board.player.x, x);
    }
    EXPECT_EQ(view->board.player.dir, L);
    // Only the ten moving steps count: 11 % 6 is 5. Had the two standing steps counted as well, it
    // would be 13 % 6, which is 1.
    EXPECT_EQ(view->board.anim, (1 + 10) % 6) << "standing does not animate";
}

TEST_F(player, a_turn_asked_for_early_is_taken_at_the_first_opening)
{
    // The way up opens at column 9, x 138. Two steps still run left to reach it, and the third
    // turns and moves in one go, from y 282 to 274.
    view->board.keydir = U;
    playerstep();
    EXPECT_EQ(view->board.player.x, 146);
    EXPECT_EQ(view->board.player.dir, L);
    playerstep();
    EXPECT_EQ(view->board.player.x, 138);
    playerstep();
    EXPECT_EQ(view->board.player.x, 138);
    EXPECT_EQ(view->board.player.y, 274);
    EXPECT_EQ(view->board.player.dir, U);
    EXPECT_EQ(view->board.keydir, U) << "the request stays";
}

TEST_F(player, reverses_at_once_between_cells)
{
    playerstep();
    // At 146 the player is halfway between columns 10 and 9, where a turn to the side has to wait
    // but a reversal does not.
    view->board.keydir = R;
    playerstep();
    EXPECT_EQ(view->board.player.x, 154);
    EXPECT_EQ(view->board.player.dir, R);
}

TEST_F(player, jumps_through_the_tunnel)
{
    struct jump {
        int32 from;
        int8 dir;
        int32 to;
    };
    // Leaving x 18 to the left comes out at 290 and leaving 290 to the right comes out at 18; the
    // first and third cases show that one step earlier the move is still an ordinary 8 pixels.
    const jump jumps[] = { { 26, L, 18 }, { 18, L, 290 }, { 282, R, 290 }, { 290, R, 18 } };
    for (const auto& j : jumps) {
        placeplayer(j.from, 186, j.dir);
        playerstep();
        EXPECT_EQ(view->board.player.x, j.to) << "from " << j.from;
    }
}

TEST_F(player, eats_a_dot_half_a_cell_early_going_left_or_up)
{
    struct approach {
        const char* what;
        int32 x, y;
        int8 dir;
        int steps;  // steps until the dot's cell is eaten
        int column, row;
    };
    // The division rounds down, so going left 154 becomes 146 and 152 / 16 is already column 9
    // after one step. Going right, 162 gives 168 / 16, still column 10, and only 170 reaches
    // column 11. Up and down differ in the same way.
    const approach approaches[] = {
        { "left", 154, 282, L, 1, 9, 18 },
        { "right", 154, 282, R, 2, 11, 18 },
        { "up", 138, 282, U, 1, 9, 17 },
        { "down", 138, 250, D, 2, 9, 17 },
    };
    for (const auto& a : approaches) {
        // The cell the player starts in is emptied, so that the 10 points and the one dot less can
        // only come from the cell under test.
        view->board.map[(a.y + 6) / 16][(a.x + 6) / 16] = ' ';
        view->board.map[a.row][a.column] = '.';
        placeplayer(a.x, a.y, a.dir);
        view->board.keydir = a.dir;
        const int32 score = view->score;
        const int32 dots = view->dots;
        for (int step = 1; step < a.steps; ++step) {
            playerstep();
            EXPECT_EQ(cell(a.column, a.row), '.') << a.what << ", step " << step;
        }
        playerstep();
        EXPECT_EQ(cell(a.column, a.row), ' ') << a.what;
        EXPECT_TRUE(blackcell(a.column, a.row)) << a.what;
        EXPECT_EQ(view->score, score + 10) << a.what;
        EXPECT_EQ(view->dots, dots - 1) << a.what;
    }
}

TEST_F(player, a_power_dot_frightens_for_less_on_each_of_five_stages)
{
    struct stagecase {
        int32 stage;
        int32 blue;
    };
    for (const auto& c : { stagecase { 1, 75 }, stagecase { 5, 15 }, stagecase { 6, 75 } }) {
        // The power dot is put back for each stage because the round before has eaten it. One step
        // up from y 282 gives 274, and 280 / 16 is row 17.
        view->board.map[17][2] = 'o';
        view->stage = c.stage;
        // A count left over from an earlier power dot, so that the reset to 0 shows.
        view->board.eaten = 3;
        view->board.mon[3].mode = mode_eyes;
        view->board.mon[3].blue = 0;
        placeplayer(26, 282, U);
        view->board.keydir = U;
        const int32 score = view->score;
        playerstep();
        EXPECT_EQ(cell(2, 17), ' ');
        EXPECT_EQ(view->score, score + 50);
        EXPECT_EQ(view->board.eaten, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(view->board.mon[i].blue, c.blue) << "stage " << c.stage << ", monster " << i;
        EXPECT_EQ(view->board.mon[3].blue, 0) << "eyes are not frightened";
    }
}

TEST_F(player, two_frightened_monsters_in_one_tick_score_200_and_400)
{
    view->board.eaten = 0;
    onplayer(0, 146, 282, mode_frightened, 30);
    // Four pixels off in both directions still counts as contact; the positions need not be equal.
    onplayer(2, 150, 286, mode_frightened, 30);
    playerstep();
    EXPECT_EQ(view->score, 10 + 200 + 400);
    EXPECT_EQ(view->board.eaten, 2);
    EXPECT_EQ(view->timer, 5);
    // Both monsters are turned into eyes within the one step: eating the first does not end the
    // check of the others, and the second is worth double.
    for (const int i : { 0, 2 }) {
        EXPECT_EQ(view->board.mon[i].mode, mode_eyes);
        EXPECT_EQ(view->board.mon[i].look, look_eyes);
        EXPECT_EQ(view->board.mon[i].blue, 0);
    }
    EXPECT_EQ(view->board.player.die, 0);
}

TEST_F(player, a_frightened_monster_before_a_hunter_is_eaten_first)
{
    view->board.eaten = 0;
    onplayer(0, 146, 282, mode_frightened, 30);
    // Both monsters stand on the same spot, so only their index decides: monster 0 is eaten for
    // 200 before monster 1 catches the player in the same step.
    onplayer(1, 146, 282, mode_chasing, 0);
    playerstep();
    EXPECT_EQ(view->board.mon[0].mode, mode_eyes);
    EXPECT_EQ(view->score, 10 + 200);
    EXPECT_EQ(view->timer, 5);
    EXPECT_EQ(view->board.player.die, 1);
}

TEST_F(player, a_hunter_before_a_frightened_monster_catches_the_player_first)
{
    onplayer(0, 146, 282, mode_roaming, 0);
    onplayer(1, 146, 282, mode_frightened, 30);
    playerstep();
    EXPECT_EQ(view->board.player.die, 1);
    // Once the player is caught, the monsters after the catcher are left as they were, with no
    // points and no pause on the timer.
    EXPECT_EQ(view->board.mon[1].mode, mode_frightened);
    EXPECT_EQ(view->board.mon[1].blue, 30);
    EXPECT_EQ(view->score, 10);
    EXPECT_EQ(view->timer, 0);
}

TEST_F(player, a_monster_on_a_power_dot_is_eaten_with_it)
{
    // The monster is still roaming when the step begins. The dot at column 2, row 17 is eaten
    // before contact is checked, so the monster is frightened by then and gives 200 instead of
    // catching the player.
    onplayer(0, 26, 274, mode_roaming, 0);
    placeplayer(26, 282, U);
    view->board.keydir = U;
    playerstep();
    EXPECT_EQ(view->board.mon[0].mode, mode_eyes);
    EXPECT_EQ(view->score, 50 + 200);
    EXPECT_EQ(view->board.player.die, 0);
}

TEST_F(player, eyes_are_harmless_and_every_other_mode_catches)
{
    onplayer(0, 146, 282, mode_eyes, 0);
    playerstep();
    EXPECT_EQ(view->board.player.die, 0);
    // The second step takes the player from 146 to 138, so this monster waits one step further on.
    onplayer(1, 138, 282, mode_penned, 0);
    playerstep();
    EXPECT_EQ(view->board.player.die, 1) << "every mode but eyes catches";
}

}
