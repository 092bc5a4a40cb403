#include "platform/bitmap.h"

#include <algorithm>
#include <cmath>

namespace {

// Rows are padded to a multiple of eight pixels, as display memory often is.
constexpr int32 row_alignment = 8;

int32 pixelcount(float low, float high)
{
    return std::max(0, static_cast<int32>(std::floor(high)) - static_cast<int32>(std::floor(low)) + 1);
}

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
