#pragma once

#include <string>
#include <string_view>

// The bytes a key press in the browser delivers to KeyDown, from the key's
// name as the page's keyboard event gives it ("a", "Enter", "ArrowLeft"):
// a key that types one character delivers its UTF-8 bytes, unless a command
// modifier (Ctrl or Meta) is held; a function key delivers its byte and its
// number, as on the desktop; another key that types nothing delivers the byte
// the platform's key table gives its name; any other key delivers nothing.
// The browser applies Num Lock itself: the keypad's 8 is "8" with it and
// "ArrowUp" without, as the desktop reads the keypad.
std::string keybytes(std::string_view key, bool command);

// F11 and Alt+Enter switch between full screen and the window, as on the
// desktop, and the game never sees them: F11 is the browser's own key,
// Alt+Enter the page's.
enum class fullscreen { none, browsers, pages };
fullscreen fullscreenkey(std::string_view key, bool alt);
