#pragma once

// The games a run plays, played with the game's own code on the headless
// platform: a game is finished once it reached "GAME OVER", and the best is
// the finished game of the highest score, the first of equal ones.
#include "runs/runscript.h"

#include <cstdint>
#include <optional>
#include <string>

struct finishedgame {
    std::int32_t score { 0 };
    std::int32_t stage { 0 };   // the stage the game ended on, the first being 1
    std::int64_t pulses { 0 };  // from the pulse the game started to its "GAME OVER"
    std::string name;           // typed in its ranking entry, padding dropped; empty for none
};

// The best finished game, or nothing when no game finished. Throws
// std::runtime_error when the game's window cannot open.
std::optional<finishedgame> bestgame(runscript script);
