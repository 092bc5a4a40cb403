#pragma once

// The page's side of the windows: a panel per window, with a title bar and a
// canvas of the window's content size, placed and scaled by the back end.
// Each canvas is drawn through the offscreen canvas its control went to,
// kept on it as its property offscreen (the canvas itself in a browser
// without them): what reads a canvas's pixels or size reads them there.

#include "platform/clip.h"
#include "platform/types.h"

#include <string>
#include <string_view>

namespace page {

// The canvas of a window, as the page's event targets name it.
std::string canvasname(uint32 serial);
// The close box of a window's title bar.
std::string closename(uint32 serial);

// Opens a panel for the window, in front of the others; with a close box
// when closable, else as the page's main window, which names the page.
void open(uint32 serial, const std::string& title, int32 width, int32 height, bool closable);
void close(uint32 serial);
// Brings the window's panel in front of the others.
void raise(uint32 serial);
// The panel's content at (left, top) of the page, width by height, all in CSS pixels.
void place(uint32 serial, double left, double top, double width, double height);
// The window's canvas takes the size of its store, in device pixels, and is
// blank until painted.
void resize(uint32 serial, int32 width, int32 height);
// Copies an RGBA picture of a part's size onto the part of the window's canvas.
void paint(uint32 serial, const uint8* rgba, irect part);
// The page fills the screen, or leaves it again.
void togglefullscreen();
// The page's own icon, from an RGBA picture.
void seticon(const uint8* rgba, int32 width, int32 height);

// A rectangle of the page in CSS pixels.
struct box {
    double left { 0 };
    double top { 0 };
    double width { 0 };
    double height { 0 };
};

// The on-screen pad: a key of it by its name in the key table ("left",
// "pause"), shown pressed or not; its four arrows as a cross centred in
// one box, with the full-screen and the to-the-title buttons in the cross's
// corners left of the up and the down arrow, and its pause key in another
// box, each key of the side given.
void addpadkey(std::string_view name);
void presspadkey(std::string_view name, bool down);
void placepad(bool shown, box cross, box pause, double key);
// A pad key lit for a moment, as a swipe chose it.
void flashpadkey(std::string_view name);
// What a finger does, said beside the game on a touch device until the
// first touch: the hint shows or goes.
void showtouchhint(bool shown);
// The pad's full-screen button, for a player who steers with a finger,
// offered where the browser allows it.
void startfullscreen();
// The pad's button to the title, which calls zemtotitle, offered or not.
void starttitle();
void offertitle(bool offered);

// The files' bar: the run to download, the picker of one to watch, what the
// page says of a file and the faces' licence. Its height as it wraps at a
// width, and its place; the page is arranged again whenever its height changes.
double filesheight(double width);
void placefiles(box files);
// Calls zemarrange whenever the files' bar's height changes.
void watchfiles();
// True when the device's primary pointer is coarse: a finger.
bool coarsepointer();

// The text field a phone's keyboard types a name into, each character handed
// to zemtyped as its UTF-8 bytes; opened while the game asks for a name.
void startnamefield();
void opennamefield(bool open);
// True while the name field has the focus: what is typed goes to it.
bool namefieldfocused();

struct viewport {
    double width { 0 };     // CSS pixels
    double height { 0 };
    double ratio { 1 };     // device pixels per CSS pixel
    double titlebar { 0 };  // the height of a panel's title bar, CSS pixels
};
viewport measure();

// The line the program says last, shown on the page below everything else
// in place of the one before; an empty line leaves none shown.
void tell(const std::string& line);

// True when the page was opened with its clock held for a test ("?hold").
bool clockheld();

}
