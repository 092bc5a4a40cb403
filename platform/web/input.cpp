#include "platform/web/input.h"

#include "platform/backend.h"
#include "platform/web/keys.h"
#include "platform/web/onscreenpad.h"
#include "platform/web/page.h"
#include "platform/web/tasks.h"
#include "platform/web/webwindow.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

uint32 front { 0 };  // the serial of the window in front

void tofront(BWindow* window)
{
    front = windowaccess::of(window).serial;
    page::raise(front);
}

// The window in front, or the newest one when that one has closed.
BWindow* frontwindow()
{
    if (BWindow* window = windowbyserial(front))
        return window;
    const std::vector<BWindow*> windows = openwindows();
    return windows.empty() ? nullptr : windows.back();
}

// A phone's own keyboard names its keys to none, or types into the name
// field, Enter and Backspace included: only a real keyboard elsewhere hides the pad.
bool phonekeyboard(const EmscriptenKeyboardEvent& event)
{
    return std::string_view(event.key) == "Unidentified" || page::namefieldfocused();
}

EM_BOOL keydown(int, const EmscriptenKeyboardEvent* event, void*)
{
    if (const fullscreen key = fullscreenkey(event->key, event->altKey); key != fullscreen::none) {
        if (key == fullscreen::pages)
            page::togglefullscreen();
        return key == fullscreen::pages;
    }
    if (!phonekeyboard(*event))
        onscreenpad::away();
    std::string bytes = keybytes(event->key, event->ctrlKey || event->metaKey);
    if (bytes.empty() || !frontwindow())
        return EM_FALSE;
    input::send(std::move(bytes));
    // Taken: the page neither scrolls on a cursor key nor leaves on
    // Backspace, and the name field never gets the character too; the field
    // hands on what a phone's keyboard types.
    return EM_TRUE;
}

// A press anywhere on the canvas is a click at the content pixel under it.
EM_BOOL mousedown(int, const EmscriptenMouseEvent* event, void* tag)
{
    BWindow* window = windowoftag(tag);
    if (!window)
        return EM_FALSE;
    tofront(window);
    double cssw = 0;
    double cssh = 0;
    const auto& s = windowaccess::of(window);
    emscripten_get_element_css_size(page::canvasname(s.serial).c_str(), &cssw, &cssh);
    if (cssw <= 0 || cssh <= 0)
        return EM_FALSE;
    const auto at = [](long offset, double css, int32 pixels) {
        return static_cast<float>(std::clamp(static_cast<int32>(std::floor(offset * pixels / css)), 0, pixels - 1));
    };
    const BPoint where { at(event->targetX, cssw, s.width()), at(event->targetY, cssh, s.height()) };
    currentbackend().post(window, windowmsg { msgkind::click, {}, where });
    return EM_TRUE;
}

EM_BOOL closebox(int, const EmscriptenMouseEvent*, void* tag)
{
    tasks::later([tag] {
        if (BWindow* window = windowoftag(tag))
            closewindow(window);
    });
    return EM_TRUE;
}

}

void input::send(std::string bytes)
{
    if (BWindow* window = frontwindow())
        currentbackend().post(window, windowmsg { msgkind::key, std::move(bytes), {} });
}

void input::start()
{
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, keydown);
}

void input::listen(BWindow* window, bool closable)
{
    const uint32 serial = windowaccess::of(window).serial;
    emscripten_set_mousedown_callback(page::canvasname(serial).c_str(), serialtag(window), EM_FALSE, mousedown);
    if (closable)
        emscripten_set_click_callback(page::closename(serial).c_str(), serialtag(window), EM_FALSE, closebox);
    tofront(window);
}

void input::forget(BWindow* window, bool closable)
{
    const uint32 serial = windowaccess::of(window).serial;
    emscripten_set_mousedown_callback(page::canvasname(serial).c_str(), nullptr, EM_FALSE, nullptr);
    if (closable)
        emscripten_set_click_callback(page::closename(serial).c_str(), nullptr, EM_FALSE, nullptr);
}
