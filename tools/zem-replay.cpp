// Replays one start of the game on the headless platform from a script of
// key presses and clicks, and prints the game's state after every pulse as
// one JSON line, so that a game can be checked tick by tick and a bug report
// can carry a reproducible script.
//
//   zem-replay [--png DIR] [--png-at LIST] SCRIPT
//
// SCRIPT has one event a line ('#' starts a comment line):
//   P key K [K ...]   a key press before pulse P delivering, for each K, a byte
//                     (decimal), a key's byte by its name (left, enter, ...)
//                     or a character (A)
//   P click X Y       a mouse press at window point (X, Y) before pulse P
//   P end             P is the last pulse
//
// Status: 0 after the last pulse; 2 for a wrong command line or script (one
// that is not a regular file included); 1 when the states or the pictures
// cannot be written.
#include "app/zem.h"
#include "game/gameview.h"
#include "platform/headless/headless.h"
#include "platform/keycodes.h"
#include "platform/png.h"
#include "platform/window.h"
#include "tools/gamestate.h"

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

struct keyevent {
    std::string bytes;
};
struct clickevent {
    BPoint where;
};

struct event {
    long pulse { 0 };
    std::variant<keyevent, clickevent> what;
};

struct script {
    std::vector<event> events;
    long lastpulse { 1 };
};

struct options {
    std::string scriptpath;
    std::optional<std::filesystem::path> pngdir;
    std::optional<std::set<long>> pngpulses;  // all pulses when empty
};

// A wrong command line or script ends the tool with status 2, output that
// cannot be written with status 1.
constexpr int status_usage = 2;
constexpr int status_output = 1;

[[noreturn]] void fail(const std::string& message, int status = status_usage)
{
    std::cerr << "zem-replay: " << message << "\n";
    std::exit(status);
}

[[noreturn]] void failoutput(const std::string& what)
{
    fail("cannot write " + what + ": " + std::strerror(errno), status_output);
}

// With standard output closed, the next file opened would take its place and
// receive the game's states; refuse to start instead.
void requireoutput()
{
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1)
        failoutput("the states to standard output");
}

// A failed write to standard output (a full disk, a closed pipe) stops the
// replay at once rather than playing on with the states lost.
void flushoutput()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        failoutput("the states to standard output");
}

[[noreturn]] void usage()
{
    fail("usage: zem-replay [--png DIR] [--png-at LIST] SCRIPT");
}

bool readnumber(std::istringstream& words, long low, long high, long& value)
{
    std::string word;
    if (!(words >> word))
        return false;
    std::size_t used = 0;
    try {
        value = std::stol(word, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == word.size() && value >= low && value <= high;
}

// The bytes one word of a key event delivers: a decimal byte, a key name
// ("left", "enter") or a character standing for itself ("A").
std::optional<std::string> keyword(const std::string& word)
{
    if (std::isdigit(static_cast<unsigned char>(word[0]))) {
        std::istringstream number(word);
        long byte = 0;
        if (!readnumber(number, 0, 255, byte))
            return std::nullopt;
        return std::string(1, static_cast<char>(byte));
    }
    for (const keyname& key : key_names)
        if (word == key.name)
            return std::string(1, key.byte);
    if (word.size() == 1)
        return word;
    return std::nullopt;
}

// Reads the whole script; a malformed line stops the tool before any pulse.
script readscript(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        fail(path + " is not a script file" + (error ? ": " + error.message() : ""));
    std::ifstream file(path);
    if (!file)
        fail("cannot read " + path);
    script result;
    std::optional<long> end;
    long previous = 1;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        auto bad = [&](const std::string& why) { fail(path + ":" + std::to_string(number) + ": " + why); };
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
            continue;
        long pulse = 0;
        std::istringstream pulseword(first);
        if (!readnumber(pulseword, 1, 100000000, pulse))
            bad("a line starts with its pulse number, 1 or more");
        if (pulse < previous)
            bad("pulse numbers must not decrease");
        if (end)
            bad("nothing may follow the end line");
        previous = pulse;
        std::string kind;
        words >> kind;
        if (kind == "key") {
            keyevent key;
            for (std::string word; words >> word;) {
                const std::optional<std::string> bytes = keyword(word);
                if (!bytes)
                    bad("'" + word + "' is no key: a byte from 0 to 255, a key name or one character");
                key.bytes += *bytes;
            }
            if (key.bytes.empty())
                bad("key takes one or more bytes, key names or characters");
            result.events.push_back({ pulse, key });
        } else if (kind == "click") {
            long x = 0;
            long y = 0;
            std::string rest;
            if (!readnumber(words, -10000, 10000, x) || !readnumber(words, -10000, 10000, y) || (words >> rest))
                bad("click takes a point X Y");
            result.events.push_back({ pulse, clickevent { { static_cast<float>(x), static_cast<float>(y) } } });
        } else if (kind == "end") {
            std::string rest;
            if (words >> rest)
                bad("end takes nothing more");
            end = pulse;
        } else {
            bad("unknown event '" + kind + "' (key, click or end)");
        }
    }
    result.lastpulse = end ? *end : (result.events.empty() ? 1 : result.events.back().pulse + 1);
    return result;
}

std::set<long> readpulselist(const std::string& list)
{
    std::set<long> pulses;
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        std::istringstream word(item);
        long pulse = 0;
        if (!readnumber(word, 1, 100000000, pulse))
            fail("--png-at takes pulse numbers separated by commas");
        pulses.insert(pulse);
    }
    return pulses;
}

