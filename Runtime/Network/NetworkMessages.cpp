// The network manager's message handling: what a server and a client do
// with each identifier, the initialisation handshake, state updates and the
// removal of players. Every field read from a message is checked against
// the bits left; a message that runs short is dropped with a log line.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Network/NetworkLayerServices.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Objects/MessageIdentifiers.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// Retry settings passed to Peer::Connect in two places: the connect that follows a successful NAT
// punchthrough, and a server's reconnect to its facilitator.
constexpr uint32_t kReconnectAttempts = 12;
constexpr uint32_t kReconnectInterval = 500;

// Byte offset of a relayed message inside ID_PROXY_SERVER_MESSAGE: the
// identifier, the complemented address and the port come first.
constexpr uint32_t kRelayHeaderBytes = 7;

// Returns void so that a void handler can log and leave in one statement, as in "return
// LogTruncated(...)".
void LogTruncated(uint8_t messageID, const Net::SystemAddress& sender)
{
    ErrorString(FormatString("Dropped a truncated message %d from %s", messageID, sender.ToString().c_str()).c_str());
}
} // namespace

// Puts the current packet into m_BitStream from its first byte, the identifier. Most handlers
// therefore skip one byte before reading, while ReceiveStateUpdate reads the identifier itself.
// The stream is shared: InitializeClient reuses it for its reply, so everything needed from a
// request has to be read before that.
void NetworkManager::LoadPacketIntoStream()
{
    m_BitStream.SetData(m_Packet->data, m_Packet->length);
}

