/*
 * Translates SDL keyboard events into the bytes a key delivers. Typed characters come from
 * SDL_TEXTINPUT, and SDL_KEYDOWN gives bytes only for keys listed here, so a letter is not
 * delivered twice. F11 and Enter with Alt yield bytes from keybytes too, so fullscreenkey has to
 * be asked first.
 */
#include "platform/keys.h"

namespace {

struct keybyte {
    SDL_Keycode key;
    char byte;
};

constexpr keybyte control_keys[] = {
    { SDLK_RETURN, 10 }, { SDLK_RETURN2, 10 }, { SDLK_KP_ENTER, 10 },
    { SDLK_BACKSPACE, 8 }, { SDLK_TAB, 9 }, { SDLK_ESCAPE, 27 }, { SDLK_DELETE, 127 },
    { SDLK_LEFT, 28 }, { SDLK_RIGHT, 29 }, { SDLK_UP, 30 }, { SDLK_DOWN, 31 },
    { SDLK_HOME, 1 }, { SDLK_END, 4 }, { SDLK_PAGEUP, 11 }, { SDLK_PAGEDOWN, 12 }, { SDLK_INSERT, 5 },
};

struct padbyte {
    SDL_Scancode key;
    char byte;
};

// The keypad without Num Lock: the cursor block printed under the digits.
constexpr padbyte keypad_keys[] = {
    { SDL_SCANCODE_KP_8, 30 }, { SDL_SCANCODE_KP_2, 31 }, { SDL_SCANCODE_KP_4, 28 }, { SDL_SCANCODE_KP_6, 29 },
    { SDL_SCANCODE_KP_7, 1 }, { SDL_SCANCODE_KP_1, 4 }, { SDL_SCANCODE_KP_9, 11 }, { SDL_SCANCODE_KP_3, 12 },
    { SDL_SCANCODE_KP_0, 5 }, { SDL_SCANCODE_KP_PERIOD, 127 },
};

constexpr char function_key = 16;

bool functionkey(SDL_Keycode key)
{
    // SDL's codes for F1 to F12 and F13 to F24 are two separate runs with other keys between them.
    return (key >= SDLK_F1 && key <= SDLK_F12) || (key >= SDLK_F13 && key <= SDLK_F24);
}

std::string keydown(const SDL_Keysym& key)
{
    // With Num Lock on, the keypad's digits arrive as text instead. With it off, keypad 8 gives
    // 30, as the up arrow does.
    if (!(key.mod & KMOD_NUM))
        for (const padbyte& pad : keypad_keys)
            if (key.scancode == pad.key)
                return std::string(1, pad.byte);
    for (const keybyte& control : control_keys)
        if (key.sym == control.key)
            return std::string(1, control.byte);
    if (functionkey(key.sym))
        return std::string(1, function_key);
    return {};
}

}

std::string keybytes(const SDL_Event& event)
{
    if (event.type == SDL_TEXTINPUT)
        return event.text.text;
    if (event.type == SDL_KEYDOWN)
        return keydown(event.key.keysym);
    return {};
}

bool fullscreenkey(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN)
        return false;
    const SDL_Keysym& key = event.key.keysym;
    // Comparing the byte, 10, covers both Return keys and the keypad's Enter.
    return key.sym == SDLK_F11 || ((key.mod & KMOD_ALT) && keydown(key) == "\n");
}
