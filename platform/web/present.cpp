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

void presentdrawn(BWindow* window, irect drawn)
{
    webwindow& data = webdata(window);
    const BBitmap& content = window->content();
    const irect part = intersect(drawn, irect { 0, 0, content.width() - 1, content.height() - 1 });
    if (!data.open || part.empty())
        return;
    data.rgba.resize(static_cast<std::size_t>(content.width()) * content.height() * 4);
    for (int32 y = part.top; y <= part.bottom; ++y)
        convert(content.row(y) + part.left, data.rgba.data() + (static_cast<std::size_t>(y) * content.width() + part.left) * 4,
            part.right - part.left + 1, false);
    page::paint(windowaccess::of(window).serial, data.rgba.data(), content.width(), content.height(), part);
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
