#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The calls that a save makes into the C library, seen one by one and made
// to fail or to end the process, as a failing disk or a power cut would. A
// test program links with -Wl,--wrap for each of them (open, mkostemp,
// read, write, fsync, fchmod, fchown, close, rename, link, flock).
//
// Only calls of the thread that called watch() count, and only those on
// files inside the watched folder and on the descriptors opened there. Each
// is named by what it does and the file's name: "write .zem.dat.XXXXXX"
// (the temporary file by its pattern, whatever name it got).
namespace syscalls {

// Starts counting the calls on the folder's files.
void watch(const std::filesystem::path& folder);
// Stops counting; the calls seen since watch(), in order.
std::vector<std::string> stop();

// While watched, writes put at most this many bytes down per call, so that
// a save makes several writes, as a disk that is filling up makes it.
void shortwrites(std::size_t bytes);
// The call with this index (from 0) fails with this error number instead of
// being made.
void failat(std::size_t index, int error);
// The process is killed by SIGKILL at the call with this index, before it
// is made or after it returns.
void killat(std::size_t index, bool after);
// Whether the call asked for was reached.
bool fired();
// Once the first call of this name (as stop() lists it) has returned, the
// action runs, its own calls not counted: another program's step made
// between two of the save's.
void after(const std::string& call, std::function<void()> action);

}
