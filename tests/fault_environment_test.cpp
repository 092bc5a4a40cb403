// A player's machine as it may be: no font, a ranking file the game cannot
// read, a settings folder whose name has spaces and letters beyond ASCII.
#include "tests/fault/filebytes.h"
#include "support/otheruser.h"
#include "tests/fault/rankedgame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class environment : public rankedgame {
protected:
    // A ranking file in a folder of the user's own, as the user "nobody"
    // has it when the tests run as root.
    void userranking(const std::string& bytes)
    {
        settings.writeranking(bytes);
        if (geteuid() != 0)
            return;
        for (const fs::path& mine : { settings.path(), settings.rankingfile().parent_path(), settings.rankingfile() }) {
            ASSERT_EQ(chown(mine.c_str(), 65534, 65534), 0) << mine;
        }
    }
};

constexpr int32 new_best = 20000;

// A death test's child ends with exit, so no destructor removes the settings
// folder that it made for itself; a handler at exit does.
fs::path dyingfolder;

void removedyingfolder()
{
    std::error_code ignored;
    fs::remove_all(dyingfolder, ignored);
}

std::string oneentry(int32 score, const std::string& name)
{
    return std::string(ranking_header) + std::to_string(score) + " " + name + "\n";
}

}

TEST_F(environment, without_a_font_the_game_names_the_package_to_install)
{
    // A fresh process, so that no font is loaded already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path config = settings.path() / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    EXPECT_EXIT(
        {
            dyingfolder = settings.path();
            std::atexit(removedyingfolder);
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            start();
            pulses(60);
        },
        ::testing::ExitedWithCode(2), "^zem: no sans-serif font found; install the package fonts-roboto-unhinted \\(or fonts-liberation2\\)\n$");
}

TEST_F(environment, a_folder_in_place_of_the_ranking_file_gives_the_default_ranking_and_stays)
{
    fs::create_directories(settings.rankingfile() / "inside");
    start();
    EXPECT_EQ(view->hiscore, 10000);
    endgamewith(new_best);
    expectoneline(entername("Ann"), "cannot read " + settings.rankingfile().string() + ": Is a directory");
    EXPECT_TRUE(fs::is_directory(settings.rankingfile() / "inside"));
    EXPECT_EQ(view->rec->records[0].score, new_best) << "the entry stays in the ranking";
}

TEST_F(environment, a_ranking_file_the_user_may_not_read_is_neither_read_nor_written_over)
{
    const std::string old = oneentry(30000, "hidden");
    userranking(old);
    const fs::path folder = settings.rankingfile().parent_path();
    fs::permissions(settings.rankingfile(), fs::perms::none);
    std::string report;
    {
        otheruser user;
        start();
        EXPECT_EQ(view->hiscore, 10000) << "the default ranking";
        endgamewith(new_best);
        report = entername("Ann");
    }
    expectoneline(report, "cannot read " + settings.rankingfile().string() + ": Permission denied");
    fs::permissions(settings.rankingfile(), fs::perms::owner_read);
    EXPECT_EQ(filebytes(settings.rankingfile()), old) << "the ranking it could not read is still there";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
        << "the file and the lock, no temporary file";
}

TEST_F(environment, a_read_only_ranking_file_is_read_and_left_as_it_was)
{
    const std::string old = oneentry(30000, "frozen");
    userranking(old);
    fs::permissions(settings.rankingfile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string report;
    {
        otheruser user;
        start();
        EXPECT_EQ(view->hiscore, 30000);
        endgamewith(new_best);
        report = entername("Ann");
    }
    expectoneline(report, "cannot write to " + settings.rankingfile().string());
    EXPECT_EQ(filebytes(settings.rankingfile()), old);
}

TEST_F(environment, a_settings_folder_with_spaces_and_accents_keeps_the_ranking)
{
    const fs::path folder = settings.path() / "Mes réglages" / "Spiele für Zoë";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    start();
    endgamewith(new_best);
    EXPECT_EQ(entername("Ann"), "");
    EXPECT_EQ(filebytes(folder / "Nolv" / "zem.dat"), composeranking(view->rec->records));
    restart();
    EXPECT_EQ(view->hiscore, new_best);
    EXPECT_STREQ(view->rec->records[0].name, ("Ann" + std::string(12, ' ')).c_str());
}
