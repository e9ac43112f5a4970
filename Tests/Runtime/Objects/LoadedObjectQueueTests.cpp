#include "Runtime/Objects/LoadedObjectQueue.h"

#include "Runtime/Objects/ObjectIDMap.h"
#include "Tests/Runtime/Objects/ObjectFakes.h"
#include "Tests/Runtime/Objects/StandInClasses.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Objects as the persistent manager reads them: a given stored ID, made
// without entering the map (the queue publishes them).
Object* ReadObject(int32_t classID, int32_t instanceID)
{
    return ProduceObject(classID, instanceID, kMemBaseObject, kCreateObjectFromNonMainThread);
}

// Queue notes the ID of what it adds, and TearDown destroys by those IDs. An object that was
// queued but not published would not be found in the map and would be left behind.
class LoadedObjectQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_OnStandInAwake = [this](Object* object, AwakeFromLoadMode mode) {
            m_Awakened.emplace_back(object->GetInstanceID(), mode);
            // Lets one object's awake destroy another while the queue is still running. Both IDs
            // start at 0, which no test gives to an object, so nothing is destroyed unless a test
            // sets them.
            if (m_DestroyOnAwakeOf == object->GetInstanceID())
                DestroySingleObject(ResolveInstanceId(m_DestroyTarget));
        };
        g_OnStandInCheckConsistency = [this](Object* object) {
            // -1 stands for a consistency check in place of a mode.
            m_Awakened.emplace_back(object->GetInstanceID(), static_cast<AwakeFromLoadMode>(-1));
        };
    }
    void TearDown() override
    {
        // The hooks are global and capture this fixture, so they must be gone before it is. They
        // also go before the objects are destroyed.
        g_OnStandInAwake = nullptr;
        g_OnStandInCheckConsistency = nullptr;
        // Looked up by ID because a test may have destroyed the object already, which would leave
        // a stored pointer dangling.
        for (int32_t id : m_Made)
            DestroySingleObject(FindInObjectIDMap(id));
    }

    void Queue(int32_t classID, int32_t instanceID)
    {
        m_Queue.Add(ReadObject(classID, instanceID));
        m_Made.push_back(instanceID);
    }
    std::vector<int32_t> AwakenedIDs() const
    {
        std::vector<int32_t> ids;
        for (const auto& [id, mode] : m_Awakened)
            ids.push_back(id);
        return ids;
    }

    LoadedObjectQueue m_Queue{kMemTempAlloc};
    std::vector<std::pair<int32_t, AwakeFromLoadMode>> m_Awakened;
    std::vector<int32_t> m_Made;
    int32_t m_DestroyOnAwakeOf = 0;
    int32_t m_DestroyTarget = 0;
};

// Bucket numbers are also the awake order, lowest first. The special class tests must come before
// the general ones: Animator is a component, and if that test came first it would land in 7
// instead of 8.
TEST(LoadedObjectQueueBuckets, TheFirstMatchingClassTestChoosesTheBucket)
{
    const std::pair<int32_t, int> cases[] = {
        {95, 8},   // Animator, though a component
        {114, 9},  // ScriptBehaviour
        {156, 1}, {223, 3},
        {50, 5},   {54, 5},  // rigidbodies before components
        {61, 6},   // BoxCollider2D derives from Collider2D
        {65, 7},   // BoxCollider is a plain component
        {1, 7},    {4, 7},   {20, 7},
        {224, 4},  // RectTransform before the component test
        {78, 0},   {5, 0},   // managers
        {28, 2},   {115, 2}, {150, 2}, // assets
        {7, 2},    {999, 2}, {-4, 2},  // unknown IDs are plain assets
    };
    for (const auto& [classID, bucket] : cases)
    {
        SCOPED_TRACE(classID);
        EXPECT_EQ(LoadedObjectQueue::GetBucketOfClass(classID), bucket);
    }
}

TEST_F(LoadedObjectQueueTest, PublishingEntersEveryObjectIntoTheMap)
{
    Queue(ClassIDs::Texture2D, 200);
    Queue(ClassIDs::TimeManager, 202);
    // Being in the queue doesn't make an object findable; that starts with the publish.
    EXPECT_EQ(FindInObjectIDMap(200), nullptr);
    m_Queue.PublishObjects();
    ASSERT_NE(FindInObjectIDMap(200), nullptr);
    ASSERT_NE(FindInObjectIDMap(202), nullptr);
    EXPECT_EQ(FindInObjectIDMap(202)->GetClassIDFromFlags(), 5);
}

TEST_F(LoadedObjectQueueTest, BulkAwakeGoesByClassBucketThenByInstanceID)
{
    Queue(ClassIDs::ScriptBehaviour, 304);
    Queue(ClassIDs::BoxCollider, 308); // two components of one bucket, added out of ID order
    Queue(ClassIDs::Camera, 306);
    Queue(ClassIDs::Texture2D, 310);
    Queue(ClassIDs::TimeManager, 312);
    m_Queue.PublishObjects();

    m_Queue.AwakeAllLoaded();
    // By bucket: TimeManager in 0, the texture in 2, the camera and collider in 7, the script
    // component in 9. Within 7 the IDs decide, so 306 goes before 308 although it was added later.
    EXPECT_EQ(AwakenedIDs(), (std::vector<int32_t>{312, 310, 306, 308, 304}));
    for (const auto& [id, mode] : m_Awakened)
        EXPECT_EQ(mode, kAwakeLoadedFromFile);
}

