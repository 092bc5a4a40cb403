#include "hall/connections.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

using clock = std::chrono::steady_clock;

// A request's header and body arrive within this of its first byte; a
// connection waits this long for its next request; an answer's every write
// may wait this long for the client to take it.
constexpr std::chrono::seconds request_time { 5 };
constexpr std::chrono::seconds idle_time { 5 };
constexpr std::chrono::seconds write_time { 10 };
// Requests one connection may make before the hall closes it.
constexpr std::size_t keepalive_requests = 100;
// How often a connection waiting for its next request sees whether the hall is stopping.
constexpr std::chrono::milliseconds stop_check { 100 };
// The bytes a connection refused or ended may still have sent, read and left
// so that closing it does not reset what it was answered.
constexpr std::size_t drained_limit = 64 * 1024;

// Whether the socket is ready for the events before the time.
bool readybefore(socket_t sock, short events, clock::time_point until)
{
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - clock::now());
        pollfd watched { .fd = sock, .events = events, .revents = 0 };
        const int ready = poll(&watched, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

// The numeric address and port of a socket's end: its peer's (getpeername)
// or its own (getsockname); empty and 0 when it has none.
using namer = int (*)(int, sockaddr*, socklen_t*);
void socketaddress(namer name, socket_t sock, std::string& ip, int& port)
{
    sockaddr_storage where {};
    socklen_t length = sizeof where;
    std::array<char, NI_MAXHOST> host {};
    std::array<char, NI_MAXSERV> service {};
    ip.clear();
    port = 0;
    if (name(sock, reinterpret_cast<sockaddr*>(&where), &length) != 0
        || getnameinfo(reinterpret_cast<sockaddr*>(&where), length, host.data(), host.size(), service.data(),
               service.size(), NI_NUMERICHOST | NI_NUMERICSERV)
            != 0)
        return;
    ip = host.data();
    port = std::atoi(service.data());
}

// A connection's socket as httplib reads and writes it: reads buffered, and
// refused once the request's time is up.
class deadlinestream final : public httplib::Stream {
public:
    explicit deadlinestream(socket_t sock)
        : m_sock(sock)
    {
    }

    void setdeadline(clock::time_point deadline) { m_deadline = deadline; }
    // Whether a read was refused because the request's time was up.
    bool late() const { return m_late; }

    // Whether a request's first bytes are here, or come before the time.
    bool arrivesbefore(clock::time_point until) const { return held() || readybefore(m_sock, POLLIN, until); }

    bool is_readable() const override { return arrivesbefore(m_deadline); }
    bool is_writable() const override { return readybefore(m_sock, POLLOUT, clock::now() + write_time); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (!held()) {
            if (!is_readable()) {
                m_late = true;
                return -1;
            }
            const ssize_t got = retried([&] { return recv(m_sock, m_buffer.data(), m_buffer.size(), 0); });
            if (got <= 0)
                return got;
            m_at = 0;
            m_end = static_cast<std::size_t>(got);
        }
        const std::size_t given = std::min(size, m_end - m_at);
        std::memcpy(ptr, m_buffer.data() + m_at, given);
        m_at += given;
        return static_cast<ssize_t>(given);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        return retried([&] { return send(m_sock, ptr, size, MSG_NOSIGNAL); });
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { socketaddress(getpeername, m_sock, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { socketaddress(getsockname, m_sock, ip, port); }
    socket_t socket() const override { return m_sock; }

private:
    bool held() const { return m_at < m_end; }

    template <typename call>
    static ssize_t retried(call&& io)
    {
        ssize_t done = 0;
        while ((done = io()) < 0 && errno == EINTR) { }
        return done;
    }

    socket_t m_sock;
    clock::time_point m_deadline {};
    std::array<char, 4096> m_buffer {};
    std::size_t m_at { 0 };
    std::size_t m_end { 0 };
    bool m_late { false };
};

std::string peeraddress(socket_t sock)
{
    std::string ip;
    int port = 0;
    socketaddress(getpeername, sock, ip, port);
    return ip;
}

// Whether the connection's next request begins before it has been idle too
// long, and before the hall stops.
bool nextrequest(const deadlinestream& stream, const std::atomic<socket_t>& listening)
{
    const clock::time_point until = clock::now() + idle_time;
    while (listening != INVALID_SOCKET && clock::now() < until) {
        if (stream.arrivesbefore(std::min(until, clock::now() + stop_check)))
            return true;
    }
    return false;
}

// Reads, without waiting, what the client sent that no one will read, and
// closes the connection.
void closegently(socket_t sock)
{
    shutdown(sock, SHUT_WR);
    std::array<char, 4096> scratch {};
    for (std::size_t drained = 0; drained < drained_limit;) {
        const ssize_t got = recv(sock, scratch.data(), scratch.size(), MSG_DONTWAIT);
        if (got <= 0)
            break;
        drained += static_cast<std::size_t>(got);
    }
    close(sock);
}

// The answer to a connection the hall cannot serve now, written without waiting.
void refuse(socket_t sock, const std::string& why)
{
    const std::string body = nlohmann::json { { "error", why } }.dump();
    const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                               "Cache-Control: no-store\r\nRetry-After: "
        + std::to_string((request_time + idle_time).count()) + "\r\nConnection: close\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
    send(sock, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// A connection counted while it is served.
class admitted final {
public:
    admitted(connectioncount& open, std::string address)
        : m_open(open)
        , m_address(std::move(address))
    {
    }
    ~admitted() { m_open.release(m_address); }
    admitted(const admitted&) = delete;
    admitted& operator=(const admitted&) = delete;

private:
    connectioncount& m_open;
    std::string m_address;
};

}

std::optional<std::string> numericaddress(const std::string& text)
{
    addrinfo wanted {};
    wanted.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (getaddrinfo(text.c_str(), nullptr, &wanted, &found) != 0)
        return std::nullopt;
    std::array<char, NI_MAXHOST> host {};
    const int named = getnameinfo(found->ai_addr, found->ai_addrlen, host.data(), host.size(), nullptr, 0, NI_NUMERICHOST);
    freeaddrinfo(found);
    if (named != 0)
        return std::nullopt;
    return std::string(host.data());
}

connectioncount::connectioncount(std::size_t peraddress, std::optional<std::string> proxy)
    : m_peraddress(peraddress)
    , m_proxy(std::move(proxy))
{
}

std::optional<std::string> connectioncount::admit(const std::string& address)
{
    const std::lock_guard hold(m_lock);
    if (m_total >= connection_limit)
        return "the hall is serving all the connections it can: try again in a few seconds";
    std::size_t& mine = m_open[address];
    if (m_peraddress > 0 && mine >= m_peraddress && address != m_proxy)
        return "this address holds " + std::to_string(mine) + " connections to the hall, the most it may: "
            "try again once one has closed";
    ++mine;
    ++m_total;
    return std::nullopt;
}

void connectioncount::release(const std::string& address)
{
    const std::lock_guard hold(m_lock);
    const auto found = m_open.find(address);
    if (found == m_open.end())
        return;
    --m_total;
    if (--found->second == 0)
        m_open.erase(found);
}

boundedserver::boundedserver(std::size_t peraddress, std::optional<std::string> proxy)
    : m_open(peraddress, std::move(proxy))
{
    new_task_queue = [] { return new httplib::ThreadPool(serving_threads); };
}

bool boundedserver::process_and_close_socket(socket_t sock)
{
    const std::string address = peeraddress(sock);
    bool served = false;
    if (const std::optional<std::string> refusal = m_open.admit(address)) {
        refuse(sock, *refusal);
    } else {
        const admitted counted(m_open, address);
        served = serve(sock);
    }
    closegently(sock);
    return served;
}

bool boundedserver::serve(socket_t sock)
{
    deadlinestream stream(sock);
    bool served = false;
    for (std::size_t left = keepalive_requests; left > 0 && nextrequest(stream, svr_sock_); --left) {
        stream.setdeadline(clock::now() + request_time);
        bool closed = false;
        served = process_request(stream, left == 1, closed, nullptr);
        if (!served || closed || stream.late())
            break;
    }
    return served;
}
