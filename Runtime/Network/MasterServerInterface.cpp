/*
 * Publishes a running server as one database row on the master server and fetches the rows of
 * other hosts, as a state machine driven by packets. RegisterHost and QueryHostList send at once
 * when their peer is connected; otherwise they store their arguments, set a pending flag and start
 * connecting, and HandlePacket replays the call when the connection is accepted. NetworkUpdate is
 * the regular tick: it resends a changed row, closes an idle query peer and feeds received packets
 * to HandlePacket. Both paths share m_GameType and m_MasterServerAddress, so a redirect or a new
 * query affects what later calls use.
 */
#include "Runtime/Network/MasterServerInterface.h"

#include "Platform/NetPeer/StringCompressor.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Network/Linux/LocalAddresses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Measured from the last row sent, by registration or by update, so a RegisterHost call within two
// seconds of either returns silently.
constexpr double kRegistrationGuardSeconds = 2.0;
constexpr double kIdleQueryPeerSeconds = 20.0;
constexpr uint32_t kConnectAttempts = 12;
// Passed with kConnectAttempts to both Connect calls; 12 attempts spaced 500 ms apart come to
// about 6 seconds.
constexpr uint32_t kConnectIntervalMilliseconds = 500;
// Applies only to the timed resend in NetworkUpdate; RegisterHost itself asks just for a name that
// is not empty.
constexpr size_t kMinimumUpdatedNameLength = 2;

// Cells of the published row, in order.
enum HostCell
{
    // These values index m_HostCells and PublishedColumns() alike, so their order must match the
    // column list and their number must stay equal to kPublishedCells.
    kCellNat,
    kCellGameName,
    kCellConnectedPlayers,
    kCellPlayerLimit,
    kCellPasswordProtected,
    kCellAddresses,
    kCellPort,
    kCellComment,
};

// Positions in a query answer's rows.
constexpr size_t kRowNat = 4;
// A published cell comes back four positions further on: kCellGameName is 1 and returns at 5,
// kCellComment is 7 and returns at 11.
constexpr size_t kRowGameName = 5;
constexpr size_t kRowConnectedPlayers = 6;
constexpr size_t kRowPlayerLimit = 7;
constexpr size_t kRowPasswordProtected = 8;
constexpr size_t kRowAddresses = 9;
constexpr size_t kRowPort = 10;
constexpr size_t kRowComment = 11;
// Has no counterpart among the published cells. It is the highest position read, so one test of
// the column count against it covers the other positions too.
constexpr size_t kRowGUID = 12;

// The values sent with "OnMasterServerEvent".
enum MasterServerEvent : int32_t
{
    // These numbers are the message payload that receivers compare against, so renumbering them
    // changes what scripts see.
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4,
};

std::string s_DefaultMasterServerHost;

double Now()
{
    return GetTimeSinceStartup();
}

void SendIntMessageToAll(const MessageIdentifier& message, int32_t value)
{
    SendMessageToAllActiveGameObjects(message, MessageData::FromInt(value));
}


// Built once on first use and kept for the process, so the returned reference stays valid.
// UpdateHostCells indexes it from 0 to kPublishedCells - 1 without a check, so it must hold at
// least that many columns.
const std::vector<Net::DatabaseColumn>& PublishedColumns()
{
    static const std::vector<Net::DatabaseColumn> columns = Net::MasterServerHostColumns();
    return columns;
}

// An address slot of the address cell: at most its 16 bytes, up to the
// first zero byte; a slot without one does not run into the next.
std::string SlotText(const uint8_t* slot)
{
    const void* end = std::memchr(slot, 0, kInterfaceAddressSlotSize);
    const size_t length = end != nullptr ? static_cast<const uint8_t*>(end) - slot : kInterfaceAddressSlotSize;
    return std::string(reinterpret_cast<const char*>(slot), length);
}

