#pragma once
// NetworkLayerServices: the parts of the multiplayer layer that sit on the
// network manager but live elsewhere: the remote-procedure-call buffer and
// relay, the four internal calls (view-ID batches, network instantiate and
// destroy), NAT punch-through, the proxy server, the connection tester and
// the master-server client. The manager reaches them only through this
// interface; until they are installed the null implementation answers (no
// buffer, no tester, sends that fail, calls that do nothing).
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

    // The remote-procedure-call buffer.
    virtual void SendRPCBuffer(NetworkManager& manager, const NetworkPlayerEntry& player) {}
    virtual void RemoveRPCs(NetworkManager& manager, int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask) {}
    virtual void ClearRPCBuffer(NetworkManager& manager) {}

    // The functions behind the four internal calls the manager registers.
    virtual void ReceiveNetworkInstantiate(NetworkManager& manager, const Net::RPCParameters& call) {}
    virtual void ReceiveViewIDBatch(NetworkManager& manager, const Net::RPCParameters& call) {}
    virtual void RequestViewIDBatch(NetworkManager& manager, const Net::RPCParameters& call) {}
    virtual void ReceiveNetworkDestroy(NetworkManager& manager, const Net::RPCParameters& call) {}

    // NAT punch-through and connecting.
    virtual void OpenNat(NetworkManager& manager, Net::PeerGUID target, const Net::SystemAddress& facilitator) {}
    virtual bool ClientConnect(NetworkManager& manager, const std::string& address, uint16_t port,
                               const std::string& password)
    {
        return false;
    }
    virtual void DetachNat(NetworkManager& manager) {}

    // The proxy server: the relay registration (136) and the proxied client
    // initialisation request (132).
    virtual bool SendProxyServerInit(NetworkManager& manager) { return false; }
    virtual bool SendProxiedClientInit(NetworkManager& manager) { return false; }

    // The connection tester.
    virtual bool HasConnectionTester() const { return false; }
    virtual int32_t PollConnectionTester() { return -1; }
    virtual void ConnectionTestSucceeded() {}
    virtual void DestroyConnectionTester() {}

    // The master-server client.
    virtual void ProcessMasterServerPacket(NetworkManager& manager, Net::Packet& packet) {}
    virtual void DisconnectMasterServer(NetworkManager& manager) {}
};

NetworkLayerServices& GetNetworkLayerServices();
NetworkLayerServices* SetNetworkLayerServices(NetworkLayerServices* services);
} // namespace Nuvra
