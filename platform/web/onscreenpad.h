#pragma once

// The four-way pad and the pause button drawn beside the playfield on a
// device whose primary pointer is a finger, pressed as keys: each press
// delivers its key's byte once. Hidden on devices with a fine pointer, and
// while a keyboard or a game controller is being used until the next touch.
namespace onscreenpad {

void start();
// True when the pad should show, room permitting.
bool wanted();
// A finger touched the page: the pad comes back.
void touched();
// A keyboard or a controller is being used: the pad goes.
void away();

}
