#pragma once

#include "platform/randomsequence.h"
#include "platform/view.h"
#include "ranking/record.h"

#include <functional>

// The green ranking panel over the playfield. It owns the ranking table,
// shows it between games and after each game, and takes the name of a new
// entry, whose cursor takes its tint from the game's random numbers.
class recordview final : public BView {
public:
    recordview(BRect frame, randomsequence& randoms);
    ~recordview() override;

    void AttachedToWindow() override;
    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numbytes) override;

    void drawyou();
    void readrecord();
    void writerecord();
    int32 setrecord(int32 score);
    void hide();
    void show(int32 pulses);
    void pulse();

    uint8 typing { 0 };      // 1 while the name of a new entry is typed
    int32 best { 0 };        // the best stored score when the file was read
    ranking records {};
    int32 countdown { 0 };   // pulses left before the panel hides itself
    int32 you { -1 };        // the new entry's index, or -1 when there is none
    // Told of the new entry once its name is typed and its save is over,
    // unless other games' entries saved meanwhile pushed it out.
    std::function<void(const record& entry)> saved;

private:
    void drawrow(int32 index);
    void typekey(char key);
    void settyping(uint8 value);

    randomsequence& m_randoms;
};
