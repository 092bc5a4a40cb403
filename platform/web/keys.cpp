#include "platform/web/keys.h"

#include "platform/keycodes.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// True when the key's name is one printable character in UTF-8.
bool onecharacter(std::string_view key)
{
    if (key.empty())
        return false;
    const auto lead = static_cast<unsigned char>(key.front());
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return key.size() == length && (lead >= 0x20 && lead != 0x7F);
}

// The page's name of a key that types nothing, as the key table names it:
// "ArrowLeft" is "left", "PageUp" "pageup".
std::string tablename(std::string_view key)
{
    std::string name(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.starts_with("arrow") ? name.substr(5) : name;
}

// The number of a function key by its name, 1 for "F1"; 0 for any other key.
int functionnumber(std::string_view key)
{
    if (!key.starts_with('F'))
        return 0;
    int number = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data() + 1, end, number);
    return error == std::errc() && stop == end && number >= 1 && number <= function_keys ? number : 0;
}

}

fullscreen fullscreenkey(std::string_view key, bool alt)
{
    if (key == "F11")
        return fullscreen::browsers;
    if (alt && key == "Enter")
        return fullscreen::pages;
    return fullscreen::none;
}

std::string keybytes(std::string_view key, bool command)
{
    if (onecharacter(key))
        return command ? std::string() : std::string(key);
    if (const int number = functionnumber(key))
        return functionkeybytes(number);
    const std::string name = tablename(key);
    for (const keyname& entry : key_names)
        if (entry.name == name)
            return std::string(1, entry.byte);
    return {};
}
