#pragma once

#include <filesystem>
#include <string>

// A fresh, empty settings folder for one test: XDG_CONFIG_HOME points at it
// while the object lives, and it is removed afterwards.
class settingsfolder final {
public:
    settingsfolder();
    ~settingsfolder();
    settingsfolder(const settingsfolder&) = delete;
    settingsfolder& operator=(const settingsfolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Where the game keeps its ranking inside this folder.
    std::filesystem::path rankingfile() const { return m_path / "Nolv" / "zem.dat"; }
    // Puts a ranking file with these exact bytes in place.
    void writeranking(const std::string& bytes) const;

private:
    std::filesystem::path m_path;
    std::string m_previous;
    bool m_hadprevious { false };
};
