#include "runs/runplayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

runevent key(long pulse, const std::string& bytes)
{
    return { .pulse = pulse, .what = runevent::kind::key, .bytes = bytes };
}

runevent click(long pulse, float x, float y)
{
    return { .pulse = pulse, .what = runevent::kind::click, .where = { x, y } };
}

runevent expose(long pulse)
{
    return { .pulse = pulse, .what = runevent::kind::expose };
}

// Plays the run pulse by pulse, as long as it lasts, writing down what each
// pulse was handed and where the player says the run is over.
std::vector<std::string> played(const runscript& run)
{
    std::vector<std::string> seen;
    std::string now;
    runplayer player(run, {
        .key = [&](const std::string& bytes) { now += "key " + bytes + ";"; },
        .click = [&](BPoint where) { now += "click " + std::to_string(static_cast<int>(where.x)) + ","
                                        + std::to_string(static_cast<int>(where.y)) + ";"; },
        .expose = [&] { now += "expose;"; },
    });
    for (long pulse = 1; !player.over(pulse - 1); ++pulse) {
        now = std::to_string(pulse) + ":";
        player.before(pulse);
        seen.push_back(now + (player.over(pulse) ? " over" : ""));
    }
    return seen;
}

// Each event reaches the game before its own pulse and no other, those of
// one pulse in the order they were handled, and the run is over at its end
// line's pulse, however long after the last event it comes.
TEST(runplayer, hands_each_event_before_its_pulse_and_ends_at_the_end_line)
{
    runscript run;
    run.events = { key(1, "a"), click(1, 10, 20), key(1, "b"), expose(3), key(4, "c") };
    run.end = 6;
    EXPECT_EQ(played(run), (std::vector<std::string> { "1:key a;click 10,20;key b;", "2:", "3:expose;",
                               "4:key c;", "5:", "6: over" }));
}

}
