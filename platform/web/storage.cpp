// The settings files of the page, kept in the browser's local storage: one
// entry per file, named by the file's path, holding its bytes one character
// per byte, so that what is stored is exactly the text the desktop keeps in
// its file. A character that is no byte (an entry written by other hands)
// reads as '?', the same each time, and a copy of an entry is its stored
// text as it is.
#include "platform/storage.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// What the browser's local storage answered.
enum answer { stored = 0, absent = 1, refused = 2 };

// The entry's bytes in a malloc'ed block and their count, when it has one.
EM_JS(int, storage_get, (const char* name, char** bytes, int* length), {
    let text = null;
    try {
        text = window.localStorage.getItem(UTF8ToString(name));
    } catch (e) {
        return 2;
    }
    if (text === null)
        return 1;
    // A character is one code point: a pair of surrogates is one '?'.
    const block = _malloc(text.length + 1);
    let count = 0;
    for (const character of text) {
        const code = character.codePointAt(0);
        HEAPU8[block + count++] = code <= 255 ? code : 63;
    }
    HEAP32[bytes >> 2] = block;
    HEAP32[length >> 2] = count;
    return 0;
});

// Whether the entry is there, without its text.
EM_JS(int, storage_has, (const char* name), {
    try {
        return window.localStorage.getItem(UTF8ToString(name)) === null ? 1 : 0;
    } catch (e) {
        return 2;
    }
});

// Gives the entry's text the other name, as it is: a move, not a copy, so
// that a large entry needs no room for a second one. Nothing moves when the
// browser refuses.
EM_JS(int, storage_move, (const char* from, const char* to), {
    const store = window.localStorage;
    try {
        const text = store.getItem(UTF8ToString(from));
        if (text === null)
            return 1;
        store.removeItem(UTF8ToString(from));
        try {
            store.setItem(UTF8ToString(to), text);
        } catch (e) {
            store.setItem(UTF8ToString(from), text);
            return 2;
        }
        return 0;
    } catch (e) {
        return 2;
    }
});

// Stores the bytes whole, or nothing when the browser refuses (no local
// storage for the page, or no room left in it).
EM_JS(int, storage_set, (const char* name, const char* bytes, int length), {
    let text = "";
    for (let i = 0; i < length; i++)
        text += String.fromCharCode(HEAPU8[bytes + i]);
    try {
        window.localStorage.setItem(UTF8ToString(name), text);
        return 0;
    } catch (e) {
        return 2;
    }
});

struct freer {
    void operator()(char* bytes) const { std::free(bytes); }
};

struct entry {
    answer status { absent };
    std::string bytes;
};

entry get(const std::filesystem::path& file)
{
    char* block = nullptr;
    int length = 0;
    const auto status = static_cast<answer>(storage_get(file.c_str(), &block, &length));
    const std::unique_ptr<char, freer> owned(block);
    return { status, status == stored ? std::string(block, static_cast<std::size_t>(length)) : std::string() };
}

answer lookup(const std::filesystem::path& file)
{
    return static_cast<answer>(storage_has(file.c_str()));
}

bool set(const std::filesystem::path& file, std::string_view bytes)
{
    return storage_set(file.c_str(), bytes.data(), static_cast<int>(bytes.size())) == stored;
}

}

namespace storage {

std::filesystem::path settingsfolder()
{
    return "settings";
}

// The page keeps no record of its runs.
std::filesystem::path statefolder()
{
    return {};
}

content readfile(const std::filesystem::path& file, std::size_t limit)
{
    entry found = get(file);
    if (found.status == refused)
        return { {}, true, { "read the browser's local storage for", file, EACCES } };
    if (found.status == absent)
        return {};
    const bool complete = found.bytes.size() <= limit;
    found.bytes.resize(std::min(found.bytes.size(), limit));
    return { std::move(found.bytes), complete, {} };
}

// Local storage has no folders.
result makefolders(const std::filesystem::path&)
{
    return {};
}

// Local storage has no lock a page could wait for; a save reads and writes
// within one task of the page's one thread, so that task is all the time in
// which another tab's save could come between.
filelock::filelock(const std::filesystem::path&, const lockwaiter&)
{
}

// The page opens no lock file: the descriptor stays unset.
filelock::~filelock()
{
    static_cast<void>(m_fd);
}

namespace {

// The first name of a copy that no entry has, or nothing when the browser
// refuses to tell or every name is taken.
std::optional<std::filesystem::path> freecopyname(const std::filesystem::path& file)
{
    for (int number = 1; number <= copy_limit; ++number) {
        std::filesystem::path copy = copyname(file, number);
        const answer status = lookup(copy);
        if (status == absent)
            return copy;
        if (status == refused)
            return std::nullopt;
    }
    return std::nullopt;
}

}

result replacefile(const std::filesystem::path& file, std::string_view bytes, replacement how)
{
    // As on the desktop, the old entry takes the first free name of a copy
    // and an existing copy is never written over; the new entry failing,
    // the old one takes its name again.
    std::optional<std::filesystem::path> copy;
    if (how.keepcopy && lookup(file) == stored) {
        copy = freecopyname(file);
        if (!copy)
            return { "keep the old entry as", copyname(file, copy_limit), EEXIST };
        if (storage_move(file.c_str(), copy->c_str()) != stored)
            return { "keep the old entry as", *copy, ENOSPC };
    }
    if (!set(file, bytes)) {
        if (copy)
            storage_move(copy->c_str(), file.c_str());
        return { "store in the browser's local storage", file, ENOSPC };
    }
    return { .replaced = true };
}

}
