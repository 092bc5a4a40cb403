/*
 * Turns a run's text into a link and back. Going out, runlink compresses the text, puts it as
 * base64url after the address and link_mark, and refuses a result longer than link_limit. Coming
 * in, readrunlink undoes those steps and hands the text to readrunbytes, so a link meets the same
 * size and syntax checks as a file.
 */
#include "runs/runlink.h"

#include "platform/linkcode.h"
#include "runs/runfile.h"

#include <zlib.h>

#include <array>

namespace {

std::string compressed(std::string_view text)
{
    // Room for the worst case; compress2 then sets size to the bytes it wrote, and the resize
    // drops the rest.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string bytes(size, '\0');
    compress2(reinterpret_cast<Bytef*>(bytes.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
        static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
    bytes.resize(size);
    return bytes;
}

// The text the bytes inflate to, as far as they go and no further than one
// byte past the largest run, so that no link grows without bound.
std::string inflated(std::string_view bytes)
{
    z_stream stream {};
    std::string text;
    if (inflateInit(&stream) != Z_OK)
        return text;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::array<char, 16384> block {};
    int status = Z_OK;
    // A full block may leave output pending inside zlib after the input is used up, so avail_out
    // at 0 asks for another round even when avail_in is 0.
    do {
        stream.next_out = reinterpret_cast<Bytef*>(block.data());
        stream.avail_out = static_cast<uInt>(block.size());
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(block.data(), block.size() - stream.avail_out);
        // A damaged stream, or one whose bytes ended, keeps what came before.
    } while (status == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0) && text.size() <= runtext_limit);
    inflateEnd(&stream);
    return text;
}

}

std::optional<std::string> runlink(std::string_view address, std::string_view text, std::string& why)
{
    std::string link = std::string(address) + std::string(link_mark) + base64url(compressed(text));
    if (link.size() > link_limit) {
        why = "the run is too long for a link (" + std::to_string(link.size()) + " characters, at most "
            + std::to_string(link_limit) + "): send the file instead";
        return std::nullopt;
    }
    return link;
}

std::optional<runscript> readrunlink(std::string_view link, std::string& why)
{
    // The link must hold link_mark: the code is what follows its first occurrence.
    const std::size_t mark = link.find(link_mark);
    const std::string text = inflated(frombase64url(link.substr(mark + link_mark.size())));
    return readrunbytes(link_run_name, text.size(), text, why);
}

std::optional<runscript> readrunfileorlink(const std::string& word, std::string& why)
{
    return isrunlink(word) ? readrunlink(word, why) : readrunfile(word, why);
}
