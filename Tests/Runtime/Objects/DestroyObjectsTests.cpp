// Destroying components and game objects on the main thread: the removal
// test, every refusal of immediate destruction, and hierarchy destruction
// with an activating descendant kept alive. (The deletion thread has its
// own suite.)

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/BatchDeleteObjects.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectEventCallbacks.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Tests/Runtime/Objects/ComponentRequirementTestSupport.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Pairs a message with the instance ID it was logged for, so a test can compare a whole log, order
// included, in one EXPECT_EQ. The defaulted equality is what the vector comparison relies on.
struct LoggedError
{
    std::string m_Message;
    int32_t m_InstanceID;
    bool operator==(const LoggedError&) const = default;
};

// Copies each captured entry in log order without filtering by severity, so an exact comparison
// also fails on an unexpected extra line, whatever its kind.
std::vector<LoggedError> Errors(const LogCapture& log)
{
    std::vector<LoggedError> errors;
    for (const LogCapture::Entry& entry : log.Entries())
        errors.push_back({entry.m_Message, entry.m_InstanceID});
    return errors;
}

// Asks by ID rather than by pointer because the object may already be freed. Callers must
// therefore read the ID before the destruction they are testing.
bool IsAlive(int32_t instanceID)
{
    return FindInObjectIDMap(instanceID) != nullptr;
}

class DestroyObjectsTest : public ::testing::Test
{
protected:
    // The forbidden flag is not part of the fixture, so it is cleared here whatever state a test
    // left it in; otherwise it could carry over into the next test. googletest runs TearDown
    // before it destroys the fixture, so the scopes below are still in place while the leftover
    // game objects go.
    void TearDown() override
    {
        SetImmediateDestroyForbidden(false);
        for (int32_t id : m_Made)
        {
            // A test may have destroyed the object already, or it may have gone with a parent
            // earlier in the list; the lookup then gives null and the entry is passed over. The
            // cast is unchecked, so m_Made may hold only IDs of game objects.
            if (auto* gameObject = static_cast<GameObject*>(FindInObjectIDMap(id)))
                DestroyGameObjectHierarchy(*gameObject);
        }
    }
    // The game object is registered for teardown, so a test may either destroy it or leave it. One
    // created directly with CreateGameObjectWithTransform has to be destroyed by the test, go with
    // a registered parent, or be added to m_Made by hand.
    GameObject& Make(const char* name)
    {
        GameObject* gameObject = CreateGameObjectWithTransform(name);
        m_Made.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    MessageTableScope m_Table{nullptr};
    ComponentFactoryScope m_Factories;
    // IDs instead of pointers, since an entry may outlive its object.
    std::vector<int32_t> m_Made;
};

TEST_F(DestroyObjectsTest, RemovalIsRefusedWhileADependentNeedsTheOnlyOne)
{
    GameObject& gameObject = Make("Ragdoll");
    Component* rigidbody = gameObject.AddComponent(ClassIDs::Rigidbody, nullptr, nullptr);
    Component* joint = gameObject.AddComponent(ClassIDs::CharacterJoint, nullptr, nullptr);
    ASSERT_NE(joint, nullptr);

    EngineString error;
    EXPECT_FALSE(CanRemoveComponent(*rigidbody, &error));
    EXPECT_EQ(error, "Can't remove Rigidbody because CharacterJoint depends on it");
    // The string still holds the refusal from the call above, so finding it empty afterwards shows
    // that a successful check clears the reason.
    EXPECT_TRUE(CanRemoveComponent(*joint, &error));
    EXPECT_EQ(error, "");

    // Two dependents are both named.
    gameObject.AddComponent(ClassIDs::CharacterJoint, nullptr, nullptr);
    EXPECT_FALSE(CanRemoveComponent(*rigidbody, &error));
    // Dependents are listed one per component, not one per class, so two joints give the same name
    // twice, and the verb stays "depends".
    EXPECT_EQ(error, "Can't remove Rigidbody because CharacterJoint, CharacterJoint depends on it");

    // A second one of the same kind may go.
    Component* second = gameObject.AddComponentUnchecked(ClassIDs::Rigidbody, nullptr, nullptr);
    EXPECT_TRUE(CanRemoveComponent(*second, &error));

    // Not listed by its game object: false without a reason.
    RuleCamera* loose = static_cast<RuleCamera*>(ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault));
    // A marker text tells "left alone" apart from "cleared": success empties the string, a refusal
    // with a reason overwrites it, and this refusal does neither.
    error = "untouched";
    EXPECT_FALSE(CanRemoveComponent(*loose, &error));
    EXPECT_EQ(error, "untouched");
    // No game object lists this camera and it is not in m_Made, so the test has to destroy it
    // itself.
    DestroyObjectChecked(loose, false);
}

