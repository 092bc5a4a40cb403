#include "platform/sdl/xput.h"

#include "platform/sdl/display.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t* own { nullptr };
xcb_gcontext_t pen { 0 };  // the default foreground: pixel 0, black
bool lost { false };

// A request's pixels lie in one piece, within the largest request the
// display takes. A part as wide as the content's rows goes straight from
// them, in bands of up to the first size; a narrower one, a sprite's, is
// copied here first, a band of up to the second size at a time.
std::size_t request_bytes { 0 };
constexpr std::size_t band_bytes = 16 * 1024;
std::vector<std::uint8_t> band;

// The screen shows 24-bit colour from 32-bit pixels in this machine's byte order.
bool takespixels(const xcb_setup_t* setup)
{
    constexpr std::uint8_t order = std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                              : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != order)
        return false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
        if (f.data->depth == 24)
            return f.data->bits_per_pixel == 32;
    return false;
}

bool openown(Display* sdls, xcb_window_t window)
{
    if (own)
        return true;
    xcb_connection_t* c = xcb_connect(DisplayString(sdls), nullptr);
    if (xcb_connection_has_error(c) || !takespixels(xcb_get_setup(c))) {
        xcb_disconnect(c);
        return false;
    }
    own = c;
    // The request's own fields, and the pixels within what the display
    // takes, in units of four bytes, up to as much as a sprite's band asks.
    constexpr std::size_t header_bytes = 24;
    request_bytes = std::min<std::size_t>(std::size_t { 128 } * 1024,
        std::size_t { xcb_get_setup(own)->maximum_request_length } * 4 - header_bytes);
    pen = xcb_generate_id(own);
    xcb_create_gc(own, pen, window, 0, nullptr);
    return true;
}

// The rows of the part from y on, at most n of them, in one piece.
const std::uint8_t* bandof(const BBitmap& content, const SDL_Rect& r, int y, int n, bool straight)
{
    const auto* first = reinterpret_cast<const std::uint8_t*>(content.row(r.y + y) + r.x);
    if (straight)
        return first;
    const std::size_t rowbytes = static_cast<std::size_t>(r.w) * 4;
    band.resize(std::max(band.size(), static_cast<std::size_t>(n) * rowbytes));
    for (int i = 0; i < n; ++i)
        std::memcpy(band.data() + i * rowbytes, first + i * content.BytesPerRow(), rowbytes);
    return band.data();
}

void putpart(xcb_window_t window, const BBitmap& content, const screenpart& part)
{
    const SDL_Rect& r = part.source;
    const std::size_t rowbytes = static_cast<std::size_t>(r.w) * 4;
    const bool straight = rowbytes == static_cast<std::size_t>(content.BytesPerRow());
    const int rows = std::max(1, static_cast<int>((straight ? request_bytes : band_bytes) / rowbytes));
    for (int y = 0; y < r.h; y += rows) {
        const int n = std::min(rows, r.h - y);
        xcb_put_image(own, XCB_IMAGE_FORMAT_Z_PIXMAP, window, pen, static_cast<std::uint16_t>(r.w),
            static_cast<std::uint16_t>(n), static_cast<std::int16_t>(part.target.x),
            static_cast<std::int16_t>(part.target.y + y), 0, 24, static_cast<std::uint32_t>(n * rowbytes),
            bandof(content, r, y, n, straight));
    }
}

}

xscreen xscreenof(SDL_Window* screen)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (lost || !SDL_GetWindowWMInfo(screen, &info) || info.subsystem != SDL_SYSWM_X11
        || SDL_GetWindowPixelFormat(screen) != SDL_PIXELFORMAT_RGB888
        || !openown(info.info.x11.display, static_cast<xcb_window_t>(info.info.x11.window)))
        return {};
    return { info.info.x11.window, ConnectionNumber(info.info.x11.display) };
}

void xput(unsigned long window, const BBitmap& content, const std::vector<SDL_Rect>& black,
    const std::vector<screenpart>& parts)
{
    if (lost)
        return;
    const auto id = static_cast<xcb_window_t>(window);
    for (const SDL_Rect& r : black) {
        const xcb_rectangle_t box { static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
            static_cast<std::uint16_t>(r.w), static_cast<std::uint16_t>(r.h) };
        xcb_poly_fill_rectangle(own, id, pen, 1, &box);
    }
    for (const screenpart& part : parts)
        putpart(id, content, part);
}

void xsend()
{
    if (lost || !own)
        return;
    if (xcb_flush(own) <= 0 || xcb_connection_has_error(own))
        displaygone();
}

void xsettle()
{
    if (lost || !own)
        return;
    std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
    // What else the display sent this connection came with the answer:
    // refusals of earlier parts, if any, and notices it never asked for.
    // Nothing reads them otherwise.
    while (xcb_generic_event_t* sent = xcb_poll_for_queued_event(own))
        std::free(sent);
}

void xlost()
{
    lost = true;
}
