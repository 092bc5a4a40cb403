#pragma once

// Opens the display on the main thread, with our events, the quit signals,
// the controllers and the faces, and hands the application the desktop's
// state (platform/sdl/desktop.h), whose end closes them; ends the program
// with status 2 when there is no display a player could see, or one of too
// few colours to draw on.
void startdisplay();
// A connection to the display failed: on the main thread the windows close
// as at a quit and the program ends; on another it ends at once.
[[noreturn]] void displaygone();
