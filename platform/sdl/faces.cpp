#include "platform/sdl/faces.h"

#include "platform/ending.h"
#include "platform/limits.h"

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The preferred families, by name, then whatever sans face the system has.
// Roboto comes first: at 20 points its title lines end left of the
// playfield's right edge and the version inside the window. Liberation Sans
// is a little wider and cuts the last letter of the title; DejaVu Sans is
// wider still.
constexpr const char* named_families[] = { "Roboto", "Liberation Sans", "DejaVu Sans" };
constexpr const char* any_sans = "sans-serif";

// The lookup runs in a process of its own with these bounds, so that a font
// configuration that never ends (an endless file, a pipe nobody writes) or
// that grows without end neither holds up the start nor takes the machine's
// memory: past them the lookup has found nothing. A first lookup on a
// system without a font cache scans every font, which takes a few seconds.
constexpr unsigned lookup_seconds = 10;
constexpr rlim_t lookup_bytes = rlim_t { 256 } << 20;

std::string matchfile(FcConfig* config, const char* family, bool bold, bool exact)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    std::string path;
    FcChar8* file = nullptr;
    FcChar8* found = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch
        && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch
        && (!exact || std::string(reinterpret_cast<char*>(found)) == family))
        path = reinterpret_cast<char*>(file);
    if (match)
        FcPatternDestroy(match);
    return path;
}

// The file of the face, or nothing.
std::string findface(FcConfig* config, bool bold)
{
    for (const char* family : named_families) {
        std::string path = matchfile(config, family, bold, true);
        if (!path.empty())
            return path;
    }
    return matchfile(config, any_sans, bold, false);
}

// The process's data and stack, as its memory limit counts them.
rlim_t heldbytes()
{
    unsigned long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%*s %*s %*s %*s %*s %lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// The lookup's own process: both files, each ended by a NUL, go to the pipe.
[[noreturn]] void lookupprocess(int answer)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    std::signal(SIGALRM, SIG_DFL);
    alarm(lookup_seconds);
    // What the process holds already (a sanitizer's shadow memory too), and the budget on top.
    const rlimit data { heldbytes() + lookup_bytes, heldbytes() + lookup_bytes };
    setrlimit(RLIMIT_DATA, &data);
    // With too little memory left the font library fails on every file of its
    // configuration, each with a line of its own: the lookup finds nothing
    // instead, and the program says what ran out.
    std::string found;
    FcConfig* config = roomfor(memory_headroom) ? FcInitLoadConfigAndFonts() : nullptr;
    if (config) {
        found = findface(config, false) + '\0' + findface(config, true) + '\0';
        FcConfigDestroy(config);
    }
    for (std::size_t sent = 0; sent < found.size();) {
        const ssize_t n = write(answer, found.data() + sent, found.size() - sent);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    _exit(0);
}

// What the lookup process answered, up to its end.
std::string lookupanswer(int answer)
{
    std::string got;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(answer, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return got;
    }
}

// A configuration file named by the user that is no file (a device, a pipe)
// could not be read to its end.
bool configisfile()
{
    const char* name = std::getenv("FONTCONFIG_FILE");
    struct stat info {};
    return !name || stat(name, &info) != 0 || S_ISREG(info.st_mode);
}

// The plain and the bold face's files as the lookup answered, or empty names.
facefiles takeanswer(facelookup started)
{
    if (started.child < 0)
        return {};
    const std::string got = lookupanswer(started.answer);
    close(started.answer);
    while (waitpid(started.child, nullptr, 0) < 0 && errno == EINTR) { }
    const std::size_t end = got.find('\0');
    if (end == std::string::npos || got.size() < end + 2 || got.back() != '\0')
        return {};
    return { got.substr(0, end), got.substr(end + 1, got.size() - end - 2) };
}

}

void fontmissing()
{
    endifshort();
    endprogram(2, "zem: no sans-serif font found; install the package fonts-roboto-unhinted (or fonts-liberation2)");
}

facelookup startfacelookup()
{
    if (!configisfile())
        return {};
    int pipeends[2];
    if (pipe2(pipeends, O_CLOEXEC) != 0) {
        endifexhausted(errno);
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeends[0]);
        lookupprocess(pipeends[1]);
    }
    const int forkerror = errno;
    close(pipeends[1]);
    if (child >= 0)
        return { pipeends[0], child };
    close(pipeends[0]);
    endifexhausted(forkerror);
    return {};
}

facefiles findfaces(facelookup started)
{
    if (started.child < 0)
        started = startfacelookup();
    const facefiles files = takeanswer(started);
    if (files.plain.empty() || files.bold.empty())
        fontmissing();
    return files;
}

facemap::facemap(const std::string& path)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (file < 0 || fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        if (file >= 0)
            close(file);
        fontmissing();
    }
    void* bytes = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, file, 0);
    close(file);
    if (bytes == MAP_FAILED)
        fontmissing();
    m_bytes = static_cast<const unsigned char*>(bytes);
    m_size = static_cast<std::size_t>(info.st_size);
}

facemap::~facemap()
{
    if (m_bytes)
        munmap(const_cast<unsigned char*>(m_bytes), m_size);
}

facemap::facemap(facemap&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr))
    , m_size(std::exchange(other.m_size, 0))
{
}

facemap& facemap::operator=(facemap&& other) noexcept
{
    std::swap(m_bytes, other.m_bytes);
    std::swap(m_size, other.m_size);
    return *this;
}

facebytes readfaces(facelookup started)
{
    const facefiles files = findfaces(started);
    return { facemap(files.plain), facemap(files.bold) };
}
