#pragma once

// Opens the display on the main thread, with our events, the quit signals,
// the controllers and the faces; ends the program with status 2 when there
// is no display a player could see.
void startdisplay();
// Closes the controllers and the display.
void finishdisplay();
