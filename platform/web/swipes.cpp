#include "platform/web/swipes.h"

#include "platform/keycodes.h"
#include "platform/web/input.h"
#include "platform/web/layout.h"
#include "platform/web/onscreenpad.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// How far a finger moves before it steers: about a third of the maze's
// 16-pixel cells as shown, in content pixels, and never less than a few CSS pixels.
constexpr double swipe_content = 5;
constexpr double swipe_least = 4;

// The finger that steers, where it last steered from, and what it delivered.
struct finger {
    bool down { false };
    long id { 0 };
    long x { 0 };
    long y { 0 };
    bool swiped { false };
    char sent { 0 };
};

finger steering;

const EmscriptenTouchPoint* findpoint(const EmscriptenTouchEvent* event, long id)
{
    for (int i = 0; i < event->numTouches; ++i)
        if (event->touches[i].identifier == id)
            return &event->touches[i];
    return nullptr;
}

char direction(long dx, long dy)
{
    if (std::abs(dx) > std::abs(dy))
        return dx < 0 ? B_LEFT_ARROW : B_RIGHT_ARROW;
    return dy < 0 ? B_UP_ARROW : B_DOWN_ARROW;
}

EM_BOOL started(int, const EmscriptenTouchEvent* event, void*)
{
    onscreenpad::touched();
    if (steering.down)
        return EM_FALSE;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (point.isChanged) {
            steering = { true, point.identifier, point.clientX, point.clientY, false, 0 };
            break;
        }
    }
    return EM_FALSE;
}

// Taken, so the page never scrolls or zooms under the finger.
EM_BOOL moved(int, const EmscriptenTouchEvent* event, void*)
{
    const EmscriptenTouchPoint* point = steering.down ? findpoint(event, steering.id) : nullptr;
    if (!point)
        return EM_TRUE;
    const long dx = point->clientX - steering.x;
    const long dy = point->clientY - steering.y;
    if (std::max(std::abs(dx), std::abs(dy)) < std::max(swipe_least, swipe_content * layout::cssscale()))
        return EM_TRUE;
    steering.x = point->clientX;
    steering.y = point->clientY;
    steering.swiped = true;
    if (const char turn = direction(dx, dy); turn != steering.sent) {
        steering.sent = turn;
        input::send(std::string(1, turn));
        onscreenpad::flash(turn);
    }
    return EM_TRUE;
}

// A finger that swiped, or any other than the steering one, makes no click.
EM_BOOL ended(int, const EmscriptenTouchEvent* event, void*)
{
    const EmscriptenTouchPoint* point = steering.down ? findpoint(event, steering.id) : nullptr;
    if (!point || !point->isChanged)
        return EM_TRUE;
    steering.down = false;
    return steering.swiped;
}

}

void swipes::start()
{
    emscripten_set_touchstart_callback("#desk", nullptr, EM_FALSE, started);
    emscripten_set_touchmove_callback("#desk", nullptr, EM_FALSE, moved);
    emscripten_set_touchend_callback("#desk", nullptr, EM_FALSE, ended);
    emscripten_set_touchcancel_callback("#desk", nullptr, EM_FALSE, ended);
}