TEST_F(DestroyObjectsTest, RefusedComponentDestructionsLogAndKeepTheComponent)
{
    GameObject& gameObject = Make("Holder");
    Component* rigidbody = gameObject.AddComponent(ClassIDs::Rigidbody, nullptr, nullptr);
    gameObject.AddComponent(ClassIDs::CharacterJoint, nullptr, nullptr);
    Component* transform = gameObject.QueryTransform();
    const int32_t rigidbodyID = rigidbody->GetInstanceID();
    const int32_t transformID = transform->GetInstanceID();
    const char* transformRefusal =
        "Can't destroy Transform component of 'Holder'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the transform component is not allowed.";

    // Opened after the setup, so only what the destruction calls log is compared.
    LogCapture log;
    DestroyObjectChecked(rigidbody, false);
    DestroyObjectChecked(transform, false);
    // Forcing skips the dependency test but never takes a game object's transform.
    DestroyObjectChecked(transform, true);
    // While the flag is set, forcing does not help: the rigidbody is refused even with true, and
    // with the message about callbacks instead of the one about its dependent.
    SetImmediateDestroyForbidden(true);
    DestroyObjectChecked(rigidbody, true);
    DestroyObjectChecked(&gameObject, false);
    SetImmediateDestroyForbidden(false);

    // Five refused calls give five entries in call order. The component refusals carry the
    // component's own ID, the last one that of the game object.
    EXPECT_EQ(Errors(log), (std::vector<LoggedError>{
                               {"Can't remove Rigidbody because CharacterJoint depends on it", rigidbodyID},
                               {transformRefusal, transformID},
                               {transformRefusal, transformID},
                               {"Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.", rigidbodyID},
                               {"Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.", gameObject.GetInstanceID()},
                           }));
    EXPECT_TRUE(IsAlive(rigidbodyID));
    EXPECT_TRUE(IsAlive(transformID));
    // Transform, rigidbody and joint: the refusals took nothing out of the list.
    EXPECT_EQ(gameObject.GetComponentCount(), 3);

    // Forced, the dependency no longer holds it back.
    DestroyObjectChecked(rigidbody, true);
    EXPECT_FALSE(IsAlive(rigidbodyID));
    // The transform and the joint remain; forcing leaves the dependent in place without its
    // rigidbody.
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
}

TEST_F(DestroyObjectsTest, RectTransformIsRefused)
{
    GameObject& gameObject = Make("Panel");
    Component* rect = gameObject.AddComponent(ClassIDs::RectTransform, nullptr, nullptr);
    ASSERT_NE(rect, nullptr);
    LogCapture log;
    DestroyObjectChecked(rect, false);
    // The wording follows the Transform refusal, except that the class is named as RectTransform
    // in both places, where the other message ends with a lower-case "transform".
    EXPECT_EQ(Errors(log), (std::vector<LoggedError>{
                               {"Can't destroy RectTransform component of 'Panel'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the RectTransform component is not allowed.",
                                rect->GetInstanceID()}}));
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(0), rect);
}

