/*
 * Runs real NetworkManager instances over loopback and checks the connection protocol from both
 * ends: registration, player indices, disconnects, relayed clients, state updates and the refusal
 * of messages that are malformed or out of place. Well-behaved ends come from the fixture's
 * MakeServer and MakeClient, while RawPeer or a bare ENet host plays an end that sends, or
 * withholds, what a manager would not. Packets move only while the network is pumped, so a test
 * typically sends, waits in PumpUntil for a changed state or a log line, and then asserts. Where a
 * log line is awaited, the LogCapture is created before the step that provokes it.
 */
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Runtime/Network/NetworkTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <enet/enet.h>

#include <chrono>
#include <thread>

namespace Nuvra::Testing
{
namespace
{
// Compares whole messages, so a text that is only part of an entry does not match, and a trailing
// line break counts as a difference. An empty log answers false.
bool Logged(const LogCapture& log, const std::string& text)
{
    for (const auto& entry : log.Entries())
        if (entry.m_Message == text)
            return true;
    return false;
}

// A bare peer standing in for a facilitator, proxy or misbehaving system.
class RawPeer
{
public:
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and gtest
    // does not allow that in a constructor. A failed start is recorded and the test runs on.
    RawPeer() { EXPECT_TRUE(m_Peer.Startup(4, 0)); }
    Net::Peer& operator*() { return m_Peer; }
    Net::Peer* operator->() { return &m_Peer; }

    // Takes packets until one with `id` arrives (others are dropped).
    bool Take(uint8_t id, Net::SystemAddress* from = nullptr, std::vector<uint8_t>* data = nullptr)
    {
        // Each call takes one packet at most. False means either an empty queue or a packet with
        // another identifier, so callers repeat the call inside PumpUntil.
        Net::Packet* packet = m_Peer.Receive();
        if (packet == nullptr)
            return false;
        // Only the first byte is compared, so a message behind a time stamp shows ID_TIMESTAMP
        // here and not its own identifier.
        const bool match = packet->data[0] == id;
        if (match && from != nullptr)
            *from = packet->systemAddress;
        if (match && data != nullptr)
            data->assign(packet->data, packet->data + packet->length);
        // Packets that did not match are given back too, so each one received is released once.
        // The address and bytes are copied out above because the packet must not be read after
        // this call.
        m_Peer.DeallocatePacket(packet);
        return match;
    }

private:
    Net::Peer m_Peer;
};

// ConnectRaw completes the transport connection and nothing more. The server gets no player from
// it until the test itself sends ID_REQUEST_CLIENT_INIT, which lets tests examine the state
// between the two steps.
class NetworkProtocolTest : public NetworkTest
{
protected:
    // Connects `raw` to `manager`'s peer; answers the manager's address as
    // the raw peer sees it.
    Net::SystemAddress ConnectRaw(RawPeer& raw, NetworkManager& manager)
    {
        // Started says only that the attempt is under way; the result comes later as a packet,
        // which the wait below picks up.
        EXPECT_EQ(raw->Connect("127.0.0.1", manager.GetPeer().GetInternalID().port, "", 12, 500), Net::ConnectResult::Started);
        Net::SystemAddress address;
        // Packets that arrive ahead of the acceptance are dropped by Take. If the wait fails, the
        // failure is recorded and a default address is returned, since a fatal assertion cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(PumpUntil([&] { return raw.Take(Net::ID_CONNECTION_REQUEST_ACCEPTED, &address); }));
        return address;
    }
};

// Compares the two ends' accounts of one handshake: the server lists the client as player 1, while
// the client knows itself as 1 and lists the server as 0.
TEST_F(NetworkProtocolTest, TheInitialisationHandshakeOnBothSides)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    ASSERT_TRUE(client.IsClient());
    ASSERT_TRUE(PumpUntil([&] { return Count("OnPlayerConnected") == 1; }));

