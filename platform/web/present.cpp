#include "platform/web/present.h"

#include "platform/web/page.h"
#include "platform/web/webwindow.h"

namespace {

// A content pixel as the canvas takes it: 0x00RRGGBB (or 0xAARRGGBB) to bytes red, green, blue, alpha.
void convert(const uint32* from, uint8* to, int32 count, bool alpha)
{
    for (int32 i = 0; i < count; ++i, to += 4) {
        const uint32 pixel = from[i];
        to[0] = static_cast<uint8>(pixel >> 16);
        to[1] = static_cast<uint8>(pixel >> 8);
        to[2] = static_cast<uint8>(pixel);
        to[3] = alpha ? static_cast<uint8>(pixel >> 24) : 255;
    }
}

}

// The device pixels of a part of the content, converted for the canvas and
// painted there. A store of another size (the content made anew at another
// scale) goes whole onto a canvas of its new size.
void presentdrawn(BWindow* window, irect drawn)
{
    webwindow& data = webdata(window);
    const auto& s = windowaccess::of(window);
    const BBitmap& store = window->content();
    const irect whole { 0, 0, store.width() - 1, store.height() - 1 };
    const bool resized = data.canvaswidth != store.width() || data.canvasheight != store.height();
    const irect part = resized ? whole : intersect(scaleup(drawn, s.storescale), whole);
    if (!data.open || part.empty())
        return;
    if (resized) {
        page::resize(s.serial, store.width(), store.height());
        data.canvaswidth = store.width();
        data.canvasheight = store.height();
    }
    const int32 width = part.right - part.left + 1;
    data.rgba.resize(static_cast<std::size_t>(width) * (part.bottom - part.top + 1) * 4);
    for (int32 y = part.top; y <= part.bottom; ++y)
        convert(store.row(y) + part.left, data.rgba.data() + static_cast<std::size_t>(y - part.top) * width * 4, width, false);
    page::paint(s.serial, data.rgba.data(), part);
}

void showicon(BWindow* window)
{
    const std::optional<BBitmap> icon = window->icon();
    if (!icon)
        return;
    std::vector<uint8> rgba(static_cast<std::size_t>(icon->width()) * icon->height() * 4);
    for (int32 y = 0; y < icon->height(); ++y)
        convert(icon->row(y), rgba.data() + static_cast<std::size_t>(y) * icon->width() * 4, icon->width(),
            icon->ColorSpace() == B_RGBA32);
    page::seticon(rgba.data(), icon->width(), icon->height());
}
