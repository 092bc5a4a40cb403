#include "platform/web/keys.h"

#include "platform/keycodes.h"

#include <algorithm>
#include <cctype>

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
// "ArrowLeft" is "left", "PageUp" "pageup", any of F1 to F24 "function".
std::string tablename(std::string_view key)
{
    std::string name(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.starts_with("arrow"))
        return name.substr(5);
    if (name.size() >= 2 && name[0] == 'f' && std::all_of(name.begin() + 1, name.end(), ::isdigit))
        return "function";
    return name;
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
    const std::string name = tablename(key);
    for (const keyname& entry : key_names)
        if (entry.name == name)
            return std::string(1, entry.byte);
    return {};
}
