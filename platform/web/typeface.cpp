/*
 * Turns UTF-8 text into a width or a coverage bitmap with stb_truetype. Measuring and rendering
 * share one layout pass, which decodes the text, looks up the glyphs and fixes their whole-pixel
 * pen positions, so both work from the same width. Rendering then rasterises each glyph and adds
 * it to the run at its pen. Both check that the font is usable before the layout pass, which reads
 * the font without a check of its own.
 */
#include "platform/web/typeface.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The code points of valid UTF-8, as the platform hands text over.
std::vector<char32_t> codepoints(const std::string& text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length, and the mask keeps its payload bits: for 0xC3 0xA9 the
        // length is 2, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 is 0xE9.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(code);
        i += length;
    }
    return points;
}

}

// Where each glyph of a text goes: pen positions in whole pixels.
struct typeface::layout {
    float scale { 0 };
    int32 ascent { 0 };
    int32 height { 0 };
    int32 width { 0 };
    int32 origin { 0 };  // the pen's start, right of ink that reaches left of it
    std::vector<int> glyphs;
    std::vector<int32> pens;
};

typeface::typeface(std::span<const unsigned char> file)
    : m_info(std::make_unique<stbtt_fontinfo>())
{
    // stb_truetype keeps a pointer into these bytes, not a copy, so they must outlive the
    // typeface.
    const int offset = file.empty() ? -1 : stbtt_GetFontOffsetForIndex(file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(m_info.get(), file.data(), offset))
        m_info.reset();
}

// Defaulted here, where stbtt_fontinfo is a complete type, as deleting it requires.
typeface::~typeface() = default;
typeface::typeface(typeface&&) noexcept = default;
typeface& typeface::operator=(typeface&&) noexcept = default;

typeface::layout typeface::place(const std::string& text, float size) const
{
    layout l;
    l.scale = stbtt_ScaleForMappingEmToPixels(m_info.get(), size);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(m_info.get(), &ascent, &descent, &gap);
    l.ascent = static_cast<int32>(std::ceil(ascent * l.scale));
    // Descent is negative below the baseline, hence the subtraction: 900 and -200 at a scale of
    // 1/64 give 17.19, so 18 rows.
    l.height = static_cast<int32>(std::ceil((ascent - descent) * l.scale));
    // Whole-pixel advances, as a grid-fitting rasteriser gives them; the run
    // is as wide as the advances or the ink, whichever reaches further.
    int32 pen = 0;
    int32 inkleft = 0;
    int32 inkright = 0;
    int previous = 0;
    for (char32_t code : codepoints(text)) {
        const int glyph = stbtt_FindGlyphIndex(m_info.get(), static_cast<int>(code));
        // Glyph 0 is the font's missing glyph, so neither it nor the start of the text kerns what
        // follows.
        if (previous)
            pen += static_cast<int32>(std::lround(stbtt_GetGlyphKernAdvance(m_info.get(), previous, glyph) * l.scale));
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(m_info.get(), glyph, &advance, &bearing);
        int x0 = 0;
        int x1 = 0;
        stbtt_GetGlyphBitmapBox(m_info.get(), glyph, l.scale, l.scale, &x0, nullptr, &x1, nullptr);
        // A blank glyph such as a space has an empty box and counts only through its advance.
        if (x1 > x0) {
            inkleft = std::min(inkleft, pen + x0);
            inkright = std::max(inkright, pen + x1);
        }
        l.glyphs.push_back(glyph);
        l.pens.push_back(pen);
        pen += static_cast<int32>(std::lround(advance * l.scale));
        previous = glyph;
    }
    l.origin = -inkleft;
    // With ink from -2 to 9 and the pen ending at 10, the origin is 2 and the width 12.
    l.width = std::max(pen, inkright) - inkleft;
    return l;
}

int32 typeface::measure(const std::string& text, float size) const
{
    if (!usable() || text.empty())
        return 0;
    return place(text, size).width;
}

glyphrun typeface::render(const std::string& text, float size) const
{
    if (!usable() || text.empty())
        return {};
    const layout l = place(text, size);
    glyphrun run { l.width, l.height, l.ascent, {} };
    if (run.width <= 0 || run.height <= 0)
        return {};
    run.coverage.assign(static_cast<std::size_t>(run.width) * run.height, 0);
    for (std::size_t i = 0; i < l.glyphs.size(); ++i) {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetGlyphBitmapBox(m_info.get(), l.glyphs[i], l.scale, l.scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0;
        const int h = y1 - y0;
        if (w <= 0 || h <= 0)
            continue;
        std::vector<unsigned char> glyph(static_cast<std::size_t>(w) * h);
        stbtt_MakeGlyphBitmap(m_info.get(), glyph.data(), w, h, w, l.scale, l.scale, l.glyphs[i]);
        // Glyphs that overlap (kerned pairs, wide strokes) add their coverage.
        for (int y = 0; y < h; ++y) {
            // y0 counts down from the baseline, so an ascent of 12 and a y0 of -9 put the glyph's
            // top in row 3.
            const int32 row = l.ascent + y0 + y;
            if (row < 0 || row >= run.height)
                continue;
            for (int x = 0; x < w; ++x) {
                const int32 column = l.origin + l.pens[i] + x0 + x;
                if (column < 0 || column >= run.width)
                    continue;
                uint8& cover = run.coverage[static_cast<std::size_t>(row) * run.width + column];
                // The sum stops at 255: 200 + 100 would otherwise wrap to 44.
                cover = static_cast<uint8>(std::min(255, cover + glyph[static_cast<std::size_t>(y) * w + x]));
            }
        }
    }
    return run;
}