    ASSERT_EQ(server.GetPlayerCount(), 1);
    const NetworkPlayerEntry& player = server.GetPlayers()[0];
    EXPECT_EQ(player.playerIndex, 1);
    // Scope slots count from 0, while clients' player indices begin at 1 because 0 belongs to the
    // server.
    EXPECT_EQ(player.scopeIndex, 0);
    EXPECT_EQ(player.guid, client.GetPeer().GetMyGUID().ToString());
    EXPECT_EQ(server.GetGUID(1), player.guid);
    EXPECT_EQ(server.GetIPAddress(1), "127.0.0.1");
    EXPECT_EQ(server.GetPort(1), client.GetPeer().GetInternalID().port);

    EXPECT_EQ(client.GetPlayerID(), 1);
    ASSERT_EQ(client.GetPlayerCount(), 1);
    EXPECT_EQ(client.GetPlayers()[0].playerIndex, 0) << "the server's entry";
    EXPECT_EQ(client.GetServerAddress().port, server.GetPeer().GetInternalID().port);
    // Both ends record the same grant in different forms. The client keeps the batch numbers it
    // received, 0 and 1; the server keeps one owner per batch number, so {1, 1} says that batches
    // 0 and 1 belong to player 1.
    EXPECT_EQ(client.GetViewIDAllocator().GetReceivedBatches(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(server.GetViewIDAllocator().GetBatchOwners(), (std::vector<int32_t>{1, 1}));
    // Two batches of 50 cover the IDs 0 to 99, so 99 is the last one the client owns. ID 100 would
    // fall in batch 2, which was not handed out, and its owner is answered as 0, the server's
    // index.
    EXPECT_TRUE(client.IsViewIDMine({0, 99, NetworkViewID::kAllocatedType}));
    EXPECT_EQ(client.GetViewIDOwner({0, 100, NetworkViewID::kAllocatedType}), 0);
    EXPECT_EQ(server.GetViewIDOwner({0, 10, NetworkViewID::kAllocatedType}), 1);
    EXPECT_EQ(Count("OnConnectedToServer"), 1u);
}

TEST_F(NetworkProtocolTest, BatchCountFollowsTheMinimumOfAllocatableIDs)
{
    // The count is the minimum divided by the batch size of 50, rounded up, but at least one
    // batch. So 100 gives 2, 101 already needs 3, 50 gives 1 and 0 still gives 1.
    for (const auto& [minimum, batches] : {std::pair{100, 2u}, std::pair{101, 3u}, std::pair{50, 1u}, std::pair{0, 1u}})
    {
        NetworkManager& server = MakeServer();
        // Has to come before the client joins, because the batches are handed out during its
        // initialisation.
        server.SetMinimumAllocatableViewIDs(minimum);
        NetworkManager& client = MakeClient(server);
        ASSERT_TRUE(client.IsClient()) << minimum;
        EXPECT_EQ(client.GetViewIDAllocator().GetReceivedBatches().size(), batches) << minimum;
    }
}

// Follows two ways of numbering. The player index rises with each join, from 1 to 5, whoever has
// left in between; the scope slot is the lowest one free, so the third client takes 0 after the
// first, the fourth takes 1 after the second, and the fifth opens slot 2.
TEST_F(NetworkProtocolTest, ClientIndicesAreNeverReusedWhileScopeSlotsAre)
{
    NetworkManager& server = MakeServer();
    NetworkManager& first = MakeClient(server);
    NetworkManager& second = MakeClient(server);
    ASSERT_EQ(server.GetPlayerCount(), 2);
    RecordingView view;
    // Added after the first two clients have joined, so the view records only the slot given to
    // the third.
    server.AddLoadedView(view);

    first.Disconnect(200, true);
    // The server must have dropped the first player before the third joins; otherwise slot 0 would
    // still be taken and the new client would get 2.
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 1; }));
    EXPECT_EQ(Messages().back(), (Message{"OnPlayerDisconnected", 1}));
    NetworkManager& third = MakeClient(server);
    EXPECT_EQ(third.GetPlayerID(), 3);
    EXPECT_EQ(server.GetPlayers().back().scopeIndex, 0) << "the lowest free slot";
    EXPECT_EQ(view.m_SlotsAllocated, (std::vector<int32_t>{0}));

