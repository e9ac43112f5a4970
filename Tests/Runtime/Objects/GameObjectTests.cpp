/*
 * Puts game objects through activation, tagging, layer changes, component removal and queries, and
 * compares the calls their components received with the expected ones. The components write what
 * happens to them into the shared list g_ComponentEvents, which a test clears once its setup is
 * done so that the setup's own events don't count. The fixture supplies the message table that
 * routes sends to the recorder. The active lists outlive a test too, so a test destroys the game
 * objects it made; one left over would upset the checks on list ends and emptiness.
 */
#include "Runtime/Objects/GameObject.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
// Components record the messages a game object sends them.
void RegisterRecordingHandlers()
{
    // RecordingComponent receives through the MeshFilter rows, RecordingCollider through the
    // Collider row by inheritance. Layer changes are registered for MeshFilter alone, so a
    // collider records removals but no OnLayersChanged.
    RegisterMessageHandler(ClassIDs::MeshFilter, kOnLayersChanged, &RecordMessage, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::MeshFilter, kOnDidRemoveComponent, &RecordMessage, ClassIDs::Component);
    RegisterMessageHandler(ClassIDs::Collider, kOnDidRemoveComponent, &RecordMessage, ClassIDs::Component);
}

// Keeps the order in which the events came, so comparing the whole vector checks order and count
// together. A null name takes every event.
std::vector<std::string> Messages(const char* name = nullptr)
{
    std::vector<std::string> texts;
    for (const ComponentEvent& event : g_ComponentEvents)
    {
        if (name == nullptr || event.m_What == name)
            texts.push_back(event.m_What);
    }
    return texts;
}

// Comparing the full list with one expected text also fails when an additional entry was logged.
std::vector<std::string> Errors(const LogCapture& log)
{
    std::vector<std::string> texts;
    for (const LogCapture::Entry& entry : log.Entries())
        texts.push_back(entry.m_Message);
    return texts;
}

class GameObjectTest : public ::testing::Test
{
protected:
    // googletest makes a new fixture object for each test, so as a member the table is set up
    // before the test body starts and goes after it ends.
    MessageTableScope m_Table{&RegisterRecordingHandlers};
};

TEST_F(GameObjectTest, ActivatingTheFatherAwakesTheWholeSubtreeInOneRun)
{
    RecordingComponent* fatherPart = MakeObject<RecordingComponent>();
    RecordingComponent* childPart = MakeObject<RecordingComponent>();
    GameObject* father = MakeGameObject("Father", {MakeObject<Transform>(), fatherPart}, false);
    GameObject* child = MakeGameObject("Child", {MakeObject<Transform>(), childPart}, false);
    LinkTransform(child->GetTransform(), father->GetTransform());

    child->SetActive(true); // own flag set, but the father is inactive
    EXPECT_TRUE(child->IsActive());
    EXPECT_FALSE(child->IsActiveInHierarchy());
    g_ComponentEvents.clear();

    // Each awake sees the whole subtree already active: one queue run after the walk.
    std::vector<bool> subtreeActiveAtAwake;
    // Reads both game objects from inside an awake, whichever component it belongs to. If objects
    // awoke during the walk itself, one of them would still be inactive or the father still
    // activating, and a false would be stored.
    auto check = [&](RecordingComponent&) {
        subtreeActiveAtAwake.push_back(father->IsActiveInHierarchy() && child->IsActiveInHierarchy() &&
                                       !father->IsActivating());
    };
    fatherPart->m_OnAwake = check;
    childPart->m_OnAwake = check;
    father->SetActive(true);
    EXPECT_EQ(subtreeActiveAtAwake, (std::vector<bool>{true, true}));
    // The callbacks hold references to locals of this test and would add to the vector again on a
    // later awake, so they go as soon as the result is compared.
    fatherPart->m_OnAwake = nullptr;
    childPart->m_OnAwake = nullptr;
    EXPECT_TRUE(father->IsActiveInHierarchy());
    EXPECT_TRUE(child->IsActiveInHierarchy());
    ASSERT_EQ(g_ComponentEvents.size(), 2u);
    for (const ComponentEvent& event : g_ComponentEvents)
    {
        EXPECT_EQ(event.m_What, "awake");
        EXPECT_EQ(event.m_Argument, kAwakeActivatedFromQueue);
    }
    // Both untagged and linked; the child went in first (children first).
    GameObjectList& untagged = GetActiveGameObjectList(kUntaggedActiveList);
    // The child is at the head because the walk links children before their father. With two
    // linked objects, checking both ends fixes the whole order.
    EXPECT_EQ(untagged.First()->m_Owner, child);
    EXPECT_EQ(untagged.Last()->m_Owner, father);

    // Deactivation runs bottom-up with the kind handed down.
    g_ComponentEvents.clear();
    // The father's call reaches the child's component first, and the child's event carries the
    // kind that was passed to the father.
    father->Deactivate(kWillDestroyGameObjectDeactivate);
    ASSERT_EQ(g_ComponentEvents.size(), 2u);
    EXPECT_EQ(g_ComponentEvents[0].m_Component, childPart);
    EXPECT_EQ(g_ComponentEvents[1].m_Component, fatherPart);
    EXPECT_EQ(g_ComponentEvents[0].m_Argument, kWillDestroyGameObjectDeactivate);
    EXPECT_FALSE(child->IsActiveInHierarchy());
    // Deactivating through the father takes away the child's hierarchy state but leaves its own
    // flag, so activating the father again could bring the child back.
    EXPECT_TRUE(child->IsActive());
    EXPECT_TRUE(untagged.IsEmpty());

    DestroyGameObject(child);
    DestroyGameObject(father);
}

