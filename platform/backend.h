#pragma once

// The one seam between the common platform (BApplication, BWindow, BView,
// BBitmap, drawing, text) and a back end that puts the windows on a screen,
// or on none. A back end is a table of operations, chosen once when the
// application starts; the common code reaches screens, input and the clock
// only through it, and a back end reaches the windows only through the
// functions below and the window's state.
//
// Threads: a back end decides where a window's hooks run, and runs them one
// message at a time, in the order posted: on the window's own thread (the
// desktop), on one thread for every window (a browser), or on the caller's
// (headless). The application's loop answers application messages on the
// thread that called Run.

#include "platform/clip.h"
#include "platform/geometry.h"
#include "platform/lockorder.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/windowstate.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class BWindow;

// What a window's hooks are asked to do; scale remakes the window's content
// at another device scale and redraws every view into it, as redraw does at
// the scale it has; place is the player's choice of a step on the window's
// place slider.
enum class msgkind { show, key, click, pulse, activate, scale, redraw, place };

struct windowmsg {
    msgkind kind { msgkind::pulse };
    std::string bytes;  // key: the bytes KeyDown gets
    BPoint where;       // click: the point of the window's content
    bool active { false };  // activate: the window has the keyboard focus
    int32 scale { 1 };  // scale: device pixels a side for each content pixel
    long at { 0 };      // place: the step chosen
};

// An operation a back end has nothing to do for is left empty: those with
// {} below may be.
struct backend {
    // The application object is made: the display opens (a back end that
    // finds none may end the program). Before any window is made.
    void (*start)();
    // Runs the application's loop until answerapp says the application quit.
    void (*run)();
    // Any thread: the loop answers the message with answerapp, in order.
    void (*postapp)(uint32 what);
    // The application object goes, after its windows: the display closes.
    void (*finish)() {};

    // A window is made: returns the back end's data for it (or none).
    std::unique_ptr<windowdata> (*create)(BWindow* window) {};
    // The window is shown: it goes on the screen. Its show message is posted
    // right after and runs before any other.
    void (*show)(BWindow* window) {};
    // Any thread: the window's zoom limits, in its state, changed.
    void (*setlimits)(BWindow* window) {};
    // Any thread: the window's icon, in its state, changed.
    void (*seticon)(BWindow* window) {};
    // Any thread: the window's title, in its state, changed.
    void (*settitle)(BWindow* window) {};
    // Any thread: the window's hooks get a pulse every period microseconds,
    // on deadlines counted from now; 0 stops the pulse.
    void (*setpulse)(BWindow* window, bigtime_t period) {};
    // Any thread: a message for the window's hooks, run with deliver where
    // and when the back end runs them.
    void (*post)(BWindow* window, windowmsg msg);
    // Where the window's hooks run, inside deliver: a part of the content
    // they just drew, to be put on the screen; called once for each of the
    // few rectangles that make up what one message drew.
    void (*present)(BWindow* window, irect drawn) {};
    // Asks the window whether it may close: askquit where its hooks run.
    // True when it agreed and its hooks have run their last message; the
    // common code then deletes the window.
    bool (*close)(BWindow* window);
    // Where the window's hooks run, from a hook that waits for something
    // outside the program, between its tries: the screen may take what is
    // drawn meanwhile; false when the window was asked to close. A back end
    // that runs hooks on the caller's thread, where no request can come
    // meanwhile, leaves it unset.
    bool (*waitmore)(BWindow* window) {};
    // The window is deleted, before its views: its hooks stop for good and
    // its screen window goes.
    void (*destroy)(BWindow* window) {};

    // Where the window's hooks run: its focus view asks for typed text (a
    // name) or is done with it, so a device without keys of its own may open
    // its on-screen keyboard. None where the keyboard is always at hand.
    void (*textentry)(BWindow* window, bool open) {};

