/*
 * Checks when pulses fall due and which views get them. The schedule tests feed pulsetimer made-up
 * times in microseconds: setperiod starts the grid, deadline says when to wake, and take is
 * repeated until it returns false, claiming one due pulse a call. The last test sends pulses
 * through a headless window and counts them in the views.
 */
#include "platform/headless/headless.h"
#include "platform/pulse.h"
#include "platform/sdl/text.h"
#include "platform/view.h"
#include "platform/window.h"

#include <gtest/gtest.h>

namespace {

constexpr bigtime_t tenth = 100000;
constexpr bigtime_t minute = 60000000;

// Runs the schedule over virtual time, as a window's thread does: it wakes at
// each deadline, plus wake_late, and each pulse handler takes busy.
int pulsesin(bigtime_t span, bigtime_t wakelate, bigtime_t busy)
{
    pulsetimer timer;
    bigtime_t now = 0;
    timer.setperiod(tenth, now);
    int pulses = 0;
    while (true) {
        // When handlers have run past the next deadline the wake-up is immediate; without the max,
        // time would go backwards.
        now = std::max(now, timer.deadline() + wakelate);
        if (now > span)
            return pulses;
        while (timer.take(now)) {
            ++pulses;
            // The busy time counts inside the loop, so a pulse that falls due during a handler is
            // taken in the same wake-up.
            now += busy;
        }
    }
}

TEST(pulse, a_tenth_of_a_second_rate_gives_600_pulses_a_minute)
{
    EXPECT_NEAR(pulsesin(minute, 0, 0), 600, 1);
}

TEST(pulse, late_wake_ups_and_slow_handlers_do_not_make_the_pulse_drift)
{
    EXPECT_NEAR(pulsesin(minute, 3000, 0), 600, 1);
    EXPECT_NEAR(pulsesin(minute, 0, 70000), 600, 1);
    // The first wake-up is at 120 ms and its handlers end at 215, 310, 405, 500 and 595 ms. Each
    // gains 5 ms on the grid until the next deadline, 600, is ahead again.
    EXPECT_NEAR(pulsesin(minute, 20000, 95000), 600, 1);
}

TEST(pulse, a_handler_slower_than_a_period_is_caught_up_on_the_same_grid)
{
    pulsetimer timer;
    timer.setperiod(tenth, 0);
    // At 250 ms the pulses of 100 and 200 ms are due; the third is due at 300, which stays the
    // deadline.
    EXPECT_TRUE(timer.take(250000));
    EXPECT_TRUE(timer.take(250000));
    EXPECT_FALSE(timer.take(250000));
    EXPECT_EQ(timer.deadline(), 300000);
}

TEST(pulse, after_a_long_stall_the_schedule_starts_afresh_instead_of_bursting)
{
    pulsetimer timer;
    timer.setperiod(tenth, 0);
    int burst = 0;
    // After an hour's gap one pulse is given, and the next is due a period after now instead of on
    // the old grid.
    while (timer.take(3600 * 1000000LL))
        ++burst;
    EXPECT_EQ(burst, 1);
    EXPECT_EQ(timer.deadline(), 3600 * 1000000LL + tenth);
}

TEST(pulse, a_rate_of_zero_stops_the_pulse)
{
    pulsetimer timer;
    timer.setperiod(tenth, 0);
    timer.setperiod(0, 0);
    EXPECT_FALSE(timer.running());
    EXPECT_FALSE(timer.take(minute));
}

class counter final : public BView {
public:
    counter(BRect frame, uint32 flags)
        : BView(frame, "counter", 0, flags)
    {
    }
    void Pulse() override { ++pulses; }
    int pulses { 0 };
};

TEST(pulse, goes_to_every_visible_view_that_asked_for_it)
{
    headless::enable(desktoptext);
    auto* window = new BWindow(BRect(0, 0, 99, 99), "pulse", B_TITLED_WINDOW, 0);
    auto* asks = new counter(BRect(0, 0, 99, 99), B_WILL_DRAW | B_PULSE_NEEDED);
    auto* silent = new counter(BRect(0, 0, 9, 9), B_WILL_DRAW);
    auto* hidden = new counter(BRect(10, 10, 19, 19), B_PULSE_NEEDED);
    // Asks for pulses and is not hidden itself; its hidden parent is enough to keep them away.
    auto* inhidden = new counter(BRect(0, 0, 5, 5), B_PULSE_NEEDED);
    asks->AddChild(silent);
    asks->AddChild(hidden);
    hidden->AddChild(inhidden);
    window->AddChild(asks);
    window->Show();
    window->SetPulseRate(tenth);
    hidden->Hide();
    // Pulses are sent by hand, so two calls give a count of two whatever the rate.
    headless::pulse(window);
    headless::pulse(window);
    EXPECT_EQ(window->PulseRate(), tenth);
    EXPECT_EQ(asks->pulses, 2);
    EXPECT_EQ(silent->pulses, 0);
    EXPECT_EQ(hidden->pulses, 0);
    EXPECT_EQ(inhidden->pulses, 0);
    headless::close(window);
}

}
