/*
 * Runs the multiplayer session of one manager around the peer it owns. Once per update it takes
 * the received packets, hands each to the master-server client or to ProcessPacket, and then sends
 * the state of the synced views at the configured rate. Internal calls arrive through plain
 * functions that find their manager by the receiving peer in a process-wide list. Disconnect
 * brings the session back to its starting state, while the NAT, proxy and tester settings have a
 * reset of their own. NAT, proxy and tester work goes through a replaceable set of services.
 */
#include "Runtime/Network/NetworkManager.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Network/InstalledLayerServices.h"
#include "Runtime/Network/Linux/Ping.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkLayerServices.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace Nuvra
{
namespace
{
constexpr uint16_t kDefaultFacilitatorPort = 50005;
constexpr uint16_t kDefaultConnectionTesterPort = 10737;
constexpr uint16_t kDefaultProxyPort = 10746;
constexpr uint32_t kGoodbyeBlockOnQuit = 100;

// "Address 0" with a port: a server setting nobody has filled in yet.
Net::SystemAddress UnsetServer(uint16_t port)
{
    return Net::SystemAddress{0, port, 0xFFFF};
}

// These names are the keys of the four words in stored data; under other names that data would no
// longer match.
constexpr const char* kGUIDWordNames[4] = {"data[0]", "data[1]", "data[2]", "data[3]"};

// Answers while nothing is installed, so callers get a reference and need no test for null.
NetworkLayerServices s_NullServices;
constinit ServiceSlot<NetworkLayerServices> s_Services(s_NullServices);

// Every live manager, so that a call the peer dispatches reaches the
// manager that owns the peer (tests run a server and clients in one
// process; the player has one manager).
std::vector<NetworkManager*> s_LiveManagers;
// Script RPC names met so far, with their receiving function.
std::map<std::string, Net::RPCFunction, std::less<>> s_ScriptRPCNames;
// Null outside an update; GetNetworkManagerForViews then falls back to the manager table.
NetworkManager* s_HandlingManager = nullptr;

// Names the manager whose update runs, for the views it creates or feeds.
class HandlingScope
{
public:
    // Keeps the previous manager and puts it back, because scopes nest: NetworkUpdate opens one,
    // and HandleReceivedPacket and RunStatePass open their own inside it.
    explicit HandlingScope(NetworkManager* manager) : m_Previous(s_HandlingManager) { s_HandlingManager = manager; }
    ~HandlingScope() { s_HandlingManager = m_Previous; }
    HandlingScope(const HandlingScope&) = delete;
    HandlingScope& operator=(const HandlingScope&) = delete;

private:
    NetworkManager* m_Previous;
};

// Holds the peer's flush (and so its batches) for a scope.
class HeldPeerSends
{
public:
    // Releasing in the destructor also covers the early return NetworkUpdate takes when the peer
    // is not active.
    explicit HeldPeerSends(Net::Peer& peer) : m_Peer(peer) { m_Peer.HoldFlush(); }
    ~HeldPeerSends() { m_Peer.ReleaseFlush(); }
    HeldPeerSends(const HeldPeerSends&) = delete;
    HeldPeerSends& operator=(const HeldPeerSends&) = delete;

private:
    Net::Peer& m_Peer;
};

template <void (NetworkManager::*Function)(const Net::RPCParameters&)>
void ForwardInternalCall(Net::RPCParameters* call)
{
    // The peer takes plain functions, so each internal call gets its own instance of this
    // template, which turns the receiving peer back into a manager. If no live manager owns that
    // peer, the call is dropped.
    if (NetworkManager* manager = NetworkManager::FindManagerOfPeer(call->recipient))
        (manager->*Function)(*call);
}

constexpr int kPingProcessorMask = 2;

void* PingThreadEntry(void* ping)
{
    PingThreadMain(static_cast<PingTime*>(ping));
    return nullptr;
}

// m_InternalConnectStart has to come from this same clock, or the six-second check in
// NetworkUpdate compares unrelated times.
double WallClockSeconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
} // namespace

NetworkLayerServices& GetNetworkLayerServices()
{
    return s_Services.Get();
}

NetworkLayerServices* SetNetworkLayerServices(NetworkLayerServices* services)
{
    return s_Services.Install(services);
}

template <class TransferFunction> void StoredGUID::Transfer(TransferFunction& transfer)
{
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(m_GUID.m_Data[i], kGUIDWordNames[i]);
}

bool operator<(const StoredGUID& a, const StoredGUID& b)
{
    // Words are compared from index 0 on, so {1, 9, 0, 0} comes before {2, 0, 0, 0}. The sort in
    // Transfer and the binary search in InstantiateFromStream must both use this order.
    return std::lexicographical_compare(a.m_GUID.m_Data, a.m_GUID.m_Data + 4, b.m_GUID.m_Data, b.m_GUID.m_Data + 4);
}

NetworkManager::NetworkManager(MemLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Peer(std::make_unique<Net::Peer>())
{
    s_LiveManagers.push_back(this);
    m_ViewIDAllocator.Reset(50, 100, 0, kNoPlayerIndex);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkInstantiate",
                                          &ForwardInternalCall<&NetworkManager::ReceiveNetworkInstantiate>);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCReceiveViewIDBatch",
                                          &ForwardInternalCall<&NetworkManager::ReceiveViewIDBatch>);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCRequestViewIDBatch",
                                          &ForwardInternalCall<&NetworkManager::RequestViewIDBatch>);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkDestroy",
                                          &ForwardInternalCall<&NetworkManager::ReceiveNetworkDestroy>);
    // Catches up on the names met before this manager existed; RegisterScriptRPCName brings it the
    // later ones.
    for (const auto& [name, function] : s_ScriptRPCNames)
        m_Peer->RegisterAsRemoteProcedureCall(name.c_str(), function);
    // Time stamps need the peers' clock difference kept up to date.
    m_Peer->SetOccasionalPing(true);
    m_UseNat = false;
    m_MinimumAllocatableViewIDs = 100;
    // The two resets double as initialisation, so a new manager starts in the same state as one
    // that has disconnected.
    Disconnect(0, true);
    ResetNatAndProxySettings();
}

