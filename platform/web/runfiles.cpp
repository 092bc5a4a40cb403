#include "platform/web/runfiles.h"

#include "platform/backend.h"
#include "platform/web/hallpanel.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// A file's name and, when it fits the limit, its bytes go to zemfile in
// blocks of the page's memory, which zemfile frees; a larger file is not read.
EM_JS(void, runfiles_accept, (double limit), {
    const copied = (bytes) => {
        const block = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, block);
        return block;
    };
    const hand = async (file) => {
        const name = new TextEncoder().encode(file.name);
        const bytes = new Uint8Array(file.size > limit ? 0 : await file.arrayBuffer());
        _zemfile(copied(name), name.length, file.size, copied(bytes), bytes.length);
    };
    const picker = document.getElementById("zempick");
    picker.onchange = () => {
        hand(picker.files[0]);
        picker.value = "";
    };
    document.ondragover = (event) => event.preventDefault();
    document.ondrop = (event) => {
        event.preventDefault();
        if (event.dataTransfer.files.length)
            hand(event.dataTransfer.files[0]);
    };
    document.getElementById("zemruns").hidden = false;
});

EM_JS(void, runfiles_offer, (const char* name, const void* bytes, int length), {
    const link = document.getElementById("zemrun");
    if (link.href)
        URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + length)]));
    link.download = UTF8ToString(name);
    link.hidden = false;
});

EM_JS(void, runfiles_say, (const char* text), {
    document.getElementById("zemrunnote").textContent = UTF8ToString(text);
});

struct freer {
    void operator()(char* block) const { std::free(block); }
};

std::string taken(char* block, int length)
{
    const std::unique_ptr<char, freer> owned(block);
    return std::string(block, static_cast<std::size_t>(length));
}

}

// A file the player handed over, in a task of the page's own between the
// events: no window's hook is under way.
extern "C" EMSCRIPTEN_KEEPALIVE void zemfile(char* name, int namelength, double size, char* bytes, int length)
{
    const std::string filename = taken(name, namelength);
    const std::string run = taken(bytes, length);
    runfiles_say(answerfile(filename, static_cast<std::size_t>(size), run).c_str());
    hallpanel::offer(filename, run);
}

void runfiles::accept(std::size_t limit)
{
    runfiles_accept(static_cast<double>(limit));
    hallpanel::start();
}

void runfiles::offer(BWindow*, const std::string& name, std::string_view bytes)
{
    runfiles_offer(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    hallpanel::offer(name, bytes);
}
