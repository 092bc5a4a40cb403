// A settings folder that cannot take the ranking: the game goes on, the new
// entry stays in the ranking until the program ends, the old file is left as
// it was, and one line on standard error says why.
#include "tests/fault/filebytes.h"
#include "tests/fault/rankedgame.h"
#include "support/tinydisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string oldranking()
{
    std::string text(ranking_header);
    for (int i = 0; i < ranking_size; ++i) {
        text += std::to_string(1000 * (ranking_size - i)) + " old\n";
    }
    return text;
}

class unwritable : public rankedgame {
protected:
    // The entry stays through the rest of the game's cycle and the next game.
    void expectplayon(int32 score, int index)
    {
        const std::string name = "Ann" + std::string(12, ' ');
        for (int i = 0; i < 300 && view->state != -1; ++i) {
            pulses(1);
        }
        ASSERT_EQ(view->state, -1) << "the title cycle came back to the ranking";
        EXPECT_FALSE(view->rec->IsHidden());
        EXPECT_EQ(view->rec->records[index].score, score);
        EXPECT_STREQ(view->rec->records[index].name, name.c_str());
        key("x");
        pulses(2);
        key("x");
        pulses(20);
        EXPECT_EQ(view->state, 1) << "a new game runs";
        EXPECT_EQ(view->rec->records[index].score, score);
        EXPECT_STREQ(view->rec->records[index].name, name.c_str());
    }
};

}

TEST_F(unwritable, a_read_only_settings_folder_keeps_the_old_file_and_the_game_goes_on)
{
    settings.writeranking(oldranking());
    const fs::path folder = settings.rankingfile().parent_path();
    // The file itself is anyone's to write: only the folder stands in the way.
    // The group bits count too, as the other user keeps root's group.
    using fs::perms;
    fs::permissions(settings.rankingfile(), perms::owner_read | perms::owner_write | perms::group_read
            | perms::group_write | perms::others_read | perms::others_write);
    fs::permissions(settings.path(), perms::owner_all | perms::group_exec | perms::others_exec);
    fs::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec
            | perms::others_read | perms::others_exec);
    start();
    endgamewith(20000);
    const std::string report = entername("Ann", true);
    fs::permissions(folder, perms::owner_all);
    expectoneline(report, "cannot create a temporary file");
    EXPECT_NE(report.find("Permission denied"), std::string::npos) << report;
    EXPECT_EQ(filebytes(settings.rankingfile()), oldranking());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary file stays";
    expectplayon(20000, 0);
}

TEST_F(unwritable, a_file_where_the_settings_folder_should_be_is_left_as_it_was)
{
    const fs::path folder = settings.rankingfile().parent_path();
    std::ofstream(folder, std::ios::binary) << "someone else's file\n";
    start();
    endgamewith(5500);
    expectoneline(entername("Ann"), "Not a directory");
    EXPECT_EQ(filebytes(folder), "someone else's file\n");
    expectplayon(5500, 5);
}

TEST_F(unwritable, a_full_disk_keeps_the_old_file_and_the_game_goes_on)
{
    const fs::path folder = settings.rankingfile().parent_path();
    tinydisk disk(folder);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(disk.error())
                     << "); a full disk is tested only where mounting is allowed";
    settings.writeranking(oldranking());
    disk.fill();
    start();
    endgamewith(20000);
    expectoneline(entername("Ann"), "No space left on device");
    EXPECT_EQ(filebytes(settings.rankingfile()), oldranking());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3)
        << "the old file, the filler and the lock, no temporary file";
    expectplayon(20000, 0);
}

TEST_F(unwritable, folders_made_for_a_save_that_fails_go_again)
{
    // Room for the disk's own folder and two more.
    tinydisk disk(settings.path() / "disk", "nr_inodes=3");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(disk.error()) << ")";
    setenv("XDG_CONFIG_HOME", (settings.path() / "disk" / "a" / "b").c_str(), 1);
    start();
    endgamewith(20000);
    expectoneline(entername("Ann"), "cannot make the folder " + (settings.path() / "disk" / "a" / "b" / "Nolv").string());
    EXPECT_TRUE(fs::is_empty(settings.path() / "disk"));
    expectplayon(20000, 0);
}

namespace {

// The settings folder below the test's, this many bytes long, in names of at
// most 239 bytes.
fs::path longfolder(const fs::path& base, std::size_t length)
{
    fs::path folder = base;
    while (folder.native().size() < length) {
        folder /= std::string(std::min<std::size_t>(239, length - folder.native().size() - 1), 'd');
    }
    return folder;
}

}

TEST_F(unwritable, a_settings_path_too_long_for_the_system_makes_no_folder)
{
    // 21 names of 239 bytes, far past the system's limit; and a path whose
    // folders would fit while the temporary file's name beside the ranking
    // would not.
    for (const std::size_t length : { settings.path().native().size() + 21 * 240, std::size_t { PATH_MAX } - 20 }) {
        const fs::path config = longfolder(settings.path(), length);
        // Set once the fonts are found, whose library reads the same variable.
        start();
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        endgamewith(20000);
        expectoneline(entername("Ann"), "File name too long");
        EXPECT_TRUE(fs::is_empty(settings.path())) << config.native().size() << " bytes";
        expectplayon(20000, 0);
        application.reset();
    }
}
