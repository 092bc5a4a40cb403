// The settings files of the page, kept in the browser's local storage: one
// entry per file, named by the file's path, holding its bytes one character
// per byte, so that what is stored is exactly the text the desktop keeps in
// its file.
#include "platform/storage.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace {

// The entry's bytes in a malloc'ed block, their count in length; null when the
// browser has no such entry or keeps no local storage for the page.
EM_JS(char*, storage_get, (const char* name, int* length), {
    let text = null;
    try {
        text = window.localStorage.getItem(UTF8ToString(name));
    } catch (e) {
    }
    if (text === null)
        return 0;
    const bytes = _malloc(text.length + 1);
    for (let i = 0; i < text.length; i++)
        HEAPU8[bytes + i] = text.charCodeAt(i) & 255;
    HEAP32[length >> 2] = text.length;
    return bytes;
});

// Stores the bytes whole; false when the browser refuses (no local storage,
// or no room left).
EM_JS(bool, storage_set, (const char* name, const char* bytes, int length), {
    let text = "";
    for (let i = 0; i < length; i++)
        text += String.fromCharCode(HEAPU8[bytes + i]);
    try {
        window.localStorage.setItem(UTF8ToString(name), text);
        return true;
    } catch (e) {
        return false;
    }
});

struct freer {
    void operator()(char* bytes) const { std::free(bytes); }
};

}

namespace storage {

std::filesystem::path settingsfolder()
{
    return "settings";
}

std::optional<std::string> readfile(const std::filesystem::path& file, std::size_t limit)
{
    int length = 0;
    const std::unique_ptr<char, freer> bytes(storage_get(file.c_str(), &length));
    if (!bytes)
        return std::nullopt;
    return std::string(bytes.get(), std::min(static_cast<std::size_t>(length), limit));
}

writeresult replacefile(const std::filesystem::path& file, std::string_view bytes)
{
    if (!storage_set(file.c_str(), bytes.data(), static_cast<int>(bytes.size())))
        return writeresult { "store in the browser's local storage", file, ENOSPC };
    return {};
}

}
