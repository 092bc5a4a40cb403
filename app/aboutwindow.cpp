#include "app/aboutwindow.h"

#include "app/about.h"
#include "platform/keycodes.h"

#include <algorithm>
#include <iterator>

namespace {

// The keys that close the window, as its close box does.
constexpr char closing_keys[] = { B_ESCAPE, B_ENTER, ' ' };

// The credits: who made the game, its version and licence, and where its
// source is kept. The build gives the version, the copyright line and the
// licence from the files that hold them.
constexpr const char* credit_byline = "(c) " ZEM_COPYRIGHT;
constexpr const char* credit_licence = "zem " ZEM_VERSION ", " ZEM_LICENCE " licence";
constexpr const char* credit_source = "source: the zem git repository";

}

aboutwindow::aboutwindow(BRect frame)
    : BWindow(frame, "about (zem)", B_TITLED_WINDOW, B_NOT_RESIZABLE, 0)
{
    BRect rect(0, 0, 200, 150);
    rect.OffsetTo(0, 0);
    m_view = new aboutview(rect);
    AddChild(m_view);
    Show();
    SetZoomLimits(200, 150);
}

bool aboutwindow::QuitRequested()
{
    about = false;
    return true;
}

bool aboutwindow::FilterKey(const char* bytes, int32 numbytes)
{
    if (numbytes == 1 && std::find(std::begin(closing_keys), std::end(closing_keys), bytes[0]) != std::end(closing_keys))
        PostMessage(B_QUIT_REQUESTED);
    return true;
}

aboutview::aboutview(BRect frame)
    : BView(frame, "aboutview", 2, B_WILL_DRAW)
{
}

void aboutview::AttachedToWindow()
{
    SetHighColor(0, 0, 0, 255);
    SetViewColor(222, 255, 222, 255);
    SetLowColor(222, 255, 222, 255);
    SetFont(be_plain_font, B_FONT_ALL);
}

void aboutview::Draw(BRect)
{
    SetFontSize(18);
    DrawString("ZEM  ver." ZEM_VERSION, BPoint { 30, 30 });
    SetFontSize(12);
    DrawString("1998. 5.29", BPoint { 100, 60 });
    DrawString(credit_byline, BPoint { 50, 100 });
    DrawString(credit_licence, BPoint { 15, 120 });
    DrawString(credit_source, BPoint { 15, 140 });
}
