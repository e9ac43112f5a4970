/*
 * Exercises the receiving side of network instantiate, network destroy and view ID batches, first
 * by handing hand-built streams straight to a manager, then by sending RPCs between a server and
 * its clients in one process. Prefab registration and stream building share one GUID, so a call
 * finds its prefab as long as that GUID stays the same in between. The RPC tests are asynchronous:
 * they pump until a view or a log line shows up and check the rest afterwards. Game objects made
 * on the way are tracked by instance ID, which lets teardown cope with those a test has already
 * destroyed.
 */
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Network/NetworkTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

namespace Nuvra::Testing
{
namespace
{
// The number is what log texts show: Allocated(3) appears in them as 'AllocatedID: 3'.
NetworkViewID Allocated(uint32_t number)
{
    return NetworkViewID{0, number, NetworkViewID::kAllocatedType};
}

class NetworkInstantiateTest : public NetworkTest
{
protected:
    void TearDown() override
    {
        // An ID whose object is already gone resolves to null and is skipped. That happens after
        // the network destroy test, where both tracked clones have been removed before teardown.
        // The base teardown comes last, so the objects go while the fixture's managers are still
        // set up.
        for (int32_t id : m_Objects)
            if (Object* object = ResolveInstanceId(id))
                DestroyObjectChecked(object, true);
        NetworkTest::TearDown();
    }

    // A prefab: a root with `rootViews` network views and a child with
    // `childViews`, registered under the GUID with every given manager.
    GameObject& MakePrefab(int rootViews, int childViews, std::initializer_list<NetworkManager*> managers)
    {
        GameObject* root = CreateGameObject("Prefab", "Transform", nullptr);
        GameObject* child = CreateGameObject("Child", "Transform", nullptr);
        // Parenting makes this child 0 of the root, which is where ViewIDsOf looks for it.
        child->GetTransform().SetParent(&root->GetTransform());
        EngineString error;
        for (int i = 0; i < rootViews; ++i)
            EXPECT_NE(root->AddComponentByName("NetworkView", &error), nullptr) << error.c_str();
        for (int i = 0; i < childViews; ++i)
            EXPECT_NE(child->AddComponentByName("NetworkView", &error), nullptr) << error.c_str();
        // The assignment replaces the manager's whole table, so a second MakePrefab call for the
        // same manager would leave just the newer prefab registered. Managers given together share
        // one prefab object.
        for (NetworkManager* manager : managers)
            manager->m_AssetToPrefab = {{StoredGUID{m_GUID}, PPtr<GameObject>(root)}};
        Keep(root);
        return *root;
    }
    // Accepts null so that a test can register a result before asserting on it; a failed assertion
    // then still leaves the object to teardown. Storing the ID rather than the pointer avoids a
    // dangling entry.
    void Keep(Object* object)
    {
        if (object != nullptr)
            m_Objects.push_back(object->GetInstanceID());
    }

    // Writes the fields in the order the receiver reads them: group, four GUID words, component
    // index, three position and four rotation floats, ID count, IDs. Reordering any write shifts
    // everything after it. The count can be set apart from the list to build malformed calls;
    // -1000 is the marker for "use the list's size", which leaves -1 free as a test value.
    Net::BitStream InstantiateCall(int32_t group, uint8_t component, const std::vector<NetworkViewID>& ids,
                                   int32_t count = -1000) const
    {
        Net::BitStream call;
        call.Write(group);
        for (uint32_t word : m_GUID.m_Data)
            call.Write(word);
        call.Write(component);
        for (float value : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f})
            call.Write(value);
        call.Write(count == -1000 ? static_cast<int32_t>(ids.size()) : count);
        for (const NetworkViewID& id : ids)
            EXPECT_TRUE(WriteViewID(call, id));
        return call;
    }

