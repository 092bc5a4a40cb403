#pragma once

#include "app/commandline.h"
#include "app/runscript.h"

#include <filesystem>
#include <optional>

// What a run of the game does besides being played.
struct runsession {
    // Where the run is recorded; nothing when it is not.
    std::optional<std::filesystem::path> record;
    // The record is the last run's, which the next start replaces.
    bool lastrun { false };
    // A recorded run, played instead of the player's input.
    std::optional<runscript> watch;
    // For tests: the file that gets the game's state after every pulse.
    std::optional<std::filesystem::path> statelog;
};

// The session the command line asks for: the named recording, or the last
// run's in the state folder; a run to watch, read whole, whose ranking from
// then on is held in memory. A run to watch that cannot be read gives
// nothing and one line on standard error.
std::optional<runsession> opensession(const commandline& line);
