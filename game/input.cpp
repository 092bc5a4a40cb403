#include "game/gameview.h"

#include "platform/application.h"
#include "platform/keycodes.h"
#include "ranking/recordview.h"

namespace {

// The byte a key delivers and the direction it asks for: the keypad digits
// and the cursor keys.
struct directionkey {
    char byte;
    uint8 dir;
};

constexpr directionkey direction_keys[] = {
    { '8', dir_up }, { B_UP_ARROW, dir_up },
    { '2', dir_down }, { B_DOWN_ARROW, dir_down },
    { '4', dir_left }, { B_LEFT_ARROW, dir_left },
    { '6', dir_right }, { B_RIGHT_ARROW, dir_right },
};

uint8 keydirection(char byte)
{
    for (const auto& key : direction_keys) {
        if (key.byte == byte)
            return key.dir;
    }
    return 0;
}

// The corner where "ZEM" and the version stand: a click there asks for the
// About window.
bool inaboutcorner(BPoint where)
{
    return where.x > 300 && where.y < 50;
}

}

void gameview::KeyDown(const char* bytes, int32 numbytes)
{
    if (!rec->IsHidden())
        return;
    if (state <= state_title) {
        nextstate = state_playing;
        timer = 0;
    }
    board.keydir = 0;
    if (numbytes != 1)
        return;
    // End leaves the game, as losing the last life would.
    if (bytes[0] == B_END) {
        endgame();
        return;
    }
    board.keydir = keydirection(bytes[0]);
}

void gameview::MouseDown(BPoint where)
{
    if (!rec->IsHidden())
        return;
    if (inaboutcorner(where)) {
        be_app->PostMessage(B_ABOUT_REQUESTED);
        return;
    }
    if (state <= state_title) {
        nextstate = state_playing;
        timer = 0;
    }
}
