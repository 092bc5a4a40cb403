#include "runs/runscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// A text read a few bytes at a time, so that lines and words are split
// across the blocks the reader is handed.
constexpr std::size_t block = 5;

std::optional<runscript> read(const std::string& text, std::string& why)
{
    std::string_view rest = text;
    return readrun(
        [&rest]() -> std::optional<std::string_view> {
            const std::string_view next = rest.substr(0, std::min(block, rest.size()));
            rest.remove_prefix(next.size());
            return next;
        },
        why);
}

// The same line again and again.
std::string repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// The blocks of a text's bytes that then goes on: without end, as a device
// does, or with a failed read.
class endless {
public:
    endless(std::string start, std::string line, bool fails)
        : m_next(std::move(start))
        , m_line(std::move(line))
        , m_fails(fails)
    {
    }

    std::optional<std::string_view> operator()()
    {
        if (m_next.empty() && m_fails)
            return std::nullopt;
        if (m_next.empty())
            m_next = repeated(m_line, 4096);
        m_block = std::move(m_next);
        m_next.clear();
        return m_block;
    }

private:
    std::string m_next;
    std::string m_line;
    bool m_fails;
    std::string m_block;
};

runheader oddheader()
{
    runheader header { .scale = 3 };
    defaultranking(header.start);
    std::strcpy(header.start[0].name, "Ann Lee  ");   // spaces, trailing ones too
    std::strcpy(header.start[1].name, "100%\t\xc3\xa9");  // a percent, a tab, UTF-8
    header.start[2] = record { 8000, "" };
    std::strcpy(header.start[3].name, "fifteen chars!!");
    header.start[4].score = -7;
    return header;
}

// What a recording holds is what it reads back as: names with any byte, keys
// whose bytes are digits, spaces, names or several bytes, clicks, redraws.
TEST(runscript, a_run_reads_back_as_it_was_written)
{
    const runheader header = oddheader();
    const std::vector<runevent> events = {
        { .pulse = 1, .bytes = "8" },
        { .pulse = 1, .bytes = " " },
        { .pulse = 12, .bytes = "\x1c" },
        { .pulse = 12, .bytes = "A#%" },
        { .pulse = 30, .bytes = "\xc3\xa9" },
        { .pulse = 31, .bytes = std::string(1, '\0') },
        { .pulse = 40, .what = runevent::kind::click, .where = { 301, 49 } },
        { .pulse = 40, .what = runevent::kind::expose },
    };
    std::string text = headerlines(header);
    for (const runevent& e : events)
        text += eventline(e);
    text += endline(41);

    std::string why;
    const std::optional<runscript> run = read(text, why);
    ASSERT_TRUE(run) << why << "\n" << text;
    ASSERT_TRUE(run->header);
    EXPECT_EQ(run->header->scale, 3);
    for (int i = 0; i < ranking_size; ++i)
        EXPECT_EQ(run->header->start[i], header.start[i]) << "rank " << i + 1 << " in\n" << text;
    ASSERT_EQ(run->events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(run->events[i].pulse, events[i].pulse);
        EXPECT_EQ(run->events[i].what, events[i].what);
        EXPECT_EQ(run->events[i].bytes, events[i].bytes) << eventline(events[i]);
        EXPECT_EQ(run->events[i].where.x, events[i].where.x);
        EXPECT_EQ(run->events[i].where.y, events[i].where.y);
    }
    EXPECT_EQ(run->lastpulse(), 41);
    EXPECT_NE(text.find("\n12 key A # %\n"), std::string::npos) << text;
}

// A game's own run carries the state its game started from, and reads back
// with it; a whole session's run writes none of it.
TEST(runscript, a_game_run_reads_back_with_its_start)
{
    runheader header = oddheader();
    EXPECT_EQ(headerlines(header).find("randoms"), std::string::npos);
    header.randoms = 412;
    header.hiscore = 2910;
    header.leftovers.emplace();
    for (std::size_t i = 0; i < header.leftovers->size(); ++i)
        (*header.leftovers)[i] = static_cast<int32>(i) * 7 - 20;
    std::string why;
    const std::optional<runscript> run = read(headerlines(header) + "1 key 32\n5 end\n", why);
    ASSERT_TRUE(run && run->header) << why;
    EXPECT_EQ(run->header->randoms, 412);
    EXPECT_EQ(run->header->hiscore, 2910);
    EXPECT_EQ(run->header->leftovers, header.leftovers);
}

