#pragma once

// The four-way pad and the pause button drawn beside the playfield on a
// device whose primary pointer is a finger, pressed as keys: each press
// delivers its key's byte once. Hidden on devices with a fine pointer, and
// while a keyboard or a game controller is being used until the next touch.
// On such a device the page says how a finger starts and steers until the
// first touch, and offers full screen where the browser allows it and, while
// a game is paused, the way to the title: End, which leaves the game.
namespace onscreenpad {

void start();
// True when the pad should show, room permitting.
bool wanted();
// A finger touched the page: the pad comes back.
void touched();
// A keyboard or a controller is being used: the pad goes.
void away();
// A swipe delivered this byte: its key lights for a moment.
void flash(char byte);
// The main window's game is paused or goes on: the pad offers the way to
// the title while it is paused.
void offertitle(bool paused);

}
