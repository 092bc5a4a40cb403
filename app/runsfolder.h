#pragma once

#include "platform/storage.h"

#include <cstdio>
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

// A file that did not exist, never reached through a link, open for writing
// and locked while it is open; nothing, and errno set, when it cannot be.
std::FILE* createnew(const std::filesystem::path& file);

// A new run's file, open for writing and locked while it is open: its path
// and stream, or no stream and the step that failed.
struct newrun {
    std::filesystem::path path;
    std::FILE* stream { nullptr };
    storage::result problem;
};
newrun create(const std::filesystem::path& folder);

// Removes the runs older than the newest fifty, and those older than thirty
// days, but not the last run's or one that a zem is writing.
void prune(const std::filesystem::path& folder);

// Makes last.zemrec name the run, which just ended, in one step.
storage::result marklast(const std::filesystem::path& run);

}
