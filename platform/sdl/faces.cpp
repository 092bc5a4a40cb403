#include "platform/sdl/faces.h"

#include "platform/sdl/ending.h"

#include <fontconfig/fontconfig.h>

#include <malloc.h>

#include <fstream>

namespace {

// The preferred families, by name, then whatever sans face the system has.
// Roboto comes first: at 20 points its title lines end left of the
// playfield's right edge and the version inside the window. Liberation Sans
// is a little wider and cuts the last letter of the title; DejaVu Sans is
// wider still.
constexpr const char* named_families[] = { "Roboto", "Liberation Sans", "DejaVu Sans" };
constexpr const char* any_sans = "sans-serif";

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

std::string findface(FcConfig* config, bool bold)
{
    for (const char* family : named_families) {
        std::string path = matchfile(config, family, bold, true);
        if (!path.empty())
            return path;
    }
    std::string path = matchfile(config, any_sans, bold, false);
    if (path.empty())
        fontmissing();
    return path;
}

std::vector<unsigned char> readface(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file.tellg();
    if (!file || size <= 0)
        fontmissing();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        fontmissing();
    return bytes;
}

}

void fontmissing()
{
    endprogram(2, "zem: no sans-serif font found; install the package fonts-roboto-unhinted (or fonts-liberation2)");
}

facefiles findfaces()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        fontmissing();
    facefiles files { findface(config, false), findface(config, true) };
    FcConfigDestroy(config);
    // The font configuration, parsed and freed, leaves heap pages behind that stay resident otherwise.
    malloc_trim(0);
    return files;
}

facebytes readfaces()
{
    const facefiles files = findfaces();
    return { readface(files.plain), readface(files.bold) };
}
