#pragma once

#include "maze/actors.h"
#include "maze/grid.h"
#include "platform/randomsequence.h"

namespace maze {

// What a tick of play works on: this stage's maze, the actors and the
// counters the movement rules and the pictures read.
struct board {
    grid map {};  // this stage's copy of the maze
    monster mon[monster_count] {};
    ::player player {};
    uint8 keydir { 0 };  // the direction the keyboard asks for
    int32 anim { 0 };    // the player's mouth phase, 0 to 5
    int32 monanim { 0 }; // the monsters' animation counter, 0 to 7
    int32 eaten { 0 };   // monsters eaten since the last power dot
};

// What the player's step ate.
struct meal {
    int32 points { 0 };
    bool dot { false };  // a dot or a power dot, whose cell is now empty
    int32 column { 0 };
    int32 row { 0 };
    bool monstereaten { false };
};

// Places the player and the monsters for a new life on this stage.
void startlife(board& b, int32 stage);

// One tick of the player: steers, steps, eats and meets the monsters.
meal movezem(board& b, int32 stage);

// One tick of every monster; the roaming ones draw from the random numbers.
void movemon(board& b, randomsequence& randoms);

// Exchanges two directions of a list.
void swap(char* a, char* b);

}
