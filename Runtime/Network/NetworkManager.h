#pragma once
// NetworkManager: the global manager of the multiplayer layer (manager
// table entry 13). It owns the peer, knows whether this process is
// disconnected, a server or a client, keeps the connected players, the
// registries of network views and the view-ID allocator, and once per frame
// takes every waiting packet from the peer, handles it, then sends the
// synchronised views' state at the configured rate.
//
//   NetworkManager* network = GetNetworkManagerPtr();
//   if (network != nullptr && network->IsClient()) ...
//
// Nothing in the engine starts a server or connects to one on a script's
// request; tests and tools do it through the peer and the operations here.
// Main thread only.

#include "Platform/NetPeer/NatPunchthrough.h"
#include "Platform/NetPeer/Peer.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Network/NetworkTypes.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include "Runtime/Network/NetworkViewLink.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
class GameObject;
class PingTime;

// A call kept by a server for players who join later: its own copy of the
// parameter bytes, so that the received packet can go at once.
struct BufferedRPC
{
    BufferedRPC() { m_Node.m_Owner = this; }

    IntrusiveListNode<BufferedRPC> m_Node;
    std::string m_Name;
    NetworkViewID m_ViewID;           // unassigned for calls that address no view
    int32_t m_Sender = kNoPlayerIndex; // player index of the call's sender
    uint32_t m_Group = 0;
    Net::BitStream m_Stream;
};
using RPCBufferList = IntrusiveList<BufferedRPC>;

// The RPC mode of a call: the low two bits name the targets, bit 2 keeps
// the call for players who join later.
enum RPCMode : int32_t
{
    kRPCTargetServer = 0,
    kRPCTargetAll = 1,
    kRPCTargetOthers = 2,
    kRPCTargetPlayer = 3,
    kRPCTargetMask = 3,
    kRPCBuffered = 4,
};

// An asset GUID in its stored form: four "unsigned int" words "data[0]"
// to "data[3]".
struct StoredGUID
{
    static constexpr const char* kTypeName = "GUID";
    GUID m_GUID;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    friend bool operator<(const StoredGUID& a, const StoredGUID& b);
    friend bool operator==(const StoredGUID& a, const StoredGUID& b) { return a.m_GUID == b.m_GUID; }
};