NetworkManager::~NetworkManager()
{
    ClearRPCBuffer();
    // The list holds plain pointers which FindManagerOfPeer and RegisterScriptRPCName follow, so a
    // destroyed manager must not stay in it.
    s_LiveManagers.erase(std::remove(s_LiveManagers.begin(), s_LiveManagers.end(), this), s_LiveManagers.end());
    if (s_HandlingManager == this)
        s_HandlingManager = nullptr;
}

void NetworkManager::RegisterScriptRPCName(const char* name, Net::RPCFunction function)
{
    // Kept for managers made later, then registered with the live ones. A name met again replaces
    // its function. Managers whose peer CleanupBeforeDestroy has already released are skipped.
    s_ScriptRPCNames[name] = function;
    for (NetworkManager* manager : s_LiveManagers)
    {
        if (manager->m_Peer != nullptr)
            manager->m_Peer->RegisterAsRemoteProcedureCall(name, function);
    }
}

NetworkManager* NetworkManager::FindManagerOfPeer(const Net::Peer* peer)
{
    for (NetworkManager* manager : s_LiveManagers)
    {
        // Without the null test, a null peer would match a manager whose own peer has already been
        // released.
        if (manager->m_Peer.get() == peer && peer != nullptr)
            return manager;
    }
    return nullptr;
}

void NetworkManager::ResetNatAndProxySettings()
{
    m_FacilitatorAddress = UnsetServer(kDefaultFacilitatorPort);
    // The punch-through plugin is told as well, as it is here and in SetFacilitatorAddress that
    // the two are kept in step.
    m_NatPunchthrough.SetFacilitator(m_FacilitatorAddress);
    m_ConnectionTesterAddress = UnsetServer(kDefaultConnectionTesterPort);
    m_ConnectionTesterStatus = -1;
    m_MaxConnections = 0;
    m_ProxyAddress = UnsetServer(kDefaultProxyPort);
    m_UseProxy = false;
    m_ProxyPassword.clear();
    m_AcceptedProxies.clear();
}