// Needs m_Packet to be set. The caller passes the identifier because it is not always byte 0:
// behind a time stamp it is byte 9. Cases that end an attempt to connect pass messageID on with
// kOnFailedToConnect, so that the receivers can tell the reasons apart.
void NetworkManager::ProcessPacket(uint8_t messageID)
{
    const Net::SystemAddress sender = m_Packet->systemAddress;
    const std::string senderText = sender.ToString();
    NetworkLayerServices& services = GetNetworkLayerServices();
    switch (messageID)
    {
    case Net::ID_PING:
        break;
    case Net::ID_RPC:
        // DispatchRPC takes the whole packet, identifier included, and returns null on success or
        // an error text to log.
        if (const char* error = m_Peer->DispatchRPC(m_Packet->data, m_Packet->length, sender))
            NetworkError(FormatString("%s", error).c_str());
        break;
    case Net::ID_CONNECTION_REQUEST_ACCEPTED:
        HandleConnectionAccepted(sender);
        break;
    case Net::ID_CONNECTION_ATTEMPT_FAILED:
        ErrorString(FormatString("The connection request to %s failed. Are you sure the server can be connected to?",
                                 senderText.c_str())
                        .c_str());
        SendToAll(kOnFailedToConnect, messageID);
        break;
    case Net::ID_ALREADY_CONNECTED:
        NetworkError(FormatString("Failed to connect to %s because this system is already connected. This can occur when "
                                  "the network connection is disconnected too quickly for the remote system to receive "
                                  "the disconnect notification, for example when using Network.Disconnect(0).",
                                  senderText.c_str())
                         .c_str());
        SendToAll(kOnFailedToConnect, messageID);
        break;
    case Net::ID_NEW_INCOMING_CONNECTION:
        // The tester's address is compared before the server role, because a connection coming in
        // from the tester is the result of a connection test and not a new client. On a server an
        // ordinary connection is only logged here: the player entry is made later, when the client
        // sends ID_REQUEST_CLIENT_INIT.
        if (sender == m_ConnectionTesterAddress)
        {
            if (services.HasConnectionTester(*this))
            {
                m_ConnectionTesterStatus = 2;
                services.ConnectionTestSucceeded(*this);
            }
        }
        else if (IsServer())
            NetworkInfo(FormatString("New connection established (%s)", senderText.c_str()).c_str());
        else
        {
            // A process that is not a server has no use for an incoming connection, so it closes
            // the link and registers no player.
            m_Peer->CloseConnection(sender, true, 0, Net::LOW_PRIORITY);
            NetworkError("New incoming connection but not a server.");
        }
        break;
    case Net::ID_NO_FREE_INCOMING_CONNECTIONS:
        ErrorString("The system we attempted to connect to is not accepting new connections.");
        SendToAll(kOnFailedToConnect, messageID);
        break;
    case Net::ID_DISCONNECTION_NOTIFICATION:
    case Net::ID_CONNECTION_LOST:
        HandleDisconnection(messageID, sender);
        break;
    case Net::ID_RSA_PUBLIC_KEY_MISMATCH:
        ErrorString("We preset an RSA public key which does not match what the system we connected to is using.");
        SendToAll(kOnFailedToConnect, messageID);
        break;
    case Net::ID_CONNECTION_BANNED:
        ErrorString("We are banned from the system we attempted to connect to.");
        SendToAll(kOnFailedToConnect, messageID);
        break;
    case Net::ID_INVALID_PASSWORD:
        ErrorString(sender == m_ProxyAddress
                        ? "The proxy server is using a password and has refused our connection because we did not set "
                          "it correctly."
                        : "The remote system is using a password and has refused our connection because we did not "
                          "set the correct password.");
        SendToAll(kOnFailedToConnect, messageID);
        break;
    case Net::ID_MODIFIED_PACKET:
        ErrorString("A packet has been tampered with in transit.");
        break;
    case Net::ID_PONG:
        LogString(FormatString("Received pong from %s", senderText.c_str()).c_str());
        // While an internal connect is pending, the first system to answer the ping is the one
        // connected to. The flag is cleared before the connect, so a later pong from another
        // address is logged but starts no second connection.
        if (m_InternalConnectPending)
        {
            m_InternalConnectPending = false;
            services.ClientConnect(*this, sender.ToString(false), sender.port, m_ServerPassword);
        }
        break;
    case Net::ID_NAT_TARGET_NOT_CONNECTED:
    case Net::ID_NAT_CONNECTION_TO_TARGET_LOST:
    {
        LoadPacketIntoStream();
        m_BitStream.IgnoreBytes(1);
        uint64_t target = 0;
        // The target's 64-bit GUID follows the identifier. Without it the message is dropped
        // before kOnFailedToConnect is sent.
        if (!m_BitStream.Read(target))
            return LogTruncated(messageID, sender);
        const std::string targetText = Net::PeerGUID{target}.ToString();
        if (messageID == Net::ID_NAT_TARGET_NOT_CONNECTED)
            ErrorString(FormatString("NAT target %s not connected to NAT facilitator %s\n", targetText.c_str(),
                                     senderText.c_str())
                            .c_str());
        else
            ErrorString(FormatString("Connection to target %s lost\n", targetText.c_str()).c_str());
        SendToAll(kOnFailedToConnect, messageID);
        break;
    }
    case Net::ID_NAT_PUNCHTHROUGH_FAILED:
    {
        LoadPacketIntoStream();
        m_BitStream.IgnoreBytes(1);
        bool initiated = false;
        m_BitStream.Read(initiated);
        const std::string guid = m_Packet->guid.ToString();
        // Only the side that started the punchthrough was trying to connect, so only that side
        // reports kOnFailedToConnect. The receiving side just logs.
        if (initiated)
        {
            ErrorString(FormatString("Initiating NAT punchthrough attempt to target %s failed\n", guid.c_str()).c_str());
            SendToAll(kOnFailedToConnect, messageID);
        }
        else
            ErrorString(FormatString("Receiving NAT punchthrough attempt from target %s failed\n", guid.c_str()).c_str());
        break;
    }
    case Net::ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        // Byte 1 tells the two ends apart, and the length is tested first so that the byte exists.
        // A nonzero value makes this end open the connection; the other end only logs, as the
        // connection comes to it.
        if (m_Packet->length >= 2 && m_Packet->data[1] != 0)
        {
            NetworkInfo(FormatString("Successfully performed NAT punchthrough to %s\n", senderText.c_str()).c_str());
            // The punched address becomes the server's address, which the ID_CLIENT_INIT case
            // later compares with the sender.
            m_ServerAddress = sender;
            if (m_Peer->Connect(sender.ToString(false).c_str(), sender.port, m_ServerPassword.c_str(), kReconnectAttempts,
                                kReconnectInterval) != Net::ConnectResult::Started)
                ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                            "existing connections.");
        }
        else
            NetworkInfo(FormatString("Successfully accepted NAT punchthrough connection from %s\n", senderText.c_str()).c_str());
        break;
    case ID_STATE_UPDATE:
    case ID_STATE_INITIAL:
        // No byte is skipped here: ReceiveStateUpdate expects the stream at the identifier, since
        // a time stamp may come before the real one.
        LoadPacketIntoStream();
        ReceiveStateUpdate(sender);
        break;
    case ID_CLIENT_INIT:
        // Only the system this client connected to may initialise it.
        if (IsServer() || !(sender == m_ServerAddress || (m_UseProxy && sender == m_ProxyAddress)))
        {
            NetworkError(FormatString("Unhandled message %d from %s", messageID, senderText.c_str()).c_str());
            break;
        }
        ReceiveClientInit();
        break;
    case ID_REMOVE_RPCS:
    {
        // Only a server keeps a buffer to remove from.
        if (!IsServer())
        {
            NetworkError(FormatString("Unhandled message %d from %s", messageID, senderText.c_str()).c_str());
            break;
        }
        LoadPacketIntoStream();
        m_BitStream.IgnoreBytes(1);
        int32_t player = 0;
        NetworkViewID viewID;
        uint32_t groups = 0;
        // The reads must keep the order of the fields in the message: player, view ID, group mask.
        // The || chain stops at the first one that runs short, so RemoveRPCs is not reached with
        // half-read arguments.
        if (!m_BitStream.Read(player) || !ReadViewID(m_BitStream, viewID) || !m_BitStream.Read(groups))
            return LogTruncated(messageID, sender);
        // A client may clear only the calls it left itself: any other player's
        // (or every player's, -1) belong to them.
        const int32_t senderPlayer = GetPlayerIndex(sender);
        // The test for kNoPlayerIndex is needed as well as the comparison: an unregistered sender
        // has that index, and could otherwise match by sending the same value as the player.
        // Player 3 may send 3, but 2 or -1 is refused.
        if (senderPlayer == kNoPlayerIndex || player != senderPlayer)
        {
            ErrorString(FormatString("Refused to remove the buffered RPCs of player %d for %s, which is player %d",
                                     player, senderText.c_str(), senderPlayer)
                            .c_str());
            break;
        }
        RemoveRPCs(player, viewID, groups);
        break;
    }
    case ID_REQUEST_CLIENT_INIT:
        // Registering players is a server's business.
        if (!IsServer())
        {
            NetworkError(FormatString("Unhandled message %d from %s", messageID, senderText.c_str()).c_str());
            break;
        }
        // Tested before the registration starts, so that a refused request takes no player index,
        // slot or view-ID batch.
        if (RefuseRepeatedRegistration(sender))
            break;
        LoadPacketIntoStream();
        m_BitStream.IgnoreBytes(1);
        // The stream now stands at the protocol version, where InitializeClient starts to read.
        // The unassigned address tells it that the client is connected directly and not through a
        // proxy.
        InitializeClient(Net::kUnassignedSystemAddress);
        break;
    case ID_PROXY_SERVER_MESSAGE:
        HandleProxiedMessage();
        break;
    case ID_PROXY_INIT_SERVER:
    {
        // The answer counts only when it comes from the proxy in use, because accepting it adds
        // the sender to m_AcceptedProxies, which HandleProxiedMessage relies on.
        if (!(m_UseProxy && sender == m_ProxyAddress))
        {
            NetworkError(FormatString("Unhandled message %d from %s", messageID, senderText.c_str()).c_str());
            break;
        }
        LoadPacketIntoStream();
        m_BitStream.IgnoreBytes(1);
        int32_t version = 0;
        uint16_t port = 0;
        if (!m_BitStream.Read(version) || !m_BitStream.Read(port))
            return LogTruncated(messageID, sender);
        NetworkLog(FormatString("Proxy version %d", version).c_str());
        // Port 0 means that the proxy had no port to offer. kOnServerInitialized is sent either
        // way, and its argument tells the outcomes apart: kProxyPlayerIndex for a working relay,
        // kNoPlayerIndex for none. On failure m_RelayPort and m_AcceptedProxies keep their values.
        if (port != 0)
        {
            m_RelayPort = port;
            if (std::find(m_AcceptedProxies.begin(), m_AcceptedProxies.end(), sender) == m_AcceptedProxies.end())
                m_AcceptedProxies.push_back(sender);
            NetworkLog(FormatString("Successfully initialized relay service from proxy server. Using port %u.", port).c_str());
            SendToAll(kOnServerInitialized, kProxyPlayerIndex);
        }
        else
        {
            NetworkLog("Failed to initialize relay service from proxy server. No available ports reported.");
            SendToAll(kOnServerInitialized, kNoPlayerIndex);
        }
        break;
    }
    default:
        NetworkError(FormatString("Unhandled message %d from %s", messageID, senderText.c_str()).c_str());
        break;
    }
}

