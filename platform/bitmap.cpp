#include "platform/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Rows are padded to a multiple of eight pixels, as display memory often is.
constexpr int32 row_alignment = 8;

int32 pixelcount(float low, float high)
{
    return std::max(0, static_cast<int32>(std::floor(high)) - static_cast<int32>(std::floor(low)) + 1);
}

std::atomic<uint64> lastserial { 0 };

}

BBitmap::BBitmap(BRect bounds, color_space space, bool, bool)
    : m_bounds(bounds)
    , m_space(space)
    , m_width(pixelcount(bounds.left, bounds.right))
    , m_height(pixelcount(bounds.top, bounds.bottom))
    , m_rowpixels((m_width + row_alignment - 1) / row_alignment * row_alignment)
    , m_pixels(static_cast<std::size_t>(m_rowpixels) * m_height, 0)
{
}

BBitmap::identity::identity()
    : value(++lastserial)
{
}

uint32* BBitmap::writeto(int32 x, int32 y, int32 width, int32 height)
{
    m_changes.parts.add({ x, y, x + width - 1, y + height - 1 });
    return m_pixels.data() + static_cast<std::size_t>(y) * m_rowpixels + x;
}

void BBitmap::drawn() const
{
    ++m_draws;
    m_changes.whole = false;
    m_changes.parts.clear();
}
