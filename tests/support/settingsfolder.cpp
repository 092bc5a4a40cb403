/*
 * Makes a uniquely named temporary folder and points XDG_CONFIG_HOME at it, then puts the earlier
 * value back, or unsets the variable if there was none. The variable belongs to the whole process,
 * so nested objects must go in reverse order.
 */
#include "support/settingsfolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

settingsfolder::settingsfolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zem-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary settings folder");
    m_path = pattern;
    if (const char* previous = std::getenv("XDG_CONFIG_HOME")) {
        m_previous = previous;
        m_hadprevious = true;
    }
    setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
}

settingsfolder::~settingsfolder()
{
    if (m_hadprevious)
        setenv("XDG_CONFIG_HOME", m_previous.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    // A test may have taken the owner's rights away, and the removal needs them.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void settingsfolder::writeranking(const std::string& bytes) const
{
    std::filesystem::create_directories(rankingfile().parent_path());
    std::ofstream(rankingfile(), std::ios::binary) << bytes;
}
