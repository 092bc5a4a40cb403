// Draws the game's icon at one size into an RGBA PNG file, so that the
// desktop's icons and the page's come from the same picture table as the
// game itself; with --maskable, the opaque icon a launcher cuts to shape.
//
//   mkicon [--maskable] SIZE FILE
#include "gfx/icon.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr long largest = 1024;  // beyond any size a desktop asks for

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "mkicon: %s\n", message.c_str());
    std::exit(2);
}

int32 readsize(const std::string& word)
{
    std::size_t used = 0;
    long size = 0;
    try {
        size = std::stol(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != word.size() || size < 1 || size > largest)
        fail("SIZE is a whole number of pixels from 1 to " + std::to_string(largest));
    return static_cast<int32>(size);
}

bool writeicon(const std::string& path, int32 size, bool maskable)
{
    const std::vector<uint8> bytes = maskable ? icon::maskable(size) : icon::pixels(size);
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

}

int main(int argc, char** argv)
{
    const bool maskable = argc == 4 && std::string(argv[1]) == "--maskable";
    if (argc != 3 && !maskable)
        fail("usage: mkicon [--maskable] SIZE FILE");
    const int32 size = readsize(argv[argc - 2]);
    if (!writeicon(argv[argc - 1], size, maskable))
        fail("cannot write " + std::string(argv[argc - 1]));
    return 0;
}
