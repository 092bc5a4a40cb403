/*
 * Checks how monsters move, tick by tick, by comparing position, direction, mode and look with
 * exact values. A monster squarely in cell (c, r) stands at 16c - 6, 16r - 6. Apart from the first
 * two tests, which go through pulses or monsterstep, the tests call movemon directly, one call a
 * tick. place returns a reference into the board, so a test keeps reading the same monster as the
 * ticks go by. The steering tests open the maze first, so that the walls they add decide which
 * ways are closed.
 */
#include "support/playfixture.h"

#include <vector>

namespace {

class monsters : public playfixture {
protected:
    // The cell where steering is watched in the open maze.
    static constexpr int column = 8;
    static constexpr int row = 8;
    // An actor's square is 28 pixels wide and a cell 16, so it overhangs by 6 on each side: 16 * 8
    // - 6 = 122.
    static constexpr int32 x = 16 * column - 6;
    static constexpr int32 y = 16 * row - 6;

    // Closes the cell next to the monster's in that direction.
    void wallbeyond(const monster& m, int8 dir)
    {
        // The inverse of the formula for x: (122 + 6) / 16 = 8. Integer division gives a monster
        // between two cells the left or upper one.
        const int c = (m.x + 6) / 16;
        const int r = (m.y + 6) / 16;
        switch (dir) {
        case U: wall(c, r - 1); break;
        case D: wall(c, r + 1); break;
        case L: wall(c - 1, r); break;
        case R: wall(c + 1, r); break;
        }
    }

