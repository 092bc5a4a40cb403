#include "game/gamestate.h"

#include "game/gameview.h"
#include "platform/utf8.h"
#include "ranking/recordview.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

// Appends printf-formatted text.
[[gnu::format(printf, 2, 3)]] void appendf(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data() + at, static_cast<std::size_t>(length) + 1, format, again);
    va_end(again);
    out.resize(at + static_cast<std::size_t>(length));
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

// CRC-32 of the picture's pixels, row by row, padding left out. The page
// has no compression library to take it from, so the game computes it.
std::string checksum(const BBitmap& picture)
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

// A text of the game as a JSON string: its valid UTF-8 as it is, quotes and
// backslashes escaped, control characters and bytes that start no UTF-8
// character as \u00XX escapes.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t valid = utf8length(text.substr(i));
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += text[i];
        } else if (byte < 0x20 || byte == 0x7f || valid == 0) {
            appendf(out, "\\u%04x", byte);
        } else {
            out.append(text.substr(i, valid));
        }
        i += std::max<std::size_t>(valid, 1);  // a byte that starts no character is one escape
    }
    return out + "\"";
}

}

std::string gamestate(long pulse, const gameview& v)
{
    std::string out;
    const auto& p = v.board.player;
    appendf(out, "{\"pulse\":%ld,\"state\":%d,\"nextstate\":%d,\"timer\":%d,\"score\":%d,\"hiscore\":%d,"
                "\"left\":%d,\"stage\":%d,\"dots\":%d,\"anim\":%d,\"monanim\":%d,\"eaten\":%d,\"keydir\":%d,"
                "\"msg\":%s,\"msgcolor\":%u,\"randoms\":%ld,",
        pulse, v.state, v.nextstate, v.timer, v.score, v.hiscore, v.left, v.stage, v.dots, v.board.anim,
        v.board.monanim, v.board.eaten, v.board.keydir, quoted(v.msg).c_str(), v.msgcolor, v.randoms.drawn());
    appendf(out, "\"player\":{\"x\":%d,\"y\":%d,\"ox\":%d,\"oy\":%d,\"dir\":%d,\"draw\":%d,\"die\":%d},", p.x, p.y,
        p.ox, p.oy, p.dir, p.draw, p.die);
    out += "\"mon\":[";
    for (int i = 0; i < monster_count; ++i) {
        const auto& m = v.board.mon[i];
        appendf(out, "%s{\"x\":%d,\"y\":%d,\"ox\":%d,\"oy\":%d,\"dir\":%d,\"speed\":%d,\"wait\":%d,\"mode\":%d,"
                    "\"blue\":%d,\"look\":%d,\"draw\":%d}",
            i ? "," : "", m.x, m.y, m.ox, m.oy, m.dir, m.speed, m.wait, m.mode, m.blue, m.look, m.draw);
    }
    const auto& r = *v.rec;
    appendf(out, "],\"rec\":{\"hidden\":%s,\"typing\":%d,\"you\":%d,\"countdown\":%d,\"best\":%d,\"records\":[",
        r.IsHidden() ? "true" : "false", r.typing, r.you, r.countdown, r.best);
    for (int i = 0; i < ranking_size; ++i)
        appendf(out, "%s[%d,%s]", i ? "," : "", r.records[i].score, quoted(r.records[i].name).c_str());
    appendf(out, "]},\"frame\":\"%s\",\"back\":\"%s\"}\n", checksum(*v.framebm).c_str(), checksum(*v.backbm).c_str());
    return out;
}
