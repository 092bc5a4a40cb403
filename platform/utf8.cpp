/*
 * Decodes UTF-8 one character at a time and repairs strings by that test: the repair walks the
 * bytes, copies each valid character whole and puts U+FFFD for a byte that starts none.
 */
#include "platform/utf8.h"

namespace {

constexpr char replacement[] = "\xEF\xBF\xBD";

}

std::size_t utf8length(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t code = 0;
    // The smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
    if (length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(k) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

std::string sanitizeutf8(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = utf8length(std::string_view(text).substr(i))) {
            clean.append(text, i, length);
            i += length;
        } else {
            clean += replacement;
            // One byte only, so a valid character after a broken lead survives; a cut-off E2 82
            // gives two replacements.
            ++i;
        }
    }
    return clean;
}
