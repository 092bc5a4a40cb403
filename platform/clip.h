#pragma once

#include "platform/geometry.h"
#include "platform/types.h"

#include <vector>

// A rectangle of whole pixels, right and bottom inclusive.
struct irect {
    int32 left { 0 };
    int32 top { 0 };
    int32 right { -1 };
    int32 bottom { -1 };

    bool empty() const { return left > right || top > bottom; }
};

irect toirect(BRect r);
irect intersect(irect a, irect b);
// The smallest rectangle holding both.
irect unite(irect a, irect b);
// The parts of a that lie outside b: at most four rectangles.
std::vector<irect> subtract(irect a, irect b);
