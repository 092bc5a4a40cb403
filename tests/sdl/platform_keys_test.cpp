/*
 * Feeds hand-built SDL events to a keyreader and compares the bytes that come back. Control,
 * cursor and function keys get their bytes from the key-down event, while printable characters get
 * theirs from the text event that accompanies it. One press can therefore produce two events, of
 * which only one may deliver. The later tests send several events to the same reader, because what
 * a text event yields can depend on the key-down before it.
 */
#include "platform/sdl/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Key and scancode are separate arguments so that a test can make them disagree, as the keypad 8
// reported as SDLK_8 does. The modifiers travel inside the event; SDL's global modifier state is
// left alone.
SDL_Event keydown(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = KMOD_NONE)
{
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event textinput(const char* text)
{
    SDL_Event event {};
    event.type = SDL_TEXTINPUT;
    // The text field is a fixed array, so the copy is bounded by its size and ends in a zero.
    // Passing the text through "%s" keeps a percent sign in it from being read as a format.
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    return event;
}

struct keycase {
    const char* name;
    SDL_Keycode key;
    SDL_Scancode scancode;
    Uint16 mod;
    // An empty string means that the key-down delivers nothing. The strings are built from plain
    // literals and so end at the first zero byte.
    std::string bytes;
};

// Function keys expect two bytes, 0x10 and then the number of the key: F12 gives 0x10 0x0c.
// Without Num Lock a keypad key expects the same byte as its cursor or editing key, so keypad 8
// and cursor up both give 0x1e. A hex escape swallows every hex digit after it, so a letter or
// digit added behind one may need a split literal.
const keycase keycases[] = {
    { "Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, "\n" },
    { "keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, "\n" },
    { "Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, "\b" },
    { "Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, "\t" },
    { "Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, "\x1b" },
    { "Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, "\x7f" },
    { "cursor left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, "\x1c" },
    { "cursor right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, "\x1d" },
    { "cursor up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, "\x1e" },
    { "cursor down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, "\x1f" },
    { "cursor up with Shift", SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, "\x1e" },
    { "Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, "\x01" },
    { "End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, "\x04" },
    { "Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, "\x0b" },
    { "Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, "\x0c" },
    { "Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, "\x05" },
    { "F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, "\x10\x01" },
    { "F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, "\x10\x0c" },
    { "F13", SDLK_F13, SDL_SCANCODE_F13, KMOD_NONE, "\x10\x0d" },
    { "keypad 8 without Num Lock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, "\x1e" },
    { "keypad 2 without Num Lock", SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NONE, "\x1f" },
    { "keypad 4 without Num Lock", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, "\x1c" },
    { "keypad 6 without Num Lock", SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NONE, "\x1d" },
    { "keypad 7 without Num Lock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, "\x01" },
    { "keypad 1 without Num Lock", SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NONE, "\x04" },
    { "keypad 9 without Num Lock", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NONE, "\x0b" },
    { "keypad 3 without Num Lock", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, "\x0c" },
    { "keypad 0 without Num Lock", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, "\x05" },
    { "keypad point without Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, "\x7f" },
    // Some layouts report the digit itself as the key; the physical key decides.
    { "keypad 8 reported as a digit, without Num Lock", SDLK_8, SDL_SCANCODE_KP_8, KMOD_NONE, "\x1e" },
    { "keypad 5 without Num Lock", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, "" },
    // With Num Lock the digit comes as text, so its key-down gives nothing.
    { "keypad 8 with Num Lock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, "" },
    { "keypad point with Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, "" },
    { "a letter", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "" },
    { "space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, "" },
    { "Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, "" },
    { "Control alone", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, "" },
    { "Alt alone", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, "" },
    { "Num Lock alone", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NUM, "" },
    { "Caps Lock alone", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_CAPS, "" },
};

// All rows go through one reader in table order, so nothing an earlier key leaves behind may
// change a later result.
TEST(keys, each_key_down_delivers_its_byte_or_nothing)
{
    keyreader keys;
    for (const keycase& c : keycases)
        EXPECT_EQ(keys.bytes(keydown(c.key, c.scancode, c.mod)), c.bytes) << c.name;
}

TEST(keys, typed_text_arrives_as_its_utf8_bytes)
{
    keyreader keys;
    EXPECT_EQ(keys.bytes(textinput("a")), "a");
    EXPECT_EQ(keys.bytes(textinput("8")), "8");
    // One accented letter is two bytes in UTF-8, C3 A9, and both must come out unchanged.
    EXPECT_EQ(keys.bytes(textinput("\xC3\xA9")), "\xC3\xA9");
    EXPECT_EQ(keys.bytes(textinput("\xC3\xA9")).size(), 2u);
}

TEST(keys, a_printable_key_press_arrives_once_from_its_key_down_and_text_together)
{
    keyreader keys;
    const SDL_Event press[] = { keydown(SDLK_a, SDL_SCANCODE_A), textinput("a") };
    std::string delivered;
    for (const SDL_Event& event : press)
        delivered += keys.bytes(event);
    // The key-down adds nothing and the text adds "a"; if both delivered, this would be "aa".
    EXPECT_EQ(delivered, "a");

    // Without Num Lock this key-down would give 0x1e. With it, the key-down must stay silent, or
    // the digit would arrive with a cursor movement in front.
    const SDL_Event keypad[] = { keydown(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), textinput("8") };
    delivered.clear();
    for (const SDL_Event& event : keypad)
        delivered += keys.bytes(event);
    EXPECT_EQ(delivered, "8");
}

TEST(keys, text_typed_with_ctrl_held_is_a_commands_even_when_ctrl_is_up_before_it_is_handled)
{
    keyreader keys;
    // Ctrl+0 and Ctrl+= pressed and let go quickly: the text events are
    // handled after Ctrl has come up, and still deliver nothing.
    std::string delivered;
    for (const char* text : { "0", "=" }) {
        delivered += keys.bytes(keydown(SDLK_0, SDL_SCANCODE_0, KMOD_LCTRL));
        // Clears SDL's current modifier state before the text is handled. A reader that asked SDL
        // at that point would find no Ctrl and deliver the character, so it has to go by the
        // modifiers of the preceding key-down.
        SDL_SetModState(KMOD_NONE);
        delivered += keys.bytes(textinput(text));
    }
    EXPECT_EQ(delivered, "");
    // The next key pressed without Ctrl types again, Shift or not.
    delivered += keys.bytes(keydown(SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LSHIFT));
    delivered += keys.bytes(textinput("+"));
    // The string was still empty before this press, so the "+" is from the last text event alone.
    EXPECT_EQ(delivered, "+");
}

TEST(keys, key_releases_and_other_events_deliver_nothing)
{
    keyreader keys;
    SDL_Event release = keydown(SDLK_RETURN, SDL_SCANCODE_RETURN);
    // Only the type changes: key, scancode and even the pressed state remain those of an Enter
    // that would deliver a newline.
    release.type = SDL_KEYUP;
    EXPECT_EQ(keys.bytes(release), "");
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_EQ(keys.bytes(motion), "");
}

}
