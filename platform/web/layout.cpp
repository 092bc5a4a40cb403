#include "platform/web/layout.h"

#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/web/page.h"
#include "platform/web/webwindow.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace {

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
    const BBitmap& content = panels.front()->content();
    const double room = std::max(0.0, view.height - view.titlebar);
    const contentfit fit = fitcontent(static_cast<int32>(view.width * view.ratio), static_cast<int32>(room * view.ratio),
        content.width(), content.height());
    const double scale = fit.factor / view.ratio;
    const double left = snap(std::max(0.0, (view.width - content.width() * scale) / 2), view.ratio);
    const double top = snap(view.titlebar + std::max(0.0, (room - content.height() * scale) / 2), view.ratio);
    const BRect mainframe = panels.front()->Frame();
    for (BWindow* window : panels) {
        const BRect frame = window->Frame();
        page::place(windowaccess::of(window).serial, left + snap((frame.left - mainframe.left) * scale, view.ratio),
            top + snap((frame.top - mainframe.top) * scale, view.ratio), scale);
    }
}

void layout::start()
{
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, resized);
}
