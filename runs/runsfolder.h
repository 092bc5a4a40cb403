#pragma once

#include "platform/storage.h"

#include <filesystem>
#include <string>

// The runs a player keeps in the state folder: each start records to a new
// file of its own in zem/runs, named by the time it started, and zem/last.zemrec
// links to the newest run that ended. Old runs go at start; a run that a zem
// still writes holds a lock on its file, which nothing else removes.
namespace runsfolder {

// What a run's file name ends with.
constexpr const char* run_extension = ".zemrec";

// The time now as a run's file name gives its start, local time to the
// millisecond: 20261225-145811-123.
std::string stamp();

// zem/runs in the state folder; empty when there is no state folder.
std::filesystem::path folder();
// zem/last.zemrec beside it.
std::filesystem::path lastrun(const std::filesystem::path& folder);

// A new run file, open for writing, with the mode of a new file (0644 less
// the umask) and locked while it is open, so that no other zem removes it:
// its path and open file, or a file not open and the step that failed. Every
// run file is made this way.
struct newrun {
    std::filesystem::path path {};
    storage::openfile file {};
    storage::result problem {};
};
// A file that did not exist, never reached through a link.
newrun createnew(const std::filesystem::path& file);
// A run of the runs folder, named by the time it started.
newrun create(const std::filesystem::path& folder);
// A hidden file beside the file, to take its place in one step once it is
// made.
newrun createbeside(const std::filesystem::path& file);

// Removes the runs older than the newest fifty, and those older than thirty
// days, but not the last run's or one that a zem is writing.
void prune(const std::filesystem::path& folder);

// zem/last.zemrec as it is to name a run. Its paths are built when the run
// starts, so that making it allocates nothing, as an end at once must.
class lastlink final {
public:
    explicit lastlink(const std::filesystem::path& run);

    // Makes last.zemrec name the run, which just ended, in one step: the
    // step that failed, with errno set, or nullptr. Allocates nothing.
    const char* make() const noexcept;
    // The same, with the step that failed told whole.
    storage::result mark() const;

private:
    std::filesystem::path m_run;  // the run as seen from beside last.zemrec: runs/NAME
    std::filesystem::path m_last;
    std::filesystem::path m_temporary;  // the new link, until it takes the place of last.zemrec
};

}
