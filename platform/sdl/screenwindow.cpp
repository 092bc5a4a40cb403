/*
 * Creates, sizes, places and closes the SDL windows that show each window's content, and keeps
 * them in step with the content's scale. openscreen fills the sdlwindow record that the other
 * functions read through sdldata, so its steps build on each other. Most of them do nothing while
 * that record's screen pointer is null. Later size changes reach the content through fitstore,
 * which posts a message to the window's own thread instead of touching the content here.
 */
#include "platform/sdl/screenwindow.h"

#include "platform/backend.h"
#include "platform/ending.h"
#include "platform/limits.h"
#include "platform/screen.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/sdl/wait.h"
#include "platform/sdl/xput.h"

#include <SDL2/SDL.h>

#include <string>

namespace {

[[noreturn]] void nowindow()
{
    endifshort();
    endprogram(2, std::string("zem: cannot open a window: ") + SDL_GetError());
}

}

// Both layouts take 32 bits a pixel with the colours in the same places; the second ignores the
// top byte, where the first has its alpha.
Uint32 sdlformat(color_space space)
{
    return space == B_RGBA32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
}

bool isfullscreen(SDL_Window* screen)
{
    // SDL's desktop full-screen flag contains this bit too, so either kind of full screen counts.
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
        // Both limits are copied under one hold of the lock, so they belong together, and SDL is
        // called after it is released.
        std::lock_guard guard(s.lock);
        maxwidth = s.maxwidth;
        maxheight = s.maxheight;
    }
    // A limit is one less than the number of content pixels: 223 at scale 3 allows 224 * 3 = 672
    // screen pixels. Unless both are above zero, SDL's maximum is left as it was.
    if (maxwidth > 0 && maxheight > 0)
        SDL_SetWindowMaximumSize(d.screen, static_cast<int>(maxwidth + 1) * d.chosenscale, static_cast<int>(maxheight + 1) * d.chosenscale);
}

void applyicon(BWindow* window)
{
    auto& s = windowaccess::of(window);
    SDL_Window* screen = sdldata(window).screen;
    if (!screen)
        return;
    // Held to the end, because the surface made below borrows the bitmap's pixels instead of
    // copying them.
    std::lock_guard guard(s.lock);
    if (!s.icon)
        return;
    BBitmap& picture = *s.icon;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.Bits(), picture.width(), picture.height(), 32,
        picture.BytesPerRow(), sdlformat(picture.ColorSpace()));
    if (!surface)
        return;
    // SDL takes its own copy of the icon, so the surface can go at once; freeing it leaves the
    // bitmap's pixels alone.
    SDL_SetWindowIcon(screen, surface);
    SDL_FreeSurface(surface);
}

void applytitle(BWindow* window)
{
    if (SDL_Window* screen = sdldata(window).screen)
        SDL_SetWindowTitle(screen, window->Title().c_str());
}

void openscreen(BWindow* window, int32 scale)
{
    auto& s = windowaccess::of(window);
    sdlwindow& d = sdldata(window);
    d.chosenscale = scale;
    // The window's thread has not started: the store is made at the scale
    // before anything is drawn into it.
    setstorescale(window, scale);
    // Matches the store just made, so fitstore posts nothing until the size fits another factor.
    d.askedscale = scale;
    const Uint32 flags = SDL_WINDOW_SHOWN | ((s.flags & B_NOT_RESIZABLE) ? 0 : SDL_WINDOW_RESIZABLE);
    const SDL_Point place = placeof(window, scale);
    d.screen = SDL_CreateWindow(window->Title().c_str(), place.x, place.y, s.width() * scale, s.height() * scale, flags);
    if (!d.screen)
        nowindow();
    // Needs both the screen pointer and chosenscale set above.
    applylimits(window);
    applyicon(window);
    // Asked of SDL, as the size it gives in pixels may differ from the one requested.
    SDL_GetWindowSizeInPixels(d.screen, &d.pixels.x, &d.pixels.y);
    const xscreen x = xscreenof(d.screen);
    d.xwindow = x.window;
    if (x.window != 0)
        waitonx(x.connection);
}

void fitstore(BWindow* window)
{
    const auto& s = windowaccess::of(window);
    sdlwindow& d = sdldata(window);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(d.screen, &w, &h);
    const int32 factor = fitcontent(w, h, s.width(), s.height()).factor;
    // Compared with the scale last asked for, not the one last shown: further size changes while a
    // request is still queued do not post it again.
    if (factor == d.askedscale)
        return;
    {
        // A copy to the screen may read askedscale from another thread under this lock. The block
        // ends before the post, so the lock is not held while queueing.
        const xsendlock sending = xsending();
        d.askedscale = factor;
    }
    d.hooks.post({ msgkind::scale, {}, {}, false, factor });
}

void closescreen(BWindow* window)
{
    sdlwindow& d = sdldata(window);
    if (d.xwindow != 0)
        xsettle();
    if (d.screen)
        SDL_DestroyWindow(d.screen);
    // Makes a second close harmless and lets windowofsdl and the apply functions pass this window
    // over.
    d.screen = nullptr;
}

void forgetscreens()
{
    xlost();
    // The pointers are dropped without destroying anything, so a later closescreen finds null and
    // makes no SDL call for the window.
    for (BWindow* window : openwindows())
        sdldata(window).screen = nullptr;
}

SDL_Point placeof(BWindow* window, int32 scale)
{
    const BRect frame = windowaccess::of(window).frame;
    BWindow* main = mainwindow();
    SDL_Window* mainscreen = main ? sdldata(main).screen : nullptr;
    // With no main screen window to stand beside, the frame's own place is used, unscaled.
    if (main == window || !mainscreen)
        return { static_cast<int>(frame.left), static_cast<int>(frame.top) };
    const BRect mainframe = windowaccess::of(main).frame;
    SDL_Point place {};
    SDL_GetWindowPosition(mainscreen, &place.x, &place.y);
    // The offset between the frames is scaled, not the place itself: frames at 130 and 100, with
    // the main window at 400 on the screen, give 400 + 30 * 2 = 460 at scale 2.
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
    // Windows whose screen is not open, or is already closed, are skipped before SDL is asked for
    // an id.
    for (BWindow* window : openwindows())
        if (SDL_Window* screen = sdldata(window).screen; screen && SDL_GetWindowID(screen) == id)
            return window;
    return nullptr;
}
