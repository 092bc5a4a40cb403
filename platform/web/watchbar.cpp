#include "platform/web/watchbar.h"

#include "platform/backend.h"
#include "platform/web/webwindow.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// A button's bytes ride in its data, as the code points of a string; a
// press hands them to zemwatchkey, which frees them.
EM_JS(void, watchbar_clear, (int serial), {
    const keys = document.getElementById("zemwatchkeys");
    keys.replaceChildren();
    keys.dataset.serial = serial;
});

EM_JS(void, watchbar_add, (const char* what, const char* bytes, int length), {
    const button = document.createElement("button");
    button.textContent = UTF8ToString(what);
    button.dataset.bytes = String.fromCharCode(...HEAPU8.subarray(bytes, bytes + length));
    button.onclick = (event) => {
        const keys = document.getElementById("zemwatchkeys");
        const pressed = Uint8Array.from(button.dataset.bytes, (c) => c.charCodeAt(0));
        _zemwatchkey(Number(keys.dataset.serial), zemcopied(pressed), pressed.length);
        // The keyboard stays the game's: no later key presses the button again.
        button.blur();
        event.preventDefault();
    };
    document.getElementById("zemwatchkeys").appendChild(button);
});

// The slider hands each step it is moved to to zemwatchplace.
EM_JS(void, watchbar_place, (int serial, double at, double length, const char* words), {
    const bar = document.getElementById("zemwatch");
    const slider = document.getElementById("zemwatchslider");
    bar.hidden = length <= 0;
    document.getElementById("zemwatchline").textContent = UTF8ToString(words);
    slider.max = length;
    if (document.activeElement !== slider || !slider.dataset.moving)
        slider.value = at;
    slider.oninput = () => {
        slider.dataset.moving = "1";
        _zemwatchplace(serial, Number(slider.value));
    };
    slider.onchange = () => {
        delete slider.dataset.moving;
        slider.blur();
    };
});

}

// A press of a watch button, as a key press of the window's.
extern "C" EMSCRIPTEN_KEEPALIVE void zemwatchkey(int serial, char* bytes, int length)
{
    std::string pressed(bytes, static_cast<std::size_t>(length));
    std::free(bytes);
    if (BWindow* window = windowbyserial(static_cast<uint32>(serial)))
        currentbackend().post(window, windowmsg { msgkind::key, std::move(pressed), {} });
}

extern "C" EMSCRIPTEN_KEEPALIVE void zemwatchplace(int serial, double at)
{
    if (BWindow* window = windowbyserial(static_cast<uint32>(serial))) {
        windowmsg chosen { msgkind::place, {}, {} };
        chosen.at = static_cast<long>(at);
        currentbackend().post(window, std::move(chosen));
    }
}

void watchbar::keybuttons(BWindow* window, const std::vector<keybutton>& keys)
{
    watchbar_clear(static_cast<int>(windowaccess::of(window).serial));
    for (const keybutton& key : keys)
        watchbar_add(key.what.c_str(), key.bytes.data(), static_cast<int>(key.bytes.size()));
}

void watchbar::showplace(BWindow* window, const windowplace& place)
{
    watchbar_place(static_cast<int>(windowaccess::of(window).serial), static_cast<double>(place.at),
        static_cast<double>(place.length), place.words.c_str());
}
