#include "runs/rankedruns.h"

#include "platform/storage.h"
#include "ranking/rankingfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path rankedfolder()
{
    const fs::path file = rankingfile();
    return file.empty() ? file : file.parent_path() / "runs";
}

// The score, then each byte of the name in two hex digits: any name gives a
// name of a file. The second entry of the same score and name, counted from
// the top, adds -2, the third -3, and on.
std::string runname(const ranking& records, int32 place)
{
    const record& entry = records[place];
    std::string name = std::to_string(entry.score) + "-";
    for (const char* c = entry.name; *c; ++c) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*c));
        name += hex;
    }
    const auto same = std::count(std::begin(records), std::begin(records) + place, entry);
    if (same > 0)
        name.append("-").append(std::to_string(same + 1));
    return name + ".zemrec";
}

}

fs::path rankedrun(const ranking& records, int32 place)
{
    const fs::path folder = rankedfolder();
    return folder.empty() ? folder : folder / runname(records, place);
}

void dropunranked()
{
    const fs::path folder = rankedfolder();
    if (folder.empty())
        return;
    // The ranking as saved, with what other games saved meanwhile.
    ranking records;
    loadranking(records);
    std::string names[std::size(records)];
    for (int32 place = 0; place < ranking_size; ++place)
        names[place] = runname(records, place);
    std::error_code error;
    for (const fs::directory_entry& kept : fs::directory_iterator(folder, error)) {
        const bool ranked = std::find(std::begin(names), std::end(names), kept.path().filename().string()) != std::end(names);
        if (!ranked && kept.path().extension() == ".zemrec")
            fs::remove(kept.path(), error);
    }
}