    // Collects the root's views in component order, then those of child 0. It does not go deeper
    // or to further children, and it needs that child to exist, so it suits hierarchies shaped
    // like MakePrefab's.
    static std::vector<NetworkViewID> ViewIDsOf(GameObject& root)
    {
        std::vector<NetworkViewID> ids;
        auto visit = [&](GameObject& gameObject) {
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
                if (auto* view = dynamic_cast<NetworkView*>(&gameObject.GetComponentAtIndex(i)))
                    ids.push_back(view->GetViewID());
        };
        visit(root);
        visit(*root.GetTransform().GetChild(0).GetGameObjectPtr());
        return ids;
    }

    // Read by MakePrefab when it registers and by InstantiateCall when it writes. Changing it
    // between the two yields a call for an asset the manager does not have.
    GUID m_GUID{{1, 2, 3, 4}};
    std::vector<int32_t> m_Objects;
};

TEST_F(NetworkInstantiateTest, ClonesTheNamedPrefabAndHandsOutTheViewIDsInHierarchyOrder)
{
    NetworkManager& manager = MakeManager();
    GameObject& prefab = MakePrefab(1, 2, {&manager});
    const Net::SystemAddress sender{0x0100007F, 4000, 0};

    // One root view and two child views take three IDs: 5 goes to the root, 6 and 7 to the child.
    Net::BitStream whole = InstantiateCall(0, 255, {Allocated(5), Allocated(6), Allocated(7)});
    Object* clone = manager.InstantiateFromStream(whole, sender, 0);
    Keep(clone);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetClassID(), ClassIDs::GameObject) << "255 clones the game object";
    auto& root = static_cast<GameObject&>(*clone);
    EXPECT_EQ(ViewIDsOf(root), (std::vector<NetworkViewID>{Allocated(5), Allocated(6), Allocated(7)}));
    EXPECT_EQ(root.GetTransform().GetLocalPosition(), Vector3f(1, 2, 3));
    // The clone's IDs must not be written back to the prefab, or later clones would start out with
    // used ones.
    EXPECT_TRUE(ViewIDsOf(prefab)[0].IsUnassigned()) << "the prefab keeps its own";

    // A component index clones that component's game object.
    Net::BitStream component = InstantiateCall(0, 1, {Allocated(8), Allocated(9), Allocated(10)});
    Object* componentClone = manager.InstantiateFromStream(component, sender, 0);
    ASSERT_NE(componentClone, nullptr);
    // For a component call the result is the component itself, so its game object has to be
    // fetched for teardown to remove the whole clone.
    Keep(static_cast<Component*>(componentClone)->GetGameObjectPtr());
    EXPECT_EQ(componentClone->GetClassID(), ClassIDs::NetworkView);
}

TEST_F(NetworkInstantiateTest, RefusedCallsAreLoggedAndCloneNothing)
{
    NetworkManager& manager = MakeManager();
    GameObject& prefab = MakePrefab(1, 0, {&manager});
    const Net::SystemAddress sender{0x0100007F, 4000, 0};
    // Valid indices end at the count minus one, so the count itself is the first one out of range.
    // With a Transform and one network view that is index 2.
    const uint8_t componentCount = static_cast<uint8_t>(prefab.GetComponentCount());
    struct Case
    {
        Net::BitStream call;
        std::string error;
    };
    Case cases[] = {
        {InstantiateCall(0, componentCount, {Allocated(1)}), "Network.Instantiate component index is out of bounds."},
        // Counts the bits left cannot hold: refused before anything is sized.
        {InstantiateCall(0, 255, {Allocated(1)}, 1000000000), "Dropped a malformed network instantiate call from 127.0.0.1:4000"},
        {InstantiateCall(0, 255, {}, -1), "Dropped a malformed network instantiate call from 127.0.0.1:4000"},
    };
    // A fresh capture for each case keeps the counts apart: the last two cases log the same text,
    // and a shared capture would show 2 at the third.
    for (Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(manager.InstantiateFromStream(c.call, sender, 0), nullptr) << c.error;
        EXPECT_EQ(CountLogged(log, c.error), 1u) << c.error;
    }
    // The prefab stays registered under {1, 2, 3, 4}, while the stream built below asks for {1, 2,
    // 3, 99}. The change has to come before that stream is built.
    m_GUID.m_Data[3] = 99;
    LogCapture log;
    Net::BitStream unknown = InstantiateCall(0, 255, {Allocated(1)});
    EXPECT_EQ(manager.InstantiateFromStream(unknown, sender, 0), nullptr);
    EXPECT_EQ(CountLogged(log, "Network.Instantiate on the receiving client failed because the asset couldn't be found in "
                               "the project"),
              1u);
}

