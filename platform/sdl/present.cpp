#include "platform/sdl/present.h"

#include "platform/screen.h"
#include "platform/sdl/events.h"
#include "platform/sdl/sdlwindow.h"

#include <SDL2/SDL.h>

#include <utility>
#include <vector>

namespace {

// Copies part of the content to the screen at 1:1, cut to the screen. SDL's
// blit copies rows of this pitch eight bytes at a time; SDL_ConvertPixels
// copies each row with memcpy, and converts should the screen's format differ.
void copyplain(SDL_Surface* content, SDL_Rect source, SDL_Surface* screen, SDL_Rect target)
{
    SDL_Rect shown {};
    if (!SDL_IntersectRect(&target, &screen->clip_rect, &shown))
        return;
    const int x = source.x + shown.x - target.x;
    const int y = source.y + shown.y - target.y;
    const auto* from = static_cast<const Uint8*>(content->pixels) + y * content->pitch + x * content->format->BytesPerPixel;
    auto* to = static_cast<Uint8*>(screen->pixels) + shown.y * screen->pitch + shown.x * screen->format->BytesPerPixel;
    SDL_ConvertPixels(shown.w, shown.h, content->format->format, from, content->pitch, screen->format->format, to,
        screen->pitch);
}

}

void presentdrawn(BWindow* window, irect drawn)
{
    sdlwindow& d = sdldata(window);
    d.screendamage.add(drawn);
    if (!d.presentpending.exchange(true))
        push(ev_present, static_cast<Sint32>(windowaccess::of(window).serial));
}

void blit(BWindow* window, bool whole)
{
    const BBitmap& content = windowaccess::of(window).content;
    sdlwindow& d = sdldata(window);
    SDL_Surface* screen = d.screen ? SDL_GetWindowSurface(d.screen) : nullptr;
    if (!screen || !d.contentsurface)
        return;
    const contentfit where = fitcontent(screen->w, screen->h, content.width(), content.height());
    const bool margins = where.width != screen->w || where.height != screen->h;
    std::vector<SDL_Rect> shown;
    {
        std::lock_guard guard(d.hooks.drawing());
        region parts = std::exchange(d.screendamage, {});
        if (whole) {
            parts.clear();
            parts.add({ 0, 0, content.width() - 1, content.height() - 1 });
        }
        if (parts.empty())
            return;
        if (whole && margins)
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        for (const irect& part : parts.parts()) {
            SDL_Rect source { part.left, part.top, part.right - part.left + 1, part.bottom - part.top + 1 };
            SDL_Rect target { where.left + source.x * where.factor, where.top + source.y * where.factor,
                source.w * where.factor, source.h * where.factor };
            shown.push_back(target);
            if (where.factor == 1)
                copyplain(d.contentsurface, source, screen, target);
            else
                SDL_BlitScaled(d.contentsurface, &source, screen, &target);
        }
    }
    // The screen copy is the main thread's alone: the window's thread may
    // draw the next frame while this one goes to the screen.
    if (whole)
        SDL_UpdateWindowSurface(d.screen);
    else
        SDL_UpdateWindowSurfaceRects(d.screen, shown.data(), static_cast<int>(shown.size()));
}
