#include "runs/runscript.h"

#include "maze/actors.h"
#include "platform/keycodes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr long first_pulse = 1;
constexpr long last_pulse = 100000000;
constexpr long point_limit = 10000;
constexpr int32 max_scale = 64;
// The most numbers the game's random sequence can have drawn when a run
// starts: two for each monster's roaming choice at every pulse up to the
// largest, far beyond any real session. A larger count is a damaged header,
// refused before drawing that many numbers holds up every program that
// plays the run.
constexpr long randoms_limit = last_pulse * 2 * monster_count;
// The bytes of a word of the file that a message shows at most.
constexpr std::size_t shown_length = 24;

// The words of a line, split at blanks, tabs and the other white space.
class wordlist {
public:
    explicit wordlist(std::string_view line)
        : m_rest(line)
    {
    }

    // The next word; an empty one when the line has no more.
    std::string_view next()
    {
        constexpr std::string_view space = " \t\n\v\f\r";
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(space), m_rest.size()));
        const std::string_view word = m_rest.substr(0, m_rest.find_first_of(space));
        m_rest.remove_prefix(word.size());
        return word;
    }

    bool nothingmore() { return next().empty(); }

private:
    std::string_view m_rest;
};

bool readnumber(std::string_view word, long low, long high, long& value)
{
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && value >= low && value <= high;
}

// A byte a name stands for in a key event, or nothing.
std::optional<char> namedbyte(std::string_view word)
{
    for (const keyname& key : key_names)
        if (word == key.name)
            return key.byte;
    return std::nullopt;
}

// The byte one word of a key event delivers: a decimal byte, a key name
// ("left", "enter") or a character standing for itself ("A").
std::optional<char> keyword(std::string_view word)
{
    if (std::isdigit(static_cast<unsigned char>(word[0]))) {
        long byte = 0;
        if (!readnumber(word, 0, 255, byte))
            return std::nullopt;
        return static_cast<char>(byte);
    }
    if (const std::optional<char> named = namedbyte(word))
        return named;
    if (word.size() == 1)
        return word[0];
    return std::nullopt;
}

// The word a key event gives a byte as: its name where it has one, the
// character where it is one that reads back as itself, else its value.
std::string byteword(char byte)
{
    for (const keyname& key : key_names)
        if (byte == key.byte)
            return std::string(key.name);
    const auto value = static_cast<unsigned char>(byte);
    if (value > ' ' && value < 0x7f && !std::isdigit(value))
        return std::string(1, byte);
    return std::to_string(value);
}

// A name of the ranking as one word: the bytes from '!' to '~' as they are,
// '%' and every other byte as %XX.
std::string nameword(std::string_view name)
{
    std::string word;
    for (const char c : name) {
        const auto value = static_cast<unsigned char>(c);
        if (value > ' ' && value < 0x7f && value != '%') {
            word += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", value);
            word += escape;
        }
    }
    return word;
}

int hexdigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The name a word of a rank line stands for; nothing when an escape is
// broken, a byte is NUL or the name is too long.
std::optional<std::string> readname(std::string_view word)
{
    std::string name;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            name += word[i];
            continue;
        }
        const int high = i + 2 < word.size() ? hexdigit(word[i + 1]) : -1;
        const int low = high >= 0 ? hexdigit(word[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        name += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (name.size() > static_cast<std::size_t>(name_length))
        return std::nullopt;
    return name;
}

// What the reader knows of the lines read so far.
struct reading {
    runscript run;
    int ranks { 0 };
    long previous { first_pulse };
    int atpulse { 0 };      // the events so far at the last event's pulse
    bool events { false };  // an event line came: the header is over
    std::size_t bytes { 0 };  // of the lines read, their line feeds included
};

// Each reader of a line gives what is wrong with it, or nothing.
std::string readrecording(wordlist& words, reading& r)
{
    if (r.events || r.run.header)
        return "the recording line comes first";
    long format = 0;
    const bool numbered = readnumber(words.next(), 0, 1000000, format);
    const std::string_view program = words.next();
    const std::string_view version = words.next();
    if (!numbered || program != "zem" || version.empty() || !words.nothingmore())
        return "a recording line reads: recording FORMAT zem VERSION";
    if (format != runformat)
        return "a recording of format " + std::to_string(format) + "; this zem reads format "
            + std::to_string(runformat);
    if (version != ZEM_VERSION)
        return "a recording of zem " + shownbytes(version) + "; this is zem " ZEM_VERSION;
    r.run.header.emplace();
    return {};
}

std::string readscale(wordlist& words, reading& r)
{
    long scale = 0;
    if (!r.run.header || r.events)
        return "scale belongs to the header, after the recording line";
    if (!readnumber(words.next(), 1, max_scale, scale) || !words.nothingmore())
        return "scale takes a whole number from 1 to " + std::to_string(max_scale);
    r.run.header->scale = static_cast<int32>(scale);
    return {};
}

std::string readrank(wordlist& words, reading& r)
{
    if (!r.run.header || r.events)
        return "rank belongs to the header, after the recording line";
    if (r.ranks == ranking_size)
        return "the ranking has ten lines";
    long score = 0;
    if (!readnumber(words.next(), INT32_MIN, INT32_MAX, score))
        return "rank takes a score and a name";
    const std::optional<std::string> name = readname(words.next());
    if (!name || !words.nothingmore())
        return "a name is one word of at most 15 bytes, other bytes than '!' to '~' as %XX";
    record& entry = r.run.header->start[r.ranks++];
    entry.score = static_cast<int32>(score);
    std::strncpy(entry.name, name->c_str(), sizeof entry.name - 1);
    return {};
}

std::string readrandoms(wordlist& words, reading& r)
{
    if (!r.run.header || r.events)
        return "randoms belongs to the header, after the recording line";
    if (!readnumber(words.next(), 0, randoms_limit, r.run.header->randoms) || !words.nothingmore())
        return "randoms takes the count of numbers drawn, from 0 to " + std::to_string(randoms_limit);
    return {};
}

std::string readhiscore(wordlist& words, reading& r)
{
    long score = 0;
    if (!r.run.header || r.events)
        return "hiscore belongs to the header, after the recording line";
    if (!readnumber(words.next(), INT32_MIN, INT32_MAX, score) || !words.nothingmore())
        return "hiscore takes a score";
    r.run.header->hiscore = static_cast<int32>(score);
    return {};
}

// A board line or a panel line: its count of numbers, at this place of the leftovers.
std::string readleftovers(wordlist& words, reading& r, std::string_view what, std::size_t from, std::size_t count)
{
    if (!r.run.header || r.events)
        return std::string(what) + " belongs to the header, after the recording line";
    runleftovers& left = r.run.header->leftovers ? *r.run.header->leftovers : r.run.header->leftovers.emplace();
    for (std::size_t i = from; i < from + count; ++i) {
        long value = 0;
        if (!readnumber(words.next(), INT32_MIN, INT32_MAX, value))
            return std::string(what) + " takes " + std::to_string(count) + " whole numbers";
        left[i] = static_cast<int32>(value);
    }
    if (!words.nothingmore())
        return std::string(what) + " takes " + std::to_string(count) + " whole numbers";
    return {};
}

std::string readkey(wordlist& words, runevent& key)
{
    key.what = runevent::kind::key;
    for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
        const std::optional<char> byte = keyword(word);
        if (!byte)
            return shownbytes(word) + " is no key: a byte from 0 to 255, a key name or one character";
        key.bytes += *byte;
    }
    if (key.bytes.empty())
        return "key takes one or more bytes, key names or characters";
    return {};
}

std::string readclick(wordlist& words, runevent& click)
{
    long x = 0;
    long y = 0;
    if (!readnumber(words.next(), -point_limit, point_limit, x)
        || !readnumber(words.next(), -point_limit, point_limit, y) || !words.nothingmore())
        return "click takes a point X Y";
    click.what = runevent::kind::click;
    click.where = { static_cast<float>(x), static_cast<float>(y) };
    return {};
}