// Too few IDs do not cancel the call. With three views and two IDs, the root's view gets 5, the
// child's first gets 6, and the child's second stays unassigned as in the prefab.
TEST_F(NetworkInstantiateTest, FewerIDsThanViewsAreLoggedAndTheRestKeepTheirOwn)
{
    NetworkManager& manager = MakeManager();
    MakePrefab(1, 2, {&manager});
    LogCapture log;
    Net::BitStream call = InstantiateCall(0, 255, {Allocated(5), Allocated(6)});
    Object* clone = manager.InstantiateFromStream(call, Net::SystemAddress{0x0100007F, 4000, 0}, 0);
    Keep(clone);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(ViewIDsOf(static_cast<GameObject&>(*clone)),
              (std::vector<NetworkViewID>{Allocated(5), Allocated(6), NetworkViewID::Unassigned()}));
    EXPECT_EQ(CountLogged(log, "Network.Instantiate received non-matching number of view id's as contained in prefab"), 1u);
}

TEST_F(NetworkInstantiateTest, AServerInstantiatesRelaysAndBuffersAndDestroysOnlyForTheOwner)
{
    NetworkManager& server = MakeServer();
    NetworkManager& first = MakeClient(server);
    NetworkManager& second = MakeClient(server);
    ASSERT_TRUE(first.IsClient() && second.IsClient());
    MakePrefab(1, 0, {&server, &first, &second});
    server.m_DebugLevel = 1;
    const Net::SystemAddress firstAddress = server.GetPlayerAddress(first.GetPlayerID());
    const NetworkViewID own = Allocated(3); // in the first client's batches
    // The refusal and the permitted destroy further down both rest on this ownership, so it is
    // established before anything is sent.
    ASSERT_EQ(server.GetViewIDOwner(own), first.GetPlayerID());

    // The first client instantiates: the server runs it, passes it on and keeps it.
    Net::BitStream call = InstantiateCall(2, 255, {own});
    // Sent to the server's address without broadcast, so a view on the second client can only have
    // come through the server. Going straight through the peer also means the first client makes
    // no clone of its own.
    ASSERT_TRUE(first.GetPeer().RPC("__RPCNetworkInstantiate", &call, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                    first.GetServerAddress(), false, nullptr));
    // Stays open to the end of the test and collects from the server and both clients, which is
    // why a later check can expect the same line twice.
    LogCapture log;
    ASSERT_TRUE(PumpUntil([&] { return second.ViewIDToNetworkView(own) != nullptr; }));
    auto* serverView = dynamic_cast<NetworkView*>(server.ViewIDToNetworkView(own));
    ASSERT_NE(serverView, nullptr);
    Keep(serverView->GetGameObjectPtr());
    Keep(dynamic_cast<NetworkView*>(second.ViewIDToNetworkView(own))->GetGameObjectPtr());
    EXPECT_EQ(serverView->GetOwnerAddress(), firstAddress) << "the server knows the owner";
    EXPECT_EQ(server.GetRPCBufferCount(), 1u);
    // The buffered call keeps the group from the stream, here 2.
    EXPECT_EQ(server.GetRPCBuffer().First()->m_Owner->m_Group, 2u);

    // A player whose receive mask excludes the group is ignored, and nothing is passed on.
    server.FindPlayer(firstAddress)->receiveGroups = ~(1u << 2);
    Net::BitStream again = InstantiateCall(2, 255, {Allocated(4)});
    ASSERT_TRUE(first.GetPeer().RPC("__RPCNetworkInstantiate", &again, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                    first.GetServerAddress(), false, nullptr));
    ASSERT_TRUE(PumpUntil([&] {
        return CountLogged(log, "Network.Instantiate was ignored since the group of the network view is disabled.") == 1;
    }));
    // The log line shows that the server has decided, not that nothing was sent. The extra pumping
    // gives a relayed call time to reach the second client before its absence is checked.
    PumpFor(50);
    EXPECT_EQ(server.GetRPCBufferCount(), 1u);
    EXPECT_EQ(second.ViewIDToNetworkView(Allocated(4)), nullptr);

    // The second client may not destroy the first's view.
    Net::BitStream destroy;
    // The stream holds just the view ID and is sent twice, first by the second client and then by
    // the owner, so the sender is what makes the outcome differ.
    ASSERT_TRUE(WriteViewID(destroy, own));
    ASSERT_TRUE(second.GetPeer().RPC("__RPCNetworkDestroy", &destroy, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                     second.GetServerAddress(), false, nullptr));
    const std::string refused = "Refused the network destroy of view 'AllocatedID: 3' from " +
                                server.GetPlayerAddress(second.GetPlayerID()).ToString() + ", which does not own the view";
    ASSERT_TRUE(PumpUntil([&] { return CountLogged(log, refused) == 1; }));
    EXPECT_NE(server.ViewIDToNetworkView(own), nullptr);

    // Its owner may: destroyed on the server and on the other client.
    ASSERT_TRUE(first.GetPeer().RPC("__RPCNetworkDestroy", &destroy, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                    first.GetServerAddress(), false, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return !second.ViewIDToNetworkView(own) && !server.ViewIDToNetworkView(own); }));

    // A view nobody has is still passed on (with group 0).
    Net::BitStream absent;
    ASSERT_TRUE(WriteViewID(absent, Allocated(40)));
    ASSERT_TRUE(first.GetPeer().RPC("__RPCNetworkDestroy", &absent, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                    first.GetServerAddress(), false, nullptr));
    ASSERT_TRUE(PumpUntil([&] {
        return CountLogged(log, "Couldn't perform remote Network.Destroy because the network view 'AllocatedID: 40' could "
                                "not be located.") == 2;
    })) << "on the server and on the second client";
}

