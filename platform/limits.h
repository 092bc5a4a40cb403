#pragma once

// What a program needs of the machine: its three standard files, and enough
// memory, threads and descriptors. Running out of one of them ends the
// program with one line that names it and status 2, never with an abort or
// with a line that blames something else; a run being recorded still gets
// its end line.

// First of all, before anything is written: a write to a pipe whose reader
// is gone, or past the size a file may grow to (ulimit -f), fails with an
// error (EPIPE, EFBIG) that the writer answers, instead of ending the program
// with a signal.
void ignorewritesignals();

// Then, before anything opens a file or a connection: each of
// standard input, output and error that is closed is opened on /dev/null, so
// that no file or connection the program opens takes its number and gets the
// lines meant for it. Says which of them were closed.
struct standardfiles {
    bool input { false };
    bool output { false };
    bool error { false };
};
standardfiles openstandardfiles();

// The program's name in the lines below, and from here on an exception that
// nobody catches and that says something ran out (memory, a thread, a
// descriptor) ends the program with that line.
void endonexhaustion(const char* program);

// Ends the program with the line of what ran out when the error (an errno
// value) says that something did; returns otherwise.
void endifexhausted(int error);

// Ends the program with the line of what ran out when the program has too
// little memory or too few descriptors left for its next step; called before
// a failure of that step is put down to anything else.
void endifshort();

// Whether the program can still map this many bytes of memory.
bool roomfor(unsigned long bytes);
// What endifshort asks for, and what the program makes sure of before a
// step that prints something else when its memory runs out: the faces'
// lookup takes half a megabyte with the font cache.
constexpr unsigned long memory_headroom = 4ul << 20;