// A pulse with more events than any window handles in a tenth of a second
// is a damaged file, refused before it can hold the watched window up.
std::string addevent(const runevent& event, reading& r)
{
    const bool samepulse = !r.run.events.empty() && r.run.events.back().pulse == event.pulse;
    r.atpulse = samepulse ? r.atpulse + 1 : 1;
    if (r.atpulse > pulse_event_limit)
        return "more than " + std::to_string(pulse_event_limit) + " events at pulse " + std::to_string(event.pulse);
    r.run.events.push_back(event);
    return {};
}

// Whether a word is a whole number past the largest pulse, however many digits it has.
bool pastlastpulse(std::string_view word)
{
    long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return end == word.data() + word.size() && std::isdigit(static_cast<unsigned char>(word[0]))
        && (error == std::errc::result_out_of_range || (error == std::errc() && value > last_pulse));
}

// What is wrong with the word a line starts with as its pulse number, or nothing.
std::string readpulse(std::string_view word, long& pulse)
{
    if (readnumber(word, first_pulse, last_pulse, pulse))
        return {};
    // Digits alone, shown as they are but cut short as any word of the file.
    if (pastlastpulse(word))
        return "pulse " + std::string(word.substr(0, shown_length)) + (word.size() > shown_length ? "..." : "")
            + " is past the largest, " + std::to_string(last_pulse);
    return "a line starts with its pulse number, 1 or more";
}

std::string readevent(std::string_view first, wordlist& words, reading& r)
{
    long pulse = 0;
    if (const std::string wrong = readpulse(first, pulse); !wrong.empty())
        return wrong;
    if (pulse < r.previous)
        return "pulse numbers must not decrease";
    if (r.run.header && r.ranks != ranking_size)
        return "the header's ranking has ten lines";
    r.previous = pulse;
    r.events = true;
    const std::string_view kind = words.next();
    if (kind == "end") {
        if (!words.nothingmore())
            return "end takes nothing more";
        r.run.end = pulse;
        return {};
    }
    runevent event { .pulse = pulse };
    std::string why;
    if (kind == "key")
        why = readkey(words, event);
    else if (kind == "click")
        why = readclick(words, event);
    else if (kind == "expose" && words.nothingmore())
        event.what = runevent::kind::expose;
    else
        why = "unknown event " + shownbytes(kind) + " (key, click, expose or end)";
    if (why.empty())
        why = addevent(event, r);
    return why;
}

std::string readline(std::string_view line, reading& r)
{
    wordlist words(line);
    const std::string_view first = words.next();
    if (first.empty() || first[0] == '#')
        return {};
    if (r.run.end)
        return "nothing may follow the end line";
    if (first == "recording")
        return readrecording(words, r);
    if (first == "scale")
        return readscale(words, r);
    if (first == "rank")
        return readrank(words, r);
    if (first == "randoms")
        return readrandoms(words, r);
    if (first == "hiscore")
        return readhiscore(words, r);
    if (first == "board")
        return readleftovers(words, r, first, 0, board_numbers);
    if (first == "panel")
        return readleftovers(words, r, first, board_numbers, panel_numbers);
    return readevent(first, words, r);
}

// What taking one line from the text came to: a line, the last line
// without its line feed, the end of the text, a line past its bound, a
// failed read.
enum class taken { line, unfed, end, toolong, failed };

// The text's lines, without their line feeds, gathered from its blocks so
// that no line is held beyond the longest line's size.
class linesource {
public:
    explicit linesource(const runblocks& text)
        : m_text(text)
    {
    }

    taken take(std::string& line)
    {
        line.clear();
        while (true) {
            if (m_block.empty() && !m_ended) {
                const std::optional<std::string_view> block = m_text();
                if (!block)
                    return taken::failed;
                m_block = *block;
                m_ended = block->empty();
            }
            if (m_ended)
                return line.empty() ? taken::end : taken::unfed;
            const std::size_t feed = m_block.find('\n');
            const std::string_view part = m_block.substr(0, feed);
            if (line.size() + part.size() > runline_limit)
                return taken::toolong;
            line += part;
            m_block.remove_prefix(std::min(part.size() + 1, m_block.size()));
            if (feed != std::string_view::npos)
                return taken::line;
        }
    }

private:
    const runblocks& m_text;
    std::string_view m_block;
    bool m_ended { false };
};

