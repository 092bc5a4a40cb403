#pragma once

#include "platform/bitmap.h"
#include "platform/font.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <vector>

class BWindow;

struct rgb_color {
    uint8 red { 0 };
    uint8 green { 0 };
    uint8 blue { 0 };
    uint8 alpha { 255 };
};

// A fill pattern; the game fills only with the high colour.
struct pattern {
    uint8 data[8];
};
inline constexpr pattern B_SOLID_HIGH { { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff } };

// View flags.
constexpr uint32 B_WILL_DRAW = 0x20000000;     // the view draws itself: Draw is called
constexpr uint32 B_PULSE_NEEDED = 0x10000000;  // the view receives the window's pulse

constexpr uint32 B_FONT_ALL = 255;

// A rectangle of a window in which a view draws, in its parent's coordinates.
// Drawing is clipped to the view's frame less the frames of its visible children.
// A view owns its children and deletes them with itself.
class BView {
public:
    BView(BRect frame, const char* name, uint32 resizingmode, uint32 flags);
    virtual ~BView();
    BView(const BView&) = delete;
    BView& operator=(const BView&) = delete;

    // Hooks, called on the window's thread.
    virtual void AttachedToWindow() { }
    virtual void Draw(BRect) { }
    virtual void MouseDown(BPoint) { }
    virtual void KeyDown(const char*, int32) { }
    virtual void Pulse() { }

    void AddChild(BView* child);
    BView* ChildAt(int32 index) const;
    BView* Parent() const { return m_parent; }
    BWindow* Window() const { return m_window; }
    const char* Name() const { return m_name; }
    uint32 Flags() const { return m_flags; }

    BRect Frame() const { return m_frame; }
    BRect Bounds() const { return BRect(0, 0, m_frame.Width(), m_frame.Height()); }

    // Show fills the view with its view colour and draws it; Hide makes the
    // parent repaint the area the view uncovers.
    void Show();
    void Hide();
    bool IsHidden() const;
    void MakeFocus(bool focus = true);
    bool IsFocus() const;
    // Fills the view with its view colour and calls Draw.
    void Invalidate();

    void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
    void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
    void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
    rgb_color ViewColor() const { return m_viewcolor; }
    rgb_color HighColor() const { return m_highcolor; }
    rgb_color LowColor() const { return m_lowcolor; }

    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void SetFontSize(float size);

    // Text is UTF-8, drawn with the left end of its baseline at the point.
    void DrawString(const char* text, BPoint where);
    void DrawChar(char c, BPoint where);
    float StringWidth(const char* text) const;
    void FillRect(BRect rect, const pattern& p = B_SOLID_HIGH);
    void DrawBitmap(const BBitmap* bitmap, BPoint where);

private:
    friend class BWindow;
    friend struct viewaccess;

    BRect m_frame;
    const char* m_name { "" };
    uint32 m_flags { 0 };
    BView* m_parent { nullptr };
    BWindow* m_window { nullptr };
    std::vector<BView*> m_children;
    bool m_hidden { false };
    rgb_color m_viewcolor { 255, 255, 255, 255 };
    rgb_color m_highcolor { 0, 0, 0, 255 };
    rgb_color m_lowcolor { 255, 255, 255, 255 };
    const BFont* m_font { be_plain_font };
    float m_fontsize { 12 };
    bool m_focus { false };
    // While a repaint is under way, drawing is also limited to this area of the window.
    bool m_restricted { false };
    BRect m_update;
};
