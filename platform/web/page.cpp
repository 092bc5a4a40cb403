/*
 * Builds, moves and paints the page's elements for the program: the EM_JS bodies are script run in
 * the browser, and thin functions in namespace page call them with numbers and addresses. Elements
 * are found again by id, so a window's serial or a pad key's name links the two sides. Text and
 * pixels are read from the program's memory before the call returns. In the other direction, page
 * handlers call exported functions by their underscored names. A window must be open before it is
 * placed, resized or painted.
 */
#include "platform/web/page.h"

#include <emscripten/emscripten.h>

namespace {

// The ids made from the serial are the ones canvasname and closename spell, so a window must be
// opened before input::listen attaches handlers to them. Once the canvas has handed its control to
// an offscreen one, its own size and context are out of reach, so resizing and painting go through
// the offscreen property kept on the element.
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
    // Drawn through an offscreen canvas where the browser has them, the
    // canvas's frames go to the screen by themselves: a pulse that paints
    // costs no rendering of the page around it.
    canvas.offscreen = canvas.transferControlToOffscreen ? canvas.transferControlToOffscreen() : canvas;
    panel.appendChild(bar);
    panel.appendChild(canvas);
    document.getElementById("desk").appendChild(panel);
    // The main window names the page, which has loaded.
    if (!closable) {
        document.title = UTF8ToString(title);
        // A second window without a close box finds the notice already gone, hence the test.
        const loading = document.getElementById("zemloading");
        if (loading)
            loading.remove();
    }
});

// Removing the panel takes its title bar, close box and canvas with it; a serial with no panel is
// ignored.
EM_JS(void, page_close, (int serial), {
    const panel = document.getElementById("zemwindow-" + serial);
    if (panel)
        panel.remove();
});

// Appending an element that is already in the page moves it, here to the end of its siblings. The
// panel that is last already has no next sibling and is left alone, which spares it being taken
// out and put back.
EM_JS(void, page_raise, (int serial), {
    const panel = document.getElementById("zemwindow-" + serial);
    if (panel && panel.nextSibling)
        panel.parentNode.appendChild(panel);
});

// Left and top are where the canvas goes, not the panel: with top 100 and a title bar 24 high, the
// panel starts at 76. The canvas gets its size first, so the bar is measured at the panel's new
// width. This sets the size shown; the number of pixels stored is page_resize's matter.
EM_JS(void, page_place, (int serial, double left, double top, double width, double height), {
    const panel = document.getElementById("zemwindow-" + serial);
    const canvas = panel.querySelector("canvas");
    const bar = panel.querySelector(".titlebar");
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    panel.style.left = left + "px";
    panel.style.top = (top - bar.offsetHeight) + "px";
});

// Setting a canvas's width or height clears it, so the window has to be painted again afterwards.
EM_JS(void, page_resize, (int serial, int width, int height), {
    const canvas = document.getElementById("zemcanvas-" + serial).offscreen;
    canvas.width = width;
    canvas.height = height;
});

// The part's converted pixels go from the program's memory to the canvas in
// one copy: the picture handed over is a view of that memory.
EM_JS(void, page_paint, (int serial, const void* rgba, int left, int top, int width, int height), {
    const canvas = document.getElementById("zemcanvas-" + serial).offscreen;
    // The moment the page first shows the game, for the measurements.
    if (performance.getEntriesByName("zem-first-frame").length === 0)
        performance.mark("zem-first-frame");
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    canvas.getContext("2d").putImageData(pixels, left, top);
});

// The names are views into the key table and come with their length, as a view promises no closing
// zero. The id must exist before onscreenpad::start sets touch handlers on it.
EM_JS(void, page_addpadkey, (const char* name, int length), {
    const key = document.createElement("div");
    key.id = "zempad-" + UTF8ToString(name, length);
    key.className = "padkey " + UTF8ToString(name, length);
    document.getElementById("zempad").appendChild(key);
});

