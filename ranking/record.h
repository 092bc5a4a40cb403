#pragma once

// The ranking and the text of its file, apart from any file or storage: the
// same text is kept wherever the ranking is stored.
#include "platform/types.h"

#include <string>
#include <string_view>

constexpr int name_length = 15;

// One line of the ranking: a score and a name of at most 15 characters.
struct record {
    int32 score { 0 };
    char name[name_length + 1] {};

    bool operator==(const record&) const = default;
};

// Whether a name may hold this byte: the ranking holds the printable
// characters, space to '~', which the name entry types.
bool namebyte(char byte);
// The name of an entry as the player typed it: the name entry pads a typed
// name with spaces to the full length, and the spaces at its end go.
std::string typedname(const record& entry);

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
// Whether the reader takes all the text holds: at most ten entry lines as the
// writer makes them, besides empty lines and lines that begin with '!' or
// '#'. Anything else would be lost when the file is written again.
bool wholeranking(std::string_view text);
// The ranking file's text: the header and one "score name" line per entry.
std::string composeranking(const ranking& records);
// Puts the entry in below every entry whose score is as high or higher,
// pushing the last entry out; returns its index, or -1 when it does not
// make the ranking.
int32 insertentry(ranking& records, const record& entry);
// Puts into records each entry of kept that it holds fewer times than kept
// does, as insertentry puts a new one, so that a save made from a ranking
// that lacked them loses none; an entry that better ones pushed out stays
// out. True when records changed.
bool keepentries(ranking& records, const ranking& kept);
