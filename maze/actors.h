#pragma once

#include "maze/directions.h"
#include "platform/types.h"

// Redraw flags of an actor, carried out and cleared by drawchrs.
constexpr uint8 draw_erase = 1;  // erase the square at ox, oy
constexpr uint8 draw_paint = 2;  // paint the actor at x, y

// The player's disc. x, y is the top-left pixel of its 28 by 28 square.
struct player {
    int32 x { 0 };
    int32 y { 0 };
    int32 ox { 0 };  // position before the latest step
    int32 oy { 0 };
    int8 dir { 0 };
    uint8 draw { 0 };
    int8 die { 0 };  // 0 alive; counts the death sequence from 1
};

// Values of monster::mode.
constexpr int8 mode_eyes = 1;
constexpr int8 mode_penned = 2;
constexpr int8 mode_leaving = 3;
constexpr int8 mode_roaming = 4;
constexpr int8 mode_chasing = 5;
constexpr int8 mode_frightened = 6;

// Values of monster::look.
constexpr uint8 look_normal = 1;
constexpr uint8 look_frightened = 2;
constexpr uint8 look_flashing = 3;
constexpr uint8 look_eyes = 4;

constexpr int32 monster_count = 4;

struct monster {
    int32 x { 0 };
    int32 y { 0 };
    int32 ox { 0 };  // position at the start of the tick
    int32 oy { 0 };
    int8 dir { 0 };
    int32 speed { 0 };  // pixels it may travel this tick
    int32 wait { 0 };   // release delay while penned, phase timer while roaming or chasing
    int8 mode { 0 };
    int32 blue { 0 };   // frightened ticks left
    uint8 look { 0 };
    uint8 draw { 0 };
};
