#pragma once

#include "app/commandline.h"
#include "runs/runscript.h"
#include "runs/runwriter.h"

#include <filesystem>
#include <functional>
#include <optional>

// What a run of the game does besides being played.
struct runsession {
    // Where the run is written; nothing when it is not.
    std::optional<runplace> writeto;
    // A run written before, played instead of the player's input.
    std::optional<runscript> watch;
    // For tests: the file that gets the game's state after every pulse.
    std::optional<std::filesystem::path> statelog;
};

// How a run to watch is read from the word that names it, as readrunfile
// reads a file: the desktop takes links as well.
using runreader = std::function<std::optional<runscript>(const std::string& word, std::string& why)>;

// The session the command line and the settings file ask for: the named
// run file, or a new run of the runs folder, whose old runs go (kept in
// memory where there is no state folder), unless
// --no-record or the settings turn writing runs off; a run to watch, read whole, named
// or kept with a ranking entry, whose ranking from then on is held in
// memory. A file to write the run in that is not a run file of zem, and a run to
// watch that cannot be read, give nothing and one line on standard error.
std::optional<runsession> opensession(const commandline& line, const runreader& read);
// A watched run starts from the ranking its header holds, or from the
// default one for a script written by hand, held in memory from then on:
// the user's ranking is left alone.
void holdwatchedranking(const runscript& run);
