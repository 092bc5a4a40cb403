/*
 * Types a name into a recordview key by key, without a window or a running program, and checks the
 * name, the typing flag and the ranking file. The constructor has already entered a score of
 * 20000, which beats the default best of 10000, so the entry being typed is records[0]. Keys go
 * through KeyDown as raw bytes. The fifteenth character or Enter completes the name, and that is
 * the moment the file is written.
 */
#include "platform/headless/headless.h"
#include "platform/sdl/text.h"
#include "ranking/recordview.h"
#include "ranking/rankingfile.h"
#include "support/settingsfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct headlessplatform {
    headlessplatform() { headless::enable(desktoptext); }
};

// A lone ranking view with the default ranking and a new best score of
// 20000 whose name is being typed.
class nameentry : public ::testing::Test {
protected:
    nameentry() { view.setrecord(20000); }

    void key(const std::string& bytes) { view.KeyDown(bytes.data(), static_cast<int32>(bytes.size())); }
    void keys(const std::vector<std::string>& presses)
    {
        for (const std::string& bytes : presses) {
            key(bytes);
        }
    }
    std::string name() const { return view.records[0].name; }
    std::string filebytes() const
    {
        std::ifstream in(settings.rankingfile(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Members are built in this order, so the headless platform, the settings folder and the
    // random numbers are all there before the view is made, and they outlive it.
    headlessplatform platform;
    settingsfolder settings;
    randomsequence randoms;
    recordview view { BRect(50, 80, 324, 418), randoms };
};

struct typingcase {
    const char* what;
    std::vector<std::string> presses;
    std::string name;
    bool ended;
};

// Splits a text into one press per character, because a key of more than one byte is ignored.
const std::vector<std::string> letters(const std::string& text)
{
    std::vector<std::string> presses;
    for (char c : text) {
        presses.push_back(std::string(1, c));
    }
    return presses;
}

}

TEST_F(nameentry, keys_edit_the_name_at_its_end)
{
    // The name is always fifteen characters once it is ended, padded with spaces if need be; an
    // unended one stays as short as typed. The NUL key is built by count, since the literal "\0"
    // would make a string without any bytes.
    const typingcase cases[] = {
        { "fifteen characters end it", letters("ABCDEFGHIJKLMNO"), "ABCDEFGHIJKLMNO", true },
        { "Enter on an empty name gives fifteen spaces", { "\n" }, std::string(15, ' '), true },
        { "Enter pads two letters with spaces", { "a", "b", "\n" }, "ab" + std::string(13, ' '), true },
        { "backspace on an empty name", { "\b" }, "", false },
        { "backspace after three letters", { "a", "b", "c", "\b" }, "ab", false },
        { "a leading space stays", { " ", "x" }, " x", false },
        { "tilde is the last printable character", { "~" }, "~", false },
        { "cursor keys, tab, escape and delete",
            { "\x1c", "\x1d", "\x1e", "\x1f", "\t", "\x1b", "\x7f", "\r", std::string(1, '\0') }, "", false },
        { "a byte from 0x80 up", { "\xe9" }, "", false },
        { "keys of more than one byte", { "\xc3\xa9", "ab", "\n\n" }, "", false },
    };
    for (const typingcase& c : cases) {
        // Each case a new best score over the default ranking.
        fs::remove_all(settings.rankingfile().parent_path());
        // With the file of the case before removed, this goes back to the default ranking, so that
        // 20000 is first again and the typing starts afresh.
        view.readrecord();
        view.setrecord(20000);
        keys(c.presses);
        EXPECT_EQ(name(), c.name) << c.what;
        EXPECT_EQ(view.typing, c.ended ? 0 : 1) << c.what;
    }
}

TEST_F(nameentry, the_file_is_written_once_at_the_key_that_completes_the_name)
{
    // Fourteen characters, one short of a full name, so nothing may be written yet.
    keys(letters("ABCDEFGHIJKLMN"));
    EXPECT_FALSE(fs::exists(settings.rankingfile()));
    key("O");
    ranking expected;
    loadranking(expected);
    EXPECT_EQ(expected[0].score, 20000);
    EXPECT_STREQ(expected[0].name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(filebytes(), composeranking(view.records));

    // The file is removed so that a second write, by a late key or a pulse, would show as a new
    // file.
    fs::remove(settings.rankingfile());
    keys({ "P", "\n", "\b" });
    for (int i = 0; i < 60; i++) {
        view.pulse();
    }
    EXPECT_FALSE(fs::exists(settings.rankingfile()));
}

TEST_F(nameentry, keys_after_the_entry_change_nothing_and_keep_the_panel)
{
    key("\n");
    keys({ "a", "\b", "\n" });
    EXPECT_EQ(name(), std::string(15, ' '));
    EXPECT_FALSE(view.IsHidden());
}

TEST_F(nameentry, a_failed_write_keeps_the_entry_in_the_ranking)
{
    // A plain file takes the place of the settings folder, so the save cannot make the folder it
    // needs. The entry has to survive in memory all the same.
    std::ofstream(settings.rankingfile().parent_path()) << "in the way";
    ::testing::internal::CaptureStderr();
    keys({ "Z", "\n" });
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("the ranking was not saved"), std::string::npos) << report;
    EXPECT_EQ(view.records[0].score, 20000);
    EXPECT_EQ(name(), "Z" + std::string(14, ' '));
    EXPECT_EQ(view.typing, 0);
    EXPECT_FALSE(view.IsHidden());
}
