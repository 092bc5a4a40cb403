/*
 * Keeps a sliding one-minute window of send times per address: a send is recorded when the window
 * has room, and otherwise answered with the wait. One mutex covers the map and the time of the
 * last sweep.
 */
#include "hall/ratelimit.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr auto window = std::chrono::minutes(1);

void dropold(std::deque<ratelimit::clock::time_point>& sends, ratelimit::clock::time_point now)
{
    while (!sends.empty() && now - sends.front() >= window)
        sends.pop_front();
}

}

ratelimit::ratelimit(int perminute)
    : m_perminute(perminute)
{
}

int ratelimit::take(const std::string& address, clock::time_point now)
{
    if (m_perminute <= 0)
        return 0;
    std::lock_guard guard(m_lock);
    // The sweep may erase this address's own queue, so it must run before the reference to it is
    // taken.
    forgetidle(now);
    std::deque<clock::time_point>& sends = m_sends[address];
    dropold(sends, now);
    if (sends.size() < static_cast<std::size_t>(m_perminute)) {
        sends.push_back(now);
        return 0;
    }
    // The oldest send leaves first: sent at 0 s and asked at 20.5 s, 39.5 s remain, rounded up to
    // 40.
    const auto wait = std::chrono::ceil<std::chrono::seconds>(sends.front() + window - now);
    return std::max(1, static_cast<int>(wait.count()));
}

// Once a minute, the addresses that sent nothing in the last one are forgotten.
void ratelimit::forgetidle(clock::time_point now)
{
    if (now - m_swept < window)
        return;
    m_swept = now;
    for (auto item = m_sends.begin(); item != m_sends.end();) {
        dropold(item->second, now);
        item = item->second.empty() ? m_sends.erase(item) : std::next(item);
    }
}