TEST_F(DestroyObjectsTest, DestroyedComponentIsToldLeavesItsListAndIsGone)
{
    GameObject& gameObject = Make("Holder");
    auto* camera = static_cast<RuleCamera*>(gameObject.AddComponent(ClassIDs::Camera, nullptr, nullptr));
    const int32_t cameraID = camera->GetInstanceID();
    int willDestroyCalls = 0;
    // The hook lambda captures nothing, so it reaches the local counter through a static pointer.
    // The pointer is set on every run because the counter is a new local each time.
    static int* s_Calls;
    s_Calls = &willDestroyCalls;
    camera->m_OnWillDestroy = [](RuleStandInBase&) { ++*s_Calls; };
    LogCapture log;
    DestroyObjectChecked(camera, false);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(willDestroyCalls, 1);
    EXPECT_FALSE(IsAlive(cameraID));
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
}

TEST_F(DestroyObjectsTest, DestroyingFromInsideADestructionIsReportedOnce)
{
    GameObject& gameObject = Make("Twice");
    auto* camera = static_cast<RuleCamera*>(gameObject.AddComponent(ClassIDs::Camera, nullptr, nullptr));
    // The hook destroys its own component again while the game object goes.
    camera->m_OnWillDestroy = [](RuleStandInBase& self) { DestroyObjectChecked(&self, false); };
    // Read before the destruction, after which the reference no longer refers to a live object.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    LogCapture log;
    DestroyObjectChecked(&gameObject, false);
    // The single entry comes from the nested call, which is refused while the outer destruction
    // carries on to its end. This error is logged with ID 0, so it does not point at the object.
    EXPECT_EQ(Errors(log), (std::vector<LoggedError>{
                               {"Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.", 0}}));
    EXPECT_FALSE(IsAlive(gameObjectID));
}

// A destroyed notice that destroys its own object again, by pointer or by
// ID: the second destroy is refused with the error, the notice is heard once
// and the object goes once.
TEST_F(DestroyObjectsTest, DestroyFromTheObjectsOwnDestroyedNoticeIsRefused)
{
    // Both callbacks are lambdas without captures, as the conversion to a plain callback requires,
    // so the count and the ID they share are static.
    static int s_Notices;
    static int32_t s_ID;
    const ObjectEventCallback byPointer = [](void*, Object* object, ObjectEventKind kind) {
        if (kind != kObjectEventDestroyed)
            return;
        // Counted before the nested destroy, so a second notice caused by that call would show up
        // as 2.
        ++s_Notices;
        DestroySingleObject(object);
    };
    const ObjectEventCallback byID = [](void*, Object*, ObjectEventKind kind) {
        if (kind != kObjectEventDestroyed)
            return;
        ++s_Notices;
        DestroyObjectByInstanceID(s_ID);
    };
    for (const ObjectEventCallback callback : {byPointer, byID})
    {
        s_Notices = 0;
        Object* object = ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault);
        ASSERT_NE(object, nullptr);
        // Must be set before the destruction, since byID reads it from inside the notice; it also
        // serves the check after the object is gone.
        s_ID = object->GetInstanceID();
        AddObjectEventCallback(object, callback, nullptr);
        LogCapture log;
        DestroySingleObject(object);
        EXPECT_EQ(s_Notices, 1);
        EXPECT_EQ(Errors(log), (std::vector<LoggedError>{
                                   {"Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.", 0}}));
        EXPECT_FALSE(IsAlive(s_ID));
    }
}

TEST_F(DestroyObjectsTest, HierarchyGoesWholeAndLeavesItsFather)
{
    GameObject& father = Make("Father");
    GameObject* root = CreateGameObjectWithTransform("Root");
    root->QueryTransform()->SetParent(father.QueryTransform());
    // Collects the IDs of everything that has to go: two for the root, then three for each child
    // (Transform, Camera and the game object), which makes 2 + 3 * 3 = 11.
    std::vector<int32_t> ids = {root->GetInstanceID(), root->QueryTransform()->GetInstanceID()};
    for (int i = 0; i < 3; ++i)
    {
        GameObject* child = CreateGameObject("Child", "Transform", "Camera", nullptr);
        child->QueryTransform()->SetParent(root->QueryTransform());
        for (int c = 0; c < child->GetComponentCount(); ++c)
            ids.push_back(child->GetComponentPtrAtIndex(c)->GetInstanceID());
        ids.push_back(child->GetInstanceID());
    }
    DestroyObjectChecked(root, false);
    for (int32_t id : ids)
        EXPECT_FALSE(IsAlive(id)) << id;
    // The father is not destroyed, so the root must have been taken out of its child list rather
    // than left there as a dead entry.
    EXPECT_EQ(father.QueryTransform()->GetChildrenCount(), 0u);
}

