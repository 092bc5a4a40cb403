// The desktop's choice of the windows' scale, and the small file that keeps
// the chosen scale and full screen between runs.
#include "platform/sdl/scalechoice.h"
#include "platform/settings.h"
#include "support/settingsfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Width and height of the unscaled window, from which the fit cases take their numbers: twice it
// is 752 by 952, so 952 usable rows give 2 and 951 give 1.
constexpr extent main_window { 376, 476 };

// One desktop and the scale expected on it. An extent left as {} is zero by zero: for the frame it
// adds nothing, for the usable area nothing fits and the scale stays at 1.
struct fitcase {
    const char* name;
    extent frame;
    extent usable;
    int32 scale;
};

TEST(scalechoice, the_largest_whole_factor_at_which_the_window_and_its_frame_fit_the_usable_area)
{
    // The frame counts against the usable area too: at scale 2 the window takes 952 rows, and a
    // frame of 40 makes 992, over the 990 there are, so the answer is 1. The last cases hold the
    // ends of the range: 8000 by 8000 would take more than 8 but gives 8, and a desktop too small
    // for even one whole window still gives 1.
    const fitcase cases[] = {
        { "1920x1080 less a panel, with a title bar", { 2, 30 }, { 1920, 1050 }, 2 },
        { "1920x1080, nothing known of the frame", {}, { 1920, 1080 }, 2 },
        { "exactly twice the window's height", {}, { 1920, 952 }, 2 },
        { "one pixel short of it", {}, { 1920, 951 }, 1 },
        { "a frame that takes the room", { 0, 40 }, { 1920, 990 }, 1 },
        { "3840x2160", { 2, 30 }, { 3840, 2130 }, 4 },
        { "the width decides", {}, { 1000, 4000 }, 2 },
        { "a desktop larger than eight times", {}, { 8000, 8000 }, 8 },
        { "a desktop smaller than the window", {}, { 300, 300 }, 1 },
        { "a display that says nothing", {}, {}, 1 },
    };
    for (const fitcase& c : cases)
        EXPECT_EQ(fittingscale(main_window, c.frame, c.usable), c.scale) << c.name;
}

// A null "asked" means that ZEM_SCALE is not set, which differs from an empty one: the empty text
// is refused with a warning.
struct choicecase {
    const char* asked;
    std::optional<int32> kept;
    int32 scale;
    const char* warning;  // a part of it; empty for none
};

TEST(scalechoice, zem_scale_comes_first_then_the_kept_scale_then_the_fitting_one_never_larger_than_fits)
{
    const int32 fitting = 3;
    // The two kinds of bad request fall back differently. A number in range but too large goes to
    // the fitting scale even when another is kept ("8" with 2 kept gives 3), while text that is no
    // whole number from 1 to 8 counts as not asked, so the kept scale decides ("0" with 2 kept
    // gives 2). A kept scale that is too large is cut without a word: 5 becomes 3.
    const choicecase cases[] = {
        { nullptr, std::nullopt, 3, "" },
        { nullptr, 2, 2, "" },
        { nullptr, 5, 3, "" },
        { "1", std::nullopt, 1, "" },
        { "3", 1, 3, "" },
        { "03", std::nullopt, 3, "" },
        { "4", std::nullopt, 3, "zem: ZEM_SCALE=4 does not fit the desktop; using 3, the largest that fits" },
        { "8", 2, 3, "ZEM_SCALE=8 does not fit the desktop; using 3" },
        { "9", std::nullopt, 3, "zem: ZEM_SCALE=9 is not a whole number from 1 to 8; using 3" },
        { "0", 2, 2, "ZEM_SCALE=0 is not a whole number from 1 to 8; using 2" },
        { "-2", std::nullopt, 3, "ZEM_SCALE=-2 is not" },
        { "2.5", std::nullopt, 3, "ZEM_SCALE=2.5 is not" },
        { " 2", std::nullopt, 3, "ZEM_SCALE= 2 is not" },
        { "2x", 1, 1, "ZEM_SCALE=2x is not a whole number from 1 to 8; using 1" },
        { "", std::nullopt, 3, "ZEM_SCALE= is not" },
        { "99999999999", std::nullopt, 3, "ZEM_SCALE=99999999999 is not" },
    };
    for (const choicecase& c : cases) {
        const std::string name = c.asked ? std::string("ZEM_SCALE=\"") + c.asked + "\"" : "no ZEM_SCALE";
        const scalechoice chosen = choosescale(c.asked, c.kept, fitting);
        EXPECT_EQ(chosen.scale, c.scale) << name;
        // No warning has to be compared as a whole, since a search for an empty string succeeds in
        // every text.
        if (*c.warning == 0)
            EXPECT_EQ(chosen.warning, "") << name;
        else
            EXPECT_NE(chosen.warning.find(c.warning), std::string::npos) << name << ": " << chosen.warning;
    }
}

