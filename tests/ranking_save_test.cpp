// Saving a new entry: what stands in the settings folder before the save is
// kept where it should be (links, modes, a file that was no ranking), what
// earlier killed saves left goes, and two games saving at once both keep
// their entries.
#include "tests/fault/filebytes.h"
#include "ranking/record.h"
#include "ranking/rankingfile.h"
#include "platform/storage.h"
#include "support/settingsfolder.h"
#include "support/tinydisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <grp.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests lean on this score: it beats every default entry, so the entry gets index 0 in a fresh
// ranking, it ties with the 20000 Bob of a later test and falls below files holding 25000 or
// 30000. The name is padded with spaces to 15 characters, the longest the reader takes whole.
const record newentry { 20000, "Ann            " };

// The ranking read from the old text with the new entry put in, as a save
// over it writes; over no file, the default ranking with the new entry first.
std::string savedtext(std::string_view old = "")
{
    ranking records;
    // The defaults go in first because parsing only writes over the entries the text has; with an
    // empty or unreadable text they all stay.
    defaultranking(records);
    parseranking(old, records);
    insertentry(records, newentry);
    return composeranking(records);
}

// Saves the new entry as the panel does when its name is complete; says what
// standard error got.
std::string save(ranking& records, int32& index)
{
    // The ranking starts from the defaults and not from the file, as if the game had never seen
    // what is stored there. Whatever a test wrote to the file therefore plays the part of entries
    // saved by another game, and saveentry has to bring them in itself.
    defaultranking(records);
    index = insertentry(records, newentry);
    ::testing::internal::CaptureStderr();
    // Both arguments are changed by the call: records becomes the ranking as saved and index the
    // entry's place in it, or -1 when it found none. A save that fails leaves index as it was.
    saveentry(records, index);
    return ::testing::internal::GetCapturedStderr();
}

// For tests that look only at the files and the messages; the merged ranking and the index are
// dropped.
std::string save()
{
    ranking records;
    int32 index = -1;
    return save(records, index);
}

struct stat statusof(const fs::path& file)
{
    // lstat describes a link itself and not what it points to, so a target that had been swapped
    // for a link would show. The result is not checked: for a missing file the zeroed struct comes
    // back.
    struct stat status {};
    lstat(file.c_str(), &status);
    return status;
}

std::string header()
{
    return std::string(ranking_header);
}

// Gives entry lines without the header, so that a case can put exactly the wanted number after it.
std::string entrylines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += "10 ab\n";
    }
    return lines;
}

struct wholecase {
    const char* what;
    std::string text;
    bool whole;
};

class whole_ranking : public ::testing::TestWithParam<wholecase> { };

}

// A text is whole when reading it and writing it back would lose no entry. Comments, empty lines
// and carriage returns do not count as a loss, while one entry line that would be skipped or cut
// does.
TEST_P(whole_ranking, tells_a_ranking_from_what_the_reader_would_drop)
{
    EXPECT_EQ(wholeranking(GetParam().text), GetParam().whole) << GetParam().what;
}

// Several cases stand in pairs on the two sides of a limit: ten and eleven entry lines, names of
// 15 and 16 characters. 2147483648 is one more than a signed 32-bit number holds. The last text is
// built with its length, 8, because a plain literal would end at the NUL and lose the part that
// matters.
INSTANTIATE_TEST_SUITE_P(texts, whole_ranking,
    ::testing::Values(wholecase { "the writer's ranking", savedtext(), true },
        wholecase { "nothing", "", true },
        wholecase { "comments, empty lines and a short ranking", header() + "\n# mine\n500 abc\n!x\n", true },
        wholecase { "lines ended with a carriage return", header() + "500 abc\r\n400 de  \r\n", true },
        wholecase { "a name of 15 characters and trailing spaces", "5 ABCDEFGHIJKLMNO\n6 ab             \n", true },
        wholecase { "ten entry lines", header() + entrylines(10), true },
        wholecase { "eleven entry lines", header() + entrylines(11), false },
        wholecase { "a name of 16 characters", "5 ABCDEFGHIJKLMNOP\n", false },
        wholecase { "a negative score, which the reader skips", "-5 neg\n", false },
        wholecase { "a line that begins with a space", " 5 x\n", false },
        wholecase { "a score that does not parse", "abc 5\n", false },
        wholecase { "a score too large for 32 bits", "2147483648 over\n", false },
        wholecase { "a score with letters after it", "12ab cd\n", false },
        wholecase { "a line without a space", "1234\n", false },
        wholecase { "binary bytes", "\x80\x81\n\x01\x02\n", false },
        wholecase { "a NUL in a name, which ends it", std::string("5 ab\0cd\n", 8), false }));