// The hook of the leaf's component destroys the root while the leaf is
// being deactivated.
int32_t s_RootToDestroy = 0;
// Runs inside the leaf's SetActive(false). The root is found through the file-level ID, which the
// test sets before installing the hook.
void DestroyRootFromHook(RecordingComponent&)
{
    DestroyObjectChecked(FindInObjectIDMap(s_RootToDestroy), false);
}

TEST_F(DestroyObjectsTest, ActivatingDescendantStaysAliveAsARoot)
{
    GameObject& root = Make("Root");
    GameObject* middle = CreateGameObjectWithTransform("Middle");
    middle->QueryTransform()->SetParent(root.QueryTransform());
    RecordingComponent* hook = MakeObject<RecordingComponent>();
    GameObject* leaf = CreateGameObjectWithTransform("Leaf");
    // The leaf is expected to outlive the root, so teardown has to know of it. Middle is not
    // registered because it goes with the root.
    m_Made.push_back(leaf->GetInstanceID());
    leaf->AddComponentInternal(hook);
    leaf->QueryTransform()->SetParent(middle->QueryTransform());
    const int32_t middleID = middle->GetInstanceID();
    const int32_t rootID = root.GetInstanceID();

    s_RootToDestroy = rootID;
    hook->m_OnDeactivate = &DestroyRootFromHook;
    LogCapture log;
    leaf->SetActive(false);
    // Removed before the leaf is destroyed further down, so that no later deactivation can call it
    // with the ID of a root that is gone.
    hook->m_OnDeactivate = nullptr;

    EXPECT_FALSE(IsAlive(rootID));
    EXPECT_FALSE(IsAlive(middleID));
    // An ASSERT, because the lines below go through the leaf pointer, which would dangle if the
    // leaf had gone too.
    ASSERT_TRUE(IsAlive(leaf->GetInstanceID()));
    EXPECT_FALSE(leaf->IsDestroying());
    // Its parent was Middle, which is destroyed, so the leaf has to be detached rather than keep a
    // pointer to a freed transform.
    EXPECT_EQ(leaf->QueryTransform()->GetParent(), nullptr);
    EXPECT_EQ(leaf->GetComponentCount(), 2);
    // Each matching entry adds 1. Only a minimum is required, so the test does not fix how often
    // the refusal is logged or what else is logged beside it.
    int refusals = 0;
    for (const LoggedError& error : Errors(log))
        refusals += error.m_Message == "Cannot destroy GameObject while it is being activated or deactivated." &&
                    error.m_InstanceID == leaf->GetInstanceID();
    EXPECT_GE(refusals, 1);

    // The kept descendant is an ordinary root again: destroying it later works.
    const int32_t leafID = leaf->GetInstanceID();
    // A separate capture keeps the refusals above out of the check that this destruction logs
    // nothing.
    LogCapture later;
    DestroyObjectChecked(leaf, false);
    EXPECT_FALSE(IsAlive(leafID));
    EXPECT_TRUE(later.Entries().empty());
}

TEST_F(DestroyObjectsTest, ComponentOrGameObjectOfAnActivatingGameObjectIsRefused)
{
    GameObject& gameObject = Make("Switching");
    RecordingComponent* hook = MakeObject<RecordingComponent>();
    gameObject.AddComponentInternal(hook);
    static GameObject* s_GameObject;
    s_GameObject = &gameObject;
    hook->m_OnDeactivate = [](RecordingComponent& self) {
        DestroyObjectChecked(&self, false);
        DestroyObjectChecked(s_GameObject, false);
    };
    LogCapture log;
    gameObject.SetActive(false);
    hook->m_OnDeactivate = nullptr;
    // Both entries carry the game object's ID, including the one about the component, unlike the
    // dependency refusal, which carries the component's.
    EXPECT_EQ(Errors(log), (std::vector<LoggedError>{
                               {"Cannot destroy Component while GameObject is being activated or deactivated.", gameObject.GetInstanceID()},
                               {"Cannot destroy GameObject while it is being activated or deactivated.", gameObject.GetInstanceID()}}));
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
}