    // The directions a monster tries in turn at the watched cell, found by
    // walling off each choice and asking again.
    std::vector<int8> tried(int index, int8 mode, int8 dir, int32 dx, int32 dy)
    {
        openmaze();
        std::vector<int8> order;
        // Three rounds cover the four directions less the way back, which is in none of the
        // expected lists.
        for (int n = 0; n < 3; ++n) {
            monster& m = place(index, x, y, dir, mode);
            if (mode == mode_frightened)
                m.blue = 50;
            // Eyes make for the door at (154, 138), not for the player, so the monster is moved to
            // keep the wanted distance to its target: for 16, 48 it stands at (138, 90).
            if (mode == mode_eyes) {
                m.x = 154 - dx;
                m.y = 138 - dy;
            }
            placeplayer(m.x + dx, m.y + dy, L);
            // A copy, because movemon moves m, and the wall belongs next to the cell where the
            // choice was made.
            const monster start = m;
            view->movemon();
            order.push_back(m.dir);
            wallbeyond(start, m.dir);
        }
        return order;
    }
};

TEST_F(monsters, monster_0_paces_the_pen_and_leaves_on_its_twelfth_tick)
{
    const monster& m = view->board.mon[0];
    pulses(10);  // the tenth clears "READY !" and runs the first tick
    struct fact {
        int tick;
        int32 y;
        int8 mode;
    };
    // In the pen it goes 4 pixels a tick between y 170 and 186. Leaving, it climbs 8 a tick from
    // 186 to 162, then 2 a tick up to 138, where it starts to roam.
    const fact facts[] = {
        { 1, 174, mode_penned }, { 4, 186, mode_penned }, { 5, 182, mode_penned },
        { 8, 170, mode_penned }, { 11, 182, mode_penned }, { 12, 186, mode_leaving },
        { 13, 178, mode_leaving }, { 15, 162, mode_leaving }, { 16, 160, mode_leaving },
        { 26, 140, mode_leaving }, { 27, 138, mode_roaming },
    };
    int tick = 1;
    for (const auto& f : facts) {
        pulses(f.tick - tick);
        tick = f.tick;
        EXPECT_EQ(m.x, 154) << "tick " << tick;
        EXPECT_EQ(m.y, f.y) << "tick " << tick;
        EXPECT_EQ(m.mode, f.mode) << "tick " << tick;
    }
    EXPECT_EQ(m.wait, 50);
    const long drawn = view->randoms.drawn();
    pulses(1);
    EXPECT_EQ(m.y, 138) << "the first random choice is sideways: up is a wall, down the way back";
    EXPECT_EQ(view->randoms.drawn(), drawn + 2) << "a roaming choice draws two numbers";
    EXPECT_TRUE((m.dir == L && m.x == 145) || (m.dir == R && m.x == 163)) << m.x;
}

TEST_F(monsters, the_side_monsters_walk_to_the_middle_column_before_they_climb)
{
    view->timer = 0;
    monster& left = place(2, 138, 186, D, mode_leaving);
    monster& right = place(3, 170, 186, U, mode_leaving);
    const int32 leftx[] = { 142, 146, 150, 154 };
    const int32 rightx[] = { 166, 162, 158, 154 };
    for (int tick = 0; tick < 4; ++tick) {
        monsterstep();
        EXPECT_EQ(left.x, leftx[tick]);
        EXPECT_EQ(left.dir, R);
        EXPECT_EQ(right.x, rightx[tick]);
        EXPECT_EQ(right.dir, L);
        EXPECT_EQ(left.y, 186);
    }
    monsterstep();
    EXPECT_EQ(left.y, 178);
    EXPECT_EQ(right.y, 178);
}

struct steercase {
    const char* what;
    int monster;
    int8 mode;
    int8 dir;
    // Positive dx means the target is to the right, positive dy that it is below.
    int32 dx, dy;  // from the monster to its target
    std::vector<int8> tried;
};

TEST_F(monsters, each_monster_steers_by_its_own_preference)
{
    // In the first case the gap across, 32, is larger than the one up, 16: R, then U, then L as
    // the one way left. Monster 1 turns the rule round, so 48 across and 16 down give D first. In
    // the last case L, U, R would be usual for monster 0, and swapping the ends gives R, U, L.
    const steercase cases[] = {
        { "monster 0 closes the larger gap first", 0, mode_chasing, U, 32, -16, { R, U, L } },
        { "monster 0 goes down first below a wide gap", 0, mode_chasing, D, 16, 48, { D, R, L } },
        { "monster 0 takes the horizontal on equal gaps", 0, mode_chasing, L, -32, -32, { L, U, D } },
        { "monster 1 closes the smaller gap first", 1, mode_chasing, R, 48, 16, { D, R, U } },
        { "monster 1 in the target's row goes straight at it", 1, mode_chasing, R, 48, 0, { R, U, D } },
        { "monster 1 in the target's column goes straight at it", 1, mode_chasing, U, 0, -32, { U, L, R } },
        { "monster 2 below the target goes left, then away", 2, mode_chasing, L, 0, -32, { L, D, U } },
        { "monster 2 above the target goes left, then up", 2, mode_chasing, L, 0, 32, { L, U, D } },
        { "monster 2 off the column steers as monster 0", 2, mode_chasing, D, 16, 48, { D, R, L } },
        { "monster 3 left of the target goes up, then away", 3, mode_chasing, U, 32, 0, { U, L, R } },
        { "monster 3 right of the target goes up, then away", 3, mode_chasing, U, -32, 0, { U, R, L } },
        { "monster 3 closes the smaller gap first", 3, mode_chasing, R, 48, 16, { D, R, U } },
        { "monster 3 goes sideways first below a wide gap", 3, mode_chasing, D, 16, 48, { R, D, L } },
        { "eyes of monster 3 steer as monster 0", 3, mode_eyes, R, 16, 48, { D, R, U } },
        { "a frightened monster exchanges its first and third choice", 0, mode_frightened, U, -32, -16, { R, U, L } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(tried(c.monster, c.mode, c.dir, c.dx, c.dy), c.tried) << c.what;
}

TEST_F(monsters, a_steering_monster_waits_at_a_turn_with_two_pixels_left)
{
    openmaze();
    monster& m = place(0, 115, 122, R, mode_chasing);  // 7 pixels before a boundary
    // The way to the player is straight up, but 9 - 7 leaves 2 pixels, just the price of a turn,
    // so the monster stays put. Next tick it pays 2 of 9 and climbs 7.
    placeplayer(122, 122 - 64, L);
    view->movemon();
    EXPECT_EQ(m.x, 122);
    EXPECT_EQ(m.y, 122);
    EXPECT_EQ(m.dir, R);
    view->movemon();
    EXPECT_EQ(m.dir, U) << "a full budget next tick turns";
    EXPECT_EQ(m.x, 122);
    EXPECT_EQ(m.y, 122 - 7);
}

TEST_F(monsters, a_turn_costs_a_steering_monster_two_pixels)
{
    openmaze();
    monster& m = place(1, 117, 122, R, mode_chasing);  // 5 of its 8 pixels to the boundary
    placeplayer(122, 122 - 64, L);
    view->movemon();
    EXPECT_EQ(m.x, 122);
    EXPECT_EQ(m.y, 121);
    EXPECT_EQ(m.dir, U);
}

TEST_F(monsters, a_roaming_monster_turns_for_nothing)
{
    openmaze();
    // Right and below are walled and left is the way back, so up is the one choice whatever the
    // random numbers are.
    wall(9, 8);
    wall(8, 9);
    monster& m = place(0, 122, 122, R, mode_roaming);
    view->movemon();
    EXPECT_EQ(m.dir, U);
    EXPECT_EQ(m.y, 122 - 9);
}

TEST_F(monsters, every_mode_crawls_through_the_tunnel_ends)
{
    for (const int8 mode : { mode_eyes, mode_roaming, mode_chasing, mode_frightened }) {
        monster& m = place(0, 26, 186, L, mode);
        if (mode == mode_frightened)
            m.blue = 50;
        view->movemon();
        EXPECT_EQ(m.x, 22) << "mode " << int(mode);
    }
    monster& m = place(0, 42, 186, L, mode_chasing);
    view->movemon();
    EXPECT_EQ(m.x, 33) << "x 42 is past the slow zone";
}

TEST_F(monsters, the_tunnel_wraps_both_ways)
{
    monster& m = place(0, 294, 186, R, mode_chasing);
    view->movemon();
    EXPECT_EQ(m.x, 298) << "stops at the boundary with the whole budget";
    view->movemon();
    EXPECT_EQ(m.x, 18);
    place(0, 14, 186, L, mode_chasing);
    view->movemon();
    EXPECT_EQ(m.x, 10);
    view->movemon();
    EXPECT_EQ(m.x, 290);
}

TEST_F(monsters, a_power_dot_frightens_an_out_monster_from_the_next_tick)
{
    monster& m = place(0, 74, 74, L, mode_roaming);
    const int32 wait = m.wait;
    m.blue = 75;
    for (int tick = 1; tick <= 75; ++tick) {
        view->movemon();
        // On tick 75 blue reaches 0 and the old mode is back. Before that the look changes at tick
        // 40, when 75 - 40 = 35 is no longer above 35.
        if (tick < 75) {
            EXPECT_EQ(m.mode, mode_frightened) << "tick " << tick;
            EXPECT_EQ(m.look, m.blue > 35 ? look_frightened : look_flashing) << "tick " << tick;
            EXPECT_EQ(m.wait, wait) << "the phase stands still";
            EXPECT_EQ(m.speed, 6) << "tick " << tick;
        }
    }
    EXPECT_EQ(m.blue, 0);
    EXPECT_EQ(m.mode, mode_roaming);
    EXPECT_EQ(m.look, look_normal);
}

TEST_F(monsters, a_penned_monster_only_looks_frightened)
{
    view->board.mon[1].blue = 40;
    view->movemon();
    EXPECT_EQ(view->board.mon[1].mode, mode_penned);
    EXPECT_EQ(view->board.mon[1].look, look_frightened);
    // blue was 40 and is 39 after the first tick; four more bring it to 35, where flashing starts.
    view->movemon();
    view->movemon();
    view->movemon();
    view->movemon();
    EXPECT_EQ(view->board.mon[1].look, look_flashing);
}

TEST_F(monsters, eyes_at_the_door_go_back_into_the_pen_and_move_on)
{
    // Both stand 8 pixels off (154, 138) on each axis, from opposite sides, and count as arrived.
    monster& eyes = place(2, 162, 146, L, mode_eyes);
    monster& first = place(0, 146, 130, L, mode_eyes);
    view->movemon();
    EXPECT_EQ(first.x, 154);
    EXPECT_EQ(first.y, 186) << "monster 0's place is the top of the pen, looking down";
    EXPECT_EQ(first.dir, D);
    EXPECT_EQ(eyes.x, 154);
    EXPECT_EQ(eyes.y, 170);
    EXPECT_EQ(eyes.dir, U);
    EXPECT_EQ(eyes.mode, mode_penned);
    EXPECT_EQ(eyes.look, look_normal);
    EXPECT_EQ(eyes.wait, 0);
    view->movemon();
    EXPECT_EQ(eyes.mode, mode_penned);
    view->movemon();
    EXPECT_EQ(eyes.mode, mode_leaving) << "two ticks after coming home";
}

TEST_F(monsters, eyes_find_their_way_home_from_the_far_corner)
{
    monster& eyes = place(1, 282, 346, L, mode_eyes);
    int ticks = 0;
    // The cap on ticks ends the loop even if the eyes never get home.
    while (eyes.mode == mode_eyes && ticks < 100) {
        EXPECT_EQ(eyes.look, look_eyes);
        view->movemon();
        ++ticks;
    }
    EXPECT_EQ(eyes.mode, mode_penned) << "after " << ticks << " ticks";
    EXPECT_EQ(eyes.x, 138);
}

}
