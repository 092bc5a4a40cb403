#include "platform/web/text.h"

#include "platform/web/typeface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* face_files[] = { ZEM_PAGE_PLAIN_FACE, ZEM_PAGE_BOLD_FACE };

[[noreturn]] void facemissing(const char* file)
{
    std::fprintf(stderr, "zem: the page has no usable face %s\n", file);
    std::exit(2);
}

// The bytes of a file the page's data holds; none when it cannot be read.
std::vector<unsigned char> filebytes(const char* file)
{
    std::vector<unsigned char> bytes;
    if (std::FILE* in = std::fopen(file, "rb")) {
        unsigned char block[4096];
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;)
            bytes.insert(bytes.end(), block, block + got);
        std::fclose(in);
    }
    return bytes;
}

typeface loadface(const char* file)
{
    typeface face(filebytes(file));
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
