#include "platform/sdl/present.h"

#include "platform/lockorder.h"
#include "platform/screen.h"
#include "platform/sdl/display.h"
#include "platform/sdl/events.h"
#include "platform/sdl/screenwindow.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/sdl/xput.h"

#include <SDL2/SDL.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

// The parts of a window of this size around the content, which show black.
std::vector<SDL_Rect> marginsof(const contentfit& where, SDL_Point size)
{
    std::vector<SDL_Rect> black;
    const auto add = [&black](int x, int y, int w, int h) {
        if (w > 0 && h > 0)
            black.push_back({ x, y, w, h });
    };
    const int below = where.top + where.height;
    const int right = where.left + where.width;
    add(0, 0, size.x, where.top);
    add(0, below, size.x, size.y - below);
    add(0, where.top, where.left, where.height);
    add(right, where.top, size.x - right, where.height);
    return black;
}

// The parts of the content to copy, at the store's scale, each where it goes
// at 1:1 and cut to the window: a window just made smaller still has content
// laid out for its former size, and the window system refuses a rectangle
// outside the window.
std::vector<screenpart> partsof(const region& damage, int32 scale, const contentfit& where, SDL_Point size)
{
    std::vector<screenpart> parts;
    const SDL_Rect window { 0, 0, size.x, size.y };
    for (const irect& part : damage.parts()) {
        const irect device = scaleup(part, scale);
        const SDL_Rect target { where.left + device.left, where.top + device.top, device.right - device.left + 1,
            device.bottom - device.top + 1 };
        SDL_Rect shown {};
        if (!SDL_IntersectRect(&target, &window, &shown))
            continue;
        parts.push_back({ { shown.x - where.left, shown.y - where.top, shown.w, shown.h }, { shown.x, shown.y } });
    }
    return parts;
}

// What a copy shows, once the content lock is released: black for the
// margins, when the copy is whole, and the parts, of the content at a store
// scale.
struct framecopy {
    std::vector<SDL_Rect> black;
    std::vector<screenpart> parts;
    int32 scale { 1 };
};

// Through SDL, holding the content lock: the parts go into the window's
// surface, black and content, which is SDL's memory and not yet the
// display. SDL_ConvertPixels copies each row with memcpy, and converts
// should the surface's format differ.
void putonsurface(SDL_Surface* surface, const BBitmap& content, const framecopy& copy)
{
    for (const SDL_Rect& r : copy.black)
        SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, 0, 0, 0));
    for (const screenpart& part : copy.parts) {
        const SDL_Rect& r = part.source;
        const auto* from = static_cast<const Uint8*>(content.Bits()) + r.y * content.BytesPerRow() + r.x * 4;
        auto* to = static_cast<Uint8*>(surface->pixels) + part.target.y * surface->pitch
            + part.target.x * surface->format->BytesPerPixel;
        SDL_ConvertPixels(r.w, r.h, sdlformat(content.ColorSpace()), from, content.BytesPerRow(), surface->format->format,
            to, surface->pitch);
    }
}

// Through SDL, not holding the lock: SDL puts the parts of its surface copied
// to on the screen.
void updatesurface(SDL_Window* screen, const framecopy& copy)
{
    holdsnone(lockrank::content, "a write to the display");
    std::vector<SDL_Rect> shown = copy.black;
    for (const screenpart& part : copy.parts)
        shown.push_back({ part.target.x, part.target.y, part.source.w, part.source.h });
    SDL_UpdateWindowSurfaceRects(screen, shown.data(), static_cast<int>(shown.size()));
}

