#include "platform/settings.h"

#include "platform/linkcode.h"
#include "platform/storage.h"

#include <charconv>
#include <cstdio>

namespace {

// The file is two short lines; anything much longer is no file of ours.
constexpr std::size_t settings_file_limit = 4096;

playersettings kept;

using storage::filestamp;
using storage::stampof;

// The file as this run last read or wrote it whole: settings, which need no
// copy when they are replaced. Nothing when it was not.
std::optional<filestamp> known;

// What the settings file says now, for a change to go over.
struct filenow {
    std::optional<playersettings> settings {};  // nothing when the file holds what is no settings
    bool holdsother { false };                  // bytes there that are no settings, to keep as a copy
    std::optional<filestamp> stamp {};          // the file as it was read
    storage::result problem {};
};

// As the ranking's: a file that is not wholly settings, there or where a
// link leads, is kept as a copy before it is replaced, and one that cannot
// be read is not replaced. A missing file says the defaults. The file as
// this run last left it is not read again.
filenow readnow(const std::filesystem::path& file)
{
    const std::optional<filestamp> stamp = stampof(file);
    if (known && stamp == known)
        return { kept, false, stamp };
    const storage::content found = storage::readfile(file, settings_file_limit);
    if (!found.problem.ok())
        return { .problem = found.problem };
    if (!found.bytes)
        return { playersettings {}, false, stamp };
    const std::optional<playersettings> read = found.complete ? parsesettings(*found.bytes) : std::nullopt;
    return { read, !read, read ? stamp : std::nullopt };
}

// Reads the value of a "scale" line into the settings; false when it is none.
bool readscale(std::string_view value, playersettings& settings)
{
    if (value == "auto") {
        settings.scale.reset();
        return true;
    }
    int32 factor = 0;
    const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), factor);
    if (error != std::errc() || stop != value.data() + value.size() || factor < 1 || factor > max_scale)
        return false;
    settings.scale = factor;
    return true;
}

// Reads the value of a yes-or-no line; false when it is neither.
bool readyesno(std::string_view value, bool& setting)
{
    if (value != "yes" && value != "no")
        return false;
    setting = value == "yes";
    return true;
}

const char* yesno(bool setting)
{
    return setting ? "yes" : "no";
}

bool readline(std::string_view line, playersettings& settings)
{
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return false;
    const std::string_view key = line.substr(0, space);
    const std::string_view value = line.substr(space + 1);
    if (key == "scale")
        return readscale(value, settings);
    if (key == "fullscreen")
        return readyesno(value, settings.fullscreen);
    if (key == "record")
        return readyesno(value, settings.writeruns);
    if (key == "page" && ispageaddress(value)) {
        settings.pageaddress = value;
        return true;
    }
    return false;
}

void report(const char* what, const std::string& why)
{
    std::fprintf(stderr, "zem: %s: %s\n", what, why.c_str());
}

}

std::string formatsettings(const playersettings& settings)
{
    return "scale " + (settings.scale ? std::to_string(*settings.scale) : std::string("auto")) + "\nfullscreen "
        + yesno(settings.fullscreen) + "\nrecord " + yesno(settings.writeruns) + "\n"
        + (settings.pageaddress.empty() ? std::string() : "page " + settings.pageaddress + "\n");
}

std::optional<playersettings> parsesettings(std::string_view text)
{
    playersettings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (!readline(text.substr(0, end), settings))
            return std::nullopt;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return settings;
}

std::filesystem::path settingsfile()
{
    return storage::gamefile("zem.conf");
}

void readsettings()
{
    kept = {};
    known.reset();
    const std::filesystem::path file = settingsfile();
    if (file.empty())
        return;
    const filenow now = readnow(file);
    if (!now.problem.ok()) {
        report("the settings were not read", storage::describe(now.problem));
        return;
    }
    if (!now.settings) {
        report("the settings are damaged and were ignored", file.string());
        return;
    }
    kept = *now.settings;
    known = now.stamp;
}

const playersettings& keptsettings()
{
    return kept;
}

void changesettings(const std::function<void(playersettings&)>& change)
{
    const std::filesystem::path file = settingsfile();
    if (file.empty()) {
        const playersettings before = kept;
        change(kept);
        if (kept != before)
            report("the settings were not saved", "neither XDG_CONFIG_HOME nor HOME names a settings folder");
        return;
    }
    const filenow now = readnow(file);
    if (!now.problem.ok()) {
        change(kept);
        report("the settings were not saved", storage::describe(now.problem));
        return;
    }
    // What is no settings gives way to this run's, kept as a copy.
    playersettings changed = now.settings.value_or(kept);
    change(changed);
    kept = changed;
    if (now.settings == changed) {
        // The file says it already.
        known = now.stamp;
        return;
    }
    storage::replacement how;
    how.keepcopy = now.holdsother;
    const storage::result written = storage::replacefile(file, formatsettings(changed), how);
    // The file this run put there, not whatever stands there by now: one
    // that another program put in its place at once after is read again.
    known = written.stamp;
    if (!written.ok() && !written.replaced)
        report("the settings were not saved", storage::describe(written));
}
