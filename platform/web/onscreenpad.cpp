#include "platform/web/onscreenpad.h"

#include "platform/keycodes.h"
#include "platform/web/input.h"
#include "platform/web/layout.h"
#include "platform/web/page.h"

#include <emscripten/html5.h>

#include <cstdint>
#include <iterator>
#include <string>

namespace {

// The pad's keys, by their names in the key table.
constexpr const char* pad_keys[] = { "up", "down", "left", "right", "pause" };

bool elsewhere { false };  // a keyboard or a controller was used since the last touch

std::string selector(const char* name)
{
    return std::string("#zempad-") + name;
}

char byteof(const char* name)
{
    for (const keyname& entry : key_names)
        if (entry.name == name)
            return entry.byte;
    return 0;
}

const char* keyoftag(void* tag)
{
    return pad_keys[reinterpret_cast<std::uintptr_t>(tag)];
}

// Taken: the press is no click, no scroll and no swipe.
EM_BOOL pressed(int, const EmscriptenTouchEvent*, void* tag)
{
    const char* name = keyoftag(tag);
    page::presspadkey(name, true);
    input::send(std::string(1, byteof(name)));
    return EM_TRUE;
}

EM_BOOL released(int, const EmscriptenTouchEvent*, void* tag)
{
    page::presspadkey(keyoftag(tag), false);
    return EM_TRUE;
}

void showagain(bool away)
{
    if (away == elsewhere)
        return;
    elsewhere = away;
    layout::arrange();
}

}

void onscreenpad::start()
{
    for (std::size_t i = 0; i < std::size(pad_keys); ++i) {
        page::addpadkey(pad_keys[i]);
        const std::string target = selector(pad_keys[i]);
        void* tag = reinterpret_cast<void*>(i);
        emscripten_set_touchstart_callback(target.c_str(), tag, EM_FALSE, pressed);
        emscripten_set_touchend_callback(target.c_str(), tag, EM_FALSE, released);
        emscripten_set_touchcancel_callback(target.c_str(), tag, EM_FALSE, released);
    }
}

bool onscreenpad::wanted()
{
    return !elsewhere && page::coarsepointer();
}

void onscreenpad::touched()
{
    showagain(false);
}

void onscreenpad::away()
{
    showagain(true);
}
