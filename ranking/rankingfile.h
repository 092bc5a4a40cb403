#pragma once

#include "ranking/record.h"

#include <filesystem>
#include <functional>

// The ranking kept between runs: a file in the user's settings folder.

// Where the ranking file lives; empty when there is no settings folder.
std::filesystem::path rankingfile();
// The ranking from its file, or the default ranking where it has none; a
// file that cannot be read is said so in one line on standard error, and on
// the page too.
void loadranking(ranking& records);
// Saves the new entry records[index] under the ranking's lock: reads the file
// as it is now, inserts the entry into its ranking and replaces the file with
// the result, which records then holds; index becomes the entry's place in
// it (-1 when better entries saved meanwhile pushed it out). A file that was
// not wholly a ranking is kept as zem.dat.bak (or zem.dat.bak.2 and on,
// where that is taken). Another zem's save holding the lock is waited for as
// long as it does, with one line after a second, until giveup says true. A
// failure to read or write leaves the old file as it was and says why in
// one line on standard error, and on the page too, where the line of an
// earlier save goes as the next save begins; records stay as they
// were, except where the storage tells of other programs' saves (the page's
// tabs), where they become the ranking as stored and index -1. There the
// entries saved are guarded from then on: a save made at the same moment in
// another tab, from a ranking that lacked them, gets them back.
void saveentry(ranking& records, int32& index, const std::function<bool()>& giveup = {});
// From now on the ranking lives in memory alone, starting as given, as for a
// run played again from its recording: loads give it and saves go to it,
// and the file is neither read nor written.
void holdranking(const ranking& start);
