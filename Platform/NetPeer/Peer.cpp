/*
 * Runs a message layer over one ENet host: it opens and closes connections, performs its own
 * handshake on a reserved channel, and queues what arrives as packets. Receive drives everything:
 * once the queue is empty it calls Service, which turns ENet events into state changes and queued
 * packets, then offers each packet to the plug-ins before the caller gets it. Send and RPC go out
 * at once, or gather in per-connection batches while the flush is held. The methods share the
 * connection list, the packet queue and the host without a lock, so calls on one Peer must not
 * overlap.
 */
#include "Platform/NetPeer/Peer.h"

#include "Platform/NetPeer/StringCompressor.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstring>
#include <arpa/inet.h>
#include <cerrno>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

namespace Nuvra::Net
{
namespace
{
// Ordering channels 0-31 carry the layer's messages; the last one carries
// the peer's own handshake and clock messages.
constexpr uint8_t kInternalChannel = kOrderingChannels;
// Both the host and each outgoing connect are created with this count, so the internal channel
// exists on either side. Send takes the caller's channel modulo kOrderingChannels and so can't
// reach it.
constexpr size_t kChannelCount = kOrderingChannels + 1;
// Extra ENet peer slots, so that a full host can still answer "no free
// connections" instead of staying silent.
constexpr size_t kSpareSlots = 4;
// The goodbye's data: a connection closed with it was closed on purpose.
constexpr uint32_t kGoodbye = 1;
// Milliseconds, compared with GetTimeMS.
constexpr uint64_t kOccasionalPingInterval = 5000;
// EncodeRPC and DispatchRPC pass the same limit to the string coder; change it for both ends
// together.
constexpr uint32_t kMaxFunctionName = 256;
// A batch is sent once it would grow past this, and a longer message goes
// on its own: ENet splits large packets into fragments, and one lost
// fragment holds back everything behind it.
constexpr size_t kMaxBatchBytes = 16 * 1024;
// The length is written low byte first by AddToBatch and read the same way by HandleBatch.
constexpr size_t kBatchLengthBytes = 4;
constexpr uint32_t kMaxPassword = 256;

// First byte of each message on the internal channel. The values travel on the wire, so both ends
// must agree on them.
enum InternalMessage : uint8_t
{
    kHello = 1,    // connector: GUID, time, password
    kWelcome = 2,  // acceptor: GUID, echoed time, own time, the connector's address as seen
    kRefuse = 3,   // acceptor: the identifier the connector reports
    kClockPing = 4,
    kClockPong = 5,
};

// The identifiers only this peer raises (connection outcomes, goodbyes,
// NAT results, pings): arriving from the wire they are a sender pretending
// to be the transport, and would end a player whose connection stays open
// or make this side connect out.
bool IsTransportIdentifier(uint8_t id)
{
    switch (id)
    {
    case ID_PING:
    // HandleMessage unpacks a batch before this test is made, so the identifier gets here only
    // from inside another batch or behind a time stamp.
    case ID_MESSAGE_BATCH:
    case ID_CONNECTION_REQUEST_ACCEPTED:
    case ID_CONNECTION_ATTEMPT_FAILED:
    case ID_ALREADY_CONNECTED:
    case ID_NEW_INCOMING_CONNECTION:
    case ID_NO_FREE_INCOMING_CONNECTIONS:
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
    case ID_RSA_PUBLIC_KEY_MISMATCH:
    case ID_CONNECTION_BANNED:
    case ID_INVALID_PASSWORD:
    case ID_MODIFIED_PACKET:
    case ID_PONG:
    case ID_NAT_TARGET_NOT_CONNECTED:
    case ID_NAT_CONNECTION_TO_TARGET_LOST:
    case ID_NAT_PUNCHTHROUGH_FAILED:
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        return true;
    default:
        return false;
    }
}

std::once_flag s_EnetInitialised;

void InitialiseEnet()
{
    // Several peers can exist in one process, but ENet is set up once for all of them. The cleanup
    // is registered only when the setup worked, and runs at process exit rather than with the last
    // peer.
    std::call_once(s_EnetInitialised, [] {
        if (enet_initialize() == 0)
            std::atexit(enet_deinitialize);
    });
}

// Stores the time in eight bytes, highest byte first, whatever the machine's own byte order:
// 0x0102 becomes six zero bytes, then 01, then 02. ReadTime is its exact inverse, and
// HandleSingleMessage uses the pair to change a time stamp inside a packet.
void WriteTime(uint8_t* at, uint64_t time)
{
    for (int i = 7; i >= 0; --i, time >>= 8)
        at[i] = static_cast<uint8_t>(time);
}

uint64_t ReadTime(const uint8_t* at)
{
    uint64_t time = 0;
    for (int i = 0; i < 8; ++i)
        time = time << 8 | at[i];
    return time;
}
} // namespace

uint64_t GetTimeMS()
{
    // The clock starts at the first call in this process and is steady, so changes to the system
    // time don't move it. Two processes therefore have unrelated zero points, which is why each
    // connection keeps a clockDifferential.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

std::string SystemAddress::ToString(bool withPort) const
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&binaryAddress);
    char text[32];
    if (withPort)
        std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", bytes[0], bytes[1], bytes[2], bytes[3], port);
    else
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

bool SystemAddress::SetBinaryAddress(const char* text)
{
    in_addr parsed{};
    // Only dotted IPv4 text is accepted, no host names. On failure the old address stays, and the
    // port is not touched in either case.
    if (text == nullptr || inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    binaryAddress = parsed.s_addr;
    return true;
}

std::string PeerGUID::ToString() const
{
    return std::to_string(g);
}

// One record per ENet peer this side dials or has accepted. An outgoing connection goes from
// Connecting through Handshaking to Connected; an incoming one starts at Handshaking, since ENet
// has already connected it. Application messages pass only in Connected, and Closing marks a
// connection that was refused or that this side is closing.
struct Peer::Connection
{
    enum class State
    {
        Connecting,   // ours, ENet not connected yet
        Handshaking,  // ENet connected, our hello or their hello pending
        Connected,
        Closing,
    };

    // Points into the host's own array of peers, so it is not freed here and must not be used
    // after the host is destroyed.
    ENetPeer* peer = nullptr;
    SystemAddress address;
    // This side's address as the other end sees it; filled only by a kWelcome, so only on outgoing
    // connections.
    SystemAddress externalAddress;
    PeerGUID guid;
    // The other side's clock minus ours, in milliseconds. Subtracting it from a remote time gives
    // a local one.
    int64_t clockDifferential = 0;
    State state = State::Connecting;
    // When the transport connected (GetTimeMS): the handshake's deadline
    // counts from here.
    uint64_t handshakeStart = 0;
    bool outgoing = false;
    // The attempt's outcome was already reported (a refusal): its
    // disconnection produces nothing more.
    bool reported = false;
    // The password to send in our hello; cleared once the other side has accepted it.
    std::string password;
    // Reliable ordered messages gathered while the flush is held, one batch
    // per ordering channel used.
    struct Batch
    {
        uint8_t channel = 0;
        uint32_t count = 0;
        std::vector<uint8_t> bytes; // ID_MESSAGE_BATCH, then length and message for each
    };
    // Entries stay after a send and are reused, so the list grows to at most one per ordering
    // channel.
    std::vector<Batch> batches;
};

Peer::Peer()
{
    InitialiseEnet();
}

Peer::~Peer()
{
    Shutdown(0);
}

bool Peer::Startup(uint16_t maxConnections, uint16_t port, const char* bindAddress)
{
    if (m_Host != nullptr)
    {
        m_LastError = "The peer is already started";
        return false;
    }
    SystemAddress bind;
    // A null bind address means loopback only; to be reachable from other machines the caller must
    // name an address.
    if (!bind.SetBinaryAddress(bindAddress != nullptr ? bindAddress : "127.0.0.1"))
    {
        m_LastError = std::string("Not an IPv4 address: ") + (bindAddress != nullptr ? bindAddress : "");
        return false;
    }
    ENetAddress address{};
    address.host = bind.binaryAddress;
    address.port = port;
    // The spare slots let ENet accept a few connections beyond the limit, so that HandleConnect
    // can send them a refusal. With a limit of 8 there are 12 slots. The two zeros leave the
    // bandwidth unlimited.
    m_Host = enet_host_create(&address, static_cast<size_t>(maxConnections) + kSpareSlots, kChannelCount, 0, 0);
    if (m_Host == nullptr)
    {
        bind.port = port;
        m_LastError = "Could not open a host on " + bind.ToString();
        return false;
    }
    // Without this a UDP socket drops the "port unreachable" answer, and a
    // connect to a host where nobody listens waits out its whole budget.
    const int reportErrors = 1;
    setsockopt(m_Host->socket, IPPROTO_IP, IP_RECVERR, &reportErrors, sizeof(reportErrors));
    ENetAddress bound{};
    // With port 0 the system picks the port, so the real one is read back from the socket.
    enet_socket_get_address(m_Host->socket, &bound);
    m_InternalAddress = SystemAddress{bound.host, bound.port, 0};
    m_MaxConnections = maxConnections;
    std::random_device random;
    // Two 32-bit draws fill the upper and lower half of the GUID. A draw that happens to equal the
    // unassigned value is replaced below, because that value means "no peer" in the lookups.
    m_Guid.g = (static_cast<uint64_t>(random()) << 32) ^ random();
    if (m_Guid == kUnassignedPeerGUID)
        m_Guid.g = 1;
    m_LastPingTime = GetTimeMS();
    m_LastError.clear();
    return true;
}

// Says goodbye to each connection, waits up to blockMilliseconds for the other sides to confirm,
// then frees the host and the packets nobody took. With 0 the wait is skipped, as in the
// destructor. Plug-ins and registered calls stay, and Startup may be called again afterwards.
void Peer::Shutdown(uint32_t blockMilliseconds, uint8_t /*orderingChannel*/, PacketPriority /*priority*/)
{
    if (m_Host == nullptr)
        return;
    // What was sent before the goodbye still goes ahead of it.
    for (auto& connection : m_Connections)
    {
        if (connection->state == Connection::State::Connected)
            SendBatches(*connection);
        if (connection->peer != nullptr)
            enet_peer_disconnect(connection->peer, kGoodbye);
    }
    const uint64_t deadline = GetTimeMS() + blockMilliseconds;
    ENetEvent event;
    while (GetTimeMS() < deadline && !m_Connections.empty())
    {
        // Waits at most 1 ms per turn, so the deadline is checked often. Messages that arrive now
        // are discarded, and a confirmed disconnect removes its record, which ends the loop early
        // once none are left.
        if (enet_host_service(m_Host, &event, 1) <= 0)
            continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
        else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
            std::erase_if(m_Connections, [&](const auto& c) { return c->peer == event.peer; });
    }
    // Pushes out the goodbyes still waiting before the resets below forget the peers; with a zero
    // wait nothing else has sent them.
    enet_host_flush(m_Host);
    for (auto& connection : m_Connections)
    {
        if (connection->peer != nullptr)
            enet_peer_reset(connection->peer);
    }
    // The records point into the host's peers, so they go before the host does.
    m_Connections.clear();
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    for (Packet* packet : m_Incoming)
        DeallocatePacket(packet);
    m_Incoming.clear();
    m_InternalAddress = kUnassignedSystemAddress;
}

ConnectResult Peer::Connect(const char* host, uint16_t port, const char* password, uint32_t attempts,
                            uint32_t intervalMilliseconds)
{
    if (m_Host == nullptr)
        return ConnectResult::NotStarted;
    if (host == nullptr || host[0] == 0 || port == 0)
        return ConnectResult::InvalidParameter;
    ENetAddress address{};
    // Tries the text as a numeric address first, and asks the resolver only when that fails. A
    // name lookup can block the caller.
    if (enet_address_set_host_ip(&address, host) != 0 && enet_address_set_host(&address, host) != 0)
        return ConnectResult::CannotResolveDomainName;
    address.port = port;
    const SystemAddress target{address.host, port, 0};
    // Checked after the lookup, so a host name is judged by the address it resolves to.
    if (m_LoopbackOnly && !target.IsLoopback())
        return ConnectResult::RefusedNonLoopback;
    if (const Connection* existing = FindConnection(target))
        return existing->state == Connection::State::Connected ? ConnectResult::AlreadyConnected
                                                               : ConnectResult::AttemptAlreadyInProgress;
    ENetPeer* peer = enet_host_connect(m_Host, &address, kChannelCount, 0);
    if (peer == nullptr)
        return ConnectResult::InvalidParameter;
    // ENet takes one time limit instead of a number of attempts, so the two are multiplied: 12
    // attempts at 500 ms give 6000 ms. The floor of 500 ms keeps a tiny or zero product from
    // ending the attempt at once. HandleConnect puts ENet's default limits back when the other
    // host answers.
    const uint32_t budget = std::max<uint32_t>(attempts * intervalMilliseconds, 500);
    enet_peer_timeout(peer, 0, budget, budget);
    auto connection = std::make_unique<Connection>();
    connection->peer = peer;
    connection->address = AddressOf(peer);
    connection->outgoing = true;
    connection->password = password != nullptr ? password : "";
    m_Connections.push_back(std::move(connection));
    // Sends the connect request now instead of at the next Receive.
    enet_host_flush(m_Host);
    return ConnectResult::Started;
}

void Peer::CloseConnection(const SystemAddress& target, bool sendNotification, uint8_t, PacketPriority)
{
    Connection* connection = FindConnection(target);
    if (connection == nullptr || connection->peer == nullptr)
        return;
    if (connection->state == Connection::State::Connected)
        SendBatches(*connection);
    connection->state = Connection::State::Closing;
    // This side asked for the close, so HandleDisconnect must not report it as a lost connection.
    // The data passed to ENet below decides what the other side reports: a goodbye, or with 0 a
    // lost connection.
    connection->reported = true;
    enet_peer_disconnect(connection->peer, sendNotification ? kGoodbye : 0);
    enet_host_flush(m_Host);
}

// Returns the next packet that no plug-in took, or null when there is none. The packet then
// belongs to the caller, who gives it back through DeallocatePacket. Connections only make
// progress inside this call, so it must be called regularly, and until it returns null, even when
// no messages are expected.
Packet* Peer::Receive()
{
    // The host is serviced only once what it gave last time is taken: each
    // service also sends and times out, far too much to do per message.
    if (m_Host != nullptr && m_Incoming.empty())
        Service();
    while (!m_Incoming.empty())
    {
        Packet* packet = m_Incoming.front();
        m_Incoming.pop_front();
        // A plug-in may detach itself (or another) while it handles a packet.
        const std::vector<PeerPlugin*> plugins = m_Plugins;
        // Plug-ins are asked in the order they were attached, and the first to return true ends
        // the round. One that returns false may still have rewritten the packet, and those after
        // it see the new content.
        const bool taken = std::any_of(plugins.begin(), plugins.end(),
                                       [&](PeerPlugin* plugin) { return plugin->OnReceive(*this, *packet); });
        if (!taken)
            return packet;
        DeallocatePacket(packet);
    }
    return nullptr;
}

// Copies the new bytes before it frees the old ones, so data may point into the packet's own
// buffer. A length of 0 still allocates one byte, which keeps packet.data a valid pointer for the
// delete[] later.
void Peer::ReplacePacketData(Packet& packet, const uint8_t* data, uint32_t length)
{
    auto* bytes = new uint8_t[std::max<uint32_t>(length, 1)];
    if (length > 0)
        std::memcpy(bytes, data, length);
    delete[] packet.data;
    packet.data = bytes;
    packet.length = length;
    packet.bitSize = length * 8;
}

void Peer::AttachPlugin(PeerPlugin* plugin)
{
    // A plug-in is listed once however often it is attached. The list holds plain pointers: the
    // caller keeps the object alive until it is detached.
    if (plugin != nullptr && !HasPlugin(plugin))
        m_Plugins.push_back(plugin);
}

void Peer::DetachPlugin(PeerPlugin* plugin)
{
    std::erase(m_Plugins, plugin);
}

bool Peer::HasPlugin(const PeerPlugin* plugin) const
{
    return std::find(m_Plugins.begin(), m_Plugins.end(), plugin) != m_Plugins.end();
}

bool Peer::SendPunchDatagram(const SystemAddress& target)
{
    // The loopback restriction of Connect holds here too, since the target can come from a
    // facilitator's answer.
    if (m_Host == nullptr || (m_LoopbackOnly && !target.IsLoopback()))
        return false;
    ENetAddress address{};
    address.host = target.binaryAddress;
    address.port = target.port;
    // Shorter than the transport's smallest header: the other side's host
    // ignores it, and the address translators on the way have seen it.
    uint8_t byte = 0;
    ENetBuffer buffer{};
    buffer.data = &byte;
    buffer.dataLength = 1;
    // Goes through the host's own socket, so an address translator sees the same source port that
    // the later connection uses. ENet returns the number of bytes sent, hence the comparison with
    // 1.
    return enet_socket_send(m_Host->socket, &address, &buffer, 1) == 1;
}

void Peer::DeallocatePacket(Packet* packet)
{
    if (packet == nullptr)
        return;
    delete[] packet->data;
    delete packet;
}

// Takes in what the network has ready without waiting: first the events, then refused attempts,
// overdue handshakes and the periodic pings. It only fills m_Incoming; Receive hands the packets
// out.
void Peer::Service()
{
    ENetEvent event;
    while (m_Host != nullptr)
    {
        const int serviced = enet_host_service(m_Host, &event, 0);
        // A queued delivery error makes the socket's next receive fail:
        // read it, then go on with what else has arrived.
        if (serviced < 0 && ReadRefusals())
            continue;
        if (serviced <= 0)
            break;
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            HandleConnect(event.peer);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            HandleDisconnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (Connection* connection = FindConnection(event.peer))
            {
                // Internal messages are handled in every state, because the handshake itself uses
                // them. Anything on an ordinary channel is dropped until the handshake is
                // complete.
                if (event.channelID == kInternalChannel)
                    HandleInternal(*connection, event.packet->data, event.packet->dataLength);
                else if (connection->state == Connection::State::Connected)
                    HandleMessage(*connection, event.packet->data, event.packet->dataLength);
            }
            // The handlers copy what they keep, so ENet's packet can be freed here in every case.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    // A send can take the socket's error in place of a receive; what the
    // error queue holds is still there.
    if (m_Host != nullptr)
        ReadRefusals();
    if (m_Host != nullptr)
        ExpireHandshakes();
    if (m_Host != nullptr && m_OccasionalPing && GetTimeMS() - m_LastPingTime >= kOccasionalPingInterval)
        SendPings();
}

// Covers connections that ENet considers open but whose hello or welcome never came; ENet's own
// timeout doesn't notice those while the other host keeps answering. An attempt still in
// Connecting is left to the time limit set in Connect.
void Peer::ExpireHandshakes()
{
    const uint64_t now = GetTimeMS();
    for (auto it = m_Connections.begin(); it != m_Connections.end();)
    {
        Connection& connection = **it;
        if (connection.state != Connection::State::Handshaking || now - connection.handshakeStart < m_HandshakeTimeout)
        {
            ++it;
            continue;
        }
        ErrorString(FormatString("Dropped the connection with %s: its handshake did not finish within %u ms",
                                 connection.address.ToString().c_str(), m_HandshakeTimeout)
                        .c_str());
        // Our own attempt reports its outcome like any failed connect.
        if (connection.outgoing)
            QueuePacket(connection, ID_CONNECTION_ATTEMPT_FAILED);
        // This call raises no disconnect event on our side, so the record is erased here rather
        // than in HandleDisconnect.
        enet_peer_disconnect_now(connection.peer, 0);
        it = m_Connections.erase(it);
    }
}

// Empties the socket's error queue and fails the attempts whose target answered "port
// unreachable". Returns true if at least one entry was read, of whatever kind, since each entry
// can have made a normal receive fail.
bool Peer::ReadRefusals()
{
    bool read = false;
    for (;;)
    {
        sockaddr_in target{};
        char control[512];
        msghdr message{};
        message.msg_name = &target;
        message.msg_namelen = sizeof(target);
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        // The error queue returns the address the failed datagram was sent to, which is how the
        // attempt is found. MSG_DONTWAIT ends the loop as soon as the queue is empty.
        if (recvmsg(m_Host->socket, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
            return read;
        read = true;
        bool refused = false;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header))
        {
            if (header->cmsg_level != IPPROTO_IP || header->cmsg_type != IP_RECVERR)
                continue;
            sock_extended_err error{};
            std::memcpy(&error, CMSG_DATA(header), sizeof(error));
            // Only a refusal reported by ICMP counts; other errors, such as an unreachable
            // network, are read and ignored, and the attempt goes on until its time limit.
            refused = refused || (error.ee_origin == SO_EE_ORIGIN_ICMP && error.ee_errno == ECONNREFUSED);
        }
        if (!refused || message.msg_namelen < sizeof(target) || target.sin_family != AF_INET)
            continue;
        // Only an attempt still waiting for its first answer fails: a host
        // that answered once is left to its timeouts.
        const uint32_t host = target.sin_addr.s_addr;
        // The socket address has its port in network order, while the records keep it in host
        // order.
        const uint16_t port = ntohs(target.sin_port);
        for (auto it = m_Connections.begin(); it != m_Connections.end(); ++it)
        {
            Connection& connection = **it;
            if (!connection.outgoing || connection.state != Connection::State::Connecting ||
                connection.address.binaryAddress != host || connection.address.port != port)
                continue;
            if (!connection.reported)
                QueuePacket(connection, ID_CONNECTION_ATTEMPT_FAILED);
            // A reset raises no event, so the outcome is queued first and the record erased right
            // after. The erase invalidates the iterator, so the break must follow it.
            enet_peer_reset(connection.peer);
            m_Connections.erase(it);
            break;
        }
    }
}

// ENet reports a finished connect on both ends. If a record with outgoing set exists, this side
// dialled and sends its hello; otherwise the other side dialled, and a new record waits for its
// hello until m_HandshakeTimeout runs out.
void Peer::HandleConnect(ENetPeer* peer)
{
    Connection* connection = FindConnection(peer);
    if (connection != nullptr && connection->outgoing)
    {
        // Our attempt reached the other host: introduce ourselves.
        connection->state = Connection::State::Handshaking;
        connection->handshakeStart = GetTimeMS();
        // Zeros restore ENet's default limits in place of the short budget from Connect, which was
        // meant for the attempt only.
        enet_peer_timeout(peer, 0, 0, 0);
        BitStream hello;
        hello.Write(static_cast<uint8_t>(kHello));
        hello.Write(m_Guid.g);
        hello.Write(GetTimeMS());
        // A password longer than 256 bytes is cut here, because the acceptor ignores a hello with
        // a longer one.
        const uint16_t length = static_cast<uint16_t>(std::min<size_t>(connection->password.size(), kMaxPassword));
        hello.Write(length);
        hello.WriteBytes(connection->password.data(), length);
        SendInternal(*connection, hello);
        return;
    }
    auto incoming = std::make_unique<Connection>();
    incoming->peer = peer;
    incoming->address = AddressOf(peer);
    incoming->state = Connection::State::Handshaking;
    incoming->handshakeStart = GetTimeMS();
    // The reference stays valid after the move, since only the owning pointer moves, not the
    // record.
    Connection& added = *incoming;
    m_Connections.push_back(std::move(incoming));
    // The new record is in Handshaking and not counted itself. With a limit of 2 and two connected
    // peers the third is refused; with one connected peer it may go on.
    if (NumberOfConnections() >= m_MaxConnections)
        Refuse(added, ID_NO_FREE_INCOMING_CONNECTIONS);
}

// Reports the end of a connection according to how far it had come: a goodbye or a loss when it
// was connected, a failed attempt when this side was still dialling, and nothing for an incoming
// one that never finished its handshake.
void Peer::HandleDisconnect(ENetPeer* peer, uint32_t data)
{
    Connection* connection = FindConnection(peer);
    if (connection == nullptr)
        return;
    if (!connection->reported)
    {
        if (connection->state == Connection::State::Connected)
            QueuePacket(*connection, data == kGoodbye ? ID_DISCONNECTION_NOTIFICATION : ID_CONNECTION_LOST);
        else if (connection->outgoing)
            QueuePacket(*connection, ID_CONNECTION_ATTEMPT_FAILED);
    }
    // Comes last, because QueuePacket reads the address and GUID from the record that is freed
    // here.
    std::erase_if(m_Connections, [&](const auto& c) { return c.get() == connection; });
}

// Runs the handshake and the clock exchange. The connector sends kHello, and the acceptor answers
// kWelcome or kRefuse. Each of these three is accepted only on the proper side and only in
// Handshaking, so a repeated or misplaced one is ignored. A malformed message is ignored too, and
// the handshake timeout then ends a connection stuck that way.
void Peer::HandleInternal(Connection& connection, const uint8_t* data, size_t length)
{
    BitStream in(data, length, false);
    uint8_t code = 0;
    if (!in.Read(code))
        return;
    switch (code)
    {
    case kHello:
    {
        uint64_t guid = 0, time = 0;
        uint16_t passwordLength = 0;
        if (connection.outgoing || connection.state != Connection::State::Handshaking || !in.Read(guid) ||
            !in.Read(time) || !in.Read(passwordLength) || passwordLength > kMaxPassword ||
            passwordLength > in.GetNumberOfUnreadBits() / 8)
            return;
        std::string password(passwordLength, '\0');
        in.ReadBytes(password.data(), passwordLength);
        if (password != m_IncomingPassword)
            return Refuse(connection, ID_INVALID_PASSWORD);
        for (const auto& other : m_Connections)
        {
            // The same GUID connected twice would make lookups by GUID ambiguous, so the newcomer
            // is refused and the existing connection stays.
            if (other.get() != &connection && other->state == Connection::State::Connected && other->guid.g == guid)
                return Refuse(connection, ID_ALREADY_CONNECTED);
        }
        connection.guid.g = guid;
        const uint64_t now = GetTimeMS();
        // A first estimate that still contains the one-way delay. The subtraction is unsigned and
        // the cast restores the sign: a remote time of 5000 at local 7000 gives -2000. The pong to
        // the ping below replaces it with a better value.
        connection.clockDifferential = static_cast<int64_t>(time - now);
        connection.state = Connection::State::Connected;
        BitStream welcome;
        welcome.Write(static_cast<uint8_t>(kWelcome));
        welcome.Write(m_Guid.g);
        // The connector's own time goes back unchanged, so that it can measure the round trip
        // without remembering when it sent the hello.
        welcome.Write(time);
        welcome.Write(now);
        welcome.Write(connection.address.binaryAddress);
        welcome.Write(connection.address.port);
        SendInternal(connection, welcome);
        // A clock exchange started from this side too, so both ends know
        // the difference with the delay taken out.
        BitStream ping;
        ping.Write(static_cast<uint8_t>(kClockPing));
        ping.Write(GetTimeMS());
        SendInternal(connection, ping);
        QueuePacket(connection, ID_NEW_INCOMING_CONNECTION);
        break;
    }
    case kWelcome:
    {
        uint64_t guid = 0, echo = 0, remote = 0;
        uint32_t seenAddress = 0;
        uint16_t seenPort = 0;
        if (!connection.outgoing || connection.state != Connection::State::Handshaking || !in.Read(guid) ||
            !in.Read(echo) || !in.Read(remote) || !in.Read(seenAddress) || !in.Read(seenPort))
            return;
        const uint64_t now = GetTimeMS();
        connection.guid.g = guid;
        // Takes the remote clock as read halfway through the round trip. With echo 1000, now 1100
        // and remote 5050, the midpoint is 1050 and the difference 4000.
        connection.clockDifferential = static_cast<int64_t>(remote - (echo + (now - echo) / 2));
        connection.externalAddress = SystemAddress{seenAddress, seenPort, 0};
        connection.state = Connection::State::Connected;
        connection.password.clear();
        QueuePacket(connection, ID_CONNECTION_REQUEST_ACCEPTED);
        break;
    }
    case kRefuse:
    {
        uint8_t reason = 0;
        if (!connection.outgoing || connection.state != Connection::State::Handshaking || !in.Read(reason))
            return;
        // The refusal is the outcome of the attempt. Marking it as reported keeps the disconnect
        // that follows from adding a second, general failure packet.
        connection.reported = true;
        connection.state = Connection::State::Closing;
        QueuePacket(connection, static_cast<MessageID>(reason));
        break;
    }
    case kClockPing:
    {
        uint64_t time = 0;
        if (!in.Read(time))
            return;
        BitStream pong;
        pong.Write(static_cast<uint8_t>(kClockPong));
        pong.Write(time);
        pong.Write(GetTimeMS());
        SendInternal(connection, pong);
        break;
    }
    case kClockPong:
    {
        uint64_t echo = 0, remote = 0;
        const uint64_t now = GetTimeMS();
        // An echo later than our own clock can't be a time we sent; without this test the unsigned
        // subtraction below would wrap to a huge delay.
        if (!in.Read(echo) || !in.Read(remote) || echo > now)
            return;
        connection.clockDifferential = static_cast<int64_t>(remote - (echo + (now - echo) / 2));
        break;
    }
    default:
        break;
    }
}

void Peer::HandleMessage(Connection& connection, const uint8_t* data, size_t length)
{
    if (length == 0)
        return;
    if (data[0] == ID_MESSAGE_BATCH)
        HandleBatch(connection, data, length);
    else
        HandleSingleMessage(connection, data, length);
}

void Peer::HandleSingleMessage(Connection& connection, const uint8_t* data, size_t length)
{
    // A time stamp takes one byte of identifier and eight of time, so the real identifier is at
    // index 9. Testing that one keeps a transport identifier from passing behind a time stamp.
    const uint8_t id = data[0] == ID_TIMESTAMP && length >= 10 ? data[9] : data[0];
    if (IsTransportIdentifier(id))
    {
        ErrorString(FormatString("Refused message %d from %s: only the transport raises it", id,
                                 connection.address.ToString().c_str())
                        .c_str());
        return;
    }
    QueuePacket(connection, data, length);
    // QueuePacket has just appended this packet, so the last entry is the one to adjust. The
    // change is made in the queued copy, not in ENet's data.
    Packet* packet = m_Incoming.back();
    // Time stamps arrive in the sender's clock: moved into ours.
    if (packet->data[0] == ID_TIMESTAMP && packet->length >= 9)
        WriteTime(packet->data + 1, ReadTime(packet->data + 1) - static_cast<uint64_t>(connection.clockDifferential));
}

void Peer::HandleBatch(Connection& connection, const uint8_t* data, size_t length)
{
    // Outside input: every length is checked against what is left before
    // its message is read; a batch inside a batch is refused as a
    // transport identifier.
    size_t offset = 1;
    while (offset < length)
    {
        if (length - offset < kBatchLengthBytes)
            break;
        const uint32_t size = uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 |
                              uint32_t(data[offset + 2]) << 16 | uint32_t(data[offset + 3]) << 24;
        offset += kBatchLengthBytes;
        // Comparing with the bytes left, instead of adding size to offset, avoids an overflow for
        // huge sizes. A zero size is refused because HandleSingleMessage reads the first byte
        // unasked.
        if (size == 0 || size > length - offset)
        {
            // Makes the test after the loop fail for certain. Too few bytes for a length field
            // leave offset short of length and end in the same error. Messages read before the bad
            // entry stay queued.
            offset = 0;
            break;
        }
        HandleSingleMessage(connection, data + offset, size);
        offset += size;
    }
    if (offset != length)
        ErrorString(FormatString("Refused the rest of a malformed message batch from %s",
                                 connection.address.ToString().c_str())
                        .c_str());
}

bool Peer::Batches(PacketReliability reliability, uint32_t length) const
{
    // Only reliable ordered messages may wait, as the batch itself is sent that way. The message,
    // its four length bytes and the batch identifier must fit the limit together, so the longest
    // message that can be batched has 16379 bytes.
    return m_FlushHolds > 0 && reliability == RELIABLE_ORDERED && length + kBatchLengthBytes + 1 <= kMaxBatchBytes;
}

void Peer::AddToBatch(Connection& connection, uint8_t channel, const uint8_t* data, uint32_t length)
{
    auto batch = std::find_if(connection.batches.begin(), connection.batches.end(),
                              [&](const Connection::Batch& b) { return b.channel == channel; });
    if (batch == connection.batches.end())
    {
        batch = connection.batches.emplace(connection.batches.end());
        batch->channel = channel;
    }
    // The batch is sent before this message would push it over the limit. SendBatches empties the
    // entries without removing them, so the iterator stays valid and the message starts a fresh
    // batch in the same entry. The other channels' batches go out at the same time.
    if (batch->count > 0 && batch->bytes.size() + kBatchLengthBytes + length > kMaxBatchBytes)
        SendBatches(connection);
    if (batch->bytes.empty())
        batch->bytes.push_back(ID_MESSAGE_BATCH);
    // Low byte first: a message of 300 bytes gets the length bytes 2C 01 00 00, and as the first
    // in its batch brings it to 305 bytes.
    for (int shift = 0; shift < 32; shift += 8)
        batch->bytes.push_back(static_cast<uint8_t>(length >> shift));
    batch->bytes.insert(batch->bytes.end(), data, data + length);
    ++batch->count;
}

// Hands the gathered messages to ENet, one packet per channel in use, and empties the batches. It
// doesn't flush the host; that is left to the caller. Other sends to the same connection call it
// first, so that they don't overtake messages gathered earlier.
void Peer::SendBatches(Connection& connection)
{
    for (Connection::Batch& batch : connection.batches)
    {
        if (batch.count == 0)
            continue;
        // A batch of one goes as the message itself.
        const size_t skip = batch.count == 1 ? 1 + kBatchLengthBytes : 0;
        ENetPacket* packet =
            enet_packet_create(batch.bytes.data() + skip, batch.bytes.size() - skip, ENET_PACKET_FLAG_RELIABLE);
        if (packet != nullptr && enet_peer_send(connection.peer, batch.channel, packet) != 0)
            enet_packet_destroy(packet);
        batch.bytes.clear();
        batch.count = 0;
    }
}

void Peer::SendInternal(Connection& connection, const BitStream& stream)
{
    ENetPacket* packet = enet_packet_create(stream.GetData(), stream.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(connection.peer, kInternalChannel, packet) != 0)
        enet_packet_destroy(packet);
    // Handshake and clock messages go out at once even while the flush is held, because waiting
    // would distort the measured delay.
    enet_host_flush(m_Host);
}

// Turns an incoming connection down with a reason the connector can report. The state change makes
// HandleInternal ignore a hello that still arrives, and the reported flag keeps the disconnect
// silent on this side.
void Peer::Refuse(Connection& connection, MessageID reason)
{
    BitStream refuse;
    refuse.Write(static_cast<uint8_t>(kRefuse));
    refuse.Write(static_cast<uint8_t>(reason));
    SendInternal(connection, refuse);
    connection.state = Connection::State::Closing;
    connection.reported = true;
    // The delayed form lets ENet deliver the queued refusal before it disconnects; an immediate
    // one could discard it.
    enet_peer_disconnect_later(connection.peer, 0);
}

// Copies the bytes into a packet of our own, together with the sender's address and GUID as they
// are now. The packet thus outlives both ENet's data and the connection record, and can be read
// after the connection has gone.
void Peer::QueuePacket(const Connection& connection, const uint8_t* data, size_t length)
{
    auto* packet = new Packet;
    packet->systemAddress = connection.address;
    packet->guid = connection.guid;
    packet->length = static_cast<uint32_t>(length);
    packet->bitSize = static_cast<uint32_t>(length * 8);
    packet->data = new uint8_t[length];
    std::memcpy(packet->data, data, length);
    m_Incoming.push_back(packet);
}

void Peer::QueuePacket(const Connection& connection, MessageID id)
{
    const uint8_t byte = id;
    QueuePacket(connection, &byte, 1);
}

void Peer::SendPings()
{
    // Set before sending, so the next round is due a full interval from now. The pongs refresh
    // each connection's clockDifferential.
    m_LastPingTime = GetTimeMS();
    BitStream ping;
    ping.Write(static_cast<uint8_t>(kClockPing));
    ping.Write(m_LastPingTime);
    for (auto& connection : m_Connections)
    {
        if (connection->state == Connection::State::Connected)
            SendInternal(*connection, ping);
    }
}

bool Peer::Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, uint8_t orderingChannel,
                const SystemAddress& target, bool broadcast)
{
    return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, orderingChannel, target,
                broadcast);
}

uint32_t Peer::PacketFlags(PacketReliability reliability)
{
    if (reliability == RELIABLE || reliability == RELIABLE_ORDERED || reliability == RELIABLE_SEQUENCED)
        return ENET_PACKET_FLAG_RELIABLE;
    // UNRELIABLE may arrive in any order. What remains gets flag 0, ENet's sequenced unreliable
    // delivery, where a packet older than the last one received is dropped.
    return reliability == UNRELIABLE ? ENET_PACKET_FLAG_UNSEQUENCED : 0;
}

// Sends to one connection, or with broadcast set to every connected one except target. Returns
// true if at least one connection took the message, which means queued or batched, not delivered.
// The priority is accepted but has no effect.
bool Peer::Send(const uint8_t* data, uint32_t length, PacketPriority, PacketReliability reliability,
                uint8_t orderingChannel, const SystemAddress& target, bool broadcast)
{
    if (m_Host == nullptr || data == nullptr || length == 0)
        return false;
    const bool batched = Batches(reliability, length);
    ENetPacket* packet = batched ? nullptr : enet_packet_create(data, length, PacketFlags(reliability));
    if (!batched && packet == nullptr)
        return false;
    const uint8_t channel = orderingChannel % kOrderingChannels;
    bool sent = false;
    for (auto& connection : m_Connections)
    {
        if (connection->state != Connection::State::Connected)
            continue;
        const bool isTarget = connection->address == target;
        // In a broadcast the target is the one left out, usually the peer the message came from;
        // otherwise it is the only one served.
        if (broadcast ? isTarget : !isTarget)
            continue;
        if (batched)
        {
            AddToBatch(*connection, channel, data, length);
            sent = true;
        }
        else
        {
            // What was gathered before goes first.
            SendBatches(*connection);
            if (enet_peer_send(connection->peer, channel, packet) == 0)
                sent = true;
        }
        if (!broadcast)
            break;
    }
    // A count of zero means no connection took the packet, so it is still ours to free. This must
    // come before the flush, which can send the packet and let ENet free it, after which the count
    // may no longer be read.
    if (packet != nullptr && packet->referenceCount == 0)
        enet_packet_destroy(packet);
    if (m_FlushHolds == 0)
        enet_host_flush(m_Host);
    return sent;
}

// Sends the same bytes to each listed address and returns how many connections took them. The
// reached list, when given, is reset to the size of targets and marks the entries that worked. An
// address listed twice is sent to twice and counted twice.
size_t Peer::Send(const uint8_t* data, uint32_t length, PacketPriority, PacketReliability reliability,
                  uint8_t orderingChannel, std::span<const SystemAddress> targets, std::vector<bool>* reached)
{
    if (reached != nullptr)
        reached->assign(targets.size(), false);
    if (m_Host == nullptr || data == nullptr || length == 0 || targets.empty())
        return 0;
    // One packet for every target: ENet counts its references and frees it
    // once the last connection has sent it. While the flush is held the
    // message goes into each target's batch instead.
    const bool batched = Batches(reliability, length);
    ENetPacket* packet = batched ? nullptr : enet_packet_create(data, length, PacketFlags(reliability));
    if (!batched && packet == nullptr)
        return 0;
    const uint8_t channel = orderingChannel % kOrderingChannels;
    size_t sent = 0;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        Connection* connection = FindConnection(targets[i]);
        if (connection == nullptr || connection->state != Connection::State::Connected)
            continue;
        if (batched)
            AddToBatch(*connection, channel, data, length);
        else
        {
            SendBatches(*connection);
            if (enet_peer_send(connection->peer, channel, packet) != 0)
                continue;
        }
        ++sent;
        if (reached != nullptr)
            (*reached)[i] = true;
    }
    if (packet != nullptr && packet->referenceCount == 0)
        enet_packet_destroy(packet);
    if (m_FlushHolds == 0)
        enet_host_flush(m_Host);
    return sent;
}

