// zem-hall: a shared ranking of zem where every score is proven by its run.
// It takes runs, plays each with the game's own code and lists the score
// the run really reaches, with the run there for anyone to watch; it serves
// the page too, so that one process hosts zem for a group of friends.
//
//   zem-hall --database FILE|postgresql://... [--listen HOST:PORT] [--page DIR] [--rate N]
//            [--connections N] [--trust-proxy ADDR]
//
// It listens on 127.0.0.1:8780 unless told otherwise (port 0 takes a free
// one) and says where in one line once it listens. --rate is the runs an
// address may send a minute (10; 0 for no limit); --connections the
// connections an address may hold at once (16; 0 for no limit but the
// hall's own). Behind a proxy every player comes from the proxy's address:
// --trust-proxy names it, and the rate then holds the address the proxy
// forwards for, the last of X-Forwarded-For, taken from that peer alone,
// whose connections count to no address's share. TERM and INT end it
// cleanly, with status 0; a wrong command line or a database that cannot be
// opened ends it with status 2 and one line.
#include "hall/connections.h"
#include "hall/judge.h"
#include "hall/ratelimit.h"
#include "hall/routes.h"
#include "hall/store.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

constexpr int status_usage = 2;

// The longest a run may play in its judge.
constexpr std::chrono::seconds judge_seconds { 60 };

struct options {
    std::string database;
    std::string host { "127.0.0.1" };
    int port { 8780 };
    std::optional<std::filesystem::path> page;
    int rate { 10 };
    std::size_t connections { address_connections };
    std::optional<std::string> proxy;
};

[[noreturn]] void fail(const std::string& message)
{
    std::cerr << "zem-hall: " << message << "\n";
    std::exit(status_usage);
}

[[noreturn]] void usage()
{
    fail("usage: zem-hall --database FILE|postgresql://... [--listen HOST:PORT] [--page DIR] [--rate N] "
         "[--connections N] [--trust-proxy ADDR]");
}

int readnumber(const std::string& word, int low, int high, const std::string& what)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(word, &used);
        if (used == word.size() && value >= low && value <= high)
            return value;
    } catch (const std::exception&) {
    }
    fail(what + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high));
}

std::string readaddress(const std::string& word, const std::string& what)
{
    const std::optional<std::string> address = numericaddress(word);
    if (!address)
        fail(what + " takes a numeric address, such as 127.0.0.1 or ::1");
    return *address;
}

void readlisten(const std::string& address, options& opts)
{
    const std::size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0)
        fail("--listen takes HOST:PORT, such as 127.0.0.1:8780");
    opts.host = address.substr(0, colon);
    if (opts.host.size() > 2 && opts.host.front() == '[' && opts.host.back() == ']')
        opts.host = opts.host.substr(1, opts.host.size() - 2);
    opts.port = readnumber(address.substr(colon + 1), 0, 65535, "the port of --listen");
}

options readoptions(int argc, char** argv)
{
    options opts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            usage();
        const std::string value = argv[++i];
        if (arg == "--database")
            opts.database = value;
        else if (arg == "--listen")
            readlisten(value, opts);
        else if (arg == "--page")
            opts.page = value;
        else if (arg == "--rate")
            opts.rate = readnumber(value, 0, 1000000, "--rate");
        else if (arg == "--trust-proxy")
            opts.proxy = readaddress(value, "--trust-proxy");
        else if (arg == "--connections")
            opts.connections
                = static_cast<std::size_t>(readnumber(value, 0, static_cast<int>(connection_limit), "--connections"));
        else
            usage();
    }
    if (opts.database.empty())
        usage();
    return opts;
}

// TERM and INT go to one thread, which stops the server; the others never see them.
std::thread stoponsignal(httplib::Server& server)
{
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGTERM);
    sigaddset(&endings, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);
    return std::thread([&server, endings] {
        int which = 0;
        sigwait(&endings, &which);
        server.stop();
    });
}

void servepage(httplib::Server& server, const std::filesystem::path& page)
{
    if (!std::filesystem::is_regular_file(page / "index.html"))
        fail("--page " + page.string() + " holds no index.html: build the page first (bash tools/web-build.sh)");
    server.set_mount_point("/", page.string());
}

}

int main(int argc, char** argv)
{
    const options opts = readoptions(argc, argv);
    // A judge that ends before taking its whole run must not end the hall.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<store> entries;
    try {
        entries = openstore(opts.database);
    } catch (const storegone& gone) {
        fail(gone.what());
    }
    const std::filesystem::path judgeprogram = judgebeside();
    if (access(judgeprogram.c_str(), X_OK) != 0)
        fail("no judge at " + judgeprogram.string() + ": build zem-judge beside zem-hall");
    const judge judging(judgeprogram, judge_seconds);
    ratelimit sends(opts.rate);
    hallparts parts { *entries, judging, sends, opts.proxy };

    boundedserver server(opts.connections, opts.proxy);
    // Answers go at once rather than waiting on the client's acknowledgement.
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(hall_body_limit);
    if (opts.page)
        servepage(server, *opts.page);
    addroutes(server, parts);

    const int port = opts.port == 0 ? server.bind_to_any_port(opts.host) : (server.bind_to_port(opts.host, opts.port) ? opts.port : -1);
    if (port < 0)
        fail("cannot listen on " + opts.host + ":" + std::to_string(opts.port));
    std::thread stopper = stoponsignal(server);
    std::cout << "zem-hall: listening on http://" << opts.host << ":" << port << "/" << std::endl;
    server.listen_after_bind();
    stopper.join();
    return 0;
}
