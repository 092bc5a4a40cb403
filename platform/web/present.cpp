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

// The device pixels of a part of the content, converted for the canvas. A
// store of another size (the content made anew at another scale) goes whole.
void presentdrawn(BWindow* window, irect drawn)
{
    webwindow& data = webdata(window);
    const auto& s = windowaccess::of(window);
    const BBitmap& store = window->content();
    const std::size_t bytes = static_cast<std::size_t>(store.width()) * store.height() * 4;
    const irect whole { 0, 0, store.width() - 1, store.height() - 1 };
    const irect part = data.rgba.size() == bytes ? intersect(scaleup(drawn, s.storescale), whole) : whole;
    if (!data.open || part.empty())
        return;
    data.rgba.resize(bytes);
    for (int32 y = part.top; y <= part.bottom; ++y)
        convert(store.row(y) + part.left, data.rgba.data() + (static_cast<std::size_t>(y) * store.width() + part.left) * 4,
            part.right - part.left + 1, false);
    page::paint(s.serial, data.rgba.data(), store.width(), store.height(), part);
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
