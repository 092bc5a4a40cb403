/*
 * Decides whether a sent run may be played, and gives it the text and digest it is known by. The
 * version is looked at first, then the whole body is read, then the header and length are checked.
 * What passes is written out again from the parsed script, and the digest is taken of that text,
 * not of the bytes sent.
 */
#include "hall/runcheck.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr std::string_view blanks = " \t\v\f\r";

// The words of a line, split at blanks as the run reader splits them.
std::vector<std::string_view> wordsof(std::string_view line)
{
    std::vector<std::string_view> words;
    for (std::size_t at = line.find_first_not_of(blanks); at != std::string_view::npos;
         at = line.find_first_not_of(blanks, at)) {
        // The last word has no blank after it, so find_first_of gives npos and the line's size
        // stands in.
        const std::size_t end = std::min(line.find_first_of(blanks, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The words of the text's first line that is neither blank nor a comment,
// the line the run reader takes first.
std::vector<std::string_view> firstwords(std::string_view text)
{
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find('\n'));
        // Drops the line and its newline; a last line without one has nothing more to drop, hence
        // the cap.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        std::vector<std::string_view> words = wordsof(line);
        if (!words.empty() && !words[0].starts_with('#'))
            return words;
    }
    return {};
}

// The version a recording line names, when the text starts with one.
std::optional<std::string> recordedversion(std::string_view text)
{
    const std::vector<std::string_view> words = firstwords(text);
    if (words.size() < 4 || words[0] != "recording" || words[2] != "zem")
        return std::nullopt;
    return std::string(words[3]);
}

// Needs a script with a header, which checkrun makes sure of first. Any change in what these lines
// look like changes the digests, so runs already stored would no longer be recognised.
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
        // Two hexadecimal digits and the terminating zero.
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
    // Asked before the full read, so a run of another version is refused by its version even if
    // this reader could not read it. Text without such a line goes on to the reader.
    if (const std::optional<std::string> version = recordedversion(body); version && *version != ZEM_VERSION)
        return turnedaway(checkedrun::verdict::refused, "a run of zem " + *version + "; this hall plays zem " ZEM_VERSION);
    bool given = false;
    // Hands the reader the whole body as one block, and an empty block on every later call.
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
    // A run of exactly 36000 pulses passes; 36001 is refused.
    if (script->lastpulse() > hall_pulse_limit)
        return turnedaway(checkedrun::verdict::refused, "the run lasts " + std::to_string(script->lastpulse()) + " pulses, more than an hour ("
            + std::to_string(hall_pulse_limit) + ")");
    // The script is moved out here, so the text below is made from taken.script.
    checkedrun taken { .what = checkedrun::verdict::taken, .why = {}, .script = std::move(*script) };
    taken.text = canonicaltext(taken.script);
    taken.digest = sha256(taken.text);
    return taken;
}
