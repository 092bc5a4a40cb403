#pragma once

#include "platform/ending.h"
#include "platform/storage.h"
#include "runs/runscript.h"
#include "runs/runsfolder.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where a run is written: a file the command line names, new or an older
// run of zem that the run replaces, a new file of its own in the runs
// folder, or, where there is no folder for runs (the page), memory that
// lasts as long as the run.
struct runplace {
    enum class kind { newfile, oldrun, runsfolder, memory };
    kind what { kind::runsfolder };
    std::filesystem::path path;  // the file; for the runs folder, the folder
};

// Writes a run, as it is played, to its file in the run's text: the header
// first, then each event once the pulse it came before has run, and the end
// line when the run ends. Lines wait in memory and go to the file at most a
// second after their pulse, so a crash loses at most the last second; events
// that came after the last pulse (a name's last key in the pulse of a quit)
// end the run as a pulse of their own. A file that cannot be written, or a
// run that would grow past what a reader takes, gives one line on standard
// error and the run goes on unwritten; a file that takes only part of it
// keeps its whole pulses. An end of the program at once (a display lost,
// memory or threads run out, a quit that took too long) still writes the
// lines ready, the events after the last pulse and the end line, and makes
// a run of the runs folder the last run, without allocating. Used on the
// window's thread alone, but for that end, from any thread.
class runwriter final : endingwork {
public:
    // Starts the run's file: a new file never takes the place of another, an
    // old run is replaced in one step, and a run of the runs folder
    // becomes the last run when it ends.
    runwriter(const runplace& place, const runheader& header);
    ~runwriter();
    runwriter(const runwriter&) = delete;
    runwriter& operator=(const runwriter&) = delete;

    // An event before the pulse that comes next.
    void note(runevent event);
    // A pulse ran.
    void pulsed();
    // Whether events came after the last pulse.
    bool pending() const { return !m_coming.empty(); }
    // Whether the run is kept in memory alone, to be offered to the player.
    bool inmemory() const { return m_memory.has_value(); }
    // The run's file name.
    std::string name() const { return m_path.filename().string(); }
    // The run so far, ended after the last pulse; nothing, and why in
    // problem, when it is not written or cannot be read back.
    std::optional<std::string> sofar(storage::result& problem);

private:
    void finish() noexcept override;
    long lastpulse() const;
    std::string ending() const;
    void write(const std::string& lines);
    void flush();
    // Writes the lines to the file. Where the file takes only part of them
    // (a full disk, a limit on its size), it keeps the lines of the pulses
    // it took whole and ends with the end line of the last of them: that
    // pulse then, 0 when it holds none; nothing when it took all.
    std::optional<long> writelines(std::string_view lines) noexcept;
    // Whether the run is still being written, to its file or in memory.
    bool writing() const { return m_file.isopen() || m_memory; }
    // The run goes on unwritten.
    void stop();

    std::filesystem::path m_path;
    std::optional<runsfolder::lastlink> m_last;  // for a run of the runs folder that is written
    // The file, the pulses and the lines ready change holding holdending(),
    // which an end at once reads them under.
    storage::openfile m_file;  // open while the run is written to it
    std::optional<std::string> m_memory;  // the text of a run kept in memory
    long m_pulses { 0 };
    std::size_t m_written { 0 };  // bytes the file holds, whole lines all
    std::size_t m_length { 0 };  // of the text, the lines waiting included
    std::string m_coming;  // events before the next pulse, changed holding holdending() too
    std::string m_ready;   // lines not yet in the file
    std::chrono::steady_clock::time_point m_flushed;
};
