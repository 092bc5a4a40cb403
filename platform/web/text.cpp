/*
 * Measures and draws text by choosing one of two typefaces and passing it the text with a rounded
 * size, so a measurement and a drawing at the same size agree.
 */
#include "platform/web/text.h"

#include "platform/web/faces.h"
#include "platform/web/typeface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

typeface loadface(std::span<const unsigned char> bytes, const char* name)
{
    typeface face(bytes);
    if (!face.usable()) {
        std::fprintf(stderr, "zem: the page's %s face is no usable font\n", name);
        std::exit(2);
    }
    return face;
}

const typeface& faceof(BFont::face face)
{
    // Both faces load on the first call, so either one being unusable ends the program then.
    static const typeface faces[] = { loadface(pagefaces::plain, "plain"), loadface(pagefaces::bold, "bold") };
    return faces[face == BFont::face::bold ? 1 : 0];
}

// Whole pixel sizes, as the desktop opens its faces.
float pixels(float size)
{
    // 14.4 becomes 14, and 0.3 becomes 1.
    return std::max(1.0f, std::round(size));
}

}

float measuretext(BFont::face face, float size, const std::string& text)
{
    return static_cast<float>(faceof(face).measure(text, pixels(size)));
}

glyphrun rendertext(BFont::face face, float size, const std::string& text)
{
    return faceof(face).render(text, pixels(size));
}
