/*
 * Draws a tree of views into their window's store, notes which parts of the content changed, and
 * keeps the tree, the focus and the visibility consistent. A drawing call asks canvasof for the
 * rectangles the view may touch, marks the damage there and writes the pixels. Painting runs from
 * a view down to its children: background first, then Draw under a restriction to the painted
 * area, then the subtree. Views of one window share its focus, damage and bitmap mirror. Positions
 * are in content pixels until a drawing call multiplies them by the store's scale.
 */
#include "platform/view.h"

#include "platform/backend.h"
#include "platform/clip.h"
#include "platform/text.h"
#include "platform/utf8.h"
#include "platform/viewtree.h"
#include "platform/windowstate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Packs to 0x00RRGGBB and drops alpha: red 255, green 128, blue 0 gives 0xFF8000.
uint32 pixelof(rgb_color c)
{
    return (uint32 { c.red } << 16) | (uint32 { c.green } << 8) | c.blue;
}

// Adding 127 before the division rounds to the nearest value; coverage 0 gives exactly low and 255
// exactly high. From 10 to 20 at coverage 128: (1270 + 2560 + 127) / 255 = 15.
uint8 mix(uint8 low, uint8 high, uint8 coverage)
{
    return static_cast<uint8>((low * (255 - coverage) + high * coverage + 127) / 255);
}

uint32 blend(rgb_color low, rgb_color high, uint8 coverage)
{
    return pixelof({ mix(low.red, high.red, coverage), mix(low.green, high.green, coverage),
        mix(low.blue, high.blue, coverage), 255 });
}

// The casts cut off fractions, so by must be whole already; the callers pass rounded origins or
// integer positions.
irect offset(irect r, BPoint by)
{
    const auto dx = static_cast<int32>(by.x);
    const auto dy = static_cast<int32>(by.y);
    return { r.left + dx, r.top + dy, r.right + dx, r.bottom + dy };
}

BView* root(BView* view)
{
    while (view->Parent())
        view = view->Parent();
    return view;
}

void clearfocus(BView* view);

// Copies the bitmap's pixels that fall on r into the store, each as a scale
// by scale block; r is in content pixels, the bitmap's top-left at (x0, y0).
void copyblocks(BBitmap& store, int32 scale, const BBitmap& bitmap, irect r, int32 x0, int32 y0)
{
    // Edges are inclusive, so an empty r would give a wrong count below. Beyond that nothing is
    // clipped here: r must lie within both the bitmap and the store.
    if (r.empty())
        return;
    const auto count = static_cast<std::size_t>(r.right - r.left + 1);
    const auto rowbytes = count * static_cast<std::size_t>(scale) * sizeof(uint32);
    for (int32 y = r.top; y <= r.bottom; ++y) {
        const uint32* from = bitmap.row(y - y0) + (r.left - x0);
        uint32* first = store.row(y * scale) + r.left * scale;
        if (scale == 1) {
            std::memcpy(first, from, rowbytes);
            continue;
        }
        // Widens one row of pixels, then copies that finished row to the scale - 1 rows below it.
        // At scale 2 the content pixel (3, 1) fills columns 6 and 7 of rows 2 and 3.
        for (std::size_t i = 0; i < count; ++i)
            std::fill_n(first + i * static_cast<std::size_t>(scale), scale, from[i]);
        for (int32 k = 1; k < scale; ++k)
            std::memcpy(store.row(y * scale + k) + r.left * scale, first, rowbytes);
    }
}

}

// The drawing surface as one drawing call sees it: the window's pixels and
// the rectangles the view may touch, in window coordinates. The pixels are
// the window's store, scale device pixels a side for each content pixel.
struct canvas {
    // The pointers lead into the window's own state, so a canvas is built afresh for each drawing
    // call and not kept.
    BBitmap* pixels { nullptr };
    int32 scale { 1 };
    BPoint origin;
    std::vector<irect> clip;
    region* damage { nullptr };
    bitmapmirror* mirror { nullptr };

