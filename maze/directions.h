#pragma once

#include "platform/types.h"

#include <iterator>

// Direction codes, one bit each; sets of directions use the same bits.
constexpr int8 dir_up = 1;
constexpr int8 dir_down = 2;
constexpr int8 dir_left = 4;
constexpr int8 dir_right = 8;

// The pixel step of each direction and the direction back, in the order up,
// down, left, right: the order the pictures and the monsters' choices use too.
struct dirstep {
    int8 dir;
    int32 dx;
    int32 dy;
    int8 back;
};

inline constexpr dirstep dir_steps[] = {
    { dir_up, 0, -1, dir_down },
    { dir_down, 0, 1, dir_up },
    { dir_left, -1, 0, dir_right },
    { dir_right, 1, 0, dir_left },
};

// The place of a direction code in dir_steps; -1 for none or a set of several.
constexpr int32 dirindex(int8 dir)
{
    for (int32 i = 0; i < std::ssize(dir_steps); ++i) {
        if (dir_steps[i].dir == dir)
            return i;
    }
    return -1;
}

// The way back; a value that is no single direction stays as it is.
constexpr int8 reverse(int8 dir)
{
    const int32 i = dirindex(dir);
    return i < 0 ? dir : dir_steps[i].back;
}
