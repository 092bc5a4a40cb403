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

EM_JS(void, page_place, (int serial, double left, double top, double scale), {
    const panel = document.getElementById("zemwindow-" + serial);
    const canvas = panel.querySelector("canvas");
    const bar = panel.querySelector(".titlebar");
    canvas.style.width = (canvas.width * scale) + "px";
    canvas.style.height = (canvas.height * scale) + "px";
    panel.style.left = left + "px";
    panel.style.top = (top - bar.offsetHeight) + "px";
});

EM_JS(void, page_paint, (int serial, const void* rgba, int width, int height, int left, int top, int right, int bottom), {
    const canvas = document.getElementById("zemcanvas-" + serial);
    // The moment the page first shows the game, for the measurements.
    if (performance.getEntriesByName("zem-first-frame").length === 0)
        performance.mark("zem-first-frame");
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    canvas.getContext("2d").putImageData(pixels, 0, 0, left, top, right - left + 1, bottom - top + 1);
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

void place(uint32 serial, double left, double top, double scale)
{
    page_place(static_cast<int>(serial), left, top, scale);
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

bool clockheld()
{
    return page_clockheld();
}

}
