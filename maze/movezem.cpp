#include "game/gameview.h"

#include <cstdlib>

namespace {

constexpr int32 step_pixels = 8;

// The tunnel: a step left from its left end lands at its right end, and back.
constexpr int32 tunnel_leftmost = 18;
constexpr int32 tunnel_rightmost = 290;

constexpr int32 anim_phases = 6;

constexpr int32 dot_points = 10;
constexpr int32 powerdot_points = 50;
constexpr int32 monster_points = 200;  // doubled for every monster eaten since the power dot

constexpr int32 eaten_pause = 5;  // pulses the game stands still after a monster is eaten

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
    switch (dir) {
    case dir_up:
        p.y -= step_pixels;
        break;
    case dir_down:
        p.y += step_pixels;
        break;
    case dir_left:
        p.x = p.x <= tunnel_leftmost ? tunnel_rightmost : p.x - step_pixels;
        break;
    case dir_right:
        p.x = p.x >= tunnel_rightmost ? tunnel_leftmost : p.x + step_pixels;
        break;
    }
}

void blackencell(BBitmap& bitmap, int32 column, int32 row)
{
    const int32 rowpixels = bitmap.BytesPerRow() / 4;
    auto* pixels = static_cast<uint32*>(bitmap.Bits());
    for (int32 py = cell_pixels * row; py < cell_pixels * (row + 1); ++py) {
        for (int32 px = cell_pixels * column; px < cell_pixels * (column + 1); ++px)
            pixels[py * rowpixels + px] = 0;
    }
}

bool touches(const player& p, const monster& m)
{
    return std::abs(p.x - m.x) <= touch_distance && std::abs(p.y - m.y) <= touch_distance;
}

}

void gameview::movezem()
{
    int32 up = 0;
    int32 down = 0;
    int32 leftward = 0;
    int32 rightward = 0;
    uint8 open = 0;
    chkspc(player.x, player.y, &up, &down, &leftward, &rightward, &open);
    if (player.draw != 0)
        return;

    const int8 dir = choosedirection(keydir, player.dir, open);
    if (dir != 0) {
        step(player, dir);
        anim = (anim + 1) % anim_phases;
        player.draw = draw_erase | draw_paint;
    } else {
        player.draw = draw_paint;
    }

    const int32 column = (player.x + body_inset) / cell_pixels;
    const int32 row = (player.y + body_inset) / cell_pixels;
    char& cell = map[row][column];
    if (cell == '.' || cell == 'o') {
        if (cell == '.') {
            score += dot_points;
        } else {
            for (auto& m : mon) {
                if (m.mode > mode_eyes)
                    m.blue = frighttime(stage);
            }
            eaten = 0;
            score += powerdot_points;
        }
        drawscore(1);
        cell = ' ';
        blackencell(*backbm, column, row);
        --dots;
    }

    for (auto& m : mon) {
        if (!touches(player, m))
            continue;
        if (m.blue > 0) {
            m.blue = 0;
            m.mode = mode_eyes;
            m.look = look_eyes;
            score += monster_points << eaten;
            ++eaten;
            drawscore(1);
            timer = eaten_pause;
        } else if (m.mode > mode_eyes) {
            player.die = 1;
            return;
        }
    }
}