// Toggle with a second argument sets or clears the class outright, so a release reported twice
// changes nothing.
EM_JS(void, page_presspadkey, (const char* name, int length, bool down), {
    document.getElementById("zempad-" + UTF8ToString(name, length)).classList.toggle("pressed", down);
});

// Lit for as long as a tap lights a key, a fifth of a second.
EM_JS(void, page_flashpadkey, (const char* name, int length), {
    const key = document.getElementById("zempad-" + UTF8ToString(name, length));
    key.classList.add("lit");
    clearTimeout(key.unlight);
    key.unlight = setTimeout(() => key.classList.remove("lit"), 200);
});

EM_JS(void, page_showtouchhint, (bool shown), {
    document.getElementById("zemhint").hidden = !shown;
});

// Where the browser refuses full screen the button is left as the page has it. The label follows
// the fullscreenchange event rather than the press, because the player can also leave with the
// browser's own keys.
EM_JS(void, page_startfullscreen, (), {
    const button = document.getElementById("zemfull");
    if (!document.fullscreenEnabled)
        return;
    const name = () => button.setAttribute("aria-label", document.fullscreenElement ? "Leave full screen" : "Full screen");
    button.onclick = () => _zemtogglefullscreen();
    document.addEventListener("fullscreenchange", name);
    name();
    button.hidden = false;
});

EM_JS(void, page_starttitle, (), {
    document.getElementById("zemtitle").onclick = () => _zemtotitle();
});

// A watched run has keys of its own, End among them, and its own bar: the
// way to the title is for a game played.
EM_JS(void, page_offertitle, (bool offered), {
    document.getElementById("zemtitle").hidden = !offered || !document.getElementById("zemwatch").hidden;
});

EM_JS(void, page_placepad, (bool shown, double left, double top, double width, double height, double pauseleft,
                            double pausetop, double key), {
    const pad = document.getElementById("zempad");
    pad.hidden = !shown;
    // Each key's top-left corner, in keys from the cross's middle.
    const across = { up: [-0.5, -1.5], down: [-0.5, 0.5], left: [-1.5, -0.5], right: [0.5, -0.5], zemfull: [-1.5, -1.5],
        zemtitle: [-1.5, 0.5] };
    for (const element of pad.children) {
        // Turns "zempad-up" into "up"; the ids "zemfull" and "zemtitle" lack the prefix and stay
        // whole, matching their entries above.
        const name = element.id.replace("zempad-", "");
        // With a key of 60 and a cross at left 0, top 500, 360 wide and 196 high, the middle is
        // 180, 598 and "up" goes to 150, 508. A child without an entry, as the pause key is, takes
        // the pause corner.
        const [x, y] = across[name] ? [left + width / 2 + across[name][0] * key, top + height / 2 + across[name][1] * key]
            : [pauseleft, pausetop];
        Object.assign(element.style, { left: x + "px", top: y + "px", width: key + "px", height: key + "px" });
    }
});

// Reading the height makes the browser lay the bar out at the width tried. That width stays on the
// element, and layout tries several, so page_placefiles must set the chosen one last.
EM_JS(double, page_filesheight, (double width), {
    const files = document.getElementById("zemruns");
    files.style.width = width + "px";
    return files.getBoundingClientRect().height;
});

// The observer also reports once when it starts watching, perhaps before a window is open;
// layout::arrange then returns without placing anything.
EM_JS(void, page_watchfiles, (), {
    new ResizeObserver(() => _zemarrange()).observe(document.getElementById("zemruns"));
});

EM_JS(void, page_placefiles, (double left, double top, double width), {
    const files = document.getElementById("zemruns");
    // Seen once it has its place, so it never moves in sight to take it.
    Object.assign(files.style, { left: left + "px", top: top + "px", width: width + "px", visibility: "visible" });
});

