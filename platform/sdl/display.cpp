#include "platform/sdl/display.h"

#include "platform/backend.h"
#include "platform/ending.h"
#include "platform/limits.h"
#include "platform/sdl/depth.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/events.h"
#include "platform/sdl/faces.h"
#include "platform/sdl/screenwindow.h"
#include "platform/sdl/signals.h"
#include "platform/sdl/text.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// A display that cannot be opened for want of memory or descriptors is no missing display.
[[noreturn]] void nodisplay()
{
    endifshort();
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string why = x11 ? std::string("cannot open display \"") + x11 + "\""
        : wayland                ? std::string("cannot open display \"") + wayland + "\""
                                 : std::string("DISPLAY is not set");
    endprogram(2, "zem: no display found (" + why + "); zem needs a graphical session");
}

// A video driver the user chose that does not start says why in its own words.
[[noreturn]] void nodriver(const char* name)
{
    endifshort();
    endprogram(2,
        std::string("zem: the video driver \"") + name + "\" cannot start (" + SDL_GetError()
            + "); zem needs a graphical session");
}

// The windows' closing after the display's loss may take longer than a
// quit's usual grace on a busy machine: the run is kept as the last run only
// then, and no signal or player is waiting on it but the terminal.
constexpr std::chrono::seconds loss_grace { 3 };

// Ends the program with the line after the grace of the loss, whatever holds the quit up.
void endafterlossgrace(const std::string& line)
{
    try {
        std::thread([line] {
            std::this_thread::sleep_for(loss_grace);
            endprogram(1, line);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait with: the quit alone ends the program.
    }
}

// From here on an event pushed is dropped; whether this is the loop's thread,
// with the display open.
bool quietenonloop()
{
    const auto held = holdbackendstate();
    desktop* open = opendesktop();
    if (!open)
        return false;
    pushquietly();
    return std::this_thread::get_id() == open->loopthread;
}

// The display library ends the program when its connection breaks; its
// handler must not return.
int displaylost(Display*)
{
    displaygone();
}

// The display library is the one the video driver loaded; it is asked by name
// so that the program does not depend on it where another driver is used.
void watchdisplay()
{
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11")
        return;
    thedesktop().loopthread = std::this_thread::get_id();
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return;
    if (auto sethandler = reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(library, "XSetIOErrorHandler")))
        sethandler(displaylost);
    dlclose(library);
}

bool screendriver(const char* name)
{
    const std::string driver = name ? name : "";
    return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

}

void startdisplay()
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
    keepbackendstate(std::make_unique<desktop>());
    const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        nodisplay();
    if (!chosen && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // One heap for all threads: a heap of the window thread's own keeps some
    // 120 KiB more resident for the little that thread allocates.
    mallopt(M_ARENA_MAX, 1);
    endonsignals();
    // The faces are looked up in a process of their own while the display
    // opens: neither needs the other, and reading the font configuration
    // takes a good part of the time opening the display does.
    const facelookup faces = startfacelookup();
    // The display library and the libraries under it abort, or blame the
    // display, when memory runs out while they start.
    endifshort();
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    // SDL falls back to drivers that show nothing; they are no display for a player.
    const bool opened = started && (chosen || screendriver(SDL_GetCurrentVideoDriver())) && registerevents();
    if (!started && chosen)
        nodriver(std::getenv("SDL_VIDEODRIVER"));
    if (!opened)
        nodisplay();
    refuseundrawable();
    watchsignals();
    loadfaces(faces);
    watchdisplay();
    SDL_StartTextInput();
}

// On the loop's thread the windows close as at a quit, with nothing more
// sent to the display, so that the run's recording gets its end; then one
// line and the status of a quit. Another thread that finds the display gone
// (waking the loop's through it, as SDL's own wait has it woken) cannot go
// on, and its window could never close: the program ends at once, as it
// does when the display fails again on the loop's thread meanwhile or the
// quit takes longer than its grace, the run's recording ended all the same.
// The window threads may be drawing, and nothing they use is taken down
// under them.
void displaygone()
{
    const char* name = std::getenv("DISPLAY");
    const std::string line = std::string("zem: the connection to the display \"") + (name ? name : "") + "\" was lost";
    if (!quietenonloop() || std::exchange(thedesktop().closing, true))
        endprogram(1, line);
    endafterlossgrace(line);
    forgetscreens();
    answerapp(B_QUIT_REQUESTED);
    endprogram(1, line);
}
