#include "game/gameview.h"

#include <cstring>

namespace {

constexpr int32 spritesize = 28;
constexpr int32 zemcolor = zem_col;
constexpr int32 eyewhite = 0xFFFFFF;
constexpr int32 eyeblack = 0x000000;
constexpr int32 closedphase = 3;       // the mouth phase that shows the closed disc
constexpr int32 monanimframes = 8;
constexpr int32 hemframe = 1;          // the bit of monanim that picks the body frame
constexpr int32 flashphase = 4;        // the bit of monanim that picks the flash colouring
constexpr int32 frightenedcolors = 4;  // mon_col entries of a frightened body and face
constexpr int32 flashcolors = 6;       // and of the same in the flash phase
constexpr int32 frightenedface = 2;    // mon_pat entry of the frightened face

// The picture of the player: the end of its death, the mouth opening upward
// as it dies, or the mouth phase in its direction.
int32 zempicture(int8 die, int32 anim, int8 dir)
{
    if (die > 9)
        return die + 3;
    if (die >= 7)
        return 10 - die;
    if (anim == closedphase)
        return 0;
    const int32 base = dir == dir_down ? 4 : dir == dir_left ? 7 : dir == dir_right ? 10 : 1;
    return anim < closedphase ? base + anim : base + 6 - anim;
}

// The pair of eye_pat records looking the monster's way; up for any other value.
int32 eyeindex(int8 dir)
{
    const int32 look = dir == dir_down ? 1 : dir == dir_left ? 2 : dir == dir_right ? 3 : 0;
    return 2 * look;
}

bool underplayer(uint8 look)
{
    return look == look_frightened || look == look_flashing || look == look_eyes;
}

}

void gameview::drawchrs()
{
    const int32 rowlength = framebm->BytesPerRow() / 4;
    // Only the squares painted count as changed, so only they go to the screen.
    auto at = [this](int32 x, int32 y) { return framebm->writeto(x, y, spritesize, spritesize); };
    auto erase = [this](int32 x, int32 y) { copybm(backbm.get(), framebm.get(), x, y, spritesize, spritesize); };
    auto paintmonster = [this, &at, rowlength](int32 i) {
        const monster& m = mon[i];
        uint32* const square = at(m.x, m.y);
        const cgpat28& body = mon_pat[monanim & hemframe];
        if (m.look == look_normal)
            pic28(square, rowlength, body, static_cast<int32>(mon_col[i]));
        if (m.look == look_frightened || m.look == look_flashing) {
            const bool flash = m.look == look_flashing && (monanim & flashphase) != 0;
            const int32 colors = flash ? flashcolors : frightenedcolors;
            pic28(square, rowlength, body, static_cast<int32>(mon_col[colors]));
            pic28(square, rowlength, mon_pat[frightenedface], static_cast<int32>(mon_col[colors + 1]));
        }
        if (m.look == look_normal || m.look == look_eyes) {
            const int32 eyes = eyeindex(m.dir);
            pic28(square, rowlength, eye_pat[eyes], eyewhite);
            pic28(square, rowlength, eye_pat[eyes + 1], eyeblack);
        }
    };

    if ((player.draw & draw_erase) != 0)
        erase(player.ox, player.oy);
    if ((player.draw & draw_paint) != 0)
        erase(player.x, player.y);
    for (const monster& m : mon)
        if ((m.draw & draw_erase) != 0)
            erase(m.ox, m.oy);

    for (int32 i = 3; i >= 0; --i)
        if ((mon[i].draw & draw_paint) != 0 && underplayer(mon[i].look))
            paintmonster(i);
    if ((player.draw & draw_paint) != 0)
        pic28(at(player.x, player.y), rowlength, zem_pat[zempicture(player.die, anim, player.dir)], zemcolor);
    for (int32 i = 3; i >= 0; --i)
        if ((mon[i].draw & draw_paint) != 0 && mon[i].look == look_normal)
            paintmonster(i);

    player.draw = 0;
    for (monster& m : mon)
        m.draw = 0;
    monanim = (monanim + 1) % monanimframes;
}

// Rows of framebm's length in both bitmaps; an empty rectangle copies nothing.
void gameview::copybm(const BBitmap* source, BBitmap* target, int32 x, int32 y, int32 w, int32 h) const
{
    if (w <= 0)
        return;
    const int32 rowlength = framebm->BytesPerRow() / 4;
    const auto* from = static_cast<const uint32*>(source->Bits()) + y * rowlength + x;
    uint32* to = target->writeto(x, y, w, h);
    for (int32 r = 0; r < h; ++r, from += rowlength, to += rowlength)
        std::memmove(to, from, static_cast<std::size_t>(w) * sizeof(uint32));
}

void gameview::swap(char* a, char* b)
{
    const char kept = *a;
    *a = *b;
    *b = kept;
}
