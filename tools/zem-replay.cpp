// Replays one start of the game on the headless platform from a script of
// key presses and clicks, or from a run zem wrote (zem --record), and
// prints the game's state after every pulse as one JSON line, so that a game
// can be checked tick by tick and a bug report can carry a reproducible run.
//
//   zem-replay [--png DIR] [--png-at LIST] [--scale N] SCRIPT
//
// SCRIPT has one event a line, as runs/runscript.h describes ('#' starts a
// comment line):
//   P key K [K ...]   a key press before pulse P delivering, for each K, a byte
//                     (decimal), a key's byte by its name (left, enter, ...)
//                     or a character (A)
//   P click X Y       a mouse press at window point (X, Y) before pulse P
//   P expose          every view drawn again before pulse P
//   P end             P is the last pulse
// A run zem wrote starts with a header: the run starts from the ranking it
// names, held in memory, and no ranking file is read or written. A script
// without one plays on the ranking file of the settings folder as the game
// does: it reads it, and a name the script completes is saved into it.
//
// Status: 0 after the last pulse; 2 for a wrong command line or script (a
// file that is missing, no regular file, empty or larger than any run, and a
// run of another version, included), said in one line before any
// pulse, and for memory, threads or descriptors run out; 1 when the states
// or the pictures cannot be written (standard output closed included).
#include "game/gamestate.h"
#include "platform/backend.h"
#include "platform/limits.h"
#include "platform/png.h"
#include "platform/sdl/scalechoice.h"
#include "platform/window.h"
#include "replay/headlessgame.h"
#include "runs/runfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

struct options {
    std::string scriptpath;
    std::optional<std::filesystem::path> pngdir;
    std::optional<std::set<long>> pngpulses;  // all pulses when empty
    int32 scale { 1 };  // device pixels a side for each content pixel of the pictures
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

// Started with standard output closed, the states would go nowhere; refuse to start instead.
void requireoutput(const standardfiles& closed)
{
    if (closed.output)
        fail("cannot write the states to standard output: it is closed", status_output);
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
    fail("usage: zem-replay [--png DIR] [--png-at LIST] [--scale N] SCRIPT\n"
         "A recording plays from the ranking it holds; a script plays on the ranking of the settings folder\n"
         "($XDG_CONFIG_HOME/Nolv/zem.dat) and saves a name it completes there, as the game does.");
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

// Reads the whole script; a file that holds no run, or a malformed line,
// stops the tool before any pulse. A recording that was cut short is said
// so, and plays to its last whole line.
runscript readscript(const std::string& path)
{
    std::string why;
    std::optional<runscript> run = readrunfile(path, why);
    if (!run)
        fail(why);
    if (run->cut)
        std::cerr << "zem-replay: " << *run->cut << "\n";
    return *run;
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

int32 readscale(const std::string& word)
{
    std::istringstream words(word);
    long scale = 0;
    if (!readnumber(words, 1, max_scale, scale))
        fail("--scale takes a whole number from 1 to " + std::to_string(max_scale));
    return static_cast<int32>(scale);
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
        else if (arg == "--scale" && i + 1 < argc)
            result.scale = readscale(argv[++i]);
        else if (!arg.empty() && arg[0] != '-' && result.scriptpath.empty())
            result.scriptpath = arg;
        else
            usage();
    }
    if (result.scriptpath.empty())
        usage();
    return result;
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
    ignorewritesignals();
    const standardfiles closed = openstandardfiles();
    endonexhaustion("zem-replay");
    const options opts = readoptions(argc, argv);
    runscript script = readscript(opts.scriptpath);
    requireoutput(closed);
    if (opts.pngdir) {
        std::error_code error;
        std::filesystem::create_directories(*opts.pngdir, error);
        if (error)
            fail("cannot make " + opts.pngdir->string() + ": " + error.message());
    }

    const std::unique_ptr<headlessgame> game = headlessgame::open(std::move(script));
    if (!game)
        fail("the main window did not open");
    // The pictures as a screen at that scale shows them, text rasterised at its size.
    setstorescale(&game->window(), opts.scale);

    game->play([&](long pulse) {
        std::fputs(gamestate(pulse, game->view()).c_str(), stdout);
        if (std::ferror(stdout))
            flushoutput();  // a write failed: the flush tries once more and names the error
        savepicture(opts, game->window(), pulse);
        return true;
    });
    flushoutput();
    return 0;
}