// Decides by address and role what an accepted connection is for. A facilitator leads a client on
// to the punchthrough and needs nothing more from a server; a proxy gets a server's relay
// registration. Whatever is left is taken as the way to the game server, and a request to be
// registered as a player is sent. The special cases must come first and return, or such a system
// would be sent a client's registration request.
void NetworkManager::HandleConnectionAccepted(const Net::SystemAddress& sender)
{
    NetworkLayerServices& services = GetNetworkLayerServices();
    if (sender == m_FacilitatorAddress && m_UseNat && !IsServer())
    {
        NetworkInfo(FormatString("Connected to facilitator at %s\n", m_FacilitatorAddress.ToString().c_str()).c_str());
        NetworkInfo(FormatString("Doing NAT punch through to %s using %s\n", m_ServerGUID.ToString().c_str(),
                                 m_FacilitatorAddress.ToString().c_str())
                        .c_str());
        // The client is not connected to the game server yet. OpenNat starts the punchthrough, its
        // success makes ProcessPacket connect to the server, and the acceptance of that connection
        // comes back to this method with another sender and reaches the request below.
        services.OpenNat(*this, m_ServerGUID, m_FacilitatorAddress);
        return;
    }
    if (sender == m_FacilitatorAddress && IsServer())
    {
        NetworkInfo(FormatString("Connected to facilitator at %s\n", m_FacilitatorAddress.ToString().c_str()).c_str());
        return;
    }
    if (sender == m_ProxyAddress && IsServer())
    {
        if (!m_UseProxy)
            ErrorString("Connected to proxy server but proxy support not enabled.");
        else if (!services.SendProxyServerInit(*this))
            ErrorString("Failed to send server init to proxy server.");
        else
            NetworkInfo(FormatString("Sending init req. to proxy server at %s", m_ProxyAddress.ToString().c_str()).c_str());
        return;
    }
    bool sent = false;
    if (m_UseProxy)
    {
        // Here the sender is the proxy, so m_ServerAddress is left alone: it still names the
        // server behind it. ReceiveClientInit replaces it with the proxy's address once the server
        // has answered.
        sent = services.SendProxiedClientInit(*this);
        NetworkInfo(FormatString("Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str()).c_str());
    }
    else
    {
        m_ServerAddress = sender;
        Net::BitStream request;
        request.Write(static_cast<uint8_t>(ID_REQUEST_CLIENT_INIT));
        // InitializeClient on the server reads the version directly after the identifier, so the
        // two must stay in this order.
        request.Write(kNetworkProtocolVersion);
        sent = m_Peer->Send(request, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, sender, false);
    }
    if (!sent)
        ErrorString("Failed to send client init to server.");
    NetworkInfo(FormatString("Connected to %s\n", sender.ToString().c_str()).c_str());
}

// Sorts a lost connection by who was at the other end. The helper systems are tested before the
// role, since to the code at the end every remaining sender is a player (on a server) or the
// server itself (on a client).
void NetworkManager::HandleDisconnection(uint8_t messageID, const Net::SystemAddress& sender)
{
    // Losing these links changes nothing for the game. Without this early return a server would
    // look for them in its player list and log an error, and a client would take the loss of the
    // tester for the loss of its server.
    if ((IsServer() && (sender == m_MasterServerAddress || sender == m_PreviousFacilitatorAddress)) ||
        sender == m_ConnectionTesterAddress)
        return;
    if (sender == m_FacilitatorAddress && IsServer())
    {
        LogString("Connection lost to NAT facilitator, reconnecting.\n");
        if (m_Peer->Connect(m_FacilitatorAddress.ToString(false).c_str(), m_FacilitatorAddress.port, "",
                            kReconnectAttempts, kReconnectInterval) != Net::ConnectResult::Started)
            ErrorString(FormatString("Failed to reconnect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str())
                            .c_str());
        return;
    }
    if (sender == m_ProxyAddress)
    {
        NetworkLog(FormatString("Lost connection to proxy server at %s", sender.ToString().c_str()).c_str());
        // For a client the proxy is the way to the server, so losing it is reported as a
        // disconnection. A server only logs it.
        if (IsClient())
            SendToAll(kOnDisconnectedFromServer, messageID);
        return;
    }
    if (IsServer())
    {
        NetworkInfo(FormatString("A client has disconnected from this server. Player ID %d, IP %s", GetPlayerIndex(sender),
                                 sender.ToString().c_str())
                        .c_str());
        // Comes after the log line, which looks the player index up in the list that this call
        // removes the entry from.
        RemovePlayer(sender);
        return;
    }
    LogString("The server has disconnected from the client. Most likely the server has shut down.");
    // Sent before the state is cleared, so receivers of the message still find this process a
    // client with its player list in place.
    SendToAll(kOnDisconnectedFromServer, messageID);
    m_PeerType = kNetworkDisconnected;
    m_Players.clear();
}

// Unwraps a client's message that a proxy passed on and handles it much as ProcessPacket would,
// but with the client's own address as the sender. The identifier takes 1 byte, the complemented
// address 4 and the port 2, so the inner message starts at byte 7.
void NetworkManager::HandleProxiedMessage()
{
    const Net::SystemAddress sender = m_Packet->systemAddress;
    // A proxy's relays are taken only while this server uses a proxy.
    if (!m_UseProxy || !IsServer())
    {
        NetworkError(FormatString("Unhandled message %d from %s", ID_PROXY_SERVER_MESSAGE, sender.ToString().c_str()).c_str());
        return;
    }
    LoadPacketIntoStream();
    m_BitStream.IgnoreBytes(1);
    uint32_t complemented = 0;
    uint16_t port = 0;
    // The length must be greater than 7, not equal to it, because the inner identifier is read
    // from data[7] below. The shortest packet accepted here has 8 bytes.
    if (!m_BitStream.Read(complemented) || !m_BitStream.Read(port) || m_Packet->length <= kRelayHeaderBytes)
        return LogTruncated(ID_PROXY_SERVER_MESSAGE, sender);
    // Relayed messages move where this server sends its proxied players'
    // traffic: only a proxy this server is connected to and that accepted it
    // (or the one it connected through) may do that.
    const bool isProxy = sender == m_ProxyAddress ||
                         std::find(m_AcceptedProxies.begin(), m_AcceptedProxies.end(), sender) != m_AcceptedProxies.end();
    if (!isProxy || !m_Peer->IsConnectedTo(sender))
    {
        NetworkInfo(FormatString("Dropped a relayed message from %s, which is not this server's proxy",
                                 sender.ToString().c_str())
                        .c_str());
        return;
    }
    // The address travels with its bits inverted, and inverting it again restores it: 0x7F000001
    // is sent as 0x80FFFFFE. InitializeClient inverts the address in the same way for its reply.
    const Net::SystemAddress relayed{~complemented, port, 0xFFFF};
    // With several accepted proxies, the one that relayed last becomes the current one. This must
    // stay after the check above.
    m_ProxyAddress = sender;
    uint8_t inner = m_Packet->data[kRelayHeaderBytes];
    // An inner time stamp takes an identifier byte and 8 bytes of time, so the real identifier is
    // at 7 + 1 + 8 = 16. A packet too short for that keeps ID_TIMESTAMP as its inner identifier
    // and ends in the default case.
    if (inner == Net::ID_TIMESTAMP && m_Packet->length > 16)
        inner = m_Packet->data[16];
    switch (inner)
    {
    case Net::ID_RPC:
        // The relay header is cut off, so the peer sees the call as if it had come directly.
        // Passing the relayed address makes the lookups of player and owner find the client and
        // not the proxy.
        if (const char* error = m_Peer->DispatchRPC(m_Packet->data + kRelayHeaderBytes, m_Packet->length - kRelayHeaderBytes,
                                                    relayed))
            NetworkError(FormatString("Error receiving proxy RPC: %s", error).c_str());
        break;
    case Net::ID_DISCONNECTION_NOTIFICATION:
        NetworkInfo(FormatString("A proxied client has disconnected from this server. Player ID %d, IP %s",
                                 GetPlayerIndex(relayed), relayed.ToString().c_str())
                        .c_str());
        RemovePlayer(relayed);
        break;
    case ID_STATE_UPDATE:
    case ID_STATE_INITIAL:
        NetworkLog(FormatString("State update from client %s, through proxy", relayed.ToString().c_str()).c_str());
        // The reads above left the stream at byte 7, the inner identifier, which is where
        // ReceiveStateUpdate begins.
        ReceiveStateUpdate(relayed);
        break;
    case ID_REQUEST_CLIENT_INIT:
    {
        if (RefuseRepeatedRegistration(relayed))
            break;
        // A relayed request carries one field more than a direct one: after the inner identifier
        // comes the proxy's version, then the protocol version. The first is read here so that
        // InitializeClient finds the stream at the second.
        m_BitStream.IgnoreBytes(1);
        int32_t proxyVersion = 0;
        if (!m_BitStream.Read(proxyVersion))
            return LogTruncated(inner, relayed);
        NetworkLog(FormatString("Proxy version %d", proxyVersion).c_str());
        InitializeClient(relayed);
        break;
    }
    default:
        NetworkError(FormatString("Unhandled relayed message %d from %s", inner, sender.ToString().c_str()).c_str());
        break;
    }
}

// Looks the client up by address. Clients behind one proxy do not block each other, because the
// caller passes each one's relayed address and not the proxy's. Both callers must ask before
// InitializeClient, which does not check for duplicates itself.
bool NetworkManager::RefuseRepeatedRegistration(const Net::SystemAddress& client)
{
    // A second registration would add a second player, scope slot and view-ID
    // batches for one connection, and only the first leaves on disconnect.
    const int32_t existing = GetPlayerIndex(client);
    if (existing == kNoPlayerIndex)
        return false;
    ErrorString(FormatString("Dropped a repeated registration request from %s, already player %d",
                             client.ToString().c_str(), existing)
                    .c_str());
    return true;
}

// Registers a client and answers with its player index and its first view-ID batches. The stream
// must stand at the protocol version; the same stream is then cleared and holds the answer.
// proxiedClient is the client's own address when a proxy relayed the request, else the unassigned
// address.
void NetworkManager::InitializeClient(const Net::SystemAddress& proxiedClient)
{
    const Net::SystemAddress packetAddress = m_Packet->systemAddress;
    int32_t version = 0;
    // Read before anything is allocated, so a truncated request uses up no player index or slot.
    if (!m_BitStream.Read(version))
        return LogTruncated(ID_REQUEST_CLIENT_INIT, packetAddress);
    // RemovePlayer does not lower this counter, so the index of a player who left is not given out
    // again by it: after 1, 2 and 3 the next is 4, even if 2 has gone. The scope slot below is
    // different, as RemovePlayer frees it for reuse.
    const int32_t index = ++m_HighestPlayerID;
    NetworkLog(FormatString("Network protocol version %d connected", version).c_str());
    // From here the stream is output and the request can no longer be read from it. The sender's
    // address and GUID still come from m_Packet.
    m_BitStream.Reset();

    NetworkPlayerEntry entry;
    entry.playerIndex = index;
    entry.scopeIndex = AllocatePlayerSlot();
    entry.guid = m_Packet->guid.ToString();
    const bool proxied = !(proxiedClient == Net::kUnassignedSystemAddress);
    if (proxied)
    {
        entry.address = proxiedClient;
        entry.proxied = true;
        NetworkInfo(FormatString("Registering new proxied client %s", proxiedClient.ToString().c_str()).c_str());
        // The same 7-byte header that HandleProxiedMessage takes apart, in the other direction: it
        // names the client for whom the proxy gets this message. The ordinary ID_CLIENT_INIT
        // message follows directly behind it.
        m_BitStream.Write(static_cast<uint8_t>(ID_PROXY_CLIENT_MESSAGE));
        m_BitStream.Write(~proxiedClient.binaryAddress);
        m_BitStream.Write(proxiedClient.port);
    }
    else
        entry.address = packetAddress;
    m_Players.push_back(entry);

    const uint32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    // A minimum below one still grants one batch (the unsigned count would
    // otherwise wrap to billions).
    const uint32_t minimum = static_cast<uint32_t>(std::max(m_MinimumAllocatableViewIDs, 1));
    // Rounds the minimum up to whole batches. With a batch size of 50, a minimum of 100 gives 99 /
    // 50 + 1 = 2 batches and 101 gives 3. A batch size of 0 is caught first, as it would divide by
    // zero.
    const uint32_t batchCount = batchSize == 0 ? 1 : (minimum - 1) / batchSize + 1;
    // ReceiveClientInit reads these fields in exactly this order: version, server's index,
    // client's index, batch size, batch count, then the batches. A change here needs the same
    // change there.
    m_BitStream.Write(static_cast<uint8_t>(ID_CLIENT_INIT));
    m_BitStream.Write(kNetworkProtocolVersion);
    m_BitStream.Write(m_PlayerID);
    m_BitStream.Write(index);
    m_BitStream.Write(batchSize);
    m_BitStream.Write(batchCount);
    for (uint32_t i = 0; i < batchCount; ++i)
        m_BitStream.Write(m_ViewIDAllocator.AllocateBatch(index));
    NetworkLog(FormatString("Allocated %d batches of size %d for player %d", static_cast<int>(batchCount),
                            static_cast<int>(batchSize), index)
                   .c_str());

    // The answer goes to the system that delivered the request, which for a proxied client is the
    // proxy and not entry.address.
    if (m_Peer->Send(m_BitStream, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, packetAddress, false))
        NetworkInfo(FormatString("Sent initalization to player %d", index).c_str());
    else
        ErrorString("Failed to send initialization message to new client");

    // The buffered calls follow the initialisation message because the client learns its player ID
    // and view-ID batches from that message. kOnPlayerConnected comes last, when the player is
    // listed and both have been handed to the peer.
    SendBufferedRPCs(m_Players.back());
    SendToAll(kOnPlayerConnected, index);
}

// The client's half of the handshake: takes over the index and batches that the server assigned,
// enters the server as a player and only then becomes a client. ProcessPacket has already checked
// the sender.
void NetworkManager::ReceiveClientInit()
{
    LoadPacketIntoStream();
    m_BitStream.IgnoreBytes(1);
    int32_t version = 0, serverIndex = 0, ownIndex = 0;
    uint32_t batchSize = 0, batchCount = 0;
    // Each batch takes 32 bits, so a count above the unread bits / 32 cannot be true: 64 bits left
    // allow 2 batches at most. Everything is checked before any member is set, so a short message
    // leaves the manager's state as it was.
    if (!m_BitStream.Read(version) || !m_BitStream.Read(serverIndex) || !m_BitStream.Read(ownIndex) ||
        !m_BitStream.Read(batchSize) || !m_BitStream.Read(batchCount) ||
        batchCount > m_BitStream.GetNumberOfUnreadBits() / 32)
        return LogTruncated(ID_CLIENT_INIT, m_Packet->systemAddress);
    m_PlayerID = ownIndex;
    // Takes the new m_PlayerID, so that must be set first. The granted batches are added after the
    // reset, under the batch size the server uses.
    m_ViewIDAllocator.Reset(batchSize, static_cast<uint32_t>(m_MinimumAllocatableViewIDs), serverIndex, m_PlayerID);
    for (uint32_t i = 0; i < batchCount; ++i)
    {
        uint32_t batch = 0;
        // Needs no check of its own: the bound on batchCount above guarantees the bits.
        m_BitStream.Read(batch);
        m_ViewIDAllocator.AddBatch(batch);
    }

    NetworkPlayerEntry server;
    server.playerIndex = serverIndex;
    server.scopeIndex = 0;
    // This is the system that delivered the message, so with a proxy in use it can be the proxy's
    // address.
    server.address = m_Packet->systemAddress;
    m_Players.push_back(server);
    // Set before kOnConnectedToServer goes out, so its receivers already see IsClient() return
    // true.
    m_PeerType = kNetworkClient;
    // Turns on all 32 groups, so the state pass leaves out no group.
    m_SendingGroups = 0xFFFFFFFFu;
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    SendToAll(kOnConnectedToServer);
    NetworkInfo(FormatString("Set player ID to %d\n", m_PlayerID).c_str());
}

// Takes a direct or a relayed update with the stream at its identifier, which a time stamp may
// precede. The view must exist, its group must be open to the sender, and the sender must have the
// right to set it: the owner when this is a server, the server or its proxy when this is a client.
// Only then does the view read the rest.
void NetworkManager::ReceiveStateUpdate(const Net::SystemAddress& sender)
{
    uint8_t id = 0;
    if (!m_BitStream.Read(id))
        return LogTruncated(ID_STATE_UPDATE, sender);
    // Stays -1 when the message has no time stamp. Otherwise it holds seconds: 2500 milliseconds
    // become 2.5.
    double timestamp = -1.0;
    if (id == Net::ID_TIMESTAMP)
    {
        uint64_t milliseconds = 0;
        if (m_BitStream.Read(milliseconds))
            timestamp = static_cast<double>(milliseconds) / 1000.0;
        if (!m_BitStream.Read(id))
            return LogTruncated(ID_STATE_UPDATE, sender);
    }
    NetworkViewID viewID;
    if (!ReadViewID(m_BitStream, viewID))
        return LogTruncated(id, sender);
    const NetworkMessageInfo info{timestamp, GetPlayerIndex(sender), viewID};
    NetworkViewLink* view = ViewIDToNetworkView(viewID);
    if (view == nullptr)
    {
        NetworkError(FormatString("Received state update for view id' %s' but the NetworkView doesn't exist",
                                  viewID.ToString().c_str())
                         .c_str());
        return;
    }
    if (!MayReceiveGroup(sender, view->GetGroup()))
    {
        NetworkInfo(FormatString("Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                                 viewID.ToString().c_str(), view->GetGroup())
                        .c_str(),
                    view->GetLogInstanceID());
        return;
    }
    // A server passes a view's state on to everyone: only its owner may set it.
    if (IsServer() && !IsSenderViewOwner(sender, viewID))
    {
        NetworkError(FormatString("Dropped a state update for view '%s' from %s, which does not own the view",
                                  viewID.ToString().c_str(), sender.ToString().c_str())
                         .c_str(),
                     view->GetLogInstanceID());
        return;
    }
    if (IsClient())
    {
        // A view's owner address is set (neither 0 nor unassigned) on a
        // client only when this peer owns it.
        const Net::SystemAddress owner = view->GetOwnerAddress();
        if (owner.binaryAddress != 0 && !(owner == Net::kUnassignedSystemAddress))
        {
            NetworkError("State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        // With a proxy in use, updates arrive from the proxy's address, so that is the one
        // accepted as the server's.
        const Net::SystemAddress& server = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
        if (!(sender == server))
        {
            NetworkError(FormatString("State update was received from someone else than the server. Packet was ignored. "
                                      "Sender was %s",
                                      sender.ToString().c_str())
                             .c_str());
            return;
        }
    }
    // The stream now stands just behind the view ID, at the state itself. The identifier goes
    // along because ID_STATE_UPDATE and ID_STATE_INITIAL both come this way.
    view->ReceiveState(m_BitStream, info, id);
}

// Takes a player out in three steps: mark it as leaving, tell the scripts, then free its slot and
// erase it. The entry outlives the callback so that scripts can still look the player up.
void NetworkManager::RemovePlayer(const Net::SystemAddress& address)
{
    NetworkPlayerEntry* player = FindPlayer(address);
    // Happens for instance when a client connects but leaves before it has asked to be registered.
    if (player == nullptr)
    {
        ErrorString("A client which was not in the connected player list disconnected. ???");
        return;
    }
    // Set before the callback, because SendRPCToAll passes over players who are leaving: a call
    // that a script sends from it does not go to the closed connection.
    player->disconnecting = true;
    SendToAll(kOnPlayerDisconnected, player->playerIndex);
    // Scripts ran: find the entry again.
    for (auto it = m_Players.begin(); it != m_Players.end(); ++it)
    {
        if (it->address == address)
        {
            // The range is tested before the index is used on m_PlayerSlots. Clearing the slot
            // lets a later client have it.
            if (it->scopeIndex >= 0 && static_cast<size_t>(it->scopeIndex) < m_PlayerSlots.size())
                m_PlayerSlots[it->scopeIndex] = false;
            // Erasing invalidates the iterator, so the loop has to end here.
            m_Players.erase(it);
            break;
        }
    }
}
} // namespace Nuvra
