#pragma once

#include "runs/runscript.h"

#include <string>

class gameview;

// A game's own run: what the game's start depends on besides the keys (the
// ranking the panel holds, the numbers the random sequence has drawn, the
// hiscore, what the board and the panel kept from the game before), taken from the game view when a game starts and put back into a
// fresh one before a game's run is played, and the game's run cut out of
// the whole session's.

// Where a game of the session starts: the pulse that started it and the
// header of its own run.
struct gamestart {
    long pulse { 1 };
    runheader header;
};

// The header of a run that would start now, at this display scale.
runheader startheader(const gameview& view, int32 scale);
// A fresh game view stands as the run's header says the session stood: its
// random sequence drawn on to the count, its hiscore, what its board and
// ranking panel kept from the game before; its ranking is the one held for
// the run before the view was made.
void startfrom(gameview& view, const runheader& header);
// The text of the game's own run: the session's run from the pulse the game
// started, its pulses counted from 1 again, to its end.
std::string gamerun(const runscript& session, const gamestart& start);