TEST(rankingsave, a_file_that_was_no_ranking_is_kept_once_as_a_copy_of_a_new_name)
{
    settingsfolder settings;
    // Much more than the reader takes, and unlike any ranking.
    std::string foreign;
    // Each line has 25 characters besides its number, which makes 143890 bytes in all. A copy made
    // from what the reader had taken in, and not from the whole file, would come out short.
    for (int i = 0; i < 5000; ++i) {
        foreign += "line " + std::to_string(i) + " of someone's notes\n";
    }
    settings.writeranking(foreign);
    EXPECT_EQ(save(), "");
    // No line of the notes parses as an entry, so the result is the same as a save over no file.
    EXPECT_EQ(filebytes(settings.rankingfile()), savedtext());
    const fs::path copy = settings.rankingfile().string() + ".bak";
    EXPECT_EQ(filebytes(copy), foreign);

    // The next save replaces a ranking: the copy stays as it was.
    EXPECT_EQ(save(), "");
    EXPECT_EQ(filebytes(copy), foreign);

    // Other files that are no ranking: the first copy is not written over,
    // each is kept under the next free name, and the saves go through.
    for (const char* bytes : { "-1 -2 -3\n", "-4\n" }) {
        settings.writeranking(bytes);
        EXPECT_EQ(save(), "");
        EXPECT_EQ(filebytes(settings.rankingfile()), savedtext());
    }
    EXPECT_EQ(filebytes(copy), foreign);
    // The numbering starts at 2, as the name without a number counts as the first copy.
    EXPECT_EQ(filebytes(copy.string() + ".2"), "-1 -2 -3\n");
    EXPECT_EQ(filebytes(copy.string() + ".3"), "-4\n");
}

namespace {

struct notrankingcase {
    const char* what;
    std::string bytes;
};

class not_a_ranking : public ::testing::TestWithParam<notrankingcase> { };

// Bytes of every value, no line of which the reader takes.
std::string unparseable(std::size_t size)
{
    // The values run from 0 to 47 and start again, stopping just before the digit '0', which is
    // 48. Without digits no line can hold a score, though value 10 still breaks the bytes into
    // lines.
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        bytes += static_cast<char>(i % 48);
    }
    return bytes;
}

}

