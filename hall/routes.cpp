/*
 * Turns HTTP requests into calls on the rate limiter, the run check, the judge and the store, and
 * their results into answers. A sent run is counted against its address, checked, looked up by
 * digest, and only then played and stored. Each path is bound to one shared routes object through
 * guarded, which turns a storegone from the store into a 503. The handlers keep no state of their
 * own beyond a reference to hallparts.
 */
#include "hall/routes.h"

#include "hall/runcheck.h"
#include "ranking/record.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <ctime>

namespace {

using json = nlohmann::json;

void answer(httplib::Response& res, int status, const json& body)
{
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    // Error lines can quote bytes of the request, such as the version in a run. With the replace
    // handler, bytes that are not UTF-8 become a replacement character, where the default handler
    // would make dump throw.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& why)
{
    answer(res, status, { { "error", why } });
}

json entryjson(const hallentry& entry)
{
    return { { "id", entry.id }, { "score", entry.score }, { "name", entry.name }, { "stage", entry.stage },
        { "pulses", entry.pulses }, { "rank", entry.rank } };
}

// A name the ranking could hold: 1 to 15 of its bytes, not spaces alone.
std::string namefault(const std::string& name)
{
    if (name.empty() || name.size() > static_cast<std::size_t>(name_length))
        return "a name has 1 to " + std::to_string(name_length) + " characters";
    if (!std::all_of(name.begin(), name.end(), namebyte))
        return "a name holds only the characters from space to '~'";
    if (name.find_first_not_of(' ') == std::string::npos)
        return "a name is more than spaces";
    return {};
}

std::string utcnow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    // gmtime_r fills the local struct, so requests handled at the same time share no buffer.
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// A whole number in [low, high] from a query's value, or the default when absent.
std::optional<std::int64_t> readcount(const httplib::Request& req, const char* key, std::int64_t fallback,
    std::int64_t low, std::int64_t high)
{
    if (!req.has_param(key))
        return fallback;
    const std::string word = req.get_param_value(key);
    std::int64_t value = 0;
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be checked too: "12x"
    // parses as 12 but is turned down. An empty value, a leading plus sign and a number too large
    // for 64 bits are turned down as well.
    if (fault != std::errc() || end != word.data() + word.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Who sent a request: the peer, or for a request through the trusted proxy
// the address the proxy added last to X-Forwarded-For, the one address of
// it that the player cannot write.
std::string senderof(const httplib::Request& req, const std::optional<std::string>& proxy)
{
    constexpr const char* forwarded = "X-Forwarded-For";
    const std::size_t headers = req.get_header_value_count(forwarded);
    // With no proxy set, the empty optional equals no address, so the header is ignored and the
    // peer itself is the sender.
    if (req.remote_addr != proxy || headers == 0)
        return req.remote_addr;
    // The header may come several times; the last one holds the newest address.
    const std::string chain = req.get_header_value(forwarded, headers - 1);
    const std::string last = chain.substr(chain.rfind(',') + 1);
    const std::size_t from = last.find_first_not_of(" \t");
    return from == std::string::npos ? req.remote_addr : last.substr(from, last.find_last_not_of(" \t") + 1 - from);
}

class routes final {
public:
    explicit routes(hallparts& parts)
        : m_parts(parts)
    {
    }

    // Checks run before the judge plays anything, and every return before add leaves the store
    // unchanged. 400 means the run could not be read, 422 that it was read but cannot be listed.
    void sendrun(const httplib::Request& req, httplib::Response& res) const
    {
        // An attempt is counted here whatever becomes of it later, so damaged and repeated runs
        // use up the address's allowance too.
        if (const int wait = m_parts.sends.take(senderof(req, m_parts.proxy)); wait > 0) {
            res.set_header("Retry-After", std::to_string(wait));
            return refuse(res, 429, "too many runs from this address: try again in " + std::to_string(wait) + " s");
        }
        if (req.body.size() > hall_body_limit)
            return refuse(res, 413, "a run is at most 1 MB");
        // A name in the query is checked before the run is read, so a bad one costs no play.
        const bool named = req.has_param("name");
        if (named) {
            if (const std::string fault = namefault(req.get_param_value("name")); !fault.empty())
                return refuse(res, 422, fault);
        }
        checkedrun run = checkrun(req.body);
        if (run.what == checkedrun::verdict::damaged)
            return refuse(res, 400, run.why);
        if (run.what == checkedrun::verdict::refused)
            return refuse(res, 422, run.why);
        // A run already listed is answered without playing it again. The entry keeps the name it
        // was first listed with, even when this request gives another.
        if (const std::optional<hallentry> known = m_parts.entries.find(run.digest))
            return answer(res, 200, entryjson(*known));

        const judgement played = m_parts.judging.play(run.text);
        // Failing to play is the hall's trouble, a 500; a run that played but finished no game is
        // the sender's, a 422.
        if (!played.played)
            return refuse(res, 500, played.why);
        if (!played.best)
            return refuse(res, 422, "the run has no finished game: a game counts once it reached GAME OVER");
        const std::string name = named ? req.get_param_value("name") : played.best->name;
        if (!named && name.empty())
            return refuse(res, 422, "no name was typed for the run's best game: send one with ?name=");
        // The name may now come from the run rather than the query, so it has to pass the same
        // rules.
        if (const std::string fault = namefault(name); !fault.empty())
            return refuse(res, 422, fault);
        // Two requests with the same new run can both miss in find and both play it. The store
        // settles it by the digest: one gets made as true and a 201, the other the same entry and
        // a 200.
        const auto [entry, made] = m_parts.entries.add({
            .digest = run.digest,
            .score = played.best->score,
            .name = name,
            .stage = played.best->stage,
            .pulses = played.best->pulses,
            .at = utcnow(),
            .run = run.text,
        });
        answer(res, made ? 201 : 200, entryjson(entry));
    }

    void listhall(const httplib::Request& req, httplib::Response& res) const
    {
        const std::optional<std::int64_t> top = readcount(req, "top", hall_top_limit, 1, hall_top_limit);
        // Half the range leaves room to add a row's position to the offset when ranks are worked
        // out, without overflow.
        const std::optional<std::int64_t> offset = readcount(req, "offset", 0, 0, INT64_MAX / 2);
        if (!top || !offset)
            return refuse(res, 400, "top takes 1 to " + std::to_string(hall_top_limit) + " and offset a count from 0");
        const hallpage page = m_parts.entries.top(static_cast<int>(*top), *offset);
        json entries = json::array();
        for (const hallentry& entry : page.entries) {
            json item = entryjson(entry);
            item["at"] = entry.at;
            entries.push_back(std::move(item));
        }
        answer(res, 200, { { "total", page.total }, { "entries", std::move(entries) } });
    }

    void giverun(const httplib::Request& req, httplib::Response& res) const
    {
        // The route's pattern lets through 1 to 18 digits, which fit a 64-bit id.
        const std::string word = req.matches[1];
        std::int64_t id = 0;
        const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), id);
        const std::optional<std::string> text
            = fault == std::errc() && end == word.data() + word.size() ? m_parts.entries.run(id) : std::nullopt;
        if (!text)
            return refuse(res, 404, "no entry " + word);
        res.set_header("Cache-Control", "no-store");
        res.set_content(*text, "text/plain; charset=utf-8");
    }

    void health(httplib::Response& res) const
    {
        // ping throws when the database does not answer, so the 200 below is reached only after it
        // did.
        m_parts.entries.ping();
        answer(res, 200, { { "ok", true } });
    }

private:
    // Held by reference: the hallparts given to addroutes must outlive the server's handlers.
    hallparts& m_parts;
};

// A database that does not answer makes any request a 503; the next one tries it again.
template <typename handler>
httplib::Server::Handler guarded(handler&& handle)
{
    // The handler is copied into the closure, since the server calls it long after guarded
    // returned. Only storegone is caught here; other exceptions go on to the server.
    return [handle](const httplib::Request& req, httplib::Response& res) {
        try {
            handle(req, res);
        } catch (const storegone& gone) {
            refuse(res, 503, gone.what());
        }
    };
}

// Errors the server finds itself, before any route (a body too large, a
// path unknown), answered in the same form.
void errorsasjson(httplib::Server& server)
{
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The server calls this for error statuses set by the routes too. Their bodies are already
        // filled by refuse and must be left as they are.
        if (!res.body.empty())
            return;
        if (res.status == 413)
            return refuse(res, 413, "a run is at most 1 MB");
        if (res.status == 404)
            return refuse(res, 404, "nothing is here");
        refuse(res, res.status, "the request was refused with status " + std::to_string(res.status));
    });
}

}

void addroutes(httplib::Server& server, hallparts& parts)
{
    // Each closure below holds a copy of this pointer, which keeps the routes object alive after
    // addroutes returns.
    auto handlers = std::make_shared<routes>(parts);
    server.Post("/api/runs", guarded([handlers](const auto& req, auto& res) { handlers->sendrun(req, res); }));
    server.Get("/api/hall", guarded([handlers](const auto& req, auto& res) { handlers->listhall(req, res); }));
    server.Get(R"(/api/runs/(\d{1,18}))", guarded([handlers](const auto& req, auto& res) { handlers->giverun(req, res); }));
    server.Get("/healthz", guarded([handlers](const auto&, auto& res) { handlers->health(res); }));
    errorsasjson(server);
}
