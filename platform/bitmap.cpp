#include "platform/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Rows are padded to a multiple of eight pixels, as display memory often is.
constexpr int32 row_alignment = 8;

int32 pixelcount(float low, float high)
{
    return std::max(0, static_cast<int32>(std::floor(high)) - static_cast<int32>(std::floor(low)) + 1);
}

std::atomic<uint64> lastserial { 0 };

}

// From calloc: a large picture's pixels are pages the system hands out
// zeroed, resident only once drawn, so a picture replaced before anything is
// drawn into it costs no memory.
BBitmap::heappixels BBitmap::zeroed(std::size_t count)
{
    auto* first = static_cast<uint32*>(std::calloc(count == 0 ? 1 : count, sizeof(uint32)));
    if (!first)
        throw std::bad_alloc();
    return heappixels(first);
}

BBitmap::BBitmap(BRect bounds, color_space space, bool, bool)
    : m_bounds(bounds)
    , m_space(space)
    , m_width(pixelcount(bounds.left, bounds.right))
    , m_height(pixelcount(bounds.top, bounds.bottom))
    , m_rowpixels((m_width + row_alignment - 1) / row_alignment * row_alignment)
    , m_pixels(zeroed(static_cast<std::size_t>(m_rowpixels) * m_height))
{
}

BBitmap::BBitmap(const BBitmap& other)
    : m_bounds(other.m_bounds)
    , m_space(other.m_space)
    , m_width(other.m_width)
    , m_height(other.m_height)
    , m_rowpixels(other.m_rowpixels)
    , m_pixels(zeroed(static_cast<std::size_t>(other.m_rowpixels) * other.m_height))
    , m_draws(other.m_draws)
    , m_changes(other.m_changes)
{
    std::memcpy(m_pixels.get(), other.m_pixels.get(), static_cast<std::size_t>(BitsLength()));
}

BBitmap& BBitmap::operator=(const BBitmap& other)
{
    if (this != &other)
        *this = BBitmap(other);
    return *this;
}

BBitmap::identity::identity()
    : value(++lastserial)
{
}

uint32* BBitmap::writeto(int32 x, int32 y, int32 width, int32 height)
{
    m_changes.parts.add({ x, y, x + width - 1, y + height - 1 });
    return m_pixels.get() + static_cast<std::size_t>(y) * m_rowpixels + x;
}

void BBitmap::drawn() const
{
    ++m_draws;
    m_changes.whole = false;
    m_changes.parts.clear();
}
