#include "platform/web/page.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, page_open, (int serial, const char* title, int width, int height, bool closable), {
    const panel = document.createElement("div");
    panel.id = "zemwindow-" + serial;
    panel.className = "zemwindow";
    const bar = document.createElement("div");
    bar.className = "titlebar";
    const name = document.createElement("span");
    name.textContent = UTF8ToString(title);
    bar.appendChild(name);
    if (closable) {
        const box = document.createElement("button");
        box.id = "zemclose-" + serial;
        box.className = "closebox";
        box.title = "Close";
        box.textContent = "\u00d7";
        bar.appendChild(box);
    }
    const canvas = document.createElement("canvas");
    canvas.id = "zemcanvas-" + serial;
    canvas.width = width;
    canvas.height = height;
    panel.appendChild(bar);
    panel.appendChild(canvas);
    document.getElementById("desk").appendChild(panel);
    // The main window names the page.
    if (!closable)
        document.title = UTF8ToString(title);
});

EM_JS(void, page_close, (int serial), {
    const panel = document.getElementById("zemwindow-" + serial);
    if (panel)
        panel.remove();
});

EM_JS(void, page_raise, (int serial), {
    const panel = document.getElementById("zemwindow-" + serial);
    if (panel && panel.nextSibling)
        panel.parentNode.appendChild(panel);
});

EM_JS(void, page_place, (int serial, double left, double top, double width, double height), {
    const panel = document.getElementById("zemwindow-" + serial);
    const canvas = panel.querySelector("canvas");
    const bar = panel.querySelector(".titlebar");
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    panel.style.left = left + "px";
    panel.style.top = (top - bar.offsetHeight) + "px";
    // The files' bar lies below the main window, the one without a close box.
    if (!bar.querySelector(".closebox")) {
        const files = document.getElementById("zemruns");
        files.style.left = left + "px";
        files.style.top = (top + height) + "px";
    }
});

EM_JS(void, page_paint, (int serial, const void* rgba, int width, int height, int left, int top, int right, int bottom), {
    const canvas = document.getElementById("zemcanvas-" + serial);
    // The moment the page first shows the game, for the measurements.
    if (performance.getEntriesByName("zem-first-frame").length === 0)
        performance.mark("zem-first-frame");
    // The store's size is the canvas's: one canvas pixel a device pixel.
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    canvas.getContext("2d").putImageData(pixels, 0, 0, left, top, right - left + 1, bottom - top + 1);
});

EM_JS(void, page_addpadkey, (const char* name, int length), {
    const key = document.createElement("div");
    key.id = "zempad-" + UTF8ToString(name, length);
    key.className = "padkey " + UTF8ToString(name, length);
    document.getElementById("zempad").appendChild(key);
});

EM_JS(void, page_presspadkey, (const char* name, int length, bool down), {
    document.getElementById("zempad-" + UTF8ToString(name, length)).classList.toggle("pressed", down);
});

EM_JS(void, page_placepad, (bool shown, double left, double top, double width, double height), {
    const pad = document.getElementById("zempad");
    pad.hidden = !shown;
    pad.style.left = left + "px";
    pad.style.top = top + "px";
    pad.style.width = width + "px";
    pad.style.height = height + "px";
});

EM_JS(bool, page_coarsepointer, (), {
    return window.matchMedia("(pointer: coarse)").matches;
});

// The name field takes what a phone's keyboard types and hands it on, one
// character at a time, keeping nothing; a word the keyboard composes goes
// when the composing ends. While the entry is open it lies over the page, so
// a tap gives it the focus that opens the keyboard where the page could not.
EM_JS(void, page_startnamefield, (), {
    const field = document.getElementById("zemname");
    const encoder = new TextEncoder();
    const hand = () => {
        for (const character of field.value) {
            const bytes = encoder.encode(character);
            _zemtyped(bytes.reduce((packed, byte, i) => packed | (byte << (8 * i)), 0), bytes.length);
        }
        field.value = "";
    };
    field.addEventListener("input", (event) => { if (!event.isComposing) hand(); });
    field.addEventListener("compositionend", hand);
});

