#pragma once

#include <string>

// Whether a game controller may be plugged in, known without SDL's controller
// support, which polls the kernel's device sockets on every event pump.

// Whether the input devices the kernel lists in this folder (/sys/class/input)
// include a joystick: one with a joystick handler (js0, ...), or a device
// whose key capabilities hold a joystick's or a gamepad's buttons.
bool joystickpresent(const std::string& classfolder);

// Watches a folder of device nodes (/dev/input) for nodes made or changed,
// and its parent for the folder itself while it does not exist; asking costs
// one read of the kernel's notifications, which never waits.
class devicewatch final {
public:
    explicit devicewatch(std::string folder);
    ~devicewatch();
    devicewatch(const devicewatch&) = delete;
    devicewatch& operator=(const devicewatch&) = delete;

    // Whether anything was made or changed since the last time asked.
    bool changed();

private:
    void watchfolder();

    std::string m_folder;
    int m_fd { -1 };
    int m_folderwatch { -1 };
};
