/*
 * Puts parts of a window's content on an X window over one shared xcb connection, opened when the
 * first suitable screen is looked up. For a frame, xbands cuts the parts to request size, then
 * batch by batch xstage packs rows into the shared buffer and xput queues them from it, and xsend
 * flushes what is queued. xput relies on the buffer holding exactly the bands it is given, so the
 * send lock must span both calls. Once the connection is marked lost, the calls that write, send
 * or settle do nothing.
 */
#include "platform/sdl/xput.h"

#include "platform/lockorder.h"
#include "platform/sdl/desktop.h"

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
    // Pixels are sent as they lie in memory, so with the other byte order the colour bytes would
    // arrive reversed.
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
    // xcb_connect gives a connection object even when it fails, so both refusals must disconnect
    // it. The setup is read only after the error check passes.
    if (xcb_connection_has_error(c) || !takespixels(xcb_get_setup(c))) {
        xcb_disconnect(c);
        return false;
    }
    x.own = c;
    // The request's own fields, and the pixels within what the display
    // takes, in units of four bytes.
    constexpr std::size_t header_bytes = 24;
    // With a maximum of 65535 units the display takes 262140 bytes, less 24 is 262116, so the 128
    // KB cap wins; with 16384 units it is 65512, and the display's limit wins.
    x.request_bytes = std::min<std::size_t>(std::size_t { 128 } * 1024,
        std::size_t { xcb_get_setup(c)->maximum_request_length } * 4 - header_bytes);
    x.pen = xcb_generate_id(c);
    // The window gives the pen its root and depth; drawing with it on a window of another depth
    // would be refused. No values are set, so the foreground stays at its default, pixel 0.
    xcb_create_gc(c, x.pen, window, 0, nullptr);
    return true;
}

std::size_t rowbytesof(const screenpart& part)
{
    return static_cast<std::size_t>(part.source.w) * 4;
}

std::size_t bytesof(const screenpart& band)
{
    return rowbytesof(band) * static_cast<std::size_t>(band.source.h);
}

}

xscreen xscreenof(SDL_Window* screen)
{
    SDL_SysWMinfo info;
    // SDL reads the version to know the layout of the struct it fills, so it must be set before
    // the call.
    SDL_VERSION(&info.version);
    if (connection().lost || !SDL_GetWindowWMInfo(screen, &info) || info.subsystem != SDL_SYSWM_X11
        || SDL_GetWindowPixelFormat(screen) != SDL_PIXELFORMAT_RGB888
        || !openown(info.info.x11.display, static_cast<xcb_window_t>(info.info.x11.window)))
        return {};
    return { info.info.x11.window, ConnectionNumber(info.info.x11.display) };
}

xsendlock xsending()
{
    return xsendlock(connection().sending);
}

std::vector<screenpart> xbands(const std::vector<screenpart>& parts)
{
    const std::size_t request = connection().request_bytes;
    std::vector<screenpart> bands;
    for (const screenpart& part : parts) {
        // At 131072 bytes a request, a part 640 wide has rows of 2560 bytes and gets 51 rows a
        // band; 120 rows become bands of 51, 51 and 18. A row larger than a request still gets a
        // band of its own. The width must not be 0, as it divides here.
        const int rows = std::max(1, static_cast<int>(request / rowbytesof(part)));
        for (int y = 0; y < part.source.h; y += rows) {
            const int n = std::min(rows, part.source.h - y);
            bands.push_back({ { part.source.x, part.source.y + y, part.source.w, n }, { part.target.x, part.target.y + y } });
        }
    }
    return bands;
}

std::size_t xstage(const BBitmap& content, const std::vector<screenpart>& bands, std::size_t first)
{
    xconnection& x = connection();
    std::size_t total = 0;
    std::size_t last = first;
    // The first band is taken whatever its size, so a caller that advances by the returned count
    // always gets on while bands are left.
    while (last < bands.size() && (last == first || total + bytesof(bands[last]) <= x.request_bytes))
        total += bytesof(bands[last++]);
    x.staged.resize(total);
    std::uint8_t* to = x.staged.data();
    for (std::size_t i = first; i < last; ++i) {
        const SDL_Rect& r = bands[i].source;
        const std::size_t rowbytes = rowbytesof(bands[i]);
        for (int y = 0; y < r.h; ++y, to += rowbytes)
            std::memcpy(to, content.row(r.y + y) + r.x, rowbytes);
    }
    return last - first;
}

void xblack(unsigned long window, const std::vector<SDL_Rect>& black)
{
    holdsnone(lockrank::content, "a write to the display");
    const xconnection& x = connection();
    if (x.lost)
        return;
    for (const SDL_Rect& r : black) {
        const xcb_rectangle_t box { static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
            static_cast<std::uint16_t>(r.w), static_cast<std::uint16_t>(r.h) };
        xcb_poly_fill_rectangle(x.own, static_cast<xcb_window_t>(window), x.pen, 1, &box);
    }
}

void xput(unsigned long window, const std::vector<screenpart>& bands, std::size_t first, std::size_t count)
{
    holdsnone(lockrank::content, "a write to the display");
    const xconnection& x = connection();
    if (x.lost)
        return;
    const std::uint8_t* from = x.staged.data();
    for (std::size_t i = first; i < first + count; ++i) {
        const screenpart& band = bands[i];
        xcb_put_image(x.own, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window), x.pen,
            static_cast<std::uint16_t>(band.source.w), static_cast<std::uint16_t>(band.source.h),
            static_cast<std::int16_t>(band.target.x), static_cast<std::int16_t>(band.target.y), 0, 24,
            static_cast<std::uint32_t>(bytesof(band)), from);
        // Bands lie in the buffer without gaps, in the order staged, so first and count must be
        // those of the last xstage.
        from += bytesof(band);
    }
}

bool xsend()
{
    const xconnection& x = connection();
    // With nothing to send this is no failure, so a loss already marked is not reported again.
    if (x.lost || !x.own)
        return true;
    return xcb_flush(x.own) > 0 && !xcb_connection_has_error(x.own);
}

void xsettle()
{
    holdsnone(lockrank::content, "a wait for the display");
    const xconnection& x = connection();
    if (x.lost || !x.own)
        return;
    // The display handles a connection's requests in order, so the answer to this harmless query
    // shows that all earlier ones were handled. The reply is null on failure, which free accepts.
    std::free(xcb_get_input_focus_reply(x.own, xcb_get_input_focus(x.own), nullptr));
    // What else the display sent this connection came with the answer:
    // refusals of earlier parts, if any, and notices it never asked for.
    // Nothing reads them otherwise.
    while (xcb_generic_event_t* sent = xcb_poll_for_queued_event(x.own))
        std::free(sent);
}

void xlost()
{
    // The connection itself stays open until the destructor, as another thread may be inside a
    // call on it.
    connection().lost = true;
}

xconnection::~xconnection()
{
    if (own)
        xcb_disconnect(own);
}
