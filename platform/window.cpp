/*
 * Keeps the list of open windows and runs the messages sent to them, leaving the screen itself to
 * the back end. A message enters at deliver, which calls the matching hook; what is drawn
 * meanwhile gathers in the window's damage, which deliver presents and clears once the hook
 * returns. Nothing is painted until the show message has run. Windows are also known by serial, so
 * a request that outlives its window finds nothing rather than a dead pointer. Closing is queued:
 * PostMessage adds a serial, and closeasked later takes it off and has that window closed.
 */
#include "platform/window.h"

#include "platform/backend.h"
#include "platform/lockorder.h"
#include "platform/view.h"
#include "platform/viewtree.h"
#include "platform/windowstate.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace {

// Guards the registry, the last serial and the closing queue.
orderedmutex<lockrank::registry> registrylock;
std::vector<BWindow*> registry;
uint32 lastserial { 0 };
// The windows that asked to close, oldest first, by serial.
std::deque<uint32> closing;

// The backing store of a content of width by height pixels at a scale.
BBitmap store(int32 width, int32 height, int32 scale)
{
    // A rectangle's edges are inclusive, hence the - 1: 200 by 100 at scale 2 runs to 399 and 199,
    // which is 400 by 200 pixels.
    return BBitmap(BRect(0, 0, static_cast<float>(width * scale - 1), static_cast<float>(height * scale - 1)), B_RGB32);
}

void repaint(BWindow* window)
{
    auto& s = windowaccess::of(window);
    // Goes by index and reads the size anew each time, because a view's hook may add a child and
    // so move the vector's storage.
    for (std::size_t i = 0; i < s.children.size(); ++i)
        viewaccess::paint(s.children[i], viewaccess::area(s.children[i]), true);
}

void show(BWindow* window)
{
    auto& s = windowaccess::of(window);
    s.shown = true;
    // Every child hears that it is attached before the first one is painted.
    for (std::size_t i = 0; i < s.children.size(); ++i)
        viewaccess::attachedtoshown(s.children[i]);
    repaint(window);
}

void key(BWindow* window, const std::string& bytes)
{
    const auto count = static_cast<int32>(bytes.size());
    // Empty bytes reach neither the filter nor the focus view.
    if (!bytes.empty() && !window->FilterKey(bytes.c_str(), count))
        window->DeliverKey(bytes.c_str(), count);
}

void click(BWindow* window, BPoint where)
{
    if (!window->FilterClick(where))
        window->DeliverClick(where);
}

void pulse(BWindow* window)
{
    // A pulse already on its way when the window stopped its pulse is dropped.
    if (window->PulseRate() != 0)
        window->DispatchPulse();
}

}

BWindow::state::state(BRect f)
    : frame(f)
    , content(store(width(), height(), 1))
{
}

int32 BWindow::state::width() const
{
    // Width is the distance between inclusive edges, so a frame from 0 to 99 has a width of 99 and
    // holds 100 pixels.
    return static_cast<int32>(std::floor(frame.Width())) + 1;
}

int32 BWindow::state::height() const
{
    return static_cast<int32>(std::floor(frame.Height())) + 1;
}

std::vector<BWindow*> openwindows()
{
    std::lock_guard guard(registrylock);
    // Returns a copy, which the caller can walk without the lock; it does not keep the windows in
    // it alive.
    return registry;
}

BWindow* windowbyserial(uint32 serial)
{
    std::lock_guard guard(registrylock);
    for (BWindow* window : registry)
        if (windowaccess::of(window).serial == serial)
            return window;
    return nullptr;
}

// Takes one request per call, matching the one message PostMessage posts for each. If a window was
// asked twice and closed at the first request, the second finds no window.
void closeasked()
{
    uint32 serial = 0;
    {
        std::lock_guard guard(registrylock);
        if (closing.empty())
            return;
        serial = closing.front();
        closing.pop_front();
    }
    // The lock is released by now, since windowbyserial takes it itself.
    if (BWindow* window = windowbyserial(serial))
        closewindow(window);
}

BWindow::BWindow(BRect frame, const char* title, int32, uint32 flags, uint32)
    : m(std::make_unique<state>(frame))
{
    m->title = title ? title : "";
    m->flags = flags;
    const auto create = currentbackend().create;
    // Runs before the window is registered, so its serial is still 0 here, and a lookup can only
    // find a window whose back end data is in place.
    m->data = create ? create(this) : nullptr;
    std::lock_guard guard(registrylock);
    m->serial = ++lastserial;
    registry.push_back(this);
}

BWindow::~BWindow()
{
    // The back end lets go first, while the views and the serial still exist.
    offered(currentbackend().destroy, this);
    // Ends only because a deleted view takes itself out of this list.
    while (!m->children.empty())
        delete m->children.back();
    std::lock_guard guard(registrylock);
    std::erase(registry, this);
}

void BWindow::PostMessage(uint32 what)
{
    if (what != B_QUIT_REQUESTED)
        return;
    {
        std::lock_guard guard(registrylock);
        // Queued before the message is posted, so that closeasked finds it.
        closing.push_back(m->serial);
    }
    currentbackend().postapp(B_WINDOW_QUIT_REQUESTED);
}

void BWindow::AddChild(BView* child)
{
    if (!child)
        return;
    child->m_parent = nullptr;
    m->children.push_back(child);
    viewaccess::attach(child, this);
    // Until then the child only waits in the list; show attaches and paints it.
    if (!m->shown)
        return;
    viewaccess::attachedtoshown(child);
    viewaccess::paint(child, viewaccess::area(child), true);
}

