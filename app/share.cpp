/*
 * Checks a recorded run and prints it as a link: the text is read and parsed, the page's address
 * found, the link built from both, and the first step that fails ends the work with one line on
 * standard error.
 */
#include "app/share.h"

#include "platform/settings.h"
#include "runs/runfile.h"
#include "runs/runlink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int status_done = 0;
constexpr int status_unwritable = 1;
constexpr int status_refused = 2;

int refuse(const std::string& why)
{
    std::fprintf(stderr, "zem: %s\n", why.c_str());
    return status_refused;
}

std::string pageaddress(const commandline& line)
{
    // An address on the command line wins, and the settings are then not read here.
    if (line.pageaddress)
        return *line.pageaddress;
    readsettings();
    return keptsettings().pageaddress;
}

}

int sharerun(const commandline& line)
{
    const std::string& file = *line.share;
    std::string why;
    // The text is read once: what is linked is what was checked.
    const std::optional<std::string> text = readrunfiletext(file, why);
    if (!text || !readrunbytes(file, text->size(), *text, why))
        return refuse(why);
    const std::string address = pageaddress(line);
    if (address.empty())
        return refuse("--share needs the page's address: --page-address URL, or a line \"page URL\" in zem.conf");
    const std::optional<std::string> link = runlink(address, *text, why);
    if (!link)
        return refuse(file + ": " + why);
    std::printf("%s\n", link->c_str());
    // printf may only fill the buffer, so a failed write can first show at the flush; ferror keeps
    // one that came earlier.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status_done;
    std::fprintf(stderr, "zem: cannot write to standard output: %s\n", std::strerror(errno));
    return status_unwritable;
}
