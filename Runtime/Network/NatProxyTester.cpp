// The network manager's side of NAT punch-through, the proxy server and
// the connection test: the client connect (directly or through the proxy),
// the relay registration and proxied initialisation requests, and the
// connection test's poll once per frame.

#include "Platform/NetPeer/LocalServers.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Network/InstalledLayerServices.h"
#include "Runtime/Network/Linux/LocalAddresses.h"
#include "Runtime/Network/NetworkManager.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr uint32_t kConnectAttempts = 12;
constexpr uint32_t kConnectInterval = 500;
// Goes out right after the message ID in both proxy requests, so its width is as much a part of
// the message layout as its value.
constexpr int32_t kProxyVersion = 1;
// Compared with > against a difference of whole seconds: a test started at 100.9 counts from 100,
// still runs at 160.99 (160 - 100 = 60) and times out at 161.0.
constexpr int32_t kTestTimeoutSeconds = 60;
constexpr uint32_t kTesterShutdownBlock = 200;

// ClientConnect passes this name to ResolveDefaultAddress along with the manager's proxy address.
// It is one value for the whole process, not one per manager.
std::string s_DefaultProxyHost;

// Whole seconds, as the test's time-out counts them.
double WholeSeconds()
{
    return std::floor(GetTimeSinceStartup());
}

// Asks the tester which kind of address translation it sees in front of
// us; its answer (108) is taken only from that tester.
class NatTypeDetectionClient : public Net::PeerPlugin
{
public:
    // The tester is remembered before the request leaves, because OnReceive compares the sender of
    // a result with it. The return value tells whether the one-byte request was sent; the answer
    // itself arrives later as a packet.
    bool DetectNatType(Net::Peer& peer, const Net::SystemAddress& tester)
    {
        m_Tester = tester;
        const uint8_t request = Net::ID_NAT_TYPE_DETECTION_REQUEST;
        return peer.Send(&request, 1, Net::HIGH_PRIORITY, Net::RELIABLE, 0, tester, false);
    }
    // Returning false lets the packet go on to PollConnectionTester, which reads the type from it;
    // returning true ends its way here. A one-byte result from the tester passes here and is
    // turned down by the poll's own length check.
    bool OnReceive(Net::Peer&, Net::Packet& packet) override
    {
        if (packet.length == 0 || packet.data[0] != Net::ID_NAT_TYPE_DETECTION_RESULT ||
            packet.systemAddress == m_Tester)
            return false;
        LogString(FormatString("Dropped a NAT type result from %s, which is not the connection tester",
                               packet.systemAddress.ToString().c_str())
                      .c_str());
        return true;
    }

private:
    Net::SystemAddress m_Tester;
};

// The NAT type detection's result byte as a test status; -2 for a byte
// that names no type.
int32_t StatusOfNatType(uint8_t type)
{
    // The type is the index: 0 gives 2, 1 gives 7, 2 gives 8, 3 gives 5 and 4 gives 6. The byte
    // comes from the network, so the bound is tested before the table is read; 5 and above give
    // -2.
    constexpr int32_t kStatus[] = {2, 7, 8, 5, 6};
    return type < 5 ? kStatus[type] : -2;
}
} // namespace

ConnectionTester::ConnectionTester() = default;
ConnectionTester::~ConnectionTester()
{
    // The peer was given a plain pointer to the plugin, so the two are parted while both still
    // exist. After DestroyConnectionTester the plugin is already null and this is skipped.
    if (peer != nullptr && natTypeDetection != nullptr)
        peer->DetachPlugin(natTypeDetection.get());
}

void InstalledLayerServices::SetDefaultProxyHost(const std::string& hostName)
{
    s_DefaultProxyHost = hostName;
}

const std::string& InstalledLayerServices::GetDefaultProxyHost()
{
    return s_DefaultProxyHost;
}

// --- NAT punch-through and connecting ------------------------------------------

void InstalledLayerServices::OpenNat(NetworkManager& manager, Net::PeerGUID target,
                                     const Net::SystemAddress& facilitator)
{
    // A failure is only logged. This method returns nothing, so the caller does not learn of it.
    if (!manager.m_NatPunchthrough.OpenNat(*manager.m_Peer, target, facilitator))
        ErrorString(FormatString("Failed to ask the NAT facilitator at %s for a path to %s",
                                 facilitator.ToString().c_str(), target.ToString().c_str())
                        .c_str());
}

