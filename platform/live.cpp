#include "platform/application.h"
#include "platform/gamepad.h"
#include "platform/internal.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/window.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

// The real back end: SDL on the main thread, one thread per window.

namespace {

std::atomic<bool> active { false };
Uint32 firstevent { 0 };

// Our own SDL events; the window's serial or the message code rides in user.code.
enum ourevent : Uint32 { ev_create, ev_limits, ev_icon, ev_present, ev_app, ev_count };

constexpr int32 max_scale = 8;

[[noreturn]] void nodisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string why = x11 ? std::string("cannot open display \"") + x11 + "\""
        : wayland                ? std::string("cannot open display \"") + wayland + "\""
                                 : std::string("DISPLAY is not set");
    std::fprintf(stderr, "zem: no display found (%s); zem needs a graphical session\n", why.c_str());
    std::exit(2);
}

bool screendriver(const char* name)
{
    const std::string driver = name ? name : "";
    return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

[[noreturn]] void nowindow()
{
    std::fprintf(stderr, "zem: cannot open a window: %s\n", SDL_GetError());
    std::exit(2);
}

void push(ourevent kind, Sint32 code)
{
    SDL_Event event {};
    event.type = firstevent + kind;
    event.user.code = code;
    SDL_PushEvent(&event);
}

void post(BWindow* window, windowmsg msg)
{
    auto& s = windowaccess::of(window);
    std::lock_guard guard(s.lock);
    s.queue.push_back(std::move(msg));
    s.wake.notify_one();
}

int32 requestedscale()
{
    const char* text = std::getenv("ZEM_SCALE");
    if (!text)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (*end == 0 && value >= 1 && value <= max_scale) ? static_cast<int32>(value) : 0;
}

// ZEM_SCALE, or the largest whole factor at which the window takes at most
// two thirds of the usable desktop height.
int32 scalefor(int32 contentheight)
{
    if (const int32 chosen = requestedscale())
        return chosen;
    SDL_Rect usable {};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || contentheight <= 0)
        return 1;
    return std::clamp(usable.h * 2 / (3 * contentheight), 1, max_scale);
}

// The first window shown sets the factor for all, so the About window matches the main one.
int32 appscale { 0 };

int32 scaleof(int32 contentheight)
{
    if (appscale == 0)
        appscale = scalefor(contentheight);
    return appscale;
}

BWindow* windowofsdl(Uint32 id)
{
    for (BWindow* window : openwindows())
        if (SDL_Window* screen = windowaccess::of(window).sdlwindow; screen && SDL_GetWindowID(screen) == id)
            return window;
    return nullptr;
}

contentfit fitin(int32 width, int32 height, const BBitmap& content)
{
    return fitcontent(width, height, content.width(), content.height());
}

bool fullscreen(SDL_Window* screen)
{
    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) != 0;
}

void applylimits(BWindow* window)
{
    auto& s = windowaccess::of(window);
    if (!s.sdlwindow || fullscreen(s.sdlwindow))
        return;
    float maxwidth = 0;
    float maxheight = 0;
    {
        std::lock_guard guard(s.lock);
        maxwidth = s.maxwidth;
        maxheight = s.maxheight;
    }
    if (maxwidth > 0 && maxheight > 0)
        SDL_SetWindowMaximumSize(s.sdlwindow, static_cast<int>(maxwidth + 1) * s.scale, static_cast<int>(maxheight + 1) * s.scale);
}

Uint32 sdlformat(color_space space)
{
    return space == B_RGBA32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
}

void applyicon(BWindow* window)
{
    auto& s = windowaccess::of(window);
    if (!s.sdlwindow)
        return;
    std::lock_guard guard(s.lock);
    if (!s.icon)
        return;
    BBitmap& picture = *s.icon;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.Bits(), picture.width(), picture.height(), 32,
        picture.BytesPerRow(), sdlformat(picture.ColorSpace()));
    if (!surface)
        return;
    SDL_SetWindowIcon(s.sdlwindow, surface);
    SDL_FreeSurface(surface);
}

void create(BWindow* window)
{
    auto& s = windowaccess::of(window);
    if (s.sdlwindow)
        return;
    s.scale = scaleof(s.content.height());
    const Uint32 flags = SDL_WINDOW_SHOWN | ((s.flags & B_NOT_RESIZABLE) ? 0 : SDL_WINDOW_RESIZABLE);
    s.sdlwindow = SDL_CreateWindow(s.title.c_str(), static_cast<int>(s.frame.left), static_cast<int>(s.frame.top),
        s.content.width() * s.scale, s.content.height() * s.scale, flags);
    if (!s.sdlwindow)
        nowindow();
    applylimits(window);
    applyicon(window);
    s.contentsurface = SDL_CreateRGBSurfaceWithFormatFrom(s.content.Bits(), s.content.width(), s.content.height(), 32,
        s.content.BytesPerRow(), sdlformat(s.content.ColorSpace()));
    post(window, { msgkind::show, {}, {}, nullptr });
    s.thread = std::thread(windowthread, window);
}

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

