#pragma once

class BWindow;

// Switches the window between filling the screen and its own size, on the
// main thread; nothing for nullptr.
void togglefullscreen(BWindow* window);