void InstalledLayerServices::DetachNat(NetworkManager& manager)
{
    manager.m_Peer->DetachPlugin(&manager.m_NatPunchthrough);
}

int32_t InstalledLayerServices::ClientConnect(NetworkManager& manager, const std::string& address,
                                              uint16_t port, const std::string& password)
{
    Net::Peer& peer = *manager.m_Peer;
    if (manager.m_UseNat)
    {
        // The flag and the attached plugin are dropped together, whichever way the connect is made
        // below.
        manager.m_UseNat = false;
        DetachNat(manager);
    }
    if (manager.m_UseProxy)
    {
        ResolveDefaultAddress(
            manager.m_ProxyAddress, s_DefaultProxyHost.c_str(),
            "Cannot resolve proxy address, make sure you are connected to the internet before "
            "connecting to a server.");
        const Net::SystemAddress proxy = manager.m_ProxyAddress;
        // With a proxy, the peer connects to the proxy with the proxy's password; the server's own
        // address and password are merely stored. A connect that does not start returns before
        // either of them is touched.
        if (peer.Connect(proxy.ToString(false).c_str(), proxy.port, manager.m_ProxyPassword.c_str(),
                         kConnectAttempts, kConnectInterval) != Net::ConnectResult::Started)
        {
            ErrorString(
                FormatString("Failed to connect to proxy server at %s\n", proxy.ToString().c_str()).c_str());
            return -2;
        }
        manager.NetworkInfo(
            FormatString("Sent connect request to proxy at %s\n", proxy.ToString().c_str()).c_str());
        // Starts as address 0 with the caller's port. Text that SetBinaryAddress does not accept
        // goes through ResolveDefaultAddress instead.
        Net::SystemAddress server{0, port, 0xFFFF};
        if (!server.SetBinaryAddress(address.c_str()))
            ResolveDefaultAddress(
                server, address.c_str(),
                FormatString("Cannot resolve the server address %s", address.c_str()).c_str());
        // Set once more, so that the caller's port holds whatever the two calls above did to the
        // address.
        server.port = port;
        manager.m_ServerAddress = server;
        // An empty password leaves the stored one as it was; Disconnect is what clears it.
        // SendProxiedClientInit puts the stored address and password into its request.
        if (!password.empty())
            manager.m_ServerPassword = password;
    }
    else if (peer.Connect(address.c_str(), port, password.c_str(), kConnectAttempts, kConnectInterval) !=
             Net::ConnectResult::Started)
    {
        ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too "
                    "many existing "
                    "connections.");
        return -3;
    }
    manager.NetworkInfo("Running as client. No player ID set yet.");
    return 0;
}

// --- Proxy server ---------------------------------------------------------------

bool InstalledLayerServices::SendProxyServerInit(NetworkManager& manager)
{
    Net::BitStream init;
    init.Write(static_cast<uint8_t>(ID_PROXY_INIT_SERVER));
    init.Write(kProxyVersion);
    return manager.m_Peer->Send(init, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, manager.m_ProxyAddress,
                                false);
}

bool InstalledLayerServices::SendProxiedClientInit(NetworkManager& manager)
{
    // The fields carry no tags, so their order and widths are the format: ID, version, server
    // address, port, password flag, the password if there is one, NAT flag, protocol version.
    // Adding or resizing one shifts everything behind it.
    Net::BitStream init;
    init.Write(static_cast<uint8_t>(ID_PROXY_INIT_CLIENT));
    init.Write(kProxyVersion);
    // The address travels with its bits inverted, so 0x0A000001 goes out as 0xF5FFFFFE. The port
    // after it is written as it is.
    init.Write(~manager.m_ServerAddress.binaryAddress);
    init.Write(manager.m_ServerAddress.port);
    const std::string& password = manager.m_ServerPassword;
    init.Write(!password.empty());
    if (!password.empty())
    {
        // The cast keeps the length field at 64 bits even where size_t is narrower. "abc" goes out
        // as the flag, the length 3 and three bytes; an empty password is the flag alone.
        init.Write(static_cast<uint64_t>(password.size()));
        init.WriteBytes(password.data(), password.size());
    }
    init.Write(manager.m_UseNat);
    init.Write(kNetworkProtocolVersion);
    return manager.m_Peer->Send(init, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, manager.m_ProxyAddress,
                                false);
}