TEST_F(GameObjectTest, SetActiveWithoutAStateChangeCallsNoComponent)
{
    RecordingComponent* fatherPart = MakeObject<RecordingComponent>();
    RecordingComponent* childPart = MakeObject<RecordingComponent>();
    GameObject* father = MakeGameObject("Father", {MakeObject<Transform>(), fatherPart}, false);
    GameObject* child = MakeGameObject("Child", {MakeObject<Transform>(), childPart}, false);
    LinkTransform(child->GetTransform(), father->GetTransform());
    // The own flag is set under an inactive father, so the child is still inactive in the
    // hierarchy when the flag is cleared below.
    child->SetActive(true);
    g_ComponentEvents.clear();

    // Inactive father: only the own flag goes.
    child->SetActive(false);
    EXPECT_FALSE(child->IsActive());
    EXPECT_TRUE(g_ComponentEvents.empty());

    GameObject* alone = MakeGameObject("Alone", {MakeObject<RecordingComponent>()}, true);
    g_ComponentEvents.clear();
    // It was made active, so this repeats the present state. A second awake here would make
    // components run their startup twice.
    alone->SetActive(true);
    EXPECT_TRUE(g_ComponentEvents.empty());

    DestroyGameObject(alone);
    DestroyGameObject(child);
    DestroyGameObject(father);
}

TEST_F(GameObjectTest, PersistentGameObjectIsNeverActive)
{
    GameObject* prefab = MakeGameObject("Prefab", {MakeObject<RecordingComponent>()}, false);
    prefab->SetIsPersistent(true);
    g_ComponentEvents.clear();
    // The own flag is stored even for a persistent object, but the hierarchy state stays false and
    // no component awakes. IsActive alone therefore doesn't tell whether an object is running.
    prefab->SetActive(true);
    EXPECT_TRUE(prefab->IsActive());
    EXPECT_FALSE(prefab->IsActiveInHierarchy());
    EXPECT_TRUE(Messages("awake").empty());
    prefab->SetIsPersistent(false);
    DestroyGameObject(prefab);
}

TEST_F(GameObjectTest, TaggingMovesTheGameObjectToTheTailOfTheTaggedList)
{
    GameObject* tagged = MakeGameObject("Tagged", {}, false);
    // Tags 3 and 7 differ, yet both game objects end up in the one tagged list: the lists separate
    // tagged from untagged, not tag from tag.
    tagged->SetTag(3);
    tagged->SetActive(true);
    GameObject* subject = MakeGameObject("Subject", {MakeObject<RecordingComponent>()}, true);
    EXPECT_EQ(GetActiveGameObjectList(kUntaggedActiveList).Last()->m_Owner, subject);
    g_ComponentEvents.clear();

    // The subject is active, so the new tag has to move it between lists at once. It goes behind
    // the object that was there before.
    subject->SetTag(7);
    EXPECT_TRUE(GetActiveGameObjectList(kUntaggedActiveList).IsEmpty());
    EXPECT_EQ(GetActiveGameObjectList(kTaggedActiveList).First()->m_Owner, tagged);
    EXPECT_EQ(GetActiveGameObjectList(kTaggedActiveList).Last()->m_Owner, subject);
    // A tag change is announced with the layer message, and just once.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OnLayersChanged"}));

    DestroyGameObject(subject);
    DestroyGameObject(tagged);
    EXPECT_TRUE(GetActiveGameObjectList(kTaggedActiveList).IsEmpty());
}

