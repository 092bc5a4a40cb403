#include "platform/sdl/present.h"

#include "platform/screen.h"
#include "platform/sdl/events.h"
#include "platform/sdl/screenwindow.h"
#include "platform/sdl/sdlwindow.h"

#include <SDL2/SDL.h>

#include <utility>
#include <vector>

namespace {

// Copies part of the content to the screen at 1:1, cut to the screen, and
// gives the part of the screen it copied to, empty when none. SDL's blit
// copies rows of this pitch eight bytes at a time; SDL_ConvertPixels copies
// each row with memcpy, and converts should the screen's format differ.
SDL_Rect copyplain(SDL_Surface* content, SDL_Rect source, SDL_Surface* screen, SDL_Rect target)
{
    SDL_Rect shown {};
    if (!SDL_IntersectRect(&target, &screen->clip_rect, &shown))
        return {};
    const int x = source.x + shown.x - target.x;
    const int y = source.y + shown.y - target.y;
    const auto* from = static_cast<const Uint8*>(content->pixels) + y * content->pitch + x * content->format->BytesPerPixel;
    auto* to = static_cast<Uint8*>(screen->pixels) + shown.y * screen->pitch + shown.x * screen->format->BytesPerPixel;
    // Content drawn straight into the screen is there already.
    if (from != to)
        SDL_ConvertPixels(shown.w, shown.h, content->format->format, from, content->pitch, screen->format->format, to,
        screen->pitch);
    return shown;
}

}

void presentdrawn(BWindow* window, irect drawn)
{
    sdlwindow& d = sdldata(window);
    d.screendamage.add(drawn);
    // A pulse's frame waits for the main thread, which comes by for it.
    if (d.hooks.maincomes())
        return;
    if (!d.presentpending.exchange(true))
        push(ev_present, static_cast<Sint32>(windowaccess::of(window).serial));
}

bool copypulse(BWindow* window, bigtime_t due)
{
    windowthread& hooks = sdldata(window).hooks;
    {
        std::lock_guard guard(hooks.drawing());
        hooks.copying(due);
    }
    return blit(window, false);
}

bool blit(BWindow* window, bool whole)
{
    const auto& s = windowaccess::of(window);
    sdlwindow& d = sdldata(window);
    SDL_Surface* screen = screensurface(window);
    if (!screen)
        return false;
    std::lock_guard guard(d.hooks.drawing());
    // The content's place at the factor it fits the window at, which is the
    // store's scale: its device pixels go to the screen 1:1.
    const contentfit where = fitcontent(screen->w, screen->h, s.width(), s.height());
    const bool margins = where.width != screen->w || where.height != screen->h;
    std::vector<SDL_Rect> shown;
    // Content being made again at the factor the window now fits goes to
    // the screen once its hooks have redrawn it.
    SDL_Surface* pixels = s.storescale == d.askedscale ? contentsurface(window) : nullptr;
    if (!pixels)
        return false;
    whole = whole || std::exchange(d.shownscale, s.storescale) != s.storescale;
    region parts = std::exchange(d.screendamage, {});
    if (whole) {
        parts.clear();
        parts.add({ 0, 0, s.width() - 1, s.height() - 1 });
    }
    if (parts.empty())
        return false;
    if (whole && margins)
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    for (const irect& part : parts.parts()) {
        const irect device = scaleup(part, s.storescale);
        const SDL_Rect source { device.left, device.top, device.right - device.left + 1, device.bottom - device.top + 1 };
        const SDL_Rect target { where.left + source.x, where.top + source.y, source.w, source.h };
        // Only what lies on the screen goes to it: a window just made
        // smaller still has content laid out for its former size, and the
        // window system refuses a rectangle outside the window.
        const SDL_Rect copied = copyplain(pixels, source, screen, target);
        if (!SDL_RectEmpty(&copied))
            shown.push_back(copied);
    }
    drawintoscreen(window, screen);
    // The window's thread draws the next frame once this one is on the
    // screen: it may draw straight into the screen's pixels.
    if (whole)
        SDL_UpdateWindowSurface(d.screen);
    else
        SDL_UpdateWindowSurfaceRects(d.screen, shown.data(), static_cast<int>(shown.size()));
    return true;
}