    // Records that a drawing call may change box, so the screen gets it,
    // and so the bitmap last drawn there is copied again where it is covered.
    void touch(irect box) const
    {
        for (const irect& part : clip) {
            const irect drawn = intersect(part, box);
            damage->add(drawn);
            if (mirror->bitmap != 0)
                mirror->covered.add(intersect(drawn, mirror->box));
        }
    }
};

namespace {

canvas canvasof(BView* view, bool restricted, BRect update);

}

BView::BView(BRect frame, const char* name, uint32, uint32 flags)
    : m_frame(frame)
    , m_name(name ? name : "")
    , m_flags(flags)
{
}

BView::~BView()
{
    // The view owns its children. The parent link is cut before the delete, or the child's
    // destructor would erase itself from the list this loop is walking.
    for (BView* child : m_children) {
        child->m_parent = nullptr;
        delete child;
    }
    if (m_parent)
        std::erase(m_parent->m_children, this);
    viewaccess::detach(this);
}

// Takes ownership of the child; null and the view itself are ignored. In a window the order
// matters: the whole subtree learns its window first, then the AttachedToWindow hooks run, and the
// painting comes last, so it shows what the hooks set up.
void BView::AddChild(BView* child)
{
    if (!child || child == this)
        return;
    child->m_parent = this;
    m_children.push_back(child);
    if (!m_window)
        return;
    viewaccess::attach(child, m_window);
    if (windowaccess::of(m_window).shown)
        viewaccess::attachedtoshown(child);
    if (viewaccess::visible(child))
        viewaccess::paint(child, viewaccess::area(child), true);
}

BView* BView::ChildAt(int32 index) const
{
    // The nullptr past the last child is also what ends the loops in clearfocus and canvasof.
    if (index < 0 || index >= static_cast<int32>(m_children.size()))
        return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

void BView::Show()
{
    if (!m_hidden)
        return;
    // Cleared before the test, since visible() reads this flag; under a hidden ancestor nothing is
    // painted.
    m_hidden = false;
    if (viewaccess::visible(this))
        viewaccess::paint(this, viewaccess::area(this), true);
}

void BView::Hide()
{
    if (m_hidden)
        return;
    // Asked before the flag is set, as visible() would answer false afterwards. The flag must then
    // be set before the repaint, so that paint skips this view and canvasof no longer cuts it out
    // of its parent.
    const bool wasvisible = viewaccess::visible(this);
    const irect uncovered = viewaccess::area(this);
    m_hidden = true;
    if (!wasvisible)
        return;
    if (m_parent) {
        viewaccess::paint(m_parent, uncovered, true);
        return;
    }
    // A top-level view has no parent to repaint, so the window's top-level views fill the gap;
    // this one is passed over as hidden.
    for (BView* sibling : windowaccess::of(m_window).children)
        viewaccess::paint(sibling, uncovered, true);
}

bool BView::IsHidden() const
{
    return m_hidden;
}

// Keeps the views' flags and the window's focus pointer in step. Giving up the focus clears the
// pointer only if this view holds it.
void BView::MakeFocus(bool focus)
{
    if (!focus) {
        if (m_focus && m_window)
            windowaccess::of(m_window).focus = nullptr;
        m_focus = false;
        return;
    }
    // The old holder loses its flag before this view gains its own, which also works when both are
    // the same view. Without a window there is no pointer to the holder, so the flags of the whole
    // tree are cleared; attach later hands the flagged view to the window.
    if (m_window) {
        if (windowaccess::of(m_window).focus)
            windowaccess::of(m_window).focus->m_focus = false;
        windowaccess::of(m_window).focus = this;
    } else {
        clearfocus(root(this));
    }
    m_focus = true;
}

bool BView::IsFocus() const
{
    return m_focus;
}

// Paints before it returns, and this view alone: canvasof leaves out the children's rectangles, so
// their pixels stay.
void BView::Invalidate()
{
    if (viewaccess::visible(this))
        viewaccess::paint(this, viewaccess::area(this), false);
}

void BView::SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
    m_viewcolor = { r, g, b, a };
}