TEST_F(GameObjectTest, LayerOutOfRangeIsRefused)
{
    GameObject* gameObject = MakeGameObject("Layered", {MakeObject<RecordingComponent>()}, true);
    gameObject->SetLayer(4);
    g_ComponentEvents.clear();
    LogCapture log;

    // 32 is the first value past the range. Refusal means layer 4 is kept, no component is told,
    // and one error names the game object by its instance ID.
    gameObject->SetLayer(32);
    EXPECT_EQ(gameObject->GetLayer(), 4u);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "A game object can only be in one layer. The layer needs to be in the range [0...31]"}));
    EXPECT_EQ(log.Entries().at(0).m_InstanceID, gameObject->GetInstanceID());

    gameObject->SetLayer(31);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    // The mask is 1 shifted by the layer: layer 31 gives the top bit, 0x80000000, which fits in 32
    // bits only as an unsigned value.
    EXPECT_EQ(gameObject->GetLayerMask(), 0x80000000u);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OnLayersChanged"}));
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, ReentrantActivationIsRefusedAndTheOuterOneCompletes)
{
    RecordingComponent* part = MakeObject<RecordingComponent>();
    GameObject* gameObject = MakeGameObject("Reentrant", {part, MakeObject<RecordingComponent>()}, true);
    // Runs in the middle of the SetActive(false) below and asks for the opposite state.
    part->m_OnDeactivate = [](RecordingComponent& self) { self.GetGameObject().SetActive(true); };
    LogCapture log;

    gameObject->SetActive(false);
    EXPECT_EQ(Errors(log), (std::vector<std::string>{"GameObject is already being activated or deactivated."}));
    // The refused inner call must not leave its true in the own flag, and the outer run still goes
    // on to the second component: two deactivate events.
    EXPECT_FALSE(gameObject->IsActive());
    EXPECT_FALSE(gameObject->IsActiveInHierarchy());
    EXPECT_EQ(Messages("deactivate").size(), 2u);
    EXPECT_FALSE(gameObject->IsActivating());

    part->m_OnDeactivate = nullptr;
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, RemovingAComponentTellsTheOthers)
{
    RecordingComponent* first = MakeObject<RecordingComponent>();
    RecordingCollider* removed = MakeObject<RecordingCollider>();
    RecordingCollider* last = MakeObject<RecordingCollider>();
    GameObject* gameObject = MakeGameObject("Three", {first, removed, last}, true);
    EXPECT_EQ(gameObject->GetComponentIndex(last), 2);
    g_ComponentEvents.clear();

    gameObject->RemoveComponentAtIndex(1);
    EXPECT_EQ(removed->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(gameObject->GetComponentCount(), 2);
    // The entries behind the removed one close up, so the last component goes from index 2 to 1.
    // Indices kept from before a removal are stale.
    EXPECT_EQ(gameObject->GetComponentIndex(last), 1);
    // Three components less the removed one: it is already detached when the message goes out and
    // doesn't hear of its own removal. The others get it as the message's data.
    ASSERT_EQ(g_ComponentEvents.size(), 2u);
    EXPECT_EQ(g_ComponentEvents[0].m_Component, first);
    EXPECT_EQ(g_ComponentEvents[1].m_Component, last);
    for (const ComponentEvent& event : g_ComponentEvents)
    {
        EXPECT_EQ(event.m_What, "OnDidRemoveComponent");
        EXPECT_EQ(event.m_DataObject, removed);
    }
    // The game object no longer holds this component, so destroying the game object would not
    // cover it.
    DestroySingleObject(removed);
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, QueriesWalkTheListInOrder)
{
    RecordingCollider* collider = MakeObject<RecordingCollider>();
    // Put between two colliders so that the transform has to be found by class and not by being
    // first.
    Transform* transform = MakeObject<Transform>();
    RecordingCollider* second = MakeObject<RecordingCollider>();
    GameObject* gameObject = MakeGameObject("Queried", {collider, transform, second}, false);

    // Both colliders match; the earlier one in the list wins.
    EXPECT_EQ(gameObject->QueryComponentDerivedFrom(ClassIDs::Collider), collider);
    EXPECT_EQ(gameObject->QueryComponentExactClass(ClassIDs::Collider), nullptr); // abstract: no entry has it exactly
    EXPECT_EQ(gameObject->QueryComponentExactClass(ClassIDs::BoxCollider), collider);
    EXPECT_EQ(gameObject->QueryTransform(), transform);
    // The two colliders and the transform all derive from Component, which gives 3; the transform
    // drops out for Collider, which gives 2.
    EXPECT_EQ(gameObject->CountComponentsDerivedFrom(ClassIDs::Component), 3);
    EXPECT_EQ(gameObject->CountComponentsDerivedFrom(ClassIDs::Collider), 2);
    EXPECT_EQ(gameObject->GetComponentIndex(nullptr), -1);
    EXPECT_STREQ(collider->GetName(), "Queried");
    // A component has no name of its own here: reading and writing go through to its game object.
    collider->SetName("Renamed");
    EXPECT_STREQ(gameObject->GetName(), "Renamed");
    DestroyGameObject(gameObject);
}
} // namespace
} // namespace Nuvra::Testing
