#pragma once

#include "ranking/record.h"

#include <filesystem>

// The runs of the ranking's entries, kept beside the ranking file in its
// folder runs: one file an entry, named by the entry's score and name, so
// that it stays the entry's as better scores push the entry down. The
// ranking file itself is left as it is.

// The file of the entry's run; empty when there is no settings folder.
std::filesystem::path rankedrun(const record& entry);
// Removes the kept runs of entries that are no longer in the ranking file.
void dropunranked();
