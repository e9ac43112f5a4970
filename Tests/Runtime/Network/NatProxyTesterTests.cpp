// NAT punch-through, the proxy relay and the connection test end to end on
// 127.0.0.1: player-side managers reach each other through our own
// facilitator, proxy server and connection tester.

#include "Platform/NetPeer/LocalServers.h"
#include "Platform/NetPeer/NatPunchthrough.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Network/InstalledLayerServices.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/InputManager.h"
#include "Tests/Runtime/Network/MasterServerProgram.h"
#include "Tests/Runtime/Network/NetworkTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Nuvra::Testing
{
namespace
{
// One arrival at RecordCall. Server and client register the same handler, so recipient is what
// tells a test which end the call reached.
struct ReceivedCall
{
    // Compared by address with the managers' own peers and not read through.
    const Net::Peer* recipient;
    Net::SystemAddress sender;
    int32_t value;
};
// File-wide because the handler is a plain function with no fixture to write to. SetUp empties it,
// so index 0 is the running test's own first call.
std::vector<ReceivedCall> s_Calls;

void RecordCall(Net::RPCParameters* call)
{
    // The length comes in bits and is rounded up to whole bytes: 32 bits give 39 / 8 = 4, and 33
    // bits would give 5. Without the 7 a partly filled last byte would be cut off.
    Net::BitStream in(call->input, (call->numberOfBitsOfData + 7) / 8, false);
    int32_t value = 0;
    in.Read(value);
    s_Calls.push_back({call->recipient, call->sender, value});
}

// Matches only the start of a line, because the server log lines go on with addresses that differ
// from run to run.
bool HasPrefix(const std::vector<std::string>& lines, const std::string& prefix)
{
    // With a start position of 0, rfind can only match at the very beginning, so each line gets
    // one comparison and no search.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// True for one or more matches. Tests that must rule out a repeated line compare CountLogged with
// an exact number instead.
bool Logged(const LogCapture& log, const std::string& text)
{
    return CountLogged(log, text) > 0;
}

// Rewrites the next packet the peer hands out into the given bytes: the
// poll then meets them as if the tester had sent them (the transport's own
// identifiers cannot come over the wire).
class NextPacketAs : public Net::PeerPlugin
{
public:
    explicit NextPacketAs(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    // Works once: the first packet is rewritten and the plug-in then takes itself off the peer.
    // Its absence is also the sign a test waits for to know that the packet was replaced.
    bool OnReceive(Net::Peer& peer, Net::Packet& packet) override
    {
        Net::Peer::ReplacePacketData(packet, m_Bytes.data(), static_cast<uint32_t>(m_Bytes.size()));
        peer.DetachPlugin(this);
        return false;
    }

private:
    std::vector<uint8_t> m_Bytes;
};

// One peer, m_Servers, plays facilitator, proxy and connection tester on a single port. A test
// creates only the roles it needs; with none created the peer still accepts connections but
// nothing answers for that role.
class NatProxyTest : public NetworkTest
{
protected:
    // The peer starts on port 0, which leaves the choice to the system, so tests must take the
    // real port from Servers() and cannot assume a number.
    void SetUp() override
    {
        NetworkTest::SetUp();
        s_Calls.clear();
        ASSERT_TRUE(m_Servers.Startup(16, 0)) << m_Servers.GetLastError();
    }
    // The roles were built on m_Servers and go first, while the peer is still up; then the peer is
    // shut down, and the base fixture ends last.
    void TearDown() override
    {
        m_Facilitator.reset();
        m_Proxy.reset();
        m_Tester.reset();
        m_Servers.Shutdown(0);
        NetworkTest::TearDown();
    }

    Net::SystemAddress Servers() const { return m_Servers.GetInternalID(); }
    Net::LocalServerLog Logger()
    {
        // Captures the fixture itself. The roles that hold this logger are fixture members reset
        // in TearDown, so none of them outlives m_ServerLog.
        return [this](const char* line) { m_ServerLog.emplace_back(line); };
    }
    // Runs the managers and our servers until `done`.
    bool Serve(const std::function<bool()>& done)
    {
        // The servers are polled before `done` in each round, so the condition is judged after
        // they have handled what has come in.
        return PumpUntil(
            [&]
            {
                Net::ServeLocalServers(m_Servers);
                return done();
            });
    }
    NetworkManager& MakeIdleClient()
    {
        NetworkManager& client = MakeManager();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a reference. The other Make helpers and StartTest do
        // the same.
        EXPECT_TRUE(client.GetPeer().Startup(2, 0));
        client.m_DebugLevel = 1;
        return client;
    }
    // A server whose relay registration the proxy answered.
    NetworkManager& MakeProxiedServer()
    {
        // The proxy settings must be in place before the connect, since the connection made here
        // is the one on which the server registers. The wait is for a count of exactly 1, so a
        // test calls this before anything else has reported OnServerInitialized.
        NetworkManager& server = MakeServer();
        server.m_DebugLevel = 2;
        server.SetUseProxy(true);
        server.SetProxyAddress(Servers());
        EXPECT_EQ(server.GetPeer().Connect("127.0.0.1", Servers().port, "", 12, 500),
                  Net::ConnectResult::Started);
        EXPECT_TRUE(Serve([&] { return Count("OnServerInitialized") == 1; }));
        return server;
    }
    NetworkManager& MakeProxiedClient(NetworkManager& server)
    {
        // ClientConnect is given the game server's own address even though the proxy is used; the
        // proxy needs it to know whom to relay to. Only the client's side is waited for, so a test
        // that depends on the server's player count must wait for that itself.
        NetworkManager& client = MakeIdleClient();
        client.SetUseProxy(true);
        client.SetProxyAddress(Servers());
        EXPECT_EQ(client.ClientConnect("127.0.0.1", server.GetPeer().GetInternalID().port, ""), 0);
        EXPECT_TRUE(Serve([&] { return client.IsClient(); }));
        return client;
    }

    Net::Peer m_Servers;
    std::unique_ptr<Net::LocalFacilitator> m_Facilitator;
    std::unique_ptr<Net::LocalProxyServer> m_Proxy;
    std::unique_ptr<Net::LocalConnectionTester> m_Tester;
    // Filled through Logger(), apart from the managers' log that LogCapture collects.
    std::vector<std::string> m_ServerLog;
};

TEST_F(NatProxyTest, AClientReachesAServerThroughTheFacilitatorsPunchThrough)
{
    m_Facilitator = std::make_unique<Net::LocalFacilitator>(m_Servers, Logger());
    NetworkManager& server = MakeServer();
    server.m_DebugLevel = 1;
    server.SetFacilitatorAddress(Servers());
    // The unassigned GUID names no target: the server asks for no punch-through itself and only
    // has to be known to the facilitator.
    NetworkManagerTestAccess::UseNat(server, Net::kUnassignedPeerGUID, "");
    ASSERT_EQ(server.GetPeer().Connect("127.0.0.1", Servers().port, "", 12, 500),
              Net::ConnectResult::Started);
    // The server must be connected before the client asks for it. Otherwise the facilitator would
    // answer that the target is not connected, as the next test shows.
    ASSERT_TRUE(Serve([&] { return server.GetPeer().IsConnectedTo(Servers()); }));

    NetworkManager& client = MakeIdleClient();
    client.SetFacilitatorAddress(Servers());
    NetworkManagerTestAccess::UseNat(client, server.GetPeer().GetMyGUID(), "");
    // Starts after the server is set up, so the lines checked below come from the client's attempt
    // and the server's reaction to it.
    LogCapture log;
    ASSERT_EQ(client.GetPeer().Connect("127.0.0.1", Servers().port, "", 12, 500),
              Net::ConnectResult::Started);
    // Both ends are awaited, because the client may count itself connected in an earlier round
    // than the one in which the server lists the player.
    ASSERT_TRUE(Serve([&] { return client.IsClient() && server.GetPlayerCount() == 1; }));

    const std::string facilitator = Servers().ToString();
    EXPECT_TRUE(Logged(log, "Connected to facilitator at " + facilitator + "\n"));
    EXPECT_TRUE(Logged(log, "Doing NAT punch through to " + server.GetPeer().GetMyGUID().ToString() +
                                " using " + facilitator + "\n"));
    // On loopback the punched address is the server's own: the connection is direct.
    EXPECT_EQ(client.GetServerAddress(), server.GetPeer().GetInternalID());
    // The client's first connection went to the facilitator, so this one can only have come from
    // the punch-through.
    EXPECT_TRUE(client.GetPeer().IsConnectedTo(server.GetPeer().GetInternalID()));
    EXPECT_TRUE(Logged(log, "Successfully accepted NAT punchthrough connection from " +
                                client.GetPeer().GetInternalID().ToString() + "\n"));
    EXPECT_TRUE(HasPrefix(m_ServerLog, "Facilitator: introduced "));
}

TEST_F(NatProxyTest, APunchThroughToATargetTheFacilitatorDoesNotKnowFails)
{
    m_Facilitator = std::make_unique<Net::LocalFacilitator>(m_Servers, Logger());
    NetworkManager& client = MakeIdleClient();
    client.SetFacilitatorAddress(Servers());
    // No peer in this test has GUID 12345, so the request itself is well formed and only the
    // lookup at the facilitator fails.
    NetworkManagerTestAccess::UseNat(client, Net::PeerGUID{12345}, "");
    LogCapture log;
    ASSERT_EQ(client.GetPeer().Connect("127.0.0.1", Servers().port, "", 12, 500),
              Net::ConnectResult::Started);
    ASSERT_TRUE(Serve([&] { return Count("OnFailedToConnect") == 1; }));
    EXPECT_EQ(Messages().back(), (Message{"OnFailedToConnect", Net::ID_NAT_TARGET_NOT_CONNECTED}));
    EXPECT_TRUE(
        Logged(log, "NAT target 12345 not connected to NAT facilitator " + Servers().ToString() + "\n"));
}

// No LocalFacilitator is created here: the answers are written by hand and sent from two connected
// peers, one with the wrong sender and a whole message, the other with the right sender and a cut
// one. A third, whole and from the facilitator, must get through.
TEST_F(NatProxyTest, TheNatPlugInTakesAnswersOnlyFromItsFacilitatorAndWholeOnes)
{
    // Anyone else's answer would send the client wherever it says.
    Net::Peer other;
    ASSERT_TRUE(other.Startup(2, 0));
    NetworkManager& client = MakeIdleClient();
    client.SetFacilitatorAddress(Servers());
    NetworkManagerTestAccess::UseNat(client, Net::PeerGUID{1}, "");
    for (Net::Peer* peer : {&other, &m_Servers})
        ASSERT_EQ(client.GetPeer().Connect("127.0.0.1", peer->GetInternalID().port, "", 12, 500),
                  Net::ConnectResult::Started);
    // Both connections must stand before the answers are sent, or the sends would have no one to
    // go to.
    ASSERT_TRUE(Serve(
        [&]
        {
            // Serve polls only the managers and m_Servers, so a further peer has to be polled
            // inside the condition. The tests below do the same for their extra peers.
            Net::ServeLocalServers(other);
            return client.GetPeer().NumberOfConnections() == 2;
        }));
    // A complete success answer that points to `other`. Were the sender not checked, the client
    // would take that address for the server's.
    Net::NatOpenAnswer answer;
    answer.outcome = Net::kNatOpened;
    answer.initiator = true;
    answer.address = other.GetInternalID();
    Net::BitStream whole;
    answer.Write(whole);
    LogCapture log;
    const Net::SystemAddress clientAddress = client.GetPeer().GetInternalID();
    ASSERT_TRUE(other.Send(whole, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, clientAddress, false));
    // Only the first 5 bytes go out, so the identifier arrives but the answer behind it is cut
    // short.
    ASSERT_TRUE(m_Servers.Send(whole.GetData(), 5, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                               clientAddress, false));
    ASSERT_TRUE(Serve(
        [&]
        {
            Net::ServeLocalServers(other);
            return Logged(log, "Dropped a truncated message 67 from " + Servers().ToString());
        }));
    EXPECT_TRUE(Logged(log, "Dropped a NAT answer from " + other.GetInternalID().ToString() +
                                ", which is not the facilitator"));
    // Dropping an answer must leave the attempt open: the scripts hear neither a failure here nor,
    // in the next check, a success in the log.
    EXPECT_EQ(Count("OnFailedToConnect"), 0u);
    EXPECT_FALSE(
        Logged(log, "Successfully performed NAT punchthrough to " + other.GetInternalID().ToString() + "\n"));

    // The facilitator's own failure reaches the scripts as the transport's.
    answer.outcome = Net::kNatOpenFailed;
    // The failed target's GUID, which the log line below repeats as "target 77". The remaining
    // fields keep the values set for the first answer.
    answer.other = Net::PeerGUID{77};
    Net::BitStream failed;
    answer.Write(failed);
    ASSERT_TRUE(m_Servers.Send(failed, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, clientAddress, false));
    ASSERT_TRUE(Serve([&] { return Count("OnFailedToConnect") == 1; }));
    EXPECT_EQ(Messages().back(), (Message{"OnFailedToConnect", Net::ID_NAT_PUNCHTHROUGH_FAILED}));
    EXPECT_TRUE(Logged(log, "Initiating NAT punchthrough attempt to target 77 failed\n"));
}

TEST_F(NatProxyTest, AProxiedClientsCallsAndStatesReachTheServerAndItsAnswerComesBack)
{
    m_Proxy = std::make_unique<Net::LocalProxyServer>(m_Servers, Logger());
    NetworkManager& server = MakeProxiedServer();
    EXPECT_EQ(Messages().back(), (Message{"OnServerInitialized", kProxyPlayerIndex}));
    // The relay port is one above the proxy's own: a proxy on port 40000 gives 40001. Under
    // kProxyPlayerIndex the server reports the proxy's address, port and GUID instead of its own.
    EXPECT_EQ(server.GetPort(kProxyPlayerIndex), Servers().port + 1);
    EXPECT_EQ(server.GetIPAddress(kProxyPlayerIndex), "127.0.0.1");
    EXPECT_EQ(server.GetGUID(kProxyPlayerIndex), m_Servers.GetMyGUID().ToString());

    NetworkManager& client = MakeIdleClient();
    client.SetUseProxy(true);
    client.SetProxyAddress(Servers());
    // Set beforehand so that the empty password passed to ClientConnect has something it could
    // wrongly overwrite.
    client.SetServerPassword("earlier");
    LogCapture log;
    ASSERT_EQ(client.ClientConnect("127.0.0.1", server.GetPeer().GetInternalID().port, ""), 0);
    EXPECT_EQ(NetworkManagerTestAccess::ServerPassword(client), "earlier")
        << "an empty password keeps the earlier one";
    EXPECT_TRUE(Logged(log, "Sent connect request to proxy at " + Servers().ToString() + "\n"));
    ASSERT_TRUE(Serve([&] { return client.IsClient() && server.GetPlayerCount() == 1; }));
    EXPECT_EQ(client.GetServerAddress(), Servers()) << "the server is reached through the proxy";
    // A copy of the entry, so the address and index used for the rest of the test do not depend on
    // the server's list staying as it is.
    const NetworkPlayerEntry player = server.GetPlayers()[0];
    EXPECT_TRUE(player.proxied);
    // The player is known by the client's own address, although its traffic arrives from the
    // proxy. That is how several clients behind one proxy can be told apart.
    EXPECT_EQ(player.address, client.GetPeer().GetInternalID());

    // A call each way.
    server.RegisterRPC("TestCall", &RecordCall);
    // The same handler on both ends; the recipient pointer in s_Calls tells the two directions
    // apart.
    client.RegisterRPC("TestCall", &RecordCall);
    Net::BitStream payload;
    payload.Write(int32_t{41});
    // Addressed to GetServerAddress(), which is the proxy here: the client has no direct
    // connection to the server.
    ASSERT_TRUE(client.GetPeer().RPC("TestCall", &payload, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                     client.GetServerAddress(), false, nullptr));
    ASSERT_TRUE(Serve([&] { return !s_Calls.empty(); }));
    EXPECT_EQ(s_Calls[0].recipient, &server.GetPeer());
    EXPECT_EQ(s_Calls[0].sender, player.address) << "the call is the relayed client's";
    EXPECT_EQ(s_Calls[0].value, 41);
    Net::BitStream answer;
    answer.Write(int32_t{42});
    // The answer goes by player index through the relay, since the server's peer is not connected
    // to the client's address.
    server.RelayRPCToPlayer("TestCall", answer, player.playerIndex);
    ASSERT_TRUE(Serve([&] { return s_Calls.size() == 2; }));
    EXPECT_EQ(s_Calls[1].recipient, &client.GetPeer());
    EXPECT_EQ(s_Calls[1].value, 42);
    EXPECT_TRUE(HasPrefix(m_ServerLog, "Proxy: message 11 from client "));
    EXPECT_TRUE(HasPrefix(m_ServerLog, "Proxy: message 11 from server "));

    // A state of a view the client owns, behind the forward header.
    RecordingView view;
    // The ID is built from a batch the client was given, so that the view counts as the client's.
    // A batch covers 50 numbers: batch 2 would give 2 * 50 + 1 = 101.
    view.m_ID = NetworkViewID{0, client.GetViewIDAllocator().GetReceivedBatches().at(0) * 50 + 1,
                              NetworkViewID::kAllocatedType};
    // Only the server gets the view, so what is recorded there can only have come over the relay.
    server.AddSyncedView(view);
    Net::BitStream state;
    // The order is fixed: the forward identifier for the proxy, then the real message with its own
    // identifier, the view ID and the data. The view must see ID_STATE_UPDATE, not the forward
    // header.
    state.Write(static_cast<uint8_t>(ID_PROXY_FORWARD));
    state.Write(static_cast<uint8_t>(ID_STATE_UPDATE));
    ASSERT_TRUE(WriteViewID(state, view.m_ID));
    state.Write(int32_t{7});
    ASSERT_TRUE(client.GetPeer().Send(state, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                      client.GetServerAddress(), false));
    ASSERT_TRUE(Serve([&] { return !view.m_ReceivedIDs.empty(); }));
    EXPECT_EQ(view.m_ReceivedIDs[0], ID_STATE_UPDATE);
    // The sender is the relayed player and not kProxyPlayerIndex, which would hide who sent the
    // state.
    EXPECT_EQ(view.m_Infos[0].sender, player.playerIndex);
    EXPECT_TRUE(Logged(log, "State update from client " + player.address.ToString() + ", through proxy"));
}

TEST_F(NatProxyTest, OnlyAProxyThatAcceptedTheServerMovesTheProxyAddress)
{
    m_Proxy = std::make_unique<Net::LocalProxyServer>(m_Servers, Logger());
    Net::Peer secondPeer;
    ASSERT_TRUE(secondPeer.Startup(8, 0));
    // Declared after its peer, so it is destroyed before the peer it was built on.
    Net::LocalProxyServer second(secondPeer);
    NetworkManager& server = MakeProxiedServer();
    // The server registers with a second proxy too; the first still relays.
    server.SetProxyAddress(secondPeer.GetInternalID());
    // The connection to the first proxy is left open, so from here on the server is registered
    // with two proxies at once.
    ASSERT_EQ(server.GetPeer().Connect("127.0.0.1", secondPeer.GetInternalID().port, "", 12, 500),
              Net::ConnectResult::Started);
    ASSERT_TRUE(Serve(
        [&]
        {
            Net::ServeLocalServers(secondPeer);
            return Count("OnServerInitialized") == 2;
        }));
    // The address now names the second proxy, which gives the relayed request below something to
    // move back.
    EXPECT_EQ(server.GetProxyAddress(), secondPeer.GetInternalID());

    // A client of the first proxy: its relayed request moves the address back.
    NetworkManager& client = MakeIdleClient();
    // The client knows only the first proxy. Its request reaches the server from there, and as
    // that proxy has accepted the server before, the server may follow it.
    client.SetUseProxy(true);
    client.SetProxyAddress(Servers());
    ASSERT_EQ(client.ClientConnect("127.0.0.1", server.GetPeer().GetInternalID().port, ""), 0);
    ASSERT_TRUE(Serve(
        [&]
        {
            Net::ServeLocalServers(secondPeer);
            return server.GetPlayerCount() == 1;
        }));
    EXPECT_EQ(server.GetProxyAddress(), Servers());

    // A directly connected system that was never the proxy may not.
    Net::Peer intruder;
    // Holds an ordinary transport connection to the server but has never answered a relay
    // registration.
    ASSERT_TRUE(intruder.Startup(2, 0));
    ASSERT_EQ(intruder.Connect("127.0.0.1", server.GetPeer().GetInternalID().port, "", 12, 500),
              Net::ConnectResult::Started);
    ASSERT_TRUE(Serve(
        [&]
        {
            Net::ServeLocalServers(intruder);
            return intruder.NumberOfConnections() == 1;
        }));
    // Laid out like a message from a proxy: the relay identifier, the client's address and port,
    // then the client's request. Only its sender is wrong, so the drop cannot be blamed on a
    // malformed message.
    Net::BitStream relayed;
    relayed.Write(static_cast<uint8_t>(ID_PROXY_SERVER_MESSAGE));
    relayed.Write(~uint32_t{0x0100007F});
    relayed.Write(uint16_t{9});
    relayed.Write(static_cast<uint8_t>(ID_REQUEST_CLIENT_INIT));
    relayed.Write(int32_t{1});
    relayed.Write(int32_t{1});
    LogCapture log;
    ASSERT_TRUE(intruder.Send(relayed, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                              server.GetPeer().GetInternalID(), false));
    const std::string dropped = "Dropped a relayed message from " + intruder.GetInternalID().ToString() +
                                ", which is not this server's proxy";
    ASSERT_TRUE(Serve(
        [&]
        {
            Net::ServeLocalServers(intruder);
            return Logged(log, dropped);
        }));
    EXPECT_EQ(CountLogged(log, dropped), 1u);
    EXPECT_EQ(server.GetProxyAddress(), Servers());
    // Still the one client that came through the first proxy; the request sent by hand added no
    // player.
    EXPECT_EQ(server.GetPlayerCount(), 1);
}

TEST_F(NatProxyTest, ProxyConnectFailuresAndALostProxy)
{
    m_Proxy = std::make_unique<Net::LocalProxyServer>(m_Servers, Logger());
    NetworkManager& server = MakeProxiedServer();
    // Kept for all three stages: a client without a proxy address, one with a wrong proxy
    // password, and one whose proxy goes away.
    const uint16_t serverPort = server.GetPeer().GetInternalID().port;
    {
        // No proxy host to resolve: the connect goes on with address 0, which
        // the peer does not reach.
        NetworkManager& client = MakeIdleClient();
        client.SetUseProxy(true);
        LogCapture log;
        // Fails at once with a return value, unlike the refused password below, where the call
        // returns 0 and the failure arrives later as a message.
        EXPECT_EQ(client.ClientConnect("127.0.0.1", serverPort, ""), -2);
        EXPECT_TRUE(Logged(log,
                           "Cannot resolve proxy address, make sure you are connected to the internet before "
                           "connecting to a server."));
        EXPECT_TRUE(Logged(log, "Failed to connect to proxy server at 0.0.0.0:10746\n"));
    }
    {
        // Set after the server has registered. That connection stays up, and only the client that
        // connects next meets the password.
        m_Servers.SetIncomingPassword("proxy secret");
        NetworkManager& client = MakeIdleClient();
        client.SetUseProxy(true);
        client.SetProxyAddress(Servers());
        client.SetProxyPassword("wrong");
        LogCapture log;
        // "pw" is the game server's password and is kept apart from the proxy's, so the refusal
        // must come from the proxy password "wrong".
        ASSERT_EQ(client.ClientConnect("127.0.0.1", serverPort, "pw"), 0);
        ASSERT_TRUE(Serve([&] { return Count("OnFailedToConnect") == 1; }));
        EXPECT_EQ(Messages().back(), (Message{"OnFailedToConnect", Net::ID_INVALID_PASSWORD}));
        EXPECT_TRUE(
            Logged(log, "The proxy server is using a password and has refused our connection because we did "
                        "not set it correctly."));
        // Taken off again, or the client of the last stage would be refused as well.
        m_Servers.SetIncomingPassword("");
    }
    NetworkManager& client = MakeProxiedClient(server);
    // The earlier failure messages are removed so that the last message read below belongs to the
    // lost proxy.
    Messages().clear();
    m_Proxy.reset();
    m_Servers.Shutdown(100);
    // PumpUntil and not Serve, because the servers' peer is already shut down. At least one
    // message is asked for, since the server was connected to the same proxy and may report the
    // loss too.
    ASSERT_TRUE(PumpUntil([&] { return Count("OnDisconnectedFromServer") >= 1; }));
    const int32_t reason = Messages().back().m_Argument;
    // Either reason is accepted: the goodbye may arrive, or the connection may simply be found
    // dead.
    EXPECT_TRUE(reason == Net::ID_DISCONNECTION_NOTIFICATION || reason == Net::ID_CONNECTION_LOST) << reason;
    EXPECT_TRUE(client.IsClient()) << "a lost proxy only tells the scripts";
}

TEST_F(NatProxyTest, TheProxyChecksWhatItIsToldBeforeRelaying)
{
    m_Proxy = std::make_unique<Net::LocalProxyServer>(m_Servers, Logger());
    NetworkManager& server = MakeProxiedServer();
    // A bare peer and not a manager, so the test can send the proxy messages that a manager would
    // not write.
    Net::Peer client;
    ASSERT_TRUE(client.Startup(2, 0));
    ASSERT_EQ(client.Connect("127.0.0.1", Servers().port, "", 12, 500), Net::ConnectResult::Started);
    ASSERT_TRUE(Serve(
        [&]
        {
            Net::ServeLocalServers(client);
            return client.NumberOfConnections() == 1;
        }));
    // A password length far past the message's end, then a cut request.
    const Net::SystemAddress target = server.GetPeer().GetInternalID();
    // Starts like a proper client request for a registered server, so the proxy gets as far as the
    // password length before anything is wrong.
    Net::BitStream lying;
    lying.Write(static_cast<uint8_t>(ID_PROXY_INIT_CLIENT));
    lying.Write(int32_t{1});
    lying.Write(~target.binaryAddress);
    lying.Write(target.port);
    lying.Write(true);
    // Announces 2^40, or 1,099,511,627,776, with nothing behind it. The length has to be held
    // against what is left of the message before it is used.
    lying.Write(uint64_t{1} << 40);
    LogCapture log;
    ASSERT_TRUE(client.Send(lying, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, Servers(), false));
    // Three bytes hold the identifier but not the whole number after it, so the cut is met right
    // at the start of the request.
    ASSERT_TRUE(
        client.Send(lying.GetData(), 3, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, Servers(), false));
    const std::string dropped = "Dropped a truncated message 132 from " + client.GetInternalID().ToString();
    ASSERT_TRUE(Serve(
        [&]
        {
            Net::ServeLocalServers(client);
            // Both messages give the same line, so two matches are needed to show that each was
            // dropped.
            return CountLogged(log, dropped) == 2;
        }));
    EXPECT_EQ(m_Proxy->GetClientCount(), 0u);
    EXPECT_EQ(server.GetPlayerCount(), 0);
    // A server naming a client that is not its own reaches no one.
    Net::BitStream wrong;
    // The named client is connected to the proxy, but its requests were dropped, so it was never
    // registered with this server. Being connected must not be enough to be relayed to.
    wrong.Write(static_cast<uint8_t>(ID_PROXY_CLIENT_MESSAGE));
    wrong.Write(~client.GetInternalID().binaryAddress);
    wrong.Write(client.GetInternalID().port);
    wrong.Write(static_cast<uint8_t>(ID_CLIENT_INIT));
    ASSERT_TRUE(server.GetPeer().Send(wrong, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, Servers(), false));
    ASSERT_TRUE(
        Serve([&] { return HasPrefix(m_ServerLog, "Proxy: server " + target.ToString() + " named "); }));
    EXPECT_EQ(m_Proxy->GetRelayedCount(), 0u);
}

// --- Connection test -----------------------------------------------------------

class ConnectionTestTest : public NatProxyTest
{
protected:
    void SetUp() override
    {
        NatProxyTest::SetUp();
        // The test then owns the time: a slow machine cannot run into the test's timeout, and the
        // timeout comes only when m_Clock is moved. The earlier clock is kept for TearDown.
        m_PreviousClock = SetPlayerClock(&m_Clock);
    }
    void TearDown() override
    {
        // The clock is put back before the base ends, because m_Clock goes away with the fixture
        // and must not stay installed.
        SetPlayerClock(m_PreviousClock);
        NatProxyTest::TearDown();
    }
    InstalledLayerServices& Services() { return GetInstalledLayerServices(); }
    // A manager whose tester setting names our servers, and its test.
    NetworkManager& StartTest(int32_t mode)
    {
        NetworkManager& manager = MakeIdleClient();
        manager.SetConnectionTesterAddress(Servers());
        EXPECT_TRUE(Services().CreateConnectionTester(manager, mode));
        return manager;
    }
    // A test mode of 0 marks the end. The status and the tester's peer can still be read
    // afterwards, and the tests do so.
    bool Finished() { return Services().GetConnectionTester()->testMode == 0; }

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
};

TEST_F(ConnectionTestTest, EachIdentifierFromTheTesterGivesItsTextAndStatus)
{
    struct Case
    {
        // Replaces the whole packet; the first byte is the identifier, and a detection result has
        // the NAT type behind it.
        std::vector<uint8_t> bytes;
        int32_t status;
        // Tells an ended test from one that goes on. The tester's peer must be inactive exactly
        // when this is true.
        bool finished;
        std::string text; // "%s": the tester with its port
    };
    // In these rows -2 goes with a failed test and -1 with one still undecided. A NAT type is
    // translated, not passed on: type 3 gives status 5. Types 5 and 200 are both out of range and
    // end the test, while a result without its type byte is dropped and leaves the test running.
    const std::vector<Case> cases = {
        {{Net::ID_CONNECTION_ATTEMPT_FAILED}, -2, true, "Failed to connect to connection tester at %s"},
        {{Net::ID_ALREADY_CONNECTED},
         -1,
         false,
         "Already connected to connection tester, attempting to trigger new test."},
        {{Net::ID_NO_FREE_INCOMING_CONNECTIONS},
         -2,
         true,
         "The connection tester is not accepting new connections, test finished."},
        {{Net::ID_DISCONNECTION_NOTIFICATION}, -2, true, "Disconnected from connection tester."},
        {{Net::ID_CONNECTION_LOST}, -2, true, "Lost connection to connection tester."},
        {{Net::ID_CONNECTION_BANNED}, -2, true, "The connection tester has banned this connection."},
        {{Net::ID_NAT_TYPE_DETECTION_RESULT, 0}, 2, true, ""},
        {{Net::ID_NAT_TYPE_DETECTION_RESULT, 1}, 7, true, ""},
        {{Net::ID_NAT_TYPE_DETECTION_RESULT, 2}, 8, true, ""},
        {{Net::ID_NAT_TYPE_DETECTION_RESULT, 3}, 5, true, ""},
        {{Net::ID_NAT_TYPE_DETECTION_RESULT, 4}, 6, true, ""},
        {{Net::ID_NAT_TYPE_DETECTION_RESULT, 5}, -2, true, "Connection Tester returned invalid NAT type."},
        {{Net::ID_NAT_TYPE_DETECTION_RESULT, 200}, -2, true, "Connection Tester returned invalid NAT type."},
        {{Net::ID_NAT_TYPE_DETECTION_RESULT}, -1, false, "Dropped a truncated message 108 from %s"},
        {{Net::ID_TESTER_CONNECT_BACK_UNREACHABLE}, 3, true, ""},
        {{99}, -1, false, "Received invalid message type 99 from connection tester at %s"},
    };
    for (const Case& c : cases)
    {
        // Mode 2 (connect-back) so that a start shows as the request line.
        NetworkManager& manager = StartTest(2);
        // No LocalConnectionTester exists here, so the first packet the tester's peer hands out
        // belongs to the connect itself, and that is the one rewritten.
        NextPacketAs rewrite(c.bytes);
        Services().GetConnectionTester()->peer->AttachPlugin(&rewrite);
        LogCapture log;
        // The plug-in lives on this round's stack. Waiting until it has detached also makes sure
        // that the peer holds no pointer to it when the round ends.
        ASSERT_TRUE(Serve([&] { return !Services().GetConnectionTester()->peer->HasPlugin(&rewrite); }));
        // The plug-in detaches while the packet is still being handed out, so the manager gets
        // some more time to act on it before the results are read.
        PumpFor(20);
        const std::string tester = Servers().ToString();
        std::string text = c.text;
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, tester);
        // An empty text marks a row for which no log line is checked, only the status.
        if (!text.empty())
        {
            EXPECT_TRUE(Logged(log, text)) << text;
        }
        EXPECT_EQ(Services().GetConnectionTester()->status, c.status) << int(c.bytes[0]);
        EXPECT_EQ(manager.GetConnectionTesterStatus(), c.status) << int(c.bytes[0]);
        EXPECT_EQ(Finished(), c.finished) << int(c.bytes[0]);
        // An ended test must also close its peer, and an unfinished one must keep it open for
        // further answers.
        EXPECT_EQ(Services().GetConnectionTester()->peer->IsActive(), !c.finished) << int(c.bytes[0]);
        if (c.bytes[0] == Net::ID_ALREADY_CONNECTED)
        {
            // A new test on the connection there is, no second connect.
            EXPECT_TRUE(Logged(log, "Connection Tester requesting test on external IP and port " +
                                        std::to_string(manager.GetPeer().GetInternalID().port)));
            // The packet rewritten for this row stood for a connection that was really made, so
            // the new test has one to use. A second connect would show up in this count.
            EXPECT_EQ(Services().GetConnectionTester()->peer->NumberOfConnections(), 1u);
        }
    }
}

TEST_F(ConnectionTestTest, ATestTimesOutAfterSixtyWholeSecondsForOneFrame)
{
    // A tester that never answers: its peer is not served.
    NetworkManager& manager = StartTest(1);
    m_Clock.SetSeconds(60.9);
    LogCapture log;
    // Frames are run one at a time by hand, so that each status below belongs to a single update.
    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetConnectionTesterStatus(), -1) << "exactly 60 whole seconds is not yet too long";
    EXPECT_FALSE(Logged(log, "Timeout during connection test"));
    // The comparison uses whole seconds: 60.9 counts as 60, which is not more than 60, and 61.0 is
    // the first time that is.
    m_Clock.SetSeconds(61.0);
    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetConnectionTesterStatus(), -2);
    EXPECT_TRUE(Logged(log, "Timeout during connection test"));
    EXPECT_EQ(Services().GetConnectionTester()->status, -1) << "the stored status keeps its value";
    manager.NetworkUpdate();
    // The clock still says 61.0, yet the failure is gone: a caller that does not look during the
    // frame of the timeout reads -1 again.
    EXPECT_EQ(manager.GetConnectionTesterStatus(), -1);
    EXPECT_EQ(CountLogged(log, "Timeout during connection test"), 1u);
}

TEST_F(ConnectionTestTest, OurTesterReportsItsNatTypeAndConnectsBack)
{
    // Set to NAT type 3, which the manager reports as status 5, the same translation as in the
    // table of identifiers.
    m_Tester = std::make_unique<Net::LocalConnectionTester>(m_Servers, 3, Logger());
    {
        NetworkManager& manager = StartTest(1);
        ASSERT_TRUE(Serve([&] { return Finished(); }));
        EXPECT_EQ(manager.GetConnectionTesterStatus(), 5) << "port-restricted";
    }
    {
        // Mode 2 asks the tester to connect back to the manager's own port. MakeIdleClient has
        // started that peer, so the attempt succeeds and gives 2.
        NetworkManager& manager = StartTest(2);
        ASSERT_TRUE(Serve([&] { return Finished(); }));
        EXPECT_EQ(manager.GetConnectionTesterStatus(), 2);
        EXPECT_EQ(Services().GetConnectionTester()->status, 2);
        EXPECT_FALSE(Services().GetConnectionTester()->peer->IsActive());
        EXPECT_TRUE(HasPrefix(m_ServerLog, "Tester: connected back to "));
    }
    {
        // Nothing listens where the tester would connect back.
        NetworkManager& manager = MakeManager();
        // Made with MakeManager alone, so its peer is not started and has no port. The request
        // therefore names port 0, and the unreachable answer becomes status 3.
        manager.m_DebugLevel = 1;
        manager.SetConnectionTesterAddress(Servers());
        ASSERT_TRUE(Services().CreateConnectionTester(manager, 2));
        LogCapture log;
        ASSERT_TRUE(Serve([&] { return Finished(); }));
        EXPECT_EQ(manager.GetConnectionTesterStatus(), 3);
        EXPECT_TRUE(Logged(log, "Connection Tester requesting test on external IP and port 0"));
    }
}

TEST_F(ConnectionTestTest, TheLocalPortGoesOnlyToTheConfiguredTester)
{
    m_Tester = std::make_unique<Net::LocalConnectionTester>(m_Servers, 0, Logger());
    NetworkManager& manager = MakeIdleClient();
    LogCapture log;
    EXPECT_FALSE(Services().CreateConnectionTester(manager, 2)) << "no tester address is set";
    // A refused start must leave nothing behind that later updates would poll.
    EXPECT_FALSE(Services().HasConnectionTester(manager));
    manager.SetConnectionTesterAddress(Servers());
    ASSERT_TRUE(Services().CreateConnectionTester(manager, 2));
    // The setting changes while the test connects.
    manager.SetConnectionTesterAddress(Net::SystemAddress{0x0100007F, 1, 0});
    // The new setting has the same host and only another port, so this also shows that the port is
    // part of the comparison. The check is made when the port is about to be sent, not just at the
    // start.
    ASSERT_TRUE(Serve([&] { return Finished(); }));
    EXPECT_EQ(manager.GetConnectionTesterStatus(), -2);
    EXPECT_TRUE(Logged(log, "Refused to send the local port to " + Servers().ToString() +
                                ", which is not the configured connection tester"));
    // The tester is running and would have logged a request, so a missing line means that none
    // reached it.
    EXPECT_FALSE(HasPrefix(m_ServerLog, "Tester: connecting back"));
}

TEST_F(ConnectionTestTest, ApplicationQuitDestroysTheTesterOnce)
{
    NetworkManager& manager = StartTest(1);
    // The quit hook looks at the input manager's quit flag, so one has to be in the manager table
    // for this test.
    auto* input = static_cast<InputManager*>(
        ProduceObject(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInTable(kInputManagerIndex, input);
    input->SetShouldQuit(true);
    manager.OnQuitHook();
    EXPECT_FALSE(Services().HasConnectionTester(manager));
    EXPECT_EQ(manager.GetConnectionTesterStatus(), -1);
    // Quitting also puts the tester's address back to its default, with no host and port 10737.
    EXPECT_EQ(manager.GetConnectionTesterAddress(), (Net::SystemAddress{0, 10737, 0}));
    // With the tester already gone, a second hook and a further update must find nothing to
    // destroy or poll.
    manager.OnQuitHook();
    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetConnectionTesterStatus(), -1);
    // Taken out of the table before it is destroyed, so the table does not keep a pointer to a
    // dead object.
    SetManagerInTable(kInputManagerIndex, nullptr);
    DestroySingleObject(input);
}
#ifdef NUVRA_MASTER_SERVER_PROGRAM
// The master server program serving the whole local set-up on one port:
// a punch-through, a proxied client's call and both connection tests go
// through it, and it says what it did. With NUVRA_LOCAL_SERVERS_PORT set the
// test uses a program already running there instead of starting one.
TEST_F(ConnectionTestTest, TheMasterServerProgramServesPunchThroughRelayAndTests)
{
    const char* running = std::getenv("NUVRA_LOCAL_SERVERS_PORT");
    // atoi gives 0 for text that is not a number, and FreeLoopbackPort gives 0 when it finds no
    // port, so the one check below covers both ways.
    const uint16_t port = running != nullptr ? static_cast<uint16_t>(std::atoi(running)) : FreeLoopbackPort();
    ASSERT_NE(port, 0);
    // Stays null when a running program is used. Otherwise it stops the started one when the test
    // ends, also when an assertion leaves the test early.
    std::unique_ptr<MasterServerProgram> program;
    if (running == nullptr)
    {
        program = std::make_unique<MasterServerProgram>(
            port, std::vector<std::string>{"-facilitator", "-proxy", "-tester", "3"});
        ASSERT_TRUE(program->Started());
        // The start-up line is awaited before the first connect, because a spawned process may not
        // be listening yet.
        ASSERT_TRUE(PumpUntil(
            [&] { return program->Output().find("connection tester (NAT type 3)") != std::string::npos; }));
    }
    const Net::SystemAddress servers{0x0100007F, port, 0xFFFF};
    // The output of a program this test did not start cannot be read, so the text then counts as
    // printed and the checks rest on what the managers see.
    auto printed = [&](const std::string& text)
    { return program == nullptr || program->Output().find(text) != std::string::npos; };

    // Punch-through.
    NetworkManager& natServer = MakeServer();
    natServer.SetFacilitatorAddress(servers);
    NetworkManagerTestAccess::UseNat(natServer, Net::kUnassignedPeerGUID, "");
    ASSERT_EQ(natServer.GetPeer().Connect("127.0.0.1", port, "", 12, 500), Net::ConnectResult::Started);
    // PumpUntil is enough in this test: the servers run in another process and need no polling
    // from here.
    ASSERT_TRUE(PumpUntil([&] { return natServer.GetPeer().IsConnectedTo(servers); }));
    NetworkManager& natClient = MakeIdleClient();
    natClient.SetFacilitatorAddress(servers);
    NetworkManagerTestAccess::UseNat(natClient, natServer.GetPeer().GetMyGUID(), "");
    ASSERT_EQ(natClient.GetPeer().Connect("127.0.0.1", port, "", 12, 500), Net::ConnectResult::Started);
    ASSERT_TRUE(PumpUntil([&] { return natClient.IsClient(); }));
    EXPECT_EQ(natClient.GetServerAddress(), natServer.GetPeer().GetInternalID());
    // Waits for the line and does not check at once, since the program's output comes through a
    // pipe and may lag behind the connection.
    EXPECT_TRUE(PumpUntil([&] { return printed("Facilitator: introduced "); }));

    // A proxied client's call.
    NetworkManager& server = MakeServer();
    server.SetUseProxy(true);
    server.SetProxyAddress(servers);
    server.RegisterRPC("TestCall", &RecordCall);
    ASSERT_EQ(server.GetPeer().Connect("127.0.0.1", port, "", 12, 500), Net::ConnectResult::Started);
    // A relay port other than 0 shows that the proxy has answered the registration; before that a
    // client could not be relayed to this server.
    ASSERT_TRUE(PumpUntil([&] { return server.GetRelayPort() != 0; }));
    NetworkManager& client = MakeIdleClient();
    client.SetUseProxy(true);
    client.SetProxyAddress(servers);
    ASSERT_EQ(client.ClientConnect("127.0.0.1", server.GetPeer().GetInternalID().port, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient(); }));
    Net::BitStream payload;
    payload.Write(int32_t{5});
    ASSERT_TRUE(client.GetPeer().RPC("TestCall", &payload, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                     client.GetServerAddress(), false, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return !s_Calls.empty(); }));
    // The client's own address and not the proxy's, just as with the proxy inside the test
    // process.
    EXPECT_EQ(s_Calls[0].sender, client.GetPeer().GetInternalID());
    EXPECT_TRUE(PumpUntil([&] { return printed("Proxy: message 11 from client "); }));

    // Both connection tests.
    NetworkManager& tested = MakeIdleClient();
    tested.SetConnectionTesterAddress(servers);
    // Both modes run in turn on one manager, so the second also shows that a new test can follow a
    // finished one. Mode 1 reports NAT type 3 as 5, and mode 2 gives 2 for a successful
    // connect-back.
    for (int32_t mode : {1, 2})
    {
        ASSERT_TRUE(Services().CreateConnectionTester(tested, mode));
        ASSERT_TRUE(PumpUntil([&] { return Finished(); }));
        EXPECT_EQ(tested.GetConnectionTesterStatus(), mode == 1 ? 5 : 2) << mode;
    }
    // Both lines must appear, one for each mode, so neither result can have come about without the
    // program's part in it.
    EXPECT_TRUE(PumpUntil(
        [&] { return printed("Tester: NAT type 3 reported to ") && printed("Tester: connected back to "); }));
}
#endif
} // namespace
} // namespace Nuvra::Testing
