/*
 * Checks that a network view sends the right kind of state to the right players and applies only
 * what it should. Most tests make a server and clients with the fixture, give each manager a view
 * with the same ID, run a send pass by hand, and pump until the receiving transform changes. Log
 * lines captured on the way tell initial states from updates. The remaining tests call a view
 * directly, without a connection, to check scope slots, synchronization modes and stored fields.
 */
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Network/NetworkTestFixture.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

namespace Nuvra::Testing
{
namespace
{
size_t CountPrefix(const LogCapture& log, const std::string& prefix)
{
    size_t count = 0;
    // Searching backwards from position 0 can match only at the very start, so text after the
    // prefix is ignored.
    for (const auto& entry : log.Entries())
        count += entry.m_Message.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

const NetworkViewID kSceneView{0, 3, NetworkViewID::kSceneType};
// These two lines spell out kSceneView in its text form, so they must change along with it. Tests
// that count them set m_DebugLevel to 2 first.
const char* const kSentUpdate = "Sending generic state update, broadcast on, view ID 'SceneID: 3 Level Prefix: 0'";
const char* const kSentInitial = "Sending generic initial state update, broadcast on, view ID 'SceneID: 3 Level Prefix: 0'";

class NetworkViewTest : public NetworkTest
{
protected:
    void TearDown() override
    {
        // The viewed objects go before the managers, which the base TearDown destroys. An object
        // that is already gone no longer resolves and is skipped.
        for (int32_t id : m_Objects)
            if (Object* object = ResolveInstanceId(id))
                DestroyObjectChecked(object, true);
        // Emptied before the managers are destroyed, so the table does not keep a pointer to one
        // of them.
        SetManagerInTable(kNetworkManagerIndex, nullptr);
        NetworkTest::TearDown();
    }

    // A game object with a network view observing its transform, joined to
    // `manager` (the one in the manager table while it is made).
    NetworkView& MakeView(NetworkManager* manager, const NetworkViewID& id = kSceneView, int32_t mode = 1)
    {
        // Several managers share one process, so the slot names the wanted one just while its view
        // is made and is emptied again below.
        SetManagerInTable(kNetworkManagerIndex, manager);
        GameObject* gameObject = CreateGameObject("Viewed", "Transform", nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        EngineString error;
        auto* view = static_cast<NetworkView*>(gameObject->AddComponentByName("NetworkView", &error));
        EXPECT_NE(view, nullptr) << error.c_str();
        view->SetObserved(&gameObject->GetTransform());
        view->SetViewID(id);
        view->SetStateSynchronization(mode);
        SetManagerInTable(kNetworkManagerIndex, nullptr);
        return *view;
    }
    static Transform& TransformOf(NetworkView& view) { return view.GetGameObject().GetTransform(); }
    // One server pass of the view, as the send tick runs it.
    static void Pass(NetworkManager& server, NetworkView& view) { view.SendState(server, false); }

    std::vector<int32_t> m_Objects;
};

TEST_F(NetworkViewTest, AStillTransformSendsOnlyItsInitialStateAndDriftsAreSentOnceTheyAddUp)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    ASSERT_TRUE(client.IsClient());
    server.m_Sendrate = 0.0f; // passes only when the test runs them
    server.m_DebugLevel = 2;
    NetworkView& sent = MakeView(&server);
    // Both views carry the same default ID, which is how the server's state finds its counterpart
    // on the client.
    NetworkView& received = MakeView(&client);
    TransformOf(sent).SetLocalPosition(Vector3f(1, 2, 3));

    LogCapture log;
    Pass(server, sent);
    ASSERT_TRUE(PumpUntil([&] { return TransformOf(received).GetLocalPosition() == Vector3f(1, 2, 3); }));
    EXPECT_TRUE(received.HasReceivedInitialState());
    // The initial state went out in the first pass, and three more passes without movement must
    // add neither a second one nor an update.
    for (int i = 0; i < 3; ++i)
        Pass(server, sent);
    EXPECT_EQ(CountPrefix(log, kSentInitial), 1u);
    EXPECT_EQ(CountPrefix(log, kSentUpdate), 0u) << "nothing moved";

    // Two drifts each below the position's delta: the second adds up to more.
    TransformOf(sent).SetLocalPosition(Vector3f(1.000006f, 2, 3));
    // The position is 0.000006 away from the value last sent, below the delta of 0.00001.
    Pass(server, sent);
    EXPECT_EQ(CountPrefix(log, kSentUpdate), 0u);
    TransformOf(sent).SetLocalPosition(Vector3f(1.000012f, 2, 3));
    // This step is again only 0.000006, but the distance from the last sent value of 1 is now
    // 0.000012, so the update goes out. Comparing with the previous pass instead would let a slow
    // drift go unsent forever.
    Pass(server, sent);
    EXPECT_EQ(CountPrefix(log, kSentUpdate), 1u);
    ASSERT_TRUE(PumpUntil([&] { return TransformOf(received).GetLocalPosition().x == 1.000012f; }));
    // Later deltas are judged against these records, so a difference between the two sides would
    // leave the receiver with wrong values.
    EXPECT_EQ(sent.GetLastSentState(), received.GetLastReceivedState()) << "both records stay aligned";

    // A player out of scope gets nothing.
    sent.SetPlayerScope(server.GetPlayers()[0].scopeIndex, false);
    TransformOf(sent).SetLocalPosition(Vector3f(9, 9, 9));
    Pass(server, sent);
    // The count is still the one from the drift above, although the object moved far.
    EXPECT_EQ(CountPrefix(log, kSentUpdate), 1u);
}

TEST_F(NetworkViewTest, ALateJoinerAloneGetsTheInitialStateInThePassThatUpdatesTheOthers)
{
    NetworkManager& server = MakeServer();
    NetworkManager& early = MakeClient(server);
    server.m_Sendrate = 0.0f;
    server.m_DebugLevel = 2;
    NetworkView& sent = MakeView(&server);
    NetworkView& earlyView = MakeView(&early);
    Pass(server, sent);
    // The early client has to hold its initial state before the late one joins, so that the next
    // pass finds one player of each kind.
    ASSERT_TRUE(PumpUntil([&] { return earlyView.HasReceivedInitialState(); }));

    NetworkManager& late = MakeClient(server);
    ASSERT_TRUE(late.IsClient());
    NetworkView& lateView = MakeView(&late);
    TransformOf(sent).SetLocalPosition(Vector3f(4, 0, 0));
    // Capturing starts here, which keeps the early client's initial state out of the counts.
    LogCapture log;
    Pass(server, sent);
    EXPECT_EQ(CountPrefix(log, kSentUpdate), 1u);
    EXPECT_EQ(CountPrefix(log, kSentInitial), 1u);
    // Both end at 4: the early client through an update, the late one because its initial state
    // carries the position as it is now.
    ASSERT_TRUE(PumpUntil([&] {
        return TransformOf(earlyView).GetLocalPosition().x == 4.0f && TransformOf(lateView).GetLocalPosition().x == 4.0f;
    }));
    EXPECT_TRUE(lateView.HasReceivedInitialState());
}

TEST_F(NetworkViewTest, APlayerInAReusedSlotGetsTheInitialStateAgain)
{
    NetworkManager& server = MakeServer();
    NetworkManager& first = MakeClient(server);
    server.m_Sendrate = 0.0f;
    server.m_DebugLevel = 2;
    NetworkView& sent = MakeView(&server);
    MakeView(&first);
    // This pass gives the first client its initial state, which the view remembers for slot 0.
    Pass(server, sent);
    first.Disconnect(200, true);
    // The server must have noticed the departure before the next client joins, or slot 0 would
    // still be taken.
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 0; }));

