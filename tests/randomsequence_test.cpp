#include "platform/randomsequence.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The C library's random(), never seeded in this process, is the sequence
// the game's runs were recorded with.
TEST(randomsequence, gives_the_numbers_of_the_unseeded_c_library_random)
{
    randomsequence numbers;
    for (int i = 0; i < 1000000; ++i)
        ASSERT_EQ(numbers.next(), random()) << "number " << i;
}

TEST(randomsequence, counts_the_numbers_drawn)
{
    randomsequence numbers;
    EXPECT_EQ(numbers.drawn(), 0);
    for (int i = 0; i < 40; ++i)
        numbers.next();
    EXPECT_EQ(numbers.drawn(), 40);
}

// Two sequences start alike and go on apart: drawing from one leaves the other.
TEST(randomsequence, each_sequence_stands_where_its_own_draws_left_it)
{
    randomsequence first;
    randomsequence second;
    const int32 head = first.next();
    for (int i = 0; i < 100; ++i)
        second.next();
    randomsequence fresh;
    EXPECT_EQ(fresh.next(), head);
    EXPECT_EQ(second.drawn(), 100);
    EXPECT_EQ(first.next(), fresh.next());
}

}
