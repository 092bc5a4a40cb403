// The settings files of the page, kept in the browser's local storage: one
// entry per file, named by the file's path, holding its bytes one character
// per byte, so that what is stored is exactly the text the desktop keeps in
// its file. A character that is no byte (an entry written by other hands)
// reads as '?', the same each time, and a copy of an entry is its stored
// text as it is. Another tab's change to an entry is told to its watchers
// with the text it stored. The page has no other files: a run it watches
// is handed over whole, the run it records is kept in memory and it has
// no window but its own, so a file to open, make, lock or link is refused.
#include "platform/storage.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the browser's local storage answered.
enum answer { stored = 0, absent = 1, refused = 2 };

// The entry's text as UTF-16 code units in a malloc'ed block and their
// count, when it has one.
EM_JS(int, storage_get, (const char* name, char16_t** units, int* count), {
    let text = null;
    try {
        text = window.localStorage.getItem(UTF8ToString(name));
    } catch (e) {
        return 2;
    }
    if (text === null)
        return 1;
    const block = _malloc(text.length * 2 + 2);
    for (let i = 0; i < text.length; i++)
        HEAPU16[(block >> 1) + i] = text.charCodeAt(i);
    HEAP32[units >> 2] = block;
    HEAP32[count >> 2] = text.length;
    return 0;
});

// Another tab's change to an entry goes to zemstored: the entry's name as
// UTF-8 and its new text as UTF-16 code units, in malloc'ed blocks that
// zemstored frees. An entry removed, or the storage cleared, tells nothing:
// a save that keeps a copy of the old entry removes it only to store the
// new one at once, which tells.
EM_JS(void, storage_listen, (), {
    window.addEventListener("storage", (event) => {
        if (event.storageArea !== window.localStorage || event.key === null || event.newValue === null)
            return;
        const name = new TextEncoder().encode(event.key);
        const nameblock = _malloc(name.length + 1);
        HEAPU8.set(name, nameblock);
        const text = event.newValue;
        const block = _malloc(text.length * 2 + 2);
        for (let i = 0; i < text.length; i++)
            HEAPU16[(block >> 1) + i] = text.charCodeAt(i);
        _zemstored(nameblock, name.length, block, text.length);
    });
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
    void operator()(void* block) const { std::free(block); }
};

// The bytes of a stored text, one a character: a character is one code
// point, and one that is no byte, a pair of surrogates or a lone one among
// them, is one '?'.
std::string bytesof(const char16_t* units, std::size_t count)
{
    const auto high = [](char16_t unit) { return unit >= 0xd800 && unit <= 0xdbff; };
    const auto low = [](char16_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; };
    std::string bytes;
    bytes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (high(units[i]) && i + 1 < count && low(units[i + 1]))
            ++i;
        bytes += units[i] <= 0xff ? static_cast<char>(units[i]) : '?';
    }
    return bytes;
}

struct entry {
    answer status { absent };
    std::string bytes;
};

entry get(const std::filesystem::path& file)
{
    char16_t* block = nullptr;
    int count = 0;
    const auto status = static_cast<answer>(storage_get(file.c_str(), &block, &count));
    const std::unique_ptr<char16_t, freer> owned(block);
    return { status, status == stored ? bytesof(block, static_cast<std::size_t>(count)) : std::string() };
}

// The watchers of each entry, by its name.
std::map<std::string, std::vector<storage::changewatcher>>& watchers()
{
    static std::map<std::string, std::vector<storage::changewatcher>> all;
    return all;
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

// Another tab changed an entry, in a task of the page's own between the
// events: no window's hook is under way.
extern "C" EMSCRIPTEN_KEEPALIVE void zemstored(char* name, int namelength, char16_t* units, int count)
{
    const std::unique_ptr<char, freer> ownedname(name);
    const std::unique_ptr<char16_t, freer> ownedtext(units);
    const auto found = watchers().find(std::string(name, static_cast<std::size_t>(namelength)));
    if (found == watchers().end())
        return;
    const std::string bytes = bytesof(units, static_cast<std::size_t>(count));
    for (const storage::changewatcher& watcher : found->second)
        watcher(bytes);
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

// An entry has no stamp: another tab changes it without a trace.
std::optional<filestamp> stampof(const std::filesystem::path&)
{
    return std::nullopt;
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
// within one task of the page's one thread, and another tab, which sees the
// change only when its storage event comes, may save from the text it had
// meanwhile: what such a save left out the saver puts back when it is told
// of it (watchfile).
filelock::filelock(const std::filesystem::path&, const lockwaiter&)
{
}

// The page opens no lock file: the descriptor stays unset.
filelock::~filelock()
{
    static_cast<void>(m_fd);
}

bool watchfile(const std::filesystem::path& file, changewatcher watcher)
{
    if (watchers().empty())
        storage_listen();
    watchers()[file.string()].push_back(std::move(watcher));
    return true;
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

// Every file step of the page is refused with this: it has no files to
// take them.
constexpr int no_files = ENOTSUP;

void openfile::close() noexcept
{
    release();
}

moved openfile::read(char*, std::size_t) noexcept
{
    return { 0, EBADF };
}

moved openfile::write(std::string_view) noexcept
{
    return { 0, EBADF };
}

bool openfile::cutback(std::uintmax_t) noexcept
{
    errno = EBADF;
    return false;
}

openedfile openforreading(const std::filesystem::path& file)
{
    return { .problem = { "read", file, no_files } };
}

madefile createlocked(const std::filesystem::path& file, std::filesystem::perms)
{
    return { .problem = { "create", file, no_files } };
}

bool removeunlocked(const std::filesystem::path&)
{
    return false;
}

bool lockforlife(const std::filesystem::path&, std::filesystem::perms)
{
    return false;
}

result renameover(const std::filesystem::path&, const std::filesystem::path& target)
{
    return { "replace", target, no_files };
}

bool removefile(const std::filesystem::path&) noexcept
{
    errno = no_files;
    return false;
}

const char* pointlink(const std::filesystem::path&, const std::filesystem::path&, const std::filesystem::path&) noexcept
{
    errno = no_files;
    return "link";
}

// The page is one program in its tab.
std::string processtag()
{
    return "page";
}

}
