/*
 * Turns key bytes into moves of a watch, and its state into title words; the header's key table
 * feeds lookup and buttons alike.
 */
#include "app/watchsteer.h"

#include <algorithm>

std::optional<watchmove> watchmoveof(const char* bytes, int32 numbytes)
{
    if (numbytes != 1)
        return std::nullopt;
    // An also of 0 means no second byte: untested, a zero byte would match the first row, Up.
    for (const watchkey& key : watch_keys)
        if (bytes[0] == key.byte || (key.also && bytes[0] == key.also))
            return key.move;
    return std::nullopt;
}

int nextspeed(int speed, bool faster)
{
    // At 8, faster gives 16, held to 8; at 1, slower gives 0, held to 1, so a period can be
    // divided by the result.
    return std::clamp(faster ? speed * 2 : speed / 2, watch_slowest, watch_fastest);
}

std::string watchwords(const watchspot& spot)
{
    const std::string where = std::to_string(spot.pulse) + "/" + std::to_string(spot.last);
    if (spot.over)
        return "watched " + where + ", the run is over";
    std::string words = "watching " + where + " at " + std::to_string(spot.speed) + "x";
    if (spot.paused)
        words += ", paused";
    return words;
}

std::vector<keybutton> watchbuttons()
{
    std::vector<keybutton> buttons { { "P: " + std::string(watch_pause_does), "p" } };
    for (const watchkey& key : watch_keys)
        buttons.push_back({ std::string(key.what) + ": " + std::string(key.does), std::string(1, key.byte) });
    return buttons;
}