BView* BWindow::ChildAt(int32 index) const
{
    if (index < 0 || index >= static_cast<int32>(m->children.size()))
        return nullptr;
    return m->children[static_cast<std::size_t>(index)];
}

void BWindow::Show()
{
    // A second call does nothing.
    if (std::exchange(m->opened, true))
        return;
    offered(currentbackend().show, this);
    currentbackend().post(this, { msgkind::show, {}, {} });
}

void BWindow::DispatchPulse()
{
    for (std::size_t i = 0; i < m->children.size(); ++i)
        viewaccess::pulse(m->children[i]);
}

void BWindow::DispatchRedraw()
{
    repaint(this);
}

void BWindow::DeliverKey(const char* bytes, int32 numbytes)
{
    if (BView* focus = CurrentFocus())
        focus->KeyDown(bytes, numbytes);
}

void BWindow::DeliverClick(BPoint where)
{
    // Later children lie on top, so the search runs from the last and the first view hit takes the
    // click alone.
    for (auto view = m->children.rbegin(); view != m->children.rend(); ++view) {
        if (BView* target = viewaccess::hit(*view, where)) {
            const BPoint at = viewaccess::origin(target);
            // The view gets its own coordinates: a click at 50, 30 on a view whose origin is 40,
            // 20 arrives as 10, 10.
            target->MouseDown(BPoint { where.x - at.x, where.y - at.y });
            return;
        }
    }
}

void BWindow::SetZoomLimits(float maxwidth, float maxheight)
{
    {
        std::lock_guard guard(m->lock);
        m->maxwidth = maxwidth;
        m->maxheight = maxheight;
    }
    offered(currentbackend().setlimits, this);
}

void BWindow::SetPulseRate(bigtime_t period)
{
    period = std::max<bigtime_t>(period, 0);
    {
        // The lock is released before the back end is called, so the back end can read the rate
        // through PulseRate.
        std::lock_guard guard(m->lock);
        m->pulserate = period;
    }
    offered(currentbackend().setpulse, this, period);
}

void BWindow::SetTextEntry(bool open)
{
    // Only opening depends on TakesText; a request to close always goes through as false.
    offered(currentbackend().textentry, this, open && TakesText());
}

void BWindow::OfferFile(const std::string& name, std::string_view bytes)
{
    offered(currentbackend().offerfile, this, name, bytes);
}

void BWindow::OfferName(const std::string& name)
{
    offered(currentbackend().offername, this, name);
}

void BWindow::ShowKeyButtons(const std::vector<keybutton>& keys)
{
    offered(currentbackend().keybuttons, this, keys);
}

void BWindow::ShowPlace(const windowplace& place)
{
    offered(currentbackend().showplace, this, place);
}

void BWindow::SetIcon(const BBitmap& picture)
{
    {
        std::lock_guard guard(m->lock);
        m->icon = picture;
    }
    offered(currentbackend().seticon, this);
}

void BWindow::SetTitle(const std::string& title)
{
    {
        std::lock_guard guard(m->lock);
        m->title = title;
    }
    offered(currentbackend().settitle, this);
}

std::optional<BBitmap> BWindow::icon() const
{
    std::lock_guard guard(m->lock);
    return m->icon;
}

bigtime_t BWindow::PulseRate() const
{
    std::lock_guard guard(m->lock);
    return m->pulserate;
}

BRect BWindow::Frame() const
{
    return m->frame;
}

std::string BWindow::Title() const
{
    std::lock_guard guard(m->lock);
    return m->title;
}

BView* BWindow::CurrentFocus() const
{
    return m->focus;
}

const BBitmap& BWindow::content() const
{
    return m->content;
}

void deliver(BWindow* window, const windowmsg& msg)
{
    switch (msg.kind) {
    case msgkind::show:
        show(window);
        break;
    case msgkind::key:
        key(window, msg.bytes);
        break;
    case msgkind::click:
        click(window, msg.where);
        break;
    case msgkind::pulse:
        pulse(window);
        break;
    case msgkind::activate:
        window->WindowActivated(msg.active);
        break;
    case msgkind::scale:
        setstorescale(window, msg.scale);
        break;
    case msgkind::redraw:
        if (windowaccess::of(window).shown)
            window->DispatchRedraw();
        break;
    case msgkind::place:
        window->PlaceChosen(msg.at);
        break;
    }
    // A message that drew nothing leaves the frame on the screen as it is.
    auto& s = windowaccess::of(window);
    // The window is still used after its hook, so no hook may delete it; PostMessage is the way to
    // close from inside one.
    for (const irect& part : s.damage.parts())
        offered(currentbackend().present, window, part);
    s.damage.clear();
}

void setstorescale(BWindow* window, int32 scale)
{
    auto& s = windowaccess::of(window);
    if (scale < 1 || scale == s.storescale)
        return;
    s.storescale = scale;
    s.content = store(s.width(), s.height(), scale);
    // The new store is blank, so the mirror's record of a bitmap already drawn there no longer
    // holds.
    s.mirror = {};
    if (s.shown)
        window->DispatchRedraw();
}

bool BWindow::waitmore()
{
    const backend& b = currentbackend();
    // A back end without this call never stops the hook.
    return !b.waitmore || b.waitmore(this);
}

bool askquit(BWindow* window)
{
    return window->QuitRequested();
}

bool closewindow(BWindow* window)
{
    // The back end can refuse, and the window then stays open. After true the pointer is dead.
    if (!currentbackend().close(window))
        return false;
    delete window;
    return true;
}
