#pragma once

#include <string>

// Valid UTF-8: every invalid byte becomes the replacement character.
std::string sanitizeutf8(const std::string& text);
