#include "game/gameview.h"

#include <cstring>

namespace {

struct start {
    int32 x { 0 };
    int32 y { 0 };
    int8 dir { 0 };
};

constexpr start player_start { 154, 282, dir_left };

// Where each monster starts, and how many ticks it waits in the pen: the
// later stages release it sooner.
struct monsterstart {
    start place {};
    int32 wait { 0 };
    int32 soonerafter { 0 };  // the stage after which it waits only `sooner`
    int32 sooner { 0 };
};

constexpr monsterstart monster_starts[4] = {
    { { 154, 170, dir_down }, 10, 0, 10 },
    { { 154, 186, dir_down }, 50, 2, 30 },
    { { 138, 186, dir_down }, 70, 4, 50 },
    { { 170, 186, dir_up }, 100, 4, 70 },
};

constexpr uint32 ready_color = 0xFFFF00;  // yellow in the message colour's layout
constexpr int32 ready_pulses = 10;

int32 releasedelay(const monsterstart& start, int32 stage)
{
    return stage > start.soonerafter ? start.sooner : start.wait;
}

}

void gameview::contgame()
{
    player.die = 0;
    std::memcpy(framebm->Bits(), backbm->Bits(), backbm->BitsLength());
    player.x = player_start.x;
    player.y = player_start.y;
    player.dir = player_start.dir;
    player.draw = draw_paint;
    for (int i = 0; i < 4; ++i) {
        const monsterstart& start = monster_starts[i];
        mon[i].x = start.place.x;
        mon[i].y = start.place.y;
        mon[i].dir = start.place.dir;
        mon[i].wait = releasedelay(start, stage);
    }
    for (auto& m : mon) {
        m.draw = draw_paint;
        m.mode = mode_penned;
        m.blue = 0;
        m.look = look_normal;
    }
    anim = 1;
    monanim = 0;
    std::strcpy(msg, "READY !");
    msgcolor = ready_color;
    timer = ready_pulses;
    drawchrs();
    drawscore(-1);
    drawgame(-1);
    keydir = 0;
}
