#include "hall/ratelimit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;
const ratelimit::clock::time_point start = ratelimit::clock::time_point {} + 1h;

struct send {
    std::string address;
    std::chrono::seconds at;
    int wait;  // what take answers: 0 to take it, else the seconds to wait
};

// At most two a minute from one address: a send is taken once the oldest
// of the two before it is a minute old, and the wait says when that is.
TEST(HallRateLimit, TakesAtMostTheRateInAnyMinute)
{
    ratelimit sends(2);
    const send table[] = {
        { "a", 0s, 0 },
        { "a", 10s, 0 },
        { "a", 20s, 40 },
        { "b", 20s, 0 },     // another address counts alone
        { "a", 59s, 1 },
        { "a", 60s, 0 },     // the first is a minute old
        { "a", 61s, 9 },
        { "a", 130s, 0 },
        { "a", 131s, 0 },
        { "a", 131s, 59 },
    };
    for (const send& s : table)
        EXPECT_EQ(sends.take(s.address, start + s.at), s.wait) << s.address << " at " << s.at.count() << " s";
}

TEST(HallRateLimit, NoneIsTakenAtAnyPace)
{
    ratelimit sends(0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(sends.take("a", start), 0);
}

}