TEST_F(NetworkInstantiateTest, BatchesAreGrantedOnRequestAndTakenOnlyFromTheServer)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    ASSERT_TRUE(client.IsClient());
    // A client already holds batches from connecting, so the test counts from here instead of
    // assuming a number.
    const size_t before = client.GetViewIDAllocator().GetReceivedBatches().size();
    ASSERT_TRUE(client.GetPeer().RPC("__RPCRequestViewIDBatch", nullptr, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                     client.GetServerAddress(), false, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return client.GetViewIDAllocator().GetReceivedBatches().size() == before + 1; }));
    // Both ends must agree: the client stores the batch index, and the server records the client
    // as the owner of the newest batch.
    EXPECT_EQ(client.GetViewIDAllocator().GetReceivedBatches().back(), 2u);
    EXPECT_EQ(server.GetViewIDAllocator().GetBatchOwners().back(), client.GetPlayerID());

    // A batch from anyone but the server is refused.
    LogCapture log;
    const uint8_t batch[4] = {0, 0, 0, 7};
    Net::RPCParameters call;
    call.input = batch;
    call.numberOfBitsOfData = 32;
    // Same loopback host but port 1, so the address differs from the server's. The handler is
    // called directly, which makes the log line available at once without pumping.
    call.sender = Net::SystemAddress{0x0100007F, 1, 0};
    call.functionName = "__RPCReceiveViewIDBatch";
    client.ReceiveViewIDBatch(call);
    EXPECT_EQ(CountLogged(log, "Failed receiving RPC batch index"), 1u);
    // Still just the one batch granted above, so the refused one was not stored.
    EXPECT_EQ(client.GetViewIDAllocator().GetReceivedBatches().size(), before + 1);
}
} // namespace
} // namespace Nuvra::Testing
