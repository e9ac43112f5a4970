/*
 * Answers introduction, relay and connection-test messages inside a peer's receive loop: a
 * plug-in's OnReceive returns true for a packet it has dealt with and false for one it leaves to
 * others. The facilitator keeps nothing between packets and answers within one call. The proxy
 * works from two tables, registered servers and the clients joined to them; a server must register
 * before a client can join it, and Forget clears entries when a connection ends. The tester needs
 * two packets per connect-back, so it remembers who asked until the outcome of its own attempt
 * arrives.
 */
#include "Platform/NetPeer/LocalServers.h"

#include "Platform/NetPeer/NatPunchthrough.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

namespace Nuvra::Net
{
namespace
{
// The relay headers of the proxy: identifier, complemented IPv4 address,
// port; the relayed message follows.
constexpr uint8_t kProxyInitClient = 132;
// Carries no relay header, just this one identifier byte before the message, which ForwardToServer
// skips.
constexpr uint8_t kProxyForward = 133;
constexpr uint8_t kProxyClientMessage = 134;
constexpr uint8_t kProxyServerMessage = 135;
constexpr uint8_t kProxyInitServer = 136;
constexpr uint8_t kRequestClientInit = 131;
// 1 byte of identifier + 4 of address + 2 of port, as WriteRelayHeader lays them out.
constexpr uint32_t kRelayHeaderBytes = 7;
constexpr int32_t kProxyVersion = 1;
// Longer than any password a peer accepts in its handshake.
constexpr uint64_t kMaxProxiedPassword = 256;

// Packs address and port into one map key; Forget unpacks it again, so both must change together.
// The cast comes before the shift, or the top 16 address bits would be lost. For binaryAddress
// 0x7F000001 and port 25000 (0x61A8) the key is 0x7F00000161A8. The third field of SystemAddress
// stays out, so an address rebuilt from the wire finds the same entry.
uint64_t Key(const SystemAddress& address)
{
    return static_cast<uint64_t>(address.binaryAddress) << 16 | address.port;
}

// Reads data[0], so the packet must hold at least one byte; each OnReceive rejects empty packets
// before this can be reached. Returning void lets the void handlers leave with "return
// Dropped(packet)".
void Dropped(const Packet& packet)
{
    ErrorString(FormatString("Dropped a truncated message %d from %s", packet.data[0],
                             packet.systemAddress.ToString().c_str())
                    .c_str());
}

// The proxy asks this before it looks the sender up, so that a notice about a proxied client's
// connection is not relayed to the server as if the client had sent it.
bool IsConnectionNotice(uint8_t id)
{
    return id == ID_NEW_INCOMING_CONNECTION || id == ID_DISCONNECTION_NOTIFICATION ||
           id == ID_CONNECTION_LOST || id == ID_CONNECTION_REQUEST_ACCEPTED ||
           id == ID_CONNECTION_ATTEMPT_FAILED;
}

// The identifier of a relayed message, behind its time stamp when it has one.
uint8_t InnerIdentifier(const uint8_t* data, uint32_t length)
{
    // One identifier byte and an eight-byte time, so the inner identifier sits at index 9 and
    // needs a length of at least 10. A shorter stamped message reports the stamp's own identifier.
    // The data must not be empty; both callers check that first.
    constexpr uint32_t kTimestampBytes = 9;
    return data[0] == ID_TIMESTAMP && length > kTimestampBytes ? data[kTimestampBytes] : data[0];
}

// DeliverToClient and RegisterClient complement the address again when they read one. Address
// 0x7F000001 goes out as 0x80FFFFFE.
void WriteRelayHeader(BitStream& out, uint8_t id, const SystemAddress& address)
{
    out.Write(id);
    out.Write(~address.binaryAddress);
    out.Write(address.port);
}
} // namespace

void ServeLocalServers(Peer& peer)
{
    // Packets that come out here are freed unread. On a peer shared with a
    // LightweightDatabaseServer this loop would swallow the database requests, so there its Update
    // has to do the receiving.
    while (Packet* packet = peer.Receive())
        peer.DeallocatePacket(packet);
}

LocalServer::LocalServer(Peer& peer, LocalServerLog log) : m_Peer(peer), m_Log(std::move(log))
{
    // Attached while the derived object is still under construction: the peer must not receive
    // until the constructor has finished.
    m_Peer.AttachPlugin(this);
}

LocalServer::~LocalServer()
{
    // The peer is held by reference and used here, so it has to outlive the server.
    m_Peer.DetachPlugin(this);
}

void LocalServer::Log(const EngineString& text) const
{
    // Calling an empty std::function would throw, hence the test.
    if (m_Log)
        m_Log(text.c_str());
}

// --- Facilitator ------------------------------------------------------------

bool LocalFacilitator::OnReceive(Peer& peer, Packet& packet)
{
    if (packet.length == 0 || packet.data[0] != ID_NAT_OPEN_REQUEST)
        return false;
    BitStream in(packet.data, packet.length, false);
    in.IgnoreBytes(1);
    uint64_t target = 0;
    if (!in.Read(target))
    {
        Dropped(packet);
        return true;
    }
    // The requester's answer. Each branch below sets its outcome, and the one Send at the end
    // delivers it, so a readable request gets a refusal as well as a success.
    NatOpenAnswer toClient;
    toClient.initiator = true;
    toClient.other = PeerGUID{target};
    const SystemAddress server = peer.GetSystemAddressFromGuid(PeerGUID{target});
    // Refuses a GUID with no address, one whose connection is no longer up, and a requester that
    // names itself.
    if (server == kUnassignedSystemAddress || !peer.IsConnectedTo(server) || server == packet.systemAddress)
    {
        toClient.outcome = kNatTargetNotConnected;
        Log(FormatString("Facilitator: %s asked for %llu, which is not connected",
                         packet.systemAddress.ToString().c_str(), static_cast<unsigned long long>(target)));
    }
    else
    {
        NatOpenAnswer toServer;
        toServer.outcome = kNatOpened;
        toServer.other = packet.guid;
        toServer.address = packet.systemAddress;
        BitStream serverMessage;
        toServer.Write(serverMessage);
        // The server is told first. The client hears kNatOpened, with the server's address, only
        // if this Send succeeded; otherwise it would start punching towards a server that knows
        // nothing of it.
        if (peer.Send(serverMessage, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false))
        {
            toClient.outcome = kNatOpened;
            toClient.address = server;
            Log(FormatString("Facilitator: introduced %s to %s", packet.systemAddress.ToString().c_str(),
                             server.ToString().c_str()));
        }
        else
        {
            toClient.outcome = kNatOpenFailed;
            Log(FormatString("Facilitator: could not reach %s for %s", server.ToString().c_str(),
                             packet.systemAddress.ToString().c_str()));
        }
    }
    BitStream clientMessage;
    toClient.Write(clientMessage);
    peer.Send(clientMessage, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
    return true;
}

// --- Proxy server -----------------------------------------------------------

const LocalProxyServer::RelayedServer* LocalProxyServer::FindServer(const SystemAddress& address) const
{
    // The result points into m_Servers and is invalid after a server is added or erased, so it
    // must not be kept. RegisterServer adds an address only when it is not found here, so there is
    // one entry per server.
    for (const RelayedServer& server : m_Servers)
    {
        if (server.address == address)
            return &server;
    }
    return nullptr;
}

bool LocalProxyServer::OnReceive(Peer&, Packet& packet)
{
    if (packet.length == 0)
        return false;
    const uint8_t id = packet.data[0];
    if (id == ID_DISCONNECTION_NOTIFICATION || id == ID_CONNECTION_LOST)
    {
        // Clears the tables but leaves the notice to the other plug-ins, which may track the same
        // connection.
        Forget(packet.systemAddress);
        return false;
    }
    if (IsConnectionNotice(id))
        return false;
    if (id == kProxyInitServer)
    {
        RegisterServer(packet);
        return true;
    }
    if (id == kProxyInitClient)
    {
        RegisterClient(packet);
        return true;
    }
    // A registered server is handled before the client lookup: its kProxyClientMessage goes to a
    // client, and its other messages are left alone, not relayed.
    if (FindServer(packet.systemAddress) != nullptr)
    {
        if (id != kProxyClientMessage)
            return false;
        DeliverToClient(packet);
        return true;
    }
    const auto client = m_Clients.find(Key(packet.systemAddress));
    if (client == m_Clients.end())
        return false;
    // A forwarded message loses its header; anything else a proxied client
    // sends (its calls among them) is for its server as it stands.
    ForwardToServer(packet, client->second, id == kProxyForward ? 1 : 0);
    return true;
}

void LocalProxyServer::RegisterServer(const Packet& packet)
{
    BitStream in(packet.data, packet.length, false);
    in.IgnoreBytes(1);
    int32_t version = 0;
    if (!in.Read(version))
        return Dropped(packet);
    // Stays 0 when no port is left, and 0 is sent as the refusal. A server that registers again
    // gets its earlier port back and uses up no new one.
    uint16_t relayPort = 0;
    if (const RelayedServer* known = FindServer(packet.systemAddress))
        relayPort = known->relayPort;
    else if (m_NextRelayPort < kMaxRelayPorts)
    {
        // With the proxy on port 23466 the first server gets 23467 and the 64th 23530. The counter
        // only rises; Forget does not hand a number back.
        relayPort = static_cast<uint16_t>(m_Peer.GetInternalID().port + 1 + m_NextRelayPort++);
        m_Servers.push_back({packet.systemAddress, relayPort});
    }
    BitStream answer;
    answer.Write(kProxyInitServer);
    answer.Write(kProxyVersion);
    answer.Write(relayPort);
    m_Peer.Send(answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
    Log(relayPort != 0 ? FormatString("Proxy: relaying for server %s on port %u",
                                      packet.systemAddress.ToString().c_str(), relayPort)
                       : FormatString("Proxy: no relay port left for server %s",
                                      packet.systemAddress.ToString().c_str()));
}

void LocalProxyServer::RegisterClient(const Packet& packet)
{
    BitStream in(packet.data, packet.length, false);
    in.IgnoreBytes(1);
    int32_t proxyVersion = 0, networkVersion = 0;
    uint32_t complemented = 0;
    uint16_t port = 0;
    bool hasPassword = false, useNat = false;
    // The reads follow the wire order and stop at the first that fails, so no later field is taken
    // from the wrong position.
    if (!in.Read(proxyVersion) || !in.Read(complemented) || !in.Read(port) || !in.Read(hasPassword))
        return Dropped(packet);
    if (hasPassword)
    {
        // The cap is tested before the multiplication: with length at most 256 the product is at
        // most 2048 bits, while an unchecked 64-bit length could overflow and pass the comparison.
        uint64_t length = 0;
        // The length is checked against what is left before it sizes anything.
        if (!in.Read(length) || length > kMaxProxiedPassword || length * 8 > in.GetNumberOfUnreadBits())
            return Dropped(packet);
        std::string password(static_cast<size_t>(length), '\0');
        // Also moves the stream on to the NAT flag and network version behind the password.
        in.ReadBytes(password.data(), password.size());
    }
    if (!in.Read(useNat) || !in.Read(networkVersion))
        return Dropped(packet);
    const SystemAddress asked{~complemented, port, 0xFFFF};
    // A client names the server itself or the relay port it was given.
    const RelayedServer* server = FindServer(asked);
    for (const RelayedServer& candidate : m_Servers)
    {
        if (server == nullptr && candidate.relayPort == port &&
            (asked.binaryAddress == m_Peer.GetInternalID().binaryAddress || asked.IsLoopback()))
            server = &candidate;
    }
    if (server == nullptr)
    {
        Log(FormatString("Proxy: %s asked for %s, which is not relayed here",
                         packet.systemAddress.ToString().c_str(), asked.ToString().c_str()));
        m_Peer.CloseConnection(packet.systemAddress, true);
        return;
    }
    // From here on the client's messages are relayed and DeliverToClient accepts this server's
    // replies to it. A client that asks again is moved to the newly named server.
    m_Clients[Key(packet.systemAddress)] = server->address;
    BitStream request;
    // The header tells the server which client the request is for; the client's network version is
    // passed on unchanged.
    WriteRelayHeader(request, kProxyServerMessage, packet.systemAddress);
    request.Write(kRequestClientInit);
    request.Write(kProxyVersion);
    request.Write(networkVersion);
    m_Peer.Send(request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server->address, false);
    Log(FormatString("Proxy: client %s joins server %s", packet.systemAddress.ToString().c_str(),
                     server->address.ToString().c_str()));
}

void LocalProxyServer::ForwardToServer(const Packet& packet, const SystemAddress& server, uint32_t skip)
{
    // Something must remain after the skipped bytes: a kProxyForward of length 1 is dropped. One
    // of length 5 loses its identifier and leaves as 7 + 4 = 11 bytes.
    if (packet.length <= skip)
        return Dropped(packet);
    BitStream relayed;
    WriteRelayHeader(relayed, kProxyServerMessage, packet.systemAddress);
    relayed.WriteBytes(packet.data + skip, packet.length - skip);
    m_Peer.Send(relayed, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
    ++m_Relayed;
    Log(FormatString("Proxy: message %d from client %s to server %s",
                     InnerIdentifier(packet.data + skip, packet.length - skip),
                     packet.systemAddress.ToString().c_str(), server.ToString().c_str()));
}

void LocalProxyServer::DeliverToClient(const Packet& packet)
{
    BitStream in(packet.data, packet.length, false);
    in.IgnoreBytes(1);
    uint32_t complemented = 0;
    uint16_t port = 0;
    // A bare header with no message behind it is dropped too, which keeps the length subtraction
    // below above zero.
    if (!in.Read(complemented) || !in.Read(port) || packet.length <= kRelayHeaderBytes)
        return Dropped(packet);
    const SystemAddress client{~complemented, port, 0xFFFF};
    // A server reaches only its own clients through us.
    const auto known = m_Clients.find(Key(client));
    if (known == m_Clients.end() || !(known->second == packet.systemAddress))
    {
        Log(FormatString("Proxy: server %s named %s, which is not its client",
                         packet.systemAddress.ToString().c_str(), client.ToString().c_str()));
        return;
    }
    // The client receives the message without the header: 20 bytes from the server become 13.
    m_Peer.Send(packet.data + kRelayHeaderBytes, packet.length - kRelayHeaderBytes, HIGH_PRIORITY,
                RELIABLE_ORDERED, 0, client, false);
    // Counts both directions, but not the join requests and goodbyes the proxy writes itself.
    ++m_Relayed;
    Log(FormatString("Proxy: message %d from server %s to client %s",
                     InnerIdentifier(packet.data + kRelayHeaderBytes, packet.length - kRelayHeaderBytes),
                     packet.systemAddress.ToString().c_str(), client.ToString().c_str()));
}

void LocalProxyServer::Forget(const SystemAddress& address)
{
    // The address may be a client, a server or neither. A leaving client costs one entry; a
    // leaving server takes all its clients with it.
    const auto client = m_Clients.find(Key(address));
    if (client != m_Clients.end())
    {
        // Its server sees the client leave as a relayed goodbye.
        BitStream goodbye;
        WriteRelayHeader(goodbye, kProxyServerMessage, address);
        goodbye.Write(static_cast<uint8_t>(ID_DISCONNECTION_NOTIFICATION));
        m_Peer.Send(goodbye, HIGH_PRIORITY, RELIABLE_ORDERED, 0, client->second, false);
        Log(FormatString("Proxy: client %s left server %s", address.ToString().c_str(),
                         client->second.ToString().c_str()));
        m_Clients.erase(client);
        return;
    }
    if (FindServer(address) == nullptr)
        return;
    for (auto it = m_Clients.begin(); it != m_Clients.end();)
    {
        if (it->second == address)
        {
            // Reverses Key: 0x7F00000161A8 gives address 0x7F000001 and port 25000.
            m_Peer.CloseConnection(SystemAddress{static_cast<uint32_t>(it->first >> 16),
                                                 static_cast<uint16_t>(it->first & 0xFFFF), 0xFFFF},
                                   true);
            // erase returns the next entry; advancing the erased iterator would be undefined.
            it = m_Clients.erase(it);
        }
        else
            ++it;
    }
    // The address must not refer into m_Servers, since erase_if moves elements while the lambda
    // still compares against it. OnReceive passes the packet's own.
    std::erase_if(m_Servers, [&](const RelayedServer& server) { return server.address == address; });
    Log(FormatString("Proxy: server %s left", address.ToString().c_str()));
}

// --- Connection tester --------------------------------------------------------

bool LocalConnectionTester::OnReceive(Peer& peer, Packet& packet)
{
    if (packet.length == 0)
        return false;
    const uint8_t id = packet.data[0];
    // The map is keyed by the address being tested, not by the client that asked. Only an outcome
    // of the attempt ends the entry; another message from that address falls through to the checks
    // below.
    const auto pending = m_ConnectingBack.find(Key(packet.systemAddress));
    if (pending != m_ConnectingBack.end() &&
        (id == ID_CONNECTION_REQUEST_ACCEPTED || id == ID_CONNECTION_ATTEMPT_FAILED ||
         id == ID_NO_FREE_INCOMING_CONNECTIONS || id == ID_INVALID_PASSWORD || id == ID_CONNECTION_BANNED ||
         id == ID_ALREADY_CONNECTED))
    {
        // Copied because erasing the entry destroys pending->second.
        const SystemAddress requester = pending->second;
        m_ConnectingBack.erase(pending);
        if (id == ID_CONNECTION_REQUEST_ACCEPTED)
        {
            // The connection itself was the answer.
            peer.CloseConnection(packet.systemAddress, true);
            Log(FormatString("Tester: connected back to %s, reachable",
                             packet.systemAddress.ToString().c_str()));
        }
        else
        {
            // A refusal such as a wrong password or a full peer is reported the same way as no
            // reply at all.
            const uint8_t unreachable = ID_TESTER_CONNECT_BACK_UNREACHABLE;
            peer.Send(&unreachable, 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0, requester, false);
            Log(FormatString("Tester: %s cannot be connected to, told %s",
                             packet.systemAddress.ToString().c_str(), requester.ToString().c_str()));
        }
        return true;
    }
    if (id == ID_NAT_TYPE_DETECTION_REQUEST)
    {
        const uint8_t answer[2] = {ID_NAT_TYPE_DETECTION_RESULT, m_NatType};
        peer.Send(answer, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
        Log(FormatString("Tester: NAT type %u reported to %s", m_NatType,
                         packet.systemAddress.ToString().c_str()));
        return true;
    }
    if (id != ID_TESTER_CONNECT_BACK_REQUEST)
        return false;
    BitStream in(packet.data, packet.length, false);
    in.IgnoreBytes(1);
    int32_t port = 0;
    if (!in.Read(port))
    {
        Dropped(packet);
        return true;
    }
    // Combines the address the request came from with the port it names. The cast may cut the
    // port, 70000 becoming 4464, but the range check on the uncut value comes before Connect, so a
    // cut port is never tried.
    const SystemAddress target{packet.systemAddress.binaryAddress, static_cast<uint16_t>(port), 0xFFFF};
    const bool started = port > 0 && port <= 0xFFFF &&
                         peer.Connect(target.ToString(false).c_str(), target.port, "", kConnectBackAttempts,
                                      kConnectBackInterval) == ConnectResult::Started;
    if (!started)
    {
        const uint8_t unreachable = ID_TESTER_CONNECT_BACK_UNREACHABLE;
        peer.Send(&unreachable, 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
        Log(FormatString("Tester: cannot connect back to port %d of %s", port,
                         packet.systemAddress.ToString().c_str()));
        return true;
    }
    // Recorded only once the attempt has started, since a failed start has already been answered
    // above. The outcome comes as a later packet from the target and is matched at the top of this
    // method.
    m_ConnectingBack[Key(target)] = packet.systemAddress;
    Log(FormatString("Tester: connecting back to %s for %s", target.ToString().c_str(),
                     packet.systemAddress.ToString().c_str()));
    return true;
}
} // namespace Nuvra::Net
