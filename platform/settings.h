#pragma once

#include "platform/types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What the desktop keeps of its windows between runs, in a small file of its
// own beside the ranking: the scale the player chose with the scale keys
// (none: the automatic one) and whether the main window fills the screen.
struct windowsettings {
    std::optional<int32> scale;
    bool fullscreen { false };

    bool operator==(const windowsettings&) const = default;
};

// The file's text: a line "scale auto" or "scale N", a line "fullscreen yes"
// or "fullscreen no".
std::string formatsettings(const windowsettings& settings);
// The settings of such a text, the lines in any order and any of them left
// out for its default; nothing when a line is none of them.
std::optional<windowsettings> parsesettings(std::string_view text);

// Where the file is; empty when there is no settings folder.
std::filesystem::path settingsfile();

// Reads the file for this run: a missing file gives the defaults, and so does
// one that cannot be read or is damaged, with one line on standard error.
void readsettings();
// The settings this run keeps.
const windowsettings& keptsettings();
// Keeps these settings and, when they changed, writes the file whole in one
// step; one line on standard error when it cannot.
void keepsettings(const windowsettings& settings);
