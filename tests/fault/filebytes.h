#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The exact bytes of a file; empty when it cannot be read.
inline std::string filebytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
