#include "platform/web/runfiles.h"

#include "platform/backend.h"
#include "platform/linkcode.h"
#include "platform/web/hallpanel.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// A file's name and, when it fits the limit, its bytes go to zemfile in
// blocks of the page's memory, which zemfile frees; a larger file is not
// read. A link that carries a run opens the page with the run in its
// fragment: its text goes to zemlinkcode, and the fragment goes, so that a
// reload plays.
EM_JS(void, runfiles_accept, (double limit, const char* mark), {
    const hand = async (file) => zemlinks.hand(file.name, file.size, new Uint8Array(file.size > limit ? 0 : await file.arrayBuffer()));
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
    const fragment = UTF8ToString(mark);
    if (!window.location.hash.startsWith(fragment))
        return;
    const code = new TextEncoder().encode(window.location.hash.slice(fragment.length));
    history.replaceState(null, "", window.location.pathname + window.location.search);
    _zemlinkcode(zemcopied(code), code.length, limit);
});

// The links of runs: a file handed to zemfile, and the zlib format through
// the browser's own streams, the damaged or cut part of a stream left out.
// Their base64url is the desktop's own, in zemlinkcode and zemsharecode.
EM_JS(void, runfiles_links, (), {
    window.zemlinks = {
        hand: (name, size, bytes) => {
            const encoded = new TextEncoder().encode(name);
            _zemfile(zemcopied(encoded), encoded.length, size, zemcopied(bytes), bytes.length);
        },
        deflate: async (bytes) => new Uint8Array(await new Response(new Blob([bytes]).stream()
            .pipeThrough(new CompressionStream("deflate"))).arrayBuffer()),
        inflate: async (bytes, limit) => {
            const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate")).getReader();
            const parts = [];
            let size = 0;
            try {
                for (let part = await reader.read(); !part.done && size <= limit; part = await reader.read()) {
                    parts.push(part.value);
                    size += part.value.length;
                }
            } catch (damaged) {
                // What came before the damage stands.
            }
            const text = new Uint8Array(size);
            let at = 0;
            for (const part of parts) {
                text.set(part, at);
                at += part.length;
            }
            return text;
        },
    };
});

// A link's run, its base64url read: inflated as far as it is whole, it goes
// as a file named as a link's run is.
EM_JS(void, runfiles_inflate, (const char* bytes, int length, double limit, const char* linkname), {
    const compressed = HEAPU8.slice(bytes, bytes + length);
    const name = UTF8ToString(linkname);
    zemlinks.inflate(compressed, limit).then(
        (text) => zemlinks.hand(name, text.length, text.length > limit ? new Uint8Array(0) : text));
});

// The run offered can be downloaded, and shared as a link from the page's
// own address: its compressed bytes go to zemsharecode.
EM_JS(void, runfiles_offer, (const char* name, const void* bytes, int length), {
    const link = document.getElementById("zemrun");
    if (link.href)
        URL.revokeObjectURL(link.href);
    const run = HEAPU8.slice(bytes, bytes + length);
    link.href = URL.createObjectURL(new Blob([run]));
    link.download = UTF8ToString(name);
    link.hidden = false;
    const share = document.getElementById("zemshare");
    share.hidden = false;
    document.getElementById("zemsharelink").hidden = true;
    share.onclick = async (event) => {
        event.preventDefault();
        const compressed = await zemlinks.deflate(run);
        _zemsharecode(zemcopied(compressed), compressed.length);
    };
});

// The link of the run offered, shown to be copied and put on the clipboard
// where the browser lets the page; a run too long for a link says so and
// points at the download.
EM_JS(void, runfiles_shared, (const char* mark, const char* code, int most), {
    const address = window.location.origin + window.location.pathname + UTF8ToString(mark) + UTF8ToString(code);
    const shown = document.getElementById("zemsharelink");
    const note = document.getElementById("zemrunnote");
    if (address.length > most) {
        shown.hidden = true;
        note.textContent = "The run is too long for a link (" + address.length + " characters, at most " + most
            + "): download it instead";
        return;
    }
    shown.value = address;
    shown.hidden = false;
    shown.select();
    note.textContent = "";
    if (navigator.clipboard)
        navigator.clipboard.writeText(address).catch(() => {});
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
}

// The base64url text of a link's run, read to the bytes it stands for.
extern "C" EMSCRIPTEN_KEEPALIVE void zemlinkcode(char* code, int length, double limit)
{
    const std::string compressed = frombase64url(taken(code, length));
    runfiles_inflate(compressed.data(), static_cast<int>(compressed.size()), limit, link_run_name);
}

// The compressed bytes of the run offered, written in base64url for its link.
extern "C" EMSCRIPTEN_KEEPALIVE void zemsharecode(char* bytes, int length)
{
    const std::string code = base64url(taken(bytes, length));
    runfiles_shared(std::string(link_mark).c_str(), code.c_str(), static_cast<int>(link_limit));
}

void runfiles::accept(std::size_t limit)
{
    runfiles_links();
    runfiles_accept(static_cast<double>(limit), std::string(link_mark).c_str());
    hallpanel::start();
}

void runfiles::offer(BWindow*, const std::string& name, std::string_view bytes)
{
    runfiles_offer(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    hallpanel::offer(name, bytes);
}
