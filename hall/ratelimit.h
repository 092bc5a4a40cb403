#pragma once

// How many runs one address may send: at most a number in any minute.
// Each hall counts the sends it saw itself, in memory.
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

class ratelimit final {
public:
    using clock = std::chrono::steady_clock;

    // At most this many a minute; 0 for no limit.
    explicit ratelimit(int perminute);

    // Counts a send from the address at that time, when it is allowed:
    // then zero; else the seconds until it would be.
    int take(const std::string& address, clock::time_point now = clock::now());

private:
    void forgetidle(clock::time_point now);

    int m_perminute;
    std::mutex m_lock;
    std::unordered_map<std::string, std::deque<clock::time_point>> m_sends;
    clock::time_point m_swept {};
};
