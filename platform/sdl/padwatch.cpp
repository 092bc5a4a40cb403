#include "platform/sdl/padwatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// The buttons of joysticks and gamepads, BTN_JOYSTICK to the last of BTN_GAMEPAD's.
constexpr unsigned first_pad_button = 0x120;
constexpr unsigned last_pad_button = 0x13f;

// A capability bitmap as the kernel writes it: words of a long's width in
// hexadecimal, the highest first.
bool hasbutton(const std::string& bitmap)
{
    std::istringstream in(bitmap);
    std::vector<unsigned long> words;
    for (unsigned long word = 0; in >> std::hex >> word;)
        words.push_back(word);
    constexpr unsigned bits = sizeof(unsigned long) * CHAR_BIT;
    for (unsigned bit = first_pad_button; bit <= last_pad_button; ++bit) {
        const std::size_t index = bit / bits;
        if (index < words.size() && (words[words.size() - 1 - index] >> (bit % bits) & 1))
            return true;
    }
    return false;
}

std::string firstline(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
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