    second.Disconnect(200, true);
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 1; }));
    NetworkManager& fourth = MakeClient(server);
    EXPECT_EQ(fourth.GetPlayerID(), 4);
    EXPECT_EQ(server.GetPlayers().back().scopeIndex, 1);
    NetworkManager& fifth = MakeClient(server);
    EXPECT_EQ(fifth.GetPlayerID(), 5);
    EXPECT_EQ(server.GetPlayers().back().scopeIndex, 2);
    // Three slots after five joins: the list grows with the number of players present at once, not
    // with the number that ever joined.
    EXPECT_EQ(NetworkManagerTestAccess::PlayerSlots(server).size(), 3u);
}

TEST_F(NetworkProtocolTest, DisconnectOfAnUnknownSystemIsLoggedAndNotAnnounced)
{
    NetworkManager& server = MakeServer();
    RawPeer stranger;
    const Net::SystemAddress serverAddress = ConnectRaw(stranger, server);
    LogCapture log;
    stranger->CloseConnection(serverAddress, true);
    ASSERT_TRUE(PumpUntil([&] { return Logged(log, "A client which was not in the connected player list disconnected. ???"); }));
    EXPECT_EQ(Count("OnPlayerDisconnected"), 0u);
}

TEST_F(NetworkProtocolTest, AClientTreatsALostFacilitatorAsALostServer)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    ASSERT_TRUE(client.IsClient());
    RawPeer facilitator;
    client.SetFacilitatorAddress(Net::SystemAddress{0x0100007F, facilitator->GetInternalID().port, 0});
    ASSERT_EQ(client.GetPeer().Connect("127.0.0.1", facilitator->GetInternalID().port, "", 12, 500),
              Net::ConnectResult::Started);
    Net::SystemAddress clientAddress;
    ASSERT_TRUE(PumpUntil([&] { return facilitator.Take(Net::ID_NEW_INCOMING_CONNECTION, &clientAddress); }));
    // Lets the new connection settle on the client's side, then clears the messages so that the
    // checks below see only what the loss causes.
    PumpFor(50);
    Messages().clear();
    // Closes without a goodbye, so the client finds the connection lost. The 20 expected below
    // matches ID_CONNECTION_LOST, not the 19 of a disconnection notice.
    facilitator->CloseConnection(clientAddress, false);
    ASSERT_TRUE(PumpUntil([&] { return Count("OnDisconnectedFromServer") == 1; }));
    EXPECT_EQ(Messages().back(), (Message{"OnDisconnectedFromServer", 20}));
    // The session with the real server ends as well, although that server is still running: the
    // peer type is reset and the player list is emptied.
    EXPECT_EQ(client.GetPeerType(), kNetworkDisconnected);
    EXPECT_EQ(client.GetPlayerCount(), 0);
}

TEST_F(NetworkProtocolTest, AClientClosesIncomingConnections)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    RawPeer intruder;
    LogCapture log;
    ASSERT_EQ(intruder->Connect("127.0.0.1", client.GetPeer().GetInternalID().port, "", 12, 500), Net::ConnectResult::Started);
    bool ended = false;
    // Empties the intruder's queue on each call, and keeps in `ended` whether an end was seen.
    // Both waits below use it, so a notice that arrives during the first is not missing from the
    // second.
    auto pumpIntruder = [&] {
        while (Net::Packet* packet = intruder->Receive())
        {
            ended |= packet->data[0] == Net::ID_DISCONNECTION_NOTIFICATION ||
                     packet->data[0] == Net::ID_CONNECTION_ATTEMPT_FAILED;
            intruder->DeallocatePacket(packet);
        }
    };
    ASSERT_TRUE(PumpUntil([&] {
        pumpIntruder();
        return Logged(log, "New incoming connection but not a server.");
    }));
    // The intruder's connection ends (the goodbye can overtake the
    // acceptance, so either notice may be the one it sees).
    EXPECT_TRUE(PumpUntil([&] {
        pumpIntruder();
        return ended;
    }));
    // The one connection left is the client's own to its server, so turning the intruder away did
    // not disturb the session.
    EXPECT_TRUE(PumpUntil([&] { return client.GetPeer().NumberOfConnections() == 1; }));
    EXPECT_TRUE(client.IsClient());
}