// An empty optional stands for damaged text, which is not the same as playersettings {}, the
// defaults that an empty text gives.
struct textcase {
    const char* text;
    std::optional<playersettings> settings;
};

TEST(settingsfile, its_text_gives_the_settings_or_nothing_when_damaged)
{
    // Lines may come in either order, be left out, or lack the last line feed; what is left out
    // keeps its default. A single bad line refuses the whole text, and so do a doubled space, a
    // blank line or a carriage return.
    const textcase cases[] = {
        { "scale auto\nfullscreen no\n", playersettings {} },
        { "scale 3\nfullscreen yes\n", playersettings { 3, true } },
        { "fullscreen yes\nscale 8", playersettings { 8, true } },
        { "scale 2\nfullscreen no\nrecord no\n", playersettings { 2, false, false } },
        { "record yes\n", playersettings {} },
        { "scale 1\n", playersettings { 1, false } },
        { "", playersettings {} },
        { "scale 9\nfullscreen no\n", std::nullopt },
        { "scale 0\n", std::nullopt },
        { "scale 2.0\n", std::nullopt },
        { "scale  2\n", std::nullopt },
        { "fullscreen maybe\n", std::nullopt },
        { "fullscreen\n", std::nullopt },
        { "record off\n", std::nullopt },
        { "zoom 2\n", std::nullopt },
        { "scale 2\n\nfullscreen no\n", std::nullopt },
        { "scale 2\r\nfullscreen no\r\n", std::nullopt },
        { "\x89PNG\r\n", std::nullopt },
    };
    for (const textcase& c : cases)
        EXPECT_EQ(parsesettings(c.text), c.settings) << c.text;
}

TEST(settingsfile, what_is_written_reads_back_the_same)
{
    // The last settings have no scale and recording off, so the text must be able to say both that
    // the scale is automatic and that a default was turned off.
    for (const playersettings& settings : { playersettings {}, playersettings { 1, false }, playersettings { 8, true },
             playersettings { std::nullopt, false, false } })
        EXPECT_EQ(parsesettings(formatsettings(settings)), settings) << formatsettings(settings);
}

