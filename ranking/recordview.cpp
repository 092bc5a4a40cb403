/*
 * Draws the ranking panel and takes the name of a new entry. setrecord inserts an entry with an
 * empty name and turns typing on; KeyDown then edits that name in place in the table until it is
 * fifteen characters long, which ends the typing and starts the save. The save may replace the
 * table and move or drop the new entry, so its index is checked again afterwards. Pulses redraw
 * the new entry's row, and count down to hiding the panel only while no name is being typed.
 */
#include "ranking/recordview.h"

#include "platform/keycodes.h"
#include "platform/window.h"
#include "ranking/rankingfile.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr rgb_color panel_green { 50, 150, 100, 255 };
constexpr rgb_color row_white { 255, 255, 255, 255 };
constexpr rgb_color row_grey { 128, 128, 128, 255 };
constexpr rgb_color you_red { 255, 0, 0, 255 };
constexpr rgb_color you_brown { 128, 50, 0, 255 };

constexpr float row_pitch = 30;
constexpr float first_baseline = 55;
constexpr float rank_centre = 20;
constexpr float score_end = 120;
constexpr float name_start = 140;

// The name area of a row, which drawyou clears before it redraws the row.
constexpr float name_area_left = 130;
constexpr float name_area_right = 280;
constexpr float first_row_top = 30;

// Row 0 has its baseline at 55 and row 9 at 325, each 25 below the top of the strip that drawyou
// clears.
float baseline(int32 index)
{
    return row_pitch * static_cast<float>(index) + first_baseline;
}

void sethigh(BView& view, rgb_color c)
{
    view.SetHighColor(c.red, c.green, c.blue, c.alpha);
}

void setlow(BView& view, rgb_color c)
{
    view.SetLowColor(c.red, c.green, c.blue, c.alpha);
}

}

recordview::recordview(BRect frame, randomsequence& randoms)
    : BView(frame, "recordview", 2, B_WILL_DRAW)
    , m_randoms(randoms)
{
    readrecord();
    // The first row counts as the best, so the ranking has to be loaded before this.
    best = records[0].score;
    typing = 0;
}

recordview::~recordview() = default;

void recordview::AttachedToWindow()
{
    SetViewColor(panel_green.red, panel_green.green, panel_green.blue, panel_green.alpha);
    SetFont(be_bold_font, B_FONT_ALL);
    SetFontSize(20);
}

void recordview::Draw(BRect)
{
    sethigh(*this, row_white);
    setlow(*this, row_grey);
    DrawString("Ranking", BPoint { 20, 25 });
    for (int32 i = 0; i < ranking_size; i++) {
        // The new entry's row is left to drawyou, which sets its own colours and clears the name
        // area first.
        if (i != you)
            drawrow(i);
    }
    drawyou();
}

void recordview::drawrow(int32 index)
{
    const float y = baseline(index);
    const std::string rank = std::to_string(index + 1);
    DrawString(rank.c_str(), BPoint { rank_centre - StringWidth(rank.c_str()) / 2, y });
    const std::string score = std::to_string(records[index].score);
    DrawString(score.c_str(), BPoint { score_end - StringWidth(score.c_str()), y });
    DrawString(records[index].name, BPoint { name_start, y });
}

void recordview::drawyou()
{
    if (you < 0)
        return;
    // Drawn even when no cursor will show, so each redraw of the new row takes exactly one number
    // from the game's sequence, whether or not a name is being typed.
    const uint8 tint = static_cast<uint8>(m_randoms.next() % 256);
    // For index 2 the cleared strip runs from 90 to 120, around the baseline at 115.
    const float top = row_pitch * static_cast<float>(you) + first_row_top;
    sethigh(*this, panel_green);
    FillRect(BRect(name_area_left, top, name_area_right, top + row_pitch), B_SOLID_HIGH);
    sethigh(*this, you_red);
    setlow(*this, you_brown);
    drawrow(you);
    if (typing == 1) {
        // Only green and blue follow the tint: 0 gives a red cursor, 255 a white one.
        SetHighColor(255, tint, tint, 255);
        DrawChar('_', BPoint { name_start + StringWidth(records[you].name), baseline(you) });
    }
}

void recordview::readrecord()
{
    loadranking(records);
}

void recordview::writerecord()
{
    ranking before;
    std::copy(std::begin(records), std::end(records), std::begin(before));
    // A wait for another zem's save lets the window answer, and gives up
    // when it is closed.
    saveentry(records, you, [this] {
        BWindow* window = Window();
        // Without a window this says false, so the wait goes on.
        return window && !window->waitmore();
    });
    // Entries that another game saved meanwhile move the rows: the panel
    // shows the ranking as saved. Without them nothing is drawn again, which
    // would take a number from the game's random sequence.
    if (!std::equal(std::begin(records), std::end(records), std::begin(before)))
        Invalidate();
}

int32 recordview::setrecord(int32 score)
{
    // The count stands still while a name is typed, so the fifty pulses begin once typing is off;
    // the panel hides on the pulse after them, when the count falls below zero.
    countdown = 50;
    // A score that does not rank gives -1: the panel still shows, but with no new row and no
    // typing.
    you = insertentry(records, record { score, "" });
    Show();
    MakeFocus(true);
    settyping(you >= 0 ? 1 : 0);
    return you;
}

void recordview::hide()
{
    // The new entry's index outlives the hiding; show is what clears it.
    Hide();
    if (BView* parent = Parent())
        parent->MakeFocus(true);
    settyping(0);
}

void recordview::show(int32 pulses)
{
    you = -1;
    countdown = pulses;
    Show();
    MakeFocus(true);
}

void recordview::pulse()
{
    if (you >= 0)
        drawyou();
    if (typing == 0) {
        countdown--;
        if (countdown < 0)
            hide();
    }
}

void recordview::MouseDown(BPoint)
{
    if (you < 0)
        hide();
}

void recordview::KeyDown(const char* bytes, int32 numbytes)
{
    // Hiding also turns typing off, so the next check drops the key that closed the panel.
    if (you < 0)
        hide();
    if (typing == 0 || numbytes != 1)
        return;
    typekey(bytes[0]);
    if (std::strlen(records[you].name) == name_length) {
        // Typing ends before the save, because the window may handle more keys while the save
        // waits and they must not alter the finished name.
        settyping(0);
        writerecord();
        // The save can set the index to -1, which must not be used to index the table.
        if (saved && you >= 0)
            saved(records[you]);
    }
}

// The window offers a keyboard while a name is typed, where the device has none.
void recordview::settyping(uint8 value)
{
    typing = value;
    if (BWindow* window = Window())
        window->SetTextEntry(typing == 1);
}

// Edits the new entry's name: the cursor is always at its end.
void recordview::typekey(char key)
{
    char* name = records[you].name;
    const std::size_t length = std::strlen(name);
    // A length below fifteen leaves room for the character and its NUL in the sixteen bytes.
    if (namebyte(key) && length < name_length) {
        name[length] = key;
        name[length + 1] = '\0';
    } else if (key == B_BACKSPACE && length > 0) {
        name[length - 1] = '\0';
    } else if (key == B_ENTER) {
        // Enter fills the name up with spaces, which KeyDown takes as finished: a three-letter
        // name gets twelve, an empty one fifteen.
        std::memset(name + length, ' ', name_length - length);
        name[name_length] = '\0';
    }
}
