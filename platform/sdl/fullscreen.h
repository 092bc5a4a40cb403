#pragma once

class BWindow;

// Switches the window between filling the screen and its own size, on the
// main thread; nothing for nullptr.
void togglefullscreen(BWindow* window);

// The player asks to switch the window; nothing for nullptr. The switch
// waits for the window system, so requests are gathered and carried out
// together, once the events before them are handled: a flood of them (a
// stuck key) switches once at most for each pass over the queue, and the loop
// never falls behind. Main thread.
void askfullscreen(BWindow* window);
// Carries out the requests gathered: a switch when their number was odd,
// kept for the next start.
void answerfullscreen(BWindow* window);