// The file's bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string, so a comparison with expected text fails instead of throwing.
std::string fileat(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The player takes scale 2, then full screen.
void choosescaletwofullscreen()
{
    // Two separate changes, so the second has to keep what the first one set.
    changesettings([](playersettings& settings) { settings.scale = 2; });
    changesettings([](playersettings& settings) { settings.fullscreen = true; });
}

TEST(settingsfile, it_lies_beside_the_ranking_and_keeps_what_changed)
{
    settingsfolder folder;
    EXPECT_EQ(settingsfile().parent_path(), folder.rankingfile().parent_path());
    readsettings();
    EXPECT_EQ(keptsettings(), playersettings {});
    choosescaletwofullscreen();
    EXPECT_EQ(fileat(settingsfile()), "scale 2\nfullscreen yes\nrecord yes\n");
    // Read again, so that the settings compared come from the file and not from what the changes
    // left in memory.
    readsettings();
    EXPECT_EQ(keptsettings(), (playersettings { 2, true }));
}

// Something already standing where the settings file belongs, and what must be left of it after
// the player's changes.
struct keptcase {
    const char* what;
    // Puts what stands in the settings file's place; "target" is where a
    // link leads.
    void (*place)(const std::filesystem::path& target);
    const char* copy;  // the name beside the old file that keeps its bytes
    bool saved;        // the new settings stand
};

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next step reads it. No folder is made for it.
void writeat(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// Bytes are copied aside only when they are not valid settings. The copy takes its name from the
// file the link leads to, hence target.bak, and a taken name leads on to the next number, hence
// zem.conf.bak.2.
const keptcase kept_cases[] = {
    { "a link to settings kept elsewhere",
        [](const std::filesystem::path& target) {
            writeat(target, "scale 3\nfullscreen no\n");
            std::filesystem::create_symlink(target, settingsfile());
        },
        nullptr, true },
    { "a link to a file that is no settings",
        [](const std::filesystem::path& target) {
            writeat(target, "someone's notes\n");
            std::filesystem::create_symlink(target, settingsfile());
        },
        "target.bak", true },
    { "a link to a pipe",
        [](const std::filesystem::path& target) {
            // Opening a pipe to read normally waits for a writer, and there is none here, so the
            // save has to give up instead of reading it.
            mkfifo(target.c_str(), 0600);
            std::filesystem::create_symlink(target, settingsfile());
        },
        nullptr, false },
    { "a damaged file whose first copy's name is taken",
        [](const std::filesystem::path&) {
            writeat(settingsfile(), "someone's notes\n");
            writeat(settingsfile().string() + ".bak", "an older copy\n");
        },
        "zem.conf.bak.2", true },
};

TEST(settingsfile, what_stands_in_its_place_is_kept_as_the_ranking_is)
{
    for (const keptcase& c : kept_cases) {
        settingsfolder folder;
        std::filesystem::create_directories(settingsfile().parent_path());
        c.place(folder.path() / "target");
        // The link is resolved before anything is saved. Finding the same path afterwards shows
        // that the save went through the link and did not put a plain file in its place.
        const std::filesystem::path old = std::filesystem::canonical(settingsfile());
        // Only a regular file is read here, since reading the pipe would block the test itself.
        const std::string before = std::filesystem::is_regular_file(old) ? fileat(old) : "";
        readsettings();
        // Capturing starts after the read, as reading a damaged file prints a line of its own;
        // what is checked is only what the changes say.
        testing::internal::CaptureStderr();
        choosescaletwofullscreen();
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.saved) {
            EXPECT_EQ(said, "") << c.what;
            EXPECT_EQ(fileat(settingsfile()), "scale 2\nfullscreen yes\nrecord yes\n") << c.what;
        } else {
            EXPECT_NE(said.find("the settings were not saved: cannot read"), std::string::npos) << c.what << ": " << said;
            EXPECT_TRUE(std::filesystem::is_fifo(old)) << c.what;
        }
        EXPECT_EQ(std::filesystem::canonical(settingsfile()), old) << c.what << ": a link stays a link";
        if (c.copy)
            EXPECT_EQ(fileat(old.parent_path() / c.copy), before) << c.what;
        else
            EXPECT_FALSE(std::filesystem::exists(old.string() + ".bak")) << c.what;
    }
}

// What another program did to the file between zem's read and the player's choice, and what must
// come of it.
struct othercase {
    const char* what;
    const char* written;  // what another program leaves in the file; nullptr: nothing
    bool removed;         // it removes the file instead
    const char* after;    // the file once the player chose scale 2
    playersettings kept;
    bool copied;  // the other program's bytes are kept beside the file
};

// The choice is laid over the file as it now stands, not over what was read at the start: "record
// no" survives although zem had read "record yes". When the file already says scale 2 its text
// stays as it is, with its own order of lines and no fullscreen line added.
const othercase other_cases[] = {
    { "nobody", nullptr, false, "scale 2\nfullscreen no\nrecord yes\n", { 2, false, true }, false },
    { "recording turned off", "scale auto\nfullscreen no\nrecord no\n", false, "scale 2\nfullscreen no\nrecord no\n",
        { 2, false, false }, false },
    { "full screen asked, lines left out", "fullscreen yes\n", false, "scale 2\nfullscreen yes\nrecord yes\n",
        { 2, true, true }, false },
    { "the same scale, lines in its own order", "record no\nscale 2\n", false, "record no\nscale 2\n",
        { 2, false, false }, false },
    { "the file removed", nullptr, true, "scale 2\nfullscreen no\nrecord yes\n", { 2, false, true }, false },
    { "notes of its own", "someone's notes\n", false, "scale 2\nfullscreen no\nrecord yes\n", { 2, false, true },
        true },
};

// The file read at the start says scale 1; another program then writes it
// (through a new file, as editors do) or removes it while zem runs, and the
// player chooses scale 2.
TEST(settingsfile, a_change_goes_over_what_another_program_wrote_meanwhile)
{
    for (const othercase& c : other_cases) {
        settingsfolder folder;
        std::filesystem::create_directories(settingsfile().parent_path());
        writeat(settingsfile(), "scale 1\nfullscreen no\nrecord yes\n");
        readsettings();
        // Written beside the settings file, so that the rename stays within one file system and
        // swaps the whole file in one step.
        const std::filesystem::path written = settingsfile().string() + ".new";
        if (c.written) {
            writeat(written, c.written);
            std::filesystem::rename(written, settingsfile());
        }
        if (c.removed)
            std::filesystem::remove(settingsfile());
        testing::internal::CaptureStderr();
        changesettings([](playersettings& settings) { settings.scale = 2; });
        // Nothing is printed, not even when the other program's notes are moved to a copy.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(fileat(settingsfile()), c.after) << c.what;
        EXPECT_EQ(keptsettings(), c.kept) << c.what;
        const std::filesystem::path copy = settingsfile().string() + ".bak";
        EXPECT_EQ(std::filesystem::exists(copy), c.copied) << c.what;
        // A case marked as copied must have its written text set, since a null pointer cannot be
        // compared with a string.
        if (c.copied) {
            EXPECT_EQ(fileat(copy), c.written) << c.what;
        }
    }
}

TEST(settingsfile, a_damaged_file_is_ignored_with_one_line_on_standard_error)
{
    settingsfolder folder;
    std::filesystem::create_directories(settingsfile().parent_path());
    // The first line is valid by itself; the defaults expected below show that it is dropped along
    // with the bad one.
    std::ofstream(settingsfile()) << "scale 2\nfullscreen sometimes\n";
    testing::internal::CaptureStderr();
    readsettings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(keptsettings(), playersettings {});
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
}

}