void Peer::ReleaseFlush()
{
    // Holds are counted, so nested ones work: only the release that brings the count to zero sends
    // the gathered batches. A release without a hold does nothing, as the unsigned-style wrap
    // below zero is prevented by the first test.
    if (m_FlushHolds > 0 && --m_FlushHolds == 0 && m_Host != nullptr)
    {
        for (auto& connection : m_Connections)
        {
            if (connection->state == Connection::State::Connected)
                SendBatches(*connection);
        }
        enet_host_flush(m_Host);
    }
}

// Adds or replaces the handler for a name; a null function removes it, and removing an unknown
// name does nothing. The map keeps its own copy of the name.
void Peer::RegisterAsRemoteProcedureCall(const char* name, RPCFunction function)
{
    if (name == nullptr)
        return;
    if (function == nullptr)
    {
        if (auto found = m_RPCs.find(std::string_view(name)); found != m_RPCs.end())
            m_RPCs.erase(found);
        return;
    }
    m_RPCs[name] = function;
}

// Writes an optional time stamp, ID_RPC, the compressed name, the number of parameter bits and
// then the bits themselves, in the order DispatchRPC reads them. With a null name it returns false
// before anything is written.
bool Peer::EncodeRPC(BitStream& message, const char* name, const BitStream* parameters,
                     const uint64_t* includedTimestamp) const
{
    if (name == nullptr)
        return false;
    if (includedTimestamp != nullptr)
    {
        message.Write(static_cast<uint8_t>(ID_TIMESTAMP));
        message.Write(*includedTimestamp);
    }
    message.Write(static_cast<uint8_t>(ID_RPC));
    EncodeString(name, kMaxFunctionName, message);
    // The count is in bits, not bytes, so the receiver gets back exactly what was written, without
    // padding; null parameters are sent as a count of 0.
    const uint32_t bits = parameters != nullptr ? parameters->GetNumberOfBitsUsed() : 0;
    message.Write(bits);
    if (bits != 0)
        message.WriteBits(parameters->GetData(), bits, false);
    return true;
}

