#pragma once

// Opens the display on the main thread, with our events, the quit signals,
// the controllers and the faces; ends the program with status 2 when there
// is no display a player could see.
void startdisplay();
// Closes the controllers and the display.
void finishdisplay();
// On the main thread, when a connection to the display failed: the windows
// close as the display's loss has them close, and the program ends.
[[noreturn]] void displaygone();
