/*
 * Plays the game one pulse at a time and checks the view's state, counters and pixels on the exact
 * pulse they change. In view->state, 0 is the title, -1 the ranking between titles, 1 a game and 2
 * the ranking after one. The death and stage tests share a setup in which the player eats a dot
 * and is caught on the same first tick; the game-over tests add a last life and a chosen score.
 * Pulse counts build on each other within a test, so inserting or removing one shifts the checks
 * that follow.
 */
#include "ranking/recordview.h"
#include "support/playfixture.h"

#include <cstring>

namespace {

using titlecycle = programfixture;

TEST_F(titlecycle, title_and_ranking_take_turns)
{
    start();
    pulses(49);
    EXPECT_EQ(view->state, 0);
    EXPECT_TRUE(view->rec->IsHidden());
    pulses(1);
    EXPECT_EQ(view->state, -1) << "the ranking comes after 50 pulses at start";
    EXPECT_FALSE(view->rec->IsHidden());
    pulses(100);
    EXPECT_FALSE(view->rec->IsHidden());
    // The 101st pulse hides the ranking but leaves state at -1; the pulse after it brings back
    // state 0 and sets timer to 150.
    pulses(1);
    EXPECT_TRUE(view->rec->IsHidden()) << "the ranking stays 101 pulses";
    EXPECT_EQ(view->state, -1);
    pulses(1);
    EXPECT_EQ(view->state, 0);
    EXPECT_EQ(view->timer, 150);
    pulses(149);
    EXPECT_EQ(view->state, 0);
    pulses(1);
    EXPECT_EQ(view->state, -1) << "the title stays 150 pulses";
    EXPECT_FALSE(view->rec->IsHidden());
}

TEST_F(titlecycle, a_key_on_the_title_starts_a_game_on_the_next_pulse)
{
    start();
    pulses(20);
    key("x");
    EXPECT_EQ(view->state, 0);
    pulses(1);
    EXPECT_EQ(view->state, 1);
    EXPECT_EQ(view->stage, 1);
    EXPECT_EQ(view->left, 2);
    EXPECT_EQ(view->score, 0);
    EXPECT_EQ(view->dots, 158);
    EXPECT_STREQ(view->msg, "READY !");
    pulses(9);
    EXPECT_STREQ(view->msg, "READY !");
    EXPECT_EQ(view->board.player.x, 154) << "nothing moves while \"READY !\" shows";
    pulses(1);
    EXPECT_STREQ(view->msg, "");
    EXPECT_EQ(view->board.player.x, 146) << "the first step comes on the pulse that clears it";
}

class lifeend : public playfixture {
protected:
    // Monster 1 runs into the player on the first tick of play.
    void SetUp() override
    {
        playfixture::SetUp();
        // One cell, 16 pixels, left of the player's start at x 154 and facing it, as the player's
        // first step goes left.
        place(1, 138, 282, dir_right, mode_chasing);
    }

    void firsttick() { pulses(10); }

    // Whether anything but the background shows in the actor's square.
    bool shows(int32 x, int32 y) const
    {
        // Compares the 28 by 28 pixel square a row at a time, 4 bytes to a pixel, so one differing
        // pixel is enough.
        for (int32 row = y; row < y + 28; ++row) {
            if (std::memcmp(view->framebm->row(row) + x, view->backbm->row(row) + x, 28 * 4) != 0)
                return true;
        }
        return false;
    }

    // The first pixel of the cell that is lit (or black) in the background.
    BPoint pixel(int column, int row, bool lit) const
    {
        for (int32 y = 16 * row; y < 16 * row + 16; ++y) {
            for (int32 x = 16 * column; x < 16 * column + 16; ++x) {
                if ((view->backbm->row(y)[x] != 0) == lit)
                    return BPoint(x, y);
            }
        }
        ADD_FAILURE() << "no such pixel in cell " << column << "," << row;
        return BPoint(0, 0);
    }