// A damaged line, or a recording of another version, is refused with the
// number of its line.
TEST(runscript, a_wrong_line_is_refused_with_its_number)
{
    const std::string header = headerlines(oddheader());
    // "recording 1 zem VERSION": this program's first line.
    const std::string recording = header.substr(0, header.find('\n') + 1);
    const std::string version = recording.substr(std::strlen("recording 1 zem "));
    const std::string rank = "rank 1 x\n";
    const struct {
        std::string text;
        int line;
    } cases[] = {
        { "recording 2 zem " + version, 1 },
        { "recording 1 zem 0.020\n", 1 },
        { "# made by hand\nrecording 1 other " + version, 2 },
        { header + recording, 13 },
        { header + "5 key left\nscale 2\n", 14 },
        { header + "5 key left\n4 key up\n", 14 },
        { header + "5 end\n6 key up\n", 14 },
        { header + "5 key 256\n", 13 },
        { header + "5 key abc\n", 13 },
        { header + "5 key\n", 13 },
        { header + "5 click 3\n", 13 },
        { header + "5 expose now\n", 13 },
        { header + "5 jump\n", 13 },
        { header + "0 end\n", 13 },
        { header + "5 end 6\n", 13 },
        { header + "rank 5 x\n", 13 },
        { header + "randoms -1\n", 13 },
        { header + "randoms 900000000000\n", 13 },
        { header + "hiscore 5 6\n", 13 },
        { header + "board 1 2 3\n", 13 },
        { header + "panel 1 2 3 4\n", 13 },
        { header + "5 key up\nrandoms 4\n", 14 },
        { "randoms 4\n", 1 },
        { recording + "scale 0\n", 2 },
        { recording + "rank 5 sixteen-chars-ab\n", 2 },
        { recording + "rank 5 a%0\n", 2 },
        { recording + "rank 5 a%00b\n", 2 },
        { recording + "rank 5 a%zz\n", 2 },
        { recording + "rank 5 two words\n", 2 },
        { recording + "rank 99999999999 x\n", 2 },
        { recording + rank + rank + "5 end\n", 4 },
        { recording + rank, 3 },
        { "scale 2\n", 1 },
        { repeated("1 expose\n", pulse_event_limit) + repeated("2 key up\n", pulse_event_limit + 1),
            2 * pulse_event_limit + 1 },
        { "# " + std::string(runline_limit, '#') + "\n", 1 },
        { header + "5 key " + std::string(runline_limit, 'a'), 13 },
        { repeated("1 expose\n", pulse_event_limit + 1), pulse_event_limit + 1 },
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(read(c.text, why)) << c.text;
        EXPECT_EQ(why.substr(0, why.find(':')), std::to_string(c.line)) << c.text << why;
    }
}

// A pulse number past the largest says so, however many digits it has.
TEST(runscript, a_pulse_past_the_largest_says_so)
{
    const std::string past = " is past the largest, 100000000";
    const struct {
        std::string line;
        std::string why;
    } cases[] = {
        { "100000001 key up\n", "1: pulse 100000001" + past },
        { "2147483648 end\n", "1: pulse 2147483648" + past },
        { "123456789012345678901234567890 end\n", "1: pulse 123456789012345678901234..." + past },
        { "0 end\n", "1: a line starts with its pulse number, 1 or more" },
        { "-5 end\n", "1: a line starts with its pulse number, 1 or more" },
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(read(c.line, why)) << c.line;
        EXPECT_EQ(why, c.why);
    }
}

