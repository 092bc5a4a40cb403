#pragma once

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>

// A tiny file system of its own on a folder, unmounted when this goes.
class tinydisk final {
public:
    explicit tinydisk(const std::filesystem::path& folder, const char* size = "size=64k")
        : m_folder(folder)
    {
        std::filesystem::create_directories(folder);
        const std::string options = std::string(size) + ",mode=0700";
        m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        m_error = errno;
    }
    ~tinydisk()
    {
        if (m_mounted)
            umount(m_folder.c_str());
    }
    tinydisk(const tinydisk&) = delete;
    tinydisk& operator=(const tinydisk&) = delete;

    bool mounted() const { return m_mounted; }
    int error() const { return m_error; }

    // Writes a filler file until no byte is left.
    void fill() const
    {
        std::ofstream filler(m_folder / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) { }
    }

private:
    std::filesystem::path m_folder;
    bool m_mounted { false };
    int m_error { 0 };
};
