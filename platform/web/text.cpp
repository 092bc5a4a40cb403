#include "platform/web/text.h"

#include "platform/web/typeface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* face_files[] = { ZEM_PAGE_PLAIN_FACE, ZEM_PAGE_BOLD_FACE };

[[noreturn]] void facemissing(const char* file)
{
    std::fprintf(stderr, "zem: the page has no usable face %s\n", file);
    std::exit(2);
}

typeface loadface(const char* file)
{
    std::ifstream in(file, std::ios::binary);
    typeface face(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
    if (!face.usable())
        facemissing(file);
    return face;
}

const typeface& faceof(BFont::face face)
{
    static const typeface faces[] = { loadface(face_files[0]), loadface(face_files[1]) };
    return faces[face == BFont::face::bold ? 1 : 0];
}

// Whole pixel sizes, as the desktop opens its faces.
float pixels(float size)
{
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