    uint32 framepixel(BPoint p) const { return view->framebm->row(static_cast<int32>(p.y))[static_cast<int32>(p.x)]; }
};

TEST_F(lifeend, the_death_sequence_pulse_by_pulse)
{
    firsttick();
    ASSERT_EQ(view->board.player.die, 1);
    // Copies, not references: the loop compares the live actors with where they stood when the
    // player was caught.
    const ::player caught = view->board.player;
    const monster hunter = view->board.mon[1];
    // die starts at 1 and rises by one a pulse. Monster 0 is gone from the fourth pulse and the
    // player from the twelfth; the sixteenth, after the loop, takes the life.
    for (int pulse = 1; pulse <= 15; ++pulse) {
        pulses(1);
        EXPECT_EQ(view->board.player.die, pulse + 1);
        EXPECT_EQ(shows(view->board.mon[0].x, view->board.mon[0].y), pulse < 4) << "monster 0, pulse " << pulse;
        EXPECT_EQ(shows(caught.x, caught.y), pulse < 12) << "player, pulse " << pulse;
        EXPECT_EQ(view->board.player.x, caught.x);
        EXPECT_EQ(view->board.mon[1].x, hunter.x);
    }
    EXPECT_EQ(view->left, 2);
    view->board.keydir = dir_up;
    pulses(1);
    EXPECT_EQ(view->left, 1);
    EXPECT_EQ(view->board.keydir, 0) << "a direction asked for in the last life is forgotten";
    EXPECT_EQ(view->board.player.die, 0);
    EXPECT_EQ(view->board.player.x, 154);
    EXPECT_EQ(view->board.mon[1].x, 154);
    EXPECT_EQ(view->board.mon[1].wait, 50);
    EXPECT_STREQ(view->msg, "READY !");
    EXPECT_EQ(view->board.map[18][9], ' ') << "the maze keeps what was eaten";
    EXPECT_EQ(view->dots, 157);
    EXPECT_EQ(view->score, 10);
}

TEST_F(lifeend, the_last_dot_eaten_as_the_player_is_caught_clears_the_stage)
{
    view->dots = 1;  // the dot ahead of the player is the last one
    firsttick();
    EXPECT_EQ(view->dots, 0);
    // Both endings are due at once here; the checks below show that clearing the stage wins.
    EXPECT_EQ(view->board.player.die, 1);

    // Pixels of a dot, a wall and the black between them, far from every actor.
    const BPoint dot = pixel(2, 2, true);
    const BPoint wall = pixel(1, 1, true);
    const BPoint black = pixel(2, 2, false);
    // Below zero, dots serves as the flash's step counter: -1 for pulses 1 to 5, -2 from the 6th,
    // -6 at the 30th, which is six steps of five pulses.
    pulses(1);
    EXPECT_EQ(view->dots, -1);
    EXPECT_EQ(view->board.player.die, 1) << "the flash runs instead of the death sequence";
    EXPECT_EQ(framepixel(dot), 0x5555FFu);
    EXPECT_EQ(framepixel(black), 0u);
    EXPECT_FALSE(shows(view->board.mon[0].x, view->board.mon[0].y));
    pulses(4);
    EXPECT_EQ(view->dots, -1);
    pulses(1);
    EXPECT_EQ(view->dots, -2);
    EXPECT_EQ(framepixel(dot), 0xFFFFFFu);
    EXPECT_EQ(framepixel(wall), 0xFFFFFFu);
    EXPECT_EQ(framepixel(black), 0u);
    pulses(24);
    EXPECT_EQ(view->dots, -6);
    EXPECT_EQ(view->stage, 1);
    pulses(1);
    EXPECT_EQ(view->stage, 2) << "the next stage is built on the 31st pulse";
    EXPECT_EQ(view->dots, 158);
    EXPECT_EQ(view->board.player.die, 0);
    EXPECT_EQ(view->left, 2) << "no life is lost";
    EXPECT_STREQ(view->msg, "READY !");
    EXPECT_EQ(view->board.mon[1].wait, 50);
}

TEST_F(lifeend, later_stages_release_the_monsters_sooner)
{
    struct stagecase {
        int32 stage;
        int32 waits[4];
    };
    const stagecase cases[] = {
        { 3, { 10, 30, 70, 100 } },
        { 5, { 10, 30, 50, 70 } },
    };
    for (const auto& c : cases) {
        // Clearing a stage adds one to it, so the case for stage 3 starts from 2.
        view->stage = c.stage - 1;
        view->dots = 1;
        place(1, 138, 282, dir_right, mode_chasing);
        firsttick();
        pulses(31);
        ASSERT_EQ(view->stage, c.stage);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(view->board.mon[i].wait, c.waits[i]) << "stage " << c.stage << ", monster " << i;
    }
}

class gameend : public lifeend {
protected:
    // Plays the last life out to the "GAME OVER" pulse with this score.
    void lastlife(int32 score)
    {
        // With no life in reserve the death takes left to -1, which ends the game. The dot eaten
        // on the first tick adds 10 to the score given.
        view->left = 0;
        view->score = score;
        firsttick();
        pulses(16);
    }
};

TEST_F(gameend, the_last_death_ends_the_game)
{
    lastlife(0);
    EXPECT_EQ(view->left, -1);
    EXPECT_STREQ(view->msg, "GAME OVER");
    EXPECT_EQ(view->msgcolor, 0xFF00u);
    EXPECT_EQ(view->timer, 30);
    EXPECT_EQ(view->nextstate, 2);
    EXPECT_EQ(view->hiscore, 10000);
    // nextstate takes effect when timer runs out: 29 pulses leave state at 1, the 30th makes it 2
    // and shows the ranking.
    pulses(29);
    EXPECT_EQ(view->state, 1);
    EXPECT_TRUE(view->rec->IsHidden());
    pulses(1);
    EXPECT_EQ(view->state, 2);
    EXPECT_FALSE(view->rec->IsHidden());
}

TEST_F(gameend, a_score_that_ranks_is_entered_and_becomes_the_best)
{
    lastlife(20000);
    EXPECT_EQ(view->hiscore, 20010);
    pulses(30);
    EXPECT_EQ(view->rec->you, 0);
    EXPECT_EQ(view->rec->typing, 1);
    EXPECT_EQ(view->rec->records[0].score, 20010);
    pulses(500);
    EXPECT_EQ(view->state, 2) << "the game waits for the name";
    EXPECT_FALSE(view->rec->IsHidden());
}

TEST_F(gameend, a_score_that_does_not_rank_is_shown_and_then_the_title_returns)
{
    // The score is 510 after the dot, below the 1000 in the last place, so you is -1 and that
    // place keeps its score.
    lastlife(500);
    EXPECT_EQ(view->hiscore, 10000);
    pulses(30);
    EXPECT_EQ(view->rec->you, -1);
    EXPECT_EQ(view->rec->records[9].score, 1000);
    // The ranking goes after 51 pulses, but state stays 2 for 19 more and turns to 0 on the 71st.
    pulses(51);
    EXPECT_TRUE(view->rec->IsHidden());
    pulses(19);
    EXPECT_EQ(view->state, 2);
    pulses(1);
    EXPECT_EQ(view->state, 0);
    EXPECT_EQ(view->left, 3);
    EXPECT_EQ(view->stage, 0);
    EXPECT_EQ(view->timer, 150);
    const BBitmap& screen = window->content();
    int cream = 0;
    for (int y = 225; y <= 252; ++y) {
        for (int x = 30; x < 375; ++x)
            cream += screen.row(y)[x] == 0xFFFFDE;
    }
    EXPECT_GT(cream, 0) << "the title is drawn again over the last playfield";
}

}
