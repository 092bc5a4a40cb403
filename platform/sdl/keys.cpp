#include "platform/sdl/keys.h"

#include "platform/keycodes.h"

namespace {

struct keybyte {
    SDL_Keycode key;
    char byte;
};

constexpr keybyte control_keys[] = {
    { SDLK_RETURN, B_ENTER }, { SDLK_RETURN2, B_ENTER }, { SDLK_KP_ENTER, B_ENTER },
    { SDLK_BACKSPACE, B_BACKSPACE }, { SDLK_TAB, B_TAB }, { SDLK_ESCAPE, B_ESCAPE }, { SDLK_DELETE, B_DELETE },
    { SDLK_LEFT, B_LEFT_ARROW }, { SDLK_RIGHT, B_RIGHT_ARROW }, { SDLK_UP, B_UP_ARROW }, { SDLK_DOWN, B_DOWN_ARROW },
    { SDLK_HOME, B_HOME }, { SDLK_END, B_END }, { SDLK_PAGEUP, B_PAGE_UP }, { SDLK_PAGEDOWN, B_PAGE_DOWN },
    { SDLK_INSERT, B_INSERT }, { SDLK_PAUSE, B_PAUSE },
};

struct padbyte {
    SDL_Scancode key;
    char byte;
};

// The keypad without Num Lock: the cursor block printed under the digits.
constexpr padbyte keypad_keys[] = {
    { SDL_SCANCODE_KP_8, B_UP_ARROW }, { SDL_SCANCODE_KP_2, B_DOWN_ARROW },
    { SDL_SCANCODE_KP_4, B_LEFT_ARROW }, { SDL_SCANCODE_KP_6, B_RIGHT_ARROW },
    { SDL_SCANCODE_KP_7, B_HOME }, { SDL_SCANCODE_KP_1, B_END },
    { SDL_SCANCODE_KP_9, B_PAGE_UP }, { SDL_SCANCODE_KP_3, B_PAGE_DOWN },
    { SDL_SCANCODE_KP_0, B_INSERT }, { SDL_SCANCODE_KP_PERIOD, B_DELETE },
};

// The number of a function key, 1 for F1; 0 for any other key.
int functionnumber(SDL_Keycode key)
{
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return key - SDLK_F1 + 1;
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return key - SDLK_F13 + 13;
    return 0;
}

std::string keydown(const SDL_Keysym& key)
{
    if (!(key.mod & KMOD_NUM))
        for (const padbyte& pad : keypad_keys)
            if (key.scancode == pad.key)
                return std::string(1, pad.byte);
    for (const keybyte& control : control_keys)
        if (key.sym == control.key)
            return std::string(1, control.byte);
    if (const int number = functionnumber(key.sym))
        return functionkeybytes(number);
    return {};
}

struct commandkey {
    SDL_Keycode key;
    windowcommand command;
};

// The keys that, with Ctrl held, ask something of the windows.
constexpr commandkey ctrl_keys[] = {
    { SDLK_q, windowcommand::quit },
    { SDLK_PLUS, windowcommand::larger }, { SDLK_EQUALS, windowcommand::larger }, { SDLK_KP_PLUS, windowcommand::larger },
    { SDLK_MINUS, windowcommand::smaller }, { SDLK_KP_MINUS, windowcommand::smaller },
    { SDLK_0, windowcommand::automatic }, { SDLK_KP_0, windowcommand::automatic },
};

}

std::string keyreader::bytes(const SDL_Event& event)
{
    // A key's text event follows it and is judged by it: by the time the
    // text is handled, Ctrl may already be up again.
    // The text of a key pressed with Ctrl is that of a command, never the player's.
    if (event.type == SDL_TEXTINPUT)
        return m_typedwithctrl ? std::string() : std::string(event.text.text);
    if (event.type == SDL_KEYDOWN) {
        m_typedwithctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
        return keydown(event.key.keysym);
    }
    return {};
}

windowcommand commandof(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN)
        return windowcommand::none;
    const SDL_Keysym& key = event.key.keysym;
    if (key.sym == SDLK_F11 || ((key.mod & KMOD_ALT) && keydown(key) == std::string(1, B_ENTER)))
        return windowcommand::fullscreen;
    if (key.mod & KMOD_CTRL)
        for (const commandkey& c : ctrl_keys)
            if (key.sym == c.key)
                return c.command;
    return windowcommand::none;
}
