#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a link that carries a run looks like, on the desktop and in the page
// alike: the page's address, then in its fragment, which no browser sends to
// a server, the mark and the run's text compressed in the zlib format and
// written in base64url (RFC 4648, without padding).

constexpr std::string_view link_mark = "#run=";
// The longest link offered: past it a run goes as a file.
constexpr std::size_t link_limit = 8000;
// What a run read from a link is called in what is said of it.
constexpr const char* link_run_name = "the link";

// The bytes in base64url.
std::string base64url(std::string_view bytes);
// The bytes the base64url text stands for, as far as it reads: a text cut
// short or damaged gives the bytes before the damage.
std::string frombase64url(std::string_view text);

// Whether a word is a link of the page's (http:// or https://) that carries
// a run.
bool isrunlink(std::string_view word);
// Whether a word may stand as the page's address in a link: http:// or
// https://, then no blank, no control byte and no fragment.
bool ispageaddress(std::string_view word);