// The expected text is made from the old bytes, since entries that can be read are still merged
// into the new file. With 200 entry lines the reader takes some and drops the rest, and only the
// copy still has them all.
TEST_P(not_a_ranking, is_kept_as_its_copy_before_the_save_replaces_it)
{
    settingsfolder settings;
    settings.writeranking(GetParam().bytes);
    EXPECT_EQ(save(), "") << GetParam().what;
    EXPECT_EQ(filebytes(settings.rankingfile()), savedtext(GetParam().bytes)) << GetParam().what;
    EXPECT_EQ(filebytes(settings.rankingfile().string() + ".bak"), GetParam().bytes) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(files, not_a_ranking,
    ::testing::Values(notrankingcase { "an unparseable file of 3.7 KB", unparseable(3700) },
        notrankingcase { "a ranking of 200 entry lines", header() + entrylines(200) }));

TEST(rankingsave, a_ranking_with_comments_and_carriage_returns_gets_no_copy)
{
    settingsfolder settings;
    settings.writeranking(header() + "# by hand\r\n30000 Bob\r\n");
    EXPECT_EQ(save(), "");
    EXPECT_FALSE(fs::exists(settings.rankingfile().string() + ".bak"));
    ranking records;
    loadranking(records);
    // The name compares equal to plain "Bob", so the carriage return at the end of the line did
    // not become part of it.
    EXPECT_STREQ(records[0].name, "Bob");
    EXPECT_STREQ(records[1].name, newentry.name);
}

// Only a leading dot, the file's own name and a suffix of exactly six characters mark a temporary
// file of a save. "notmine" has seven, "zem.dat.x1y2z3" lacks the dot and ".other" is another
// file's name, so these three must survive. The lock file stays after the save too.
TEST(rankingsave, what_killed_saves_left_beside_the_file_goes_at_the_next_save)
{
    settingsfolder settings;
    settings.writeranking(header());
    const fs::path folder = settings.rankingfile().parent_path();
    for (const char* name : { ".zem.dat.a1B2c3", ".zem.dat.ZZZZZZ", ".zem.dat.notmine", "zem.dat.x1y2z3", ".other.a1B2c3" }) {
        std::ofstream(folder / name) << "left";
    }
    EXPECT_EQ(save(), "");
    EXPECT_EQ(namesin(folder),
        (std::vector<std::string> { ".other.a1B2c3", ".zem.dat.lock", ".zem.dat.notmine", "zem.dat", "zem.dat.x1y2z3" }));
}

TEST(rankingsave, through_a_link_the_target_is_replaced_and_keeps_its_mode_and_group)
{
    settingsfolder settings;
    const fs::path dotfiles = settings.path() / "dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(settings.rankingfile().parent_path());
    const fs::path target = dotfiles / "zem-ranking";
    std::ofstream(target) << header();
    ASSERT_EQ(chown(target.c_str(), 65534, 100), 0);
    ASSERT_EQ(chmod(target.c_str(), 0664), 0);
    // A relative target counts from the folder the link stands in, not from the working directory,
    // so the save has to resolve it that way to find the file.
    fs::create_symlink("../dotfiles/zem-ranking", settings.rankingfile());

    EXPECT_EQ(save(), "");
    EXPECT_TRUE(fs::is_symlink(settings.rankingfile()));
    EXPECT_EQ(fs::read_symlink(settings.rankingfile()), "../dotfiles/zem-ranking");
    EXPECT_EQ(filebytes(target), savedtext());
    const struct stat status = statusof(target);
    EXPECT_EQ(status.st_mode & 07777, 0664u);
    EXPECT_EQ(status.st_gid, 100u);
    // Only root can give the new file to another owner; for other users it belongs to whoever
    // saved.
    EXPECT_EQ(status.st_uid, geteuid() == 0 ? 65534u : geteuid());
    // Neither a temporary file nor a lock file may remain beside the target.
    EXPECT_EQ(namesin(dotfiles), std::vector<std::string> { "zem-ranking" });
}

TEST(rankingsave, a_link_to_a_file_on_another_disk_is_replaced_on_that_disk)
{
    settingsfolder settings;
    // Declared after settings and so destroyed before it, as the mount point lies inside the
    // settings folder.
    tinydisk disk(settings.path() / "disk");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(disk.error()) << ")";
    // A temporary file beside the link could not be renamed across disks.
    const fs::path target = settings.path() / "disk" / "zem-ranking";
    std::ofstream(target) << header();
    fs::create_directories(settings.rankingfile().parent_path());
    fs::create_symlink(target, settings.rankingfile());
    EXPECT_EQ(save(), "");
    EXPECT_TRUE(fs::is_symlink(settings.rankingfile()));
    EXPECT_EQ(filebytes(target), savedtext());
}

namespace {

// These are plain numbers, not looked up by name, so the tests need no matching entries in the
// system's user and group lists.
constexpr uid_t nobody = 65534;
constexpr gid_t users = 100;

struct accesscase {
    const char* what;
    bool member;     // the writer is in the file's group
    mode_t before;   // of the file, root's and the group users'
    mode_t after;
    gid_t group;     // of the new file
};

class writer_access : public ::testing::TestWithParam<accesscase> { };

// Saves as the user nobody in a process of its own, a member of the group
// users or of none; true when the save said nothing.
bool saveasnobody(bool member)
{
    // Root cannot take its rights back after setuid, so the switch happens in a child and the test
    // process stays root for the cases that follow.
    const pid_t pid = fork();
    if (pid == 0) {
        const gid_t groups[] = { users };
        // The order matters: once setuid has given up root, the groups could no longer be changed.
        // A count of 0 clears the extra groups, which leaves the writer outside the file's group.
        if (setgroups(member ? 1 : 0, groups) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(3);
        // _exit skips the exit handlers and the unwritten output buffers that the child copied
        // from the test process.
        _exit(save().empty() ? 0 : 1);
    }
    int status = 0;
    // A child ended by a signal, or one that could not switch users, counts as a failed save as
    // well.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}

TEST_P(writer_access, another_user_keeps_what_the_group_may_do_where_the_group_can_be_kept)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can save as another user";
    const accesscase& c = GetParam();
    settingsfolder settings;
    settings.writeranking(header());
    const fs::path folder = settings.rankingfile().parent_path();
    // The x bit for others lets nobody pass through this folder to the one with the ranking,
    // without listing it.
    ASSERT_EQ(chmod(settings.path().c_str(), 0711), 0);
    // Replacing a file by a rename needs write access to its folder, not to the file, so nobody
    // can replace root's file once the folder is its own.
    ASSERT_EQ(chown(folder.c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(settings.rankingfile().c_str(), 0, users), 0);
    ASSERT_EQ(chmod(settings.rankingfile().c_str(), c.before), 0);

    ASSERT_TRUE(saveasnobody(c.member)) << c.what;
    EXPECT_EQ(filebytes(settings.rankingfile()), savedtext()) << c.what;
    const struct stat status = statusof(settings.rankingfile());
    EXPECT_EQ(status.st_mode & 07777, c.after) << c.what;
    // The owner changes from root to the writer, because the save puts a new file in the place of
    // the old one.
    EXPECT_EQ(status.st_uid, nobody) << c.what;
    EXPECT_EQ(status.st_gid, c.group) << c.what;
}

// The member can give the new file the old group, so 0664 stays 0664. The outsider cannot, and the
// new file gets the group nobody; the middle digit then goes from 6 to 0, while the owner's and
// the others' digits stay.
INSTANTIATE_TEST_SUITE_P(writers, writer_access,
    ::testing::Values(accesscase { "a member of the file's group", true, 0664, 0664, users },
        // The group's access was meant for users, not for the writer's group.
        accesscase { "a writer outside the file's group", false, 0666, 0606, nobody }));

// The link must be followed even when it leads nowhere yet. A rename over the link itself would
// leave a plain file in its place and nothing at the target.
TEST(rankingsave, a_link_to_no_file_yet_makes_its_target)
{
    settingsfolder settings;
    fs::create_directories(settings.rankingfile().parent_path());
    fs::create_symlink(settings.path() / "elsewhere", settings.rankingfile());
    EXPECT_EQ(save(), "");
    EXPECT_TRUE(fs::is_symlink(settings.rankingfile()));
    EXPECT_EQ(filebytes(settings.path() / "elsewhere"), savedtext());
}

// A rename would give only one of the two names the new file and leave the other with the old
// contents, so the save refuses and says why.
TEST(rankingsave, a_file_with_other_hard_links_is_left_as_it_was)
{
    settingsfolder settings;
    settings.writeranking(header() + "30000 Bob\n");
    const fs::path other = settings.path() / "other-name";
    fs::create_hard_link(settings.rankingfile(), other);
    ranking records;
    int32 index = -1;
    const std::string report = save(records, index);
    EXPECT_EQ(report, "zem: the ranking was not saved: cannot replace the hard-linked file " + settings.rankingfile().string()
            + ": Too many links\n");
    EXPECT_EQ(filebytes(settings.rankingfile()), header() + "30000 Bob\n");
    EXPECT_EQ(statusof(other).st_ino, statusof(settings.rankingfile()).st_ino);
    // Had the stored ranking been merged in despite the failure, Bob's 30000 would stand first and
    // the index would be 1.
    EXPECT_EQ(index, 0) << "the entry stays in the panel";
    EXPECT_STREQ(records[0].name, newentry.name);
}

TEST(rankingsave, the_panel_shows_the_ranking_as_saved_with_entries_saved_meanwhile)
{
    settingsfolder settings;
    settings.writeranking(header() + "30000 Bob\n25000 Cid\n");
    ranking records;
    int32 index = -1;
    EXPECT_EQ(save(records, index), "");
    // The index was 0 before the save, among the defaults alone; Bob and Cid from the file move it
    // to 2.
    EXPECT_EQ(index, 2);
    EXPECT_STREQ(records[0].name, "Bob");
    EXPECT_STREQ(records[1].name, "Cid");
    EXPECT_STREQ(records[2].name, newentry.name);
    // The file fills places 0 and 1, and the default of 8000 at place 2 moves down one when the
    // new entry takes that place.
    EXPECT_EQ(records[3].score, 8000) << "the defaults stay where the file has no entry";
    EXPECT_EQ(filebytes(settings.rankingfile()), composeranking(records));
}

TEST(rankingsave, an_equal_score_saved_meanwhile_stays_above_and_ten_better_push_the_entry_out)
{
    settingsfolder settings;
    settings.writeranking(header() + "20000 Bob\n");
    ranking records;
    int32 index = -1;
    save(records, index);
    // On a tie the stored entry keeps the higher place: both have 20000, Bob stays at 0 and the
    // new entry goes to 1.
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(records[0].name, "Bob");

    std::string better = header();
    for (int i = 0; i < ranking_size; ++i) {
        better += "90000 Top\n";
    }
    settings.writeranking(better);
    save(records, index);
    // -1 says that the entry has no place in the ranking. The file then holds the same ten lines
    // as before.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(filebytes(settings.rankingfile()), better);
}

namespace {

// The ranking's lock, held by the test on a descriptor of its own while the
// object lives.
class heldlock final {
public:
    // flock ties the lock to this one open of the file, so a save shuts itself out even when it
    // runs in the same process, because it opens the lock file anew. The file is made if it is
    // missing, and the call waits if another holds the lock.
    explicit heldlock(const fs::path& file)
        : m_fd(open(storage::lockfile(file).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644))
    {
        // A descriptor without the lock is closed at once, so that held() tells whether the lock
        // was really taken.
        if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~heldlock() { release(); }
    // A copy would close the same descriptor a second time.
    heldlock(const heldlock&) = delete;
    heldlock& operator=(const heldlock&) = delete;

    bool held() const { return m_fd >= 0; }
    // Closing frees the lock only when no forked process still has a copy of the descriptor.
    // Setting it to -1 makes a second call, such as the destructor's, do nothing.
    void release()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// The first line a process writes on the pipe, read to its line feed.
std::string firstline(int fd)
{
    std::string line;
    char c = 0;
    // Reading one byte at a time leaves what follows the line feed in the pipe for the next call.
    // The read waits for a writer, and at the end of the pipe the result is empty or the part read
    // so far.
    while (read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

}

TEST(rankingsave, a_lock_held_elsewhere_is_waited_for_with_one_line_and_the_save_follows_its_release)
{
    settingsfolder settings;
    settings.writeranking(header());
    // Taken before the fork, so the child cannot get to the lock first.
    heldlock lock(settings.rankingfile());
    ASSERT_TRUE(lock.held());
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    const pid_t saver = fork();
    if (saver == 0) {
        // The lock stays the parent's: this copy of its descriptor goes.
        lock.release();
        // What the save says on standard error now reaches the parent while the child is still
        // running, which a capture inside the child could not do.
        dup2(said[1], STDERR_FILENO);
        ranking records;
        int32 index = -1;
        defaultranking(records);
        index = insertentry(records, newentry);
        // A save that never gets the lock ends the test, not the test run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The callable is asked while the save waits for the lock; once it returns true the save
        // gives up.
        saveentry(records, index, [&] { return std::chrono::steady_clock::now() > deadline; });
        _exit(0);
    }
    // With its own writing end open, the parent would never see the end of the pipe in the second
    // firstline call.
    close(said[1]);
    // This waits until the child has reported the held lock, so the checks after it look at a save
    // that is really waiting.
    EXPECT_EQ(firstline(said[0]), "zem: waiting to save the ranking: another zem holds its lock "
            + storage::lockfile(settings.rankingfile()).string());
    // With WNOHANG, 0 means that the child is still running.
    EXPECT_EQ(waitpid(saver, nullptr, WNOHANG), 0) << "the save went on without the lock";
    EXPECT_EQ(filebytes(settings.rankingfile()), header());
    lock.release();
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    // The child has exited and no writing end is left, so an empty line here means that nothing
    // more was said.
    EXPECT_EQ(firstline(said[0]), "") << "one line in all";
    close(said[0]);
    EXPECT_EQ(filebytes(settings.rankingfile()), savedtext());
}

TEST(rankingsave, a_game_that_gives_up_waiting_for_the_lock_saves_nothing_and_says_so)
{
    settingsfolder settings;
    settings.writeranking(header());
    heldlock lock(settings.rankingfile());
    ASSERT_TRUE(lock.held());
    ranking records;
    defaultranking(records);
    int32 index = insertentry(records, newentry);
    ::testing::internal::CaptureStderr();
    // The callable agrees to give up the first time it is asked, so the test does not have to
    // wait.
    saveentry(records, index, [] { return true; });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
        "zem: the ranking was not saved: the game ended while another zem held its lock "
            + storage::lockfile(settings.rankingfile()).string() + "\n");
    EXPECT_EQ(filebytes(settings.rankingfile()), header());
    EXPECT_EQ(index, 0) << "the entry stays in the panel";
}

namespace {

// A game in a process of its own that saves its new entry when the parent
// says so, over the ranking it read at its start.
pid_t savingprocess(int go, const record& entry)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    ranking records;
    // The ranking is read and the entry put in before the wait for the byte, so a game can save
    // from a ranking that lacks the other's entry.
    loadranking(records);
    int32 index = insertentry(records, entry);
    char byte = 0;
    if (read(go, &byte, 1) != 1)
        _exit(3);
    saveentry(records, index);
    // Status 4 tells an entry that fell out of the ranking from status 3, a start signal that did
    // not come.
    _exit(index >= 0 ? 0 : 4);
}

bool holds(const ranking& records, const record& entry)
{
    // Score and name must both match, since the same names return in each round with other scores.
    return std::any_of(std::begin(records), std::end(records),
        [&](const record& r) { return r.score == entry.score && std::string(r.name) == entry.name; });
}

}

namespace {

// A ranking of these entry lines, the rest of its ten "0 nobody".
std::string rankingof(const std::vector<std::string>& lines)
{
    std::string text = header();
    for (int i = 0; i < ranking_size; ++i) {
        // All ten lines are written out, so parsing sets every entry without the defaults and the
        // composed text can be compared as a whole.
        text += (i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : std::string("0 nobody")) + "\n";
    }
    return text;
}

struct keepcase {
    const char* what;
    // stored is the ranking to be mended, kept the one whose entries must be in it, and expected
    // the result.
    std::vector<std::string> stored, kept, expected;
};

}

TEST(rankingsave, a_save_from_a_ranking_that_lacked_kept_entries_gets_them_back_as_often_as_they_were_kept)
{
    const keepcase cases[] = {
        { "a save at the same moment left one out", { "50 B" }, { "50 A" }, { "50 B", "50 A" } },
        { "all there, in another order", { "50 A", "50 B" }, { "50 B", "50 A" }, { "50 A", "50 B" } },
        { "an entry twice, once left out", { "50 A" }, { "50 A", "50 A" }, { "50 A", "50 A" } },
        { "the same name with another score is another entry", { "50 A" }, { "60 A" }, { "60 A", "50 A" } },
        { "ten better push it out", std::vector<std::string>(10, "90 Top"), { "50 A" }, std::vector<std::string>(10, "90 Top") },
    };
    for (const keepcase& c : cases) {
        ranking records;
        ranking kept;
        parseranking(rankingof(c.stored), records);
        parseranking(rankingof(c.kept), kept);
        // Entries are counted, not just looked for: with "50 A" kept twice and stored once, one
        // more is put in. In the first case "50 A" ties with the stored "50 B" and goes below it.
        // The result is true only when the ranking changed, so it is false when ten better entries
        // push the kept one out.
        const bool changed = keepentries(records, kept);
        EXPECT_EQ(composeranking(records), rankingof(c.expected)) << c.what;
        EXPECT_EQ(changed, c.stored != c.expected) << c.what;
    }
}

TEST(rankingsave, two_games_saving_at_the_same_moment_both_keep_their_entries)
{
    // Whether the two saves really overlap is up to the scheduler, so a single round would show
    // little.
    constexpr int rounds = 300;
    settingsfolder settings;
    for (int round = 0; round < rounds; ++round) {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        // The scores rise by two each round, from 100000 and 100001 to 100598 and 100599. The two
        // new entries therefore beat all earlier ones, and an entry left from an earlier round
        // cannot pass for one of them.
        const record first { 100000 + 2 * round, "first" };
        const record second { 100000 + 2 * round + 1, "second" };
        // Both children read from the same pipe, and each takes one of the two bytes written to
        // it.
        const pid_t a = savingprocess(go[0], first);
        const pid_t b = savingprocess(go[0], second);
        close(go[0]);
        // Both are told at once: two bytes in one write.
        ASSERT_EQ(write(go[1], "gg", 2), 2);
        close(go[1]);
        for (pid_t pid : { a, b }) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": status " << status;
        }
        ranking saved;
        loadranking(saved);
        ASSERT_TRUE(holds(saved, first)) << "round " << round << "\n" << composeranking(saved);
        ASSERT_TRUE(holds(saved, second)) << "round " << round << "\n" << composeranking(saved);
    }
}
