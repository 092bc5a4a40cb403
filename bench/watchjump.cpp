// Measures what watching and sharing runs cost, headless, on an hour of play
// that a bot records through zem's own run writer (random keys, as the soak
// test's bot presses them, from a ranking every score enters): the bytes of
// each game's own run, kept with its entry, and the length of its link; the
// time a watch of the hour takes to jump from its start to its end, against
// the time the same pulses take shown one by one at full speed (the
// baseline, measured in the same run). Prints the sizes, the times and their
// ratio.
//
//   zem-bench-watchjump [HOURS]     (1 by default)
#include "app/session.h"
#include "app/zem.h"
#include "app/zemwindow.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/sdl/text.h"
#include "runs/rankedruns.h"
#include "runs/runfile.h"
#include "runs/runlink.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr long pulses_per_hour = 36000;
constexpr unsigned bot_seed = 20240521;
const std::string address = "https://example.org/zem/";

// What the bot presses: steering mostly, letters and Enter for names, Space.
const std::vector<std::string> bot_keys = { "\x1e", "\x1f", "\x1c", "\x1d", "\x1e", "\x1f", "\x1c", "\x1d", " ", "A", "\n" };

using steady = std::chrono::steady_clock;

double secondssince(steady::time_point start)
{
    return std::chrono::duration<double>(steady::now() - start).count();
}

// Plays the hours on a fresh program that records its run in the file.
void playhours(const fs::path& run, long pulses)
{
    runsession session;
    session.writeto = runplace { runplace::kind::newfile, run };
    zem application(std::move(session));
    BWindow* window = openwindow<zemwindow>();
    std::mt19937 random(bot_seed);
    for (long pulse = 1; pulse <= pulses; ++pulse) {
        if (random() % 4 == 0)
            headless::presskey(window, bot_keys[random() % bot_keys.size()]);
        headless::pulse(window);
        headless::dispatchapp();
    }
    application.PostMessage(B_QUIT_REQUESTED);
    headless::dispatchapp();
}

// A fresh program watching the run, and its window.
struct watching {
    explicit watching(const fs::path& run)
        : application(session(run))
        , window(openwindow<zemwindow>())
    {
    }
    ~watching()
    {
        application.PostMessage(B_QUIT_REQUESTED);
        headless::dispatchapp();
    }
    static runsession session(const fs::path& run)
    {
        std::string why;
        runsession s;
        s.watch = readrunfile(run.string(), why);
        if (!s.watch) {
            std::fprintf(stderr, "zem-bench-watchjump: %s\n", why.c_str());
            std::exit(1);
        }
        holdwatchedranking(*s.watch);
        return s;
    }
    zem application;
    zemwindow* window;
};

void printsizes(const fs::path& kept)
{
    std::vector<std::uintmax_t> sizes;
    std::vector<std::size_t> links;
    for (const fs::directory_entry& run : fs::directory_iterator(kept)) {
        std::ifstream in(run.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why;
        sizes.push_back(text.size());
        const std::optional<std::string> link = runlink(address, text, why);
        links.push_back(link ? link->size() : 0);
    }
    if (sizes.empty())
        return;
    std::sort(sizes.begin(), sizes.end());
    std::sort(links.begin(), links.end());
    const auto median = [](const auto& values) { return values[values.size() / 2]; };
    std::printf("games kept:                          %10zu\n", sizes.size());
    std::printf("a game's run, median bytes:          %10ju   (least %ju, most %ju)\n", median(sizes), sizes.front(),
        sizes.back());
    std::printf("its link, median characters:         %10zu   (least %zu, most %zu; from %s)\n", median(links),
        links.front(), links.back(), address.c_str());
}

}

int main(int argc, char** argv)
{
    const long hours = argc > 1 ? std::max(1L, std::atol(argv[1])) : 1;
    const fs::path folder = fs::temp_directory_path() / ("zem-bench-watchjump-" + std::to_string(getpid()));
    fs::create_directories(folder / "Nolv");
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    {
        std::ofstream ranking(folder / "Nolv" / "zem.dat");
        ranking << "!zem ver.0.02  <Nolv-lodrevi>\n";
        for (int place = 0; place < 10; ++place)
            ranking << "0 nobody\n";
    }
    headless::enable(desktoptext);
    const fs::path run = folder / "hour.zemrec";
    const long pulses = hours * pulses_per_hour;
    playhours(run, pulses);
    std::printf("pulses recorded:                     %10ld   (%ld h)\n", pulses, hours);
    std::printf("the whole run, bytes:                %10ju\n", fs::file_size(run));
    printsizes(folder / "Nolv" / "runs");

    double shown = 0;
    {
        watching one(run);
        const steady::time_point start = steady::now();
        for (long pulse = 1; pulse <= pulses; ++pulse) {
            headless::pulse(one.window);
            headless::dispatchapp();
        }
        shown = secondssince(start);
    }
    double jumped = 0;
    {
        watching other(run);
        const steady::time_point start = steady::now();
        other.window->watchto(pulses);
        jumped = secondssince(start);
    }
    std::printf("pulses shown one by one, seconds:    %10.3f   (the baseline)\n", shown);
    std::printf("a jump to the end, seconds:          %10.3f\n", jumped);
    std::printf("ratio jump / baseline:               %10.3f\n", jumped / shown);
    fs::remove_all(folder);
    return 0;
}