    NetworkManager& second = MakeClient(server);
    ASSERT_TRUE(second.IsClient());
    ASSERT_EQ(server.GetPlayers()[0].scopeIndex, 0) << "the slot is reused";
    NetworkView& secondView = MakeView(&second);
    LogCapture log;
    Pass(server, sent);
    // If the view still counted slot 0 as served, the new player would get an update for a state
    // it never received.
    EXPECT_EQ(CountPrefix(log, kSentInitial), 1u);
    ASSERT_TRUE(PumpUntil([&] { return secondView.HasReceivedInitialState(); }));
}

TEST_F(NetworkViewTest, TheOwnerSendsToTheServerAndOthersAreRefused)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    ASSERT_TRUE(client.IsClient());
    server.m_Sendrate = 0.0f;
    client.m_Sendrate = 0.0f;
    const NetworkViewID owned{0, 3, NetworkViewID::kAllocatedType}; // in the client's batches
    NetworkView& serverView = MakeView(&server, owned);
    NetworkView& clientView = MakeView(&client, owned);
    // Assigning the ID on each side settles the owner there. Both sides mean the same player but
    // name it differently: the client by its own internal address, the server by the address it
    // holds for that player.
    serverView.AssignViewID(server, owned);
    clientView.AssignViewID(client, owned);
    EXPECT_EQ(clientView.GetOwnerAddress(), client.GetInternalAddress());
    EXPECT_EQ(serverView.GetOwnerAddress(), server.GetPlayerAddress(client.GetPlayerID()));

    TransformOf(clientView).SetLocalPosition(Vector3f(0, 7, 0));
    // State travels from client to server here, the reverse of the tests above.
    clientView.SendState(client, true);
    ASSERT_TRUE(PumpUntil([&] { return TransformOf(serverView).GetLocalPosition().y == 7.0f; }));

    // A scene view belongs to the server: a client's state for it is dropped.
    NetworkView& sceneView = MakeView(&server);
    NetworkView& clientScene = MakeView(&client);
    clientScene.AssignViewID(client, kSceneView);
    TransformOf(clientScene).SetLocalPosition(Vector3f(5, 5, 5));
    LogCapture log;
    // Calling SendStateUpdates with the server's address puts the state on the wire even though
    // this client does not own the view, which leaves the refusal to the receiving side.
    clientScene.SendStateUpdates(client, client.GetServerAddress(), false);
    const std::string dropped = "Dropped a state update for view 'SceneID: 3 Level Prefix: 0' from " +
                                server.GetPlayerAddress(client.GetPlayerID()).ToString() + ", which does not own the view";
    // Waiting for the log line proves that the state arrived. Without it the position check below
    // would pass simply because nothing had come yet.
    ASSERT_TRUE(PumpUntil([&] { return CountPrefix(log, dropped) == 1; }));
    EXPECT_EQ(TransformOf(sceneView).GetLocalPosition(), Vector3f(0, 0, 0));
}