void BView::SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
    m_highcolor = { r, g, b, a };
}

void BView::SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
    m_lowcolor = { r, g, b, a };
}

void BView::SetFont(const BFont* font, uint32)
{
    if (font)
        m_font = font;
}

void BView::SetFontSize(float size)
{
    // Zero, negative sizes and NaN keep the old size.
    if (size > 0)
        m_fontsize = size;
}

// Puts the baseline's left end at where. Each glyph pixel is mixed from the low and high colours,
// not from what the store holds, so the low colour should match the background.
void BView::DrawString(const char* text, BPoint where)
{
    if (!text || !viewaccess::visible(this))
        return;
    const std::string clean = sanitizeutf8(text);
    if (clean.empty())
        return;
    // Rasterised at the store's scale, so its edges are smooth in device
    // pixels; its place and size stay those of the content.
    const canvas c = canvasof(this, m_restricted, m_update);
    const glyphrun run = currentbackend().text.render(m_font->style(), m_fontsize * static_cast<float>(c.scale), clean);
    if (run.width == 0)
        return;
    // The box is in device pixels. At scale 2 with where.y 10, origin.y 5 and an ascent of 12, the
    // baseline is at 30 and y0 is 18. It is scaled down for touch, which counts in content pixels.
    const int32 x0 = static_cast<int32>(std::lround((where.x + c.origin.x) * static_cast<float>(c.scale)));
    const int32 y0 = static_cast<int32>(std::lround((where.y + c.origin.y) * static_cast<float>(c.scale))) - run.ascent;
    const irect box { x0, y0, x0 + run.width - 1, y0 + run.height - 1 };
    c.touch(scaledown(box, c.scale));
    for (const irect& part : c.clip) {
        const irect r = intersect(scaleup(part, c.scale), box);
        for (int32 y = r.top; y <= r.bottom; ++y) {
            uint32* row = c.pixels->row(y);
            const uint8* cover = run.coverage.data() + static_cast<std::size_t>(y - y0) * run.width;
            for (int32 x = r.left; x <= r.right; ++x)
                if (const uint8 k = cover[x - x0])
                    row[x] = blend(m_lowcolor, m_highcolor, k);
        }
    }
}

void BView::DrawChar(char c, BPoint where)
{
    const char text[2] { c, 0 };
    DrawString(text, where);
}

float BView::StringWidth(const char* text) const
{
    const std::string clean = text ? sanitizeutf8(text) : std::string();
    if (clean.empty())
        return 0;
    // Measured at the unscaled size, so the width is in content pixels; it needs no window.
    return currentbackend().text.measure(m_font->style(), m_fontsize, clean);
}

