// The page's hook for its tests, on the page as zemtest: the game view's
// state as the replay tool prints it, and a clock that the test moves on
// pulse by pulse when the page was opened with "?hold".
#include "game/gameview.h"
#include "platform/backend.h"
#include "platform/web/pulseclock.h"
#include "tools/gamestate.h"

#include <emscripten/emscripten.h>
#include <emscripten/emscripten.h>

#include <array>
#include <cstdio>

namespace {

BWindow* mainwindow()
{
    const std::vector<BWindow*> windows = openwindows();
    return windows.empty() ? nullptr : windows.front();
}

// The CRC-32 of every byte value, for the checksum below.
constexpr std::array<uint32, 256> crc_table = [] {
    std::array<uint32, 256> table {};
    for (uint32 byte = 0; byte < 256; ++byte) {
        uint32 crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        table[byte] = crc;
    }
    return table;
}();

// CRC-32 of the picture's pixels, row by row, padding left out: the
// checksum the replay tool takes from its compression library, which the
// page does not have.
std::string crc32(const BBitmap& picture)
{
    uint32 crc = 0xFFFFFFFF;
    for (int32 y = 0; y < picture.height(); ++y) {
        const auto* bytes = reinterpret_cast<const uint8*>(picture.row(y));
        for (int32 i = 0; i < picture.width() * 4; ++i)
            crc = crc_table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08x", ~crc);
    return text;
}

EM_JS(void, installhook, (), {
    window.zemtest = {
        state: () => JSON.parse(UTF8ToString(_zemstate())),
        step: (count) => _zemstep(count),
    };
});

[[maybe_unused]] const bool installed = (installhook(), true);

}

extern "C" EMSCRIPTEN_KEEPALIVE const char* zemstate()
{
    static std::string line;
    BWindow* window = mainwindow();
    const auto* view = window ? dynamic_cast<const gameview*>(window->ChildAt(0)) : nullptr;
    line = view ? gamestate(pulseclock::pulses(window), *view, crc32) : "null";
    return line.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void zemstep(int count)
{
    if (BWindow* window = mainwindow())
        pulseclock::step(window, count);
}
