/*
 * Exercises the ranking file from both sides: loadranking on files of many shapes, and saveentry
 * under normal and failing conditions. Reading yields a full table in which the file's entries
 * replace the defaults from the top. Saving reads the file again and merges the new entry into
 * what it holds, so the caller's table may be out of date. When a save fails, the old file has to
 * stay as it was and standard error has to say why. Every test works in a settingsfolder, and some
 * point XDG_CONFIG_HOME elsewhere or unset it.
 */
#include "ranking/record.h"
#include "ranking/rankingfile.h"
#include "tests/fault/filebytes.h"
#include "support/otheruser.h"
#include "support/settingsfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A record with its name as a std::string, so that whole tables compare with == and a trailing
// space counts as a difference.
struct entry {
    int32 score;
    std::string name;
    bool operator==(const entry&) const = default;
};

// Lets a failed comparison print the entries; the quotes make trailing spaces in a name visible.
std::ostream& operator<<(std::ostream& out, const entry& e)
{
    return out << e.score << " \"" << e.name << "\"";
}

std::vector<entry> entriesof(const ranking& records)
{
    std::vector<entry> entries;
    for (const record& r : records) {
        entries.push_back({ r.score, r.name });
    }
    return entries;
}

// The default ranking with its first entries replaced by these.
std::vector<entry> defaultsbehind(const std::vector<entry>& first)
{
    ranking defaults;
    defaultranking(defaults);
    std::vector<entry> entries = entriesof(defaults);
    // Entries replace defaults by position and nothing is sorted: with only 500 abc given, the
    // table is 500 abc, then 9000 Nolv and so on. At most ten entries may be passed, or the copy
    // would run past the end.
    std::copy(first.begin(), first.end(), entries.begin());
    return entries;
}

std::string header()
{
    return std::string(ranking_header);
}

// Saves a new entry as the panel does when its name is complete, over a table
// of the defaults; says what standard error got.
std::string savenew(const record& entry, ranking& records, int32& index)
{
    // The table starts from the defaults whatever the file holds, so anything else that ends up in
    // the file must come from the save's own reading of it. The index comes from insertentry and
    // is handed to saveentry, which needs both to find the new entry.
    defaultranking(records);
    index = insertentry(records, entry);
    ::testing::internal::CaptureStderr();
    saveentry(records, index);
    return ::testing::internal::GetCapturedStderr();
}

std::string savenew(const record& entry)
{
    ranking records;
    int32 index = -1;
    return savenew(entry, records, index);
}

// Bytes that never begin an entry line: bytes from 0x80 up, control bytes
// and NULs, with a line feed now and then.
std::string binarygarbage(std::size_t length)
{
    std::string bytes;
    // The seed is fixed, so the bytes are the same on every run. An odd value gets its top bit
    // set, 0x35 becoming 0xb5; an even one is reduced below 0x30, the code of '0', 0x36 becoming
    // 6. So no digit can turn up at the start of a line.
    uint32 state = 12345;
    for (std::size_t i = 0; i < length; i++) {
        state = state * 1103515245 + 12345;
        const uint8 value = static_cast<uint8>(state >> 16);
        bytes += static_cast<char>(i % 23 == 22 ? '\n' : (value & 1) ? (value | 0x80) : (value % 0x30));
    }
    return bytes;
}

// The scores go down by one from top, so 90 gives 90 to 81 and the order in the file is already
// the ranking's order.
std::string tenlines(int32 top, const std::string& name)
{
    std::string lines;
    for (int i = 0; i < ranking_size; i++) {
        lines += std::to_string(top - i) + " " + name + "\n";
    }
    return lines;
}

struct filecase {
    const char* what;
    std::optional<std::string> bytes;  // nothing: there is no file
    std::vector<entry> first;          // the entries read; the rest stay default
};