TEST_F(NetworkViewTest, ScopeSlotsBeyondTheSetCountAsInScope)
{
    NetworkView& view = MakeView(nullptr);
    // Setting slot 5 makes the slots below it exist too, and those must start out in scope.
    view.SetPlayerScope(5, false);
    for (int32_t slot = 0; slot < 5; ++slot)
        EXPECT_TRUE(view.IsPlayerInScope(slot)) << slot;
    EXPECT_FALSE(view.IsPlayerInScope(5));
    EXPECT_TRUE(view.IsPlayerInScope(40)) << "a slot never seen is in scope";
    view.SetPlayerScope(40, false);
    EXPECT_FALSE(view.IsPlayerInScope(40));
    // Growing the set up to slot 40 must not take the slots in between out of scope.
    EXPECT_TRUE(view.IsPlayerInScope(39));
}

TEST_F(NetworkViewTest, ReceivedStateFollowsTheModeOfTheView)
{
    NetworkManager& manager = MakeManager();
    struct Case
    {
        int32_t mode;
        uint8_t messageID;
        Quaternionf rotation;
        bool applied;
        Quaternionf expected;
    };
    // Already of unit length and made of zeros and a one, so the exact comparison below holds even
    // if it is normalized on the way.
    const Quaternionf turned(0, 1, 0, 0);
    // Only mode 1 makes an update wait for an initial state; modes 0, 2 and 5 apply it at once.
    // The last row sends a rotation of zero length, which has no direction to keep and arrives as
    // identity.
    const Case cases[] = {
        {1, ID_STATE_UPDATE, turned, false, Quaternionf::Identity()}, // no initial state yet
        {1, ID_STATE_INITIAL, turned, true, turned},
        {2, ID_STATE_UPDATE, turned, true, turned},
        {0, ID_STATE_UPDATE, turned, true, turned},
        {5, ID_STATE_UPDATE, turned, true, turned},
        {2, ID_STATE_UPDATE, Quaternionf(0, 0, 0, 0), true, Quaternionf::Identity()},
    };
    for (const Case& c : cases)
    {
        SetManagerInTable(kNetworkManagerIndex, &manager);
        // Each case gets a new view, so an initial state received in one case cannot open the way
        // for an update in the next.
        NetworkView& view = MakeView(&manager, kSceneView, c.mode);
        // MakeView leaves the slot empty, so the manager is put back for the ReceiveState call.
        SetManagerInTable(kNetworkManagerIndex, &manager);
        // The sender's message body: a delta record only in mode 1.
        Net::BitStream stream;
        std::vector<uint8_t> record;
        BitstreamPacker packer = c.mode == 1 ? BitstreamPacker(stream, &record, nullptr, 0, false)
                                             : BitstreamPacker(stream, false);
        Vector3f position(4, 5, 6), scale(2, 2, 2);
        Quaternionf rotation = c.rotation;
        // The stream carries no field names, so position, rotation and scale must be written in
        // the order in which the view reads them.
        packer.Serialize(position, 1e-5f);
        packer.Serialize(rotation, 1e-4f);
        packer.Serialize(scale, 1e-5f);

        LogCapture log;
        view.ReceiveState(stream, NetworkMessageInfo{}, c.messageID);
        const Transform& transform = TransformOf(view);
        // The transform starts at the origin, so a refused state shows as a position that differs
        // from the one packed.
        EXPECT_EQ(transform.GetLocalPosition() == position, c.applied) << c.mode;
        EXPECT_EQ(transform.GetLocalRotation(), c.expected) << c.mode;
        EXPECT_EQ(CountPrefix(log, "Received state update for view ID SceneID: 3 Level Prefix: 0 but no initial state has "
                                   "ever been sent. Ignoring message."),
                  c.applied ? 0u : 1u)
            << c.mode;
        SetManagerInTable(kNetworkManagerIndex, nullptr);
    }
}

