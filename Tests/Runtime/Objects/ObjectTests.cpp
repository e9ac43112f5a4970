/*
 * Checks how objects get their IDs, how IDs lead back to objects, and what destruction undoes.
 * Most cases go through ProduceObject and DestroySingleObject and watch the global ID map from
 * outside; the ObjectIDMap and InstanceIDTable cases drive tables of their own with made-up
 * pointers instead. The runtime ID counter and the installed interfaces are global state, so the
 * fixture resets the counter around each of its tests and scoped installers restore the
 * interfaces. Tests destroy what they create, since the class searches compare against exact lists
 * of live objects.
 */
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/InstanceIDTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Tests/Runtime/Objects/ObjectFakes.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Passing ID 0 asks for a fresh runtime ID, whereas the tests that pass 40 or 60 choose the ID
// themselves.
Object* ProduceRuntimeObject(int32_t classID = ClassIDs::EditorExtension)
{
    return ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault);
}

// Each test starts from the counter's start-up value and the null seams.
class ObjectIdentity : public ::testing::Test
{
protected:
    void SetUp() override { SetRuntimeInstanceIDCounter(kFirstRuntimeInstanceIDCounter); }
    // Resetting afterwards as well keeps a counter left near the 32-bit minimum from stopping
    // object creation in tests outside this fixture.
    void TearDown() override { SetRuntimeInstanceIDCounter(kFirstRuntimeInstanceIDCounter); }
};

// The counter holds the last ID issued and is stepped before use: from -10 the first object gets
// -12, the next -14.
TEST_F(ObjectIdentity, RuntimeIDsStartAtMinus12AndStepByMinus2UntilTheCounterIsLowered)
{
    Object* first = ProduceRuntimeObject();
    Object* second = ProduceRuntimeObject();
    EXPECT_EQ(first->GetInstanceID(), -12);
    EXPECT_EQ(second->GetInstanceID(), -14);
    EXPECT_EQ(AllocateRuntimeInstanceID(), -16); // scene handles share the counter

    // Lowering moves the counter to -10000, so the next step issues -10002. By the second call it
    // stands at -10002, already past that mark, and the sequence simply goes on to -10004.
    LowerRuntimeInstanceIDCounter();
    Object* third = ProduceRuntimeObject();
    EXPECT_EQ(third->GetInstanceID(), -10002);
    // Once below the threshold, lowering again changes nothing.
    LowerRuntimeInstanceIDCounter();
    Object* fourth = ProduceRuntimeObject();
    EXPECT_EQ(fourth->GetInstanceID(), -10004);

    for (Object* object : {first, second, third, fourth})
        DestroySingleObject(object);
}