// Takes the content's parts not yet shown, or all of it with the margins
// around it, for a window of this size in pixels, holding the drawing lock;
// through SDL they are copied into its surface of the window meanwhile, and
// nothing is written to the display. None when there was nothing to copy.
std::optional<framecopy> copyout(BWindow* window, SDL_Point size, SDL_Surface* surface, bool whole)
{
    const auto& s = windowaccess::of(window);
    sdlwindow& d = sdldata(window);
    std::lock_guard guard(d.hooks.drawing());
    // Content being made again at the factor the window now fits goes to
    // the screen once its hooks have redrawn it.
    if (s.storescale != d.askedscale)
        return std::nullopt;
    // The content's place at the factor it fits the window at, which is the
    // store's scale: its device pixels go to the screen 1:1.
    const contentfit where = fitcontent(size.x, size.y, s.width(), s.height());
    whole = whole || std::exchange(d.shownscale, s.storescale) != s.storescale;
    region damage = std::exchange(d.screendamage, {});
    if (whole) {
        damage.clear();
        damage.add({ 0, 0, s.width() - 1, s.height() - 1 });
    }
    if (damage.empty())
        return std::nullopt;
    framecopy copy { whole ? marginsof(where, size) : std::vector<SDL_Rect> {},
        partsof(damage, s.storescale, where, size), s.storescale };
    if (surface)
        putonsurface(surface, s.content, copy);
    return copy;
}

// Through zem's own connection, holding the send lock: black for the
// margins, then the parts, a batch of bands at a time, each copied out
// holding the drawing lock and written to the display once it is released.
// Content made again at another scale meanwhile goes to the screen whole
// once its hooks have redrawn it. False when the connection failed.
bool sendparts(BWindow* window, const framecopy& copy)
{
    const auto& s = windowaccess::of(window);
    sdlwindow& d = sdldata(window);
    xblack(d.xwindow, copy.black);
    const std::vector<screenpart> bands = xbands(copy.parts);
    for (std::size_t first = 0; first < bands.size();) {
        std::size_t count = 0;
        {
            std::lock_guard guard(d.hooks.drawing());
            if (s.storescale != copy.scale)
                break;
            count = xstage(s.content, bands, first);
        }
        xput(d.xwindow, bands, first, count);
        first += count;
    }
    return xsend();
}

// Through zem's own connection, on any thread holding the send lock alone:
// copies the content's parts not yet shown, or all of it, and sends them;
// false when there was nothing to send. A display lost in the sending is
// said so once the lock is let go.
bool sendframe(BWindow* window, bool whole, xsendlock sending)
{
    sdlwindow& d = sdldata(window);
    if (d.xwindow == 0)
        return false;
    const std::optional<framecopy> copy = copyout(window, d.pixels, nullptr, whole);
    if (!copy)
        return false;
    const bool sent = sendparts(window, *copy);
    sending.unlock();
    if (!sent)
        displaygone();
    return true;
}

// Through SDL, on the main thread: the parts are copied into the window's
// surface holding the drawing lock, and SDL puts them on the screen once it
// is released.
bool updatescreen(BWindow* window, bool whole)
{
    const sdlwindow& d = sdldata(window);
    // Outside the drawing lock: SDL takes the display library's lock to make
    // the surface, and a display lost within it closes the windows.
    SDL_Surface* surface = SDL_GetWindowSurface(d.screen);
    if (!surface)
        return false;
    const std::optional<framecopy> copy = copyout(window, { surface->w, surface->h }, surface, whole);
    if (!copy)
        return false;
    // Outside the drawing lock too: a display that reads slowly holds up no
    // drawing, and one lost in the writing closes the windows, whose threads
    // may be waiting for the lock to draw.
    updatesurface(d.screen, *copy);
    return true;
}

}

void presentdrawn(BWindow* window, irect drawn)
{
    sdlwindow& d = sdldata(window);
    d.screendamage.add(drawn);
    // On zem's own connection the window's thread sends it once the message
    // is over; a pulse's frame through SDL waits for the main thread, which
    // comes by for it.
    if (d.xwindow != 0 || d.hooks.maincomes())
        return;
    if (!d.presentpending.exchange(true))
        push(ev_present, static_cast<Sint32>(windowaccess::of(window).serial));
}

void senddrawn(BWindow* window)
{
    if (sdldata(window).xwindow != 0)
        sendframe(window, false, xsending());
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
    sdlwindow& d = sdldata(window);
    if (!d.screen)
        return false;
    if (d.xwindow == 0)
        return updatescreen(window, whole);
    // The main thread knows the window's size; the window's thread sends at
    // the size it last found.
    xsendlock sending = xsending();
    SDL_GetWindowSizeInPixels(d.screen, &d.pixels.x, &d.pixels.y);
    return sendframe(window, whole, std::move(sending));
}
