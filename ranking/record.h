#pragma once

#include "platform/types.h"

#include <filesystem>
#include <string>
#include <string_view>

constexpr int name_length = 15;

// One line of the ranking: a score and a name of at most 15 characters.
struct record {
    int32 score { 0 };
    char name[name_length + 1] {};
};

constexpr int ranking_size = 10;
using ranking = record[ranking_size];

// The first line of the ranking file; the reader skips it like any line
// that starts with '!'.
constexpr std::string_view ranking_header = "!zem ver.0.02  <Nolv-lodrevi>\n";

// 10000 down to 1000, all by "Nolv".
void defaultranking(ranking& records);
// Takes the entries of a ranking file's text, in file order, over the entries
// already held: where the text has no entry line left, the entry stays.
void parseranking(std::string_view text, ranking& records);
// The ranking file's text: the header and one "score name" line per entry.
std::string composeranking(const ranking& records);

// Where the ranking file lives; empty when there is no settings folder.
std::filesystem::path rankingfile();
// The ranking from its file, or the default ranking where it has none.
void loadranking(ranking& records);
// Replaces the ranking file; a failure leaves the old file and says why on
// standard error.
void saveranking(const ranking& records);
