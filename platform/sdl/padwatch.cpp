#include "platform/sdl/padwatch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <climits>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// The buttons of joysticks and gamepads, BTN_JOYSTICK to the last of BTN_GAMEPAD's.
constexpr unsigned first_pad_button = 0x120;
constexpr unsigned last_pad_button = 0x13f;

// A capability bitmap as the kernel writes it: words of a long's width in
// hexadecimal, the highest first, a blank between two.
bool hasbutton(const std::string& bitmap)
{
    std::vector<unsigned long> words;
    const char* at = bitmap.data();
    const char* end = at + bitmap.size();
    while (at < end) {
        unsigned long word = 0;
        const auto [stop, error] = std::from_chars(at, end, word, 16);
        if (error != std::errc())
            break;
        words.push_back(word);
        at = stop + 1;
    }
    constexpr unsigned bits = sizeof(unsigned long) * CHAR_BIT;
    for (unsigned bit = first_pad_button; bit <= last_pad_button; ++bit) {
        const std::size_t index = bit / bits;
        if (index < words.size() && (words[words.size() - 1 - index] >> (bit % bits) & 1))
            return true;
    }
    return false;
}

// The first line of a small file the kernel writes, as far as it goes in one read.
std::string firstline(const std::filesystem::path& file)
{
    const int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return {};
    std::array<char, 512> buffer {};
    const ssize_t got = read(in, buffer.data(), buffer.size());
    close(in);
    const std::string text(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    return text.substr(0, text.find('\n'));
}

}

bool joystickpresent(const std::string& classfolder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(classfolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("js"))
            return true;
        if (name.starts_with("input") && hasbutton(firstline(entry.path() / "capabilities" / "key")))
            return true;
    }
    return false;
}

devicewatch::devicewatch(std::string folder)
    : m_folder(std::move(folder))
    , m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd < 0)
        return;
    const std::string parent = std::filesystem::path(m_folder).parent_path().string();
    inotify_add_watch(m_fd, parent.c_str(), IN_CREATE | IN_MOVED_TO);
    watchfolder();
}

devicewatch::~devicewatch()
{
    if (m_fd >= 0)
        close(m_fd);
}

void devicewatch::watchfolder()
{
    if (m_folderwatch < 0)
        m_folderwatch = inotify_add_watch(m_fd, m_folder.c_str(), IN_CREATE | IN_ATTRIB | IN_MOVED_TO);
}

bool devicewatch::changed()
{
    if (m_fd < 0)
        return false;
    alignas(inotify_event) char buffer[4096];
    bool any = false;
    while (read(m_fd, buffer, sizeof buffer) > 0)
        any = true;
    // The folder made since: its nodes are watched from now on.
    if (any)
        watchfolder();
    return any;
}
