/*
 * Turns bytes into base64url text and back, and checks whether a word is a run link or a usable
 * page address. Both conversions queue bits in an integer: input shifts in at the low end, and
 * whole groups leave oldest first, six bits per digit or eight per byte. Nothing is kept between
 * calls.
 */
#include "platform/linkcode.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int bits_per_digit = 6;

// The value of a base64url digit, or -1 for a byte that is none.
int digitvalue(char c)
{
    const std::size_t at = alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The length of the address's scheme and its "://", 0 for one of no web page.
std::size_t webscheme(std::string_view word)
{
    for (const std::string_view scheme : { std::string_view("http://"), std::string_view("https://") })
        if (word.starts_with(scheme))
            return scheme.size();
    return 0;
}

}

std::string base64url(std::string_view bytes)
{
    std::string text;
    // Rounds 4n/3 up: 1 byte takes 2 digits, 2 take 3, 3 take 4.
    text.reserve((bytes.size() * 4 + 2) / 3);
    unsigned buffer = 0;
    int held = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        held += 8;
        while (held >= bits_per_digit) {
            held -= bits_per_digit;
            text += alphabet[(buffer >> held) & 0x3f];
        }
    }
    // The two or four bits left over are filled up with zeros: the byte 0xff gives "_w".
    if (held > 0)
        text += alphabet[(buffer << (bits_per_digit - held)) & 0x3f];
    return text;
}

std::string frombase64url(std::string_view text)
{
    std::string bytes;
    unsigned buffer = 0;
    int held = 0;
    for (const char c : text) {
        const int value = digitvalue(c);
        if (value < 0)
            break;
        buffer = (buffer << bits_per_digit) | static_cast<unsigned>(value);
        held += bits_per_digit;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((buffer >> held) & 0xff);
        }
    }
    // Fewer than eight bits left over are dropped, so "_w" gives just 0xff.
    return bytes;
}

bool isrunlink(std::string_view word)
{
    return webscheme(word) > 0 && word.find(link_mark) != std::string_view::npos;
}

bool ispageaddress(std::string_view word)
{
    // Without the cast, bytes above 0x7f would count as blanks where char is signed.
    const bool plain = std::none_of(word.begin(), word.end(),
        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '#' || c == 0x7f; });
    const std::size_t scheme = webscheme(word);
    return scheme > 0 && plain && word.size() > scheme;
}
