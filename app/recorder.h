#pragma once

#include "app/runscript.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// Writes a run, as it is played, to its file in the run's text: the header
// first, then each event once the pulse it came before has run, and the end
// line when the run ends. Lines wait in memory and go to the file at most a
// second after their pulse, so a crash loses at most the last second; what
// came after the last pulse changed no pulse and is left out. A file that
// cannot be written gives one line on standard error and the run goes on
// unrecorded. Used on the window's thread alone.
class recorder final {
public:
    // Starts the file anew: replace puts a new file in the place of the old
    // one, so that a run started meanwhile keeps its own file whole;
    // otherwise the file is emptied and written over.
    recorder(std::filesystem::path file, bool replace, const runheader& header);
    ~recorder();
    recorder(const recorder&) = delete;
    recorder& operator=(const recorder&) = delete;

    // An event before the pulse that comes next.
    void note(runevent event);
    // A pulse ran.
    void pulsed();

private:
    void write(const std::string& lines);
    void flush();

    std::filesystem::path m_path;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file;
    long m_pulses { 0 };
    std::string m_coming;  // events before the next pulse
    std::string m_ready;   // lines not yet in the file
    std::chrono::steady_clock::time_point m_flushed;
};
