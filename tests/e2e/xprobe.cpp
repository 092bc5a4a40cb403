// Looks at the real program from outside, as a player's eyes do: the pixels
// of a window and the keyboard's Num Lock, read from the X server.
//
//   xprobe [--factor N] COMMAND ...
//       N (1 unless given) is the window's device pixels a side for each
//       content pixel: rectangles and boxes name content pixels, counts are
//       of the window's pixels, and a picture's pixel stands for an N by N
//       block of the window's; WINDOW is a window's id or a picture that
//       save wrote (a name ending in .png), which every look then sees at
//       the same moment
//   xprobe find WINDOW LEFT TOP RIGHT BOTTOM RRGGBB
//       prints "COUNT LEFT TOP RIGHT BOTTOM": how many pixels of the
//       rectangle (right and bottom inclusive) have exactly that colour, and
//       the box around them ("0 -1 -1 -1 -1" when none has)
//   xprobe same WINDOW PICTURE.png LEFT TOP RIGHT BOTTOM [LEFT TOP RIGHT BOTTOM ...]
//       compares the rectangles with the same places of the picture; prints
//       the number of pixels that differ and fails when it is not 0
//   xprobe cut WINDOW LEFT TOP RIGHT BOTTOM
//       prints how many content pixels of the rectangle show more than one
//       value in their block: 0 for a picture merely enlarged
//   xprobe save WINDOW PICTURE.png
//       saves the window's picture, to look at when a test fails or to
//       give the other commands one moment of the window
//   xprobe numlock
//       prints "on" or "off"
//   xprobe keycode KEYSYM
//       prints the key code that types the key symbol (binding a spare
//       code to it, for good, when no key types it), so
//       that a key can be pressed without its modifiers being changed for it
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rgb = std::uint32_t;  // 0xRRGGBB

struct picture {
    int width { 0 };
    int height { 0 };
    std::vector<rgb> pixels;

    rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct rect {
    int left { 0 };
    int top { 0 };
    int right { -1 };
    int bottom { -1 };
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "xprobe: %s\n", message.c_str());
    std::exit(2);
}

[[noreturn]] void usage()
{
    fail("usage: xprobe [--factor N] find WINDOW L T R B RRGGBB | same WINDOW PICTURE.png L T R B ..."
         " | cut WINDOW L T R B | save WINDOW PICTURE.png | numlock | keycode KEYSYM");
}

// A window that has gone away is an answer, not a crash: the caller polls again.
int xerror(Display* display, XErrorEvent* error)
{
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    fail(std::string("X error: ") + text);
}

Display* opendisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    XSetErrorHandler(xerror);
    return display;
}

long number(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 0);
    if (end == text || *end)
        fail(std::string("not a number: ") + text);
    return value;
}

rgb colour(const char* text)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (end == text || *end || value > 0xFFFFFF)
        fail(std::string("not a colour RRGGBB: ") + text);
    return static_cast<rgb>(value);
}

rect readrect(char** words)
{
    return { static_cast<int>(number(words[0])), static_cast<int>(number(words[1])),
        static_cast<int>(number(words[2])), static_cast<int>(number(words[3])) };
}

// The shift that brings a channel mask's lowest bit to bit 0.
int lowbit(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

rgb channel(unsigned long pixel, unsigned long mask)
{
    return static_cast<rgb>((pixel & mask) >> lowbit(mask)) & 0xFF;
}

picture grab(const char* windowid)
{
    Display* display = opendisplay();
    const Window window = static_cast<Window>(number(windowid));
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        fail("cannot read the window's picture");
    picture result { attributes.width, attributes.height, {} };
    result.pixels.reserve(static_cast<std::size_t>(result.width) * result.height);
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            result.pixels.push_back(channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8
                | channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return result;
}

picture readpng(const char* path)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        fail(std::string("cannot read ") + path + ": " + image.message);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        fail(std::string("cannot read ") + path + ": " + image.message);
    picture result { static_cast<int>(image.width), static_cast<int>(image.height), {} };
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        result.pixels.push_back(static_cast<rgb>(bytes[i]) << 16 | static_cast<rgb>(bytes[i + 1]) << 8 | bytes[i + 2]);
    return result;
}

// The window's picture, or the one saved before under that name.
picture look(const char* window)
{
    return std::string_view(window).ends_with(".png") ? readpng(window) : grab(window);
}

void writepng(const picture& shot, const char* path)
{
    std::vector<png_byte> bytes;
    bytes.reserve(shot.pixels.size() * 3);
    for (const rgb pixel : shot.pixels) {
        bytes.push_back(static_cast<png_byte>(pixel >> 16));
        bytes.push_back(static_cast<png_byte>(pixel >> 8));
        bytes.push_back(static_cast<png_byte>(pixel));
    }
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(shot.width);
    image.height = static_cast<png_uint_32>(shot.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path, 0, bytes.data(), 0, nullptr))
        fail(std::string("cannot write ") + path + ": " + image.message);
}

