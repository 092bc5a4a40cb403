#pragma once

#include <SDL2/SDL_events.h>

#include <string>

// The bytes one keyboard event delivers to the focus view, or none. A key
// that types text delivers nothing on its key-down: its text event carries
// the character's UTF-8 bytes, so a press never arrives twice. Keys that type
// nothing deliver their control byte on the key-down.
std::string keybytes(const SDL_Event& event);

// F11 and Alt+Enter, which switch the window between full screen and its own
// size: the platform takes them, so the game never sees them. A held key's
// repeats count as the key too, but only its first press switches.
bool fullscreenkey(const SDL_Event& event);