TEST_F(LoadedObjectQueueTest, InOrderAwakeKeepsInsertionOrderAndRunsTheConsistencyPassPerBucket)
{
    Queue(ClassIDs::BoxCollider, 408);
    Queue(ClassIDs::Camera, 406);
    Queue(ClassIDs::Texture2D, 410);
    m_Queue.PublishObjects();

    m_Queue.AwakeInOrder(kAwakeActivatedFromQueue, false);
    // The texture still goes first, as its bucket 2 precedes 7, but within 7 the order of adding
    // holds: 408 before 406, the reverse of the bulk awake.
    EXPECT_EQ(AwakenedIDs(), (std::vector<int32_t>{410, 408, 406}));
    EXPECT_EQ(m_Awakened[0].second, kAwakeActivatedFromQueue);

    // With the check: each bucket's objects are checked before they awake.
    m_Awakened.clear();
    // The same queue is run again without refilling, so awaking leaves the entries in place.
    m_Queue.AwakeInOrder(kAwakeInstantiated, true);
    const AwakeFromLoadMode check = static_cast<AwakeFromLoadMode>(-1);
    // Both components of bucket 7 are checked before the first of them awakes, so an awake can
    // count on its whole bucket having been checked. The check doesn't run ahead for later
    // buckets.
    EXPECT_EQ(m_Awakened, (std::vector<std::pair<int32_t, AwakeFromLoadMode>>{{410, check},
                                                                            {410, kAwakeInstantiated},
                                                                            {408, check},
                                                                            {406, check},
                                                                            {408, kAwakeInstantiated},
                                                                            {406, kAwakeInstantiated}}));
}

TEST_F(LoadedObjectQueueTest, ScriptComponentsAwakeByExecutionOrderThenLargerIDFirst)
{
    FakeScriptingBridge scripting;
    ScopedScriptingBridge installed(scripting);
    // Scripts (assets) with orders -100 and 0.
    Queue(ClassIDs::ScriptAsset, 500);
    Queue(ClassIDs::ScriptAsset, 502);
    scripting.m_ExecutionOrder = {{500, -100}, {502, 0}};
    // Components: 510 and 516 run script 502 (order 0); 512 runs script 500
    // (order -100); 514's script is missing (order 0).
    for (int32_t id : {510, 512, 514, 516})
        Queue(ClassIDs::ScriptBehaviour, id);
    // Script 598 is in no order table and no object has that ID, which is how 514 gets its missing
    // script.
    scripting.m_ScriptOfComponent = {{510, 502}, {512, 500}, {514, 598}, {516, 502}};
    m_Queue.PublishObjects();

    m_Queue.AwakeInOrder(kAwakeInstantiated, false);
    // The two assets go first in the order they were added. Among the components 512 leads with
    // order -100; the other three tie at 0 and go by falling ID: 516, 514, 510.
    EXPECT_EQ(AwakenedIDs(), (std::vector<int32_t>{500, 502, 512, 516, 514, 510}));
}

TEST_F(LoadedObjectQueueTest, AnObjectDestroyedByAnEarlierAwakeIsSkipped)
{
    CountingPersistentManager persistence;
    ScopedPersistentManager installed(persistence);
    Queue(ClassIDs::Texture2D, 600);
    Queue(ClassIDs::Camera, 602);
    Queue(ClassIDs::BoxCollider, 604);
    m_Queue.PublishObjects();

    // The texture is in an earlier bucket than the camera, so the camera is gone before its turn
    // while the queue still lists it.
    m_DestroyOnAwakeOf = 600;
    m_DestroyTarget = 602;
    m_Queue.AwakeAllLoaded();
    EXPECT_EQ(AwakenedIDs(), (std::vector<int32_t>{600, 604}));
    // The awake resolves the ID again instead of using a kept pointer. A miss in the map falls
    // through to the persistent manager, here once.
    EXPECT_EQ(persistence.m_LoadedIDs, (std::vector<int32_t>{602})); // asked, nothing stored

    m_Awakened.clear();
    // Turned off so that the second run tests just the entry that was already dead when it began.
    m_DestroyOnAwakeOf = 0;
    m_Queue.AwakeInOrder(kAwakeInstantiated, true);
    // Each survivor shows up twice, for its check and its awake. The check pass has to skip 602 as
    // well.
    EXPECT_EQ(AwakenedIDs(), (std::vector<int32_t>{600, 600, 604, 604}));
}

TEST_F(LoadedObjectQueueTest, AClearedQueueIsEmptyAndWakesOnlyWhatIsAddedAfter)
{
    FakeScriptingBridge scripting;
    ScopedScriptingBridge installed(scripting);
    EXPECT_TRUE(m_Queue.IsEmpty());
    // Only the last bucket holds an entry: emptiness must look past the rest.
    Queue(ClassIDs::ScriptBehaviour, 700);
    EXPECT_FALSE(m_Queue.IsEmpty());
    m_Queue.PublishObjects();
    m_Queue.Clear();
    EXPECT_TRUE(m_Queue.IsEmpty());
    m_Queue.AwakeInOrder(kAwakeActivatedFromQueue, false);
    EXPECT_TRUE(m_Awakened.empty());

    // Some buckets had storage and some never did; both take new entries.
    Queue(ClassIDs::Texture2D, 702);
    Queue(ClassIDs::ScriptBehaviour, 704);
    m_Queue.PublishObjects();
    m_Queue.AwakeInOrder(kAwakeActivatedFromQueue, false);
    // 700 must not come back: its bucket was used before the clear, and a leftover entry would
    // show here and make the bucket size below 2.
    EXPECT_EQ(AwakenedIDs(), (std::vector<int32_t>{702, 704}));
    EXPECT_EQ(m_Queue.GetBucketSize(LoadedObjectQueue::kScriptBucket), 1u);
    m_Queue.Clear();
    EXPECT_EQ(m_Queue.GetBucketSize(LoadedObjectQueue::kScriptBucket), 0u);
}
} // namespace
} // namespace Nuvra::Testing