// Fills with the high colour whatever the pattern, in whole content pixels. The edges are
// inclusive, hence the + 1 for the end of each row.
void BView::FillRect(BRect rect, const pattern&)
{
    if (!viewaccess::visible(this))
        return;
    const canvas c = canvasof(this, m_restricted, m_update);
    const irect box = offset(toirect(rect), c.origin);
    c.touch(box);
    const uint32 colour = pixelof(m_highcolor);
    for (const irect& part : c.clip) {
        const irect r = scaleup(intersect(part, box), c.scale);
        for (int32 y = r.top; y <= r.bottom; ++y)
            std::fill(c.pixels->row(y) + r.left, c.pixels->row(y) + r.right + 1, colour);
    }
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
    if (!bitmap || !viewaccess::visible(this))
        return;
    const canvas c = canvasof(this, m_restricted, m_update);
    const int32 x0 = static_cast<int32>(std::lround(where.x + c.origin.x));
    const int32 y0 = static_cast<int32>(std::lround(where.y + c.origin.y));
    const irect box { x0, y0, x0 + bitmap->width() - 1, y0 + bitmap->height() - 1 };
    const auto copy = [&](irect r) { copyblocks(*c.pixels, c.scale, *bitmap, r, x0, y0); };
    // Drawn whole where it was drawn whole last: only the changed and the
    // covered parts differ from what the content holds.
    const bool whole = c.clip.size() == 1 && intersect(c.clip[0], box) == box;
    if (whole && c.mirror->holds(*bitmap, box) && !bitmap->changed().whole) {
        // What must be copied again is what other drawing covered since, plus the bitmap's changed
        // parts, moved from its own coordinates to the content's. For a bitmap at (10, 20), a
        // changed part from (0, 0) to (9, 9) becomes (10, 20) to (19, 29).
        region stale = c.mirror->covered;
        for (const irect& part : bitmap->changed().parts.parts())
            stale.add(offset(part, BPoint { static_cast<float>(x0), static_cast<float>(y0) }));
        for (const irect& part : stale.parts()) {
            const irect r = intersect(part, box);
            copy(r);
            c.damage->add(r);
        }
    } else {
        c.touch(box);
        for (const irect& part : c.clip)
            copy(intersect(part, box));
    }
    // Comes before the mirror is set, so that the mirror notes the draws() value as it stands
    // after this draw. A partly clipped draw resets the mirror, and the next one copies its full
    // clip.
    bitmap->drawn();
    *c.mirror = whole ? bitmapmirror { bitmap->serial(), bitmap->draws(), box, {} } : bitmapmirror {};
}

namespace {

void clearfocus(BView* view)
{
    view->MakeFocus(false);
    for (int32 i = 0; BView* child = view->ChildAt(i); ++i)
        clearfocus(child);
}

canvas canvasof(BView* view, bool restricted, BRect update)
{
    auto& window = windowaccess::of(view->Window());
    canvas c { &window.content, window.storescale, viewaccess::origin(view), {}, &window.damage, &window.mirror };
    // Starts from the view's area and splits it around each child that is not hidden: an area from
    // (0, 0) to (99, 99) less a child over its top 20 rows leaves (0, 20) to (99, 99). An empty
    // clip makes the drawing calls write nothing.
    std::vector<irect> clip { viewaccess::area(view) };
    if (restricted)
        clip[0] = intersect(clip[0], toirect(update));
    if (clip[0].empty())
        return c;
    for (int32 i = 0; BView* child = view->ChildAt(i); ++i) {
        if (child->IsHidden())
            continue;
        const irect covered = offset(toirect(child->Frame()), c.origin);
        std::vector<irect> rest;
        for (const irect& r : clip)
            for (const irect& part : subtract(r, covered))
                rest.push_back(part);
        clip = std::move(rest);
    }
    c.clip = std::move(clip);
    return c;
}

}

// Rounds at each level before adding, so a child keeps the same pixel distance from its parent
// wherever that is moved: lefts of 0.4 and 0.4 give 0, not 1.
BPoint viewaccess::origin(const BView* view)
{
    BPoint at;
    for (const BView* v = view; v; v = v->m_parent) {
        at.x += std::round(v->m_frame.left);
        at.y += std::round(v->m_frame.top);
    }
    return at;
}

// The part of the view, in window coordinates, that lies inside the window and the frames of all
// its ancestors. Hidden flags are not looked at; visible() answers for those.
irect viewaccess::area(const BView* view)
{
    if (!view->m_window)
        return {};
    const auto& window = windowaccess::of(view->m_window);
    irect visible { 0, 0, window.width() - 1, window.height() - 1 };
    for (const BView* v = view; v; v = v->m_parent) {
        // A frame is given in its parent's coordinates, so it is moved by the parent's origin, not
        // by the view's own.
        const BPoint at = v->m_parent ? origin(v->m_parent) : BPoint {};
        visible = intersect(visible, offset(toirect(v->m_frame), at));
    }
    return visible;
}

