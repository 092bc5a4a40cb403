/*
 * Measures text and turns it into coverage bytes with SDL_ttf. One cache holds the face bytes, the
 * fonts opened from them and the rasterised digits, keyed by face and rounded size. The three
 * public functions take the cache's lock before using it, and its methods rely on that, taking
 * none themselves. Text goes through renderwhole, except numbers in a face whose digits can be
 * joined, which are put together from stored runs.
 */
#include "platform/sdl/text.h"

#include "platform/lockorder.h"
#include "platform/sdl/faces.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct fontcloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

// Gives one byte of coverage a pixel, rows packed without gaps. When SDL_ttf cannot render the
// text, the run is empty, with no width or height.
glyphrun renderwhole(TTF_Font* font, const std::string& text)
{
    // Shaded rendering leaves each pixel's coverage as its palette index.
    SDL_Surface* surface = TTF_RenderUTF8_Shaded(font, text.c_str(), SDL_Color { 255, 255, 255, 255 }, SDL_Color { 0, 0, 0, 255 });
    if (!surface)
        return {};
    glyphrun run { surface->w, surface->h, TTF_FontAscent(font), {} };
    run.coverage.resize(static_cast<std::size_t>(run.width) * run.height);
    const auto* pixels = static_cast<const uint8*>(surface->pixels);
    // Copied row by row, since a surface's pitch may be larger than its width.
    for (int32 y = 0; y < run.height; ++y)
        std::copy_n(pixels + static_cast<std::size_t>(y) * surface->pitch, run.width,
            run.coverage.begin() + static_cast<std::ptrdiff_t>(y) * run.width);
    SDL_FreeSurface(surface);
    return run;
}

bool alldigits(const std::string& text)
{
    // True of an empty text as well.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits of one face at one size, each rasterised once: a number is
// their runs side by side, as the face sets them where its digits neither
// kern nor overlap. A face whose digits set together differ from that has
// its numbers rasterised whole.
struct digitset {
    // Indexed by the digit's value.
    std::array<glyphrun, 10> digits;
    bool composes { false };

    // Takes digits only, and needs all ten runs to have the same height, as rows are copied by the
    // first one's. Digits 7 wide make "120" a run 21 wide, its last digit starting at column 14.
    glyphrun compose(const std::string& number) const
    {
        glyphrun run { 0, digits[0].height, digits[0].ascent, {} };
        for (char c : number)
            run.width += digits[static_cast<std::size_t>(c - '0')].width;
        run.coverage.resize(static_cast<std::size_t>(run.width) * run.height);
        int32 left = 0;
        for (char c : number) {
            const glyphrun& digit = digits[static_cast<std::size_t>(c - '0')];
            for (int32 y = 0; y < run.height; ++y)
                std::copy_n(digit.coverage.begin() + static_cast<std::ptrdiff_t>(y) * digit.width, digit.width,
                    run.coverage.begin() + static_cast<std::ptrdiff_t>(y) * run.width + left);
            left += digit.width;
        }
        return run;
    }
};

digitset rasterisedigits(TTF_Font* font)
{
    digitset set;
    for (std::size_t d = 0; d < set.digits.size(); ++d)
        set.digits[d] = renderwhole(font, std::string(1, static_cast<char>('0' + d)));
    // compose reads this many rows from every digit, so a shorter one would be read past its end.
    // The width test rules out a digit that failed to render.
    const bool sameheight = std::all_of(set.digits.begin(), set.digits.end(),
        [&set](const glyphrun& digit) { return digit.height == set.digits[0].height && digit.width > 0; });
    const std::string all = "0123456789";
    const glyphrun whole = renderwhole(font, all);
    if (sameheight) {
        // The ten digits joined must equal the same string rendered in one go, byte for byte; a
        // difference in spacing or in a single pixel leaves composes false.
        const glyphrun composed = set.compose(all);
        set.composes = composed.width == whole.width && composed.height == whole.height && composed.coverage == whole.coverage;
    }
    return set;
}

// The two faces' bytes and every size opened from them so far; one lock, as
// the font library is shared by all window threads.
class fontcache final {
public:
    ~fontcache()
    {
        // The fonts must be closed while SDL_ttf is still running; left to the members' own
        // destruction, they would be closed after TTF_Quit.
        m_sizes.clear();
        if (m_ready)
            TTF_Quit();
    }

    orderedmutex<lockrank::faces> lock;

    // Only the first call does anything, so a lookup passed later is ignored. get calls it too,
    // which lets text be used without loadfaces having run.
    void load(facelookup started = {})
    {
        if (m_ready)
            return;
        facebytes found = readfaces(started);
        m_faces[0] = std::move(found.plain);
        m_faces[1] = std::move(found.bold);
        if (TTF_Init() != 0)
            fontmissing();
        // Set last, so the destructor shuts SDL_ttf down only if it started.
        m_ready = true;
    }

    // The cache keeps ownership; the pointer stays good until the cache is destroyed, as no size
    // is dropped before.
    TTF_Font* get(BFont::face face, float size)
    {
        load();
        const auto key = sizekey(face, size);
        auto& slot = m_sizes[key];
        if (!slot) {
            const facemap& bytes = m_faces[key.first];
            // The font reads from these bytes for as long as it is open, with no copy made, so
            // m_faces must not change after load. The 1 has SDL_ttf close the reader along with
            // the font.
            slot.reset(TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, key.second));
            if (!slot)
                fontmissing();
        }
        return slot.get();
    }

    // The first call for a size renders eleven strings, the ten digits and all of them together;
    // later ones only look it up. The reference stays valid as the map grows, since a map's
    // entries do not move.
    const digitset& digits(BFont::face face, float size)
    {
        const auto key = sizekey(face, size);
        auto found = m_digits.find(key);
        if (found == m_digits.end())
            found = m_digits.emplace(key, rasterisedigits(get(face, size))).first;
        return found->second;
    }

private:
    static std::pair<int, int> sizekey(BFont::face face, float size)
    {
        // The first number is also the index into m_faces. Sizes are rounded to whole pixels, at
        // least 1: 11.6 and 12.4 share the font of size 12, and 0.3 gets size 1.
        return { face == BFont::face::bold ? 1 : 0, std::max(1, static_cast<int>(std::lround(size))) };
    }

    bool m_ready { false };
    facemap m_faces[2];
    std::map<std::pair<int, int>, std::unique_ptr<TTF_Font, fontcloser>> m_sizes;
    std::map<std::pair<int, int>, digitset> m_digits;
};

fontcache& fonts()
{
    static fontcache cache;
    return cache;
}

}

void loadfaces(facelookup started)
{
    std::lock_guard guard(fonts().lock);
    fonts().load(started);
}

float measuretext(BFont::face face, float size, const std::string& text)
{
    std::lock_guard guard(fonts().lock);
    int width = 0;
    int height = 0;
    // Text that cannot be measured counts as having no width.
    if (TTF_SizeUTF8(fonts().get(face, size), text.c_str(), &width, &height) != 0)
        return 0;
    return static_cast<float>(width);
}

glyphrun rendertext(BFont::face face, float size, const std::string& text)
{
    // Held while composing too, because the digit set belongs to the shared cache.
    std::lock_guard guard(fonts().lock);
    // The score changes with every dot eaten: its digits are not rasterised anew each time.
    if (alldigits(text))
        if (const digitset& set = fonts().digits(face, size); set.composes)
            return set.compose(text);
    // Numbers come here as well when their face's digits do not compose.
    return renderwhole(fonts().get(face, size), text);
}