// Only the row's cell count is tested here. The caller must already know that the table has a
// column at index, as HandleHostList does before its first call.
bool HoldsText(const Net::DatabaseTable& table, const Net::DatabaseRow& row, size_t index)
{
    return index < row.cells.size() && table.columns[index].type == Net::kDatabaseText && !row.cells[index].isEmpty;
}

// A missing, empty or non-numeric cell reads as 0.0, so callers cannot tell it from a real zero.
// HandleHostList relies on this to reject a row without a port. The column precondition is the
// same as for HoldsText.
double NumericAt(const Net::DatabaseTable& table, const Net::DatabaseRow& row, size_t index)
{
    return index < row.cells.size() && table.columns[index].type == Net::kDatabaseNumeric && !row.cells[index].isEmpty
               ? row.cells[index].numeric
               : 0.0;
}

// Drops the fraction: 7.9 gives 7 and -7.9 gives -7, while 3e9 gives 0. The test is written as a
// negation so that NaN, which fails both comparisons, also ends up as 0.
int32_t TruncatedInt(double value)
{
    // Out-of-range values would be undefined in the conversion.
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return 0;
    return static_cast<int32_t>(value);
}
} // namespace

// Creates the query peer but does not start it; QueryHostList does that on demand. Setting
// m_LastQueryTime to the present makes the idle period count from construction.
MasterServerInterface::MasterServerInterface(MemLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_QueryPeer(std::make_unique<Net::Peer>()),
      m_HostClient(std::make_unique<Net::LightweightDatabaseClient>()), m_LastQueryTime(Now())
{
}

MasterServerInterface::~MasterServerInterface() = default;

void MasterServerInterface::SetDefaultMasterServerHost(const std::string& hostName)
{
    s_DefaultMasterServerHost = hostName;
}

const std::string& MasterServerInterface::GetDefaultMasterServerHost()
{
    return s_DefaultMasterServerHost;
}

// Falls back to the plain error log when there is no network manager, so errors still show. Info
// and FullLog drop their text in that case.
void MasterServerInterface::Error(const std::string& text) const
{
    if (const NetworkManager* manager = GetNetworkManagerPtr())
        manager->NetworkError(text.c_str());
    else
        ErrorString(text.c_str());
}

void MasterServerInterface::Info(const std::string& text) const
{
    if (const NetworkManager* manager = GetNetworkManagerPtr())
        manager->NetworkInfo(text.c_str());
}

void MasterServerInterface::FullLog(const std::string& text) const
{
    if (const NetworkManager* manager = GetNetworkManagerPtr())
        manager->NetworkLog(text.c_str());
}

void MasterServerInterface::ResolveMasterServerAddress()
{
    ResolveDefaultAddress(m_MasterServerAddress, s_DefaultMasterServerHost.c_str(),
                          "Cannot resolve master server address, you must be connected to the internet before using "
                          "it or set the address to something accessible to you.");
}

bool MasterServerInterface::EnsureHostConnection(NetworkManager& manager)
{
    ResolveMasterServerAddress();
    // An address that is still zero ends the attempt without setting the pending flag, so a later
    // call can try again from the start.
    if (m_MasterServerAddress.binaryAddress == 0)
        return false;
    // The manager hands what arrives from this address to the interface.
    manager.SetMasterServerAddress(m_MasterServerAddress);
    Net::Peer& peer = manager.GetPeer();
    if (peer.IsActive() && peer.IsConnectedTo(m_MasterServerAddress))
        return true;
    const std::string host = m_MasterServerAddress.ToString(false);
    if (peer.Connect(host.c_str(), m_MasterServerAddress.port, "", kConnectAttempts, kConnectIntervalMilliseconds) !=
        Net::ConnectResult::Started)
    {
        ErrorString("Internal error while attempting to connect to master server\n");
        SendIntMessageToAll(kOnFailedToConnectToMasterServer, -5);
    }
    Info(FormatString("Attempting to connect to master server at %s:%d", host.c_str(), m_MasterServerAddress.port)
             .c_str());
    // While this is set, RegisterHost returns at once and NetworkUpdate holds back timed updates.
    // HandlePacket clears it when a connection is accepted or an attempt fails, when a server
    // loses its connection, and on a redirect.
    m_PendingRegistration = true;
    return false;
}

// Runs in up to two passes. Without a connection, the first pass validates and stores the names,
// starts connecting and returns; the accepted packet then calls it again with the stored names,
// and that pass sends the row. A call made while the first pass is waiting is ignored without an
// event.
void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    if (m_PendingRegistration || Now() - m_LastHostUpdateTime < kRegistrationGuardSeconds)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        SendIntMessageToAll(kOnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        SendIntMessageToAll(kOnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    NetworkManager* manager = GetNetworkManagerPtr();
    // An active peer that still reports port 0 does not count as running, because the row must
    // carry a port that others can use: HandleHostList rejects rows whose port is zero.
    if (manager == nullptr || !manager->GetPeer().IsActive() || manager->GetPeer().GetInternalID().port == 0)
    {
        ErrorString("It's not possible to register a host until it is running.");
        SendIntMessageToAll(kOnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    // Stored before the connection is checked, because the accepted packet replays the
    // registration from these members.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    m_HostClientAttached = true;
    if (!EnsureHostConnection(*manager))
        return;

    // The result is ignored on purpose of registration: the row must go out even if nothing
    // changed, for instance after UnregisterHost, which leaves the old cells in place.
    UpdateHostCells(*manager);
    // Set only when a row is really sent. A first pass that merely starts connecting leaves the
    // time alone, so it does not make the replay fall under the two-second guard.
    m_LastHostUpdateTime = Now();
    SendRowUpdate(*manager, false);
    const bool nat = m_HostCells[kCellNat].cell.numeric != 0.0;
    FullLog(FormatString("Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, "
                         "%s, \"%s\"",
                         nat ? "" : "non-", m_GameName.c_str(),
                         TruncatedInt(m_HostCells[kCellConnectedPlayers].cell.numeric),
                         TruncatedInt(m_HostCells[kCellPlayerLimit].cell.numeric),
                         m_HostCells[kCellPasswordProtected].cell.numeric != 0.0 ? "password protected"
                                                                                 : "not password protected",
                         m_Comment.c_str())
                .c_str());
    m_Registered = true;
}

void MasterServerInterface::SendHostUpdate()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // The order matters. UpdateHostCells records the new values as the published ones, so running
    // it before the connection is known would mark a change as sent when it was not, and the next
    // call would find nothing to send.
    if (manager == nullptr || !EnsureHostConnection(*manager) || !UpdateHostCells(*manager))
        return;
    m_LastHostUpdateTime = Now();
    // -1 means that no identifier packet has set a row id yet, so the row goes without one. Once
    // the master server has assigned an id, updates name that row.
    if (m_HostIdentifier == -1)
    {
        SendRowUpdate(*manager, false);
        Info("Sent new host update to master server");
    }
    else
    {
        SendRowUpdate(*manager, true);
        Info(FormatString("Sent host update to master server with identifier %d", m_HostIdentifier).c_str());
    }
    m_Registered = true;
}

void MasterServerInterface::SendRowUpdate(NetworkManager& manager, bool withRowID)
{
    // With no identifier the cast turns -1 into 4294967295, but the pointer is passed on only when
    // withRowID is set, which SendHostUpdate does only for an identifier other than -1.
    const uint32_t rowID = static_cast<uint32_t>(m_HostIdentifier);
    m_HostClient->UpdateRow(manager.GetPeer(), m_GameType, m_VersionTag, withRowID ? &rowID : nullptr, m_HostCells,
                            m_MasterServerAddress);
}

// Builds the complete row from the manager's present state and compares it with the last one kept
// in m_HostCells. Any difference replaces all cells, so what is sent is a full row and not just
// the changed columns.
bool MasterServerInterface::UpdateHostCells(NetworkManager& manager)
{
    char slots[kInterfaceAddressBufferSize];
    const int addressCount = GetInterfaceAddresses(slots);
    if (addressCount == 0)
        ErrorString("Could not retrieve internal IP address. Host registration failed.");
    // Only the filled slots are copied: two addresses give two slots' worth of bytes.
    // HandleHostList splits the cell by the same slot size, so both ends must agree on it.
    const std::vector<uint8_t> addresses(reinterpret_cast<const uint8_t*>(slots),
                                         reinterpret_cast<const uint8_t*>(slots) +
                                             addressCount * kInterfaceAddressSlotSize);
    // A server that is not dedicated counts itself as a player, in both the count and the limit.
    // With 3 connections out of 8 it publishes 4 of 9; a dedicated one publishes 3 of 8.
    const int32_t self = m_DedicatedServer ? 0 : 1;
    const Net::Peer& peer = manager.GetPeer();

    Net::DatabaseCell current[kPublishedCells];
    current[kCellNat].SetNumeric(manager.IsNatEnabled() ? 1.0 : 0.0);
    current[kCellGameName].SetText(m_GameName);
    current[kCellConnectedPlayers].SetNumeric(manager.GetPlayerCount() + self);
    current[kCellPlayerLimit].SetNumeric(manager.GetMaxConnections() + self);
    current[kCellPasswordProtected].SetNumeric(manager.HasIncomingPassword() ? 1.0 : 0.0);
    current[kCellAddresses].SetBytes(addresses);
    current[kCellPort].SetNumeric(peer.IsActive() ? peer.GetInternalID().port : 0);
    current[kCellComment].SetText(m_Comment);

    // A list of another size, such as the empty one before the first send or after a reconnect,
    // counts as changed. This also keeps the loop below from indexing cells that do not exist.
    bool changed = m_HostCells.size() != kPublishedCells;
    for (int i = 0; !changed && i < kPublishedCells; ++i)
        changed = !(m_HostCells[i].cell == current[i]);
    if (!changed)
        return false;
    m_HostCells.assign(kPublishedCells, Net::DatabaseCellUpdate());
    for (int i = 0; i < kPublishedCells; ++i)
    {
        m_HostCells[i].columnName = PublishedColumns()[i].name;
        m_HostCells[i].columnType = PublishedColumns()[i].type;
        m_HostCells[i].cell = current[i];
    }
    return true;
}

// Sends at once on a connected query peer; otherwise it starts the peer if needed, begins
// connecting and leaves the query to be replayed by HandlePacket. The answer arrives later and
// replaces m_HostList.
void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Taken before the early returns, so even a call that is ignored because a query is pending
    // puts off the idle shutdown in NetworkUpdate.
    m_LastQueryTime = Now();
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    // Kept for three later uses: the replay after connecting, the query itself, and the game type
    // written into each received HostData, which is not read from the rows.
    m_GameType = gameType;
    ResolveMasterServerAddress();
    if (m_MasterServerAddress.binaryAddress == 0)
        return;
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnectedTo(m_MasterServerAddress))
    {
        SendQuery();
        return;
    }
    // Set ahead of Startup and Connect; both failure paths below must clear it again, or later
    // queries would return at the pending test.
    m_PendingQuery = true;
    if (!m_QueryPeer->IsActive() && !m_QueryPeer->Startup(1, 0))
    {
        SendIntMessageToAll(kOnFailedToConnectToMasterServer, -2);
        m_PendingQuery = false;
        return;
    }
    m_QueryClientAttached = true;
    const std::string host = m_MasterServerAddress.ToString(false);
    if (m_QueryPeer->Connect(host.c_str(), m_MasterServerAddress.port, "", kConnectAttempts,
                             kConnectIntervalMilliseconds) != Net::ConnectResult::Started)
    {
        m_PendingQuery = false;
        // The failure event goes out only if the peer holds no connection at all. With one
        // present, the failure is just logged.
        if (m_QueryPeer->NumberOfConnections() < 1)
        {
            ErrorString("Internal error while attempting to connect to master server.");
            SendIntMessageToAll(kOnFailedToConnectToMasterServer, -3);
        }
        else
            ErrorString("Internal error while connecting to master server. Too many connected peers.");
    }
}

void MasterServerInterface::SendQuery()
{
    m_QueryClient.QueryTable(*m_QueryPeer, m_GameType, m_VersionTag, m_MasterServerAddress);
}

void MasterServerInterface::UnregisterHost()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager != nullptr && manager->GetPeer().IsActive() && manager->GetPeer().IsConnectedTo(m_MasterServerAddress))
    {
        // Must come before the members are reset below, since the request names the row by
        // m_GameType and m_HostIdentifier. Without a connection the request is skipped, but the
        // local state is still forgotten.
        m_HostClient->RemoveRow(manager->GetPeer(), m_GameType, static_cast<uint32_t>(m_HostIdentifier),
                                m_MasterServerAddress);
        if (manager->IsServer())
            m_HostClientAttached = false;
    }
    m_HostIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