bool Peer::RPC(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
               uint8_t orderingChannel, const SystemAddress& target, bool broadcast, const uint64_t* includedTimestamp,
               const BitStream* relayHeader)
{
    BitStream message;
    if (relayHeader != nullptr)
        message.Write(*relayHeader);
    if (!EncodeRPC(message, name, parameters, includedTimestamp))
        return false;
    return Send(message, priority, reliability, orderingChannel, target, broadcast);
}

size_t Peer::RPC(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
                 uint8_t orderingChannel, std::span<const SystemAddress> targets, const uint64_t* includedTimestamp,
                 std::vector<bool>* reached)
{
    BitStream message;
    if (!EncodeRPC(message, name, parameters, includedTimestamp))
    {
        // No send takes place on this path, so the list is filled here to match what Send would
        // report for no targets reached.
        if (reached != nullptr)
            reached->assign(targets.size(), false);
        return 0;
    }
    return Send(message.GetData(), message.GetNumberOfBytesUsed(), priority, reliability, orderingChannel, targets,
                reached);
}

// Decodes a message made by EncodeRPC and calls the registered function before it returns. Success
// is null; otherwise the result is a text held in m_DispatchError, which the next failed dispatch
// overwrites.
const char* Peer::DispatchRPC(const uint8_t* data, uint32_t length, const SystemAddress& sender)
{
    BitStream in(data, length, false);
    uint8_t id = 0;
    uint64_t timestamp = 0;
    // Steps over a leading time stamp to the identifier behind it. If the message ends too early,
    // id is set to 0 so that the next test rejects it.
    if (in.Read(id) && id == ID_TIMESTAMP && (!in.Read(timestamp) || !in.Read(id)))
        id = 0;
    if (id != ID_RPC)
    {
        m_DispatchError = "The message is not a remote procedure call";
        return m_DispatchError.c_str();
    }
    std::string name;
    uint32_t bits = 0;
    // The bit count comes from the message, so it is compared with what is left before the buffer
    // is sized from it.
    if (!DecodeString(name, kMaxFunctionName, in) || !in.Read(bits) || bits > in.GetNumberOfUnreadBits())
    {
        m_DispatchError = "Malformed remote procedure call message";
        return m_DispatchError.c_str();
    }
    const auto found = m_RPCs.find(name);
    if (found == m_RPCs.end())
    {
        m_DispatchError = "Remote procedure call " + name + " is not registered";
        return m_DispatchError.c_str();
    }
    // Rounds up to whole bytes: 13 bits need 2. The buffer lives only until this method returns,
    // so a handler that needs the data later must copy it.
    std::vector<uint8_t> input((bits + 7) / 8);
    in.ReadBits(input.data(), bits, false);
    RPCParameters parameters;
    parameters.input = input.empty() ? nullptr : input.data();
    parameters.numberOfBitsOfData = bits;
    parameters.sender = sender;
    // Gives the unassigned GUID when the sender has no connection here; the call is still made.
    parameters.senderGuid = GetGuidFromSystemAddress(sender);
    parameters.remoteTimestamp = timestamp;
    parameters.functionName = found->first.c_str();
    parameters.recipient = this;
    found->second(&parameters);
    return nullptr;
}