TEST_F(DestroyObjectsTest, ObjectsByInstanceIDSkipMissingAndRepeatedIDs)
{
    RuleCamera* first = static_cast<RuleCamera*>(ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault));
    RuleCamera* second = static_cast<RuleCamera*>(ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault));
    // A repeated ID must not free its object twice (the address sanitizer would catch it).
    const int32_t ids[] = {first->GetInstanceID(), 123456, second->GetInstanceID(), first->GetInstanceID()};
    DestroyObjectsByInstanceIDs(ids, 4);
    EXPECT_FALSE(IsAlive(ids[0]));
    EXPECT_FALSE(IsAlive(ids[2]));
}
// Regression: the IDs were sorted before deleting, so objects went in ID
// order instead of the caller's.
TEST_F(DestroyObjectsTest, ObjectsByInstanceIDGoInTheCallersOrder)
{
    static std::vector<int32_t> s_Destroyed;
    // The vector is static so that the captureless callback can reach it, and it would keep its
    // contents if the test ran again in the same process.
    s_Destroyed.clear();
    auto record = [](void*, Object* object, ObjectEventKind kind) {
        if (kind == kObjectEventDestroyed)
            s_Destroyed.push_back(object->GetInstanceID());
    };
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
    {
        Object* object = ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault);
        AddObjectEventCallback(object, record, nullptr);
        ids.push_back(object->GetInstanceID());
    }
    // The expected order 0, 2, 1 is neither the order of creation nor its reverse, so sorting IDs
    // that rise or fall with creation would be noticed. Traced: 0 goes, 2 goes, the second 0 is
    // skipped, 1 goes, the second 2 is skipped.
    const int32_t order[] = {ids[0], ids[2], ids[0], ids[1], ids[2]};
    DestroyObjectsByInstanceIDs(order, 5);
    EXPECT_EQ(s_Destroyed, (std::vector<int32_t>{ids[0], ids[2], ids[1]}));
}

// Regression: an object whose destruction took another object of the same
// batch down with it (a component destroying its own material) left the
// batch preparing and freeing the other one a second time.
TEST_F(DestroyObjectsTest, AnObjectDestroyedByAnEarlierOneOfItsBatchIsSkipped)
{
    static int32_t s_Taken;
    Object* first = ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault);
    Object* second = ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault);
    s_Taken = second->GetInstanceID();
    auto takeSecond = [](void*, Object*, ObjectEventKind kind) {
        if (kind == kObjectEventDestroyed)
            if (Object* other = FindInObjectIDMap(s_Taken))
                DestroySingleObject(other);
    };
    // Only the first object has the callback, and it stands first in the batch, so the second is
    // already gone when its own turn comes.
    AddObjectEventCallback(first, takeSecond, nullptr);
    const int32_t ids[] = {first->GetInstanceID(), second->GetInstanceID()};
    DestroyObjectsByInstanceIDs(ids, 2);
    EXPECT_FALSE(IsAlive(ids[0]));
    EXPECT_FALSE(IsAlive(ids[1]));
}

