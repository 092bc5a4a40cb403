#pragma once

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BView;

// A key a window takes, where the platform shows buttons for keys: the words
// of its button, and the bytes a press of it delivers.
struct keybutton {
    std::string what;
    std::string bytes;
};

// Where a window stands in what it plays: the step shown of the steps 0 to
// length, and words that say so.
struct windowplace {
    long at { 0 };
    long length { 0 };
    std::string words;
};

// Window types and flags.
constexpr int32 B_TITLED_WINDOW = 1;
constexpr uint32 B_NOT_RESIZABLE = 2;

// A window on the screen. Its hooks and those of its views run one message
// at a time, in order; on the desktop on the window's own thread. A window
// deletes itself, with its views, when it closes.
class BWindow {
public:
    BWindow(BRect frame, const char* title, int32 type, uint32 flags, uint32 workspace = 0);
    virtual ~BWindow();
    BWindow(const BWindow&) = delete;
    BWindow& operator=(const BWindow&) = delete;

    // Called when the user closes the window; true lets it close.
    virtual bool QuitRequested() { return true; }
    // Called with every key before the focus view gets it; true keeps the
    // key from the view.
    virtual bool FilterKey(const char*, int32) { return false; }
    // Called with every click, in content coordinates, before the view under
    // it gets it; true keeps the click from the views.
    virtual bool FilterClick(BPoint) { return false; }
    // Called when the window gains the keyboard focus (true), or loses it or
    // is minimised (false).
    virtual void WindowActivated(bool) { }
    // Runs one pulse: every view that asked for pulses gets it. A window
    // overrides it to do work before or after the pulse of its views.
    virtual void DispatchPulse();
    // Draws every view again, as the window system asks when it makes the
    // content anew (at another scale). A window overrides it to do work
    // around the redraw.
    virtual void DispatchRedraw();
    // Called when the player moves the window's place slider to this step.
    virtual void PlaceChosen(long) { }
    // Whether the player types text into the window: a window that plays
    // input of its own takes none, and SetTextEntry then opens no keyboard.
    virtual bool TakesText() const { return true; }

    // Where the window's hooks run: a key to the focus view, a click to the
    // view under the point, past FilterKey and FilterClick; for a window that
    // plays input of its own.
    void DeliverKey(const char* bytes, int32 numbytes);
    void DeliverClick(BPoint where);

    // The focus view asks for typed text (true) or is done with it: where
    // the device has no keyboard of its own, its on-screen one opens, if
    // the window takes text.
    void SetTextEntry(bool open);
    // Offers the bytes to the player as a file of this name to keep, where
    // the platform can (the page's link below the window), in place of the
    // file offered before.
    void OfferFile(const std::string& name, std::string_view bytes);
    // The name the player typed for the file offered last (the page's hall
    // sends the run under it), where the platform offers files.
    void OfferName(const std::string& name);
    // Where the platform can (beside the page's main window), buttons that
    // press these keys in the window, in place of those shown before; none
    // hides them.
    void ShowKeyButtons(const std::vector<keybutton>& keys);
    // Where the platform can (below the page's main window), a slider at the
    // place's step, which the player may move, and the place's words; a
    // length of 0 hides them.
    void ShowPlace(const windowplace& place);

    // B_QUIT_REQUESTED, from any thread, the window's own hooks included:
    // the window is asked to close as its close box asks, once the
    // application's loop comes to it. Any other code is ignored.
    void PostMessage(uint32 what);

    void AddChild(BView* child);
    BView* ChildAt(int32 index) const;
    void Show();
    void SetZoomLimits(float maxwidth, float maxheight);
    // The pulse period in microseconds; 0 stops the pulse.
    void SetPulseRate(bigtime_t period);
    // The picture the desktop shows for the window (B_RGBA32 for transparency).
    void SetIcon(const BBitmap& picture);
    // The words the window's title bar shows.
    void SetTitle(const std::string& title);
    bigtime_t PulseRate() const;

    BRect Frame() const;
    std::string Title() const;
    BView* CurrentFocus() const;

    // The window's content as drawn so far, 32-bit pixels: one per content
    // pixel, or scale by scale per content pixel where the back end shows
    // the window at a device scale (tests and the replay tool have none).
    const BBitmap& content() const;
    // The window's icon, or nullptr when it has none.
    std::optional<BBitmap> icon() const;
    // Where the window's hooks run, from a hook that waits for something
    // outside the program or that runs long, between its steps: the window
    // answers meanwhile; false when it was asked to close, and the hook then
    // gives up.
    bool waitmore();

private:
    friend struct windowaccess;
    struct state;
    std::unique_ptr<state> m;
};