SystemAddress Peer::GetExternalID(const SystemAddress& target) const
{
    const Connection* connection = FindConnection(target);
    return connection != nullptr && connection->state == Connection::State::Connected ? connection->externalAddress
                                                                                      : kUnassignedSystemAddress;
}

bool Peer::IsConnectedTo(const SystemAddress& address) const
{
    const Connection* connection = FindConnection(address);
    return connection != nullptr && connection->state == Connection::State::Connected;
}

PeerGUID Peer::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    const Connection* connection = FindConnection(address);
    // The record counts in any state, so before the handshake is complete the result is still the
    // default GUID.
    return connection != nullptr ? connection->guid : kUnassignedPeerGUID;
}

SystemAddress Peer::GetSystemAddressFromGuid(PeerGUID guid) const
{
    for (const auto& connection : m_Connections)
    {
        if (connection->guid == guid)
            return connection->address;
    }
    return kUnassignedSystemAddress;
}

// Counts only finished handshakes; HandleConnect compares this number with the limit from Startup.
uint16_t Peer::NumberOfConnections() const
{
    return static_cast<uint16_t>(std::count_if(m_Connections.begin(), m_Connections.end(), [](const auto& c) {
        return c->state == Connection::State::Connected;
    }));
}

int Peer::GetLastPing(const SystemAddress& address) const
{
    const Connection* connection = FindConnection(address);
    // ENet's smoothed round trip time in milliseconds, or -1 for an address without a connection.
    return connection != nullptr && connection->peer != nullptr ? static_cast<int>(connection->peer->roundTripTime) : -1;
}

