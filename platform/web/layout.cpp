#include "platform/web/layout.h"

#include "platform/backend.h"
#include "platform/web/hallpanel.h"
#include "platform/web/onscreenpad.h"
#include "platform/web/page.h"
#include "platform/web/webwindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace {

// The controls' sizes in CSS pixels: a pad key is a fifth of the page's
// shorter side, at least a fingertip and at most a thumb's reach, with a gap
// around the keys; the column beside the content that holds the pause key
// and the files' bar is at least as wide as the bar's longest word, and
// wider by steps where the bar would not fit below the key.
constexpr double fingertip = 44;
constexpr double key_largest = 84;
constexpr double key_share = 0.2;
constexpr double gap = 8;
constexpr double side_least = 120;
constexpr double side_step = 40;
// The share of the room a whole number of device pixels per content pixel
// must fill to be taken over the room's own scale.
constexpr double sharp_share = 0.9;

double shownscale { 1 };

std::vector<BWindow*> openpanels()
{
    std::vector<BWindow*> panels;
    for (BWindow* window : openwindows())
        if (webdata(window).open)
            panels.push_back(window);
    return panels;
}

// A length in CSS pixels that ends on a device pixel, so canvases stay crisp.
double snap(double length, double ratio)
{
    return std::round(length * ratio) / ratio;
}

// The content's scale in a room: CSS pixels per content pixel, and the
// whole number of device pixels per content pixel its store is drawn at.
struct fit {
    double scale { 0 };
    int32 factor { 1 };
};

fit fitin(double roomwidth, double roomheight, double width, double height, double ratio)
{
    const double most = std::max(0.0, std::min(roomwidth / width, roomheight / height));
    const auto whole = static_cast<int32>(std::floor(most * ratio + 1e-9));
    if (whole >= 1 && whole / ratio >= sharp_share * most)
        return { whole / ratio, whole };
    return { most, std::max<int32>(1, whole) };
}

// Where everything goes: the content, the files' bar and, when it shows, the
// pad's cross of arrows and its pause key, with the side of a key.
struct arrangement {
    fit shown;
    page::box content;
    page::box files;
    bool padshown { false };
    bool flanked { false };  // the pad's arrows and pause key lie on the content's two sides
    page::box cross;
    page::box pause;
    double key { 0 };
};

double keyside(const page::viewport& view)
{
    return std::clamp(std::floor(std::min(view.width, view.height) * key_share), fingertip, key_largest);
}

// The content centred in the width of the page below the title bar, the
// files' bar below it; with the pad, the pad below the bar.
arrangement stacked(const page::viewport& view, double width, double height, bool pad)
{
    arrangement a;
    a.key = keyside(view);
    const double files = page::filesheight(view.width);
    const double padheight = pad ? 3 * a.key + 2 * gap : 0;
    const double roomheight = std::max(0.0, view.height - view.titlebar - files - padheight);
    a.shown = fitin(view.width, roomheight, width, height, view.ratio);
    const double shownwidth = width * a.shown.scale;
    const double shownheight = height * a.shown.scale;
    const double top = view.titlebar + (pad ? 0 : (roomheight - shownheight) / 2);
    a.content = { snap((view.width - shownwidth) / 2, view.ratio), snap(top, view.ratio), shownwidth, shownheight };
    a.files = { 0, a.content.top + shownheight, view.width, files };
    if (pad) {
        a.padshown = true;
        const double padtop = a.files.top + files;
        a.cross = { 0, padtop, view.width, view.height - padtop };
        a.pause = { view.width - gap - a.key, padtop + gap, a.key, a.key };
    }
    return a;
}

