#pragma once
// NetworkManagerTestAccess: what the tests, the fuzz targets and the
// benchmark need of a network manager that no call of this system gives:
// the state a server start would leave, and the proxy switch. The manager
// names this class its friend.

#include "Runtime/Network/NetworkManager.h"

#include <string>
#include <vector>

namespace Nuvra
{
class NetworkManagerTestAccess
{
public:
    static void MakeServer(NetworkManager& manager, int32_t ownPlayerIndex = 0)
    {
        manager.m_PeerType = kNetworkServer;
        manager.m_PlayerID = ownPlayerIndex;
        manager.m_SendingGroups = 0xFFFFFFFFu;
    }
    static void UseProxy(NetworkManager& manager, bool on) { manager.m_UseProxy = on; }
    static std::vector<bool>& PlayerSlots(NetworkManager& manager) { return manager.m_PlayerSlots; }
    // What an operation that starts a NAT connect (or a NAT server) leaves:
    // the plug-in attached, the target and the password stored.
    static void UseNat(NetworkManager& manager, Net::PeerGUID server, const std::string& password)
    {
        manager.m_UseNat = true;
        manager.m_Peer->AttachPlugin(&manager.m_NatPunchthrough);
        manager.m_NatPunchthrough.SetFacilitator(manager.m_FacilitatorAddress);
        manager.m_ServerGUID = server;
        manager.m_ServerPassword = password;
    }
    static const std::string& ServerPassword(NetworkManager& manager) { return manager.m_ServerPassword; }
};
} // namespace Nuvra
