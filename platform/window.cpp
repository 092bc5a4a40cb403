#include "platform/window.h"

#include "platform/internal.h"
#include "platform/view.h"

#include <algorithm>
#include <chrono>

namespace {

std::mutex registrylock;
std::vector<BWindow*> registry;
uint32 lastserial { 0 };

BRect contentbounds(BRect frame)
{
    return BRect(0, 0, frame.Width(), frame.Height());
}

void handle(BWindow* window, const windowmsg& msg)
{
    switch (msg.kind) {
    case msgkind::show:
        dispatch::show(window);
        break;
    case msgkind::key:
        dispatch::key(window, msg.bytes);
        break;
    case msgkind::click:
        dispatch::click(window, msg.where);
        break;
    case msgkind::quit:
    case msgkind::stop:
        break;
    }
}

}

BWindow::state::state(BRect f)
    : frame(f)
    , content(contentbounds(f), B_RGB32)
{
}

bigtime_t steadynow()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::vector<BWindow*> openwindows()
{
    std::lock_guard guard(registrylock);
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

BWindow::BWindow(BRect frame, const char* title, int32, uint32 flags, uint32)
    : m(std::make_unique<state>(frame))
{
    m->title = title ? title : "";
    m->flags = flags;
    std::lock_guard guard(registrylock);
    m->serial = ++lastserial;
    registry.push_back(this);
}

BWindow::~BWindow()
{
    if (m->thread.joinable())
        live::stopwindow(this);
    while (!m->children.empty())
        delete m->children.back();
    std::lock_guard guard(registrylock);
    std::erase(registry, this);
}

void BWindow::AddChild(BView* child)
{
    if (!child)
        return;
    child->m_parent = nullptr;
    m->children.push_back(child);
    viewaccess::attach(child, this);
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
    if (m->shown)
        return;
    if (live::running())
        live::requestcreate(this);
    else
        dispatch::show(this);
}

void BWindow::SetZoomLimits(float maxwidth, float maxheight)
{
    {
        std::lock_guard guard(m->lock);
        m->maxwidth = maxwidth;
        m->maxheight = maxheight;
    }
    if (live::running())
        live::requestlimits(this);
}

void BWindow::SetPulseRate(bigtime_t period)
{
    std::lock_guard guard(m->lock);
    m->pulse.setperiod(period, steadynow());
    m->wake.notify_one();
}

void BWindow::SetIcon(const BBitmap& picture)
{
    {
        std::lock_guard guard(m->lock);
        m->icon = picture;
    }
    if (live::running())
        live::requesticon(this);
}

std::optional<BBitmap> BWindow::icon() const
{
    std::lock_guard guard(m->lock);
    return m->icon;
}

bigtime_t BWindow::PulseRate() const
{
    std::lock_guard guard(m->lock);
    return m->pulse.period();
}

BRect BWindow::Frame() const
{
    return m->frame;
}

const char* BWindow::Title() const
{
    return m->title.c_str();
}

BView* BWindow::CurrentFocus() const
{
    return m->focus;
}

const BBitmap& BWindow::content() const
{
    return m->content;
}

void dispatch::show(BWindow* window)
{
    auto& s = windowaccess::of(window);
    s.shown = true;
    for (std::size_t i = 0; i < s.children.size(); ++i)
        viewaccess::attachedtoshown(s.children[i]);
    for (std::size_t i = 0; i < s.children.size(); ++i)
        viewaccess::paint(s.children[i], viewaccess::area(s.children[i]), true);
}

void dispatch::key(BWindow* window, const std::string& bytes)
{
    if (BView* focus = window->CurrentFocus(); focus && !bytes.empty())
        focus->KeyDown(bytes.c_str(), static_cast<int32>(bytes.size()));
}

void dispatch::click(BWindow* window, BPoint where)
{
    const auto& children = windowaccess::of(window).children;
    for (auto view = children.rbegin(); view != children.rend(); ++view) {
        if (BView* target = viewaccess::hit(*view, where)) {
            const BPoint at = viewaccess::origin(target);
            target->MouseDown(BPoint { where.x - at.x, where.y - at.y });
            return;
        }
    }
}

void dispatch::pulse(BWindow* window)
{
    const auto& children = windowaccess::of(window).children;
    for (std::size_t i = 0; i < children.size(); ++i)
        viewaccess::pulse(children[i]);
}

bool dispatch::quit(BWindow* window)
{
    return window->QuitRequested();
}

bool closewindow(BWindow* window)
{
    if (live::running())
        return live::askquit(window);
    if (!dispatch::quit(window))
        return false;
    delete window;
    return true;
}

void windowthread(BWindow* window)
{
    auto& s = windowaccess::of(window);
    for (;;) {
        windowmsg msg;
        bool pulse = false;
        {
            std::unique_lock guard(s.lock);
            for (;;) {
                // Messages first: the show must precede the first pulse, and input is sparse.
                if (!s.queue.empty()) {
                    msg = std::move(s.queue.front());
                    s.queue.pop_front();
                    break;
                }
                if (s.pulse.take(steadynow())) {
                    pulse = true;
                    break;
                }
                if (s.pulse.running())
                    s.wake.wait_until(guard, std::chrono::steady_clock::time_point(std::chrono::microseconds(s.pulse.deadline())));
                else
                    s.wake.wait(guard);
            }
        }
        if (!pulse && msg.kind == msgkind::quit) {
            const bool agreed = dispatch::quit(window);
            msg.answer->set_value(agreed);
            if (agreed)
                return;
            continue;
        }
        if (!pulse && msg.kind == msgkind::stop)
            return;
        std::lock_guard drawing(s.contentlock);
        if (pulse)
            dispatch::pulse(window);
        else
            handle(window, msg);
        // A message that drew nothing leaves the frame on screen as it is.
        if (!s.damage.empty())
            live::present(window);
    }
}
