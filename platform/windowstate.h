#pragma once

// A window's state as every back end sees it. The common platform and the
// back ends include it; the game never does.

#include "platform/bitmap.h"
#include "platform/clip.h"
#include "platform/geometry.h"
#include "platform/lockorder.h"
#include "platform/types.h"
#include "platform/window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BView;

// What one back end keeps for one window (its screen window, its thread);
// each back end derives its own and is the only one to look inside.
struct windowdata {
    virtual ~windowdata() = default;
};

// The bitmap last drawn whole into the content, and where: while it stands
// there, drawing it again copies only what changed in it since and what
// other drawing covered of it.
struct bitmapmirror {
    uint64 bitmap { 0 };  // its serial; 0 for none
    uint64 draws { 0 };   // its draw count once drawn here
    irect box;
    region covered;

    bool holds(const BBitmap& b, irect at) const { return bitmap == b.serial() && draws == b.draws() && box == at; }
};

struct BWindow::state {
    BRect frame;
    uint32 flags { 0 };
    uint32 serial { 0 };  // names the window while it is open; never reused
    std::vector<BView*> children;
    BView* focus { nullptr };
    bool opened { false };  // Show was called
    bool shown { false };   // the show message has run on the window's hooks
    // The window's backing store: scale by scale device pixels for each
    // content pixel. Views draw in content pixels; the store's scale is
    // changed only where the window's hooks run.
    BBitmap content;
    int32 storescale { 1 };
    region damage;  // what was drawn since it was last presented, in content pixels
    bitmapmirror mirror;

    // Guards the fields below, which other threads reach.
    orderedmutex<lockrank::windowstate> lock;
    float maxwidth { 0 };
    float maxheight { 0 };
    bigtime_t pulserate { 0 };
    std::optional<BBitmap> icon;
    std::string title;

    // The back end's own; made with the window, gone with it.
    std::unique_ptr<windowdata> data;

    explicit state(BRect f);

    // The content's size in content pixels, whatever the store's scale; the
    // frame never changes, so any thread may ask.
    int32 width() const;
    int32 height() const;
};

struct windowaccess {
    static BWindow::state& of(const BWindow* window) { return *window->m; }
};