TEST_F(ObjectIdentity, NoIDIsIssuedOnceTheCounterWouldLeaveThe32BitRange)
{
    // A wrapped counter would hand out positive IDs, aliasing stored objects.
    ConsoleCapture console;
    LogCapture log;
    // From the minimum another step of -2 cannot be represented. Both ways of getting an ID must
    // then fail, with null and 0, log one error each and leave the counter where it was.
    SetRuntimeInstanceIDCounter(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ProduceRuntimeObject(), nullptr);
    EXPECT_EQ(AllocateRuntimeInstanceID(), 0);
    EXPECT_EQ(GetRuntimeInstanceIDCounter(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(log.Entries().size(), 2u);

    // One step above the end, the subtraction lands exactly on the 32-bit minimum. That is still a
    // valid ID, so the limit must not refuse it.
    SetRuntimeInstanceIDCounter(std::numeric_limits<int32_t>::min() + 2);
    Object* last = ProduceRuntimeObject();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetInstanceID(), std::numeric_limits<int32_t>::min());
    DestroySingleObject(last);
}

TEST_F(ObjectIdentity, ResolveAsksThePersistentManagerOnlyForUnknownPositiveIDs)
{
    CountingPersistentManager persistence;
    ScopedPersistentManager installed(persistence);
    // Creation with the non-main-thread flag leaves the object out of the ID map, which is why 40
    // is unknown below until the fake serves it.
    Object* stored = ProduceObject(ClassIDs::EditorExtension, 40, kMemBaseObject, kCreateObjectFromNonMainThread);
    persistence.m_Stored[40] = stored;
    Object* live = ProduceRuntimeObject();

    EXPECT_EQ(ResolveInstanceId(0), nullptr);
    EXPECT_EQ(ResolveInstanceId(-500), nullptr); // a runtime object that is gone
    EXPECT_EQ(ResolveInstanceId(live->GetInstanceID()), live);
    // Zero, a dead negative ID and a live object were all answered without a load. Only stored
    // objects have positive IDs, so a missing negative one cannot be loaded back.
    EXPECT_TRUE(persistence.m_LoadedIDs.empty());

    EXPECT_EQ(ResolveInstanceId(40), stored); // not in the map: loaded
    EXPECT_EQ(ResolveInstanceId(42), nullptr);
    EXPECT_EQ(persistence.m_LoadedIDs, (std::vector<int32_t>{40, 42}));

    // The loading thread's path never starts a load.
    persistence.m_Pending[44] = stored;
    // The fake hands out the object with ID 40 under 44, so a match shows that the pending
    // look-up's answer is passed on as it is.
    EXPECT_EQ(DereferenceFromLoadingThread(44, kDereferenceFromLoadingThread), stored);
    EXPECT_EQ(DereferenceFromLoadingThread(live->GetInstanceID(), kDereferenceFromLoadingThread), live);
    // The live object was found in the map first, so 44 is the only ID that reached the pending
    // look-up.
    EXPECT_EQ(persistence.m_PendingLookups, (std::vector<int32_t>{44}));
    EXPECT_EQ(persistence.m_LoadedIDs.size(), 2u);

    EXPECT_TRUE(IsObjectLoadedOrAvailable(live->GetInstanceID()));
    // 40 is still absent from the map after being loaded, since the fake does not register it; the
    // answer comes from IsObjectAvailable.
    EXPECT_TRUE(IsObjectLoadedOrAvailable(40));
    EXPECT_FALSE(IsObjectLoadedOrAvailable(46));

    DestroySingleObject(live);
    DeleteObjectMemory(stored); // never registered
}

TEST_F(ObjectIdentity, TheFirstObjectInsertedUnderAnIDKeepsIt)
{
    Object* first = ProduceObject(ClassIDs::EditorExtension, 60, kMemBaseObject, kCreateObjectDefault);
    // The second object is created and carries ID 60 as well, but the map refuses it, so only a
    // direct pointer reaches it.
    Object* second = ProduceObject(ClassIDs::EditorExtension, 60, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(ResolveInstanceId(60), first);

    // Destroying the refused object must not take the holder's entry along.
    DestroySingleObject(second);
    EXPECT_EQ(ResolveInstanceId(60), first);
    DestroySingleObject(first);
    EXPECT_EQ(FindInObjectIDMap(60), nullptr);
}

TEST(ObjectIDMap, StartsWith131072BucketsAndGrowsBeforePassingHalfFull)
{
    ObjectIDMap engineSized;
    EXPECT_EQ(engineSized.GetBucketCount(), 131072u);

    // A requested size of 0 gives the minimum of 32 buckets. Sixteen entries are exactly half of
    // that, and the 17th, key 34, doubles the table to 64.
    ObjectIDMap map(0);
    ASSERT_EQ(map.GetBucketCount(), 32u);
    for (int32_t i = 1; i <= 16; ++i)
        map.Insert(i * 2, nullptr);
    EXPECT_EQ(map.GetBucketCount(), 32u); // exactly half full
    map.Insert(34, nullptr);
    EXPECT_EQ(map.GetBucketCount(), 64u);
}

TEST(ObjectIDMap, ShrinksAtTheNextInsertAfterErasuresButNeverBelow32Buckets)
{
    ObjectIDMap map(0);
    for (int32_t i = 1; i <= 200; ++i)
        map.Insert(i * 2, nullptr);
    const size_t grown = map.GetBucketCount();
    // Doubling happens at the 17th, 33rd, 65th and 129th insert, giving 64, 128, 256 and 512
    // buckets; 200 entries stay below half of 512.
    ASSERT_EQ(grown, 512u);
    // 103 live of 512 is still a fifth: nothing shrinks.
    for (int32_t i = 1; i <= 97; ++i)
        map.Erase(i * 2);
    map.Insert(1000, nullptr);
    EXPECT_EQ(map.GetBucketCount(), grown);

    // Erasures alone do not shrink; the next insert does, down to 32 at most.
    for (int32_t i = 98; i <= 200; ++i)
        map.Erase(i * 2);
    map.Erase(1000);
    EXPECT_EQ(map.GetBucketCount(), grown);
    // The map is empty here but still has 512 buckets. This one insert takes it straight to the
    // minimum rather than halving it step by step.
    map.Insert(2000, nullptr);
    EXPECT_EQ(map.GetBucketCount(), 32u);
    EXPECT_EQ(map.GetCount(), 1u);

    // The sentinel keys never enter.
    EXPECT_FALSE(map.Insert(kObjectIDMapEmptyKey, nullptr));
    EXPECT_FALSE(map.Insert(kObjectIDMapDeletedKey, nullptr));
    EXPECT_EQ(map.Find(kObjectIDMapDeletedKey), nullptr);
}

TEST(ObjectIDMap, ErasingOnlyAHoldersEntryLeavesTheBucketsAsErasingByIDDoes)
{
    // Unsorted class searches hand out the bucket order, so the one-probe
    // erase must leave exactly the buckets the erase by ID leaves.
    ObjectIDMap byID(0);
    ObjectIDMap byHolder(0);
    // Makes distinct, non-null, 16-byte aligned addresses that are only compared and never
    // dereferenced.
    const auto fake = [](int i) { return reinterpret_cast<Object*>(static_cast<uintptr_t>(i + 1) * 16); };
    // Produces the IDs the runtime would issue: id(0) is -12 and id(1) is -14, so keys collide as
    // they would in real use.
    const auto id = [](int i) { return kFirstRuntimeInstanceIDCounter - kRuntimeInstanceIDStep * (i + 1); };
    for (int i = 0; i < 200; ++i)
    {
        byID.Insert(id(i), fake(i));
        byHolder.Insert(id(i), fake(i));
    }
    // Erasures leave deleted buckets that later inserts reuse; the last
    // insert after mass erasure shrinks both.
    for (int i = 0; i < 200; i += 3)
    {
        byID.Erase(id(i));
        EXPECT_TRUE(byHolder.EraseIfHolds(id(i), fake(i)));
    }
    for (int i = 200; i < 260; ++i)
    {
        byID.Insert(id(i), fake(i));
        byHolder.Insert(id(i), fake(i));
    }
    // Takes out indices 1, 4, ... 259, from the first batch and from the 60 added later. None is a
    // multiple of three, so each is still present and every erase must succeed.
    for (int i = 1; i < 260; i += 3)
    {
        byID.Erase(id(i));
        EXPECT_TRUE(byHolder.EraseIfHolds(id(i), fake(i)));
    }
    byID.Insert(id(300), fake(300));
    byHolder.Insert(id(300), fake(300));

    using Entries = std::vector<std::pair<int32_t, Object*>>;
    // Comparing vectors checks the order of iteration too, so the same entries in different
    // buckets would fail.
    EXPECT_EQ(Entries(byHolder.begin(), byHolder.end()), Entries(byID.begin(), byID.end()));
    EXPECT_EQ(byHolder.GetBucketCount(), byID.GetBucketCount());

    // Another object under the ID, an absent ID and the sentinels erase
    // nothing.
    EXPECT_FALSE(byHolder.EraseIfHolds(id(2), fake(3)));
    EXPECT_EQ(byHolder.Find(id(2)), fake(2));
    EXPECT_FALSE(byHolder.EraseIfHolds(id(0), fake(0)));
    EXPECT_FALSE(byHolder.EraseIfHolds(kObjectIDMapDeletedKey, nullptr));
    byHolder.Erase(id(0));
    EXPECT_TRUE(byHolder.EraseIfHolds(id(2), fake(2)));
    EXPECT_EQ(byHolder.Find(id(2)), nullptr);
}

// The per-class lists' table against an ordered map: churn up to half full
// in small tables makes runs that collide and wrap past the last slot; then
// a long run of runtime IDs grows the table and erasing it shrinks it again.
TEST(InstanceIDTable, HoldsWhatAnOrderedMapHoldsThroughChurnGrowthAndShrinking)
{
    InstanceIDTable table(kMemTempAlloc);
    std::map<int32_t, Object*> expected;
    const auto fake = [](int32_t id, int variant)
    {
        // Packs ID and variant into one address, so the same ID can have two different holders: ID
        // 2 gives 160 for variant 1 and 176 for variant 2.
        return reinterpret_cast<Object*>(
            (static_cast<uintptr_t>(static_cast<uint32_t>(id)) * 4 + variant + 1) * 16);
    };
    const auto expectSame = [&](int step)
    {
        std::map<int32_t, Object*> held;
        // An ID visited twice fails at the emplace. The comparison below would miss it, because
        // the map keeps only the first.
        table.ForEach([&](int32_t id, Object* object)
                      { EXPECT_TRUE(held.emplace(id, object).second) << id; });
        ASSERT_EQ(held, expected) << "after step " << step;
        ASSERT_EQ(table.GetCount(), expected.size());
    };

    // The fixed seed repeats the same sequence on every run, so the step number in a failure
    // message can be reached again.
    std::mt19937 random(276);
    for (int step = 0; step < 4000; ++step)
    {
        // Yields even IDs from -400 to 398, zero included. With only 400 values over 4000 steps,
        // the same IDs are inserted, erased and inserted again many times.
        const int32_t id = 2 * (static_cast<int32_t>(random() % 400) - 200);
        const bool present = expected.count(id) != 0;
        switch (random() % 4)
        {
        case 0:
        case 1:
            // A second insert of an ID keeps the first object.
            EXPECT_EQ(table.Insert(id, fake(id, 1)), id != 0 && !present);
            if (id != 0 && !present)
                expected.emplace(id, fake(id, 1));
            break;
        case 2:
            // Only the holder's own entry is erased.
            EXPECT_FALSE(table.Erase(id, fake(id, 2)));
            EXPECT_EQ(table.Erase(id, fake(id, 1)), present);
            expected.erase(id);
            break;
        default:
            // The subscript is evaluated only when the ID is present; otherwise it would add a
            // null entry to the expected map.
            EXPECT_EQ(table.Find(id), present ? expected[id] : nullptr);
            break;
        }
        expectSame(step);
    }
    EXPECT_EQ(table.Find(0), nullptr);

    // Loops over a copy, because erasing the current element from the map being walked would
    // invalidate the iterator.
    for (const auto& [id, object] : std::map<int32_t, Object*>(expected))
    {
        EXPECT_TRUE(table.Erase(id, object));
        expected.erase(id);
    }
    constexpr int kRun = 1000;
    for (int i = 0; i < kRun; ++i)
    {
        const int32_t id = kFirstRuntimeInstanceIDCounter - kRuntimeInstanceIDStep * (i + 1);
        ASSERT_TRUE(table.Insert(id, fake(id, 0)));
        expected.emplace(id, fake(id, 0));
    }
    // Negative step numbers mark the checks made outside the random churn.
    expectSame(-1);
    // 1000 entries at no more than half full need at least 2000 slots, and the next power of two
    // is 2048.
    EXPECT_EQ(table.GetSlotCount(), 2048u); // never past half full
    for (int i = 0; i < kRun - 3; ++i)
    {
        const int32_t id = kFirstRuntimeInstanceIDCounter - kRuntimeInstanceIDStep * (i + 1);
        ASSERT_TRUE(table.Erase(id, fake(id, 0)));
        expected.erase(id);
    }
    expectSame(-2);
    // Three entries remain and no insert followed the erasures, so this table shrinks while
    // erasing, unlike ObjectIDMap, which waits for its next insert.
    EXPECT_EQ(table.GetSlotCount(), InstanceIDTable::kMinSlots);
}

TEST_F(ObjectIdentity, FlagsWordKeepsLabelHideFlagsPersistentBitAndClassID)
{
    struct Case
    {
        MemLabel m_Label;
        uint32_t m_HideFlags;
        bool m_Persistent;
        uint32_t m_ExpectedWord;
    };
    // The word holds the label in its low bits, hide flags from bit 14, the persistent bit at 20
    // and the class ID from bit 21. In the second case 0x47 must be cut to 7: its bit 6 would
    // otherwise land on bit 20 and mark the object persistent.
    const Case cases[] = {
        {kMemBaseObject, 0, false, 50u | (18u << 21)},
        {kMemBaseObject, 0x47, false, 50u | (7u << 14) | (18u << 21)}, // hide flags keep 6 bits
        {kMemManager, 0x3F, true, 12u | (0x3Fu << 14) | (1u << 20) | (18u << 21)},
        {kMemSTL, 4, true, 65u | (4u << 14) | (1u << 20) | (18u << 21)},
    };
    for (const Case& c : cases)
    {
        Object* object = ProduceObject(ClassIDs::EditorExtension, 0, c.m_Label, kCreateObjectDefault);
        object->SetHideFlags(c.m_HideFlags);
        object->SetIsPersistent(c.m_Persistent);
        EXPECT_EQ(object->GetFlagsWord(), c.m_ExpectedWord);
        EXPECT_EQ(object->GetMemoryLabel(), c.m_Label);
        EXPECT_EQ(object->GetHideFlags(), c.m_HideFlags & 0x3F);
        // Destroying a persistent object notifies the persistent manager, and this test installs
        // no fake to receive that, so the bit is cleared first.
        object->SetIsPersistent(false);
        DestroySingleObject(object); // freed with its own label
    }
    Object* transform = ProduceRuntimeObject(ClassIDs::Transform);
    EXPECT_EQ(transform->GetClassIDFromFlags(), 4);
    EXPECT_STREQ(GetClassNameOfObject(*transform), "Transform");
    DestroySingleObject(transform);
}

TEST_F(ObjectIdentity, FindAllObjectsOfClassIncludesDerivedClassesAndSortsTheWholeOutput)
{
    Object* storedTransform = ProduceObject(ClassIDs::Transform, 70, kMemBaseObject, kCreateObjectDefault);
    Object* rectTransform = ProduceRuntimeObject(ClassIDs::RectTransform);
    Object* gameObject = ProduceRuntimeObject(ClassIDs::GameObject);
    Object* transform = ProduceRuntimeObject(ClassIDs::Transform);

    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.push_back(5); // held before: sorted with the rest
    FindAllObjectIDsOfClass(ClassIDs::Component, ids, true);
    // The runtime objects got -12, -14 and -16 in order of creation. The GameObject's -14 is left
    // out because it is no Component, which gives -16, -12, 5, 70.
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()),
              (std::vector<int32_t>{transform->GetInstanceID(), rectTransform->GetInstanceID(), 5, 70}));

    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Transform, objects, true);
    EXPECT_EQ(std::vector<Object*>(objects.begin(), objects.end()),
              (std::vector<Object*>{transform, rectTransform, storedTransform}));

    for (Object* object : {storedTransform, rectTransform, gameObject, transform})
        DestroySingleObject(object);
}

