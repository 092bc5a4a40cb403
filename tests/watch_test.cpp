#include "app/zem.h"
#include "app/zemwindow.h"
#include "game/gamestate.h"
#include "game/gameview.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/keycodes.h"
#include "platform/sdl/text.h"
#include "runs/runscript.h"
#include "support/settingsfolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Two games: the first steered a little and lost with 200 points, its
// "GAME OVER" from pulse 413; the title again, and a second game from pulse
// 500 that is lost at 987, before the run's end at 1000.
constexpr std::string_view two_games = "2 key 32\n40 key up\n90 key left\n500 key 32\n540 key right\n1000 end\n";
constexpr long last_pulse = 1000;
constexpr long first_game = 2;
constexpr long second_game = 500;

const std::string window_name = "zem ver." ZEM_VERSION;

runscript tworun()
{
    std::string_view text = two_games;
    std::string why;
    std::optional<runscript> run = readrun([&]() -> std::optional<std::string_view> { return std::exchange(text, {}); }, why);
    EXPECT_TRUE(run) << why;
    return *run;
}

// What a watch shows at a pulse: the game's state and the window's pixels.
struct shown {
    std::string state;
    std::size_t pixels;

    bool operator==(const shown&) const = default;
};

shown showing(const BWindow& window, long pulse)
{
    const BBitmap& content = window.content();
    const std::string_view pixels(static_cast<const char*>(content.Bits()), content.BitsLength());
    return { gamestate(pulse, *dynamic_cast<const gameview*>(window.ChildAt(0))),
        std::hash<std::string_view> {}(pixels) };
}

// What watching from the start shows at every pulse, 0 before the first.
std::vector<shown> fromstart()
{
    settingsfolder settings;
    headless::enable(desktoptext);
    runsession session;
    session.watch = tworun();
    zem application(std::move(session));
    zemwindow* window = openwindow<zemwindow>();
    std::vector<shown> shown_at;
    for (long pulse = 0; pulse <= last_pulse; ++pulse) {
        if (pulse > 0) {
            headless::pulse(window);
            headless::dispatchapp();
        }
        shown_at.push_back(showing(*window, pulse));
    }
    application.PostMessage(B_QUIT_REQUESTED);
    headless::dispatchapp();
    return shown_at;
}

// The program watching the run of two games on the headless platform, and
// what watching it from the start showed.
class watch : public ::testing::Test {
protected:
    // Watched once for all the cases, in a program of its own that ends before theirs start.
    static void SetUpTestSuite() { expected = fromstart(); }

    void SetUp() override
    {
        headless::enable(desktoptext);
        runsession session;
        session.watch = tworun();
        application = std::make_unique<zem>(std::move(session));
        window = openwindow<zemwindow>();
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        application->PostMessage(B_QUIT_REQUESTED);
        headless::dispatchapp();
    }

    const gameview& view() const { return *dynamic_cast<gameview*>(window->ChildAt(0)); }

    shown now(long pulse) const { return showing(*window, pulse); }

    void key(const std::string& bytes)
    {
        headless::presskey(window, bytes);
        headless::dispatchapp();
    }

    void pulse()
    {
        headless::pulse(window);
        headless::dispatchapp();
    }

    std::string title() const { return window->Title(); }

    settingsfolder settings;
    std::unique_ptr<zem> application;
    zemwindow* window { nullptr };
    static std::vector<shown> expected;
};

std::vector<shown> watch::expected;

// A jump forward, back, to the end and to the start shows what watching from
// the start shows at that pulse, its state and its pixels alike.
TEST_F(watch, a_jump_shows_what_watching_from_the_start_shows_there)
{
    for (const long target : { 700L, 250L, 1L, 999L, 0L, 413L, 412L }) {
        window->watchto(target);
        EXPECT_EQ(now(target), expected[static_cast<std::size_t>(target)]) << "after a jump to " << target;
    }
    key(std::string(1, B_END));
    EXPECT_EQ(now(last_pulse), expected.back());
    EXPECT_EQ(title(), window_name + " - watched 1000/1000, the run is over");
    key(std::string(1, B_HOME));
    EXPECT_EQ(now(0), expected.front());
    EXPECT_EQ(title(), window_name + " - watching 0/1000 at 1x");
    pulse();
    EXPECT_EQ(now(1), expected[1]);
}

// N goes on to where each game starts, then to the run's end.
TEST_F(watch, next_game_goes_to_each_game_start_then_to_the_end)
{
    for (const long start : { first_game, second_game, last_pulse }) {
        key("n");
        EXPECT_EQ(now(start), expected[static_cast<std::size_t>(start)]);
        EXPECT_EQ(view().playing(), start != last_pulse);
    }
}

// Paused, the watch stands still and Right steps it one pulse; the speeds
// double up to 8x and halve back to 1x, and the title says each, and a
// pause the window's losing the keyboard brings.
TEST_F(watch, pause_steps_and_speeds_show_in_the_title)
{
    key("n");
    key("p");
    EXPECT_EQ(title(), window_name + " - watching 2/1000 at 1x, paused");
    pulse();
    EXPECT_EQ(now(2).state, expected[2].state);
    key(std::string(1, B_RIGHT_ARROW));
    EXPECT_EQ(now(3).state, expected[3].state);
    EXPECT_EQ(title(), window_name + " - watching 3/1000 at 1x, paused");
    key("p");
    for (const auto& [press, speed, period] : { std::tuple { B_UP_ARROW, "2x", 50000 }, { B_UP_ARROW, "4x", 25000 },
             { B_UP_ARROW, "8x", 12500 }, { B_UP_ARROW, "8x", 12500 }, { B_DOWN_ARROW, "4x", 25000 } }) {
        key(std::string(1, press));
        EXPECT_EQ(title(), window_name + " - watching 3/1000 at " + speed);
        EXPECT_EQ(window->PulseRate(), period);
    }
    pulse();
    EXPECT_EQ(now(4), expected[4]);
    // A window that loses the keyboard pauses the game watched, and says so.
    headless::activate(window, false);
    EXPECT_EQ(title(), window_name + " - watching 4/1000 at 4x, paused");
}

}
