#include "platform/web/onscreenpad.h"

#include "platform/keycodes.h"
#include "platform/web/input.h"
#include "platform/web/layout.h"
#include "platform/web/page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

// The entry of the key table with this name.
constexpr keyname keynamed(std::string_view name)
{
    for (const keyname& entry : key_names)
        if (entry.name == name)
            return entry;
    return {};
}

// The pad's keys, with their names and bytes from the key table.
constexpr keyname pad_keys[] = { keynamed("up"), keynamed("down"), keynamed("left"), keynamed("right"),
    keynamed("pause") };
static_assert(std::all_of(std::begin(pad_keys), std::end(pad_keys), [](const keyname& key) { return key.byte != 0; }),
    "every key of the pad is in the key table");

bool elsewhere { false };  // a keyboard or a controller was used since the last touch

const keyname& keyoftag(void* tag)
{
    return pad_keys[reinterpret_cast<std::uintptr_t>(tag)];
}

// Taken: the press is no click, no scroll and no swipe.
EM_BOOL pressed(int, const EmscriptenTouchEvent*, void* tag)
{
    const keyname& key = keyoftag(tag);
    onscreenpad::touched();
    page::presspadkey(key.name, true);
    input::send(std::string(1, key.byte));
    return EM_TRUE;
}

EM_BOOL released(int, const EmscriptenTouchEvent*, void* tag)
{
    page::presspadkey(keyoftag(tag).name, false);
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

// The pad's button to the title was pressed: End, for the paused game.
extern "C" EMSCRIPTEN_KEEPALIVE void zemtotitle()
{
    input::send(std::string(1, B_END));
}

void onscreenpad::start()
{
    page::starttitle();
    const bool finger = page::coarsepointer();
    page::showtouchhint(finger);
    if (finger)
        page::startfullscreen();
    for (std::size_t i = 0; i < std::size(pad_keys); ++i) {
        page::addpadkey(pad_keys[i].name);
        const std::string target = "#zempad-" + std::string(pad_keys[i].name);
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
    page::showtouchhint(false);
    showagain(false);
}

void onscreenpad::away()
{
    showagain(true);
}

void onscreenpad::offertitle(bool paused)
{
    page::offertitle(paused);
}

void onscreenpad::flash(char byte)
{
    for (const keyname& key : pad_keys)
        if (key.byte == byte)
            page::flashpadkey(key.name);
}
