#pragma once
// MasterServerInterface: the master-server client of the multiplayer layer
// (manager table entry 14). A running server announces itself as a row of
// the table named after its game type and keeps that row current; any peer
// asks for the rows of a game type. Registration and host updates travel
// over the network manager's own peer; queries over a second peer the
// interface owns. Results reach scripts as "OnMasterServerEvent",
// "OnFailedToConnectToMasterServer" and "OnDisconnectedFromMasterServer".
//
//   MasterServerInterface* master = GetMasterServerInterfacePtr();
//   master->SetMasterServerAddress(address);          // a setting; unset by default
//   master->RegisterHost("MyGame", "Room 1", "");     // a server that runs
//   master->QueryHostList("MyGame");                  // later: GetHostList()
//
// The default master-server host, the update rate and the dedicated flag
// are settings. Main thread only.

#include "Platform/NetPeer/LightweightDatabase.h"
#include "Platform/NetPeer/Peer.h"
#include "Runtime/Objects/GameManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
class NetworkManager;

// One host of a query answer.
struct HostData
{
    int32_t m_Nat = 0;
    std::string m_GameType;
    std::string m_GameName;
    int32_t m_ConnectedPlayers = 0;
    int32_t m_PlayerLimit = 0;
    std::vector<std::string> m_IP;
    int32_t m_Port = 0;
    bool m_PasswordProtected = false;
    std::string m_Comment;
    std::string m_GUID;
};

class MasterServerInterface : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(MasterServerInterface, GlobalGameManager)
public:
    static constexpr uint16_t kDefaultPort = 23466;
    static constexpr int kPublishedCells = 8;
    // The clock counts from the process start: "never sent" lies far enough
    // before it that the first registration is never taken for a repeat.
    static constexpr double kNeverSent = -1.0e9;

    MasterServerInterface(MemLabel label, ObjectCreationMode mode);

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    // Publishes the row when it changed.
    void SendHostUpdate();
    void QueryHostList(const std::string& gameType);
    // Removes this host's row and forgets the registration.
    void UnregisterHost();
    void DisconnectQueryPeer();
    // A packet of the query peer, or one the network manager's peer took
    // from the master server's address.
    void HandlePacket(const Net::Packet& packet);

    void NetworkUpdateHook() override { NetworkUpdate(); }
    void OnQuitHook() override { ApplicationQuit(); }
    void NetworkUpdate();
    void ApplicationQuit();
    void CleanupBeforeDestroy() override;

    // Settings.
    static void SetDefaultMasterServerHost(const std::string& hostName);
    static const std::string& GetDefaultMasterServerHost();
    void SetMasterServerAddress(const Net::SystemAddress& address) { m_MasterServerAddress = address; }
    const Net::SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetUpdateRate(int32_t seconds) { m_UpdateRate = seconds; }
    int32_t GetUpdateRate() const { return m_UpdateRate; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    bool IsDedicatedServer() const { return m_DedicatedServer; }

    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    int32_t GetHostIdentifier() const { return m_HostIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    bool IsRegistrationPending() const { return m_PendingRegistration; }
    bool IsQueryPending() const { return m_PendingQuery; }
    double GetLastHostUpdateTime() const { return m_LastHostUpdateTime; }
    double GetLastQueryTime() const { return m_LastQueryTime; }
    const std::string& GetGameType() const { return m_GameType; }
    const std::string& GetGameName() const { return m_GameName; }
    const std::string& GetComment() const { return m_Comment; }
    Net::Peer* GetQueryPeer() { return m_QueryPeer.get(); }

protected:
    ~MasterServerInterface() override;

private:
    void ResolveMasterServerAddress();
    // True when the manager's peer is connected to the master server; else
    // starts the connection and marks the registration as waiting.
    bool EnsureHostConnection(NetworkManager& manager);
    // Rebuilds the published row; true when it changed.
    bool UpdateHostCells(NetworkManager& manager);
    void SendRowUpdate(NetworkManager& manager, bool withRowID);
    void SendQuery();
    void HandleHostList(const Net::Packet& packet);
    void HandleRedirect(const Net::Packet& packet);
    void LogUnknown(const Net::Packet& packet, uint8_t id) const;
    void Error(const std::string& text) const;
    void Info(const std::string& text) const;
    void FullLog(const std::string& text) const;
    void ResetMembers();

    std::unique_ptr<Net::Peer> m_QueryPeer;
    Net::LightweightDatabaseClient m_QueryClient;
    std::unique_ptr<Net::LightweightDatabaseClient> m_HostClient;
    bool m_QueryClientAttached = false;
    bool m_HostClientAttached = false;
    bool m_PendingRegistration = false;
    bool m_PendingQuery = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_HostIdentifier = -1;
    bool m_Registered = false;
    double m_LastHostUpdateTime = kNeverSent;
    Net::SystemAddress m_MasterServerAddress{0, kDefaultPort, 0xFFFF};
    Net::VersionTag m_VersionTag = Net::kDefaultVersionTag;
    int32_t m_UpdateRate = 10;
    std::vector<Net::DatabaseCellUpdate> m_HostCells;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0.0;
};

MasterServerInterface* GetMasterServerInterfacePtr();
} // namespace Nuvra
