#include "ranking/record.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace {

// The reader skips every line whose first byte, taken as signed, is not
// above '/': the header, comments, negative scores, bytes from 0x80 up.
bool entryline(std::string_view line)
{
    return !line.empty() && static_cast<signed char>(line.front()) > '/';
}

// Lines that the reader passes over and that lose nothing when they go.
bool commentline(std::string_view line)
{
    return line.empty() || line.front() == '!' || line.front() == '#';
}

// A file edited on another system ends its lines with a carriage return too.
std::string_view withoutreturns(std::string_view text)
{
    while (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    return text;
}

// The next line of the text, without its line feed, taken off the text.
std::string_view takeline(std::string_view& text)
{
    const std::size_t feed = text.find('\n');
    const std::string_view line = text.substr(0, feed);
    text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    return line;
}

// The score read from the line's start and the name after its first space;
// nothing when the score is no decimal that fits 32 bits.
std::optional<record> parseline(std::string_view line)
{
    record entry;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), entry.score);
    if (error != std::errc())
        return std::nullopt;
    const std::size_t space = line.find(' ');
    if (space != std::string_view::npos) {
        // A NUL ends the name as the game holds it, so a return before it
        // is at the name's end.
        std::string_view name = line.substr(space + 1, name_length);
        name = name.substr(0, name.find('\0'));
        withoutreturns(name).copy(entry.name, name_length);
    }
    return entry;
}

// An entry line as the writer makes it: the score, one space and a name
// that fits.
bool writtenline(std::string_view line)
{
    if (!entryline(line))
        return false;
    int32 score = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), score);
    const std::size_t length = static_cast<std::size_t>(end - line.data());
    if (error != std::errc() || length >= line.size() || line[length] != ' ')
        return false;
    const std::string_view name = withoutreturns(line.substr(length + 1));
    return name.size() <= name_length && name.find('\0') == std::string_view::npos;
}

std::string_view nameof(const record& entry)
{
    return std::string_view(entry.name, strnlen(entry.name, sizeof entry.name));
}

}

bool namebyte(char byte)
{
    return byte >= ' ' && byte <= '~';
}

std::string typedname(const record& entry)
{
    std::string name = entry.name;
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

void defaultranking(ranking& records)
{
    for (int i = 0; i < ranking_size; i++) {
        records[i] = record { 10000 - 1000 * i, "Nolv" };
    }
}

void parseranking(std::string_view text, ranking& records)
{
    int index = 0;
    while (index < ranking_size && !text.empty()) {
        const std::string_view line = takeline(text);
        if (!entryline(line))
            continue;
        if (const std::optional<record> entry = parseline(line))
            records[index++] = *entry;
    }
}

bool wholeranking(std::string_view text)
{
    int entries = 0;
    while (!text.empty()) {
        const std::string_view line = withoutreturns(takeline(text));
        if (commentline(line))
            continue;
        if (!writtenline(line) || ++entries > ranking_size)
            return false;
    }
    return true;
}

std::string composeranking(const ranking& records)
{
    std::string text(ranking_header);
    for (const record& entry : records) {
        text += std::to_string(entry.score);
        text += ' ';
        text += nameof(entry);
        text += '\n';
    }
    return text;
}

int32 insertentry(ranking& records, const record& entry)
{
    int32 place = -1;
    for (int32 i = ranking_size - 1; i >= 0; i--) {
        if (entry.score > records[i].score)
            place = i;
    }
    if (place < 0)
        return place;
    for (int32 i = ranking_size - 1; i > place; i--) {
        records[i] = records[i - 1];
    }
    records[place] = entry;
    return place;
}


bool keepentries(ranking& records, const ranking& kept)
{
    bool changed = false;
    for (int32 i = 0; i < ranking_size; i++) {
        // An entry is its score and its name, whatever follows the name's end.
        const auto same = [&entry = kept[i]](const record& other) {
            return other.score == entry.score && std::strncmp(other.name, entry.name, sizeof entry.name) == 0;
        };
        // The entry's first, second... time in kept, which records must hold as often.
        const auto times = std::count_if(std::begin(kept), std::begin(kept) + i + 1, same);
        if (std::count_if(std::begin(records), std::end(records), same) < times && insertentry(records, kept[i]) >= 0)
            changed = true;
    }
    return changed;
}
