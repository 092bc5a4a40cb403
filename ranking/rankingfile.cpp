#include "ranking/rankingfile.h"

#include "platform/storage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A ranking is a few hundred bytes; of a larger file only its start is read.
constexpr std::size_t ranking_file_limit = 64 * 1024;
// How long a save waits for another zem's save before it says that it waits.
constexpr std::chrono::seconds lock_notice { 1 };

// The ranking held in memory instead of its file, once holdranking was called.
struct heldranking {
    ranking records;
};
std::optional<heldranking> held;

void reportunsaved(const std::string& reason)
{
    std::fprintf(stderr, "zem: the ranking was not saved: %s\n", reason.c_str());
}

void reportwrite(const storage::result& written)
{
    if (written.replaced)
        std::fprintf(stderr, "zem: the ranking was saved but may not outlast a crash: %s\n", storage::describe(written).c_str());
    else
        reportunsaved(storage::describe(written));
}

void reportunlocked(const storage::result& locking)
{
    std::fprintf(stderr, "zem: saving the ranking without its lock: %s\n", storage::describe(locking).c_str());
}

void reportunread(const storage::result& reading)
{
    std::fprintf(stderr, "zem: the ranking was not read, the default one is shown: %s\n", storage::describe(reading).c_str());
}

// Waits for the lock that another zem's save holds for as long as it does,
// saying so once after a second, unless the game gives up.
storage::lockwaiter waitforlock(const fs::path& file, const std::function<bool()>& giveup)
{
    return [lock = storage::lockfile(file), giveup, told = false](std::chrono::milliseconds waited) mutable {
        if (!told && waited >= lock_notice) {
            told = true;
            std::fprintf(stderr, "zem: waiting to save the ranking: another zem holds its lock %s\n", lock.c_str());
        }
        return !(giveup && giveup());
    };
}

}

fs::path rankingfile()
{
    return storage::gamefile("zem.dat");
}

void holdranking(const ranking& start)
{
    held.emplace();
    std::copy(std::begin(start), std::end(start), std::begin(held->records));
}

void loadranking(ranking& records)
{
    if (held) {
        std::copy(std::begin(held->records), std::end(held->records), std::begin(records));
        return;
    }
    defaultranking(records);
    const fs::path file = rankingfile();
    if (file.empty())
        return;
    const storage::content found = storage::readfile(file, ranking_file_limit);
    if (!found.problem.ok())
        reportunread(found.problem);
    else if (found.bytes)
        parseranking(*found.bytes, records);
}

void saveentry(ranking& records, int32& index, const std::function<bool()>& giveup)
{
    if (held) {
        index = insertentry(held->records, records[index]);
        std::copy(std::begin(held->records), std::end(held->records), std::begin(records));
        return;
    }
    const fs::path file = rankingfile();
    if (file.empty()) {
        reportunsaved("neither XDG_CONFIG_HOME nor HOME names a settings folder");
        return;
    }
    if (const storage::result made = storage::makefolders(file); !made.ok()) {
        reportunsaved(storage::describe(made));
        return;
    }
    const storage::filelock lock(file, waitforlock(file, giveup));
    if (lock.abandoned()) {
        reportunsaved("the game ended while another zem held its lock " + storage::lockfile(file).string());
        return;
    }
    const storage::content now = storage::readfile(file, ranking_file_limit);
    if (!now.problem.ok()) {
        reportunsaved(storage::describe(now.problem));
        return;
    }
    ranking saved;
    defaultranking(saved);
    if (now.bytes)
        parseranking(*now.bytes, saved);
    const int32 place = insertentry(saved, records[index]);
    const storage::replacement how {
        .keepcopy = now.bytes && !(now.complete && wholeranking(*now.bytes)),
        .removestale = lock.status().ok(),
    };
    const storage::result written = storage::replacefile(file, composeranking(saved), how);
    // One line at most: a failed save says why it failed, a save without the
    // lock that it waited for says so.
    if (!written.ok())
        reportwrite(written);
    else if (!lock.status().ok())
        reportunlocked(lock.status());
    if (written.ok() || written.replaced) {
        std::copy(std::begin(saved), std::end(saved), std::begin(records));
        index = place;
    }
}
