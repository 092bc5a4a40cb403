#pragma once

#include "ranking/record.h"

#include <filesystem>

// The runs of the ranking's entries, kept beside the ranking file in its
// folder runs: one file an entry, named by the entry's score and name, so
// that it stays the entry's as better scores push the entry down. Entries of
// the same score and name number their files from the second one down (a
// new one goes below those it equals, and the lowest leaves first), so each
// keeps its own. The ranking file itself is left as it is.

// The file of the run of the entry at this place of the ranking, 0 to 9;
// empty when there is no settings folder.
std::filesystem::path rankedrun(const ranking& records, int32 place);
// Removes the kept runs of entries that are no longer in the ranking file.
void dropunranked();
