#include "platform/storage.h"
#include "support/settingsfolder.h"
#include "tests/fault/filebytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets or clears one environment variable while it lives.
class envvar final {
public:
    envvar(const char* name, const char* value)
        : m_name(name)
    {
        // Copied into a string, because setting the variable can make the pointer from getenv()
        // stale. Without a previous value the optional stays empty, so the destructor can tell an
        // unset variable from one set to nothing.
        if (const char* previous = std::getenv(name))
            m_previous = previous;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~envvar()
    {
        if (m_previous)
            setenv(m_name, m_previous->c_str(), 1);
        else
            unsetenv(m_name);
    }
    envvar(const envvar&) = delete;
    envvar& operator=(const envvar&) = delete;

private:
    // Just the pointer is kept, so the name has to outlive the object; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_previous;
};

struct foldercase {
    const char* config;  // XDG_CONFIG_HOME, or nullptr when unset
    const char* home;    // HOME, or nullptr when unset
    const char* folder;  // the settings folder; "" for none
};

class settings_folder : public ::testing::TestWithParam<foldercase> { };

}

TEST_P(settings_folder, follows_the_environment)
{
    const foldercase& c = GetParam();
    envvar config("XDG_CONFIG_HOME", c.config);
    envvar home("HOME", c.home);
    EXPECT_EQ(storage::settingsfolder(), fs::path(c.folder));
}

// An empty or relative XDG_CONFIG_HOME counts as unset, and .config under HOME is taken instead. A
// relative HOME is no use either, which leaves no folder.
INSTANTIATE_TEST_SUITE_P(environments, settings_folder,
    ::testing::Values(
        foldercase { "/cfg", "/home/u", "/cfg" },
        foldercase { nullptr, "/home/u", "/home/u/.config" },
        foldercase { "", "/home/u", "/home/u/.config" },
        foldercase { "relative/cfg", "/home/u", "/home/u/.config" },
        foldercase { nullptr, nullptr, "" },
        foldercase { nullptr, "relative", "" }));

TEST(storage, reads_a_whole_file_far_beyond_one_block)
{
    settingsfolder settings;
    std::string bytes(100000, 'z');
    // A NUL as the last byte shows that the content goes by its length and not as a C string.
    bytes[99999] = '\0';
    ASSERT_TRUE(storage::replacefile(settings.path() / "big", bytes).ok());
    EXPECT_EQ(storage::readfile(settings.path() / "big", bytes.size()).bytes, bytes);
}

TEST(storage, reads_no_more_than_the_limit)
{
    settingsfolder settings;
    ASSERT_TRUE(storage::replacefile(settings.path() / "long", std::string(5000, 'z')).ok());
    const storage::content start = storage::readfile(settings.path() / "long", 10);
    EXPECT_EQ(start.bytes, std::string(10, 'z'));
    EXPECT_FALSE(start.complete);
}

TEST(storage, a_pipe_in_place_of_the_file_reads_as_nothing_without_waiting)
{
    settingsfolder settings;
    const fs::path pipe = settings.path() / "pipe";
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const storage::content read = storage::readfile(pipe, 100);
    EXPECT_EQ(read.bytes, std::nullopt);
    EXPECT_EQ(read.problem.error, EINVAL);
}

TEST(storage, a_missing_file_reads_as_nothing_and_a_folder_as_a_problem)
{
    settingsfolder settings;
    const storage::content missing = storage::readfile(settings.path() / "missing", 100);
    EXPECT_EQ(missing.bytes, std::nullopt);
    // No bytes and no problem together mean that there is no file yet, which a caller can thus
    // tell from a failed read.
    EXPECT_TRUE(missing.problem.ok());
    const storage::content folder = storage::readfile(settings.path(), 100);
    EXPECT_EQ(folder.bytes, std::nullopt);
    EXPECT_EQ(folder.problem.error, EISDIR);
}