// Stops the peer but keeps the object, so the next QueryHostList can start it again.
void MasterServerInterface::DisconnectQueryPeer()
{
    if (m_QueryPeer != nullptr)
        m_QueryPeer->Shutdown(200);
    m_QueryClientAttached = false;
}

void MasterServerInterface::LogUnknown(const Net::Packet& packet, uint8_t id) const
{
    Error(FormatString("Unknown message from master server (%s) %d", packet.systemAddress.ToString().c_str(), id)
              .c_str());
}

// Dispatches on the first byte of the packet, the message id. Packets from both peers come through
// here, so cases that depend on the role ask the manager whether this process is a server.
void MasterServerInterface::HandlePacket(const Net::Packet& packet)
{
    if (packet.data == nullptr || packet.length == 0)
        return;
    const uint8_t id = packet.data[0];
    const std::string senderText = packet.systemAddress.ToString();
    NetworkManager* manager = GetNetworkManagerPtr();
    const bool isServer = manager != nullptr && manager->IsServer();
    switch (id)
    {
    case Net::ID_CONNECTION_REQUEST_ACCEPTED:
        Info(FormatString("Connected to master server at %s", senderText.c_str()).c_str());
        if (m_PendingRegistration)
        {
            // Cleared first because RegisterHost returns immediately while it is set. The names
            // are copied so that the arguments do not refer to the members RegisterHost assigns.
            m_PendingRegistration = false;
            const std::string type = m_GameType, name = m_GameName, comment = m_Comment;
            RegisterHost(type, name, comment);
        }
        if (m_PendingQuery)
        {
            // The same order is needed here: with the flag still set, QueryHostList would return
            // before sending anything.
            m_PendingQuery = false;
            QueryHostList(m_GameType);
        }
        break;
    case Net::ID_CONNECTION_ATTEMPT_FAILED:
        ErrorString(FormatString("Failed to connect to master server at %s", senderText.c_str()).c_str());
        // Failures reported by a packet carry its id as the value. Those detected locally carry
        // negative numbers instead: -5 for the host connection, -2 and -3 for the query peer.
        SendIntMessageToAll(kOnFailedToConnectToMasterServer, id);
        m_PendingRegistration = false;
        m_Registered = false;
        break;
    case Net::ID_ALREADY_CONNECTED:
        Error("Already connected to the master server, the server probably hasn't cleaned up because of an abrupt "
              "disconnection.");
        SendIntMessageToAll(kOnFailedToConnectToMasterServer, id);
        m_PendingQuery = false;
        break;
    case Net::ID_DISCONNECTION_NOTIFICATION:
        Info("Disconnected from master server");
        SendIntMessageToAll(kOnDisconnectedFromMasterServer, id);
        m_PendingQuery = false;
        break;
    case Net::ID_CONNECTION_LOST:
        if (isServer)
        {
            Info("Lost connection to master server, reconnecting and resending host info");
            // SendHostUpdate usually finds the peer disconnected here, so it only starts a new
            // connection and sets the pending flag again; the accepted packet then goes on to
            // RegisterHost.
            m_PendingRegistration = false;
            m_Registered = false;
            // The row goes again in full once the connection is back.
            m_HostCells.clear();
            SendHostUpdate();
        }
        else
        {
            ErrorString("Connection with master server lost");
            SendIntMessageToAll(kOnDisconnectedFromMasterServer, id);
            m_PendingQuery = false;
        }
        break;
    case Net::ID_CONNECTION_BANNED:
        ErrorString("Temporarily banned from the master server");
        SendIntMessageToAll(kOnFailedToConnectToMasterServer, id);
        break;
    case Net::ID_DATABASE_QUERY_REPLY:
        HandleHostList(packet);
        break;
    case Net::ID_DATABASE_UNKNOWN_TABLE:
        ErrorString("Unkown game type");
        break;
    case Net::ID_DATABASE_INCORRECT_PASSWORD:
        ErrorString("Incorrect master server password");
        break;
    case Net::ID_MASTER_SERVER_IDENTIFIER:
    {
        Net::BitStream in(packet.data, packet.length, false);
        uint32_t identifier = 0;
        if (!in.IgnoreBytes(1) || !in.Read(identifier))
            return LogUnknown(packet, id);
        Info(FormatString("Received identifier %u from master server", identifier).c_str());
        SendIntMessageToAll(kOnMasterServerEvent, kRegistrationSucceeded);
        // From now on SendHostUpdate addresses this row by its id. SendRowUpdate casts the value
        // back to unsigned before sending it.
        m_HostIdentifier = static_cast<int32_t>(identifier);
        break;
    }
    case Net::ID_MASTER_SERVER_REDIRECT:
        HandleRedirect(packet);
        break;
    case Net::ID_MASTER_SERVER_MESSAGE:
    {
        Net::BitStream in(packet.data, packet.length, false);
        uint32_t length = 0;
        // The announced length is checked against the bytes really left before the string is
        // allocated. If a packet announces 1000 bytes and 40 bits remain, 1000 > 5 holds and the
        // message is logged as unknown.
        if (!in.IgnoreBytes(1) || !in.Read(length) || length > in.GetNumberOfUnreadBits() / 8)
            return LogUnknown(packet, id);
        if (length < 1)
            break;
        std::string text(length, '\0');
        in.ReadBytes(text.data(), length);
        LogString(FormatString("Message from master server: %s", text.c_str()).c_str());
        break;
    }
    default:
        LogUnknown(packet, id);
        break;
    }
}

