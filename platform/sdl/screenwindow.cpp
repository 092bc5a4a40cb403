#include "platform/sdl/screenwindow.h"

#include "platform/backend.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/sdlwindow.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void nowindow()
{
    std::fprintf(stderr, "zem: cannot open a window: %s\n", SDL_GetError());
    std::exit(2);
}

Uint32 sdlformat(color_space space)
{
    return space == B_RGBA32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
}

}

bool isfullscreen(SDL_Window* screen)
{
    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) != 0;
}

void applylimits(BWindow* window)
{
    auto& s = windowaccess::of(window);
    const sdlwindow& d = sdldata(window);
    if (!d.screen || isfullscreen(d.screen))
        return;
    float maxwidth = 0;
    float maxheight = 0;
    {
        std::lock_guard guard(s.lock);
        maxwidth = s.maxwidth;
        maxheight = s.maxheight;
    }
    if (maxwidth > 0 && maxheight > 0)
        SDL_SetWindowMaximumSize(d.screen, static_cast<int>(maxwidth + 1) * d.scale, static_cast<int>(maxheight + 1) * d.scale);
}

void applyicon(BWindow* window)
{
    auto& s = windowaccess::of(window);
    SDL_Window* screen = sdldata(window).screen;
    if (!screen)
        return;
    std::lock_guard guard(s.lock);
    if (!s.icon)
        return;
    BBitmap& picture = *s.icon;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.Bits(), picture.width(), picture.height(), 32,
        picture.BytesPerRow(), sdlformat(picture.ColorSpace()));
    if (!surface)
        return;
    SDL_SetWindowIcon(screen, surface);
    SDL_FreeSurface(surface);
}

void openscreen(BWindow* window)
{
    auto& s = windowaccess::of(window);
    sdlwindow& d = sdldata(window);
    d.scale = scaleof(s.content.height());
    const Uint32 flags = SDL_WINDOW_SHOWN | ((s.flags & B_NOT_RESIZABLE) ? 0 : SDL_WINDOW_RESIZABLE);
    d.screen = SDL_CreateWindow(s.title.c_str(), static_cast<int>(s.frame.left), static_cast<int>(s.frame.top),
        s.content.width() * d.scale, s.content.height() * d.scale, flags);
    if (!d.screen)
        nowindow();
    applylimits(window);
    applyicon(window);
    d.contentsurface = SDL_CreateRGBSurfaceWithFormatFrom(s.content.Bits(), s.content.width(), s.content.height(), 32,
        s.content.BytesPerRow(), sdlformat(s.content.ColorSpace()));
}

void closescreen(BWindow* window)
{
    sdlwindow& d = sdldata(window);
    SDL_FreeSurface(d.contentsurface);
    d.contentsurface = nullptr;
    if (d.screen)
        SDL_DestroyWindow(d.screen);
    d.screen = nullptr;
}

BWindow* windowofsdl(Uint32 id)
{
    for (BWindow* window : openwindows())
        if (SDL_Window* screen = sdldata(window).screen; screen && SDL_GetWindowID(screen) == id)
            return window;
    return nullptr;
}
