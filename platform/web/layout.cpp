#include "platform/web/layout.h"

#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/web/onscreenpad.h"
#include "platform/web/page.h"
#include "platform/web/webwindow.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace {

// The least room, in CSS pixels, that the pad needs beside the content.
constexpr double pad_room = 140;

double shownscale { 1 };

std::vector<BWindow*> openpanels()
{
    std::vector<BWindow*> panels;
    for (BWindow* window : openwindows())
        if (webdata(window).open)
            panels.push_back(window);
    return panels;
}

// A length in CSS pixels that ends on a device pixel, so canvases stay crisp.
double snap(double length, double ratio)
{
    return std::round(length * ratio) / ratio;
}

struct area {
    double left { 0 };
    double top { 0 };
    double width { 0 };
    double height { 0 };
};

// Where the content goes, centred in the page's room, and the pad's area
// beside it when the pad is wanted and the space left is large enough.
struct arrangement {
    area content;
    area pad;
    bool padshown { false };
};

arrangement arrangeon(const page::viewport& view, double width, double height)
{
    const area room { 0, view.titlebar, view.width, std::max(0.0, view.height - view.titlebar) };
    arrangement a;
    a.content = { room.left + std::max(0.0, (room.width - width) / 2),
        room.top + std::max(0.0, (room.height - height) / 2), width, height };
    if (!onscreenpad::wanted())
        return a;
    const bool portrait = room.height >= room.width;
    const double free = portrait ? room.height - height : room.width - width;
    if (free < pad_room)
        return a;
    a.padshown = true;
    if (portrait) {
        a.content.top = room.top;
        a.pad = { room.left, room.top + height, room.width, free };
    } else {
        a.content.left = room.left;
        a.pad = { room.left + width, room.top, free, room.height };
    }
    return a;
}

void placepanels(const std::vector<BWindow*>& panels, const page::viewport& view, int32 factor, area content)
{
    const double scale = factor / view.ratio;
    const BRect mainframe = panels.front()->Frame();
    for (BWindow* window : panels) {
        const auto& s = windowaccess::of(window);
        // Each window's store at the factor: its canvas holds one pixel a
        // device pixel. A window whose hooks have not started yet takes it at once.
        if (s.shown)
            currentbackend().post(window, windowmsg { .kind = msgkind::scale, .scale = factor });
        else
            setstorescale(window, factor);
        const BRect frame = window->Frame();
        page::place(s.serial, snap(content.left, view.ratio) + snap((frame.left - mainframe.left) * scale, view.ratio),
            snap(content.top, view.ratio) + snap((frame.top - mainframe.top) * scale, view.ratio), s.width() * scale,
            s.height() * scale);
    }
}

EM_BOOL resized(int, const EmscriptenUiEvent*, void*)
{
    layout::arrange();
    return EM_FALSE;
}

}

void layout::arrange()
{
    const std::vector<BWindow*> panels = openpanels();
    if (panels.empty())
        return;
    const page::viewport view = page::measure();
    const auto& main = windowaccess::of(panels.front());
    const double room = std::max(0.0, view.height - view.titlebar);
    const int32 factor = fitcontent(static_cast<int32>(view.width * view.ratio), static_cast<int32>(room * view.ratio),
        main.width(), main.height()).factor;
    shownscale = factor / view.ratio;
    const arrangement a = arrangeon(view, main.width() * shownscale, main.height() * shownscale);
    placepanels(panels, view, factor, a.content);
    page::placepad(a.padshown, a.pad.left, a.pad.top, a.pad.width, a.pad.height);
}

void layout::start()
{
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, resized);
}

double layout::cssscale()
{
    return shownscale;
}