// Lines that are no entry are skipped without using up a place, and reading stops after ten
// entries. Scores must fit an int32, so 2147483647 is kept and 2147483648 is not. A carriage
// return at a line's end is dropped, but spaces before it belong to the name. The last case gives
// its length, 10, because the literal holds a NUL that would otherwise end it.
const std::vector<filecase> file_cases = {
    { "no file", std::nullopt, {} },
    { "header only", header(), {} },
    { "empty and comment lines between entries",
        header() + "\n#note\n!x\n500 abc\n\n#\n400 de\n", { { 500, "abc" }, { 400, "de" } } },
    { "a file without its header", "500 abc\n400 de\n", { { 500, "abc" }, { 400, "de" } } },
    { "an entry line that ends after its space", header() + "300 \n200 x\n", { { 300, "" }, { 200, "x" } } },
    { "a negative score line is skipped", header() + "-5 neg\n700 pos\n", { { 700, "pos" } } },
    { "trailing old bytes behind the tenth line",
        header() + tenlines(90, "new") + "999 old\n888 older\n",
        { { 90, "new" }, { 89, "new" }, { 88, "new" }, { 87, "new" }, { 86, "new" },
            { 85, "new" }, { 84, "new" }, { 83, "new" }, { 82, "new" }, { 81, "new" } } },
    { "a name of 40 characters is cut to 15",
        header() + "600 " + std::string(40, 'n') + "\n500 next\n", { { 600, std::string(15, 'n') }, { 500, "next" } } },
    { "300 bytes of binary garbage", binarygarbage(300), {} },
    { "binary bytes in a name", "42 \x01\xff\n", { { 42, "\x01\xff" } } },
    { "seven six-digit scores, 257 bytes in all",
        header() + "900000 AAAAAAAAAAAAAAA\n800000 BBBBBBBBBBBBBBB\n700000 CCCCCCCCCCCCCCC\n"
                   "600000 DDDDDDDDDDDDDDD\n500000 EEEEEEEEEEEEEEE\n400000 FFFFFFFFFFFFFFF\n"
                   "300000 GGGGGGGGGGGGGGG\n90000 HHHHHHHHHHHHHHH\n80000 IIIIIIIIIIIIIII\n"
                   "70000 JJJJJJJJJJJJJJJ\n",
        { { 900000, "AAAAAAAAAAAAAAA" }, { 800000, "BBBBBBBBBBBBBBB" }, { 700000, "CCCCCCCCCCCCCCC" },
            { 600000, "DDDDDDDDDDDDDDD" }, { 500000, "EEEEEEEEEEEEEEE" }, { 400000, "FFFFFFFFFFFFFFF" },
            { 300000, "GGGGGGGGGGGGGGG" }, { 90000, "HHHHHHHHHHHHHHH" }, { 80000, "IIIIIIIIIIIIIII" },
            { 70000, "JJJJJJJJJJJJJJJ" } } },
    { "a score that overflows 32 bits is left out",
        header() + "2147483648 over\n99999999999999999999 far\n2147483647 max\n", { { 2147483647, "max" } } },
    { "a line whose score does not parse is left out", header() + "abc 5\n400 ok\n", { { 400, "ok" } } },
    { "a line without a space gives an empty name", header() + "1234\n", { { 1234, "" } } },
    { "the score is the digits at the line's start", header() + "12ab cd\n", { { 12, "cd" } } },
    { "a last line without its line feed", header() + "500 abc", { { 500, "abc" } } },
    { "lines that end in a carriage return too", header() + "\r\n500 abc\r\n400 de  \r\n300 \r\n",
        { { 500, "abc" }, { 400, "de  " }, { 300, "" } } },
    { "a carriage return before a NUL in a name", header() + std::string("10 ab\r\0cd\n", 10), { { 10, "ab" } } },
};

class rankingfile_read : public ::testing::TestWithParam<filecase> {
protected:
    settingsfolder settings;
};

}

