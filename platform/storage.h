#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The files the game keeps between runs, in the user's settings folder.
namespace storage {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty
// when the environment names neither.
std::filesystem::path settingsfolder();

// The content of a regular file, at most its first limit bytes; nothing when
// it cannot be opened or read, or is no regular file (a folder, a pipe, a
// device), so that reading never blocks or runs without end.
std::optional<std::string> readfile(const std::filesystem::path& file, std::size_t limit);

// What a replacement did: the step that failed (nullptr when the file was
// replaced), the file or folder it worked on and the system's error number.
struct writeresult {
    const char* failed { nullptr };
    std::filesystem::path path {};
    int error { 0 };

    bool ok() const { return failed == nullptr; }
};

// Replaces the file with these bytes, all or nothing: a failure leaves the
// old file as it was. A file that may not be written is left too. Missing
// folders on the way are made with mode 0700.
writeresult replacefile(const std::filesystem::path& file, std::string_view bytes);

}
