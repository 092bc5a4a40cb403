#include "maze/board.h"

#include <cstdlib>

namespace maze {

namespace {

constexpr int32 step_pixels = 8;

constexpr int32 anim_phases = 6;

constexpr int32 dot_points = 10;
constexpr int32 powerdot_points = 50;
constexpr int32 monster_points = 200;  // doubled for every monster eaten since the power dot

// The player touches a monster when both are this close on both axes.
constexpr int32 touch_distance = 8;

// A power dot frightens for less on each of five stages, then starts again.
int32 frighttime(int32 stage)
{
    return 75 - ((stage - 1) % 5) * 15;
}

// The key's direction where it is open, else on the same way, else standing.
int8 choosedirection(uint8 keydir, int8 dir, uint8 open)
{
    if (keydir & open)
        return static_cast<int8>(keydir);
    if (dir & open)
        return dir;
    return 0;
}

void step(player& p, int8 dir)
{
    p.ox = p.x;
    p.oy = p.y;
    p.dir = dir;
    advance(&p.x, &p.y, dir, step_pixels);
}

bool touches(const player& p, const monster& m)
{
    return std::abs(p.x - m.x) <= touch_distance && std::abs(p.y - m.y) <= touch_distance;
}

// The dot or power dot in the player's cell, if any.
void eatdot(board& b, int32 stage, meal& ate)
{
    const int32 column = cellindex(b.player.x);
    const int32 row = cellindex(b.player.y);
    char& cell = b.map[row][column];
    if (cell != '.' && cell != 'o')
        return;
    if (cell == '.') {
        ate.points += dot_points;
    } else {
        for (auto& m : b.mon) {
            if (m.mode > mode_eyes)
                m.blue = frighttime(stage);
        }
        b.eaten = 0;
        ate.points += powerdot_points;
    }
    cell = ' ';
    ate.dot = true;
    ate.column = column;
    ate.row = row;
}

// Frightened monsters the player touches are eaten; any other but eyes
// catches the player, and the tick ends there.
void meetmonsters(board& b, meal& ate)
{
    for (auto& m : b.mon) {
        if (!touches(b.player, m))
            continue;
        if (m.blue > 0) {
            m.blue = 0;
            m.mode = mode_eyes;
            m.look = look_eyes;
            ate.points += monster_points << b.eaten;
            ++b.eaten;
            ate.monstereaten = true;
        } else if (m.mode > mode_eyes) {
            b.player.die = 1;
            return;
        }
    }
}

}

meal movezem(board& b, int32 stage)
{
    int32 up = 0;
    int32 down = 0;
    int32 leftward = 0;
    int32 rightward = 0;
    uint8 open = 0;
    chkspc(b.map, b.player.x, b.player.y, &up, &down, &leftward, &rightward, &open);
    meal ate {};
    if (b.player.draw != 0)
        return ate;

    const int8 dir = choosedirection(b.keydir, b.player.dir, open);
    if (dir != 0) {
        step(b.player, dir);
        b.anim = (b.anim + 1) % anim_phases;
        b.player.draw = draw_erase | draw_paint;
    } else {
        b.player.draw = draw_paint;
    }
    eatdot(b, stage, ate);
    meetmonsters(b, ate);
    return ate;
}

}
