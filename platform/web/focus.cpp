/*
 * Turns the browser's visibility, blur and focus events into activate messages, posted through the
 * back end to every open window rather than delivered inside the callback.
 */
#include "platform/web/focus.h"

#include "platform/backend.h"
#include "platform/web/pulseclock.h"

#include <emscripten/html5.h>

namespace {

void activate(bool active)
{
    for (BWindow* window : openwindows())
        currentbackend().post(window, windowmsg { .kind = msgkind::activate, .active = active });
}

EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    pulseclock::suspend(event->hidden);
    // Becoming visible only lifts the pulse's suspension; activation waits for a focus event.
    if (event->hidden)
        activate(false);
    return EM_FALSE;
}

EM_BOOL focused(int type, const EmscriptenFocusEvent*, void*)
{
    // Blur and focus share this handler, so blur posts false.
    activate(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

}

void focus::leave()
{
    activate(false);
}

void focus::start()
{
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, focused);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, focused);
}