// A run read up to its bounds reads: the longest line, as many events at
// one pulse as may be, a last line without its line feed.
TEST(runscript, a_run_at_its_bounds_reads)
{
    const std::string text = "# " + std::string(runline_limit - 2, '#') + "\n" + repeated("7 expose\n", pulse_event_limit)
        + "8 key up\n" + repeated("9 key A\n", pulse_event_limit) + "9 end";
    std::string why;
    const std::optional<runscript> run = read(text, why);
    ASSERT_TRUE(run) << why;
    EXPECT_EQ(run->events.size(), 2u * pulse_event_limit + 1);
    EXPECT_EQ(run->lastpulse(), 9);
}

// A recording cut short as it was written, its last line cut or its end
// line lost, reads to its last whole line and says so; a recording's last
// line always has its line feed, so one without it is left out even where
// its bytes read as a line.
TEST(runscript, a_cut_recording_reads_to_its_last_whole_line)
{
    const std::string header = headerlines(oddheader());
    const std::string plays = ": the run was cut, and plays to pulse ";
    const struct {
        std::string rest;
        std::size_t events;
        std::string cut;
    } cases[] = {
        { "1 key left\n5 key x\n7 ke", 2, "15: the last line is cut short" + plays + "6" },
        { "1 key left\n12", 1, "14: the last line is cut short" + plays + "2" },
        { "1 click 30 4", 0, "13: the last line is cut short" + plays + "1" },
        { "1 key left\n9 end", 1, "14: the last line is cut short" + plays + "2" },
        { "1 key left\n4 expose\n", 2, "15: the run has no end line" + plays + "5" },
        { "", 0, "13: the run has no end line" + plays + "1" },
    };
    for (const auto& c : cases) {
        std::string why;
        const std::optional<runscript> run = read(header + c.rest, why);
        ASSERT_TRUE(run) << c.rest << ": " << why;
        EXPECT_EQ(run->events.size(), c.events) << c.rest;
        EXPECT_EQ(run->cut, c.cut) << c.rest;
    }
    std::string why;
    EXPECT_EQ(read(header + "1 key left\n9 end\n", why)->cut, std::nullopt) << "a whole recording";
    EXPECT_FALSE(read(header.substr(0, header.size() - 3), why)) << "a cut header: nothing to play";
}

// A text that goes on without end, or whose read fails, is no run.
TEST(runscript, a_text_without_end_or_a_failed_read_is_refused)
{
    const struct {
        bool fails;
        std::string why;
    } cases[] = {
        { false, "the text goes on past 64 MB" },
        { true, "3: the line cannot be read" },
    };
    for (const auto& c : cases) {
        endless bytes("1 key left\n2 key up\n", "# " + std::string(100, '#') + "\n", c.fails);
        std::string why;
        EXPECT_FALSE(readrun(std::ref(bytes), why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// The bytes of the file that a message shows reach the terminal as printable
// text only, and a long word is cut short.
TEST(runscript, a_message_shows_the_file_escaped_and_short)
{
    const std::string lines[] = {
        "1 key \x1b]0;title\x07",
        std::string("1 key \x1b[2J") + '\0' + "x",
        "1 \x9b" + std::string(3000, 'a'),
        "recording 1 zem \r\x1b[1A" + std::string(3000, 'b'),
        "1 key " + std::string(3000, '\x1b'),
    };
    for (const std::string& line : lines) {
        std::string why;
        EXPECT_FALSE(read(line + "\n", why));
        EXPECT_LT(why.size(), 200u) << why;
        for (const char c : why)
            EXPECT_TRUE(c >= ' ' && c <= '~') << why;
    }
}

// A script written by hand has no header; it still reads.
TEST(runscript, a_script_without_header_reads)
{
    std::string why;
    const std::optional<runscript> run = read("# steer\n12 key left\n20 key A 65\n", why);
    ASSERT_TRUE(run) << why;
    EXPECT_FALSE(run->header);
    ASSERT_EQ(run->events.size(), 2u);
    EXPECT_EQ(run->events[1].bytes, "AA");
    EXPECT_EQ(run->lastpulse(), 21);
}

}
