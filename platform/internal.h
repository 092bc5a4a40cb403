#pragma once

// Shared by the platform's own sources only: the window's private state, the
// messages its thread handles and the hand-over between the back ends.

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/pulse.h"
#include "platform/types.h"
#include "platform/window.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class BView;
class BWindow;
struct SDL_Surface;
struct SDL_Window;

// A rectangle of whole pixels, right and bottom inclusive.
struct irect {
    int32 left { 0 };
    int32 top { 0 };
    int32 right { -1 };
    int32 bottom { -1 };

    bool empty() const { return left > right || top > bottom; }
};

irect toirect(BRect r);
irect intersect(irect a, irect b);
// The smallest rectangle holding both.
irect unite(irect a, irect b);
// The parts of a that lie outside b: at most four rectangles.
std::vector<irect> subtract(irect a, irect b);

// What a window's thread is asked to do, one at a time.
enum class msgkind { show, key, click, quit, stop };

struct windowmsg {
    msgkind kind { msgkind::stop };
    std::string bytes;
    BPoint where;
    std::promise<bool>* answer { nullptr };  // for a quit request: did the window agree
};

struct BWindow::state {
    BRect frame;
    std::string title;
    uint32 flags { 0 };
    uint32 serial { 0 };
    std::vector<BView*> children;
    BView* focus { nullptr };
    bool shown { false };
    BBitmap content;
    float maxwidth { 0 };
    float maxheight { 0 };
    irect damage;  // what was drawn since the last frame was handed over

    // Guards the fields below, which other threads reach.
    std::mutex lock;
    std::condition_variable wake;
    std::deque<windowmsg> queue;
    pulsetimer pulse;
    bool quitting { false };
    std::optional<BBitmap> icon;

    // The real back end only.
    std::thread thread;
    // Held by the window's thread while a message draws into content, and by
    // the main thread while it copies content to the screen, so the screen
    // only ever gets finished frames.
    std::mutex contentlock;
    irect screendamage;  // the part of content not yet on the screen
    std::atomic<bool> presentpending { false };
    SDL_Window* sdlwindow { nullptr };
    SDL_Surface* contentsurface { nullptr };  // content's pixels as the screen copy reads them
    int32 scale { 1 };

    explicit state(BRect f);
};

struct windowaccess {
    static BWindow::state& of(const BWindow* window) { return *window->m; }
};

// The platform's reach into views: attaching, repainting, hit-testing.
struct viewaccess {
    // Joins the view and its children to the window, running AttachedToWindow
    // (parent before children) if the window is already shown.
    static void attach(BView* view, BWindow* window);
    static void attachedtoshown(BView* view);
    // Fills the view's visible part of area with its view colour and draws it,
    // then, for subtree, its visible children likewise.
    static void paint(BView* view, irect area, bool subtree);
    static bool visible(const BView* view);
    static irect area(const BView* view);
    static void pulse(BView* view);
    // The topmost visible view under a point of the window, or nullptr.
    static BView* hit(BView* view, BPoint where);
    static BPoint origin(const BView* view);
    static void detach(BView* view);
};

// The window registry, oldest first.
std::vector<BWindow*> openwindows();
BWindow* windowbyserial(uint32 serial);

// What a message does to a window, the same on both back ends; each runs on
// the window's thread (or the caller's, headless).
namespace dispatch {
void show(BWindow* window);
void key(BWindow* window, const std::string& bytes);
void click(BWindow* window, BPoint where);
void pulse(BWindow* window);
bool quit(BWindow* window);
}

// Asks the window to close, on its thread; when it agrees it is closed and deleted.
bool closewindow(BWindow* window);

bigtime_t steadynow();

// The real back end, living on the main thread.
namespace live {
bool running();
void start();                        // initialises the display; exits with status 2 without one
void requestcreate(BWindow* window); // the main thread opens the window and starts its thread
void requestlimits(BWindow* window); // the main thread applies the zoom limits
void requesticon(BWindow* window);   // the main thread gives the screen window its icon
void present(BWindow* window);       // the window's thread, holding contentlock, hands its finished frame over
void postapp(uint32 what);
void runloop();
bool askquit(BWindow* window);      // a quit request on the window's thread; closes it on true
void stopwindow(BWindow* window);    // ends the window's thread and closes its screen window
void finish();
}

// Called by the real back end for each message, on the window's thread.
void windowthread(BWindow* window);

// The application's queue of posted messages, for the headless back end.
namespace appqueue {
void post(uint32 what);
std::vector<uint32> take();
bool pending();
void reset();
void markquit();
bool quit();
}

// The font's part: measuring and drawing text as coverage.
struct glyphrun {
    int32 width { 0 };
    int32 height { 0 };
    int32 ascent { 0 };
    std::vector<uint8> coverage;  // width by height, 0 untouched, 255 full
};
class BFont;
float measuretext(const BFont* font, float size, const std::string& text);
glyphrun rendertext(const BFont* font, float size, const std::string& text);
void loadfonts();
// Valid UTF-8: every invalid byte becomes the replacement character.
std::string sanitizeutf8(const std::string& text);
