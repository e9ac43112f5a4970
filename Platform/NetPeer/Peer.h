#pragma once
// Peer: one end of the multiplayer layer's connections, over ENet. It
// accepts and makes connections (a handshake carries the password, the
// peers' GUIDs and their clocks), hands received messages out one at a time,
// sends bit streams with a priority, reliability and ordering channel, keeps
// time stamps in the receiver's clock, and calls functions registered by
// name (remote procedure calls) when asked to dispatch a packet.
//
//   Peer server;
//   server.SetIncomingPassword("secret");
//   server.Startup(8, 25000);                     // 127.0.0.1:25000
//   Peer client;
//   client.Startup(1, 0);                         // any free port
//   client.Connect("127.0.0.1", 25000, "secret", 12, 500);
//   while (Packet* p = client.Receive()) { ...; client.DeallocatePacket(p); }
//
// Connections go only to 127.0.0.0/8 unless SetLoopbackOnly(false): the
// layer reaches outside servers only where a setting names them. Main
// thread only; not synchronised.

#include "Platform/NetPeer/BitStream.h"
#include "Platform/NetPeer/PeerTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace Nuvra::Net
{
class Peer;

// What a registered function receives.
struct RPCParameters
{
    const uint8_t* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    PeerGUID senderGuid;
    // The sender's time stamp in this peer's clock (milliseconds); 0 without one.
    uint64_t remoteTimestamp = 0;
    const char* functionName = nullptr;
    Peer* recipient = nullptr;
};
using RPCFunction = void (*)(RPCParameters* parameters);

// Sees every received packet before the peer hands it out, in the order the
// plug-ins were attached: it may rewrite the packet (its address, GUID and
// bytes, through Peer::ReplacePacketData) or keep it from the receiver.
class PeerPlugin
{
public:
    virtual ~PeerPlugin() = default;
    // True: the plug-in took the packet and the peer frees it.
    virtual bool OnReceive(Peer& peer, Packet& packet) = 0;
};

enum class ConnectResult
{
    Started,
    InvalidParameter,
    CannotResolveDomainName,
    AlreadyConnected,
    AttemptAlreadyInProgress,
    NotStarted,
    RefusedNonLoopback,
};

// Milliseconds of a steady clock; the clock time stamps are kept in.
uint64_t GetTimeMS();

class Peer
{
public:
    Peer();
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Opens the host on `bindAddress` (null: "127.0.0.1") and `port` (0:
    // any free port) for up to `maxConnections` connections. False, with a
    // reason in GetLastError, when it cannot.
    bool Startup(uint16_t maxConnections, uint16_t port, const char* bindAddress = nullptr);
    // Says goodbye to every connection, waits up to `blockMilliseconds` for
    // the goodbyes to be acknowledged, then closes the host.
    void Shutdown(uint32_t blockMilliseconds, uint8_t orderingChannel = 0, PacketPriority priority = LOW_PRIORITY);
    bool IsActive() const { return m_Host != nullptr; }

    // Starts a connection; its outcome arrives as a packet (14 accepted, or
    // 15, 16, 18, 22, 23 refused or failed). `attempts` x `intervalMs` bounds
    // how long the attempt may take.
    ConnectResult Connect(const char* host, uint16_t port, const char* password, uint32_t attempts,
                          uint32_t intervalMilliseconds);
    // Drops one connection, with a goodbye the other side sees as 19 when
    // `sendNotification`, else the other side sees it lost (20).
    void CloseConnection(const SystemAddress& target, bool sendNotification, uint8_t orderingChannel = 0,
                         PacketPriority priority = LOW_PRIORITY);

    // The next received message; remote procedure calls are handed out as
    // packets too (identifier 11), for DispatchRPC. Null when none waits.
    Packet* Receive();
    void DeallocatePacket(Packet* packet);
    // Gives a received packet new bytes (a copy of `data`).
    static void ReplacePacketData(Packet& packet, const uint8_t* data, uint32_t length);

    // Plug-ins stay the caller's; a plug-in attached twice sees packets once.
    void AttachPlugin(PeerPlugin* plugin);
    void DetachPlugin(PeerPlugin* plugin);
    bool HasPlugin(const PeerPlugin* plugin) const;

    // One datagram outside every connection, from this peer's own socket: it
    // opens this side's path through an address translator towards `target`.
    // The transport drops datagrams this short on arrival. False when not
    // started, the target is refused (see SetLoopbackOnly) or the send failed.
    bool SendPunchDatagram(const SystemAddress& target);

    // Sends a stream to one system, or with `broadcast` to every connected
    // system except `target`. False when not started, the stream is empty or
    // no connection reaches the target.
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, uint8_t orderingChannel,
              const SystemAddress& target, bool broadcast);
    bool Send(const uint8_t* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
              uint8_t orderingChannel, const SystemAddress& target, bool broadcast);
    // Sends one shared packet to each of `targets`; answers how many were
    // reached and, with `reached`, which (one flag per target).
    size_t Send(const uint8_t* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
                uint8_t orderingChannel, std::span<const SystemAddress> targets, std::vector<bool>* reached = nullptr);

    // While held, sends queue their messages without flushing them to the
    // socket, and the reliable ordered ones to each connection are gathered
    // per channel into one batch message (the receiving peer hands them out
    // one by one, in order); the last release sends the batches and flushes
    // once, so the many small messages of one update cost each recipient one
    // reliable message. Holds nest.
    void HoldFlush() { ++m_FlushHolds; }
    void ReleaseFlush();

    // Remote procedure calls by name. Registering a name again replaces its
    // function; null unregisters.
    void RegisterAsRemoteProcedureCall(const char* name, RPCFunction function);
    // Sends a call of `name` with `parameters` (null: none), a time stamp
    // when `includedTimestamp` is given, and `relayHeader` (null: none) in
    // front of the whole message.
    bool RPC(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
             uint8_t orderingChannel, const SystemAddress& target, bool broadcast, const uint64_t* includedTimestamp,
             const BitStream* relayHeader = nullptr);
    // The same call encoded once and sent as one shared packet to each of
    // `targets` (see the Send above for the answer).
    size_t RPC(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
               uint8_t orderingChannel, std::span<const SystemAddress> targets, const uint64_t* includedTimestamp,
               std::vector<bool>* reached = nullptr);
    // Runs the registered function of a received call message (identifier
    // 11, optionally behind a time stamp) as coming from `sender`. Null on
    // success, otherwise the reason, valid until the next dispatch.
    const char* DispatchRPC(const uint8_t* data, uint32_t length, const SystemAddress& sender);

    SystemAddress GetInternalID() const { return m_InternalAddress; }
    // This peer's address as the given connected system sees it; without a
    // connection, the unassigned address.
    SystemAddress GetExternalID(const SystemAddress& target) const;
    PeerGUID GetMyGUID() const { return m_Guid; }
    PeerGUID GetGuidFromSystemAddress(const SystemAddress& address) const;
    SystemAddress GetSystemAddressFromGuid(PeerGUID guid) const;
    uint16_t NumberOfConnections() const;
    // A finished handshake with `address` and the connection still open.
    bool IsConnectedTo(const SystemAddress& address) const;
    // Round-trip time of a connection in milliseconds, -1 without one.
    int GetLastPing(const SystemAddress& address) const;
    // Remote clock minus local clock for a connection, in milliseconds.
    int64_t GetClockDifferential(const SystemAddress& address) const;

    void SetIncomingPassword(const std::string& password) { m_IncomingPassword = password; }
    const std::string& GetIncomingPassword() const { return m_IncomingPassword; }
    // Periodic clock exchanges with every connection (every 5 s).
    void SetOccasionalPing(bool on) { m_OccasionalPing = on; }
    // This transport has no encryption to switch; kept so callers can ask.
    void DisableSecurity() { m_SecurityEnabled = false; }
    bool IsSecurityEnabled() const { return m_SecurityEnabled; }
    void SetLoopbackOnly(bool loopbackOnly) { m_LoopbackOnly = loopbackOnly; }
    // How long a connection may take from the transport's connect to the
    // end of the handshake; one that takes longer is dropped with an error
    // line, so half-open connections cannot hold every slot.
    void SetHandshakeTimeout(uint32_t milliseconds) { m_HandshakeTimeout = milliseconds; }
    uint32_t GetHandshakeTimeout() const { return m_HandshakeTimeout; }

    // Ten seconds: far longer than a handshake takes on any real link.
    static constexpr uint32_t kDefaultHandshakeTimeout = 10000;

    const std::string& GetLastError() const { return m_LastError; }

private:
    struct Connection;
    Connection* FindConnection(const SystemAddress& address) const;
    Connection* FindConnection(_ENetPeer* peer) const;
    void Service();
    void HandleConnect(_ENetPeer* peer);
    void HandleDisconnect(_ENetPeer* peer, uint32_t data);
    void HandleInternal(Connection& connection, const uint8_t* data, size_t length);
    void HandleMessage(Connection& connection, const uint8_t* data, size_t length);
    void HandleSingleMessage(Connection& connection, const uint8_t* data, size_t length);
    void SendInternal(Connection& connection, const BitStream& stream);
    // Appends a message to the connection's batch of its channel.
    void AddToBatch(Connection& connection, uint8_t channel, const uint8_t* data, uint32_t length);
    // Sends the connection's gathered batches (a batch of one as the plain message).
    void SendBatches(Connection& connection);
    // Opens a received batch: each message inside goes the way a message of
    // its own would.
    void HandleBatch(Connection& connection, const uint8_t* data, size_t length);
    void Refuse(Connection& connection, MessageID reason);
    void QueuePacket(const Connection& connection, const uint8_t* data, size_t length);
    void QueuePacket(const Connection& connection, MessageID id);
    void SendPings();
    void ExpireHandshakes();
    // Reads the socket's queued delivery errors; an attempt of ours whose
    // host answered that nothing listens on its port fails there and then.
    // True when any error was read.
    bool ReadRefusals();
    bool EncodeRPC(BitStream& message, const char* name, const BitStream* parameters,
                   const uint64_t* includedTimestamp) const;
    static uint32_t PacketFlags(PacketReliability reliability);
    bool Batches(PacketReliability reliability, uint32_t length) const;
    SystemAddress AddressOf(_ENetPeer* peer) const;

    _ENetHost* m_Host = nullptr;
    std::vector<std::unique_ptr<Connection>> m_Connections;
    std::deque<Packet*> m_Incoming;
    std::vector<PeerPlugin*> m_Plugins;
    std::map<std::string, RPCFunction, std::less<>> m_RPCs;
    std::string m_DispatchError;
    std::string m_LastError;
    std::string m_IncomingPassword;
    SystemAddress m_InternalAddress;
    PeerGUID m_Guid;
    uint16_t m_MaxConnections = 0;
    uint64_t m_LastPingTime = 0;
    uint32_t m_HandshakeTimeout = kDefaultHandshakeTimeout;
    bool m_OccasionalPing = false;
    bool m_SecurityEnabled = false;
    bool m_LoopbackOnly = true;
    int m_FlushHolds = 0;
};
} // namespace Nuvra::Net
