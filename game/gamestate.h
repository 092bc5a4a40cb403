#pragma once

#include <string>

class gameview;

// The game's state after a pulse as one line of JSON, its line feed
// included: the fields the replay tool prints, the page's test hook gives
// and a test's run of the game logs, the two playfield pictures by the
// CRC-32 of their pixels.
std::string gamestate(long pulse, const gameview& view);
