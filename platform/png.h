#pragma once

#include "platform/bitmap.h"

#include <string>

// Saves the picture as an 8-bit RGB PNG file; false when it cannot be written.
// The desktop's alone (platform/posix/png.cpp): the page writes no pictures.
bool writepng(const std::string& path, const BBitmap& image);