// Puts the part of the content not yet shown on the screen, or all of it.
void blit(BWindow* window, bool whole)
{
    auto& s = windowaccess::of(window);
    SDL_Surface* screen = s.sdlwindow ? SDL_GetWindowSurface(s.sdlwindow) : nullptr;
    if (!screen || !s.contentsurface)
        return;
    const contentfit where = fitin(screen->w, screen->h, s.content);
    const bool margins = where.width != screen->w || where.height != screen->h;
    const irect all { 0, 0, s.content.width() - 1, s.content.height() - 1 };
    std::lock_guard guard(s.contentlock);
    const irect part = whole ? all : s.screendamage;
    s.screendamage = {};
    if (part.empty())
        return;
    if (whole && margins)
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_Rect source { part.left, part.top, part.right - part.left + 1, part.bottom - part.top + 1 };
    SDL_Rect target { where.left + source.x * where.factor, where.top + source.y * where.factor,
        source.w * where.factor, source.h * where.factor };
    const SDL_Rect shown = target;
    if (where.factor == 1)
        copyplain(s.contentsurface, source, screen, target);
    else
        SDL_BlitScaled(s.contentsurface, &source, screen, &target);
    if (whole)
        SDL_UpdateWindowSurface(s.sdlwindow);
    else
        SDL_UpdateWindowSurfaceRects(s.sdlwindow, &shown, 1);
}

void click(BWindow* window, int x, int y)
{
    auto& s = windowaccess::of(window);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(s.sdlwindow, &w, &h);
    if (const auto where = contentpoint(fitin(w, h, s.content), x, y))
        post(window, { msgkind::click, {}, *where, nullptr });
}

// The window's size limits would keep a window manager from filling the screen with it.
void liftlimits(SDL_Window* screen)
{
    SDL_Rect display {};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(screen)), &display) == 0)
        SDL_SetWindowMaximumSize(screen, display.w, display.h);
}

void togglefullscreen(BWindow* window)
{
    SDL_Window* screen = window ? windowaccess::of(window).sdlwindow : nullptr;
    if (!screen)
        return;
    if (fullscreen(screen)) {
        SDL_SetWindowFullscreen(screen, 0);
        applylimits(window);
        return;
    }
    liftlimits(screen);
    if (SDL_SetWindowFullscreen(screen, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        applylimits(window);
}

// Answers an application message; false when the application has quit.
bool appmessage(uint32 what)
{
    if (!be_app)
        return false;
    if (what == B_ABOUT_REQUESTED) {
        be_app->AboutRequested();
        return true;
    }
    return !(what == B_QUIT_REQUESTED && be_app->QuitRequested());
}

void windowevent(const SDL_WindowEvent& event)
{
    BWindow* window = windowofsdl(event.windowID);
    if (!window)
        return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        closewindow(window);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        blit(window, true);
        break;
    default:
        break;
    }
}

// The controllers plugged in, by their instance id.
struct pad {
    SDL_GameController* controller { nullptr };
    padstick stick;
};
std::map<SDL_JoystickID, pad> pads;

void plugpad(int deviceindex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceindex);
    if (!controller)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening one already open only counted it twice.
    if (!pads.try_emplace(id, pad { controller, {} }).second)
        SDL_GameControllerClose(controller);
}

void unplugpad(SDL_JoystickID id)
{
    if (const auto found = pads.find(id); found != pads.end()) {
        SDL_GameControllerClose(found->second.controller);
        pads.erase(found);
    }
}

void closepads()
{
    for (auto& [id, plugged] : pads)
        SDL_GameControllerClose(plugged.controller);
    pads.clear();
}

// The window with the keyboard focus, or the main window when none has it.
BWindow* focuswindow()
{
    if (SDL_Window* focused = SDL_GetKeyboardFocus())
        if (BWindow* window = windowofsdl(SDL_GetWindowID(focused)))
            return window;
    const std::vector<BWindow*> windows = openwindows();
    return windows.empty() ? nullptr : windows.front();
}

void padevent(const SDL_Event& event, SDL_JoystickID id)
{
    const auto found = pads.find(id);
    if (found == pads.end())
        return;
    std::string bytes = padbytes(event, found->second.stick);
    if (bytes.empty())
        return;
    if (BWindow* window = focuswindow())
        post(window, { msgkind::key, std::move(bytes), {}, nullptr });
}

void keyevent(const SDL_Event& event, Uint32 windowid)
{
    if (fullscreenkey(event)) {
        if (!event.key.repeat)
            togglefullscreen(windowofsdl(windowid));
        return;
    }
    std::string bytes = keybytes(event);
    if (bytes.empty())
        return;
    if (BWindow* window = windowofsdl(windowid))
        post(window, { msgkind::key, std::move(bytes), {}, nullptr });
}

