// A master server of our own on 127.0.0.1: the host table of every game
// type, answering registrations, host updates, removals and host-list
// queries. Each host row it stores is printed. On request the same port
// also serves the layer's other outside servers: a NAT facilitator, a
// relaying proxy server and a connection tester that reports the given NAT
// type (0 no NAT, 1 full cone, 2 address-restricted, 3 port-restricted,
// 4 symmetric) and connects back to the port a client names.
//
//   MasterServer -port 23466 [-facilitator] [-proxy] [-tester <type>]

#include "Platform/NetPeer/LightweightDatabase.h"
#include "Platform/NetPeer/LocalServers.h"
#include "Platform/NetPeer/Peer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace
{
constexpr uint16_t kMaxHosts = 256;
constexpr auto kPollInterval = std::chrono::milliseconds(5);

std::atomic<bool> s_Stop{false};

void RequestStop(int)
{
    // Only an atomic store: safe in a signal handler.
    s_Stop.store(true, std::memory_order_relaxed);
}

struct Options
{
    uint16_t port = 0;
    bool facilitator = false;
    bool proxy = false;
    int tester = -1; // the NAT type the tester reports; -1: no tester
};

bool ParseNumber(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    bool havePort = false;
    for (int i = 1; i < argc; ++i)
    {
        long value = 0;
        if (std::strcmp(argv[i], "-port") == 0 && i + 1 < argc && ParseNumber(argv[i + 1], 1, 65535, value))
        {
            options.port = static_cast<uint16_t>(value);
            havePort = true;
            ++i;
        }
        else if (std::strcmp(argv[i], "-facilitator") == 0)
            options.facilitator = true;
        else if (std::strcmp(argv[i], "-proxy") == 0)
            options.proxy = true;
        else if (std::strcmp(argv[i], "-tester") == 0 && i + 1 < argc &&
                 ParseNumber(argv[i + 1], 0, 4, value))
        {
            options.tester = static_cast<int>(value);
            ++i;
        }
        else
            return false;
    }
    return havePort;
}

void PrintLine(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

std::string Describe(const Nuvra::Net::DatabaseRow& row)
{
    using Nuvra::Net::LightweightDatabaseServer;
    auto number = [&](size_t index) { return static_cast<long>(row.cells[index].numeric); };
    const size_t first = LightweightDatabaseServer::kOwnColumns;
    return "\"" + row.cells[first + 1].text + "\" " + std::to_string(number(first + 2)) + "/" +
           std::to_string(number(first + 3)) + " players, port " + std::to_string(number(first + 6)) +
           ", host " + row.cells[0].text + ", GUID " + row.cells[LightweightDatabaseServer::kGUIDColumn].text;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(
            stderr,
            "usage: %s -port N [-facilitator] [-proxy] [-tester T]   (N from 1 to 65535, T from 0 to 4)\n",
            argv[0]);
        return 2;
    }
    Nuvra::Net::Peer peer;
    if (!peer.Startup(kMaxHosts, options.port))
    {
        std::fprintf(stderr, "Cannot listen on 127.0.0.1:%u: %s\n", options.port,
                     peer.GetLastError().c_str());
        return 1;
    }
    std::signal(SIGINT, &RequestStop);
    std::signal(SIGTERM, &RequestStop);
    Nuvra::Net::LightweightDatabaseServer server(peer, Nuvra::Net::MasterServerHostColumns());
    server.SetRowStoredCallback(
        [](const std::string& table, const Nuvra::Net::DatabaseRow& row)
        {
            std::printf("Stored host row %u of game type '%s': %s\n", row.id, table.c_str(),
                        Describe(row).c_str());
            std::fflush(stdout);
        });
    std::unique_ptr<Nuvra::Net::LocalFacilitator> facilitator;
    std::unique_ptr<Nuvra::Net::LocalProxyServer> proxy;
    std::unique_ptr<Nuvra::Net::LocalConnectionTester> tester;
    if (options.facilitator)
        facilitator = std::make_unique<Nuvra::Net::LocalFacilitator>(peer, &PrintLine);
    if (options.proxy)
        proxy = std::make_unique<Nuvra::Net::LocalProxyServer>(peer, &PrintLine);
    if (options.tester >= 0)
        tester = std::make_unique<Nuvra::Net::LocalConnectionTester>(
            peer, static_cast<uint8_t>(options.tester), &PrintLine);
    std::printf("Master server listening on 127.0.0.1:%u%s%s", options.port,
                facilitator ? ", facilitator" : "", proxy ? ", proxy" : "");
    if (tester)
        std::printf(", connection tester (NAT type %d)", options.tester);
    std::printf("\n");
    std::fflush(stdout);
    while (!s_Stop.load(std::memory_order_relaxed))
    {
        server.Update();
        std::this_thread::sleep_for(kPollInterval);
    }
    peer.Shutdown(100);
    return 0;
}
