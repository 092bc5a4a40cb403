#include "hall/runcheck.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

namespace {

// The version a recording's first line names, when it is one.
std::optional<std::string> recordedversion(std::string_view text)
{
    const std::string_view line = text.substr(0, text.find('\n'));
    constexpr std::string_view opening = "recording ";
    if (!line.starts_with(opening))
        return std::nullopt;
    const std::size_t program = line.find(" zem ", opening.size());
    if (program == std::string_view::npos)
        return std::nullopt;
    std::string_view version = line.substr(program + 5);
    version = version.substr(0, version.find_first_of(" \r"));
    return std::string(version);
}

std::string canonicaltext(const runscript& script)
{
    std::string text = headerlines(*script.header);
    for (const runevent& event : script.events)
        text += eventline(event);
    return text + endline(script.lastpulse());
}

std::string sha256(std::string_view text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

checkedrun turnedaway(checkedrun::verdict what, std::string why)
{
    checkedrun run;
    run.what = what;
    run.why = std::move(why);
    return run;
}

}

checkedrun checkrun(std::string_view body)
{
    if (const std::optional<std::string> version = recordedversion(body); version && *version != ZEM_VERSION)
        return turnedaway(checkedrun::verdict::refused, "a run of zem " + *version + "; this hall plays zem " ZEM_VERSION);
    bool given = false;
    const runblocks blocks = [&]() -> std::optional<std::string_view> {
        if (given)
            return std::string_view {};
        given = true;
        return body;
    };
    std::string why;
    std::optional<runscript> script = readrun(blocks, why);
    if (!script)
        return turnedaway(checkedrun::verdict::damaged, "line " + why);
    if (!script->header)
        return turnedaway(checkedrun::verdict::refused, "the run has no recording line: send a run as zem records it");
    if (script->lastpulse() > hall_pulse_limit)
        return turnedaway(checkedrun::verdict::refused, "the run lasts " + std::to_string(script->lastpulse()) + " pulses, more than an hour ("
            + std::to_string(hall_pulse_limit) + ")");
    checkedrun taken { .what = checkedrun::verdict::taken, .why = {}, .script = std::move(*script) };
    taken.text = canonicaltext(taken.script);
    taken.digest = sha256(taken.text);
    return taken;
}
