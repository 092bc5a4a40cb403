#include "maze/board.h"

namespace maze {

namespace {

constexpr cellplace player_start { 10, 18, dir_left };

// Where each monster starts, and how many ticks it waits in the pen: the
// later stages release it sooner.
struct monsterstart {
    cellplace place {};
    int32 wait { 0 };
    int32 soonerafter { 0 };  // the stage after which it waits only `sooner`
    int32 sooner { 0 };
};

constexpr monsterstart monster_starts[monster_count] = {
    { { 10, 11, dir_down }, 10, 0, 10 },
    { { 10, 12, dir_down }, 50, 2, 30 },
    { { 9, 12, dir_down }, 70, 4, 50 },
    { { 11, 12, dir_up }, 100, 4, 70 },
};

int32 releasedelay(const monsterstart& start, int32 stage)
{
    return stage > start.soonerafter ? start.sooner : start.wait;
}

}

void startlife(board& b, int32 stage)
{
    b.player.die = 0;
    b.player.x = cellcoord(player_start.column);
    b.player.y = cellcoord(player_start.row);
    b.player.dir = player_start.dir;
    b.player.draw = draw_paint;
    for (int i = 0; i < monster_count; ++i) {
        const monsterstart& start = monster_starts[i];
        monster& m = b.mon[i];
        m.x = cellcoord(start.place.column);
        m.y = cellcoord(start.place.row);
        m.dir = start.place.dir;
        m.wait = releasedelay(start, stage);
        m.draw = draw_paint;
        m.mode = mode_penned;
        m.blue = 0;
        m.look = look_normal;
    }
    b.anim = 1;
    b.monanim = 0;
    b.keydir = 0;
}

}