TEST_F(ObjectIdentity, ClassSearchesSeeEveryInsertAndEraseWhateverTheOrderOfCreation)
{
    // Classes made interleaved, a stored and a loaded object, an ID refused
    // to a second object, and destroyed objects between the live ones.
    Object* stored = ProduceObject(ClassIDs::Transform, 80, kMemBaseObject, kCreateObjectDefault);
    Object* refused = ProduceObject(ClassIDs::GameObject, 80, kMemBaseObject, kCreateObjectDefault);
    Object* loaded =
        ProduceObject(ClassIDs::RectTransform, 82, kMemBaseObject, kCreateObjectFromNonMainThread);
    {
        // RegisterLoadedObject enters the object that creation left out of the map, and it is
        // called with the map's lock held.
        ObjectIDMapLock lock;
        RegisterLoadedObject(loaded);
    }
    std::vector<Object*> made;
    for (int i = 0; i < 12; ++i)
    {
        const int32_t classes[] = {ClassIDs::GameObject, ClassIDs::Transform, ClassIDs::EditorExtension,
                                   ClassIDs::RectTransform};
        // made[i] has ID -12 - 2 * i, so a higher index means a lower ID and the ascending lists
        // below run backwards through the vector.
        made.push_back(ProduceRuntimeObject(classes[i % 4]));
    }
    // IDs -12 (GameObject), -14 (Transform), -16, -18 (RectTransform), -20, ...
    for (int gone : {1, 4, 7, 11})
        DestroySingleObject(made[gone]);
    DestroySingleObject(refused); // leaves the holder of ID 80 in place

    struct Case
    {
        int32_t m_ClassID;
        std::vector<Object*> m_Ascending;
    };
    // Transform also lists made[3] and loaded, which are RectTransforms, while GameObject must not
    // list the refused object that shared ID 80.
    const Case cases[] = {
        {ClassIDs::Transform, {made[9], made[5], made[3], stored, loaded}},
        {ClassIDs::RectTransform, {made[3], loaded}},
        {ClassIDs::GameObject, {made[8], made[0]}},
        {ClassIDs::Object,
         {made[10], made[9], made[8], made[6], made[5], made[3], made[2], made[0], stored, loaded}},
        {ClassIDs::Camera, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_ClassID);
        dynamic_array<Object*> sorted(kMemTempAlloc);
        FindAllObjectsOfClass(c.m_ClassID, sorted, true);
        EXPECT_EQ(std::vector<Object*>(sorted.begin(), sorted.end()), c.m_Ascending);

        dynamic_array<int32_t> ids(kMemTempAlloc);
        FindAllObjectIDsOfClass(c.m_ClassID, ids, true);
        std::vector<int32_t> expectedIDs;
        for (Object* object : c.m_Ascending)
            expectedIDs.push_back(object->GetInstanceID());
        EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()), expectedIDs);

        // The unsorted walk and the any-order search hold the same objects.
        for (bool anyOrder : {false, true})
        {
            dynamic_array<Object*> found(kMemTempAlloc);
            if (anyOrder)
                FindAllObjectsOfClassInAnyOrder(c.m_ClassID, found);
            else
                FindAllObjectsOfClass(c.m_ClassID, found, false);
            std::vector<Object*> asSet(found.begin(), found.end());
            // These two searches promise no order, so the result is sorted by ID before the
            // comparison; a missing or repeated object still shows.
            std::sort(asSet.begin(), asSet.end(),
                      [](Object* a, Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
            EXPECT_EQ(asSet, c.m_Ascending);
        }
    }

    // Once destroyed, none of them is found any more.
    std::vector<int32_t> ours;
    // The Object case lists every survivor, so this loop also cleans up for the whole test. Each
    // ID is saved before its object is destroyed, as it cannot be read afterwards.
    for (Object* object : cases[3].m_Ascending)
    {
        ours.push_back(object->GetInstanceID());
        DestroySingleObject(object);
    }
    dynamic_array<int32_t> left(kMemTempAlloc);
    FindAllObjectIDsOfClass(ClassIDs::Object, left, true);
    for (int32_t id : left)
        EXPECT_EQ(std::find(ours.begin(), ours.end(), id), ours.end()) << id;
}

