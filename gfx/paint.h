#pragma once

#include "gfx/cgpat.h"
#include "platform/bitmap.h"

namespace gfx {

// A rectangle of a picture opened for writing, row by row. Opened on a
// bitmap, only the rectangle counts as changed, so only it goes to the screen.
class area final {
public:
    area(uint32* first, int32 rowlength)
        : m_first(first)
        , m_rowlength(rowlength)
    {
    }
    area(BBitmap& bitmap, int32 x, int32 y, int32 width, int32 height);

    uint32* row(int32 r) const { return m_first + r * m_rowlength; }

private:
    uint32* m_first;
    int32 m_rowlength;
};

// Paints a pattern's set pixels in one colour; clear pixels keep what lies
// beneath. The caller keeps the square inside the picture: at a pixel of a
// picture whose rows are rowlength pixels apart, or in an area.
void pic16(uint32* pixel, int32 rowlength, const cgpat16& pattern, int32 color);
void pic28(uint32* pixel, int32 rowlength, const cgpat28& pattern, int32 color);
void pic16(const area& square, const cgpat16& pattern, int32 color);
void pic28(const area& square, const cgpat28& pattern, int32 color);

// Copies a rectangle of pixels between two bitmaps of one size; an empty
// rectangle copies nothing.
void copybm(const BBitmap& source, BBitmap& target, int32 x, int32 y, int32 w, int32 h);

}
