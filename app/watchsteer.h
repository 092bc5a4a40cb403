#pragma once

#include "platform/keycodes.h"
#include "platform/types.h"
#include "platform/window.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The keys that steer a watched run, what each asks, and the words the
// window's title shows of the watch: the one table the main window, the
// usage and the page take them from.

// What a steering key asks of the watch.
enum class watchmove { faster, slower, step, nextgame, end, start };

struct watchkey {
    char byte;    // the byte the key delivers
    char also;    // another byte that asks the same, or 0
    watchmove move;
    std::string_view what;  // the key, as the usage names it
    std::string_view does;
};

constexpr watchkey watch_keys[] = {
    { B_UP_ARROW, 0, watchmove::faster, "Up", "faster: 1x, 2x, 4x, 8x" },
    { B_DOWN_ARROW, 0, watchmove::slower, "Down", "slower, back to 1x" },
    { B_RIGHT_ARROW, 0, watchmove::step, "Right", "one pulse on, while paused" },
    { 'n', 'N', watchmove::nextgame, "N", "on to the next game of the run" },
    { B_END, 0, watchmove::end, "End", "on to the run's end" },
    { B_HOME, 0, watchmove::start, "Home", "back to the run's start" },
};

// The pause keys, which pause a watch as they pause a game.
constexpr std::string_view watch_pause_what = "P, Escape, Pause";
constexpr std::string_view watch_pause_does = "pause the watch and go on";

// What a key press asks of a watch, or nothing for a key that steers none.
std::optional<watchmove> watchmoveof(const char* bytes, int32 numbytes);

// The speeds of a watch: pulses shown for each of the game's own, doubled by
// each faster from the first to the last.
constexpr int watch_slowest = 1;
constexpr int watch_fastest = 8;

// The speed one faster (true) or one slower from this one, within the bounds.
int nextspeed(int speed, bool faster);

// Where a watch stands: the pulse shown of the run's last, its speed, and
// whether it is paused or over.
struct watchspot {
    long pulse { 0 };
    long last { 0 };
    int speed { watch_slowest };
    bool paused { false };
    bool over { false };
};

// What the title says of a watch after the window's own name and a dash, as
// "watching 812/2034 at 4x", ", paused" after it while paused, and
// "watched 2034/2034, the run is over" once it ended.
std::string watchwords(const watchspot& spot);

// The watch keys as the page's buttons show them, the pause key first.
std::vector<keybutton> watchbuttons();
