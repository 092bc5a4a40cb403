#pragma once

// Where the windows' panels go: the main window's content centred on the
// page at the largest whole number of device pixels per content pixel that
// fits, every other window placed from the main window as its frame says, at
// the same scale.
namespace layout {

// Places every open panel again, after a window opened or the page's size changed.
void arrange();
// Arranges the panels again whenever the browser's window is resized.
void start();

}
