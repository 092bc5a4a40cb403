#pragma once

// The desktop back end's state, one object while the display is open:
// startdisplay makes it before SDL starts and hands it to the application,
// which keeps it until it goes itself, after its windows. Then the
// controllers close, zem's own connection to the display and the main
// thread's wake-up close, and SDL quits, in that order. Outside it the back
// end keeps only the faces, which the headless back end draws with too,
// and the answering of the quit signals.

#include "platform/backend.h"
#include "platform/sdl/controllers.h"
#include "platform/sdl/events.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/wait.h"
#include "platform/sdl/xput.h"

#include <thread>

// SDL quits when it goes, after every other part of the desktop.
struct sdlsession final {
    sdlsession() = default;
    ~sdlsession();
    sdlsession(const sdlsession&) = delete;
    sdlsession& operator=(const sdlsession&) = delete;
};

struct desktop final : backendstate {
    sdlsession sdl;
    eventtypes events;
    waitstate wait;
    xconnection x;
    padset pads;
    scalestate scale;
    keyreader keys;
    // The thread that opened the display and runs the application's loop,
    // and whether it is closing the windows after the display's loss.
    std::thread::id loopthread;
    bool closing { false };
};

// Any thread, while the display is open.
desktop& thedesktop();
// The main thread, or another holding holdbackendstate(): the desktop, or
// nullptr before the display opened and once it closed.
desktop* opendesktop();