TEST_F(NetworkViewTest, AnUnsupportedObservedComponentIsLoggedAndSendsNoUpdate)
{
    NetworkManager& server = MakeServer();
    MakeClient(server);
    NetworkView& view = MakeView(&server);
    // The recorder's stand-in component is of no packed kind.
    view.SetObserved(static_cast<GameObject*>(ResolveInstanceId(m_Recorder))->QueryComponentDerivedFrom(ClassIDs::MeshFilter));
    Net::BitStream stream;
    std::vector<uint8_t> record;
    LogCapture log;
    EXPECT_FALSE(view.WriteStateMessage(server, stream, &record, nullptr, ID_STATE_UPDATE));
    EXPECT_EQ(CountPrefix(log, "Network View synchronization of  MeshFilter is not supported. Pack the state manually "
                               "from a script."),
              1u);
}

TEST_F(NetworkViewTest, StoredFieldsRoundTripWithoutTheLevelPrefix)
{
    NetworkView& stored = MakeView(nullptr, NetworkViewID{6, 21, NetworkViewID::kSceneType}, 2);
    const std::vector<uint8_t> bytes = WriteFieldsToBytes(stored, 0);
    // This view starts with another ID, another mode and its own transform observed, so the
    // matches below can come only from the bytes.
    NetworkView& read = MakeView(nullptr, NetworkViewID{}, 1);
    ReadFieldsFromBytes(read, bytes, 0);
    // Prefix 6 was set but 0 comes back, while number and type survive.
    EXPECT_EQ(read.GetViewID(), (NetworkViewID{0, 21, NetworkViewID::kSceneType}));
    EXPECT_EQ(read.GetStateSynchronization(), 2);
    EXPECT_EQ(read.GetObserved(), stored.GetObserved());
}
} // namespace
} // namespace Nuvra::Testing
