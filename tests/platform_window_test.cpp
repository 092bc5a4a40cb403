/*
 * Drives windows, views and the application through the headless back end and checks where input
 * and messages end up. A test builds a window, injects clicks, keys or a close request, and reads
 * back what the recording views wrote into the fixture's log, while subclasses of the window and
 * application count the hooks called on them. The fixture chooses the back end before a test makes
 * its first window and afterwards deletes the windows still open. Posted messages wait until
 * dispatchapp or Run serves them, so those tests post first and look at the counts after.
 */
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/sdl/text.h"
#include "platform/view.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct event {
    std::string view;
    BPoint where;
    std::string bytes;
};

class loggedview final : public BView {
public:
    // The log is held by reference and must outlive the view; deleted may be null when a test does
    // not watch for destruction.
    loggedview(BRect frame, const char* name, std::vector<event>& log, bool* deleted = nullptr)
        : BView(frame, name, 0, B_WILL_DRAW)
        , m_log(log)
        , m_deleted(deleted)
    {
    }
    ~loggedview() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    void MouseDown(BPoint where) override { m_log.push_back({ Name(), where, {} }); }
    // The string is built from count, not from a terminator, so a wrong count would show up in the
    // logged bytes.
    void KeyDown(const char* bytes, int32 count) override { m_log.push_back({ Name(), {}, std::string(bytes, count) }); }

private:
    std::vector<event>& m_log;
    bool* m_deleted { nullptr };
};

class closable final : public BWindow {
public:
    explicit closable(bool agree)
        : BWindow(BRect(0, 0, 99, 99), "closable", B_TITLED_WINDOW, B_NOT_RESIZABLE)
        , m_agree(agree)
    {
    }
    // Counts each request, so a test can tell a refusal from a window that was never asked.
    bool QuitRequested() override
    {
        ++asked;
        return m_agree;
    }
    int asked { 0 };
    bool m_agree { true };
};

class app final : public BApplication {
public:
    app()
        : BApplication("application/x-vnd.test")
    {
    }
    void AboutRequested() override { ++abouts; }
    int abouts { 0 };
};

class window : public ::testing::Test {
protected:
    window() { headless::enable(desktoptext); }
    // Runs before log is destroyed, so views that hold a reference to it go first.
    ~window() override
    {
        for (BWindow* open : headless::windows())
            delete open;
    }
    std::vector<event> log;
};

TEST_F(window, a_click_goes_to_the_topmost_visible_view_under_it_in_that_views_coordinates)
{
    auto* win = new BWindow(BRect(50, 25, 425, 500), "mouse", B_TITLED_WINDOW, 0);
    auto* back = new loggedview(BRect(0, 0, 375, 475), "back", log);
    auto* first = new loggedview(BRect(50, 80, 324, 418), "first", log);
    auto* second = new loggedview(BRect(100, 100, 199, 199), "second", log);
    auto* hidden = new loggedview(BRect(0, 0, 49, 49), "hidden", log);
    back->AddChild(first);
    back->AddChild(second);
    back->AddChild(hidden);
    win->AddChild(back);
    win->Show();
    // This view covers the point (10, 10) and was added last, so without this call it would take
    // the first click instead of back.
    hidden->Hide();
    headless::click(win, BPoint { 10, 10 });
    headless::click(win, BPoint { 60, 90 });
    // Inside both first and second; second was added later and so lies on top. It gets 150 - 100 =
    // 50 and 120 - 100 = 20.
    headless::click(win, BPoint { 150, 120 });
    // A frame includes its right and bottom edges: (324, 418) is still first's, and one pixel
    // further on each axis falls through to back.
    headless::click(win, BPoint { 324, 418 });
    headless::click(win, BPoint { 325, 419 });
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].view, "back");
    EXPECT_EQ(log[1].view, "first");
    EXPECT_EQ(log[1].where.x, 10);
    EXPECT_EQ(log[1].where.y, 10);
    EXPECT_EQ(log[2].view, "second");
    EXPECT_EQ(log[2].where.x, 50);
    EXPECT_EQ(log[2].where.y, 20);
    EXPECT_EQ(log[3].view, "first");
    EXPECT_EQ(log[4].view, "back");
}

TEST_F(window, a_click_outside_every_view_reaches_none)
{
    auto* win = new BWindow(BRect(0, 0, 99, 99), "empty corner", B_TITLED_WINDOW, 0);
    win->AddChild(new loggedview(BRect(0, 0, 49, 49), "small", log));
    win->Show();
    headless::click(win, BPoint { 80, 80 });
    EXPECT_TRUE(log.empty());
}

