#pragma once

#include "platform/application.h"
#include "platform/headless/headless.h"
#include "ranking/rankingfile.h"
#include "ranking/recordview.h"
#include "support/programfixture.h"
#include "support/otheruser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

// The whole program on the headless platform, brought quickly to the end of
// a game whose score enters the ranking, where the player types a name.
class rankedgame : public programfixture {
protected:
    // Plays a game that ends with this score and waits for the panel that
    // asks for a name.
    void endgamewith(int32 score)
    {
        key("a");
        pulses(1);
        ASSERT_EQ(view->state, 1);
        view->left = 0;
        view->score = score;
        view->board.player.die = 1;
        for (int i = 0; i < 200 && view->rec->IsHidden(); ++i) {
            pulses(1);
        }
        ASSERT_FALSE(view->rec->IsHidden());
        ASSERT_EQ(view->rec->typing, 1);
    }

    // Types the name and Enter, which saves the ranking, as root or as
    // another user, and says what standard error got meanwhile.
    std::string entername(const std::string& name, bool asotheruser = false)
    {
        ::testing::internal::CaptureStderr();
        for (char c : name) {
            key(std::string(1, c));
        }
        {
            std::optional<otheruser> user;
            if (asotheruser)
                user.emplace();
            key("\n");
        }
        return ::testing::internal::GetCapturedStderr();
    }

    // The player quits and starts the game again.
    void restart()
    {
        application->PostMessage(B_QUIT_REQUESTED);
        headless::dispatchapp();
        application.reset();
        start();
    }

    static void expectoneline(const std::string& report, const std::string& reason)
    {
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        EXPECT_EQ(report.rfind("zem: the ranking was not saved: ", 0), 0u) << report;
        EXPECT_NE(report.find(reason), std::string::npos) << report;
    }
};
