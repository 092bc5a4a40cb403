// Times a program's start from outside, as a player sees it: from the exec
// to the first picture in its window on the X server, that is the first
// drawing into a new top-level window after which the window shows a pixel
// other than black. Prints the milliseconds, then ends the program with
// SIGTERM. Run it on a display where no other program opens windows.
//
//   zem-bench-firstframe PROGRAM [ARGUMENT ...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using steady = std::chrono::steady_clock;
constexpr int give_up_ms = 10000;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "zem-bench-firstframe: %s\n", what);
    std::exit(2);
}

// Windows that vanish or take no drawing (input only) answer with errors; they are no frame.
int ignoreerror(Display*, XErrorEvent*)
{
    return 0;
}

bool shows(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool lit = false;
    for (int y = 0; y < image->height && !lit; ++y)
        for (int x = 0; x < image->width && !lit; ++x)
            lit = (XGetPixel(image, x, y) & 0xffffff) != 0;
    XDestroyImage(image);
    return lit;
}

pid_t launch(char** argv)
{
    const pid_t child = fork();
    if (child < 0)
        fail("cannot fork");
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return child;
}

void stop(pid_t child)
{
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

}

int main(int argc, char** argv)
{
    if (argc < 2)
        fail("usage: zem-bench-firstframe PROGRAM [ARGUMENT ...]");
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    int damageevent = 0;
    int damageerror = 0;
    if (!XDamageQueryExtension(display, &damageevent, &damageerror))
        fail("the display has no damage extension");
    XSetErrorHandler(ignoreerror);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const steady::time_point start = steady::now();
    const pid_t child = launch(argv + 1);
    std::map<Window, Damage> watched;
    for (;;) {
        if (!XPending(display)) {
            pollfd wait { ConnectionNumber(display), POLLIN, 0 };
            if (poll(&wait, 1, give_up_ms) <= 0) {
                stop(child);
                fail("no frame within ten seconds");
            }
        }
        XEvent event;
        XNextEvent(display, &event);
        const steady::time_point seen = steady::now();
        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display)) {
            const Window window = event.xcreatewindow.window;
            watched[window] = XDamageCreate(display, window, XDamageReportNonEmpty);
            continue;
        }
        if (event.type != damageevent + XDamageNotify)
            continue;
        const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
        XDamageSubtract(display, notice.damage, None, None);
        if (!shows(display, notice.drawable))
            continue;
        std::printf("%.2f\n", std::chrono::duration<double, std::milli>(seen - start).count());
        stop(child);
        return 0;
    }
}
