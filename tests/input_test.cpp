/*
 * Calls the view's key and mouse hooks and checks the fields they may change: the direction asked
 * for on the board, the next state and the timer. Each test begins on the title of a freshly
 * started program, where nextstate is -1 and timer is 50. The play tests set the state by hand and
 * run no pulse, so a changed field comes from the hook just called.
 */
#include "ranking/recordview.h"
#include "platform/headless/headless.h"
#include "support/programfixture.h"

namespace {

class input : public programfixture {
protected:
    void SetUp() override { start(); }

    // Puts the game in play without running a tick, so that only the input
    // hooks change the fields.
    void playing()
    {
        view->state = 1;
        view->nextstate = 1;
    }
};

struct keycase {
    std::string bytes;
    uint8 keydir;
};

TEST_F(input, every_key_press_replaces_the_requested_direction)
{
    const keycase cases[] = {
        { "8", dir_up }, { "\x1e", dir_up },
        { "2", dir_down }, { "\x1f", dir_down },
        { "4", dir_left }, { "\x1c", dir_left },
        { "6", dir_right }, { "\x1d", dir_right },
        { "5", 0 }, { "a", 0 }, { " ", 0 }, { "\n", 0 }, { "\x1b", 0 },
        { "\xc3\xa9", 0 },  // a letter that arrives as two bytes
        { "88", 0 },
    };
    playing();
    for (const auto& c : cases) {
        // Starts from a direction that is not 0, so the cases expecting 0 show that an unknown key
        // clears the request instead of leaving it alone. "88" counts as unknown although "8"
        // alone means up.
        view->board.keydir = dir_right;
        view->KeyDown(c.bytes.data(), static_cast<int32>(c.bytes.size()));
        EXPECT_EQ(view->board.keydir, c.keydir) << "bytes " << testing::PrintToString(c.bytes);
    }
}

TEST_F(input, any_key_on_the_title_asks_for_a_game)
{
    for (const std::string bytes : { "6", "a", "\xc3\xa9" }) {
        // The title is rebuilt for each key, because the key before it has already set nextstate
        // to 1 and timer to 0.
        view->state = 0;
        view->nextstate = -1;
        view->timer = 80;
        view->KeyDown(bytes.data(), static_cast<int32>(bytes.size()));
        EXPECT_EQ(view->nextstate, 1);
        EXPECT_EQ(view->timer, 0);
    }
}

TEST_F(input, a_key_during_play_does_not_restart_the_game)
{
    playing();
    // A marker value: the title's handling would set the timer to 0, so a 7 that survives shows it
    // was not taken.
    view->timer = 7;
    key("a");
    EXPECT_EQ(view->nextstate, 1);
    EXPECT_EQ(view->timer, 7);
}

TEST_F(input, the_about_corner_has_strict_bounds)
{
    struct clickcase {
        float x, y;
        bool about;
    };
    // The corner is x above 300 and y below 50. The point 301,49 is just inside, 300,20 fails on x
    // alone and 350,50 on y alone.
    const clickcase cases[] = {
        { 301, 49, true }, { 375, 0, true },
        { 300, 20, false }, { 350, 50, false }, { 100, 20, false },
    };
    for (const auto& c : cases) {
        click(c.x, c.y);
        EXPECT_EQ(aboutwindow() != nullptr, c.about) << c.x << "," << c.y;
        // Closed before the next case, or a rejected click would still find the window of an
        // accepted one.
        if (BWindow* about = aboutwindow())
            headless::close(about);
    }
}

TEST_F(input, a_click_outside_the_corner_starts_a_game_from_the_title)
{
    click(300, 20);
    EXPECT_EQ(view->nextstate, 1);
    EXPECT_EQ(view->timer, 0);
}

TEST_F(input, a_click_in_the_corner_never_starts_a_game)
{
    click(301, 49);
    EXPECT_EQ(view->nextstate, -1);
    EXPECT_EQ(view->timer, 50);
}

TEST_F(input, at_most_one_about_window_and_a_new_one_after_closing)
{
    click(320, 10);
    BWindow* first = aboutwindow();
    ASSERT_NE(first, nullptr);
    click(320, 10);
    // The main window and one about window, so the second click added none.
    EXPECT_EQ(headless::windows().size(), 2u);
    headless::close(first);
    EXPECT_EQ(aboutwindow(), nullptr);
    click(320, 10);
    EXPECT_NE(aboutwindow(), nullptr);
}

TEST_F(input, both_hooks_are_silent_while_the_ranking_shows)
{
    view->rec->show(100);
    view->KeyDown("6", 1);
    view->MouseDown(BPoint { 320, 10 });
    view->MouseDown(BPoint { 10, 200 });
    headless::dispatchapp();
    EXPECT_EQ(view->board.keydir, 0);
    EXPECT_EQ(view->nextstate, -1);
    EXPECT_EQ(view->timer, 50);
    EXPECT_EQ(aboutwindow(), nullptr);
}

}