void NetworkManager::SetFacilitatorAddress(const Net::SystemAddress& address)
{
    // Asked before the close: a connection being closed no longer counts
    // as connected, and only a fully connected facilitator is replaced at once.
    const bool wasConnected = m_Peer->IsActive() && m_Peer->IsConnectedTo(m_FacilitatorAddress);
    if (m_Peer->IsActive())
        m_Peer->CloseConnection(m_FacilitatorAddress, true, 0, Net::LOW_PRIORITY);
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    m_NatPunchthrough.SetFacilitator(address);
    // With no connection to the old facilitator there is none to replace; the new address is just
    // stored.
    if (!wasConnected)
        return;
    const std::string host = address.ToString(false);
    if (m_Peer->Connect(host.c_str(), address.port, "", 12, 500) != Net::ConnectResult::Started)
        ErrorString("Internal problem connecting to new facilitator address");
}

void NetworkManager::CleanupBeforeDestroy()
{
    // The connection test goes with the manager that made it.
    GetNetworkLayerServices().DestroyConnectionTester(*this);
    if (m_Peer != nullptr)
    {
        // The plugin is a member of this manager, while the peer is released a few steps on, so it
        // is detached first. Everything that needs the peer has to come before the reset below.
        m_Peer->DetachPlugin(&m_NatPunchthrough);
        m_Peer->Shutdown(0);
    }
    m_Peer.reset();
    // A running ping ends within its one-second receive time-out.
    m_PingThread.WaitForExit(true);
    // Each ping in the queue carries the reference QueuePing took, and this gives it back. The one
    // that was running is no longer in the queue.
    for (PingTime* ping : m_PingQueue)
        ping->Release();
    m_PingQueue.clear();
    ClearRPCBuffer();
    m_SyncedViews.Clear();
    m_UnsyncedViews.Clear();
    m_AllViews.Clear();
    Super::CleanupBeforeDestroy();
}

void NetworkManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Transfer fills only the GUID-to-prefab pairs, so the reverse map is derived anew after each
    // load.
    RebuildPrefabToAsset();
}

void NetworkManager::RebuildPrefabToAsset()
{
    m_PrefabToAsset.clear();
    // The pairs are in GUID order: the first GUID of a prefab stays.
    for (const AssetToPrefabEntry& entry : m_AssetToPrefab)
        m_PrefabToAsset.emplace(entry.second.GetInstanceID(), entry.first);
}

void NetworkManager::ResetToDefaults()
{
    m_DebugLevel = 0;
    m_Sendrate = 15.0f;
    m_AssetToPrefab.clear();
}

void NetworkManager::Disconnect(uint32_t blockMilliseconds, bool resetSecurity)
{
    GetNetworkLayerServices().DisconnectMasterServer(*this);
    // The peer is shut down before the player list and addresses are cleared.
    m_Peer->Shutdown(blockMilliseconds, 0, Net::LOW_PRIORITY);
    // Has to come before m_PeerType is reset, since that type decides whether there was a session
    // to report. The constructor's call and a repeated disconnect send no message.
    if (m_PeerType == kNetworkServer || m_PeerType == kNetworkClient)
        SendToAll(kOnDisconnectedFromServer, Net::ID_DISCONNECTION_NOTIFICATION);
    // A caller that passes false keeps the security setting and the incoming password for the next
    // session.
    if (resetSecurity)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword("");
    }
    m_Players.clear();
    m_PeerType = kNetworkDisconnected;
    m_MessageQueueRunning = true;
    m_SendingGroups = 0;
    m_LevelPrefix = 0;
    ClearRPCBuffer();
    m_ServerAddress = Net::kUnassignedSystemAddress;
    m_ServerPassword.clear();
    m_PlayerID = kNoPlayerIndex;
    m_HighestPlayerID = 0;
    // With the default rate of 15 the next pass is due after -1 + 0.067, so the first update with
    // players sends at once.
    m_LastSendTime = -1.0f;
    m_InternalConnectPending = false;
    m_PlayerSlots.clear();
    m_PlayerSlots.shrink_to_fit();
    // Views outlive the session; what they hold per player must go along with the player slots
    // cleared above.
    for (auto* node = m_AllViews.First(); node != m_AllViews.End(); node = node->m_Next)
        node->m_Owner->ResetPlayerState();
}

