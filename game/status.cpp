/*
 * Paints the view's fixed texts, counters, playfield and centred message. Draw repaints all of it,
 * taking texts and counters from the tables in layout; drawscore repaints just the counters its
 * flags pick. Messages go on the view and not into the frame bitmap, so the bitmap has to be drawn
 * before them.
 */
#include "game/gameview.h"
#include "game/layout.h"

#include <algorithm>
#include <cstdio>

namespace {

struct colourpair {
    rgb_color pen;
    rgb_color low;
};

constexpr colourpair label_colours { { 222, 255, 255 }, { 111, 128, 128 } };
constexpr colourpair name_colours { { 255, 222, 222 }, { 128, 111, 111 } };
constexpr colourpair title_colours { { 255, 255, 222 }, { 128, 128, 111 } };
constexpr colourpair number_colours { { 255, 255, 255 }, { 128, 128, 128 } };

// The centre message is centred on x = 188, its baseline at y = 290.
constexpr float message_left = 148;
constexpr float message_box = 80;
constexpr float message_baseline = 290;

// What stands in the message's place while the game is paused.
constexpr const char* pause_text = "PAUSED";
// In the labels' colour.
constexpr rgb_color pause_colour = label_colours.pen;

}

void gameview::Draw(BRect)
{
    auto drawtexts = [this](const colourpair& colours, const auto& texts) {
        SetHighColor(colours.pen.red, colours.pen.green, colours.pen.blue);
        SetLowColor(colours.low.red, colours.low.green, colours.low.blue);
        for (const auto& text : texts)
            DrawString(text.text, text.where);
    };
    drawtexts(label_colours, layout::labels);
    drawtexts(name_colours, layout::name_texts);
    if (state < state_playing)
        drawtexts(title_colours, layout::title_texts);
    if (state > state_title)
        drawgame();
    // -1 has every bit set, so each item with a nonzero flag is cleared and drawn.
    drawscore(-1);
}

void gameview::drawscore(int8 flags)
{
    SetHighColor(0, 0, 0);
    for (const auto& item : layout::number_items) {
        if (flags & item.flag)
            FillRect(item.cleared, B_SOLID_HIGH);
    }
    SetHighColor(number_colours.pen.red, number_colours.pen.green, number_colours.pen.blue);
    SetLowColor(number_colours.low.red, number_colours.low.green, number_colours.low.blue);
    // A second pass, so that no rectangle cleared above can wipe a number already drawn in this
    // call.
    for (const auto& item : layout::number_items) {
        if (!(flags & item.flag))
            continue;
        // No count is shown below 0: after the last life the lives in
        // reserve are -1 until the next game.
        char text[16];
        std::snprintf(text, sizeof text, item.format, std::max<int32>(0, this->*item.value));
        DrawString(text, item.where);
    }
}

void gameview::drawgame()
{
    DrawBitmap(framebm.get(), layout::playfield_origin);
    if (msg[0] == '\0')
        return;
    // Red sits in bits 8 to 15, green in 16 to 23 and blue in 24 to 31; the lowest byte is not
    // read, so 0x0000FF00 is pure red.
    const auto channel = [this](int shift) { return static_cast<uint8>((msgcolor >> shift) & 0xff); };
    drawmessage(msg, { channel(8), channel(16), channel(24), 255 });
}

void gameview::drawpause(bool paused)
{
    // Resuming draws the frame afresh, without the pause text, and puts back msg unless it is
    // empty.
    if (!paused) {
        drawgame();
        return;
    }
    DrawBitmap(framebm.get(), layout::playfield_origin);
    drawmessage(pause_text, pause_colour);
}

void gameview::drawmessage(const char* text, rgb_color colour)
{
    SetHighColor(colour.red, colour.green, colour.blue, 255);
    const float width = StringWidth(text);
    // A text 60 wide starts at 148 + 10 = 158 and ends at 218, centred on 188; one wider than the
    // box gets a negative offset and stays centred.
    DrawString(text, BPoint { (message_box - width) * 0.5f + message_left, message_baseline });
}