class NetworkManager : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(NetworkManager, GlobalGameManager)
public:
    using AssetToPrefabEntry = std::pair<StoredGUID, PPtr<GameObject>>;

    NetworkManager(MemLabel label, ObjectCreationMode mode);

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    void OnQuitHook() override { NetworkOnApplicationQuit(); }
    void NetworkUpdateHook() override { NetworkUpdate(); }

    // The frame's network step: receive and handle, then the state pass.
    void NetworkUpdate();
    // One state pass over the synced views whose group is being sent: a
    // client sends the views it owns to the server, a server every view to
    // the players of its scope. The messages leave in one flush.
    void RunStatePass();
    // At application quit (once the input manager's quit flag is up).
    void NetworkOnApplicationQuit();
    void Disconnect(uint32_t blockMilliseconds, bool resetSecurity);

    // Hands one received packet to its handler as the frame's update does
    // (its identifier is byte 0, or byte 9 behind a time stamp). The caller
    // keeps the packet.
    void HandleReceivedPacket(Net::Packet& packet);
    // Handles the current packet (m_Packet) by its identifier.
    void ProcessPacket(uint8_t messageID);

    // The peer, for the layer's other parts and for tests that start a
    // server or a client.
    Net::Peer& GetPeer() { return *m_Peer; }
    bool IsServer() const { return m_PeerType == kNetworkServer; }
    bool IsClient() const { return m_PeerType == kNetworkClient; }
    NetworkPeerType GetPeerType() const { return m_PeerType; }

    int GetPlayerCount() const { return static_cast<int>(m_Players.size()); }
    const std::vector<NetworkPlayerEntry>& GetPlayers() const { return m_Players; }
    NetworkPlayerEntry* FindPlayer(const Net::SystemAddress& address);
    int32_t GetPlayerIndex(const Net::SystemAddress& address) const;
    Net::SystemAddress GetPlayerAddress(int32_t index) const;
    bool MayReceiveGroup(const Net::SystemAddress& address, int32_t group) const;
    bool MaySendGroup(const Net::SystemAddress& address, int32_t group) const;
    NetworkViewLink* ViewIDToNetworkView(const NetworkViewID& id) const;
    Net::SystemAddress GetInternalAddress() const;

    // View registries: each moves the view's node to the head of the list.
    void AddSyncedView(NetworkViewLink& view) { m_SyncedViews.PushFront(view.m_ActiveNode); }
    void AddUnsyncedView(NetworkViewLink& view) { m_UnsyncedViews.PushFront(view.m_ActiveNode); }
    void AddLoadedView(NetworkViewLink& view) { m_AllViews.PushFront(view.m_LoadedNode); }
    size_t GetPlayerSlotCount() const { return m_PlayerSlots.size(); }

    // --- Remote procedure calls -------------------------------------------
    // The manager whose peer is `peer`; null for none.
    static NetworkManager* FindManagerOfPeer(const Net::Peer* peer);
    // A script method name callable remotely: registered with every
    // manager's peer, now and when a manager is made later.
    static void RegisterScriptRPCName(const char* name, Net::RPCFunction function);
    void RegisterRPC(const char* name, Net::RPCFunction function) { m_Peer->RegisterAsRemoteProcedureCall(name, function); }
    // Sends a call to every player but `excluded` whose send mask has the
    // group and who is not leaving; `timestamp` null for none.
    void SendRPCToAll(const char* name, const Net::BitStream* parameters, Net::PacketPriority priority,
                      const Net::SystemAddress& excluded, const uint64_t* timestamp, int32_t group);
    // A server passes a received call on by its mode (targets 1 and 2 to
    // the other players; bit 2 into the buffer). False when the call was
    // refused (a buffered call for a view its sender does not own).
    bool RelayRPC(const char* name, int32_t mode, const NetworkViewID& viewID, int32_t group, uint64_t timestamp,
                  const Net::SystemAddress& sender, const Net::BitStream& parameters);
    void RelayRPCToPlayer(const char* name, const Net::BitStream& parameters, int32_t playerIndex);
    void AddToRPCBuffer(const char* name, int32_t sender, const NetworkViewID& viewID, uint32_t group,
                        const Net::BitStream& parameters);
    // Sends the whole buffer to a player that has just joined.
    void SendBufferedRPCs(const NetworkPlayerEntry& player);
    // A client asks the server; a server drops every buffered call matching
    // the player (-1: any), the view (unassigned: any) and the group mask.
    void RemoveRPCs(int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask);
    void ClearRPCBuffer();
    RPCBufferList& GetRPCBuffer() { return m_RPCBuffer; }
    size_t GetRPCBufferCount() const;

    // The bodies of the four internal calls.
    void ReceiveNetworkInstantiate(const Net::RPCParameters& call);
    void ReceiveViewIDBatch(const Net::RPCParameters& call);
    void RequestViewIDBatch(const Net::RPCParameters& call);
    void ReceiveNetworkDestroy(const Net::RPCParameters& call);
    // Clones the prefab a network-instantiate call names and gives its views
    // the call's IDs; null when it cannot.
    Object* InstantiateFromStream(Net::BitStream& stream, const Net::SystemAddress& sender, uint64_t timestamp);
    // True when `sender` (this peer's own calls included) owns the view ID:
    // what a server asks before it passes on a change of a view.
    bool IsSenderViewOwner(const Net::SystemAddress& sender, const NetworkViewID& viewID) const;
    const Net::SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    bool UsesProxy() const { return m_UseProxy; }

    // Queues a ping (taking a reference of its own): the frame's update runs
    // the queued pings one at a time on the manager's ping thread.
    void QueuePing(PingTime* ping);
    size_t GetQueuedPingCount() const { return m_PingQueue.size(); }
    bool IsPingThreadRunning() const { return m_PingThread.IsRunning(); }

    // Script-facing queries.
    std::string GetIPAddress(int32_t index) const;
    uint16_t GetPort(int32_t index) const;
    std::string GetGUID(int32_t index) const;
    int32_t GetViewIDOwner(const NetworkViewID& id) const { return m_ViewIDAllocator.FindOwner(id); }
    bool IsViewIDMine(const NetworkViewID& id) const { return GetViewIDOwner(id) == m_PlayerID; }

    int32_t GetDebugLevel() const { return m_DebugLevel; }
    int32_t GetPlayerID() const { return m_PlayerID; }
    int32_t GetMaxConnections() const { return m_MaxConnections; }
    bool IsNatEnabled() const { return m_UseNat; }
    bool HasIncomingPassword() const { return !m_Peer->GetIncomingPassword().empty(); }
    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    float GetLastSendTime() const { return m_LastSendTime; }
    const Net::SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    NetworkViewIDAllocator& GetViewIDAllocator() { return m_ViewIDAllocator; }
    const std::map<int32_t, StoredGUID>& GetPrefabToAsset() const { return m_PrefabToAsset; }
    const Net::Packet* GetCurrentPacket() const { return m_Packet; }

    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetSendingGroups(uint32_t mask) { m_SendingGroups = mask; }
    void SetMinimumAllocatableViewIDs(int32_t count) { m_MinimumAllocatableViewIDs = count; }
    void SetServerPassword(const std::string& password) { m_ServerPassword = password; }

    // Outside servers are settings, unset (address 0) by default.
    void SetFacilitatorAddress(const Net::SystemAddress& address);
    void SetConnectionTesterAddress(const Net::SystemAddress& address) { m_ConnectionTesterAddress = address; }
    void SetProxyAddress(const Net::SystemAddress& address) { m_ProxyAddress = address; }
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    void SetMasterServerAddress(const Net::SystemAddress& address) { m_MasterServerAddress = address; }
    const Net::SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    const Net::SystemAddress& GetConnectionTesterAddress() const { return m_ConnectionTesterAddress; }
    int32_t GetConnectionTesterStatus() const { return m_ConnectionTesterStatus; }
    uint16_t GetRelayPort() const { return m_RelayPort; }

    // Connects as a client to a server (through the proxy when it is in
    // use): 0, -2 when the proxy cannot be reached, -3 when the connect was
    // refused. The connection completes with the server's acceptance.
    int32_t ClientConnect(const std::string& address, uint16_t port, const std::string& password);

    // Log lines by m_DebugLevel: errors from 0, informational from 1, full
    // detail from 2.
    void NetworkError(const char* text, int32_t instanceID = 0) const;
    void NetworkInfo(const char* text, int32_t instanceID = 0) const;
    void NetworkLog(const char* text, int32_t instanceID = 0) const;

    // Stored fields.
    int32_t m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    std::vector<AssetToPrefabEntry> m_AssetToPrefab; // ordered by GUID, GUIDs unique

