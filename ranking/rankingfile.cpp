#include "ranking/rankingfile.h"

#include "platform/storage.h"
#include "platform/tell.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A ranking is a few hundred bytes; of a larger file only its start is read.
constexpr std::size_t ranking_file_limit = 64 * 1024;
// How long a save waits for another zem's save before it says that it waits.
constexpr std::chrono::seconds lock_notice { 1 };

// A ranking apart from the panel's: the one held in memory instead of its
// file, or the one this program keeps in its file.
struct heldranking {
    ranking records;
};
// The ranking held in memory instead of its file, once holdranking was called.
std::optional<heldranking> held;
// The ranking this program last saved, with what other programs' saves
// brought since, where the storage tells of them (the page's tabs): its
// entries are put back into the stored ranking when a save made elsewhere
// at the same moment, from a ranking that lacked them, left them out.
std::optional<heldranking> guarded;

void reportunsaved(const std::string& reason)
{
    tellplayer("the ranking was not saved: " + reason);
}

void reportwrite(const storage::result& written)
{
    if (written.replaced)
        tellplayer("the ranking was saved but may not outlast a crash: " + storage::describe(written));
    else
        reportunsaved(storage::describe(written));
}

void reportunlocked(const storage::result& locking)
{
    tellplayer("saving the ranking without its lock: " + storage::describe(locking));
}

void reportunread(const storage::result& reading)
{
    tellplayer("the ranking was not read, the default one is shown: " + storage::describe(reading));
}

// Waits for the lock that another zem's save holds for as long as it does,
// saying so once after a second, unless the game gives up.
storage::lockwaiter waitforlock(const fs::path& file, const std::function<bool()>& giveup)
{
    return [lock = storage::lockfile(file), giveup, told = false](std::chrono::milliseconds waited) mutable {
        if (!told && waited >= lock_notice) {
            told = true;
            tellplayer("waiting to save the ranking: another zem holds its lock " + lock.string());
        }
        return !(giveup && giveup());
    };
}

// The ranking a file's text holds, over the default one.
void readranking(std::string_view text, ranking& records)
{
    defaultranking(records);
    parseranking(text, records);
}

// Another program saved the ranking: the entries this one guards that it
// lacks are put back, and the file saved again with them.
void keepguarded(const fs::path& file, std::string_view bytes)
{
    if (!guarded)
        return;
    ranking stored;
    readranking(bytes, stored);
    const bool lacking = keepentries(stored, guarded->records);
    std::copy(std::begin(stored), std::end(stored), std::begin(guarded->records));
    if (!lacking)
        return;
    const storage::result written = storage::replacefile(file, composeranking(stored), { .keepcopy = !wholeranking(bytes) });
    if (!written.ok())
        reportwrite(written);
}

// Has the storage tell this program of other programs' saves of the
// ranking's one file, on the first call only (the first save), each then
// going to keepguarded; says whether the storage tells of them.
bool watchothersaves(const fs::path& file)
{
    static const bool watched = storage::watchfile(file, [file](std::string_view bytes) { keepguarded(file, bytes); });
    return watched;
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
    // The line an earlier save left on the page no longer holds: this one
    // says how it went itself.
    clearplayerline();
    const fs::path file = rankingfile();
    if (file.empty()) {
        reportunsaved("neither XDG_CONFIG_HOME nor HOME names a settings folder");
        return;
    }
    const bool toldofothers = watchothersaves(file);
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
    ranking stored;
    readranking(now.bytes.value_or(""), stored);
    // Where other programs' saves are told, the panel shows the ranking as
    // stored: an entry that could not be saved leaves it, as it would leave
    // it at the next visit.
    const auto unsaved = [&](const std::string& reason) {
        reportunsaved(reason);
        if (toldofothers) {
            std::copy(std::begin(stored), std::end(stored), std::begin(records));
            index = -1;
        }
    };
    if (!now.problem.ok()) {
        unsaved(storage::describe(now.problem));
        return;
    }
    ranking saved;
    std::copy(std::begin(stored), std::end(stored), std::begin(saved));
    const int32 place = insertentry(saved, records[index]);
    const storage::replacement how {
        .keepcopy = now.bytes && !(now.complete && wholeranking(*now.bytes)),
        .removestale = lock.status().ok(),
    };
    const storage::result written = storage::replacefile(file, composeranking(saved), how);
    // One line at most: a failed save says why it failed, a save without the
    // lock that it waited for says so.
    if (!written.ok() && !written.replaced) {
        unsaved(storage::describe(written));
        return;
    }
    if (!written.ok())
        reportwrite(written);
    else if (!lock.status().ok())
        reportunlocked(lock.status());
    std::copy(std::begin(saved), std::end(saved), std::begin(records));
    index = place;
    if (toldofothers) {
        guarded.emplace();
        std::copy(std::begin(saved), std::end(saved), std::begin(guarded->records));
    }
}