TEST_F(window, a_key_goes_to_the_focus_view_with_its_bytes_and_their_count)
{
    auto* win = new BWindow(BRect(0, 0, 99, 99), "keys", B_TITLED_WINDOW, 0);
    auto* a = new loggedview(BRect(0, 0, 99, 99), "a", log);
    auto* b = new loggedview(BRect(0, 0, 9, 9), "b", log);
    a->AddChild(b);
    win->AddChild(a);
    win->Show();
    // No view has the focus yet, so this key is dropped and the log ends with two entries, not
    // three.
    headless::presskey(win, "x");
    a->MakeFocus(true);
    headless::presskey(win, "\xC3\xA9");
    b->MakeFocus(true);
    headless::presskey(win, "\x1e");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].view, "a");
    EXPECT_EQ(log[0].bytes, "\xC3\xA9");
    EXPECT_EQ(log[1].view, "b");
    EXPECT_EQ(log[1].bytes, "\x1e");
    EXPECT_EQ(win->CurrentFocus(), b);
    EXPECT_FALSE(a->IsFocus());
}

TEST_F(window, a_window_that_refuses_to_quit_stays_open)
{
    auto* win = new closable(false);
    win->Show();
    headless::close(win);
    EXPECT_EQ(win->asked, 1);
    EXPECT_EQ(headless::findwindow("closable"), win);
}

TEST_F(window, a_window_that_agrees_to_quit_closes_and_deletes_its_views)
{
    bool deleted = false;
    auto* win = new closable(true);
    win->AddChild(new loggedview(BRect(0, 0, 9, 9), "v", log, &deleted));
    win->Show();
    headless::close(win);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(headless::findwindow("closable"), nullptr);
}

TEST_F(window, an_about_request_calls_about_requested_on_the_application)
{
    app application;
    application.PostMessage(B_ABOUT_REQUESTED);
    EXPECT_EQ(application.abouts, 0);
    EXPECT_TRUE(headless::dispatchapp());
    EXPECT_EQ(application.abouts, 1);
    // An empty queue is no reason to stop: dispatchapp still returns true and the count stays at
    // one.
    EXPECT_TRUE(headless::dispatchapp());
    EXPECT_EQ(application.abouts, 1);
}

TEST_F(window, a_quit_request_closes_every_window_and_ends_the_application)
{
    app application;
    auto* first = new closable(true);
    auto* second = new BWindow(BRect(0, 0, 9, 9), "second", B_TITLED_WINDOW, 0);
    first->Show();
    second->Show();
    application.PostMessage(B_QUIT_REQUESTED);
    // Queued behind the quit request, so it is still unserved when the application ends and abouts
    // stays 0.
    application.PostMessage(B_ABOUT_REQUESTED);
    EXPECT_FALSE(headless::dispatchapp());
    EXPECT_TRUE(headless::windows().empty());
    EXPECT_EQ(application.abouts, 0);
    EXPECT_FALSE(headless::dispatchapp());
}

TEST_F(window, a_window_that_refuses_keeps_the_application_running)
{
    app application;
    auto* stubborn = new closable(false);
    stubborn->Show();
    application.PostMessage(B_QUIT_REQUESTED);
    EXPECT_TRUE(headless::dispatchapp());
    EXPECT_EQ(stubborn->asked, 1);
    EXPECT_EQ(headless::windows().size(), 1u);
}

TEST_F(window, run_serves_the_posted_messages_and_returns_at_quit)
{
    app application;
    application.PostMessage(B_ABOUT_REQUESTED);
    application.PostMessage(B_QUIT_REQUESTED);
    application.Run();
    EXPECT_EQ(application.abouts, 1);
    EXPECT_FALSE(headless::dispatchapp());
}

TEST_F(window, without_an_application_there_is_nothing_to_dispatch)
{
    EXPECT_FALSE(headless::dispatchapp());
}

}

// A program runs on the back end it chose first: the same one chosen again
// changes nothing, another one, or the headless one with another text, ends
// the program with a line that says so.
TEST(backendchoice, a_second_back_end_ends_the_program)
{
    headless::enable(desktoptext);
    const backend& first = currentbackend();
    headless::enable(desktoptext);
    EXPECT_EQ(&currentbackend(), &first);
    static constexpr backend other {};
    // EXPECT_DEATH runs the statement in a child process, so this one keeps its back end for the
    // check below.
    EXPECT_DEATH(choosebackend(other), "a second back end was chosen");
    // Shares the measuring function and differs in the second member alone, which is enough to
    // count as another text.
    const textops othertext { desktoptext.measure, nullptr };
    EXPECT_DEATH(headless::enable(othertext), "chosen again with another text");
}