void NetworkManager::NetworkUpdate()
{
    const HandlingScope handling(this);
    // Everything this update sends (the calls it relays, the state pass)
    // leaves at its end: one flush, and one reliable batch per recipient
    // and channel instead of one reliable message per call.
    const HeldPeerSends held(*m_Peer);
    // While the message queue is stopped nothing is taken from the peer. Time-outs, the connection
    // test, pings and the state pass go on regardless.
    m_Packet = nullptr;
    if (m_MessageQueueRunning)
        m_Packet = m_Peer->Receive();

    // The flag is cleared before the message goes out, so a failed attempt is reported once, with
    // -5 as the reason.
    if (m_InternalConnectPending && WallClockSeconds() - m_InternalConnectStart >= 6.0)
    {
        m_InternalConnectPending = false;
        NetworkError("Unable to connect internally to NAT target(s), no response.");
        SendToAll(kOnFailedToConnect, -5);
    }
    NetworkLayerServices& services = GetNetworkLayerServices();
    if (services.HasConnectionTester(*this))
        m_ConnectionTesterStatus = services.PollConnectionTester(*this);
    // At most one ping runs at a time, and one is started per update. The finished thread is
    // waited for before it is run again, and a ping whose thread does not start is released here
    // instead.
    if (!m_PingQueue.empty() && !m_PingThread.IsRunning())
    {
        m_PingThread.WaitForExit(true);
        PingTime* ping = m_PingQueue.front();
        m_PingQueue.pop_front();
        // The thread's run owns the queue's reference from here on.
        if (!m_PingThread.Run(&PingThreadEntry, ping, 0, kPingProcessorMask))
            ping->Release();
    }

    // The packet is deallocated only after its handling, so handlers may read it through m_Packet
    // but must not keep it.
    while (m_Packet != nullptr)
    {
        Net::Packet* packet = m_Packet;
        HandleReceivedPacket(*packet);
        m_Peer->DeallocatePacket(packet);
        // Tested again after each packet, because handling one may stop the queue; the rest then
        // stay with the peer until it runs again.
        m_Packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    }
    m_Packet = nullptr;

    // Also reached when a packet handled above led to a disconnect, in which case there is nobody
    // left to send to.
    if (!m_Peer->IsActive())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the network clock stands in, turned from milliseconds into seconds.
    const float now = time != nullptr ? static_cast<float>(time->GetRealtimeSinceStartup())
                                      : static_cast<float>(Net::GetTimeMS()) / 1000.0f;
    // A rate of 0 or less gives an infinite interval, so the comparison below never holds and no
    // state is sent.
    const float interval = m_Sendrate > 0.0f ? 1.0f / m_Sendrate : std::numeric_limits<float>::infinity();
    // At a rate of 10, a pass made at 2.0 is followed by one in the first update after 2.1. The
    // time is then set to now, not advanced by the interval, so a long frame causes no burst of
    // catch-up passes.
    if (now > m_LastSendTime + interval && !m_Players.empty())
    {
        RunStatePass();
        m_LastSendTime = now;
    }
    std::this_thread::yield();
}

