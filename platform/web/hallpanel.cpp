#include "platform/web/hallpanel.h"

#include "platform/web/focus.h"

#include <emscripten/emscripten.h>

namespace {

// The panel's column beside the playfield, in CSS pixels.
constexpr double column_width = 300;

// The panel is made of the page's own elements, each text set as text; the
// ids of the entries this browser sent are kept in its storage.
EM_JS(void, hallpanel_start, (), {
    const mark = "zemhall/mine";
    const lastname = "zemhall/name";
    const mine = () => new Set(JSON.parse(localStorage.getItem(mark) || "[]"));
    const keep = (id) => localStorage.setItem(mark, JSON.stringify([...mine().add(id)].slice(-1000)));
    const make = (kind, properties, ...children) => {
        const element = Object.assign(document.createElement(kind), properties);
        element.append(...children);
        return element;
    };
    const style = make("style", { textContent: [
        "#zemhall { position: fixed; box-sizing: border-box; display: flex; flex-direction: column; background: #111; color: #ccc; box-shadow: 0 0 0 1px #555; font-size: 12px; user-select: text; -webkit-user-select: text; }",
        "#zemhall[hidden] { display: none; }",
        "#zemhall.over { inset: 8px; z-index: 1; }",
        "#zemhall h2 { display: flex; align-items: center; margin: 0; padding: 3px 8px; background: #ffd24a; color: #000; font-size: 13px; font-weight: normal; }",
        "#zemhallclose { margin-left: auto; min-width: 44px; min-height: 28px; border: 0; background: none; cursor: pointer; }",
        "#zemhallsend { padding: 6px 8px; border-bottom: 1px solid #333; }",
        "#zemhallsend[hidden] { display: none; }",
        "#zemhallsend input { width: 130px; font: inherit; }",
        "#zemhallsend p { margin: 0 0 4px; color: #999; }",
        "#zemhalllist { flex: 1; overflow-y: auto; margin: 0; padding: 0 8px; list-style: none; }",
        "#zemhalllist li { display: flex; gap: 6px; align-items: center; padding: 2px 0; white-space: nowrap; }",
        "#zemhalllist li.mine { color: #ffd24a; }",
        "#zemhalllist .hallname { flex: 1; overflow: hidden; text-overflow: ellipsis; white-space: pre; }",
        "#zemhallsay { padding: 3px 8px; color: #999; min-height: 1em; }",
        "#zemhall button { font: inherit; }",
    ].join("\n") });

    const say = make("div", { id: "zemhallsay" });
    const list = make("ol", { id: "zemhalllist" });
    const name = make("input", { id: "zemhallname", maxLength: 15, placeholder: "the name typed in the game", spellcheck: false });
    // The name typed in the ranking for the run's game, else the last one sent.
    const fill = () => { name.value = (window.zemhallrun && window.zemhallrun.typed) || localStorage.getItem(lastname) || ""; };
    const what = make("p", { id: "zemhallwhat" });
    const send = make("button", { id: "zemhallsendbutton", textContent: "Send to the hall" });
    const sending = make("div", { id: "zemhallsend", hidden: true }, what, name, " ", send);
    const close = make("button", { id: "zemhallclose", textContent: "Close" });
    const panel = make("aside", { id: "zemhall", hidden: true }, make("h2", {}, "Hall", close), sending, say, list);
    const opener = make("a", { id: "zemhallbutton", href: "#", textContent: "Hall" });

    const answered = async (response) => {
        const body = await response.json().catch(() => ({ error: "the hall gave no answer it could read" }));
        if (!response.ok)
            throw new Error(body.error || `the hall answered ${response.status}`);
        return body;
    };
    const watch = async (id) => {
        try {
            const response = await fetch(`api/runs/${id}`, { cache: "no-store" });
            if (!response.ok)
                await answered(response);
            const bytes = new Uint8Array(await response.arrayBuffer());
            zemlinks.hand(`hall-${id}.zemrec`, bytes.length, bytes);
            // Folded, the panel steps aside for the run the player asked to watch.
            if (!column) {
                wanted = false;
                show();
            }
        } catch (failed) {
            say.textContent = failed.message;
        }
    };
    const row = (entry, own) => {
        const button = make("button", { textContent: "Watch" });
        button.onclick = () => watch(entry.id);
        return make("li", { className: own.has(entry.id) ? "mine" : "", title: `stage ${entry.stage}, ${entry.pulses} pulses, ${entry.at}` },
            make("span", { textContent: String(entry.rank) + "." }),
            make("span", { className: "hallname", textContent: entry.name }),
            make("span", { textContent: String(entry.score) }), button);
    };
    const refresh = async () => {
        try {
            const hall = await answered(await fetch("api/hall?top=100", { cache: "no-store" }));
            const own = mine();
            list.replaceChildren(...hall.entries.map((entry) => row(entry, own)));
            if (!say.textContent || say.dataset.listed) {
                say.textContent = `${hall.total} runs in the hall`;
                say.dataset.listed = "1";
            }
        } catch (failed) {
            say.textContent = failed.message;
        }
    };
    send.onclick = async () => {
        const run = window.zemhallrun;
        if (!run)
            return;
        const query = name.value ? "?name=" + encodeURIComponent(name.value) : "";
        send.disabled = true;
        try {
            const entry = await answered(await fetch("api/runs" + query, { method: "POST", body: run.bytes }));
            keep(entry.id);
            localStorage.setItem(lastname, name.value);
            say.textContent = `${entry.name}: ${entry.score} points, rank ${entry.rank}`;
            delete say.dataset.listed;
            sending.hidden = true;
            await refresh();
        } catch (failed) {
            say.textContent = failed.message;
            delete say.dataset.listed;
        } finally {
            send.disabled = false;
        }
    };
    // A run to send: what is sent is said before it is.
    window.addEventListener("zemhallrun", () => {
        what.textContent = `Sends the keys of ${window.zemhallrun.name} and the name below to this hall, which plays the run to score it.`;
        fill();
        sending.hidden = false;
    });
    window.addEventListener("zemhallname", fill);

    // Where the layout puts the panel, or null where it folds; whether the
    // player opened (true) or closed it with its buttons, or null. Folded,
    // it opens over the page alone, and the game pauses as when the page
    // loses the focus.
    let column = null;
    let wanted = null;
    const show = () => {
        const open = column ? wanted !== false : wanted === true;
        panel.hidden = !open;
        panel.classList.toggle("over", !column);
        const place = column || { left: "", top: "", width: "", height: "" };
        for (const side of ["left", "top", "width", "height"])
            panel.style[side] = place[side] === "" ? "" : place[side] + "px";
        if (open && !column)
            _zemhallcovers();
    };
    opener.onclick = (event) => {
        event.preventDefault();
        wanted = panel.hidden;
        show();
    };
    close.onclick = () => {
        wanted = false;
        show();
    };
    // Keys typed in the panel are the panel's, not the game's; so is every
    // key while the panel lies over the game, which stays paused under it,
    // and Escape closes it then.
    for (const kind of ["keydown", "keyup", "keypress"])
        window.addEventListener(kind, (event) => {
            const over = !panel.hidden && !column;
            if (!over && !panel.contains(event.target))
                return;
            event.stopPropagation();
            if (over && kind === "keydown" && event.key === "Escape")
                close.onclick();
        }, true);
    window.zemhallpanel = {
        shown: () => panel.isConnected,
        place: (box) => {
            column = box;
            show();
        },
    };

    // Only a hall answers 200; a page without the network asks nothing.
    if (!navigator.onLine)
        return;
    fetch("healthz", { cache: "no-store" }).then((response) => {
        if (response.status !== 200)
            return;
        document.head.append(style);
        document.body.append(panel);
        document.getElementById("zempick").parentElement.after(opener);
        _zemarrange();
        if (window.zemhallrun)
            window.dispatchEvent(new Event("zemhallrun"));
        refresh();
    }, () => {});
});

EM_JS(void, hallpanel_offer, (const char* name, const void* bytes, int length), {
    window.zemhallrun = { name: UTF8ToString(name), bytes: HEAPU8.slice(bytes, bytes + length) };
    window.dispatchEvent(new Event("zemhallrun"));
});

EM_JS(bool, hallpanel_shown, (), {
    return Boolean(window.zemhallpanel && window.zemhallpanel.shown());
});

EM_JS(void, hallpanel_place, (double left, double top, double width, double height), {
    if (window.zemhallpanel)
        zemhallpanel.place(width > 0 ? { left, top, width, height } : null);
});

EM_JS(void, hallpanel_offername, (const char* name), {
    window.zemhallrun.typed = UTF8ToString(name);
    window.dispatchEvent(new Event("zemhallname"));
});

}

// The panel opened over the page: the game pauses, as when the page loses the focus.
extern "C" EMSCRIPTEN_KEEPALIVE void zemhallcovers()
{
    focus::leave();
}

void hallpanel::start()
{
    hallpanel_start();
}

double hallpanel::columnwidth()
{
    return hallpanel_shown() ? column_width : 0;
}

void hallpanel::place(const page::box& column)
{
    hallpanel_place(column.left, column.top, column.width, column.height);
}

void hallpanel::offer(const std::string& name, std::string_view bytes)
{
    hallpanel_offer(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void hallpanel::offername(BWindow*, const std::string& name)
{
    hallpanel_offername(name.c_str());
}