// Handles one event of the main thread; false when the application has quit.
bool handle(const SDL_Event& event)
{
    if (event.type >= firstevent && event.type < firstevent + ev_count) {
        const auto code = static_cast<uint32>(event.user.code);
        BWindow* window = windowbyserial(code);
        switch (event.type - firstevent) {
        case ev_create:
            if (window)
                create(window);
            return true;
        case ev_limits:
            if (window)
                applylimits(window);
            return true;
        case ev_icon:
            if (window)
                applyicon(window);
            return true;
        case ev_present:
            if (window) {
                windowaccess::of(window).presentpending = false;
                blit(window, false);
            }
            return true;
        default:
            return appmessage(code);
        }
    }
    switch (event.type) {
    case SDL_QUIT:
        return appmessage(B_QUIT_REQUESTED);
    case SDL_WINDOWEVENT:
        windowevent(event.window);
        return true;
    case SDL_KEYDOWN:
        keyevent(event, event.key.windowID);
        return true;
    case SDL_TEXTINPUT:
        keyevent(event, event.text.windowID);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        plugpad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        unplugpad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        padevent(event, event.cbutton.which);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        padevent(event, event.caxis.which);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (BWindow* window = windowofsdl(event.button.windowID))
            click(window, event.button.x, event.button.y);
        return true;
    default:
        return true;
    }
}

// Ctrl-C and a plain kill become a quit request, as closing the main window
// is. The signals are taken by one thread of ours, so they are answered
// even when the shell that started us had them ignored.
sigset_t quitsignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// Before any other thread exists, so that every thread inherits the block.
void blocksignals()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const sigset_t set = quitsignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watchsignals()
{
    std::thread([] {
        const sigset_t set = quitsignals();
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) == 0)
                push(ev_app, static_cast<Sint32>(B_QUIT_REQUESTED));
        }
    }).detach();
}

void closescreen(BWindow* window)
{
    auto& s = windowaccess::of(window);
    SDL_FreeSurface(s.contentsurface);
    s.contentsurface = nullptr;
    if (s.sdlwindow)
        SDL_DestroyWindow(s.sdlwindow);
    s.sdlwindow = nullptr;
}

}

bool live::running()
{
    return active;
}

void live::start()
{
    // The desktop groups our windows under this class.
    setenv("SDL_VIDEO_X11_WMCLASS", "zem", 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "zem", 1);
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A plain copy to the window is the least work; a GL context would cost far more.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A controller steers zem only while zem is in front, as its keyboard does.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        nodisplay();
    if (!chosen && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // One heap for all threads: a heap of the window thread's own keeps some
    // 120 KiB more resident for the little that thread allocates.
    mallopt(M_ARENA_MAX, 1);
    blocksignals();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        nodisplay();
    // SDL falls back to drivers that show nothing; they are no display for a player.
    if (!chosen && !screendriver(SDL_GetCurrentVideoDriver()))
        nodisplay();
    // Without controller support the keyboard still plays; controllers plugged in
    // before the start arrive as plug-in events too.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    firstevent = SDL_RegisterEvents(ev_count);
    if (firstevent == static_cast<Uint32>(-1))
        nodisplay();
    watchsignals();
    loadfonts();
    SDL_StartTextInput();
    appscale = 0;
    active = true;
}

void live::requestcreate(BWindow* window)
{
    push(ev_create, static_cast<Sint32>(windowaccess::of(window).serial));
}

void live::requestlimits(BWindow* window)
{
    push(ev_limits, static_cast<Sint32>(windowaccess::of(window).serial));
}

void live::requesticon(BWindow* window)
{
    push(ev_icon, static_cast<Sint32>(windowaccess::of(window).serial));
}

void live::present(BWindow* window)
{
    auto& s = windowaccess::of(window);
    s.screendamage = unite(s.screendamage, std::exchange(s.damage, {}));
    if (!s.presentpending.exchange(true))
        push(ev_present, static_cast<Sint32>(s.serial));
}

void live::postapp(uint32 what)
{
    push(ev_app, static_cast<Sint32>(what));
}

void live::runloop()
{
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (!handle(event))
            return;
}

bool live::askquit(BWindow* window)
{
    auto& s = windowaccess::of(window);
    if (!s.thread.joinable()) {
        if (!dispatch::quit(window))
            return false;
        delete window;
        return true;
    }
    std::promise<bool> answer;
    std::future<bool> agreed = answer.get_future();
    post(window, { msgkind::quit, {}, {}, &answer });
    if (!agreed.get())
        return false;
    s.thread.join();
    closescreen(window);
    delete window;
    return true;
}

void live::stopwindow(BWindow* window)
{
    auto& s = windowaccess::of(window);
    if (s.thread.get_id() == std::this_thread::get_id()) {
        s.thread.detach();
        return;
    }
    post(window, { msgkind::stop, {}, {}, nullptr });
    s.thread.join();
    closescreen(window);
}

void live::finish()
{
    active = false;
    closepads();
    SDL_Quit();
}
