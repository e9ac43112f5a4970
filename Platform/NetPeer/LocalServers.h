#pragma once
// The three outside servers of the multiplayer layer, ours, for a local
// set-up: a facilitator that introduces a client to a server both connected
// to it (NAT punch-through), a proxy server that relays every message
// between a server and its proxied clients, and a connection tester that
// reports a chosen NAT type or connects back to the port a client names.
// Each is a plug-in of a listening peer and takes the messages that are its
// own; connection notices pass on to the others, so one peer can serve a
// master server and all three.
//
//   Peer peer;  peer.Startup(64, 23466);
//   LocalFacilitator facilitator(peer);   // attaches itself
//   LocalProxyServer proxy(peer);
//   LocalConnectionTester tester(peer, 3);
//   ServeLocalServers(peer);              // every frame: takes what arrived
//
// Every message is network input: lengths, counts and addresses are
// checked against the bytes left before anything is sized from them.
// Main thread only.

#include "Platform/NetPeer/Peer.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Net
{
// The identifiers the tester and its clients exchange, beside the layer's
// 253 (connect back to this port) and 254 (could not).
enum TesterMessageID : uint8_t
{
    ID_NAT_TYPE_DETECTION_REQUEST = 107,
    ID_NAT_TYPE_DETECTION_RESULT = 108,
    ID_TESTER_CONNECT_BACK_REQUEST = 253,
    ID_TESTER_CONNECT_BACK_UNREACHABLE = 254,
};

// Where each server says what it did; null: silent.
using LocalServerLog = std::function<void(const char*)>;

// Takes every waiting packet of the peer (the plug-ins see them first).
void ServeLocalServers(Peer& peer);

// What the three servers share: attached to their peer for their lifetime,
// and a line for each thing they do.
class LocalServer : public PeerPlugin
{
public:
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

protected:
    LocalServer(Peer& peer, LocalServerLog log);
    ~LocalServer() override;
    void Log(const EngineString& text) const;

    Peer& m_Peer;
    LocalServerLog m_Log;
};

class LocalFacilitator : public LocalServer
{
public:
    explicit LocalFacilitator(Peer& peer, LocalServerLog log = nullptr) : LocalServer(peer, std::move(log)) {}

    bool OnReceive(Peer& peer, Packet& packet) override;
};

class LocalProxyServer : public LocalServer
{
public:
    explicit LocalProxyServer(Peer& peer, LocalServerLog log = nullptr) : LocalServer(peer, std::move(log)) {}

    bool OnReceive(Peer& peer, Packet& packet) override;

    // Relay ports handed to servers start above the proxy's own port; with
    // every port given out a server is answered 0.
    static constexpr uint16_t kMaxRelayPorts = 64;
    size_t GetServerCount() const { return m_Servers.size(); }
    size_t GetClientCount() const { return m_Clients.size(); }
    uint64_t GetRelayedCount() const { return m_Relayed; }

private:
    struct RelayedServer
    {
        SystemAddress address;
        uint16_t relayPort = 0;
    };
    const RelayedServer* FindServer(const SystemAddress& address) const;
    void RegisterServer(const Packet& packet);
    void RegisterClient(const Packet& packet);
    void ForwardToServer(const Packet& packet, const SystemAddress& server, uint32_t skip);
    void DeliverToClient(const Packet& packet);
    void Forget(const SystemAddress& address);

    std::vector<RelayedServer> m_Servers;
    std::map<uint64_t, SystemAddress> m_Clients; // client (address and port) -> its server
    uint16_t m_NextRelayPort = 0;
    uint64_t m_Relayed = 0;
};

class LocalConnectionTester : public LocalServer
{
public:
    // `natType` is the NAT type detection's answer byte (0 no NAT, 1 full
    // cone, 2 address-restricted, 3 port-restricted, 4 symmetric).
    LocalConnectionTester(Peer& peer, uint8_t natType, LocalServerLog log = nullptr)
        : LocalServer(peer, std::move(log)), m_NatType(natType)
    {
    }

    bool OnReceive(Peer& peer, Packet& packet) override;

    // A connect-back gives up after this many attempts this far apart.
    static constexpr uint32_t kConnectBackAttempts = 4;
    static constexpr uint32_t kConnectBackInterval = 250;

private:
    uint8_t m_NatType;
    std::map<uint64_t, SystemAddress> m_ConnectingBack; // target -> the client that asked
};
} // namespace Nuvra::Net