// --- Connection tester ----------------------------------------------------------

bool InstalledLayerServices::CreateConnectionTester(NetworkManager& manager, int32_t testMode)
{
    const Net::SystemAddress tester = manager.m_ConnectionTesterAddress;
    // Address 0 is what ResetNatAndProxySettings leaves behind, so it means that nobody has set a
    // tester yet.
    if (tester.binaryAddress == 0)
    {
        ErrorString("No connection tester address is set; no connection test was made.");
        return false;
    }
    // One slot serves all managers. The old test is destroyed in the name of its own owner,
    // because DestroyConnectionTester does nothing for a manager that does not own the test.
    if (m_Tester != nullptr)
        DestroyConnectionTester(*const_cast<NetworkManager*>(m_Tester->owner));
    // Built in a local and moved into m_Tester only once the connect has started. On failure it is
    // freed on return, and no half-started test is left for the poll.
    auto test = std::make_unique<ConnectionTester>();
    test->peer = std::make_unique<Net::Peer>();
    test->natTypeDetection = std::make_unique<NatTypeDetectionClient>();
    test->owner = &manager;
    test->testMode = testMode;
    test->testerAddress = tester;
    test->startTime = WholeSeconds();
    if (!test->peer->Startup(1, 0) ||
        test->peer->Connect(tester.ToString(false).c_str(), tester.port, "", kConnectAttempts,
                            kConnectInterval) != Net::ConnectResult::Started)
    {
        ErrorString(FormatString("Failed to start a connection test against %s: %s",
                                 tester.ToString().c_str(), test->peer->GetLastError().c_str())
                        .c_str());
        return false;
    }
    test->peer->AttachPlugin(test->natTypeDetection.get());
    m_Tester = std::move(test);
    manager.m_ConnectionTesterStatus = -1;
    return true;
}

void InstalledLayerServices::FinishTest()
{
    // Mode 0 ends the poll's loop and takes the test out of the time-out. The object itself stays:
    // later polls still return its status, and a poll in the middle of a packet can still
    // deallocate it.
    m_Tester->testMode = 0;
    m_Tester->peer->Shutdown(kTesterShutdownBlock, 0, Net::LOW_PRIORITY);
}

void InstalledLayerServices::ConnectionTestSucceeded(NetworkManager& manager)
{
    // A success reported to one manager must not end a test that belongs to another.
    if (!HasConnectionTester(manager))
        return;
    m_Tester->status = 2;
    FinishTest();
}

void InstalledLayerServices::DestroyConnectionTester(NetworkManager& manager)
{
    if (!HasConnectionTester(manager))
        return;
    // The order matters: the plugin is detached while the peer lives, then freed, and the peer is
    // shut down without it before the whole test goes. Freeing the plugin first would leave the
    // peer with a dangling pointer.
    m_Tester->peer->DetachPlugin(m_Tester->natTypeDetection.get());
    m_Tester->natTypeDetection.reset();
    m_Tester->peer->Shutdown(0);
    m_Tester.reset();
}