options readoptions(int argc, char** argv)
{
    options result;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--png" && i + 1 < argc)
            result.pngdir = argv[++i];
        else if (arg == "--png-at" && i + 1 < argc)
            result.pngpulses = readpulselist(argv[++i]);
        else if (!arg.empty() && arg[0] != '-' && result.scriptpath.empty())
            result.scriptpath = arg;
        else
            usage();
    }
    if (result.scriptpath.empty())
        usage();
    return result;
}

// CRC-32 of a playfield bitmap's pixels, row by row, padding left out.
std::string checksum(const BBitmap& bitmap)
{
    uLong crc = crc32(0, nullptr, 0);
    for (int32 y = 0; y < bitmap.height(); ++y)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bitmap.row(y)), static_cast<uInt>(bitmap.width() * 4));
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", crc);
    return text;
}

void deliver(BWindow* window, const event& e)
{
    if (const auto* key = std::get_if<keyevent>(&e.what))
        headless::presskey(window, key->bytes);
    else
        headless::click(window, std::get<clickevent>(e.what).where);
    headless::dispatchapp();
}

void savepicture(const options& opts, const BWindow& window, long pulse)
{
    if (!opts.pngdir || (opts.pngpulses && !opts.pngpulses->count(pulse)))
        return;
    char name[32];
    std::snprintf(name, sizeof name, "pulse-%06ld.png", pulse);
    const auto path = *opts.pngdir / name;
    if (!writepng(path.string(), window.content()))
        fail("cannot write " + path.string(), status_output);
}

}

int main(int argc, char** argv)
{
    const options opts = readoptions(argc, argv);
    const script events = readscript(opts.scriptpath);
    requireoutput();
    if (opts.pngdir) {
        std::error_code error;
        std::filesystem::create_directories(*opts.pngdir, error);
        if (error)
            fail("cannot make " + opts.pngdir->string() + ": " + error.message());
    }

    headless::enable();
    zem application;
    BWindow* window = headless::findwindow("zem ver.0.021");
    auto* view = window ? dynamic_cast<gameview*>(window->ChildAt(0)) : nullptr;
    if (!view)
        fail("the main window did not open");

    auto next = events.events.begin();
    for (long pulse = 1; pulse <= events.lastpulse; ++pulse) {
        for (; next != events.events.end() && next->pulse == pulse; ++next)
            deliver(window, *next);
        headless::pulse(window);
        headless::dispatchapp();
        std::fputs(gamestate(pulse, *view, checksum).c_str(), stdout);
        if (std::ferror(stdout))
            flushoutput();  // a write failed: the flush tries once more and names the error
        savepicture(opts, *window, pulse);
    }
    flushoutput();
    return 0;
}
