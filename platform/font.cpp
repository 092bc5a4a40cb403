#include "platform/font.h"

#include "platform/internal.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr BFont plainface(BFont::face::plain);
constexpr BFont boldface(BFont::face::bold);

// The preferred families, by name, then whatever sans face the system has.
// Roboto comes first: at 20 points its title lines end left of the
// playfield's right edge and the version inside the window. Liberation Sans
// is a little wider and cuts the last letter of the title; DejaVu Sans is
// wider still.
constexpr const char* named_families[] = { "Roboto", "Liberation Sans", "DejaVu Sans" };
constexpr const char* any_sans = "sans-serif";

[[noreturn]] void fontmissing()
{
    std::fputs("zem: no sans-serif font found; install the package fonts-roboto-unhinted (or fonts-liberation2)\n", stderr);
    std::fflush(stderr);
    std::exit(2);
}

std::string matchfile(FcConfig* config, const char* family, bool bold, bool exact)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    std::string path;
    FcChar8* file = nullptr;
    FcChar8* found = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch
        && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch
        && (!exact || std::string(reinterpret_cast<char*>(found)) == family))
        path = reinterpret_cast<char*>(file);
    if (match)
        FcPatternDestroy(match);
    return path;
}

std::string findface(FcConfig* config, bool bold)
{
    for (const char* family : named_families) {
        std::string path = matchfile(config, family, bold, true);
        if (!path.empty())
            return path;
    }
    std::string path = matchfile(config, any_sans, bold, false);
    if (path.empty())
        fontmissing();
    return path;
}

struct fontcloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

// The two face files and every size opened so far; one lock, as the font
// library is shared by all window threads.
class fontcache final {
public:
    ~fontcache()
    {
        m_sizes.clear();
        if (m_ready)
            TTF_Quit();
    }

    std::mutex lock;

    void load()
    {
        if (m_ready)
            return;
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config)
            fontmissing();
        m_files[0] = findface(config, false);
        m_files[1] = findface(config, true);
        FcConfigDestroy(config);
        // The font configuration, parsed and freed, leaves heap pages behind that stay resident otherwise.
        malloc_trim(0);
        if (TTF_Init() != 0)
            fontmissing();
        m_ready = true;
    }

    TTF_Font* get(const BFont* font, float size)
    {
        load();
        const int bold = font && font->style() == BFont::face::bold ? 1 : 0;
        const int pixels = std::max(1, static_cast<int>(std::lround(size)));
        auto& slot = m_sizes[{ bold, pixels }];
        if (!slot) {
            slot.reset(TTF_OpenFont(m_files[bold].c_str(), pixels));
            if (!slot)
                fontmissing();
        }
        return slot.get();
    }

private:
    bool m_ready { false };
    std::string m_files[2];
    std::map<std::pair<int, int>, std::unique_ptr<TTF_Font, fontcloser>> m_sizes;
};

fontcache& fonts()
{
    static fontcache cache;
    return cache;
}

constexpr char replacement[] = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t sequence(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

}

const BFont* const be_plain_font = &plainface;
const BFont* const be_bold_font = &boldface;

std::string sanitizeutf8(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = sequence(text, i)) {
            clean.append(text, i, length);
            i += length;
        } else {
            clean += replacement;
            ++i;
        }
    }
    return clean;
}

void loadfonts()
{
    std::lock_guard guard(fonts().lock);
    fonts().load();
}

float measuretext(const BFont* font, float size, const std::string& text)
{
    const std::string clean = sanitizeutf8(text);
    if (clean.empty())
        return 0;
    std::lock_guard guard(fonts().lock);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(fonts().get(font, size), clean.c_str(), &width, &height) != 0)
        return 0;
    return static_cast<float>(width);
}

glyphrun rendertext(const BFont* font, float size, const std::string& text)
{
    const std::string clean = sanitizeutf8(text);
    if (clean.empty())
        return {};
    std::lock_guard guard(fonts().lock);
    TTF_Font* face = fonts().get(font, size);
    // Shaded rendering leaves each pixel's coverage as its palette index.
    SDL_Surface* surface = TTF_RenderUTF8_Shaded(face, clean.c_str(), SDL_Color { 255, 255, 255, 255 }, SDL_Color { 0, 0, 0, 255 });
    if (!surface)
        return {};
    glyphrun run { surface->w, surface->h, TTF_FontAscent(face), {} };
    run.coverage.resize(static_cast<std::size_t>(run.width) * run.height);
    const auto* pixels = static_cast<const uint8*>(surface->pixels);
    for (int32 y = 0; y < run.height; ++y)
        std::copy_n(pixels + static_cast<std::size_t>(y) * surface->pitch, run.width,
            run.coverage.begin() + static_cast<std::ptrdiff_t>(y) * run.width);
    SDL_FreeSurface(surface);
    return run;
}