void NetworkManager::RunStatePass()
{
    const HandlingScope handling(this);
    const Net::SystemAddress internal = GetInternalAddress();
    // Held here as well as in NetworkUpdate, so a pass called from elsewhere is also sent as one.
    // The loop has no return, which would skip the release.
    m_Peer->HoldFlush();
    for (auto* node = m_SyncedViews.First(); node != m_SyncedViews.End();)
    {
        NetworkViewLink& view = *node->m_Owner;
        node = node->m_Next; // a send may unlink the view
        // Groups share 32 bits, so group 33 is switched by bit 1. After Disconnect all bits are
        // clear, and no view is sent until some are set.
        if ((m_SendingGroups & (1u << (static_cast<uint32_t>(view.GetGroup()) % 32))) == 0)
            continue;
        // A client sends only the views it owns; otherwise each view in an enabled group is sent.
        if (IsClient())
        {
            if (view.GetOwnerAddress() == internal)
                view.SendState(*this, true);
        }
        else
            view.SendState(*this, false);
    }
    m_Peer->ReleaseFlush();
}

void NetworkManager::HandleReceivedPacket(Net::Packet& packet)
{
    // The first byte is read below, so an empty packet has to end here.
    if (packet.length == 0 || packet.data == nullptr)
        return;
    const HandlingScope handling(this);
    // The previous packet is put back at the end, which keeps the pointer right for
    // NetworkUpdate's loop and for nested handling.
    Net::Packet* previous = m_Packet;
    m_Packet = &packet;
    uint8_t id = packet.data[0];
    // A time-stamped packet has its own ID byte and eight bytes of time in front, so the real ID
    // is at index 9 and at least 10 bytes are needed. A shorter one keeps the time-stamp ID.
    if (id == Net::ID_TIMESTAMP && packet.length >= 10)
        id = packet.data[9];
    // Chosen by address, not by ID, so packets from the master server do not reach ProcessPacket.
    if (packet.systemAddress == m_MasterServerAddress)
        GetNetworkLayerServices().ProcessMasterServerPacket(*this, packet);
    else
        ProcessPacket(id);
    m_Packet = previous;
}

void NetworkManager::NetworkOnApplicationQuit()
{
    const InputManager* input = GetInputManagerPtr();
    // The quit may still be called off; the session is closed only when the input manager confirms
    // it.
    if (input == nullptr || !input->ShouldQuit())
        return;
    Disconnect(kGoodbyeBlockOnQuit, true);
    m_MinimumAllocatableViewIDs = 100;
    if (m_UseNat)
    {
        m_UseNat = false;
        GetNetworkLayerServices().DetachNat(*this);
    }
    m_FacilitatorAddress = UnsetServer(kDefaultFacilitatorPort);
    GetNetworkLayerServices().DestroyConnectionTester(*this);
    ResetNatAndProxySettings();
    // A running ping ends within its one-second receive time-out.
    m_PingThread.WaitForExit(true);
}

int32_t NetworkManager::ClientConnect(const std::string& address, uint16_t port, const std::string& password)
{
    return GetNetworkLayerServices().ClientConnect(*this, address, port, password);
}

NetworkPlayerEntry* NetworkManager::FindPlayer(const Net::SystemAddress& address)
{
    // The pointer returned leads into m_Players, so it must not be kept across a change to that
    // list.
    for (NetworkPlayerEntry& player : m_Players)
    {
        if (player.address == address)
            return &player;
    }
    return nullptr;
}

int32_t NetworkManager::GetPlayerIndex(const Net::SystemAddress& address) const
{
    for (const NetworkPlayerEntry& player : m_Players)
    {
        if (player.address == address)
            return player.playerIndex;
    }
    return kNoPlayerIndex;
}

Net::SystemAddress NetworkManager::GetPlayerAddress(int32_t index) const
{
    for (const NetworkPlayerEntry& player : m_Players)
    {
        if (player.playerIndex == index)
            return player.address;
    }
    return Net::kUnassignedSystemAddress;
}

