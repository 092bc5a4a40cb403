#include "game/sprites.h"

#include "gfx/paint.h"
#include "gfx/patterns.h"

#include <algorithm>

namespace picture {

namespace {

constexpr int32 spritesize = 28;
constexpr int32 zemcolor = zem_col;
constexpr int32 eyewhite = 0xFFFFFF;
constexpr int32 eyeblack = 0x000000;
constexpr int32 closedphase = 3;       // the mouth phase that shows the closed disc
constexpr int32 monanimframes = 8;
constexpr int32 hemframe = 1;          // the bit of monanim that picks the body frame
constexpr int32 flashphase = 4;        // the bit of monanim that picks the flash colouring
constexpr int32 frightenedcolors = monster_count;  // mon_col entries of a frightened body and face,
constexpr int32 flashcolors = 6;                   // after the monsters' own; the same in the flash phase
constexpr int32 frightenedface = 2;    // mon_pat entry of the frightened face

// The picture of the player: the end of its death, the mouth opening upward
// as it dies, or the mouth phase in its direction: three pictures a
// direction in the order of dir_steps, up for any other value.
int32 zempicture(int8 die, int32 anim, int8 dir)
{
    if (die > 9)
        return die + 3;
    if (die >= 7)
        return 10 - die;
    if (anim == closedphase)
        return 0;
    const int32 base = 1 + 3 * std::max(dirindex(dir), 0);
    return anim < closedphase ? base + anim : base + 6 - anim;
}

// The pair of eye_pat records looking the monster's way; up for any other value.
int32 eyeindex(int8 dir)
{
    return 2 * std::max(dirindex(dir), 0);
}

bool underplayer(uint8 look)
{
    return look == look_frightened || look == look_flashing || look == look_eyes;
}

}

void drawchrs(BBitmap& frame, const BBitmap& back, maze::board& b)
{
    auto erase = [&frame, &back](int32 x, int32 y) { gfx::copybm(back, frame, x, y, spritesize, spritesize); };
    // Only the squares painted count as changed, so only they go to the screen.
    auto square = [&frame](int32 x, int32 y) { return gfx::area(frame, x, y, spritesize, spritesize); };
    auto paintmonster = [&square, &b](int32 i) {
        const monster& m = b.mon[i];
        const gfx::area at = square(m.x, m.y);
        const cgpat28& body = mon_pat[b.monanim & hemframe];
        if (m.look == look_normal)
            gfx::pic28(at, body, static_cast<int32>(mon_col[i]));
        if (m.look == look_frightened || m.look == look_flashing) {
            const bool flash = m.look == look_flashing && (b.monanim & flashphase) != 0;
            const int32 colors = flash ? flashcolors : frightenedcolors;
            gfx::pic28(at, body, static_cast<int32>(mon_col[colors]));
            gfx::pic28(at, mon_pat[frightenedface], static_cast<int32>(mon_col[colors + 1]));
        }
        if (m.look == look_normal || m.look == look_eyes) {
            const int32 eyes = eyeindex(m.dir);
            gfx::pic28(at, eye_pat[eyes], eyewhite);
            gfx::pic28(at, eye_pat[eyes + 1], eyeblack);
        }
    };

    player& p = b.player;
    if ((p.draw & draw_erase) != 0)
        erase(p.ox, p.oy);
    if ((p.draw & draw_paint) != 0)
        erase(p.x, p.y);
    for (const monster& m : b.mon)
        if ((m.draw & draw_erase) != 0)
            erase(m.ox, m.oy);

    for (int32 i = monster_count - 1; i >= 0; --i)
        if ((b.mon[i].draw & draw_paint) != 0 && underplayer(b.mon[i].look))
            paintmonster(i);
    if ((p.draw & draw_paint) != 0)
        gfx::pic28(square(p.x, p.y), zem_pat[zempicture(p.die, b.anim, p.dir)], zemcolor);
    for (int32 i = monster_count - 1; i >= 0; --i)
        if ((b.mon[i].draw & draw_paint) != 0 && b.mon[i].look == look_normal)
            paintmonster(i);

    p.draw = 0;
    for (monster& m : b.mon)
        m.draw = 0;
    b.monanim = (b.monanim + 1) % monanimframes;
}

}
