#include "platform/sdl/xput.h"

#include "platform/lockorder.h"
#include "platform/sdl/desktop.h"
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

xconnection& connection()
{
    return thedesktop().x;
}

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
    xconnection& x = connection();
    if (x.own)
        return true;
    xcb_connection_t* c = xcb_connect(DisplayString(sdls), nullptr);
    if (xcb_connection_has_error(c) || !takespixels(xcb_get_setup(c))) {
        xcb_disconnect(c);
        return false;
    }
    x.own = c;
    // The request's own fields, and the pixels within what the display
    // takes, in units of four bytes.
    constexpr std::size_t header_bytes = 24;
    x.request_bytes = std::min<std::size_t>(std::size_t { 128 } * 1024,
        std::size_t { xcb_get_setup(c)->maximum_request_length } * 4 - header_bytes);
    x.pen = xcb_generate_id(c);
    xcb_create_gc(c, x.pen, window, 0, nullptr);
    return true;
}

std::size_t rowbytesof(const screenpart& part)
{
    return static_cast<std::size_t>(part.source.w) * 4;
}

// Puts the part's pixels, staged from here on, in bands of whole rows.
void putpart(const xconnection& x, xcb_window_t window, const screenpart& part, const std::uint8_t* pixels)
{
    const std::size_t rowbytes = rowbytesof(part);
    const int rows = std::max(1, static_cast<int>(x.request_bytes / rowbytes));
    for (int y = 0; y < part.source.h; y += rows) {
        const int n = std::min(rows, part.source.h - y);
        xcb_put_image(x.own, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x.pen, static_cast<std::uint16_t>(part.source.w),
            static_cast<std::uint16_t>(n), static_cast<std::int16_t>(part.target.x),
            static_cast<std::int16_t>(part.target.y + y), 0, 24, static_cast<std::uint32_t>(n * rowbytes),
            pixels + y * rowbytes);
    }
}

}

xscreen xscreenof(SDL_Window* screen)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (connection().lost || !SDL_GetWindowWMInfo(screen, &info) || info.subsystem != SDL_SYSWM_X11
        || SDL_GetWindowPixelFormat(screen) != SDL_PIXELFORMAT_RGB888
        || !openown(info.info.x11.display, static_cast<xcb_window_t>(info.info.x11.window)))
        return {};
    return { info.info.x11.window, ConnectionNumber(info.info.x11.display) };
}

void xstage(const BBitmap& content, const std::vector<screenpart>& parts)
{
    std::vector<std::uint8_t>& staged = connection().staged;
    std::size_t total = 0;
    for (const screenpart& part : parts)
        total += rowbytesof(part) * static_cast<std::size_t>(part.source.h);
    staged.resize(total);
    std::uint8_t* to = staged.data();
    for (const screenpart& part : parts) {
        const std::size_t rowbytes = rowbytesof(part);
        for (int y = 0; y < part.source.h; ++y, to += rowbytes)
            std::memcpy(to, content.row(part.source.y + y) + part.source.x, rowbytes);
    }
}

void xsend(unsigned long window, const std::vector<SDL_Rect>& black, const std::vector<screenpart>& parts)
{
    holdsnone(lockrank::content, "a write to the display");
    const xconnection& x = connection();
    if (x.lost)
        return;
    const auto id = static_cast<xcb_window_t>(window);
    for (const SDL_Rect& r : black) {
        const xcb_rectangle_t box { static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
            static_cast<std::uint16_t>(r.w), static_cast<std::uint16_t>(r.h) };
        xcb_poly_fill_rectangle(x.own, id, x.pen, 1, &box);
    }
    const std::uint8_t* from = x.staged.data();
    for (const screenpart& part : parts) {
        putpart(x, id, part, from);
        from += rowbytesof(part) * static_cast<std::size_t>(part.source.h);
    }
    if (xcb_flush(x.own) <= 0 || xcb_connection_has_error(x.own))
        displaygone();
}

void xsettle()
{
    holdsnone(lockrank::content, "a wait for the display");
    const xconnection& x = connection();
    if (x.lost || !x.own)
        return;
    std::free(xcb_get_input_focus_reply(x.own, xcb_get_input_focus(x.own), nullptr));
    // What else the display sent this connection came with the answer:
    // refusals of earlier parts, if any, and notices it never asked for.
    // Nothing reads them otherwise.
    while (xcb_generic_event_t* sent = xcb_poll_for_queued_event(x.own))
        std::free(sent);
}

void xlost()
{
    connection().lost = true;
}

xconnection::~xconnection()
{
    if (own)
        xcb_disconnect(own);
}