void InstalledLayerServices::StartTest(NetworkManager& manager)
{
    // The poll calls this once the tester has accepted the connection or reports that it already
    // exists, so m_Tester is set. Mode 1 asks for the NAT type; a higher mode asks for a test of
    // our port.
    ConnectionTester& test = *m_Tester;
    if (test.testMode == 1)
    {
        manager.NetworkInfo("Starting NAT connection test.");
        static_cast<NatTypeDetectionClient&>(*test.natTypeDetection)
            .DetectNatType(*test.peer, test.testerAddress);
        return;
    }
    // Our local port is for the configured tester alone.
    if (!(test.testerAddress == manager.m_ConnectionTesterAddress))
    {
        ErrorString(FormatString(
                        "Refused to send the local port to %s, which is not the configured connection tester",
                        test.testerAddress.ToString().c_str())
                        .c_str());
        test.status = -2;
        FinishTest();
        return;
    }
    // This is the port of the manager's own peer, not of the test's peer. While the manager's peer
    // is not running, 0 is sent.
    const int32_t port = manager.m_Peer->IsActive() ? manager.m_Peer->GetInternalID().port : 0;
    Net::BitStream request;
    request.Write(static_cast<uint8_t>(ID_TESTER_REQUEST));
    request.Write(port);
    test.peer->Send(request, Net::HIGH_PRIORITY, Net::RELIABLE, 0, test.testerAddress, false);
    manager.NetworkInfo(
        FormatString("Connection Tester requesting test on external IP and port %d", port).c_str());
}

int32_t InstalledLayerServices::PollConnectionTester(NetworkManager& manager)
{
    if (!HasConnectionTester(manager))
        return -1;
    ConnectionTester& test = *m_Tester;
    if (test.testMode > 0 && WholeSeconds() - test.startTime > kTestTimeoutSeconds)
    {
        LogString("Timeout during connection test");
        test.testMode = 0;
        return -2;
    }
    if (!test.peer->IsActive() || test.testMode <= 0)
        return test.status;
    const std::string testerText = test.testerAddress.ToString();
    // Both conditions are looked at again before each packet, because a case below may have called
    // FinishTest.
    while (test.peer->IsActive() && test.testMode > 0)
    {
        Net::Packet* packet = test.peer->Receive();
        if (packet == nullptr)
            break;
        // An empty packet has no first byte to read, so it is taken as ID 0.
        const uint8_t id = packet->length > 0 ? packet->data[0] : 0;
        switch (id)
        {
        case Net::ID_CONNECTION_REQUEST_ACCEPTED:
            StartTest(manager);
            break;
        case Net::ID_CONNECTION_ATTEMPT_FAILED:
            manager.NetworkInfo(
                FormatString("Failed to connect to connection tester at %s", testerText.c_str()).c_str());
            test.status = -2;
            FinishTest();
            break;
        case Net::ID_ALREADY_CONNECTED:
            manager.NetworkInfo("Already connected to connection tester, attempting to trigger new test.");
            StartTest(manager);
            break;
        case Net::ID_NO_FREE_INCOMING_CONNECTIONS:
            manager.NetworkError("The connection tester is not accepting new connections, test finished.");
            test.status = -2;
            FinishTest();
            break;
        case Net::ID_DISCONNECTION_NOTIFICATION:
            manager.NetworkInfo("Disconnected from connection tester.");
            test.status = -2;
            FinishTest();
            break;
        case Net::ID_CONNECTION_LOST:
            manager.NetworkError("Lost connection to connection tester.");
            test.status = -2;
            FinishTest();
            break;
        case Net::ID_CONNECTION_BANNED:
            manager.NetworkInfo("The connection tester has banned this connection.");
            test.status = -2;
            FinishTest();
            break;
        case Net::ID_NAT_TYPE_DETECTION_RESULT:
            // The type is the second byte. A shorter message is logged and leaves the test
            // running.
            if (packet->length < 2)
            {
                ErrorString(
                    FormatString("Dropped a truncated message %d from %s", id, testerText.c_str()).c_str());
                break;
            }
            test.status = StatusOfNatType(packet->data[1]);
            if (test.status == -2)
                manager.NetworkError("Connection Tester returned invalid NAT type.");
            FinishTest();
            break;
        // The opposite outcome is not a message in this switch: ConnectionTestSucceeded sets it
        // from outside.
        case Net::ID_TESTER_CONNECT_BACK_UNREACHABLE:
            test.status = 3;
            FinishTest();
            break;
        default:
            manager.NetworkInfo(FormatString("Received invalid message type %d from connection tester at %s",
                                             id, testerText.c_str())
                                    .c_str());
            break;
        }
        // Reached after each case, as they leave the switch by break. A return inside the switch
        // would leak the packet.
        test.peer->DeallocatePacket(packet);
    }
    return test.status;
}
} // namespace Nuvra