// Replaces the host list with the rows of one answer. Each row is judged by itself, so a malformed
// one is logged and skipped while the rest are kept.
void MasterServerInterface::HandleHostList(const Net::Packet& packet)
{
    Info("Incoming host list query response from master server.");
    Net::DatabaseTable table;
    Net::BitStream in(packet.data, packet.length, false);
    in.IgnoreBytes(1);
    const bool rebuilt = table.Deserialize(in);
    // Emptied before the result is looked at, so an unreadable answer does not leave the hosts of
    // an earlier query behind.
    m_HostList.clear();
    if (!rebuilt)
        Error(FormatString("Unknown message from master server (%s) %d", packet.systemAddress.ToString().c_str(),
                           packet.data[0])
                  .c_str());
    for (const Net::DatabaseRow& row : table.rows)
    {
        // A host needs a name, a non-empty binary address cell, a port other than zero and a GUID.
        // The column count is tested first because the later terms index columns directly. The
        // remaining cells are optional and fall back to 0, false or empty text.
        const bool accepted = table.columns.size() > kRowGUID && HoldsText(table, row, kRowGameName) &&
                              table.columns[kRowAddresses].type == Net::kDatabaseBinary &&
                              !row.cells[kRowAddresses].isEmpty && !row.cells[kRowAddresses].bytes.empty() &&
                              NumericAt(table, row, kRowPort) != 0.0 && HoldsText(table, row, kRowGUID);
        if (!accepted)
        {
            ErrorString("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.m_Nat = TruncatedInt(NumericAt(table, row, kRowNat));
        host.m_GameType = m_GameType;
        host.m_GameName = row.cells[kRowGameName].text;
        host.m_ConnectedPlayers = TruncatedInt(NumericAt(table, row, kRowConnectedPlayers));
        host.m_PlayerLimit = TruncatedInt(NumericAt(table, row, kRowPlayerLimit));
        const std::vector<uint8_t>& addresses = row.cells[kRowAddresses].bytes;
        // A length that is not a whole number of slots drops the addresses but not the host, which
        // is listed with an empty m_IP. With 16-byte slots, 40 bytes leave a remainder of 8 and
        // end up here.
        if (addresses.size() % kInterfaceAddressSlotSize != 0)
            // The length is an integer; it is printed as a floating-point
            // value, which is what the line's format asks for.
            ErrorString(FormatString("Malformed data inside IP information packet. Size was %f",
                                     static_cast<double>(addresses.size()))
                            .c_str());
        else
        {
            for (size_t offset = 0; offset < addresses.size(); offset += kInterfaceAddressSlotSize)
            {
                // A slot that starts with zero ends the list, even if more bytes follow. Of three
                // slots whose third starts with zero, two addresses are kept.
                if (addresses[offset] == 0)
                    break;
                host.m_IP.push_back(SlotText(addresses.data() + offset));
            }
        }
        host.m_Port = TruncatedInt(NumericAt(table, row, kRowPort));
        host.m_PasswordProtected = NumericAt(table, row, kRowPasswordProtected) != 0.0;
        host.m_Comment = HoldsText(table, row, kRowComment) ? row.cells[kRowComment].text : std::string();
        host.m_GUID = row.cells[kRowGUID].text;
        m_HostList.push_back(std::move(host));
    }
    // Sent for an unreadable answer as well, and when no row was accepted, so receivers must
    // expect an empty list.
    SendIntMessageToAll(kOnMasterServerEvent, kHostListReceived);
}

void MasterServerInterface::HandleRedirect(const Net::Packet& packet)
{
    // A redirect re-points registration, queries and the facilitator: only
    // the current master server may send one.
    if (!(packet.systemAddress == m_MasterServerAddress))
        return LogUnknown(packet, packet.data[0]);
    Net::BitStream in(packet.data, packet.length, false);
    uint32_t master = 0, facilitator = 0;
    uint16_t masterPort = 0, facilitatorPort = 0;
    // The reads follow the packet layout: master address and port, then facilitator address and
    // port. All four must succeed before any state changes, so a short packet leaves the current
    // addresses in place.
    if (!in.IgnoreBytes(1) || !in.Read(master) || !in.Read(masterPort) || !in.Read(facilitator) ||
        !in.Read(facilitatorPort))
        return LogUnknown(packet, packet.data[0]);
    // Both addresses arrive with their bits inverted, and the complement restores them: 0xFEFFFF80
    // becomes 0x0100007F. The ports are taken as they are.
    const Net::SystemAddress newMaster{~master, masterPort, 0xFFFF};
    const Net::SystemAddress newFacilitator{~facilitator, facilitatorPort, 0xFFFF};
    // Saved because the member is overwritten before the connection to the previous server is
    // closed.
    const Net::SystemAddress oldMaster = m_MasterServerAddress;

    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager != nullptr)
        manager->SetFacilitatorAddress(newFacilitator);
    m_MasterServerAddress = newMaster;
    m_PendingRegistration = false;
    m_Registered = false;
    if (manager != nullptr && manager->IsServer())
    {
        manager->GetPeer().CloseConnection(oldMaster, true, 0, Net::LOW_PRIORITY);
        Info(FormatString("Redirecting master server host updates to %s", newMaster.ToString().c_str()).c_str());
        Info(FormatString("Changing facilitator location to %s", newFacilitator.ToString().c_str()).c_str());
        // With the cells gone, the full row counts as changed and is due for the new server, which
        // SendHostUpdate first has to connect to.
        m_HostCells.clear();
        SendHostUpdate();
    }
    else
    {
        Info(FormatString("Redirecting master server host list queries to %s", newMaster.ToString().c_str()).c_str());
        Info(FormatString("Changing facilitator location to %s", newFacilitator.ToString().c_str()).c_str());
        // The query peer is stopped and its pending flag cleared so that QueryHostList does not
        // return early, but starts the peer afresh and connects to the new address.
        m_QueryPeer->Shutdown(200);
        m_QueryClientAttached = false;
        m_PendingQuery = false;
        QueryHostList(m_GameType);
    }
}

void MasterServerInterface::NetworkUpdate()
{
    if (m_QueryPeer == nullptr)
        return;
    const double now = Now();
    // An update rate below 1 turns timed updates off. The time advances only when a row is sent,
    // so once the interval has passed the row is compared on every call: with a rate of 10, a last
    // send at 100 and a player joining at 130, the change goes out on the next call.
    if (m_UpdateRate >= 1 && m_Registered && now - m_LastHostUpdateTime > m_UpdateRate &&
        m_GameName.size() >= kMinimumUpdatedNameLength && !m_PendingRegistration)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    // Only a process that is neither registered nor registering lets its query peer go idle. After
    // a query at 100 the peer is shut down on the first call past 120, and the next query starts
    // it again.
    if (!m_Registered && !m_PendingRegistration && now - m_LastQueryTime > kIdleQueryPeerSeconds)
    {
        m_QueryPeer->Shutdown(50, 0, Net::LOW_PRIORITY);
        m_QueryClientAttached = false;
        m_PendingQuery = false;
        return;
    }
    while (Net::Packet* packet = m_QueryPeer->Receive())
    {
        HandlePacket(*packet);
        // A handler may have shut the peer down (a redirect); the packet
        // still goes back to the peer that made it.
        m_QueryPeer->DeallocatePacket(packet);
        if (!m_QueryPeer->IsActive())
            break;
    }
}

// Repeats the initial values from the class definition, so the two must be changed together; only
// m_LastQueryTime differs and takes the present time. The address, update rate and dedicated flag
// are reset too, while the static default host is kept.
void MasterServerInterface::ResetMembers()
{
    m_PendingRegistration = false;
    m_PendingQuery = false;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_HostList.clear();
    m_HostIdentifier = -1;
    m_Registered = false;
    m_LastHostUpdateTime = kNeverSent;
    m_MasterServerAddress = Net::SystemAddress{0, kDefaultPort, 0xFFFF};
    m_VersionTag = Net::kDefaultVersionTag;
    m_UpdateRate = 10;
    m_HostCells.clear();
    m_DedicatedServer = false;
    m_LastQueryTime = Now();
}

// Shuts the query peer down without freeing it, so the object stays usable for a later query.
void MasterServerInterface::ApplicationQuit()
{
    if (m_QueryPeer != nullptr)
        m_QueryPeer->Shutdown(100, 0, Net::LOW_PRIORITY);
    m_QueryClientAttached = false;
    m_HostClientAttached = false;
    ResetMembers();
}

void MasterServerInterface::CleanupBeforeDestroy()
{
    if (m_QueryPeer != nullptr)
        m_QueryPeer->Shutdown(0);
    // From here on the pointer is null, which NetworkUpdate, ApplicationQuit and
    // DisconnectQueryPeer test for before using it.
    m_QueryPeer.reset();
    Super::CleanupBeforeDestroy();
}

template <class TransferFunction> void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    // Adds no members of this class, so the address, update rate and dedicated flag are not part
    // of the transferred data.
    Super::Transfer(transfer);
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    // The cast is unchecked: the table slot at this index must hold a MasterServerInterface or
    // null.
    return static_cast<MasterServerInterface*>(GetManagerFromTable(kMasterServerInterfaceIndex));
}

NUVRA_IMPLEMENT_OBJECT_CLASS(MasterServerInterface)
} // namespace Nuvra