TEST_F(ObjectIdentity, DestructionTellsThePersistentManagerAndReleasesTheWrapper)
{
    CountingPersistentManager persistence;
    ScopedPersistentManager installedPersistence(persistence);
    FakeScriptingBridge scripting;
    ScopedScriptingBridge installedScripting(scripting);
    // A made-up address is enough, since the fake bridge records wrappers without dereferencing
    // them.
    auto* wrapper = reinterpret_cast<ScriptingObjectPtr>(uintptr_t{0x1000});

    Object* persistent = ProduceObject(ClassIDs::EditorExtension, 80, kMemBaseObject, kCreateObjectDefault);
    persistent->SetIsPersistent(true);
    persistent->SetCachedScriptingObject(wrapper);
    EXPECT_EQ(persistent->GetScriptingHandle(), 100u);
    DestroySingleObject(persistent);
    EXPECT_EQ(persistence.m_Unpersisted, (std::vector<std::pair<int32_t, bool>>{{80, true}}));
    EXPECT_EQ(ResolveInstanceId(80), nullptr);
    // The wrapper keeps its ID and no longer points at the native object.
    EXPECT_TRUE(scripting.m_WrapperInstanceIDs.empty());
    // The single entry is the null written at destruction; attaching the wrapper did not set its
    // pointer through the bridge.
    EXPECT_EQ(scripting.m_WrapperCachedPtrs,
              (std::vector<std::pair<ScriptingObjectPtr, Object*>>{{wrapper, nullptr}}));
    EXPECT_EQ(scripting.m_FreedHandles, (std::vector<ScriptingGCHandle>{100}));

    // A runtime object is not persistent: no notice.
    persistence.m_Unpersisted.clear();
    DestroySingleObject(ProduceRuntimeObject());
    DestroySingleObject(nullptr);
    EXPECT_TRUE(persistence.m_Unpersisted.empty());

    // By ID: only the mapping is dropped, then the live object goes.
    Object* byID = ProduceObject(ClassIDs::EditorExtension, 82, kMemBaseObject, kCreateObjectDefault);
    byID->SetIsPersistent(true);
    // The second value tells the two paths apart: false here, true for DestroySingleObject above.
    // With only one entry recorded, removing the live object sent no second notice.
    DestroyObjectByInstanceID(82);
    EXPECT_EQ(persistence.m_Unpersisted, (std::vector<std::pair<int32_t, bool>>{{82, false}}));
    EXPECT_EQ(ResolveInstanceId(82), nullptr);
}

