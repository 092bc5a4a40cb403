#pragma once

#include <optional>
#include <string>

// What the words after the program's name ask for. A new option is a field
// here and a row in the option table of commandline.cpp.
struct commandline {
    bool help { false };
    bool version { false };
    std::optional<std::string> runfile; // the file to write the run in
    bool unwritten { false };           // the run is not written
    std::optional<std::string> watch;   // the run to watch: a file, or a link that carries it
    std::optional<std::string> share;   // the run whose link to print
    std::optional<std::string> pageaddress;  // the page's address the link starts with
    std::optional<int> watchrank;       // the ranking's place, 1 to 10, whose run to watch
    std::optional<std::string> wrong;   // why the words are refused
};

commandline readcommandline(int argc, const char* const* argv);

// Prints what the command line asks to see: the usage or the version on
// standard output, or, for a word that is no option, the usage on standard
// error. Gives the status to exit with when the game is not to start: 0, 2
// for words that are refused, 1 when standard output cannot be written.
std::optional<int> answercommandline(const commandline& line);
