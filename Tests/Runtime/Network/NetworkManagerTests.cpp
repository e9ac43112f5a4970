/*
 * Checks a network manager's defaults, lookups, send timing, packet dispatch, shutdown, prefab
 * table and facilitator changes. Some tests call a lone manager directly with packets built in
 * memory; others run a server against a client or against bare peers over loopback, pumping
 * updates until the awaited event arrives. Script messages land in a list shared through the
 * fixture, so tests that compare it depend on what ran before. Several tests pair an action that
 * must have no effect with a nearly identical one that must, which shows that the condition
 * between them is what counts.
 */
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Network/NetworkTestFixture.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <chrono>
#include <thread>

namespace Nuvra::Testing
{
namespace
{
// Compares the whole message, so it suits texts whose address and port are known beforehand.
bool Logged(const LogCapture& log, const std::string& text)
{
    for (const auto& entry : log.Entries())
        if (entry.m_Message == text)
            return true;
    return false;
}

// rfind with position 0 can match at the start only, so this is a prefix test that does not search
// the rest of the message. It serves messages ending in a port that is picked at run time.
bool LoggedPrefix(const LogCapture& log, const std::string& prefix)
{
    for (const auto& entry : log.Entries())
        if (entry.m_Message.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// A packet built in the test, handed to the manager as the update would.
struct InjectedPacket
{
    // The packet points into this buffer, so the object has to outlive its use. A copy's packet
    // would still point at the source's bytes.
    std::vector<uint8_t> bytes;
    Net::Packet packet;
    InjectedPacket(std::vector<uint8_t> data, Net::SystemAddress from = Net::SystemAddress{0x0100007F, 4000, 0})
        : bytes(std::move(data))
    {
        packet.systemAddress = from;
        // Taken from the member, since the parameter has been moved from by now. Nine bytes give a
        // length of 9 and a bit size of 72.
        packet.data = bytes.data();
        packet.length = static_cast<uint32_t>(bytes.size());
        packet.bitSize = packet.length * 8;
    }
};

using NetworkManagerTest = NetworkTest;

TEST_F(NetworkManagerTest, StartsDisconnectedWithItsDefaults)
{
    NetworkManager& manager = MakeManager();
    EXPECT_EQ(manager.GetPeerType(), kNetworkDisconnected);
    EXPECT_EQ(manager.GetPlayerID(), -1);
    EXPECT_EQ(manager.m_Sendrate, 15.0f);
    // -1 stands for "no pass yet"; the send rate test relies on the same value.
    EXPECT_EQ(manager.GetLastSendTime(), -1.0f);
    EXPECT_EQ(manager.GetViewIDAllocator().GetBatchSize(), 50u);
    EXPECT_TRUE(manager.GetMessageQueueRunning());
    EXPECT_FALSE(manager.HasIncomingPassword());
    EXPECT_FALSE(manager.GetPeer().IsActive());
    EXPECT_EQ(manager.GetClassID(), 149);
}

TEST_F(NetworkManagerTest, QueriesAboutUnknownPlayersAndViewsAreNeutral)
{
    NetworkManager& manager = MakeManager();
    // Unknown players get a plain value for each query instead of an error: "0", an empty string,
    // port 0 or index -1.
    EXPECT_EQ(manager.GetGUID(5), "0");
    EXPECT_EQ(manager.GetIPAddress(5), "");
    EXPECT_EQ(manager.GetPort(5), 0);
    EXPECT_EQ(manager.GetPlayerIndex(Net::SystemAddress{0x0100007F, 1, 0}), -1);
    EXPECT_FALSE(manager.MayReceiveGroup(Net::SystemAddress{0x0100007F, 1, 0}, 0));
    LogCapture log;
    EXPECT_EQ(manager.ViewIDToNetworkView({0, 5, NetworkViewID::kAllocatedType}), nullptr);
    EXPECT_TRUE(Logged(log, "View ID AllocatedID: 5 not found during lookup. Strange behaviour may occur"));

    RecordingView synced, unsynced;
    // A separate ID keeps the two views apart, so each lookup can match one of them only. The
    // first lookup also shows that unsynced views are searched.
    unsynced.m_ID = {0, 8, NetworkViewID::kAllocatedType};
    manager.AddSyncedView(synced);
    manager.AddUnsyncedView(unsynced);
    EXPECT_EQ(manager.ViewIDToNetworkView(unsynced.m_ID), &unsynced);
    // A view moves between the lists rather than sitting in both.
    manager.AddUnsyncedView(synced);
    EXPECT_EQ(manager.ViewIDToNetworkView(synced.m_ID), &synced);
}

TEST_F(NetworkManagerTest, DisconnectNotifiesScriptsOnlyWhenConnected)
{
    NetworkManager& manager = MakeManager();
    RecordingView view;
    manager.AddLoadedView(view);
    manager.Disconnect(0, true);
    EXPECT_EQ(Count("OnDisconnectedFromServer"), 0u);
    // Views are reset even though the manager was never connected; only the script message depends
    // on the connection.
    EXPECT_EQ(view.m_Resets, 1);

    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    ASSERT_TRUE(client.IsClient());
    // Connecting has sent messages of its own. Without this the exact comparison below would see
    // them too.
    Messages().clear();
    client.Disconnect(0, true);
    EXPECT_EQ(Messages(), (std::vector<Message>{{"OnDisconnectedFromServer", 19}}));
    EXPECT_EQ(client.GetPeerType(), kNetworkDisconnected);
    EXPECT_EQ(client.GetPlayerCount(), 0);
    EXPECT_EQ(client.GetPlayerID(), -1);
}

TEST_F(NetworkManagerTest, StatePassesFollowTheSendRateAndNeedPlayers)
{
    NetworkManager& server = MakeServer();
    RecordingView view;
    server.AddSyncedView(view);
    // The update without players must leave the last send time at -1. If it were stamped here, the
    // first pass after a join could be held back by the send interval.
    server.NetworkUpdate();
    EXPECT_EQ(view.m_Sends, 0) << "no players, no pass";
    EXPECT_EQ(server.GetLastSendTime(), -1.0f);

    MakeClient(server);
    ASSERT_EQ(server.GetPlayerCount(), 1);
    server.NetworkUpdate();
    EXPECT_EQ(view.m_Sends, 1) << "the first pass after a player joins happens at once";
    EXPECT_GT(server.GetLastSendTime(), -1.0f);

    // A group switched off is skipped.
    view.m_Group = 33; // group 1 after the modulo
    // 33 modulo 32 is 1, and ~2u clears bit 1, so this view's group is off. At 15 passes a second
    // one falls due about every 67 ms, so the pumping below gives a pass the time to happen.
    server.SetSendingGroups(~2u);
    PumpFor(100);
    EXPECT_EQ(view.m_Sends, 1);

    // Group 0 is still enabled in ~2u, so from here on the send rate alone can hold the view back.
    view.m_Group = 0;
    server.m_Sendrate = 0.0f;
    PumpFor(100);
    EXPECT_EQ(view.m_Sends, 1) << "send rate 0 never sends";
}

TEST_F(NetworkManagerTest, TimeStampedPacketsTakeTheirIdentifierFromByteNine)
{
    NetworkManager& manager = MakeManager();
    LogCapture log;
    // A leading 27 marks a time stamp: one byte of identifier and eight of time, which puts the
    // real identifier at index 9. Nine bytes end at index 8, so there is none to read and the
    // packet is reported as 27.
    InjectedPacket nineBytes({27, 0, 0, 0, 0, 0, 0, 0, 1});
    manager.HandleReceivedPacket(nineBytes.packet);
    EXPECT_TRUE(Logged(log, "Unhandled message 27 from 127.0.0.1:4000"));
    // One byte more and index 9 exists, so the packet is reported as 200.
    InjectedPacket tenBytes({27, 0, 0, 0, 0, 0, 0, 0, 1, 200});
    manager.HandleReceivedPacket(tenBytes.packet);
    EXPECT_TRUE(Logged(log, "Unhandled message 200 from 127.0.0.1:4000"));
}

TEST_F(NetworkManagerTest, TurningTheQueueOffInAHandlerStopsTheFramesReceiving)
{
    NetworkManager& server = MakeServer();
    // A bare peer lets the test choose each message and its order, which a client manager would
    // decide for itself.
    Net::Peer raw;
    ASSERT_TRUE(raw.Startup(1, 0));
    ASSERT_EQ(raw.Connect("127.0.0.1", server.GetPeer().GetInternalID().port, "", 12, 500), Net::ConnectResult::Started);
    Net::SystemAddress serverAddress;
    ASSERT_TRUE(PumpUntil([&] {
        Net::Packet* packet = raw.Receive();
        const bool accepted = packet != nullptr && packet->data[0] == Net::ID_CONNECTION_REQUEST_ACCEPTED;
        // The address has to be copied before the packet is given back on the next line. It is the
        // target of both sends below.
        if (accepted)
            serverAddress = packet->systemAddress;
        raw.DeallocatePacket(packet);
        return accepted;
    }));
    Net::BitStream request, other;
    request.Write(static_cast<uint8_t>(ID_REQUEST_CLIENT_INIT));
    request.Write(int32_t(1));
    other.Write(static_cast<uint8_t>(200));
    // Both sends are reliable and ordered on channel 0, so the request is delivered ahead of the
    // 200. The test depends on that order, since the request is what leads to the handler that
    // stops the queue.
    ASSERT_TRUE(raw.Send(request, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, serverAddress, false));
    ASSERT_TRUE(raw.Send(other, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, serverAddress, false));
    // Both messages reach the server's socket before its frame runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // Runs inside the server's own update, so the queue is switched off while that frame is still
    // receiving.
    OnMessage() = [&](const Message& message) {
        if (message.m_Name == "OnPlayerConnected")
            server.SetMessageQueueRunning(false);
    };
    LogCapture log;
    server.NetworkUpdate(); // takes the 17, then the 131, whose handler stops the queue
    // A second update shows that the stop lasts beyond the frame in which it was made.
    server.NetworkUpdate();
    EXPECT_EQ(Count("OnPlayerConnected"), 1u);
    EXPECT_FALSE(LoggedPrefix(log, "Unhandled message 200 from "));
    // Leaving the receive loop early must still release the packet that was being handled.
    EXPECT_EQ(server.GetCurrentPacket(), nullptr);

    // Cleared before the queue restarts, because the handler refers to this test's local server
    // and would otherwise stay installed.
    OnMessage() = nullptr;
    server.SetMessageQueueRunning(true);
    server.NetworkUpdate();
    EXPECT_TRUE(LoggedPrefix(log, "Unhandled message 200 from 127.0.0.1:"))
        << "the stopped frame's next packet waited for the next frame";
}

TEST_F(NetworkManagerTest, QuitDisconnectsOnlyOnceTheQuitFlagIsUp)
{
    NetworkManager& server = MakeServer();
    auto* input = static_cast<InputManager*>(ProduceObject(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The hook needs the input manager's quit flag, so the manager goes into the table before the
    // first call.
    SetManagerInTable(kInputManagerIndex, input);
    server.OnQuitHook();
    EXPECT_TRUE(server.IsServer()) << "no quit flag, nothing happens";
    input->SetShouldQuit(true);
    server.OnQuitHook();
    EXPECT_EQ(server.GetPeerType(), kNetworkDisconnected);
    EXPECT_FALSE(server.GetPeer().IsActive());
    EXPECT_EQ(Messages(), (std::vector<Message>{{"OnDisconnectedFromServer", 19}}));
    // The table entry is cleared before the object is destroyed; the other order would leave the
    // table pointing at freed memory.
    SetManagerInTable(kInputManagerIndex, nullptr);
    DestroySingleObject(input);
}

// Sets the first and last words only. The expected GUIDs are built the same way, so the middle
// words compare equal.
GUID MakeGUID(uint32_t first, uint32_t last)
{
    GUID guid;
    guid.m_Data[0] = first;
    guid.m_Data[3] = last;
    return guid;
}

TEST_F(NetworkManagerTest, AssetToPrefabReadsInGUIDOrderAndTheReverseIndexKeepsTheFirstGUID)
{
    NetworkManager& manager = MakeManager();
    GameObject* prefab = CreateGameObject("Prefab", "Transform", nullptr);
    GameObject* other = CreateGameObject("Other", "Transform", nullptr);
    manager.m_DebugLevel = 2;
    manager.m_Sendrate = 30.0f;
    // Stored out of order, with a GUID twice.
    manager.m_AssetToPrefab = {
        {StoredGUID{MakeGUID(9, 0)}, PPtr<GameObject>(prefab)},
        {StoredGUID{MakeGUID(0x80000000u, 0)}, PPtr<GameObject>(other)},
        {StoredGUID{MakeGUID(2, 0)}, PPtr<GameObject>(prefab)},
        {StoredGUID{MakeGUID(9, 0)}, PPtr<GameObject>(other)},
    };
    // Four entries are written and three come back, in the order 2, 9, 0x80000000. The second
    // entry for 9 is dropped, so that GUID keeps the prefab stored first.
    const std::vector<uint8_t> bytes = WriteFieldsToBytes(manager, 0);

    NetworkManager& read = MakeManager();
    ReadFieldsFromBytes(read, bytes, 0);
    read.AwakeAfterLoad(kAwakeDefault);
    EXPECT_EQ(read.m_DebugLevel, 2);
    EXPECT_EQ(read.m_Sendrate, 30.0f);
    ASSERT_EQ(read.m_AssetToPrefab.size(), 3u);
    EXPECT_EQ(read.m_AssetToPrefab[0].first.m_GUID, MakeGUID(2, 0));
    EXPECT_EQ(read.m_AssetToPrefab[1].first.m_GUID, MakeGUID(9, 0));
    EXPECT_EQ(read.m_AssetToPrefab[1].second.GetInstanceID(), prefab->GetInstanceID()) << "first stored prefab kept";
    // Compared as signed numbers, 0x80000000 would be negative and come first instead of last.
    EXPECT_EQ(read.m_AssetToPrefab[2].first.m_GUID, MakeGUID(0x80000000u, 0)) << "words compare unsigned";
    // Three GUIDs but two prefabs: one prefab is listed under 2 and 9, and the reverse index keeps
    // 2 because it comes first in the sorted table.
    ASSERT_EQ(read.GetPrefabToAsset().size(), 2u);
    EXPECT_EQ(read.GetPrefabToAsset().at(prefab->GetInstanceID()).m_GUID, MakeGUID(2, 0));

    read.ResetToDefaults();
    EXPECT_EQ(read.m_Sendrate, 15.0f);
    EXPECT_TRUE(read.m_AssetToPrefab.empty());
    // These objects are not tracked by the fixture class used here, so the test destroys them
    // itself.
    DestroyObjectChecked(prefab, true);
    DestroyObjectChecked(other, true);
}

TEST_F(NetworkManagerTest, AConnectedFacilitatorIsReplacedAtOnceAnUnconnectedOneOnlyRecorded)
{
    // Two facilitators of our own: bare peers on 127.0.0.1.
    Net::Peer first, second;
    ASSERT_TRUE(first.Startup(4, 0));
    ASSERT_TRUE(second.Startup(4, 0));
    // Port 0 at startup lets the system pick a port, so the address is read back from the running
    // peer. The index is overwritten so that the result does not carry the peer's own.
    auto addressOf = [](const Net::Peer& peer) {
        Net::SystemAddress address = peer.GetInternalID();
        address.systemIndex = 0xFFFF;
        return address;
    };
    // Empties the peer's queue and tells whether the wanted identifier was in it. Packets of other
    // kinds are thrown away too, so callers must gather the results with |= over repeated calls.
    auto drain = [](Net::Peer& peer, uint8_t wanted) {
        bool seen = false;
        while (Net::Packet* packet = peer.Receive())
        {
            seen |= packet->length > 0 && packet->data[0] == wanted;
            peer.DeallocatePacket(packet);
        }
        return seen;
    };
    NetworkManager& manager = MakeServer();

    // Not connected to the old one: only the address changes.
    manager.SetFacilitatorAddress(addressOf(first));
    bool connectedEarly = false;
    // Absence can't be waited for, so the loop runs 200 rounds of at least 1 ms each and gives an
    // unwanted connection time to appear.
    for (int i = 0; i < 200; ++i)
    {
        manager.NetworkUpdate();
        connectedEarly |= drain(first, Net::ID_NEW_INCOMING_CONNECTION);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(connectedEarly);

    ASSERT_EQ(manager.GetPeer().Connect("127.0.0.1", addressOf(first).port, "", 12, 500), Net::ConnectResult::Started);
    bool accepted = false;
    ASSERT_TRUE(PumpUntil([&] {
        accepted |= drain(first, Net::ID_NEW_INCOMING_CONNECTION);
        // Both ends must see the connection. If the manager's side were not there yet, the change
        // below would just record the address, as in the first half.
        return accepted && manager.GetPeer().IsConnectedTo(addressOf(first));
    }));

    // Connected: the old connection closes and the new facilitator is connected.
    manager.SetFacilitatorAddress(addressOf(second));
    // The closing notice and the new connection reach different peers, possibly in different
    // rounds, so each flag stays set once it has been seen.
    bool closed = false, reached = false;
    ASSERT_TRUE(PumpUntil([&] {
        closed |= drain(first, Net::ID_DISCONNECTION_NOTIFICATION);
        reached |= drain(second, Net::ID_NEW_INCOMING_CONNECTION);
        return closed && reached;
    }));
}
} // namespace
} // namespace Nuvra::Testing