TEST_F(ObjectIdentity, ReferencesCastToTheirClassAndImmediateOnesMayCreateTheirTarget)
{
    CountingPersistentManager persistence;
    ScopedPersistentManager installed(persistence);
    // The variable named transform holds a BoxCollider and gameObject a Camera, which is what
    // makes the cast below succeed for one and fail for the other.
    Object* transform = ProduceRuntimeObject(ClassIDs::BoxCollider);
    Object* gameObject = ProduceRuntimeObject(ClassIDs::Camera);

    PPtr<StandInBoxCollider> toTransform = PPtr<StandInBoxCollider>::FromInstanceID(transform->GetInstanceID());
    EXPECT_EQ(toTransform.Dereference(), transform);
    PPtr<StandInBoxCollider> wrongClass = PPtr<StandInBoxCollider>::FromInstanceID(gameObject->GetInstanceID());
    EXPECT_EQ(wrongClass.Dereference(), nullptr);
    PPtr<Object> asObject = toTransform;
    EXPECT_EQ(asObject.Dereference(), transform);

    ImmediatePtr<Object> immediate;
    immediate.SetInstanceID(transform->GetInstanceID(), 0);
    EXPECT_EQ(immediate.Get(), transform);
    // With this flag, setting the ID asks for the target at once through FindOrCreateObject,
    // before any Get. The earlier call with flags 0 made no such request, so 90 stands alone.
    immediate.SetInstanceID(90, kTransferResolveImmediately);
    EXPECT_EQ(persistence.m_FindOrCreateIDs, (std::vector<int32_t>{90}));
    EXPECT_TRUE(persistence.m_LoadedIDs.empty());

    // Starting from -1 shows that both outputs are written. The fake would report file 1, so a
    // file ID of 0 means that ID 0 is answered without asking the manager.
    int32_t fileID = -1;
    int64_t pathID = -1;
    InstanceIDToLocalFileAndPathID(0, fileID, pathID);
    EXPECT_EQ(fileID, 0);
    EXPECT_EQ(pathID, 0);
    EXPECT_EQ(LocalFileAndPathIDToInstanceID(0, 0), 0);

    DestroySingleObject(transform);
    DestroySingleObject(gameObject);
    // The reference stores an ID rather than a pointer, so after the destruction it finds nothing
    // and gives null instead of a dangling address.
    EXPECT_EQ(toTransform.Dereference(), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
