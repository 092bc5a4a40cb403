#include "app/aboutwindow.h"

#include "app/about.h"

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
    DrawString("by the zem developers", BPoint { 50, 100 });
    DrawString("contact: zem issue tracker", BPoint { 15, 120 });
    DrawString("home: zem repository", BPoint { 15, 140 });
}
