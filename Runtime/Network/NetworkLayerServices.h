#pragma once
// NetworkLayerServices: the parts of the multiplayer layer that sit on the
// network manager but live elsewhere: NAT punch-through, the proxy server,
// the connection tester and the master-server client. The manager reaches
// them only through this interface; until they are installed the null
// implementation answers (no tester, sends that fail, calls that do
// nothing).
//
//   SetNetworkLayerServices(&myServices);   // null: back to the fallback

#include "Platform/NetPeer/Peer.h"
#include "Runtime/Network/NetworkTypes.h"

#include <string>

namespace Nuvra
{
class NetworkManager;

class NetworkLayerServices
{
public:
    virtual ~NetworkLayerServices() = default;

    // NAT punch-through and connecting.
    virtual void OpenNat(NetworkManager& manager, Net::PeerGUID target, const Net::SystemAddress& facilitator) {}
    // 0, -2 (the proxy cannot be reached) or -3 (the connect was refused).
    virtual int32_t ClientConnect(NetworkManager& manager, const std::string& address, uint16_t port,
                                  const std::string& password)
    {
        return -3;
    }
    virtual void DetachNat(NetworkManager& manager) {}

    // The proxy server: the relay registration (136) and the proxied client
    // initialisation request (132).
    virtual bool SendProxyServerInit(NetworkManager& manager) { return false; }
    virtual bool SendProxiedClientInit(NetworkManager& manager) { return false; }

    // The connection tester.
    // The test belongs to the manager that made it.
    virtual bool HasConnectionTester(const NetworkManager& manager) const { return false; }
    virtual int32_t PollConnectionTester(NetworkManager& manager) { return -1; }
    virtual void ConnectionTestSucceeded(NetworkManager& manager) {}
    virtual void DestroyConnectionTester(NetworkManager& manager) {}

    // The master-server client.
    virtual void ProcessMasterServerPacket(NetworkManager& manager, Net::Packet& packet) {}
    virtual void DisconnectMasterServer(NetworkManager& manager) {}
};

NetworkLayerServices& GetNetworkLayerServices();
NetworkLayerServices* SetNetworkLayerServices(NetworkLayerServices* services);
} // namespace Nuvra