// The pad's arrows in a column left of the content, its pause key with the files' bar below it in a column right of
// it, the content between.
arrangement beside(const page::viewport& view, double width, double height)
{
    arrangement a;
    a.key = keyside(view);
    a.padshown = true;
    a.flanked = true;
    const double arrows = 3 * a.key + 2 * gap;
    const double roomheight = std::max(0.0, view.height - view.titlebar);
    double side = std::max(a.key, side_least) + 2 * gap;
    while (a.key + 3 * gap + page::filesheight(side - 2 * gap) > roomheight && side + side_step < view.width / 3)
        side += side_step;
    a.shown = fitin(std::max(0.0, view.width - arrows - side), roomheight, width, height, view.ratio);
    const double shownwidth = width * a.shown.scale;
    const double shownheight = height * a.shown.scale;
    // What the content leaves goes to the two columns alike.
    const double spare = (view.width - arrows - side - shownwidth) / 2;
    a.content = { snap(arrows + spare, view.ratio), snap(view.titlebar + (roomheight - shownheight) / 2, view.ratio),
        shownwidth, shownheight };
    a.cross = { 0, view.titlebar, a.content.left, roomheight };
    const double sideleft = a.content.left + shownwidth;
    const double sidewidth = view.width - sideleft;
    a.pause = { sideleft + (sidewidth - a.key) / 2, view.titlebar + gap, a.key, a.key };
    a.files = { sideleft + gap, a.pause.top + a.key + gap, sidewidth - 2 * gap, 0 };
    a.files.height = page::filesheight(a.files.width);
    return a;
}

arrangement arrangeon(const page::viewport& view, double width, double height)
{
    if (!onscreenpad::wanted())
        return stacked(view, width, height, false);
    const arrangement below = stacked(view, width, height, true);
    const arrangement sides = beside(view, width, height);
    return sides.shown.scale > below.shown.scale ? sides : below;
}

// The Hall panel's column at the page's right, where the page is served by a
// hall and is wide enough for the column beside the content: the content
// moves left as far as the column needs, at its own size, and the column
// reaches down to the files' bar. Else, or where the pad's columns flank
// the content, no column, and the panel folds behind its link in the
// files' bar.
page::box hallcolumn(const page::viewport& view, arrangement& a)
{
    const double side = hallpanel::columnwidth();
    const double left = view.width - a.content.width - side - 2 * gap;
    if (side == 0 || a.flanked || left < 0)
        return {};
    a.content.left = std::min(a.content.left, snap(left, view.ratio));
    return { view.width - gap - side, gap, side, std::max(0.0, a.files.top - 2 * gap) };
}

void placepanels(const std::vector<BWindow*>& panels, const page::viewport& view, const arrangement& a)
{
    const BRect mainframe = panels.front()->Frame();
    const double scale = a.shown.scale;
    for (BWindow* window : panels) {
        const auto& s = windowaccess::of(window);
        // Each window's store at the factor, sharp at the scale shown. A
        // window whose hooks have not started yet takes it at once.
        if (s.shown)
            currentbackend().post(window, windowmsg { .kind = msgkind::scale, .scale = a.shown.factor });
        else
            setstorescale(window, a.shown.factor);
        const BRect frame = window->Frame();
        page::place(s.serial, a.content.left + snap((frame.left - mainframe.left) * scale, view.ratio),
            a.content.top + snap((frame.top - mainframe.top) * scale, view.ratio), s.width() * scale,
            s.height() * scale);
    }
}

EM_BOOL resized(int, const EmscriptenUiEvent*, void*)
{
    layout::arrange();
    return EM_FALSE;
}

}

void layout::arrange()
{
    const std::vector<BWindow*> panels = openpanels();
    if (panels.empty())
        return;
    const page::viewport view = page::measure();
    const auto& main = windowaccess::of(panels.front());
    arrangement a = arrangeon(view, main.width(), main.height());
    const page::box hall = hallcolumn(view, a);
    shownscale = a.shown.scale;
    placepanels(panels, view, a);
    page::placefiles(a.files);
    page::placepad(a.padshown, a.cross, a.pause, a.key);
    hallpanel::place(hall);
}

// The files' bar changed its height: what it said or offers wraps anew.
extern "C" EMSCRIPTEN_KEEPALIVE void zemarrange()
{
    layout::arrange();
}

void layout::start()
{
    page::watchfiles();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, resized);
}

double layout::cssscale()
{
    return shownscale;
}
