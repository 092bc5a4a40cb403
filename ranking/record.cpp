#include "ranking/record.h"

#include "platform/storage.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// A ranking is a few hundred bytes; of a larger file only its start is read.
constexpr std::size_t ranking_file_limit = 64 * 1024;

// The reader skips every line whose first byte, taken as signed, is not
// above '/': the header, comments, negative scores, bytes from 0x80 up.
bool entryline(std::string_view line)
{
    return !line.empty() && static_cast<signed char>(line.front()) > '/';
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
    if (space != std::string_view::npos)
        line.substr(space + 1, name_length).copy(entry.name, name_length);
    return entry;
}

std::string_view nameof(const record& entry)
{
    return std::string_view(entry.name, strnlen(entry.name, sizeof entry.name));
}

void reportunsaved(const std::string& reason)
{
    std::fprintf(stderr, "zem: the ranking was not saved: %s\n", reason.c_str());
}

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
        const std::size_t feed = text.find('\n');
        const std::string_view line = text.substr(0, feed);
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        if (!entryline(line))
            continue;
        if (const std::optional<record> entry = parseline(line))
            records[index++] = *entry;
    }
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

std::filesystem::path rankingfile()
{
    const std::filesystem::path settings = storage::settingsfolder();
    if (settings.empty())
        return {};
    return settings / "Nolv" / "zem.dat";
}

void loadranking(ranking& records)
{
    defaultranking(records);
    const std::filesystem::path file = rankingfile();
    if (file.empty())
        return;
    if (const std::optional<std::string> text = storage::readfile(file, ranking_file_limit))
        parseranking(*text, records);
}

void saveranking(const ranking& records)
{
    const std::filesystem::path file = rankingfile();
    if (file.empty()) {
        reportunsaved("neither XDG_CONFIG_HOME nor HOME names a settings folder");
        return;
    }
    const storage::writeresult result = storage::replacefile(file, composeranking(records));
    if (!result.ok())
        reportunsaved(std::string("cannot ") + result.failed + " " + result.path.string() + ": " + std::strerror(result.error));
}