// What is wrong with a line taken from the text, or nothing.
std::string readtaken(taken got, const std::string& line, reading& r)
{
    if (got == taken::failed)
        return "the line cannot be read";
    if (got == taken::toolong)
        return "the line is longer than " + std::to_string(runline_limit) + " bytes";
    r.bytes += line.size() + 1;
    if (r.bytes > runtext_limit)
        return "the text goes on past " + std::to_string(runtext_limit >> 20) + " MB";
    return readline(line, r);
}

}

long runscript::lastpulse() const
{
    if (end)
        return *end;
    return events.empty() ? first_pulse : events.back().pulse + 1;
}

std::optional<runscript> readrun(const runblocks& text, std::string& why)
{
    reading r;
    linesource lines(text);
    std::string line;
    long number = 1;
    for (taken got; (got = lines.take(line)) != taken::end; ++number) {
        // The program ends every line of a recording: one without its line
        // feed was cut short as it was written, and is left out.
        if (got == taken::unfed && r.run.header) {
            r.run.cut = "the last line is cut short";
            break;
        }
        if (const std::string bad = readtaken(got, line, r); !bad.empty()) {
            why = std::to_string(number) + ": " + bad;
            return std::nullopt;
        }
    }
    if (r.run.header && r.ranks != ranking_size) {
        why = std::to_string(number) + ": the header's ranking has ten lines";
        return std::nullopt;
    }
    if (r.run.header && !r.run.end && !r.run.cut)
        r.run.cut = "the run has no end line";
    if (r.run.cut)
        r.run.cut = std::to_string(number) + ": " + *r.run.cut + ": the run was cut, and plays to pulse "
            + std::to_string(r.run.lastpulse());
    return r.run;
}

std::string shownbytes(std::string_view bytes)
{
    std::string shown = "'";
    shown.append(nameword(bytes.substr(0, shown_length)));
    shown.append(bytes.size() <= shown_length ? "'" : "...'");
    return shown;
}

std::string headerlines(const runheader& header)
{
    std::string lines = "recording " + std::to_string(runformat) + " zem " ZEM_VERSION "\n";
    lines += "scale " + std::to_string(header.scale) + "\n";
    for (const record& entry : header.start) {
        lines += "rank " + std::to_string(entry.score);
        if (entry.name[0])
            lines.append(" ").append(nameword(entry.name));
        lines += "\n";
    }
    if (header.randoms > 0)
        lines += "randoms " + std::to_string(header.randoms) + "\n";
    if (header.hiscore)
        lines += "hiscore " + std::to_string(*header.hiscore) + "\n";
    if (header.leftovers) {
        for (std::size_t i = 0; i < header.leftovers->size(); ++i) {
            if (i == 0 || i == board_numbers)
                lines += i == 0 ? "board" : "\npanel";
            lines.append(" ").append(std::to_string((*header.leftovers)[i]));
        }
        lines += "\n";
    }
    return lines;
}

std::string eventline(const runevent& event)
{
    std::string line = std::to_string(event.pulse);
    switch (event.what) {
    case runevent::kind::key:
        line += " key";
        for (char byte : event.bytes)
            line.append(" ").append(byteword(byte));
        break;
    case runevent::kind::click:
        line += " click " + std::to_string(std::lround(event.where.x)) + " " + std::to_string(std::lround(event.where.y));
        break;
    case runevent::kind::expose:
        line += " expose";
        break;
    }
    return line + "\n";
}

std::string endline(long lastpulse)
{
    return std::string(endlineat(lastpulse).text());
}

endlinebytes endlineat(long lastpulse)
{
    constexpr std::string_view end = " end\n";
    endlinebytes line;
    char* const first = line.bytes.data();
    char* const digits = std::to_chars(first, first + line.bytes.size() - end.size(), lastpulse).ptr;
    line.size = static_cast<std::size_t>(std::copy(end.begin(), end.end(), digits) - first);
    return line;
}
