#include "platform/sdl/screenwindow.h"

#include "platform/backend.h"
#include "platform/ending.h"
#include "platform/limits.h"
#include "platform/screen.h"
#include "platform/sdl/sdlwindow.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

[[noreturn]] void nowindow()
{
    endifshort();
    endprogram(2, std::string("zem: cannot open a window: ") + SDL_GetError());
}

Uint32 sdlformat(color_space space)
{
    return space == B_RGBA32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
}

// Holding the drawing lock: content drawn into the screen gets its own pixels.
void ownpixels(BWindow* window)
{
    sdlwindow& d = sdldata(window);
    if (!d.drawninto)
        return;
    BBitmap& content = windowaccess::of(window).content;
    content = BBitmap(content);
    d.drawninto = nullptr;
}

// SDL makes a window's surface anew, the next time it is asked for, once the
// window's size changed, whatever the size now is: the change is noted as
// SDL makes it, on the main thread. The drawing lock is not taken here: SDL
// holds its own lock around this call, which the window's thread takes to
// post an event while it holds the drawing lock.
int onresize(void*, SDL_Event* event)
{
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        if (BWindow* window = windowofsdl(event->window.windowID))
            sdldata(window).resized = true;
    return 1;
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
        SDL_SetWindowMaximumSize(d.screen, static_cast<int>(maxwidth + 1) * d.chosenscale, static_cast<int>(maxheight + 1) * d.chosenscale);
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

void openscreen(BWindow* window, int32 scale)
{
    auto& s = windowaccess::of(window);
    sdlwindow& d = sdldata(window);
    d.chosenscale = scale;
    // The window's thread has not started: the store is made at the scale
    // before anything is drawn into it.
    setstorescale(window, scale);
    d.askedscale = scale;
    SDL_DelEventWatch(onresize, nullptr);
    SDL_AddEventWatch(onresize, nullptr);
    const Uint32 flags = SDL_WINDOW_SHOWN | ((s.flags & B_NOT_RESIZABLE) ? 0 : SDL_WINDOW_RESIZABLE);
    const SDL_Point place = placeof(window, scale);
    d.screen = SDL_CreateWindow(s.title.c_str(), place.x, place.y, s.width() * scale, s.height() * scale, flags);
    if (!d.screen)
        nowindow();
    applylimits(window);
    applyicon(window);
    // Before anything is drawn: the store, never drawn into, costs nothing
    // once the content is drawn straight into the screen from the start.
    if (SDL_Surface* screen = screensurface(window)) {
        std::lock_guard guard(d.hooks.drawing());
        drawintoscreen(window, screen);
    }
}

void fitstore(BWindow* window)
{
    const auto& s = windowaccess::of(window);
    sdlwindow& d = sdldata(window);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(d.screen, &w, &h);
    const int32 factor = fitcontent(w, h, s.width(), s.height()).factor;
    if (factor == d.askedscale)
        return;
    d.askedscale = factor;
    d.hooks.post({ msgkind::scale, {}, {}, false, factor });
}

SDL_Surface* contentsurface(BWindow* window)
{
    BBitmap& content = windowaccess::of(window).content;
    sdlwindow& d = sdldata(window);
    SDL_Surface*& surface = d.contentsurface;
    if (surface && surface->pixels == content.Bits() && surface->w == content.width() && surface->h == content.height())
        return surface;
    SDL_FreeSurface(surface);
    surface = SDL_CreateRGBSurfaceWithFormatFrom(content.Bits(), content.width(), content.height(), 32,
        content.BytesPerRow(), sdlformat(content.ColorSpace()));
    return surface;
}

SDL_Surface* screensurface(BWindow* window)
{
    sdlwindow& d = sdldata(window);
    if (!d.screen)
        return nullptr;
    if (std::exchange(d.resized, false)) {
        std::lock_guard guard(d.hooks.drawing());
        ownpixels(window);
    }
    // Outside the drawing lock: the display library takes its own lock
    // here, and a display lost within it closes the windows.
    return SDL_GetWindowSurface(d.screen);
}

void drawintoscreen(BWindow* window, SDL_Surface* screen)
{
    auto& s = windowaccess::of(window);
    sdlwindow& d = sdldata(window);
    BBitmap& content = s.content;
    if (d.drawninto || s.storescale != d.askedscale || content.ColorSpace() != B_RGB32
        || screen->format->format != SDL_PIXELFORMAT_RGB888 || screen->w != content.width()
        || screen->h != content.height() || screen->pitch % 4 != 0)
        return;
    const auto rowbytes = static_cast<std::size_t>(content.width()) * 4;
    for (int32 y = 0; y < content.height(); ++y)
        std::memcpy(static_cast<Uint8*>(screen->pixels) + static_cast<std::ptrdiff_t>(y) * screen->pitch, content.row(y),
            rowbytes);
    content = BBitmap(content.Bounds(), B_RGB32, screen->pixels, screen->pitch);
    d.drawninto = screen;
}

void closescreen(BWindow* window)
{
    sdlwindow& d = sdldata(window);
    // The window's hooks have ended, so the content lets go of the screen's
    // pixels without a copy, which would need memory to quit with. A screen
    // window forgotten with the lost display keeps its surface to the end of
    // the program.
    if (d.screen && d.drawninto) {
        std::lock_guard guard(d.hooks.drawing());
        windowaccess::of(window).content = BBitmap(BRect(), B_RGB32);
        d.drawninto = nullptr;
    }
    SDL_FreeSurface(d.contentsurface);
    d.contentsurface = nullptr;
    if (d.screen)
        SDL_DestroyWindow(d.screen);
    d.screen = nullptr;
}

void forgetscreens()
{
    for (BWindow* window : openwindows())
        sdldata(window).screen = nullptr;
}

SDL_Point placeof(BWindow* window, int32 scale)
{
    const BRect frame = windowaccess::of(window).frame;
    BWindow* main = mainwindow();
    SDL_Window* mainscreen = main ? sdldata(main).screen : nullptr;
    if (main == window || !mainscreen)
        return { static_cast<int>(frame.left), static_cast<int>(frame.top) };
    const BRect mainframe = windowaccess::of(main).frame;
    SDL_Point place {};
    SDL_GetWindowPosition(mainscreen, &place.x, &place.y);
    place.x += static_cast<int>(frame.left - mainframe.left) * scale;
    place.y += static_cast<int>(frame.top - mainframe.top) * scale;
    return place;
}

BWindow* mainwindow()
{
    const std::vector<BWindow*> windows = openwindows();
    return windows.empty() ? nullptr : windows.front();
}

BWindow* windowofsdl(Uint32 id)
{
    for (BWindow* window : openwindows())
        if (SDL_Window* screen = sdldata(window).screen; screen && SDL_GetWindowID(screen) == id)
            return window;
    return nullptr;
}
