#pragma once

#include "platform/bitmap.h"
#include "platform/lockorder.h"

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_video.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct xcb_connection_t;

// Where SDL shows a window on an X display, the content's pixels go to it
// through a connection of zem's own, and nothing waits for the display's
// answer, so a copy costs no round trip; SDL's own copy waits for the
// display each time. A frame goes in bands of whole rows, as many as one
// request takes, and each batch of them in two steps: holding the content
// lock, its changed pixels are copied out, into the connection's own buffer
// of one request's size; once the lock is released they are written to the
// display, so that a display that reads slowly never holds the window's
// drawing up. The connection may be used from any thread: a window's thread
// sends what its messages drew, and the main thread what a screen window
// shown again or resized needs, each holding the connection's send lock
// from the copy out to the writing, so that frames reach the display in the
// order they were copied.

// zem's own connection, open from the first screen window on X that takes
// the content's pixels until the display closes: its black pen, whether the
// display went away, the largest request's pixels it takes (up to 128 KB),
// the send lock, and the pixels of the bands last staged, each band's rows
// one after another. The connection, its pen and its size are set before
// the first window's thread starts; the staged pixels are the send lock's.
struct xconnection {
    xconnection() = default;
    ~xconnection();
    xconnection(const xconnection&) = delete;
    xconnection& operator=(const xconnection&) = delete;

    xcb_connection_t* own { nullptr };
    std::uint32_t pen { 0 };
    std::atomic<bool> lost { false };
    std::size_t request_bytes { 0 };
    orderedmutex<lockrank::sending> sending;
    std::vector<std::uint8_t> staged;
};

// A part of the content, in its device pixels, and where in the window it goes.
struct screenpart {
    SDL_Rect source;
    SDL_Point target;
};

// Where SDL shows a screen window on X with pixels laid out as the
// content's (32 bits, red, green and blue from the high byte down): the X
// window, and SDL's connection to the display. Elsewhere the window is 0,
// and the screen copy goes through SDL.
struct xscreen {
    unsigned long window { 0 };
    int connection { -1 };
};
xscreen xscreenof(SDL_Window* screen);
// Any thread holding no content lock: the send lock, held from a frame's
// copy out of a window's content to its writing, and taken before any
// content lock.
using xsendlock = std::unique_lock<orderedmutex<lockrank::sending>>;
xsendlock xsending();
// The parts cut in bands of whole rows, each as large as one request takes.
std::vector<screenpart> xbands(const std::vector<screenpart>& parts);
// Holding the send lock and the content's drawing lock: copies the bands from the first given
// on out of the content, as many as one request's size holds and at least
// one; gives how many.
std::size_t xstage(const BBitmap& content, const std::vector<screenpart>& bands, std::size_t first);
// Holding the send lock and no content lock: writes black to the parts of
// the window given.
void xblack(unsigned long window, const std::vector<SDL_Rect>& black);
// Holding the send lock and no content lock: writes the bands last staged
// to the window.
void xput(unsigned long window, const std::vector<screenpart>& bands, std::size_t first, std::size_t count);
// Holding the send lock and no content lock: sends what was written; false
// when the connection failed here, which is the display lost, as SDL's
// would be. The caller says so once it let the send lock go: the windows
// close then, and their threads may be waiting for the lock.
bool xsend();
// On the main thread, before a screen window goes once its window's thread
// ended: what was sent to it has reached the display. It takes no lock: it
// may run as the windows close after the display's loss, within the display
// library's call.
void xsettle();
// The display went away: nothing more is sent to it.
void xlost();
