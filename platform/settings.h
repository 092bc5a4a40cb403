#pragma once

#include "platform/types.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The largest whole factor the windows' pixels take.
constexpr int32 max_scale = 8;

// What the player's choices keep between runs, in a small file of its own
// beside the ranking: the scale chosen with the scale keys (none: the
// automatic one), whether the main window fills the screen, whether runs
// are written, and the page's address that links to runs start with.
struct playersettings {
    std::optional<int32> scale;
    bool fullscreen { false };
    bool writeruns { true };
    std::string pageaddress {};  // where the page is served, for the links of runs; empty for none

    bool operator==(const playersettings&) const = default;
};

// The file's text: a line "scale auto" or "scale N", a line "fullscreen yes"
// or "fullscreen no", a line "record yes" or "record no", and where a page
// address is set a line "page URL".
std::string formatsettings(const playersettings& settings);
// The settings of such a text, the lines in any order and any of them left
// out for its default; nothing when a line is none of them.
std::optional<playersettings> parsesettings(std::string_view text);

// Where the file is; empty when there is no settings folder.
std::filesystem::path settingsfile();

// Reads the file for this run: a missing file gives the defaults, and so does
// one that cannot be read or is damaged, with one line on standard error.
void readsettings();
// The settings this run keeps.
const playersettings& keptsettings();
// Makes the player's change (to one setting) to what the file says now and
// keeps the result: a line another program changed while this run went on
// stays as it wrote it. The file is written whole in one step when the change
// is not there yet; one line on standard error when it cannot be.
void changesettings(const std::function<void(playersettings&)>& change);
