#pragma once

// A swipe anywhere on the page steers: once the finger has moved a short way
// the main axis of its motion delivers that cursor key's byte, as the cursor
// keys do, and the finger may go on to ask for the next turn without lifting.
// A touch that never swiped is left to the browser, which makes a tap of it
// a click at the content pixel under it, as the mouse's. Only the first
// finger down steers; others change nothing.
namespace swipes {

void start();

}
