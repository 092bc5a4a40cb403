#pragma once

#include <SDL2/SDL_events.h>

#include <string>

// The bytes one keyboard event delivers to the focus view, or none. A key
// that types text delivers nothing on its key-down: its text event carries
// the character's UTF-8 bytes, so a press never arrives twice. Keys that type
// nothing deliver their control byte on the key-down. The text of a key
// pressed with Ctrl held delivers nothing, even when Ctrl is up by the time
// it is handled: it comes from a command's key, which is why the reader
// keeps whether the last key pressed was pressed with Ctrl held.
class keyreader final {
public:
    std::string bytes(const SDL_Event& event);

private:
    bool m_typedwithctrl { false };
};

// What a key asks of the program's windows rather than of the game; the
// platform takes these keys, so the game never sees them.
enum class windowcommand {
    none,
    fullscreen,  // F11, or Alt+Enter: full screen and back
    quit,        // Ctrl+Q: as the main window's close button
    larger,      // Ctrl with plus, = or keypad plus: the next whole scale
    smaller,     // Ctrl with minus or keypad minus: the scale below
    automatic,   // Ctrl+0: the scale chosen for the desktop
};
// The command of a key-down, its repeats included; none for any other event.
windowcommand commandof(const SDL_Event& event);
