#pragma once

#include "platform/backend.h"
#include "platform/pulse.h"

#include <cstdint>
#include <vector>

// What the page keeps for one window.
struct webwindow final : windowdata {
    bool open { false };        // its panel is on the page
    bool closable { false };    // its panel has a close box
    pulsetimer pulse;
    long timeout { 0 };         // the pending timer of the next pulse, 0 for none
    long pulses { 0 };          // pulses delivered so far
    int32 canvaswidth { 0 };    // the canvas's size in device pixels, 0 until first painted
    int32 canvasheight { 0 };
    std::vector<uint8> rgba;    // the part of the content last painted, as the canvas takes it: bytes red, green, blue, alpha
};

inline webwindow& webdata(BWindow* window)
{
    return static_cast<webwindow&>(*windowaccess::of(window).data);
}

// A window named by its serial in the user data of the browser's callbacks,
// which may outlive it: the callback looks the window up again.
inline void* serialtag(const BWindow* window)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(windowaccess::of(window).serial));
}

inline BWindow* windowoftag(void* tag)
{
    return windowbyserial(static_cast<uint32>(reinterpret_cast<std::uintptr_t>(tag)));
}
