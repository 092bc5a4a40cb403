#pragma once

#include "platform/clip.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <cstddef>
#include <cstdlib>
#include <memory>

enum color_space : uint32 {
    B_RGB32 = 8,   // 32-bit pixels: bytes blue, green, red, unused (0x00RRGGBB read as a word)
    B_RGBA32 = 9,  // the same with alpha in the last byte (0xAARRGGBB), 0 clear to 255 opaque
};

// An off-screen picture of 32-bit pixels. Rows may be padded: callers step
// from row to row by BytesPerRow, never by the width.
//
// The bitmap keeps what changed in it since it was last drawn into a view,
// so that drawing it again where it stands copies only that. Writing through
// Bits or row counts as changing the whole picture; a painter that changes a
// part writes through writeto, which names the part.
class BBitmap final {
public:
    BBitmap(BRect bounds, color_space space, bool acceptsviews = false, bool needscontiguous = false);
    BBitmap(const BBitmap& other);
    BBitmap& operator=(const BBitmap& other);
    BBitmap(BBitmap&&) = default;
    BBitmap& operator=(BBitmap&&) = default;

    BRect Bounds() const { return m_bounds; }
    color_space ColorSpace() const { return m_space; }
    void* Bits()
    {
        m_changes.whole = true;
        return m_pixels.get();
    }
    const void* Bits() const { return m_pixels.get(); }
    int32 BitsLength() const { return m_rowpixels * m_height * static_cast<int32>(sizeof(uint32)); }
    int32 BytesPerRow() const { return m_rowpixels * static_cast<int32>(sizeof(uint32)); }

    // Pixel dimensions, from the inclusive bounds.
    int32 width() const { return m_width; }
    int32 height() const { return m_height; }
    uint32* row(int32 y)
    {
        m_changes.whole = true;
        return m_pixels.get() + static_cast<std::size_t>(y) * m_rowpixels;
    }
    const uint32* row(int32 y) const { return m_pixels.get() + static_cast<std::size_t>(y) * m_rowpixels; }
    // The pixel at (x, y), for writing a width by height rectangle from it,
    // rows BytesPerRow apart; only that rectangle counts as changed.
    uint32* writeto(int32 x, int32 y, int32 width, int32 height);

    // For the drawing into views: the bitmap's identity (a copy is another
    // bitmap), how often it was drawn, and what changed since the last time.
    struct changes {
        bool whole { true };
        region parts;
    };
    uint64 serial() const { return m_serial.value; }
    uint64 draws() const { return m_draws; }
    const changes& changed() const { return m_changes; }
    // It was just drawn: nothing has changed since.
    void drawn() const;

private:
    struct identity {
        uint64 value;
        identity();
        identity(const identity&)
            : identity()
        {
        }
        identity& operator=(const identity&) { return *this; }
    };

    BRect m_bounds;
    color_space m_space { B_RGB32 };
    int32 m_width { 0 };
    int32 m_height { 0 };
    int32 m_rowpixels { 0 };
    struct freer {
        void operator()(uint32* first) const { std::free(first); }
    };
    using heappixels = std::unique_ptr<uint32[], freer>;
    static heappixels zeroed(std::size_t count);

    heappixels m_pixels;
    identity m_serial;
    mutable uint64 m_draws { 0 };
    mutable changes m_changes;
};
