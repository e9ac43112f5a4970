#pragma once
// NetworkManagerTestAccess: what the tests, the fuzz targets and the
// benchmark need of a network manager that no call of this system gives:
// the state a server start would leave, and the proxy switch. The manager
// names this class its friend.

#include "Runtime/Network/NetworkManager.h"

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
};
} // namespace Nuvra
