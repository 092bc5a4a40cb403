#pragma once

// Where the windows' panels go: the main window's content as large as the
// page's room allows once the controls have theirs, at a whole number of
// device pixels per content pixel when that fills at least nine tenths of
// the room, else at the room's own scale, drawn nearest-neighbour. The
// windows' store scale is the whole number of device pixels per content
// pixel at or below the shown one, so the canvases stay sharp. Every other
// window is placed from the main window as its frame says, at the same
// scale. The files' bar lies below the content; on a touch device the pad
// lies below the content (upright) or its arrows and pause key on the two
// sides of it (on its side), whichever leaves the content larger, and no
// control ever lies over it. Served by a hall, the Hall panel takes a column
// at the page's right where the content leaves room for it, at the
// content's own size; else it folds behind its link in the files' bar.
namespace layout {

// Places every open panel, the files' bar and the pad again, after a window
// opened, the page's size or ratio changed or the pad came or went.
void arrange();
// Arranges the page again whenever the browser's window is resized.
void start();
// CSS pixels per content pixel, as last arranged.
double cssscale();

}
