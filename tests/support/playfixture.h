#pragma once

#include "support/programfixture.h"

// Short names for the directions, so tables of moves read like the maze.
constexpr int8 U = dir_up;
constexpr int8 D = dir_down;
constexpr int8 L = dir_left;
constexpr int8 R = dir_right;

// The whole program with a game just started: the first stage is built and
// the first life is placed, "READY !" showing. Tests either go on pulsing,
// or set actors up and call the movement members tick by tick.
class playfixture : public programfixture {
protected:
    void SetUp() override;

    // One open hall inside the outer wall, so every direction is free
    // everywhere but at the wall; wall() closes one more cell.
    void openmaze();
    void wall(int column, int row);

    // Puts monster `index` at a position in a mode, with no phase change or
    // fright pending.
    monster& place(int index, int32 x, int32 y, int8 dir, int8 mode);
    void placeplayer(int32 x, int32 y, int8 dir);

    // One tick of the player alone, then its picture, as the pulse would.
    void playerstep();
    // One tick of the monsters alone, then their pictures.
    void monsterstep();
};
