#pragma once

#include <string>

// What the program says to the player of what it did not do or did
// otherwise (a ranking not saved, not read): one line.

// "zem: " and the line on standard error, and the line where the back end
// shows the program's lines to the player (the page, whose standard error
// only its console gets).
void tellplayer(const std::string& line);

// The line shown to the player goes, once what it said no longer holds (a
// new save, which says how it went itself); standard error keeps its lines.
void clearplayerline();
