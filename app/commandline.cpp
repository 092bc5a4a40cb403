/*
 * Turns the program's arguments into a commandline and answers those that only ask for text. One
 * table of options serves both ends: readcommandline looks each word up in it and lets the row's
 * function fill in the result, and printusage prints the same rows as help. The first mistake goes
 * into wrong and ends the reading; clash judges the combination once the words are read.
 * answercommandline then prints and gives an exit status, or gives nothing when the program is to
 * go on.
 */
#include "app/commandline.h"

#include "app/watchsteer.h"
#include "platform/linkcode.h"
#include "ranking/record.h"

#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int status_done = 0;
constexpr int status_unwritable = 1;
constexpr int status_wrong = 2;

// The ranking's place a word names: a whole number from 1 to ranking_size.
std::optional<int> rankplace(std::string_view word)
{
    int place = 0;
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), place);
    // The whole word must be used up, and from_chars skips no blanks and takes no plus sign: "10"
    // gives 10, while "", "+3", "3x", "0" and "11" give nothing. A number too large for an int is
    // an error here, not a wrapped value.
    if (error == std::errc() && stop == word.data() + word.size() && place >= 1 && place <= ranking_size)
        return place;
    return std::nullopt;
}

void watchrank(commandline& line, std::string_view word)
{
    // A refused word leaves watchrank empty and sets wrong, so the reading stops and clash is not
    // asked.
    if (!(line.watchrank = rankplace(word)))
        line.wrong = "--watch-rank takes a place in the ranking, 1 to " + std::to_string(ranking_size);
}

struct option {
    std::string_view name;
    std::string_view value;  // what the word after it names; empty when it takes none
    std::string_view help;
    // Null in a row that only carries on the help text above it; such a row must not match a word.
    void (*apply)(commandline& line, std::string_view value);
};

// The usage prints the rows in this order. The functions capture nothing, so they convert to plain
// pointers. An option given twice overwrites its field: the last one counts.
constexpr option options[] = {
    { "--help", "", "print this help and exit", [](commandline& line, std::string_view) { line.help = true; } },
    { "--version", "", "print the version and exit", [](commandline& line, std::string_view) { line.version = true; } },
    { "--record", "FILE", "record the run in FILE, as it is played",
        [](commandline& line, std::string_view file) { line.runfile = file; } },
    { "--no-record", "", "play without recording the run",
        [](commandline& line, std::string_view) { line.unwritten = true; } },
    { "--watch", "FILE", "watch the run recorded in FILE in the window;",
        [](commandline& line, std::string_view file) { line.watch = file; } },
    { "", "", "FILE may be a link to a run (--share)", nullptr },
    { "--watch-rank", "N", "watch the run of the ranking's N-th entry", watchrank },
    { "--share", "FILE", "print a link to the page that carries the run",
        [](commandline& line, std::string_view file) { line.share = file; } },
    { "", "", "recorded in FILE; nothing is sent anywhere", nullptr },
    { "--page-address", "URL", "the page's address the link starts with, in",
        [](commandline& line, std::string_view url) { line.pageaddress = url; } },
    { "", "", "place of the settings' page line", nullptr },
};

// What the options ask that cannot be asked together.
std::optional<std::string> clash(const commandline& line)
{
    // Counts the fields that are set, whatever they hold: an empty file name counts too, and
    // --watch given twice counts once.
    const int watching = (line.watch ? 1 : 0) + (line.watchrank ? 1 : 0);
    if (watching > 1)
        return "--watch and --watch-rank exclude each other";
    if (watching && (line.runfile || line.unwritten))
        return "a watched run is not recorded: --record and --no-record do not go with watching";
    if (line.runfile && line.unwritten)
        return "--record and --no-record exclude each other";
    // The first check that hits gives the message: --watch a --share b passes those above, with
    // watching at 1, and is refused here.
    if (line.share && (watching || line.runfile || line.unwritten))
        return "--share prints a link and plays nothing: it goes with no other option but --page-address";
    if (line.pageaddress && !line.share)
        return "--page-address goes with --share";
    if (line.pageaddress && !ispageaddress(*line.pageaddress))
        return "--page-address takes the page's address: http:// or https://, without blanks or '#'";
    return std::nullopt;
}

// One line of the usage: what, in a column of its own, and what it does.
struct entry {
    // Empty in a row that carries on the text of the row above.
    std::string_view what;
    std::string_view does;
};

constexpr entry keys[] = {
    { "any key, or a click", "start a game from the title" },
    { "cursor keys, keypad 8 2 4 6", "steer up, down, left, right" },
    { "letters, Backspace, Enter", "type a name for the ranking, 15 characters at" },
    { "", "most: the 15th, or Enter, which fills it up," },
    { "", "ends it" },
    { "a key or click on the ranking", "close it, unless a name is being typed;" },
    { "", "the title follows; a key then starts a game" },
    { "P, Escape, Pause", "pause the game and go on" },
    { "F1, or a click on \"ZEM\"", "open the About window (\"ZEM\" is top right)" },
    { "Escape, Enter, Space", "close the About window, in it" },
    { "F11, or Alt+Enter", "the main window full screen and back" },
    { "Ctrl with +, = or keypad +", "larger pixels, up to the largest that fits" },
    { "Ctrl with - or keypad -", "smaller pixels, down to 1:1" },
    { "Ctrl+0", "the automatic scale again" },
    { "Ctrl+Q", "quit, as closing the main window does" },
    { "controller D-pad, left stick", "steer, as the cursor keys do" },
    { "controller A or Start, B", "Enter, Backspace" },
};

