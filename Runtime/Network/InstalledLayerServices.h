#pragma once
// The multiplayer layer's own implementation of the network manager's
// seam (NetworkLayerServices): one object the network registration
// installs. It hands master-server packets and disconnects to the
// master-server client, and carries NAT punch-through, the proxy server's
// relay registration and client initialisation, and the connection test
// (NatProxyTester.cpp).
//
//   InstallNetworkLayerServices();                    // from RegisterNetworkClasses, once
//   GetInstalledLayerServices().CreateConnectionTester(manager, 1);
//
// Nothing in the engine starts a connection test, a punch-through or a
// proxied connect on a script's request; the operations here are the
// interface. Main thread only.

#include "Platform/NetPeer/Peer.h"
#include "Runtime/Network/NetworkLayerServices.h"

#include <memory>
#include <string>

namespace Nuvra
{
class NetworkManager;

// The connection test: its own peer connected to the configured tester,
// the test mode (0 none running, 1 NAT type detection, any other positive
// value the connect-back test) and the result so far.
struct ConnectionTester
{
    ConnectionTester();
    ~ConnectionTester();

    const NetworkManager* owner = nullptr;
    int32_t status = -1;
    int32_t testMode = 0;
    std::unique_ptr<Net::Peer> peer;
    std::unique_ptr<Net::PeerPlugin> natTypeDetection; // attached to `peer`
    Net::SystemAddress testerAddress;
    double startTime = 0.0; // whole seconds of the engine's clock
};

class InstalledLayerServices : public NetworkLayerServices
{
public:
    // Master-server client.
    void ProcessMasterServerPacket(NetworkManager& manager, Net::Packet& packet) override;
    void DisconnectMasterServer(NetworkManager& manager) override;

    // NAT punch-through and connecting.
    void OpenNat(NetworkManager& manager, Net::PeerGUID target,
                 const Net::SystemAddress& facilitator) override;
    int32_t ClientConnect(NetworkManager& manager, const std::string& address, uint16_t port,
                          const std::string& password) override;
    void DetachNat(NetworkManager& manager) override;

    // Proxy server.
    bool SendProxyServerInit(NetworkManager& manager) override;
    bool SendProxiedClientInit(NetworkManager& manager) override;

    // Connection tester.
    bool HasConnectionTester(const NetworkManager& manager) const override
    {
        return m_Tester != nullptr && m_Tester->owner == &manager;
    }
    int32_t PollConnectionTester(NetworkManager& manager) override;
    void ConnectionTestSucceeded(NetworkManager& manager) override;
    void DestroyConnectionTester(NetworkManager& manager) override;

    // Makes the connection test against the manager's connection tester
    // setting (a set address; the test's 253 goes to no one else) in the
    // given mode, replacing a test that exists; false, with an error line,
    // without a tester address or when the test's peer cannot start.
    bool CreateConnectionTester(NetworkManager& manager, int32_t testMode);
    ConnectionTester* GetConnectionTester() { return m_Tester.get(); }

    // The proxy host a client connect looks up while the proxy address is
    // unset; unset (empty) by default.
    static void SetDefaultProxyHost(const std::string& hostName);
    static const std::string& GetDefaultProxyHost();

private:
    void StartTest(NetworkManager& manager);
    void FinishTest();

    std::unique_ptr<ConnectionTester> m_Tester;
};

void InstallNetworkLayerServices();
InstalledLayerServices& GetInstalledLayerServices();
} // namespace Nuvra
