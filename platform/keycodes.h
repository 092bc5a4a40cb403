#pragma once

#include <string>
#include <string_view>

// The bytes a key delivers to KeyDown when it types no character: the one
// vocabulary of the keyboard translation, the game controller, the game's
// input and the name entry.
constexpr char B_HOME = 1;
constexpr char B_END = 4;
constexpr char B_INSERT = 5;
constexpr char B_BACKSPACE = 8;
constexpr char B_TAB = 9;
constexpr char B_ENTER = 10;
constexpr char B_PAGE_UP = 11;
constexpr char B_PAGE_DOWN = 12;
// A function key: this byte, then the key's number (1 for F1).
constexpr char B_FUNCTION_KEY = 16;
constexpr char B_PAUSE = 19;
constexpr char B_ESCAPE = 27;
constexpr char B_LEFT_ARROW = 28;
constexpr char B_RIGHT_ARROW = 29;
constexpr char B_UP_ARROW = 30;
constexpr char B_DOWN_ARROW = 31;
constexpr char B_DELETE = 127;

// The names these bytes go by in scripts and recordings of a game.
struct keyname {
    std::string_view name;
    char byte;
};

constexpr keyname key_names[] = {
    { "home", B_HOME }, { "end", B_END }, { "insert", B_INSERT }, { "backspace", B_BACKSPACE },
    { "tab", B_TAB }, { "enter", B_ENTER }, { "pageup", B_PAGE_UP }, { "pagedown", B_PAGE_DOWN },
    { "function", B_FUNCTION_KEY }, { "pause", B_PAUSE }, { "escape", B_ESCAPE }, { "left", B_LEFT_ARROW },
    { "right", B_RIGHT_ARROW }, { "up", B_UP_ARROW }, { "down", B_DOWN_ARROW }, { "delete", B_DELETE },
};

// The function keys a keyboard has, F1 to F24.
constexpr int function_keys = 24;

// The bytes of function key number (1 for F1): its byte and its number.
inline std::string functionkeybytes(int number)
{
    return { B_FUNCTION_KEY, static_cast<char>(number) };
}
