#pragma once

#include <array>
#include <cstddef>

// Where the C library's random sequence stands, kept while the object lives
// and put back when it goes: whatever draws numbers meanwhile leaves the
// sequence as it was.
class randomstate final {
public:
    randomstate();
    ~randomstate();
    randomstate(const randomstate&) = delete;
    randomstate& operator=(const randomstate&) = delete;

    // Room for the state of the sequence, on every platform.
    static constexpr std::size_t room = 160;

private:
    alignas(8) std::array<unsigned char, room> m_saved {};
};