TEST_P(rankingfile_read, gives_ten_valid_entries)
{
    const filecase& c = GetParam();
    // Without bytes no file is made at all, which differs from an empty one.
    if (c.bytes)
        settings.writeranking(*c.bytes);
    ranking records;
    loadranking(records);
    EXPECT_EQ(entriesof(records), defaultsbehind(c.first)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(files, rankingfile_read, ::testing::ValuesIn(file_cases),
    [](const ::testing::TestParamInfo<filecase>& info) {
        std::string name = info.param.what;
        // Test names may hold only letters, digits and underscores, so "no file" becomes no_file.
        // The descriptions must stay distinct after this. The cast is needed because isalnum is
        // undefined for negative char values.
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(rankingfile, default_ranking_is_ten_thousand_down_to_one_thousand_by_nolv)
{
    ranking records;
    defaultranking(records);
    for (int i = 0; i < ranking_size; i++) {
        EXPECT_EQ(records[i].score, 10000 - 1000 * i);
        EXPECT_STREQ(records[i].name, "Nolv");
    }
}

TEST(rankingfile, first_game_example_is_143_bytes)
{
    settingsfolder settings;
    savenew(record { 12345, "abc            " });
    const std::string expected = header()
        + "12345 abc            \n10000 Nolv\n9000 Nolv\n8000 Nolv\n7000 Nolv\n"
          "6000 Nolv\n5000 Nolv\n4000 Nolv\n3000 Nolv\n2000 Nolv\n";
    // 30 bytes of header, 22 for the new line with its padded name, 11 for the 10000 line and 8
    // times 10 for 9000 down to 2000. The default of 1000 has dropped out of the ten.
    EXPECT_EQ(expected.size(), 143u);
    EXPECT_EQ(filebytes(settings.rankingfile()), expected);
}

TEST(rankingfile, reads_back_what_it_wrote_trailing_spaces_included)
{
    settingsfolder settings;
    ranking written;
    defaultranking(written);
    // Spaces at the front, at the end and throughout a name, and the largest int32 score.
    for (const record& entry : { record { 5000, " lead space    " }, record { 999999, "               " },
             record { 1234567, "ab             " }, record { 2147483647, "ABCDEFGHIJKLMNO" } }) {
        // The same entry goes into the table in memory and, by a save, into the file. Each save
        // starts from a default table, so the two agree at the end only if saves build on the
        // file.
        insertentry(written, entry);
        savenew(entry);
    }
    ranking read;
    loadranking(read);
    EXPECT_EQ(entriesof(read), entriesof(written));
}

TEST(rankingfile, writing_over_a_longer_file_leaves_nothing_of_it)
{
    settingsfolder settings;
    // Ten lines of 23 bytes and a comment line, longer than what will replace them, so a file
    // written over in place without being cut would keep a tail.
    settings.writeranking(header() + tenlines(999999, "ABCDEFGHIJKLMNO") + "# old bytes\n");
    ranking records;
    int32 index = -1;
    savenew(record { 1000000, "top" }, records, index);
    EXPECT_EQ(index, 0);
    // Each old line is six digits, a space, fifteen letters and a line feed, 23 bytes. The new
    // best score pushes out the tenth, so nine of them remain.
    EXPECT_EQ(filebytes(settings.rankingfile()), header() + "1000000 top\n" + tenlines(999999, "ABCDEFGHIJKLMNO").substr(0, 9 * 23));
}

TEST(rankingfile, reading_creates_nothing)
{
    settingsfolder settings;
    ranking records;
    loadranking(records);
    EXPECT_TRUE(fs::is_empty(settings.path()));

    // Now the settings folder's parent does not exist either, and reading must not make it.
    setenv("XDG_CONFIG_HOME", (settings.path() / "missing").c_str(), 1);
    loadranking(records);
    EXPECT_FALSE(fs::exists(settings.path() / "missing"));
}

TEST(rankingfile, writing_makes_the_missing_settings_folders_for_the_user_alone)
{
    settingsfolder settings;
    // Neither home nor config exists yet, so the save has to make three levels of folders.
    const fs::path config = settings.path() / "home" / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ranking records;
    int32 index = -1;
    savenew(record { 20000, "Ann" }, records, index);
    for (const fs::path& folder : { settings.path() / "home", config, config / "Nolv" }) {
        struct stat status {};
        ASSERT_EQ(stat(folder.c_str(), &status), 0) << folder;
        // The mask leaves only the permission bits. Every folder made on the way, not just the
        // last, must be open to its owner alone.
        EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_EQ(filebytes(config / "Nolv" / "zem.dat"), composeranking(records));
}

namespace {

class rankingfile_failure : public ::testing::Test {
protected:
    std::string save() { return savenew(record { 55555, "new" }); }

    settingsfolder settings;
    // The score of 77 is far below the new 55555, so a save that went through would visibly change
    // the file.
    const std::string old = header() + "77 old\n";
};

}

TEST_F(rankingfile_failure, a_read_only_folder_keeps_the_old_file)
{
    settings.writeranking(old);
    const fs::path folder = settings.rankingfile().parent_path();
    constexpr auto everyone_exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    constexpr auto everyone_read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Others need the execute permission here to pass through to the folder below; without it the
    // save would fail too early, before reaching the folder.
    fs::permissions(settings.path(), fs::perms::owner_all | everyone_exec);
    // Readable and enterable but not writable, so no new file can be made in it, not even a
    // temporary one.
    fs::permissions(folder, everyone_read | everyone_exec);
    // The file itself may be written by anyone: only the folder stands in the way.
    fs::permissions(settings.rankingfile(), fs::perms::all & ~everyone_exec);
    std::string report;
    {
        // The save runs as another user only within this block; the permissions are set before it
        // and given back after it by the user who owns the files.
        otheruser user;
        report = save();
    }
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(filebytes(settings.rankingfile()), old);
    // Neither a temporary file nor a lock file may be left beside the old one.
    EXPECT_EQ(namesin(folder), std::vector<std::string> { "zem.dat" });
    EXPECT_NE(report.find("the ranking was not saved"), std::string::npos) << report;
    EXPECT_NE(report.find(folder.string()), std::string::npos) << report;
    EXPECT_NE(report.find("temporary"), std::string::npos) << "the folder itself is reached: " << report;
    EXPECT_NE(report.find("Permission denied"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
}

TEST_F(rankingfile_failure, a_file_where_the_folder_should_be_stays_as_it_was)
{
    const fs::path folder = settings.rankingfile().parent_path();
    // Here the folder's path names a plain file, which must not be removed to make room.
    std::ofstream(folder, std::ios::binary) << old;
    const std::string report = save();
    EXPECT_EQ(filebytes(folder), old);
    EXPECT_NE(report.find("cannot make the folder " + folder.string()), std::string::npos) << report;
    EXPECT_NE(report.find("Not a directory"), std::string::npos) << report;
}

TEST_F(rankingfile_failure, a_folder_where_the_file_should_be_is_left_and_no_temporary_file_stays)
{
    // The inner folder makes zem.dat a folder that is not empty, so its survival can be checked
    // afterwards.
    fs::create_directories(settings.rankingfile() / "inside");
    const std::string report = save();
    EXPECT_TRUE(fs::is_directory(settings.rankingfile() / "inside"));
    // The lock file does stay behind after a save; a temporary file must not.
    EXPECT_EQ(namesin(settings.rankingfile().parent_path()), (std::vector<std::string> { ".zem.dat.lock", "zem.dat" }));
    EXPECT_NE(report.find("cannot read " + settings.rankingfile().string() + ": Is a directory"), std::string::npos)
        << report;
}

TEST_F(rankingfile_failure, no_settings_folder_at_all_is_reported)
{
    unsetenv("XDG_CONFIG_HOME");
    // The value is copied before unsetenv, as the pointer from getenv need not stay valid after
    // it.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("HOME");
    const std::string report = save();
    // Loading has to happen while both variables are still unset; it falls back to the default
    // ranking, whose best is 10000.
    ranking records;
    loadranking(records);
    if (!home.empty())
        setenv("HOME", home.c_str(), 1);
    EXPECT_NE(report.find("neither XDG_CONFIG_HOME nor HOME"), std::string::npos) << report;
    EXPECT_EQ(records[0].score, 10000);
}

TEST_F(rankingfile_failure, an_unreadable_file_is_said_at_start_in_one_line_and_never_written_over)
{
    settings.writeranking(old);
    constexpr auto everyone_exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(settings.path(), fs::perms::owner_all | everyone_exec);
    fs::permissions(settings.rankingfile().parent_path(), fs::perms::owner_all | everyone_exec);
    // No permissions for anyone, but root would read the file regardless, which is why the reading
    // is done as another user.
    fs::permissions(settings.rankingfile(), fs::perms::none);
    ranking records;
    std::string started;
    std::string report;
    {
        otheruser user;
        ::testing::internal::CaptureStderr();
        loadranking(records);
        // This output has to be fetched before save(), since save() starts a capture of its own
        // and only one can be open at a time.
        started = ::testing::internal::GetCapturedStderr();
        report = save();
    }
    // The owner may read again, so that the contents can be compared below.
    fs::permissions(settings.rankingfile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(started, "zem: the ranking was not read, the default one is shown: cannot read "
            + settings.rankingfile().string() + ": Permission denied\n");
    EXPECT_EQ(records[0].score, 10000);
    // The save fails at reading, before it writes anything: entries it cannot see would be lost if
    // it replaced the file.
    EXPECT_EQ(report, "zem: the ranking was not saved: cannot read " + settings.rankingfile().string()
            + ": Permission denied\n");
    EXPECT_EQ(filebytes(settings.rankingfile()), old);
}
