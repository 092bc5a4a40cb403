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
    bool operator==(const irect&) const = default;
};

irect toirect(BRect r);
irect intersect(irect a, irect b);
// The smallest rectangle holding both.
irect unite(irect a, irect b);
// The device pixels of a rectangle of content pixels shown at a whole
// factor, and the content pixels that hold a rectangle of device pixels.
irect scaleup(irect r, int32 factor);
irect scaledown(irect r, int32 factor);
// The parts of a that lie outside b: at most four rectangles.
std::vector<irect> subtract(irect a, irect b);

// An area as a few rectangles: one that overlaps another is merged with it
// into the box around both, and past a handful all become one box, so the
// area is never less than what was added and stays cheap to walk.
class region final {
public:
    void add(irect r);
    void add(const region& other);
    void clear() { m_parts.clear(); }
    bool empty() const { return m_parts.empty(); }
    const std::vector<irect>& parts() const { return m_parts; }

private:
    std::vector<irect> m_parts;
};