bool viewaccess::visible(const BView* view)
{
    if (!view->m_window || !windowaccess::of(view->m_window).shown)
        return false;
    for (const BView* v = view; v; v = v->m_parent)
        if (v->m_hidden)
            return false;
    return true;
}

// A view that was given the focus before it had a window takes it from the window's present
// holder. Parents come before children, so the last flagged view in this order keeps it.
void viewaccess::attach(BView* view, BWindow* window)
{
    view->m_window = window;
    if (view->m_focus) {
        if (windowaccess::of(window).focus && windowaccess::of(window).focus != view)
            windowaccess::of(window).focus->m_focus = false;
        windowaccess::of(window).focus = view;
    }
    for (BView* child : view->m_children)
        attach(child, window);
}

void viewaccess::attachedtoshown(BView* view)
{
    view->AttachedToWindow();
    for (std::size_t i = 0; i < view->m_children.size(); ++i)
        attachedtoshown(view->m_children[i]);
}

void viewaccess::detach(BView* view)
{
    if (!view->m_window)
        return;
    // Clears the window's pointers to the view, which would dangle once the destructor is done.
    if (windowaccess::of(view->m_window).focus == view)
        windowaccess::of(view->m_window).focus = nullptr;
    if (!view->m_parent)
        std::erase(windowaccess::of(view->m_window).children, view);
    view->m_window = nullptr;
}

// Takes area in window coordinates and cuts it to the view's own; children then get the cut area,
// so nothing outside the request is repainted.
void viewaccess::paint(BView* view, irect area, bool subtree)
{
    if (!visible(view))
        return;
    const irect target = intersect(area, viewaccess::area(view));
    if (target.empty())
        return;
    // Saved and put back because a Draw may itself cause a paint of this view, after which the
    // outer restriction must hold again.
    const bool wasrestricted = view->m_restricted;
    const BRect wasupdate = view->m_update;
    view->m_restricted = true;
    view->m_update = BRect(target.left, target.top, target.right, target.bottom);
    const rgb_color high = view->m_highcolor;
    // FillRect paints in the high colour, so the view colour stands in for it during the
    // background fill and is swapped back before Draw needs the real one.
    view->m_highcolor = view->m_viewcolor;
    view->FillRect(view->Bounds());
    view->m_highcolor = high;
    if (view->m_flags & B_WILL_DRAW) {
        const BPoint at = origin(view);
        // Draw gets the target in the view's own coordinates: (30, 40) to (59, 69) with the origin
        // at (20, 30) becomes (10, 10) to (39, 39).
        view->Draw(BRect(target.left - at.x, target.top - at.y, target.right - at.x, target.bottom - at.y));
    }
    view->m_restricted = wasrestricted;
    view->m_update = wasupdate;
    if (!subtree)
        return;
    for (std::size_t i = 0; i < view->m_children.size(); ++i)
        paint(view->m_children[i], target, true);
}

// A hidden view silences its whole subtree.
void viewaccess::pulse(BView* view)
{
    if (view->m_hidden)
        return;
    if (view->m_flags & B_PULSE_NEEDED)
        view->Pulse();
    // By index, since a Pulse may add children, and the growing list would invalidate an iterator.
    for (std::size_t i = 0; i < view->m_children.size(); ++i)
        pulse(view->m_children[i]);
}

// Finds the deepest view under a point in window coordinates, or nullptr. A child is reached only
// through its parent's frame, so parts that stick out of it are not hit.
BView* viewaccess::hit(BView* view, BPoint where)
{
    if (view->m_hidden)
        return nullptr;
    const BPoint at = origin(view);
    const BRect frame(at.x, at.y, at.x + view->m_frame.Width(), at.y + view->m_frame.Height());
    if (!frame.Contains(where))
        return nullptr;
    // Backwards, because later children are painted over earlier ones and the topmost must win.
    for (auto child = view->m_children.rbegin(); child != view->m_children.rend(); ++child)
        if (BView* found = hit(*child, where))
            return found;
    return view;
}