TEST_F(NetworkProtocolTest, ProxiedClientsRegisterAndLeaveThroughRelayedMessages)
{
    NetworkManager& server = MakeServer();
    NetworkManagerTestAccess::UseProxy(server, true);
    RawPeer proxy;
    const Net::SystemAddress serverAddress = ConnectRaw(proxy, server);
    server.SetProxyAddress(proxy->GetInternalID());
    const Net::SystemAddress relayedClient{0x0200007F, 7777, 0};

    // Builds a message as the proxy passes it on: the relay identifier, the client's address and
    // port, then the client's own message as identifier bytes followed by 32-bit integers.
    auto relay = [&](std::initializer_list<uint8_t> inner, std::initializer_list<int32_t> integers) {
        Net::BitStream message;
        message.Write(static_cast<uint8_t>(ID_PROXY_SERVER_MESSAGE));
        // The address travels with all its bits inverted, 0x0200007F as 0xFDFFFF80. The comparison
        // of player.address below holds only if the server inverts it back.
        message.Write(~relayedClient.binaryAddress);
        message.Write(relayedClient.port);
        for (uint8_t byte : inner)
            message.Write(byte);
        for (int32_t value : integers)
            message.Write(value);
        // A fatal failure here leaves only the lambda, not the test, so the waits that follow each
        // call are what stop the test.
        ASSERT_TRUE(proxy->Send(message, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, serverAddress, false));
    };
    LogCapture log;
    relay({ID_REQUEST_CLIENT_INIT}, {7, 1}); // proxy version, network protocol version
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 1; }));
    const NetworkPlayerEntry& player = server.GetPlayers()[0];
    EXPECT_TRUE(player.proxied);
    EXPECT_EQ(player.address, relayedClient);
    std::vector<uint8_t> init;
    ASSERT_TRUE(PumpUntil([&] { return proxy.Take(ID_PROXY_CLIENT_MESSAGE, nullptr, &init); }));
    // The relay header takes 7 bytes, 1 for the identifier, 4 for the address and 2 for the port,
    // so the inner message's identifier is at index 7.
    ASSERT_GE(init.size(), 8u);
    EXPECT_EQ(init[7], ID_CLIENT_INIT) << "the initialisation goes back through the relay header";

    // A repeated registration through the relay adds no second player.
    relay({ID_REQUEST_CLIENT_INIT}, {7, 1});
    ASSERT_TRUE(PumpUntil([&] {
        return Logged(log, "Dropped a repeated registration request from " + relayedClient.ToString() +
                               ", already player 1");
    }));
    EXPECT_EQ(server.GetPlayerCount(), 1);

    // A relayed loss notice does not remove the player; only the relayed goodbye further down
    // does. The log names the proxy here, whereas the repeated registration above was logged with
    // the relayed client's address.
    relay({Net::ID_CONNECTION_LOST}, {});
    ASSERT_TRUE(PumpUntil([&] {
        return Logged(log, "Unhandled relayed message 20 from " + proxy->GetInternalID().ToString());
    }));
    // Checked after the log line has appeared, when the message is known to have been handled.
    EXPECT_EQ(server.GetPlayerCount(), 1);

    relay({Net::ID_DISCONNECTION_NOTIFICATION}, {});
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 0; }));
    EXPECT_EQ(Messages().back(), (Message{"OnPlayerDisconnected", 1}));
}