TEST(storage, what_is_no_regular_file_is_not_replaced_and_the_step_and_the_place_are_said)
{
    settingsfolder settings;
    const fs::path folder = settings.path() / "taken";
    fs::create_directories(folder / "inside");
    const fs::path pipe = settings.path() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path link = settings.path() / "link";
    fs::create_symlink(pipe, link);
    const struct {
        fs::path file;
        fs::path replaced;
        // For the link, the path reported is that of the pipe it leads to.
        int error;
    } cases[] = { { folder, folder, EISDIR }, { pipe, pipe, EINVAL }, { link, pipe, EINVAL } };
    for (const auto& c : cases) {
        const storage::result result = storage::replacefile(c.file, "bytes");
        EXPECT_FALSE(result.ok()) << c.file;
        EXPECT_STREQ(result.failed, "replace") << c.file;
        EXPECT_EQ(result.path, c.replaced) << c.file;
        EXPECT_EQ(result.error, c.error) << c.file;
    }
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_TRUE(fs::is_fifo(pipe));
    // The refused replacements left no temporary file behind, and the link is still there.
    EXPECT_EQ(namesin(settings.path()), (std::vector<std::string> { "link", "pipe", "taken" }));
}

namespace {

constexpr fs::perms owner_only = fs::perms::owner_read | fs::perms::owner_write;

// Whether another open of the file finds its lock taken: this process's own
// locks count, as flock locks each open apart.
bool lockedelsewhere(const fs::path& file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK);
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

}

// A lock taken for life is still held once the call has returned, is refused
// to a second taker, and a symbolic link in its place is not followed.
TEST(storage, a_lock_for_life_stays_held_and_follows_no_link)
{
    settingsfolder settings;
    const fs::path slot = settings.path() / "slot";
    const mode_t mask = umask(022);
    const bool locked = storage::lockforlife(slot, owner_only);
    umask(mask);
    ASSERT_TRUE(locked);
    struct stat status {};
    ASSERT_EQ(stat(slot.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(lockedelsewhere(slot));
    EXPECT_FALSE(storage::lockforlife(slot, owner_only));
    const fs::path link = settings.path() / "link";
    fs::create_symlink(settings.path() / "target", link);
    EXPECT_FALSE(storage::lockforlife(link, owner_only));
    EXPECT_FALSE(fs::exists(settings.path() / "target"));
}

// Only a file that no one holds a lock on is removed: a locked one, a
// symbolic link and a missing name stay as they are, and a pipe is not
// waited on.
TEST(storage, only_an_unlocked_file_is_removed)
{
    settingsfolder settings;
    const fs::path folder = settings.path();
    std::ofstream(folder / "free") << "run";
    std::ofstream(folder / "held") << "run";
    const int holder = open((folder / "held").c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    fs::create_symlink("free", folder / "link");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    const struct {
        const char* name;
        bool removed;
    } cases[] = { { "held", false }, { "link", false }, { "free", true }, { "pipe", true }, { "missing", false } };
    for (const auto& c : cases)
        EXPECT_EQ(storage::removeunlocked(folder / c.name), c.removed) << c.name;
    close(holder);
    EXPECT_EQ(namesin(folder), (std::vector<std::string> { "held", "link" }));
}

// A link is pointed at its target in one step, made or put in the place of
// the old one; a step that fails is named, with the system's error, the
// name stays as it was and no temporary link is left.
TEST(storage, a_link_is_pointed_in_one_step_or_left_as_it_was)
{
    settingsfolder settings;
    const fs::path folder = settings.path();
    fs::create_directories(folder / "taken" / "inside");
    const struct {
        fs::path link;
        fs::path target;
        fs::path temporary;
        const char* failed;
        int error;
    } cases[] = {
        { folder / "last", "runs/one", folder / "last.1", nullptr, 0 },
        { folder / "last", "runs/two", folder / "last.1", nullptr, 0 },
        { folder / "last", "runs/three", folder / "missing" / "last.1", "link", ENOENT },
        { folder / "taken", "runs/one", folder / "taken.1", "replace", EISDIR },
    };
    for (const auto& c : cases) {
        errno = 0;
        const char* failed = storage::pointlink(c.link, c.target, c.temporary);
        EXPECT_EQ(failed ? std::string(failed) : "", c.failed ? c.failed : "") << c.link << " to " << c.target;
        EXPECT_EQ(failed ? errno : 0, c.error) << c.link << " to " << c.target;
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.temporary))) << c.temporary;
    }
    EXPECT_EQ(fs::read_symlink(folder / "last"), "runs/two");
    EXPECT_TRUE(fs::is_directory(folder / "taken" / "inside"));
}