    // A line the program says, which standard error has already got, shown
    // to the player where standard error reaches no one: in the page itself,
    // in place of the one before; an empty line leaves none shown. None
    // where standard error is the program's voice.
    void (*tell)(const std::string& line) {};

    // The player may hand over files, whose bytes go to answerfile up to
    // this size. None where the player hands over no files.
    void (*acceptfiles)(std::size_t limit) {};
    // Where the window's hooks run: the bytes are offered to the player as a
    // file of this name, to keep, in place of the one offered before.
    void (*offerfile)(BWindow* window, const std::string& name, std::string_view bytes) {};
    // Where the window's hooks run: the name the player typed for the file
    // offered last, to go with it where the file is offered on.
    void (*offername)(BWindow* window, const std::string& name) {};
    // Where the window's hooks run: buttons for the window's keys, and its
    // place with a slider the player may move. None where the window's
    // title says what there is to say.
    void (*keybuttons)(BWindow* window, const std::vector<keybutton>& keys) {};
    void (*showplace)(BWindow* window, const windowplace& place) {};

    // The text rasteriser the views draw with.
    textops text;
};

// The back end that shows windows this program was linked with. Each such
// back end defines it; a program links exactly one of them and chooses it,
// so that the common platform needs none.
const backend& nativebackend();
// Chooses the back end, once, before the application object is made;
// choosing it again does nothing, choosing another ends the program.
void choosebackend(const backend& chosen);
// The back end chosen; the program ends when none was.
const backend& currentbackend();
// The back end chosen, or nullptr while none is.
const backend* chosenbackend();

// Calls a back end's operation, unless the back end left it empty.
template <typename operation, typename... arguments>
void offered(operation op, arguments... args)
{
    if (op)
        op(args...);
}

// What the common platform offers its back ends.

// A back end's state while the application runs, made by its start.
struct backendstate {
    virtual ~backendstate() = default;
};
// The application keeps the state its back end's start hands it; it goes
// when the application object goes, after the back end's finish.
void keepbackendstate(std::unique_ptr<backendstate> state);
// The state kept, or nullptr before the back end started and once the
// application object went: on the thread that made the application object,
// or, on any other, holding the lock below, while which the state stays.
// The thread holding the lock may take it again: one that finds the display
// gone while it queues an event, holding it, looks at the state once more
// to end the program.
backendstate* keptbackendstate();
using backendstatelock = orderedmutex<lockrank::backendstate, std::recursive_mutex>;
std::unique_lock<backendstatelock> holdbackendstate();

// Runs the hooks the message calls, then presents what they drew.
void deliver(BWindow* window, const windowmsg& msg);
// Where the window's hooks run, or before they start: makes the content
// scale device pixels a side for each content pixel and, once the window is
// shown, redraws every view into it.
void setstorescale(BWindow* window, int32 scale);
// Runs the window's QuitRequested; true lets it close.
bool askquit(BWindow* window);
// Asks the window to close; deletes it when it agrees. True when it closed.
bool closewindow(BWindow* window);
// Closes the oldest window that asked to close with PostMessage, when it
// agrees; answerapp calls it for B_WINDOW_QUIT_REQUESTED.
void closeasked();
// Answers an application message (the about and quit requests); false once
// the application has quit.
bool answerapp(uint32 what);
// Hands a file the player handed over to the application: its name, its
// size and, within the limit it accepts, its bytes. Gives what the player is
// to be told, or nothing.
std::string answerfile(const std::string& name, std::size_t size, std::string_view bytes);

// The open windows, oldest first.
std::vector<BWindow*> openwindows();
// The oldest open window of this class, or nullptr: a program's main window
// found by what it is, whatever its title says.
template <typename kind>
kind* openwindow()
{
    for (BWindow* window : openwindows()) {
        if (auto* found = dynamic_cast<kind*>(window))
            return found;
    }
    return nullptr;
}
// The open window with this serial, or nullptr.
BWindow* windowbyserial(uint32 serial);