// Regression: every repeated 131 made another player that never left.
TEST_F(NetworkProtocolTest, ARepeatedRegistrationRequestAddsNoPlayer)
{
    NetworkManager& server = MakeServer();
    RawPeer client;
    const Net::SystemAddress serverAddress = ConnectRaw(client, server);
    const std::string clientText = client->GetInternalID().ToString();
    LogCapture log;
    Net::BitStream request;
    request.Write(static_cast<uint8_t>(ID_REQUEST_CLIENT_INIT));
    // The network protocol version. A direct request carries only this, while the relayed one
    // above puts the proxy version before it.
    request.Write(int32_t{1});
    // Of the three requests the first registers the client and the other two are dropped, hence
    // the two log lines awaited below. Reliable ordered sending keeps any of them from being lost
    // or overtaken.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(client->Send(request, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, serverAddress, false));
    ASSERT_TRUE(PumpUntil([&] {
        return CountLogged(log, "Dropped a repeated registration request from " + clientText + ", already player 1") == 2;
    }));
    EXPECT_EQ(server.GetPlayerCount(), 1);
    EXPECT_EQ(Count("OnPlayerConnected"), 1u);
    // Still two batches: the repeated requests were given no view IDs of their own.
    EXPECT_EQ(server.GetViewIDAllocator().GetBatchOwners(), (std::vector<int32_t>{1, 1}));

    client->CloseConnection(serverAddress, true);
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 0; }));
    // Keeps pumping after the count has reached 0, so that a late message which added a player
    // again would show.
    PumpFor(50);
    EXPECT_EQ(server.GetPlayerCount(), 0);
    // A slot that falls free stays in the list, marked false, ready for the next player.
    EXPECT_EQ(NetworkManagerTestAccess::PlayerSlots(server), (std::vector<bool>{false}));
}

// Regression: one payload byte 19 removed a player whose connection stayed
// open, and 74 made the server connect out to the sender.
TEST_F(NetworkProtocolTest, TransportIdentifiersFromTheWireAreRefused)
{
    NetworkManager& server = MakeServer();
    RawPeer client;
    const Net::SystemAddress serverAddress = ConnectRaw(client, server);
    Net::BitStream request;
    request.Write(static_cast<uint8_t>(ID_REQUEST_CLIENT_INIT));
    request.Write(int32_t{1});
    // Registers the client first, so that a disconnection notice in the payload would have a
    // player to remove.
    ASSERT_TRUE(client->Send(request, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, serverAddress, false));
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 1; }));

    const std::string clientText = client->GetInternalID().ToString();
    struct Case
    {
        std::vector<uint8_t> bytes;
        // The number that the log line prints. It is spelled out, so a changed enumerator value
        // makes the case fail.
        int id;
    };
    const Case cases[] = {
        {{Net::ID_DISCONNECTION_NOTIFICATION}, 19},
        {{Net::ID_CONNECTION_LOST}, 20},
        {{Net::ID_NEW_INCOMING_CONNECTION}, 17},
        {{Net::ID_CONNECTION_REQUEST_ACCEPTED}, 14},
        {{Net::ID_NAT_PUNCHTHROUGH_SUCCEEDED, 1}, 74},
        {{Net::ID_PONG}, 28},
        // Behind a time stamp the identifier sits at byte 9.
        {{Net::ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 1, Net::ID_CONNECTION_LOST}, 20},
    };
    for (const Case& c : cases)
    {
        // Each case needs its own capture. Identifier 20 occurs twice with the same log text, and
        // with a shared log the time-stamped case would pass on the line left by the plain one.
        LogCapture log;
        ASSERT_TRUE(client->Send(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), Net::HIGH_PRIORITY,
                                 Net::RELIABLE_ORDERED, 0, serverAddress, false));
        ASSERT_TRUE(PumpUntil([&] {
            return Logged(log, "Refused message " + std::to_string(c.id) + " from " + clientText +
                                   ": only the transport raises it");
        })) << c.id;
        // The refusal drops the message alone: the player and the transport connection both stay.
        EXPECT_EQ(server.GetPlayerCount(), 1) << c.id;
        EXPECT_EQ(server.GetPeer().NumberOfConnections(), 1) << c.id;
        EXPECT_FALSE(Logged(log, "Successfully performed NAT punchthrough to " + clientText + "\n")) << c.id;
    }
    EXPECT_EQ(Count("OnPlayerDisconnected"), 0u);
}

