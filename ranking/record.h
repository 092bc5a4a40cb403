#pragma once

#include "platform/types.h"

// One line of the ranking: a score and a name of at most 15 characters.
struct record {
    int32 score { 0 };
    char name[16] {};
};

constexpr int ranking_size = 10;
