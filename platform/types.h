#pragma once

#include <cstdint>

// The fixed-width integer names the game's code is written in.
using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;

// Time in microseconds.
using bigtime_t = std::int64_t;

// Message codes, four characters packed into one word.
constexpr uint32 B_QUIT_REQUESTED = 0x5F515251;   // '_QRQ': the application quits
constexpr uint32 B_ABOUT_REQUESTED = 0x5F414252;  // '_ABR': the application shows its About window
constexpr uint32 B_WINDOW_QUIT_REQUESTED = 0x5F575152;  // '_WQR': a window asked to close