protected:
    ~NetworkManager() override;

private:
    friend class NetworkManagerTestAccess;
    // The NAT, proxy and tester operations of the layer's services work on
    // the fields below.
    friend class InstalledLayerServices;

    void InitializeClient(const Net::SystemAddress& proxiedClient);
    // True (with an error line) when the client already is a player.
    bool RefuseRepeatedRegistration(const Net::SystemAddress& client);
    void ReceiveClientInit();
    void ReceiveStateUpdate(const Net::SystemAddress& sender);
    void RemovePlayer(const Net::SystemAddress& address);
    int32_t AllocatePlayerSlot();
    void HandleConnectionAccepted(const Net::SystemAddress& sender);
    void HandleDisconnection(uint8_t messageID, const Net::SystemAddress& sender);
    void HandleProxiedMessage();
    void LoadPacketIntoStream();
    void SendToAll(const struct MessageIdentifier& message, int32_t argument);
    void SendToAll(const struct MessageIdentifier& message);
    void RebuildPrefabToAsset();
    // Sends a call directly, or through the proxy with a relay header for a
    // proxied player.
    bool SendRPCTo(const NetworkPlayerEntry& player, const char* name, const Net::BitStream* parameters,
                   Net::PacketPriority priority, const uint64_t* timestamp);
    void ResetNatAndProxySettings();

    std::unique_ptr<Net::Peer> m_Peer;
    Net::Packet* m_Packet = nullptr;
    bool m_MessageQueueRunning = true;
    NetworkPeerType m_PeerType = kNetworkDisconnected;
    int32_t m_PlayerID = kNoPlayerIndex;
    int32_t m_HighestPlayerID = 0;
    int32_t m_MinimumAllocatableViewIDs = 100;
    uint32_t m_LevelPrefix = 0;
    float m_LastSendTime = -1.0f;
    Net::BitStream m_BitStream;
    Net::SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    Net::PeerGUID m_ServerGUID;
    NetworkViewList m_SyncedViews;
    NetworkViewList m_UnsyncedViews;
    NetworkViewList m_AllViews;
    std::vector<NetworkPlayerEntry> m_Players;
    NetworkViewIDAllocator m_ViewIDAllocator;
    uint32_t m_SendingGroups = 0;
    bool m_UseNat = false;
    // Attached to the peer while m_UseNat is set.
    Net::NatPunchthroughClient m_NatPunchthrough;
    Net::SystemAddress m_FacilitatorAddress;
    Net::SystemAddress m_PreviousFacilitatorAddress;
    Net::SystemAddress m_MasterServerAddress;
    bool m_InternalConnectPending = false;
    double m_InternalConnectStart = 0.0;
    std::vector<bool> m_PlayerSlots;
    int32_t m_ConnectionTesterStatus = -1;
    Net::SystemAddress m_ConnectionTesterAddress;
    int32_t m_MaxConnections = 0;
    Net::SystemAddress m_ProxyAddress;
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    // Proxies that answered this server's relay registration: the only
    // systems whose relayed messages may move m_ProxyAddress.
    std::vector<Net::SystemAddress> m_AcceptedProxies;
    std::map<int32_t, StoredGUID> m_PrefabToAsset;
    RPCBufferList m_RPCBuffer;
    // Main thread only; the ping thread holds its own reference to the
    // one ping it runs and touches nothing else of the manager.
    Thread m_PingThread;
    std::deque<PingTime*> m_PingQueue;
};

NetworkManager* GetNetworkManagerPtr();
// The manager network views join and log through: the one whose frame
// update or packet is being handled, else the manager table's.
NetworkManager* GetNetworkManagerForViews();

// Registers the layer's classes with the class registry.
void RegisterNetworkClasses();
} // namespace Nuvra
