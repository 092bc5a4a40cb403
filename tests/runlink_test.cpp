#include "platform/linkcode.h"
#include "runs/runfile.h"
#include "runs/runlink.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace {

const std::string address = "https://example.org/zem/";

// A recording of a few keys.
std::string recording()
{
    std::string text = "recording 1 zem " ZEM_VERSION "\nscale 1\n";
    for (int place = 0; place < 10; ++place)
        text += "rank 0 nobody\n";
    return text + "2 key 32\n40 key up\n90 key left\n500 key 32\n540 key right\n1000 end\n";
}
const std::string script = recording();

std::string linkof(const std::string& text)
{
    std::string why;
    const std::optional<std::string> link = runlink(address, text, why);
    EXPECT_TRUE(link) << why;
    return link.value_or("");
}

// What reading the text as a file of the link's name says, or "" when it reads.
std::string fileverdict(const std::string& text)
{
    std::string why;
    return readrunbytes(link_run_name, text.size(), text, why) ? "" : why;
}

std::string linkverdict(const std::string& link)
{
    std::string why;
    return readrunlink(link, why) ? "" : why;
}

TEST(runlink, base64url_takes_every_byte_there_and_back)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    for (std::size_t length = 0; length <= 4; ++length)
        EXPECT_EQ(frombase64url(base64url(bytes.substr(0, length))), bytes.substr(0, length));
    EXPECT_EQ(frombase64url(base64url(bytes)), bytes);
    EXPECT_EQ(base64url("\xfb\xff"), "-_8");
}

// The link starts with the page's address, holds the run in its fragment,
// and reads back to the run the text is.
TEST(runlink, a_link_reads_back_as_its_run)
{
    const std::string link = linkof(script);
    ASSERT_TRUE(link.starts_with(address + "#run="));
    EXPECT_TRUE(isrunlink(link));
    std::string why;
    const std::optional<runscript> run = readrunlink(link, why);
    ASSERT_TRUE(run) << why;
    EXPECT_EQ(run->events.size(), 5u);
    EXPECT_EQ(run->lastpulse(), 1000);
}

// A link whose run is damaged, or that is cut short or broken within its
// run, says what the text it still holds says as a file: a damaged line by
// its number, or a text cut short. (Cut in the checksum at its very end, it
// still holds the whole run, which plays.)
TEST(runlink, a_damaged_link_says_what_a_damaged_file_says)
{
    std::string damaged = script;
    damaged.replace(damaged.find("40 key"), 6, "40 kye");
    EXPECT_EQ(linkverdict(linkof(damaged)), fileverdict(damaged));
    EXPECT_EQ(linkverdict(linkof(damaged)), "the link:14: unknown event 'kye' (key, click, expose or end)");
    const std::string link = linkof(script);
    const std::size_t code = link.find('#') + 5;
    for (const std::size_t cut : { code, code + 7, (code + link.size()) / 2 }) {
        const std::string verdict = linkverdict(link.substr(0, cut));
        EXPECT_TRUE(verdict.starts_with("the link:")) << cut << " " << verdict;
    }
    EXPECT_EQ(linkverdict(link.substr(0, link.size() - 4) + "!!!!"), linkverdict(link.substr(0, link.size() - 4)));
}

// A link that inflates beyond any run is refused by its size, unread.
TEST(runlink, a_link_larger_than_any_run_is_refused_by_its_size)
{
    const std::string huge(runtext_limit + 10, '#');
    uLongf size = compressBound(static_cast<uLong>(huge.size()));
    std::string bytes(size, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(bytes.data()), &size, reinterpret_cast<const Bytef*>(huge.data()),
                  static_cast<uLong>(huge.size())),
        Z_OK);
    bytes.resize(size);
    EXPECT_EQ(linkverdict(address + "#run=" + base64url(bytes)), "the link: is larger than 64 MB, more than any run");
}

// A run of random keys compresses too little for a link, and says so.
TEST(runlink, a_run_too_long_for_a_link_says_so)
{
    std::mt19937 random(26);
    std::string text;
    for (long pulse = 1; pulse <= 4000; ++pulse)
        text += std::to_string(pulse) + " key " + std::to_string(random() % 256) + "\n";
    std::string why;
    EXPECT_FALSE(runlink(address, text, why));
    EXPECT_TRUE(why.starts_with("the run is too long for a link (")) << why;
}

}
