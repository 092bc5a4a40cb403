#pragma once

// The hall's HTTP server with its connections bounded, so that slow or
// stalled clients cannot take every thread that serves: a request's header
// and body must arrive within a few seconds of its first byte, an idle
// connection is closed after a few seconds more, one address holds at most
// a share of the connections at once (a trusted proxy, which speaks for
// many players, excepted), and past the cap for all addresses a connection
// is answered 503 at once.
#include <httplib.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

// The connections the hall serves at once, from every address together, and
// the threads that serve them: a few more than the cap, so that a
// connection past it is refused at once.
constexpr std::size_t connection_limit = 48;
constexpr std::size_t serving_threads = 64;
// The connections one address may hold at once unless told otherwise.
constexpr std::size_t address_connections = 16;

// An address as the hall writes its peers' (the numeric form, "::1" for
// any spelling of it), or nothing when the text is no address.
std::optional<std::string> numericaddress(const std::string& text);

// The connections open now, by address.
class connectioncount final {
public:
    // At most peraddress from one address but the proxy; 0 for no limit
    // but the hall's own.
    connectioncount(std::size_t peraddress, std::optional<std::string> proxy);

    // Counts a connection from the address when it may be served: then
    // nothing; else the line it is refused with.
    std::optional<std::string> admit(const std::string& address);
    // The connection admitted from the address has closed.
    void release(const std::string& address);

private:
    std::size_t m_peraddress;
    std::optional<std::string> m_proxy;
    std::mutex m_lock;
    std::map<std::string, std::size_t> m_open;
    std::size_t m_total { 0 };
};

class boundedserver final : public httplib::Server {
public:
    boundedserver(std::size_t peraddress, std::optional<std::string> proxy);

private:
    bool process_and_close_socket(socket_t sock) override;
    // Serves the connection's requests, one after another, while it stays open.
    bool serve(socket_t sock);

    connectioncount m_open;
};
