#pragma once

// Game controllers through the browser's Gamepad interface, read on every
// frame the page draws while one is connected, with the desktop's mapping: the D-pad or the left
// stick steer, A or Start is Enter, B is Backspace. Only pads the browser
// lays out as its standard pad are read, as their buttons are known; one
// connected while the page is open works at once.
namespace controllers {

void start();

}