int64_t Peer::GetClockDifferential(const SystemAddress& address) const
{
    const Connection* connection = FindConnection(address);
    // Zero also stands for an unknown address, so it doesn't prove that the clocks agree;
    // IsConnectedTo tells the two apart.
    return connection != nullptr ? connection->clockDifferential : 0;
}

// The result points into m_Connections and is valid only until that record is erased. Records in
// every state are found, so callers that need a usable connection check the state themselves.
Peer::Connection* Peer::FindConnection(const SystemAddress& address) const
{
    for (const auto& connection : m_Connections)
    {
        if (connection->address == address)
            return connection.get();
    }
    return nullptr;
}

Peer::Connection* Peer::FindConnection(ENetPeer* peer) const
{
    // ENet leaves a slot's user data as it was: only our own records count.
    for (const auto& connection : m_Connections)
    {
        if (connection->peer == peer)
            return connection.get();
    }
    return nullptr;
}

SystemAddress Peer::AddressOf(ENetPeer* peer) const
{
    // The third value is the peer's position in the host's array: the third slot gives 2. ENet
    // reuses slots, so the number identifies a connection only while it lasts.
    return SystemAddress{peer->address.host, peer->address.port, static_cast<uint16_t>(peer - m_Host->peers)};
}
} // namespace Nuvra::Net