// Asked afresh at each call, so a change of the primary pointer counts from the next arrangement
// on.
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
            // The loop walks whole characters, not UTF-16 halves, so the encoder yields one to
            // four bytes.
            const bytes = encoder.encode(character);
            // For "é", bytes C3 A9, this passes 0xA9C3 and a count of 2. A fourth byte can make
            // the script's number negative, but zemtyped reads the same bits as unsigned.
            _zemtyped(bytes.reduce((packed, byte, i) => packed | (byte << (8 * i)), 0), bytes.length);
        }
        field.value = "";
    };
    field.addEventListener("input", (event) => { if (!event.isComposing) hand(); });
    field.addEventListener("compositionend", hand);
});

// The field is unhidden before it is focused, since a hidden element cannot take the focus.
// Clearing it drops anything left from an earlier entry.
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

// The canvas never joins the page: it serves to turn the pixels into a PNG data address. The slice
// copies them out of the program's memory first.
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

// The whole document goes full screen, so the pad and the files' bar stay visible with the canvas.
// A refused request rejects its promise, which the empty catch absorbs.
EM_JS(void, page_togglefullscreen, (), {
    if (document.fullscreenElement)
        document.exitFullscreen();
    else
        document.documentElement.requestFullscreen().catch(() => {});
});

// Shifting by 3 turns a byte address into an index of eight-byte doubles: address 4096 is index
// 512. The title bar counts as 0 before a window exists.
EM_JS(void, page_measure, (double* sizes), {
    const bar = document.querySelector(".zemwindow .titlebar");
    HEAPF64[sizes >> 3] = window.innerWidth;
    HEAPF64[(sizes >> 3) + 1] = window.innerHeight;
    HEAPF64[(sizes >> 3) + 2] = window.devicePixelRatio || 1;
    HEAPF64[(sizes >> 3) + 3] = bar ? bar.offsetHeight : 0;
});

// An empty line hides the message element.
EM_JS(void, page_tell, (const char* line), {
    const said = document.getElementById("zemsaid");
    said.textContent = UTF8ToString(line);
    said.hidden = said.textContent === "";
});

// The parameter's presence is enough, whatever its value.
EM_JS(bool, page_clockheld, (), {
    return new URLSearchParams(window.location.search).has("hold");
});

}

// The full-screen button was pressed.
extern "C" EMSCRIPTEN_KEEPALIVE void zemtogglefullscreen()
{
    page::togglefullscreen();
}

namespace page {

std::string canvasname(uint32 serial)
{
    // The leading # makes this a selector, as Emscripten's event functions take their targets; the
    // element's id has none.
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

void resize(uint32 serial, int32 width, int32 height)
{
    page_resize(static_cast<int>(serial), width, height);
}

void paint(uint32 serial, const uint8* rgba, irect part)
{
    // The part's right and bottom edges are inside it, hence the added 1: left 10 and right 19
    // make a width of 10. The pixels must be packed at four bytes each, with no padding between
    // rows.
    page_paint(static_cast<int>(serial), rgba, part.left, part.top, part.right - part.left + 1, part.bottom - part.top + 1);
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
    // The order must match the order in which page_measure writes: width, height, ratio, title
    // bar.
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

void flashpadkey(std::string_view name)
{
    page_flashpadkey(name.data(), static_cast<int>(name.size()));
}

void showtouchhint(bool shown)
{
    page_showtouchhint(shown);
}

void startfullscreen()
{
    page_startfullscreen();
}

void starttitle()
{
    page_starttitle();
}

void offertitle(bool offered)
{
    page_offertitle(offered);
}

void placepad(bool shown, box cross, box pause, double key)
{
    // The pause box gives its corner alone, as its key is drawn at the common key size.
    page_placepad(shown, cross.left, cross.top, cross.width, cross.height, pause.left, pause.top, key);
}

double filesheight(double width)
{
    return page_filesheight(width);
}

void watchfiles()
{
    page_watchfiles();
}

void placefiles(box files)
{
    // The height is not passed on: the bar's contents decide it.
    page_placefiles(files.left, files.top, files.width);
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
