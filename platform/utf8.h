#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the valid UTF-8 character that text starts with, or 0 when
// its first byte starts none (a stray byte, a cut-off, overlong or surrogate
// sequence, or a code point past U+10FFFF).
std::size_t utf8length(std::string_view text);

// Valid UTF-8: every invalid byte becomes the replacement character.
std::string sanitizeutf8(const std::string& text);
