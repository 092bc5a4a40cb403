#pragma once

// The window's reach into its views: attaching, repainting, hit-testing.

#include "platform/clip.h"
#include "platform/geometry.h"

class BView;
class BWindow;

struct viewaccess {
    // Joins the view and its children to the window, running AttachedToWindow
    // (parent before children) if the window is already shown.
    static void attach(BView* view, BWindow* window);
    static void attachedtoshown(BView* view);
    // Fills the view's visible part of area with its view colour and draws it,
    // then, for subtree, its visible children likewise.
    static void paint(BView* view, irect area, bool subtree);
    static bool visible(const BView* view);
    static irect area(const BView* view);
    static void pulse(BView* view);
    // The topmost visible view under a point of the window, or nullptr.
    static BView* hit(BView* view, BPoint where);
    static BPoint origin(const BView* view);
    static void detach(BView* view);
};
