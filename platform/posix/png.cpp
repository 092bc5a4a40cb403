/*
 * Flattens a bitmap into packed RGB bytes, points one row pointer at each line of them, and has
 * libpng write the rows to a stdio file. The byte and row buffers belong to writepng and outlive
 * the encoding, since libpng is given pointers into them. Success needs both the encoding and the
 * closing of the file to work.
 */
#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct filecloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The picture as rows of red, green and blue bytes.
std::vector<png_byte> rgbbytes(const BBitmap& image)
{
    // Widening the first factor makes the whole product std::size_t, so a large picture does not
    // overflow int32.
    std::vector<png_byte> bytes(static_cast<std::size_t>(image.width()) * image.height() * 3);
    png_byte* out = bytes.data();
    for (int32 y = 0; y < image.height(); ++y) {
        const uint32* pixels = image.row(y);
        // The top byte is dropped: 0xFF102030 gives 0x10, 0x20, 0x30.
        for (int32 x = 0; x < image.width(); ++x) {
            *out++ = static_cast<png_byte>(pixels[x] >> 16);
            *out++ = static_cast<png_byte>(pixels[x] >> 8);
            *out++ = static_cast<png_byte>(pixels[x]);
        }
    }
    return bytes;
}

bool encode(std::FILE* file, const BBitmap& image, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports failures by jumping back here; nothing above owns memory that would leak.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}

bool writepng(const std::string& path, const BBitmap& image)
{
    if (image.width() <= 0 || image.height() <= 0)
        return false;
    std::vector<png_byte> bytes = rgbbytes(image);
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    // With a width of 4, row 2 starts at byte 24.
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = bytes.data() + y * static_cast<std::size_t>(image.width()) * 3;
    std::unique_ptr<std::FILE, filecloser> file(std::fopen(path.c_str(), "wb"));
    if (!file || !encode(file.get(), image, rows))
        return false;
    // Buffered bytes may fail to reach the disk only at closing, so the result counts; release
    // keeps the deleter from closing twice.
    return std::fclose(file.release()) == 0;
}
