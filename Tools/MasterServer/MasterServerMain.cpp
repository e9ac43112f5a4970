// A master server of our own on 127.0.0.1: the host table of every game
// type, answering registrations, host updates, removals and host-list
// queries. Each host row it stores is printed.
//
//   MasterServer -port 23466

#include "Platform/NetPeer/LightweightDatabase.h"
#include "Platform/NetPeer/Peer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

bool ParsePort(int argc, char** argv, uint16_t& port)
{
    if (argc != 3 || std::strcmp(argv[1], "-port") != 0)
        return false;
    char* end = nullptr;
    const long value = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || value < 1 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

std::string Describe(const Nuvra::Net::DatabaseRow& row)
{
    using Nuvra::Net::LightweightDatabaseServer;
    auto number = [&](size_t index) { return static_cast<long>(row.cells[index].numeric); };
    const size_t first = LightweightDatabaseServer::kOwnColumns;
    return "\"" + row.cells[first + 1].text + "\" " + std::to_string(number(first + 2)) + "/" +
           std::to_string(number(first + 3)) + " players, port " + std::to_string(number(first + 6)) + ", host " +
           row.cells[0].text + ", GUID " + row.cells[LightweightDatabaseServer::kGUIDColumn].text;
}
} // namespace

int main(int argc, char** argv)
{
    uint16_t port = 0;
    if (!ParsePort(argc, argv, port))
    {
        std::fprintf(stderr, "usage: %s -port N   (N from 1 to 65535)\n", argv[0]);
        return 2;
    }
    Nuvra::Net::Peer peer;
    if (!peer.Startup(kMaxHosts, port))
    {
        std::fprintf(stderr, "Cannot listen on 127.0.0.1:%u: %s\n", port, peer.GetLastError().c_str());
        return 1;
    }
    std::signal(SIGINT, &RequestStop);
    std::signal(SIGTERM, &RequestStop);
    Nuvra::Net::LightweightDatabaseServer server(peer, Nuvra::Net::MasterServerHostColumns());
    server.SetRowStoredCallback([](const std::string& table, const Nuvra::Net::DatabaseRow& row) {
        std::printf("Stored host row %u of game type '%s': %s\n", row.id, table.c_str(), Describe(row).c_str());
        std::fflush(stdout);
    });
    std::printf("Master server listening on 127.0.0.1:%u\n", port);
    std::fflush(stdout);
    while (!s_Stop.load(std::memory_order_relaxed))
    {
        server.Update();
        std::this_thread::sleep_for(kPollInterval);
    }
    peer.Shutdown(100);
    return 0;
}