constexpr entry files[] = {
    { "$XDG_CONFIG_HOME/Nolv/zem.dat", "the ranking" },
    { "~/.config/Nolv/zem.dat", "the ranking when XDG_CONFIG_HOME is not set" },
    { "$XDG_CONFIG_HOME/Nolv/zem.conf", "the scale chosen with the keys, full screen" },
    { "$XDG_CONFIG_HOME/Nolv/runs/", "the runs of the ranking's entries" },
    { "$XDG_STATE_HOME/zem/runs/", "each run, unless --record names a file; the" },
    { "", "newest fifty of the last thirty days are kept" },
    { "$XDG_STATE_HOME/zem/last.zemrec", "the last run that ended" },
    { "~/.local/state/zem/", "the same when XDG_STATE_HOME is not set" },
};

constexpr entry environment[] = {
    { "XDG_CONFIG_HOME", "the folder of the folder Nolv of the ranking" },
    { "XDG_STATE_HOME", "the folder of the folder zem of the runs" },
    { "ZEM_SCALE", "1 to 8: the size of the window's pixels, before" },
    { "", "the kept one; by default the largest that fits" },
};

// Where the second column of the usage starts, and the least room between
// the columns.
constexpr int column = 33;
constexpr int gap = 2;

// With column 33 and gap 2, 29 characters fit: "$XDG_CONFIG_HOME/Nolv/zem.dat" has 29 and shares
// its line, "$XDG_CONFIG_HOME/Nolv/zem.conf" has 30 and stands above its text.
void printrow(std::FILE* out, std::string_view what, std::string_view does)
{
    // What is too long for its column has a line of its own.
    if (static_cast<int>(what.size()) > column - 2 - gap) {
        std::fprintf(out, "  %.*s\n", static_cast<int>(what.size()), what.data());
        what = {};
    }
    // Two blanks and a field of 31 make the 33 before the second column. A string_view need not
    // end in a null character, so the precisions bound what is read.
    std::fprintf(out, "  %-*.*s%.*s\n", column - 2, static_cast<int>(what.size()), what.data(), static_cast<int>(does.size()),
        does.data());
}

void printsection(std::FILE* out, const char* title, const auto& entries)
{
    std::fprintf(out, "\n%s:\n", title);
    for (const entry& e : entries)
        printrow(out, e.what, e.does);
}

// The watch keys, from the table the main window steers a watch by, and
// the player's keys that keep their meaning in a watch.
void printwatchkeys(std::FILE* out)
{
    std::fputs("\nKeys while a run is watched (--watch, --watch-rank):\n", out);
    printrow(out, watch_pause_what, watch_pause_does);
    for (const watchkey& key : watch_keys)
        printrow(out, key.what, key.does);
    printrow(out, "", "the title says the pulse shown, of the run's");
    printrow(out, "", "last, and the speed; F11, the scale keys and");
    printrow(out, "", "Ctrl+Q do as they do in a game");
}

void printusage(std::FILE* out)
{
    std::fputs("Usage: zem [OPTION]...\nAn arcade maze game: eat every dot while four monsters hunt you.\n", out);
    std::fputs("\nOptions:\n", out);
    // The joined strings are temporaries that live until printrow returns, as long as its
    // string_view needs them.
    for (const option& o : options)
        printrow(out, o.value.empty() ? std::string(o.name) : std::string(o.name) + " " + std::string(o.value), o.help);
    printsection(out, "Keys", keys);
    printwatchkeys(out);
    printsection(out, "Files", files);
    printsection(out, "Environment", environment);
}

// The status once everything asked for is on standard output.
int finishoutput()
{
    // Text may still wait in the stream's buffer, so a full disk can show only at the flush;
    // ferror tells of a write that failed before it.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status_done;
    std::fprintf(stderr, "zem: cannot write to standard output: %s\n", std::strerror(errno));
    return status_unwritable;
}

}

commandline readcommandline(int argc, const char* const* argv)
{
    commandline line;
    for (int i = 1; i < argc && !line.wrong; ++i) {
        const std::string_view word = argv[i];
        const option* found = nullptr;
        // Rows that carry on a help text have an empty name; without the test of apply an empty
        // argument would match one and call a null pointer.
        for (const option& o : options)
            if (o.apply && word == o.name)
                found = &o;
        // A value is the next word, whatever it looks like: --watch --help names a file called
        // --help, and ++i keeps that word from being read as an option.
        if (!found)
            line.wrong = "unknown option '" + std::string(word) + "'";
        else if (found->value.empty())
            found->apply(line, {});
        else if (i + 1 < argc)
            found->apply(line, argv[++i]);
        else
            line.wrong = "option '" + std::string(word) + "' needs a " + std::string(found->value);
    }
    if (!line.wrong)
        line.wrong = clash(line);
    return line;
}

std::optional<int> answercommandline(const commandline& line)
{
    // Comes before help and version, so --help beside two options that clash still gives the error
    // and status 2. With both --help and --version, the help alone is printed.
    if (line.wrong) {
        std::fprintf(stderr, "zem: %s\n\n", line.wrong->c_str());
        printusage(stderr);
        return status_wrong;
    }
    if (line.help) {
        printusage(stdout);
        return finishoutput();
    }
    if (line.version) {
        std::printf("zem %s\n", ZEM_VERSION);
        return finishoutput();
    }
    return std::nullopt;
}