EM_JS(void, page_opennamefield, (bool open), {
    const field = document.getElementById("zemname");
    field.hidden = !open;
    field.value = "";
    if (open)
        field.focus({ preventScroll: true });
    else
        field.blur();
});

EM_JS(bool, page_namefieldfocused, (), {
    return document.activeElement === document.getElementById("zemname");
});

EM_JS(void, page_seticon, (const void* rgba, int width, int height), {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4).slice(), width, height);
    canvas.getContext("2d").putImageData(pixels, 0, 0);
    let link = document.querySelector("link[rel=icon]");
    if (!link) {
        link = document.createElement("link");
        link.rel = "icon";
        document.head.appendChild(link);
    }
    link.href = canvas.toDataURL("image/png");
});

EM_JS(void, page_togglefullscreen, (), {
    if (document.fullscreenElement)
        document.exitFullscreen();
    else
        document.documentElement.requestFullscreen().catch(() => {});
});

EM_JS(void, page_measure, (double* sizes), {
    const bar = document.querySelector(".zemwindow .titlebar");
    HEAPF64[sizes >> 3] = window.innerWidth;
    HEAPF64[(sizes >> 3) + 1] = window.innerHeight;
    HEAPF64[(sizes >> 3) + 2] = window.devicePixelRatio || 1;
    HEAPF64[(sizes >> 3) + 3] = bar ? bar.offsetHeight : 0;
});

EM_JS(void, page_tell, (const char* line), {
    const said = document.getElementById("zemsaid");
    said.textContent = UTF8ToString(line);
    said.hidden = said.textContent === "";
});

EM_JS(bool, page_clockheld, (), {
    return new URLSearchParams(window.location.search).has("hold");
});

}

namespace page {

std::string canvasname(uint32 serial)
{
    return "#zemcanvas-" + std::to_string(serial);
}

std::string closename(uint32 serial)
{
    return "#zemclose-" + std::to_string(serial);
}

void open(uint32 serial, const std::string& title, int32 width, int32 height, bool closable)
{
    page_open(static_cast<int>(serial), title.c_str(), width, height, closable);
}

void close(uint32 serial)
{
    page_close(static_cast<int>(serial));
}

void raise(uint32 serial)
{
    page_raise(static_cast<int>(serial));
}

void place(uint32 serial, double left, double top, double width, double height)
{
    page_place(static_cast<int>(serial), left, top, width, height);
}

void paint(uint32 serial, const uint8* rgba, int32 width, int32 height, irect part)
{
    page_paint(static_cast<int>(serial), rgba, width, height, part.left, part.top, part.right, part.bottom);
}

void togglefullscreen()
{
    page_togglefullscreen();
}

void seticon(const uint8* rgba, int32 width, int32 height)
{
    page_seticon(rgba, width, height);
}

viewport measure()
{
    double sizes[4] {};
    page_measure(sizes);
    return { sizes[0], sizes[1], sizes[2], sizes[3] };
}

void addpadkey(std::string_view name)
{
    page_addpadkey(name.data(), static_cast<int>(name.size()));
}

void presspadkey(std::string_view name, bool down)
{
    page_presspadkey(name.data(), static_cast<int>(name.size()), down);
}

void placepad(bool shown, double left, double top, double width, double height)
{
    page_placepad(shown, left, top, width, height);
}

bool coarsepointer()
{
    return page_coarsepointer();
}

void startnamefield()
{
    page_startnamefield();
}

void opennamefield(bool open)
{
    page_opennamefield(open);
}

bool namefieldfocused()
{
    return page_namefieldfocused();
}

void tell(const std::string& line)
{
    page_tell(line.c_str());
}

bool clockheld()
{
    return page_clockheld();
}

}
