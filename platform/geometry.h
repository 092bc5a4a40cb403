#pragma once

// A point in a view's or window's coordinates.
struct BPoint {
    float x { 0 };
    float y { 0 };
};

// A rectangle whose right and bottom edges are inclusive: (0, 0, 352, 400)
// covers 353 by 401 pixels.
struct BRect {
    float left { 0 };
    float top { 0 };
    float right { -1 };
    float bottom { -1 };

    constexpr BRect() = default;
    constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) { }

    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    constexpr bool IsValid() const { return left <= right && top <= bottom; }
    constexpr bool Contains(BPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }

    // Moves the top-left corner to (x, y), keeping the size.
    constexpr void OffsetTo(float x, float y)
    {
        right += x - left;
        bottom += y - top;
        left = x;
        top = y;
    }
};
