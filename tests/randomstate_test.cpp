/*
 * Checks that a randomstate, when its scope ends, puts the C library's random() back where it
 * stood, so that 50 or 7 draws made meanwhile do not shift later numbers.
 */
#include "platform/randomstate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<long> draw(int count)
{
    std::vector<long> numbers;
    for (int i = 0; i < count; ++i)
        numbers.push_back(random());
    return numbers;
}

TEST(randomstate, numbers_drawn_while_it_is_kept_leave_the_sequence_as_it_was)
{
    draw(40);  // somewhere past the table's first turn
    std::vector<long> coming;
    {
        const randomstate kept;
        coming = draw(50);
    }
    {
        const randomstate kept;
        draw(7);
    }
    EXPECT_EQ(draw(50), coming);
}

}