// Regression: connections that never said hello held their slots for ever
// and locked real clients out.
TEST_F(NetworkProtocolTest, UnfinishedHandshakesAreDroppedAtTheirDeadline)
{
    NetworkManager& server = MakeServer(1);
    // Set before the silent hosts connect, and repeated in the log text awaited below.
    server.GetPeer().SetHandshakeTimeout(200);
    // Bare transport hosts connect and then stay silent: five of them take
    // every transport slot of a one-player server (the player's and the
    // spares that answer "no free connections").
    constexpr int kSilent = 5;
    ENetAddress serverAddress{};
    enet_address_set_host_ip(&serverAddress, "127.0.0.1");
    serverAddress.port = server.GetPeer().GetInternalID().port;
    std::vector<ENetHost*> silent;
    std::vector<std::string> silentTexts;
    for (int i = 0; i < kSilent; ++i)
    {
        // Port 0 lets the system choose a free port, so the hosts do not collide.
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        ENetHost* host = enet_host_create(&address, 1, 33, 0, 0);
        ASSERT_NE(host, nullptr);
        // Only queues the connection request; it goes out once the host is serviced in the wait
        // below, by which time the log is being captured.
        ASSERT_NE(enet_host_connect(host, &serverAddress, 33, 0), nullptr);
        // The port actually bound has to be asked from the socket, since the one passed in was 0
        // and the server logs the real one.
        ENetAddress bound{};
        enet_socket_get_address(host->socket, &bound);
        silent.push_back(host);
        silentTexts.push_back(Net::SystemAddress{bound.host, bound.port, 0}.ToString());
    }

    LogCapture log;
    ENetEvent event;
    // The result is kept rather than asserted at once, because a fatal assertion would return
    // before the hosts are destroyed.
    const bool allDropped = PumpUntil([&] {
        // Servicing lets ENet answer its own protocol traffic, so the connections are dropped for
        // the unfinished handshake and not for a dead link. Received packets belong to the caller
        // and must be destroyed.
        for (ENetHost* host : silent)
            while (enet_host_service(host, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
        // Starts from 0 on each pass because the whole log is counted again.
        size_t dropped = 0;
        for (const std::string& text : silentTexts)
            dropped += CountLogged(log, "Dropped the connection with " + text +
                                            ": its handshake did not finish within 200 ms");
        return dropped == silentTexts.size();
    });
    for (ENetHost* host : silent)
        enet_host_destroy(host);
    ASSERT_TRUE(allDropped);

    // The slots are free again for a real client.
    NetworkManager& client = MakeClient(server);
    EXPECT_TRUE(client.IsClient());
    EXPECT_EQ(server.GetPlayerCount(), 1);
}

TEST_F(NetworkProtocolTest, StateUpdatesReachTheirViewWithSenderAndTimeStamp)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    RecordingView view;
    view.m_ID = {0, 3, NetworkViewID::kSceneType};
    client.AddSyncedView(view);

    // The server's frame sends the client a time-stamped state update.
    Net::BitStream update;
    // The order on the wire is the time stamp's identifier, the time, the message identifier, the
    // view ID and then the view's own data.
    update.Write(static_cast<uint8_t>(Net::ID_TIMESTAMP));
    update.Write(Net::GetTimeMS());
    update.Write(static_cast<uint8_t>(ID_STATE_UPDATE));
    ASSERT_TRUE(WriteViewID(update, view.m_ID));
    update.Write(1.5f);
    ASSERT_TRUE(server.GetPeer().Send(update, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, server.GetPlayerAddress(1), false));
    ASSERT_TRUE(PumpUntil([&] { return !view.m_ReceivedIDs.empty(); }));
    EXPECT_EQ(view.m_ReceivedIDs[0], ID_STATE_UPDATE);
    // Sender 0 is the server, as in the client's player list.
    EXPECT_EQ(view.m_Infos[0].sender, 0);
    EXPECT_EQ(view.m_Infos[0].viewID, view.m_ID);
    EXPECT_GE(view.m_Infos[0].timestamp, 0.0);

    // A view the client owns refuses updates; an unknown view is reported.
    LogCapture log;
    // From here the view counts as the client's own, so the very same bytes that were accepted
    // above are now ignored.
    view.m_Owner = client.GetInternalAddress();
    ASSERT_TRUE(server.GetPeer().Send(update, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, server.GetPlayerAddress(1), false));
    ASSERT_TRUE(PumpUntil([&] {
        return Logged(log, "State update for an object this players owns has been received. Packet was ignored.");
    }));
    // Sent without a time stamp, so the message begins with its own identifier. Scene ID 4 was not
    // added to the client, which knows only 3.
    Net::BitStream unknown;
    unknown.Write(static_cast<uint8_t>(ID_STATE_INITIAL));
    ASSERT_TRUE(WriteViewID(unknown, {0, 4, NetworkViewID::kSceneType}));
    ASSERT_TRUE(server.GetPeer().Send(unknown, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, server.GetPlayerAddress(1), false));
    ASSERT_TRUE(PumpUntil([&] {
        return Logged(log, "Received state update for view id' SceneID: 4 Level Prefix: 0' but the NetworkView doesn't exist");
    }));
    // Still the one update from the start; neither of the later two reached the view.
    EXPECT_EQ(view.m_ReceivedIDs.size(), 1u);
}

TEST_F(NetworkProtocolTest, MalformedInitialisationIsDroppedBeforeAnythingIsSized)
{
    RawPeer fakeServer;
    // Started and connected by hand, because the handshake must stop halfway for the raw peer to
    // answer it.
    NetworkManager& client = MakeManager();
    ASSERT_TRUE(client.GetPeer().Startup(2, 0));
    ASSERT_EQ(client.GetPeer().Connect("127.0.0.1", fakeServer->GetInternalID().port, "", 12, 500), Net::ConnectResult::Started);
    Net::SystemAddress clientAddress;
    // The request shows that the client now waits for its initialisation. Earlier packets, such as
    // the transport's connection notice, are dropped by Take.
    ASSERT_TRUE(PumpUntil([&] { return fakeServer.Take(ID_REQUEST_CLIENT_INIT, &clientAddress); }));

    LogCapture log;
    Net::BitStream init;
    init.Write(static_cast<uint8_t>(ID_CLIENT_INIT));
    for (int32_t value : {1, 0, 1})
        init.Write(value);
    init.Write(50u);
    // No batch numbers follow. At four bytes each, the count would call for about 4 GB, so it has
    // to be checked against the bytes left before a list is sized by it.
    init.Write(1000000000u); // a batch count no message can hold
    ASSERT_TRUE(fakeServer->Send(init, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, clientAddress, false));
    ASSERT_TRUE(PumpUntil([&] {
        return Logged(log, "Dropped a truncated message 129 from " + fakeServer->GetInternalID().ToString());
    }));
    // The fields ahead of the batch count could be read, yet nothing is taken over from them: the
    // index stays at -1 and no batch is recorded.
    EXPECT_FALSE(client.IsClient());
    EXPECT_EQ(client.GetPlayerID(), -1);
    EXPECT_TRUE(client.GetViewIDAllocator().GetReceivedBatches().empty());
}
} // namespace
} // namespace Nuvra::Testing
