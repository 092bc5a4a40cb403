#include "app/commandline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr int status_done = 0;
constexpr int status_unwritable = 1;
constexpr int status_wrong = 2;

struct option {
    std::string_view name;
    std::string_view help;
    void (*apply)(commandline& line);
};

constexpr option options[] = {
    { "--help", "print this help and exit", [](commandline& line) { line.help = true; } },
    { "--version", "print the version and exit", [](commandline& line) { line.version = true; } },
};

// One line of the usage: what, in a column of its own, and what it does.
struct entry {
    std::string_view what;
    std::string_view does;
};

constexpr entry keys[] = {
    { "any key, or a click", "start a game from the title or the ranking" },
    { "cursor keys, keypad 8 2 4 6", "steer up, down, left, right" },
    { "letters, Backspace, Enter", "type a name for the ranking; Enter fills it up" },
    { "a click on \"ZEM\", top right", "open the About window" },
    { "F11, or Alt+Enter", "full screen and back" },
    { "controller D-pad, left stick", "steer, as the cursor keys do" },
    { "controller A or Start, B", "Enter, Backspace" },
};

constexpr entry files[] = {
    { "$XDG_CONFIG_HOME/Nolv/zem.dat", "the ranking" },
    { "~/.config/Nolv/zem.dat", "the ranking when XDG_CONFIG_HOME is not set" },
};

constexpr entry environment[] = {
    { "XDG_CONFIG_HOME", "the folder of the ranking's folder Nolv" },
    { "ZEM_SCALE", "1 to 8: the size of the window's pixels;" },
    { "", "by default the largest in 2/3 of the desktop" },
};

// Where the second column of the usage starts.
constexpr int column = 33;

void printrow(std::FILE* out, std::string_view what, std::string_view does)
{
    std::fprintf(out, "  %-*.*s%.*s\n", column - 2, static_cast<int>(what.size()), what.data(),
        static_cast<int>(does.size()), does.data());
}

void printsection(std::FILE* out, const char* title, const auto& entries)
{
    std::fprintf(out, "\n%s:\n", title);
    for (const entry& e : entries)
        printrow(out, e.what, e.does);
}

void printusage(std::FILE* out)
{
    std::fputs("Usage: zem [OPTION]\nAn arcade maze game: eat every dot while four monsters hunt you.\n", out);
    std::fputs("\nOptions:\n", out);
    for (const option& o : options)
        printrow(out, o.name, o.help);
    printsection(out, "Keys", keys);
    printsection(out, "Files", files);
    printsection(out, "Environment", environment);
}

// The status once everything asked for is on standard output.
int finishoutput()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status_done;
    std::fprintf(stderr, "zem: cannot write to standard output: %s\n", std::strerror(errno));
    return status_unwritable;
}

}

commandline readcommandline(int argc, const char* const* argv)
{
    commandline line;
    for (int i = 1; i < argc && !line.unknown; ++i) {
        const std::string_view word = argv[i];
        const option* found = nullptr;
        for (const option& o : options)
            if (word == o.name)
                found = &o;
        if (found)
            found->apply(line);
        else
            line.unknown = word;
    }
    return line;
}

std::optional<int> answercommandline(const commandline& line)
{
    if (line.unknown) {
        std::fprintf(stderr, "zem: unknown option '%s'\n\n", line.unknown->c_str());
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