bool NetworkManager::MayReceiveGroup(const Net::SystemAddress& address, int32_t group) const
{
    for (const NetworkPlayerEntry& player : m_Players)
    {
        // The cast and the remainder keep the shift within 0 to 31 for any group from the network:
        // 35 uses bit 3, and -1 becomes 4294967295 and uses bit 31. An address not in the list may
        // receive nothing.
        if (player.address == address)
            return (player.receiveGroups & (1u << (static_cast<uint32_t>(group) % 32))) != 0;
    }
    return false;
}

bool NetworkManager::MaySendGroup(const Net::SystemAddress& address, int32_t group) const
{
    for (const NetworkPlayerEntry& player : m_Players)
    {
        if (player.address == address)
            return (player.sendGroups & (1u << (static_cast<uint32_t>(group) % 32))) != 0;
    }
    // Unlike MayReceiveGroup, this reports an unknown address before refusing it.
    NetworkInfo(FormatString("NetworkPlayer instance not found for address %s, probably not connected",
                             address.ToString().c_str())
                    .c_str());
    return false;
}

NetworkViewLink* NetworkManager::ViewIDToNetworkView(const NetworkViewID& id) const
{
    // Searches the synced and unsynced lists one after the other, so the cost grows with the
    // number of views. A view that is only in m_AllViews is not found.
    for (const NetworkViewList* list : {&m_SyncedViews, &m_UnsyncedViews})
    {
        for (const auto* node = const_cast<NetworkViewList*>(list)->First(); node != list->End(); node = node->m_Next)
        {
            if (node->m_Owner->GetViewID() == id)
                return node->m_Owner;
        }
    }
    // A miss is logged here whatever the debug level, so callers that expect one still cause an
    // error line.
    ErrorString(FormatString("View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str()).c_str());
    return nullptr;
}

Net::SystemAddress NetworkManager::GetInternalAddress() const
{
    Net::SystemAddress address = m_Peer->GetInternalID();
    // The index is set to 0 so that the address does not carry whatever index the peer gave
    // itself; RunStatePass compares it with the views' owner addresses.
    address.systemIndex = 0;
    return address;
}

int32_t NetworkManager::AllocatePlayerSlot()
{
    for (size_t i = 0; i < m_PlayerSlots.size(); ++i)
    {
        // The lowest free slot is reused first: with slots 0 and 2 taken the result is 1, and with
        // 0 to 2 taken a slot 3 is added. The views are told in both cases, so that nothing from a
        // slot's former player carries over unnoticed.
        if (!m_PlayerSlots[i])
        {
            m_PlayerSlots[i] = true;
            for (auto* node = m_AllViews.First(); node != m_AllViews.End(); node = node->m_Next)
                node->m_Owner->OnPlayerSlotAllocated(static_cast<int32_t>(i));
            return static_cast<int32_t>(i);
        }
    }
    m_PlayerSlots.push_back(true);
    const auto index = static_cast<int32_t>(m_PlayerSlots.size() - 1);
    for (auto* node = m_AllViews.First(); node != m_AllViews.End(); node = node->m_Next)
        node->m_Owner->OnPlayerSlotAllocated(index);
    return index;
}

std::string NetworkManager::GetIPAddress(int32_t index) const
{
    // A server behind the proxy gives the proxy's address for this index, and GetPort the relay
    // port with it, as neither is in the player list.
    if (IsServer() && m_UseProxy && index == kProxyPlayerIndex)
        return m_ProxyAddress.ToString(false);
    const Net::SystemAddress address = GetPlayerAddress(index);
    // An unknown index gives an empty string here, 0 from GetPort and "0" from GetGUID.
    return address == Net::kUnassignedSystemAddress ? std::string() : address.ToString(false);
}

uint16_t NetworkManager::GetPort(int32_t index) const
{
    if (IsServer() && m_UseProxy && index == kProxyPlayerIndex)
        return m_RelayPort;
    const Net::SystemAddress address = GetPlayerAddress(index);
    return address == Net::kUnassignedSystemAddress ? 0 : address.port;
}

std::string NetworkManager::GetGUID(int32_t index) const
{
    if (IsServer() && m_UseProxy && index == kProxyPlayerIndex)
        return m_Peer->GetGuidFromSystemAddress(m_ProxyAddress).ToString();
    for (const NetworkPlayerEntry& player : m_Players)
    {
        if (player.playerIndex == index)
            return player.guid;
    }
    return "0";
}

void NetworkManager::NetworkError(const char* text, int32_t instanceID) const
{
    // Errors show from level 0, NetworkInfo from 1 and NetworkLog from 2, so a negative level
    // silences all three.
    if (m_DebugLevel >= 0)
        NUVRA_LOG_AT(text, kLogModeError, instanceID);
}

void NetworkManager::NetworkInfo(const char* text, int32_t instanceID) const
{
    if (m_DebugLevel >= 1)
        NUVRA_LOG_AT(text, kLogModeLog, instanceID);
}

void NetworkManager::NetworkLog(const char* text, int32_t instanceID) const
{
    if (m_DebugLevel >= 2)
        NUVRA_LOG_AT(text, kLogModeLog, instanceID);
}

void NetworkManager::SendToAll(const MessageIdentifier& message, int32_t argument)
{
    SendMessageToAllActiveGameObjects(message, MessageData::FromInt(argument));
}

void NetworkManager::SendToAll(const MessageIdentifier& message)
{
    SendMessageToAllActiveGameObjects(message, MessageData());
}

template <class TransferFunction> void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.TransferWithTypeName(m_AssetToPrefab, "m_AssetToPrefab", "map");
    if constexpr (TransferFunction::kIsReading)
    {
        // Stored data is outside input: ordered by GUID here, the first
        // stored prefab of a GUID kept.
        std::stable_sort(m_AssetToPrefab.begin(), m_AssetToPrefab.end(),
                         [](const AssetToPrefabEntry& a, const AssetToPrefabEntry& b) { return a.first < b.first; });
        // std::unique drops only neighbours, so it needs the sort above. That sort is stable,
        // which is what makes the first stored entry of a GUID the one that stays.
        m_AssetToPrefab.erase(std::unique(m_AssetToPrefab.begin(), m_AssetToPrefab.end(),
                                          [](const AssetToPrefabEntry& a, const AssetToPrefabEntry& b) {
                                              return a.first == b.first;
                                          }),
                              m_AssetToPrefab.end());
    }
}

void NetworkManager::QueuePing(PingTime* ping)
{
    if (ping == nullptr)
        return;
    // The queue holds a reference of its own, so the caller may release the ping at once. It
    // passes to the thread's run, or is given back by NetworkUpdate or CleanupBeforeDestroy.
    ping->Retain();
    m_PingQueue.push_back(ping);
}

NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(GetManagerFromTable(kNetworkManagerIndex));
}

NetworkManager* GetNetworkManagerForViews()
{
    // With several managers in one process, a view made during an update must join the manager
    // being updated, which need not be the one in the table.
    return s_HandlingManager != nullptr ? s_HandlingManager : GetNetworkManagerPtr();
}

void RegisterNetworkClasses()
{
    GetClassRegistry().SetClassRegistrationCallback(NetworkManager::kClassID, &NetworkManager::RegisterClass, nullptr,
                                                    nullptr, nullptr);
    GetClassRegistry().SetClassRegistrationCallback(NetworkView::kClassID, &NetworkView::RegisterClass,
                                                    &NetworkView::InitializeClass, nullptr, &NetworkView::CleanupClass);
    GetClassRegistry().SetClassRegistrationCallback(MasterServerInterface::kClassID,
                                                    &MasterServerInterface::RegisterClass, nullptr, nullptr, nullptr);
    // Until this has run, the fallback services answer, and a client connect returns -3.
    InstallNetworkLayerServices();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(NetworkManager)
} // namespace Nuvra
