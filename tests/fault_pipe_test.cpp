// Standard error as a shell may leave it: a pipe whose reader is gone. The
// one line a failed save writes there fails in its turn, and the game goes on
// with the entry in its ranking.
#include "platform/limits.h"
#include "tests/fault/rankedgame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

TEST_F(rankedgame, a_failed_save_while_standard_error_is_a_closed_pipe_leaves_the_game_running)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A folder in the ranking file's place: the save fails.
    std::filesystem::create_directories(settings.rankingfile() / "inside");
    EXPECT_EXIT(
        {
            // What the desktop does first when it starts.
            ignorewritesignals();
            int ends[2];
            if (pipe(ends) != 0)
                std::_Exit(3);
            close(ends[0]);
            dup2(ends[1], STDERR_FILENO);
            start();
            endgamewith(20000);
            for (const char c : std::string("Ann\n"))
                key(std::string(1, c));
            pulses(10);
            std::_Exit(view->rec->records[0].score == 20000 ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}
