/*
 * Writes bitmaps with writepng and reads them back with libpng itself, so size, channel order and
 * failure results are checked independently of the writer.
 */
#include "platform/png.h"

#include "support/settingsfolder.h"

#include <png.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives an empty vector on failure and leaves width and height as they were, so the caller's zeros
// make the size checks fail.
std::vector<png_byte> readrgb(const std::string& path, png_uint_32& width, png_uint_32& height)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Set between the two read calls: it makes libpng convert to three bytes a pixel, and
    // PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = image.width;
    height = image.height;
    return pixels;
}

TEST(png, a_screenshot_keeps_every_pixel_of_the_picture_in_red_green_blue)
{
    settingsfolder folder;
    BBitmap picture(BRect(0, 0, 352, 400), B_RGB32);
    // Opposite corners with three different bytes each, so swapped channels or flipped rows show
    // up.
    picture.row(0)[0] = 0x123456;
    picture.row(400)[352] = 0xff8001;
    const std::string path = (folder.path() / "shot.png").string();
    ASSERT_TRUE(writepng(path, picture));
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    const std::vector<png_byte> rgb = readrgb(path, width, height);
    ASSERT_EQ(width, 353u);
    ASSERT_EQ(height, 401u);
    EXPECT_EQ(rgb[0], 0x12);
    EXPECT_EQ(rgb[1], 0x34);
    EXPECT_EQ(rgb[2], 0x56);
    const std::size_t last = rgb.size() - 3;
    EXPECT_EQ(rgb[last], 0xff);
    EXPECT_EQ(rgb[last + 1], 0x80);
    EXPECT_EQ(rgb[last + 2], 0x01);
}

TEST(png, a_path_that_cannot_be_written_reports_failure)
{
    settingsfolder folder;
    BBitmap picture(BRect(0, 0, 9, 9), B_RGB32);
    EXPECT_FALSE(writepng((folder.path() / "missing" / "shot.png").string(), picture));
    // On Linux this device opens normally but refuses the data with a "no space" error, so the
    // failure appears only when writing.
    EXPECT_FALSE(writepng("/dev/full", picture));
}

}
