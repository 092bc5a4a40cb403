#pragma once

// The page's visibility and focus as the windows' activation, as the desktop
// tells a window it lost the keyboard: a game pauses when the page is hidden
// (another tab, the home screen, a locked screen) or its window loses focus,
// and goes on only when the player asks. No pulse runs while it is hidden.
namespace focus {

void start();
// The windows are told they lost the focus, as when the page's window loses
// it: for a part of the page laid over the game, which keeps the keys from
// them meanwhile.
void leave();

}
