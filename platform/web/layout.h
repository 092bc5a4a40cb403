#pragma once

// Where the windows' panels go: the main window's content on the page at the
// largest whole number of device pixels per content pixel that fits, which
// is the windows' store scale, so the canvases hold one pixel per device
// pixel; every other window placed from the main window as its frame says,
// at the same scale. Where the on-screen pad shows, the content goes to the
// top (portrait) or the left (landscape) and the pad takes the space beside.
namespace layout {

// Places every open panel and the pad again, after a window opened, the
// page's size or ratio changed or the pad came or went.
void arrange();
// Arranges the page again whenever the browser's window is resized.
void start();
// CSS pixels per content pixel, as last arranged.
double cssscale();

}
