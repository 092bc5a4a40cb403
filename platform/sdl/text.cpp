// The desktop's text: the system's faces drawn by SDL_ttf. The headless back
// end draws with it too, so tests and replays see the screen's pixels.

#include "platform/text.h"

#include "platform/sdl/faces.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace {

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
        const facefiles found = findfaces();
        m_files[0] = found.plain;
        m_files[1] = found.bold;
        if (TTF_Init() != 0)
            fontmissing();
        m_ready = true;
    }

    TTF_Font* get(BFont::face face, float size)
    {
        load();
        const int bold = face == BFont::face::bold ? 1 : 0;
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

}

void loadfaces()
{
    std::lock_guard guard(fonts().lock);
    fonts().load();
}

float measuretext(BFont::face face, float size, const std::string& text)
{
    std::lock_guard guard(fonts().lock);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(fonts().get(face, size), text.c_str(), &width, &height) != 0)
        return 0;
    return static_cast<float>(width);
}

glyphrun rendertext(BFont::face face, float size, const std::string& text)
{
    std::lock_guard guard(fonts().lock);
    TTF_Font* font = fonts().get(face, size);
    // Shaded rendering leaves each pixel's coverage as its palette index.
    SDL_Surface* surface = TTF_RenderUTF8_Shaded(font, text.c_str(), SDL_Color { 255, 255, 255, 255 }, SDL_Color { 0, 0, 0, 255 });
    if (!surface)
        return {};
    glyphrun run { surface->w, surface->h, TTF_FontAscent(font), {} };
    run.coverage.resize(static_cast<std::size_t>(run.width) * run.height);
    const auto* pixels = static_cast<const uint8*>(surface->pixels);
    for (int32 y = 0; y < run.height; ++y)
        std::copy_n(pixels + static_cast<std::size_t>(y) * surface->pitch, run.width,
            run.coverage.begin() + static_cast<std::ptrdiff_t>(y) * run.width);
    SDL_FreeSurface(surface);
    return run;
}
