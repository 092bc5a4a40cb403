/*
 * Does whole-pixel rectangle arithmetic with inclusive edges, hence the ones added and subtracted
 * throughout. Rectangles that don't meet intersect to an empty one, which subtract and region test
 * for. A region uses intersect and unite to keep its parts from overlapping.
 */
#include "platform/clip.h"

#include <algorithm>
#include <cmath>

irect toirect(BRect r)
{
    return { static_cast<int32>(std::lround(r.left)), static_cast<int32>(std::lround(r.top)),
        static_cast<int32>(std::lround(r.right)), static_cast<int32>(std::lround(r.bottom)) };
}

irect intersect(irect a, irect b)
{
    return { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
}

irect unite(irect a, irect b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
        std::max(a.bottom, b.bottom) };
}

irect scaleup(irect r, int32 factor)
{
    if (r.empty())
        return {};
    // The last pixel's far edge counts: at factor 3, pixels 1 to 2 become 3 to 8.
    return { r.left * factor, r.top * factor, (r.right + 1) * factor - 1, (r.bottom + 1) * factor - 1 };
}

namespace {

int32 floordiv(int32 a, int32 b)
{
    // Division truncates toward zero, so an inexact negative quotient drops by one: -1 over 3
    // gives -1, not 0.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

}

irect scaledown(irect r, int32 factor)
{
    if (r.empty())
        return {};
    return { floordiv(r.left, factor), floordiv(r.top, factor), floordiv(r.right, factor), floordiv(r.bottom, factor) };
}

std::vector<irect> subtract(irect a, irect b)
{
    const irect overlap = intersect(a, b);
    if (overlap.empty())
        return { a };
    std::vector<irect> parts;
    const auto keep = [&parts](irect r) {
        if (!r.empty())
            parts.push_back(r);
    };
    // The strips above and below take a's full width, the side ones just the overlap's rows, so no
    // pixel comes twice.
    keep({ a.left, a.top, a.right, overlap.top - 1 });
    keep({ a.left, overlap.bottom + 1, a.right, a.bottom });
    keep({ a.left, overlap.top, overlap.left - 1, overlap.bottom });
    keep({ overlap.right + 1, overlap.top, a.right, overlap.bottom });
    return parts;
}

namespace {

// More rectangles than a pulse of play draws apart: the sprites and the score.
constexpr std::size_t max_parts = 16;

}

void region::add(irect r)
{
    if (r.empty())
        return;
    for (auto part = m_parts.begin(); part != m_parts.end();) {
        if (intersect(*part, r).empty()) {
            ++part;
            continue;
        }
        r = unite(r, *part);
        m_parts.erase(part);
        // The grown box may now reach parts already passed, so the search starts over.
        part = m_parts.begin();
    }
    m_parts.push_back(r);
    // A seventeenth part folds them all into one box, which may cover pixels never added.
    if (m_parts.size() > max_parts) {
        irect all;
        for (const irect& part : m_parts)
            all = unite(all, part);
        m_parts.assign(1, all);
    }
}

void region::add(const region& other)
{
    for (const irect& part : other.m_parts)
        add(part);
}
