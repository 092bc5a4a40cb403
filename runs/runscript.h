#pragma once

// A run of the game as text, one line each: what the run started from, then
// what the main window handled that can change the game or its random
// sequence, each at the pulse before which it was handled. zem records runs
// in it; zem-replay and zem --watch play them again, and the same lines,
// without the header, are the replay tool's scripts written by hand.
//
//   recording 1 zem 0.021   the format and the program that wrote the run
//   scale 2                 the window's display scale, for information
//   rank 10000 Nolv         ten lines: the ranking as the run read it; bytes
//                           of a name other than '!' to '~', and '%', as %XX
//   randoms 412             a game's own run: the numbers the game's random
//                           sequence had drawn when the game started
//   hiscore 2910            a game's own run: the hiscore shown then
//   board E PX PY M0X M0Y M0S ... M3X M3Y M3S
//                           a game's own run: what the board kept from the
//                           game before, which a game's start leaves as it is:
//                           the monsters eaten, where the player and each
//                           monster was last drawn and each monster's speed
//   panel YOU COUNTDOWN BEST
//                           a game's own run: the ranking panel's new entry,
//                           its countdown and the best score it read
//   P key K [K ...]         a key press delivering, for each K, a byte: its
//                           decimal value, its key name (left, enter) or the
//                           character itself (A)
//   P click X Y             a mouse press at the content's point (X, Y)
//   P expose                the window system had every view drawn again
//   P end                   P is the last pulse
//
// A line that starts with '#' is a comment. Pulses count from 1 and never
// decrease; nothing follows the end line. Every line of a recording ends
// with a line feed: a last line without one was cut short and is left out.
// The run of a whole session starts where the window opened, with no
// randoms or hiscore line; a game's own run (kept with its ranking entry,
// downloaded or shared) starts at the pulse its game started, from the
// state the session stood in then: its ranking, the numbers drawn and the
// hiscore.
#include "platform/geometry.h"
#include "ranking/record.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The version of this text the program writes and reads.
constexpr int runformat = 1;

// The bounds a run is read within, far beyond any real run: the bytes of a
// line and of the whole text, and the events at one pulse.
constexpr std::size_t runline_limit = 4096;
constexpr std::size_t runtext_limit = std::size_t { 64 } << 20;
constexpr int pulse_event_limit = 1000;

// What a game's start takes over from the game before it, which a fresh
// window does not have: a board line's numbers, in their order, then a panel
// line's.
constexpr std::size_t board_numbers = 15;
constexpr std::size_t panel_numbers = 3;
using runleftovers = std::array<int32, board_numbers + panel_numbers>;

struct runheader {
    int32 scale { 1 };
    ranking start {};
    long randoms { 0 };              // numbers drawn before the run's first pulse
    std::optional<int32> hiscore {};  // the hiscore at the start, where it is not the ranking's best
    std::optional<runleftovers> leftovers {};  // a game's own run's; none for a whole session's
};

struct runevent {
    enum class kind { key, click, expose };
    long pulse { 1 };
    kind what { kind::key };
    std::string bytes {};  // key: the bytes KeyDown gets
    BPoint where {};       // click
};

struct runscript {
    std::optional<runheader> header;  // none in a script written by hand
    std::vector<runevent> events;
    std::optional<long> end;
    // For a recording cut short, its last line or its end line lost (as a
    // full disk or a kill leaves it): the number of the line and what was
    // cut, which a player is told before it plays to its last whole line.
    std::optional<std::string> cut;

    // The last pulse to run: the end line's, else the one after the last event.
    long lastpulse() const;
};

// Where the text of a run comes from, a block of its bytes at a time: the
// next block, an empty one at the end of the text, nothing when a read failed.
using runblocks = std::function<std::optional<std::string_view>()>;

// Reads a whole run, a line at a time; a recording's last line without its
// line feed is left out, and with a recording's missing end line said in
// cut. A line that is not of this format, a
// recording of another format or another version of the program, a line or
// a text beyond its bound, too many events at one pulse or a failed read
// give nothing, and the number of the line and what is wrong with it in why,
// where the text's own bytes are escaped and cut short.
std::optional<runscript> readrun(const runblocks& text, std::string& why);

// Bytes of a file or of a name as a message shows them: quoted, the bytes
// other than '!' to '~' and '%' as %XX, so that none reaches the terminal
// raw, and cut short.
std::string shownbytes(std::string_view bytes);

// The lines of the header, their line feeds included.
std::string headerlines(const runheader& header);
// The line of one event, or of the end at the last pulse.
std::string eventline(const runevent& event);
std::string endline(long lastpulse);

// The end line in bytes of its own, made without allocating, for a run
// ended where memory has run out.
struct endlinebytes {
    std::array<char, 32> bytes {};
    std::size_t size { 0 };
    std::string_view text() const { return { bytes.data(), size }; }
};
endlinebytes endlineat(long lastpulse);