// Regression: a batch deleted on the main thread wrote its objects through
// an unchecked allocation of its slots.
TEST_F(DestroyObjectsTest, ABatchWithoutMemoryRefusesItsObjects)
{
    // The test covers deletion on the main thread, and the allocation failures below are armed for
    // this thread only.
    ASSERT_FALSE(IsBatchDeleteThreadRunning());
    Object* object = ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault);
    const int32_t id = object->GetInstanceID();
    LogCapture log;
    ConsoleCapture console;
    FailNextAllocationsOnThisThread(kMemTempAlloc, 2); // the batch, then the one opened when it is full
    BatchDelete batch = CreateBatchDelete(1);
    AddToBatchDelete(batch, object);
    CommitBatchDelete(batch);
    // Disarms whatever is left of the two failures, so the checks and the cleanup below can
    // allocate again.
    FailNextAllocationsOnThisThread(kMemTempAlloc, 0);
    // The object is still registered under its ID: a batch that cannot hold an object leaves it
    // alive instead of losing it.
    EXPECT_EQ(FindInObjectIDMap(id), object);
    ASSERT_FALSE(log.Entries().empty());
    // rfind with position 0 matches only at the start, so this is a prefix test; the rest of the
    // message is left open.
    EXPECT_EQ(log.Entries()[0].m_Message.rfind("Could not allocate memory: System out of memory!\n", 0), 0u);

    // Once allocations work again the refused object can be destroyed in the usual way, which also
    // keeps the test from leaking it.
    DestroyObjectsByInstanceIDs(&id, 1);
    EXPECT_FALSE(IsAlive(id));
}

// Regression: the deletion thread's record was used without checking its allocation.
TEST_F(DestroyObjectsTest, WithoutMemoryForTheDeletionThreadBatchesAreDeletedOnTheMainThread)
{
    LogCapture log;
    ConsoleCapture console;
    FailNextAllocationsOnThisThread(kMemThread, 1);
    StartBatchDeleteThread();
    FailNextAllocationsOnThisThread(kMemThread, 0);
    EXPECT_FALSE(IsBatchDeleteThreadRunning());
    EXPECT_FALSE(log.Entries().empty());

    GameObject& gameObject = Make("Doomed");
    const int32_t id = gameObject.GetInstanceID();
    // With no deletion thread to hand the work to, the object has to be gone by the time this call
    // returns.
    DestroyObjectChecked(&gameObject, false);
    EXPECT_FALSE(IsAlive(id));
}

// A clock moved by hand. The three time queries return the same value, so the test does not depend
// on which of them the delayed calls read.
class FrameClock : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return m_Time; }
    double GetFrameTime() const override { return m_Time; }
    double GetActiveTime() const override { return m_Time; }
    int32_t GetFrameCount() const override { return m_Frame; }
    double m_Time = 0.0;
    int32_t m_Frame = 0;
};

TEST_F(DestroyObjectsTest, DelayedDestructionRunsWhenDueInAFramePass)
{
    FrameClock clock;
    // The clock is a local, so the previous one is kept and put back at the end; otherwise the
    // global would point at a dead object.
    TimeManagerInterface* previousClock = SetTimeManagerInterface(&clock);
    auto* calls = static_cast<DelayedCallManager*>(ProduceObject(ClassIDs::DelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
    // Done before anything is scheduled, because the delayed destruction is expected to run from
    // this manager's Update.
    SetManagerInTable(kDelayedCallManagerIndex, calls);

    GameObject& gameObject = Make("Doomed");
    const int32_t id = gameObject.GetInstanceID();
    // Scheduled at time 0 with a delay of 0.5, so it is due at 0.5: the pass at 0.25 must leave
    // the object alone.
    DestroyObjectDelayed(&gameObject, 0.5f);
    DestroyObjectDelayed(nullptr, 0.0f); // no object: the call never runs anything
    clock.m_Time = 0.25;
    calls->Update(kRunDynamicFrameRate);
    EXPECT_TRUE(IsAlive(id));
    // Exactly the due time, so being due includes equality. 0.5 is exact in both float and double,
    // so rounding plays no part. The frame count stays 0 throughout; only the time has moved.
    clock.m_Time = 0.5;
    calls->Update(kRunFixedFrameRate);
    EXPECT_FALSE(IsAlive(id));

    // Destroyed while the test clock is still installed; the previous clock comes back only
    // afterwards.
    DestroySingleObject(calls);
    SetTimeManagerInterface(previousClock);
}
} // namespace
} // namespace Nuvra::Testing