bool inside(const picture& p, rect r)
{
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right < p.width
        && r.bottom < p.height;
}

// The window's pixels of a rectangle of content pixels.
rect scaleup(rect r, int factor)
{
    return { r.left * factor, r.top * factor, (r.right + 1) * factor - 1, (r.bottom + 1) * factor - 1 };
}

int find(const picture& shot, rect content, rgb wanted, int factor)
{
    const rect area = scaleup(content, factor);
    if (!inside(shot, area))
        fail("the rectangle is not inside the window");
    long count = 0;
    rect box { area.right + 1, area.bottom + 1, -1, -1 };
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (shot.at(x, y) == wanted) {
                ++count;
                box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y) };
            }
    if (count == 0)
        box = { -1, -1, -1, -1 };
    else
        box = { box.left / factor, box.top / factor, box.right / factor, box.bottom / factor };
    std::printf("%ld %d %d %d %d\n", count, box.left, box.top, box.right, box.bottom);
    return 0;
}

int same(const picture& shot, const picture& reference, char** words, int count, int factor)
{
    if (count == 0 || count % 4 != 0)
        usage();
    long differing = 0;
    for (int i = 0; i < count; i += 4) {
        const rect content = readrect(words + i);
        const rect area = scaleup(content, factor);
        if (!inside(shot, area) || !inside(reference, content))
            fail("a rectangle is not inside both pictures");
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                differing += shot.at(x, y) != reference.at(x / factor, y / factor);
    }
    std::printf("%ld\n", differing);
    return differing == 0 ? 0 : 1;
}

int cut(const picture& shot, rect content, int factor)
{
    const rect area = scaleup(content, factor);
    if (!inside(shot, area))
        fail("the rectangle is not inside the window");
    long count = 0;
    for (int y = area.top; y <= area.bottom; y += factor)
        for (int x = area.left; x <= area.right; x += factor) {
            bool one = true;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    one = one && shot.at(x + i, y + j) == shot.at(x, y);
            count += !one;
        }
    std::printf("%ld\n", count);
    return 0;
}

// Num Lock is on when its modifier is locked; the server keeps no lamp of it.
int numlock()
{
    Display* display = opendisplay();
    const unsigned int modifier = XkbKeysymToModifiers(display, XK_Num_Lock);
    XkbStateRec state {};
    if (modifier == 0 || XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        fail("the keyboard has no Num Lock");
    XCloseDisplay(display);
    std::printf("%s\n", (state.locked_mods & modifier) ? "on" : "off");
    return 0;
}

// A key code that no key symbol is bound to, or 0 when every one is taken.
KeyCode sparecode(Display* display)
{
    int lowest = 0, highest = 0, width = 0;
    XDisplayKeycodes(display, &lowest, &highest);
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(lowest), highest - lowest + 1, &width);
    KeyCode spare = 0;
    for (int code = highest; code >= lowest && spare == 0; --code) {
        const KeySym* symbols = map + static_cast<std::ptrdiff_t>(code - lowest) * width;
        if (std::all_of(symbols, symbols + width, [](KeySym symbol) { return symbol == NoSymbol; }))
            spare = static_cast<KeyCode>(code);
    }
    XFree(map);
    return spare;
}

// The key code that types the symbol. A symbol that no key
// types is bound to a spare key code for good: left to xdotool, the binding
// would be undone right after the press, and a program that reads the press
// late would read it under the map without the symbol.
int keycode(const char* name)
{
    Display* display = opendisplay();
    KeySym symbol = XStringToKeysym(name);
    if (symbol == NoSymbol)
        fail(std::string("no key symbol ") + name);
    KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0 && (code = sparecode(display)) != 0) {
        XChangeKeyboardMapping(display, code, 1, &symbol, 1);
        XSync(display, False);
    }
    XCloseDisplay(display);
    if (code == 0)
        fail(std::string("no key types ") + name);
    std::printf("%d\n", code);
    return 0;
}

}

int main(int argc, char** argv)
{
    int factor = 1;
    if (argc > 2 && std::string(argv[1]) == "--factor") {
        factor = static_cast<int>(number(argv[2]));
        if (factor < 1)
            usage();
        argc -= 2;
        argv += 2;
    }
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "find" && argc == 8)
        return find(look(argv[2]), readrect(argv + 3), colour(argv[7]), factor);
    if (command == "same" && argc >= 8)
        return same(look(argv[2]), readpng(argv[3]), argv + 4, argc - 4, factor);
    if (command == "cut" && argc == 7)
        return cut(look(argv[2]), readrect(argv + 3), factor);
    if (command == "save" && argc == 4) {
        writepng(look(argv[2]), argv[3]);
        return 0;
    }
    if (command == "numlock" && argc == 2)
        return numlock();
    if (command == "keycode" && argc == 3)
        return keycode(argv[2]);
    usage();
}
