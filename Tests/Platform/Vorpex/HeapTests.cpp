#include "Platform/Vorpex/GCStress.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/SmallObjectBatches.h"
#include "Platform/Vorpex/Vorpex.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Tests/Platform/Vorpex/CleanCollection.h"
#include "Tests/Platform/Vorpex/TestClasses.h"

#include <gc/gc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace VorpexTests;

// The collector scans stacks conservatively: a pointer left in the test's
// own frame (gtest's EXPECT macros keep their operands there) would keep an
// object alive. So objects that must become unreachable are only ever
// touched in helper frames that have returned, the test frame holds handle
// numbers and booleans, and the stack below it is overwritten before each
// collection.
__attribute__((noinline)) uint32_t NewObjectBehindHandle(Vorpex::GCHandleKind kind)
{
    return Vorpex::GCHandleNew(Vorpex::New<TestNode>(), kind);
}

__attribute__((noinline)) uint32_t WeakHandleToTargetOf(uint32_t handle)
{
    return ScriptingGCHandleNewWeak(ScriptingGCHandleTarget(handle));
}

__attribute__((noinline)) bool HoldsLiveNode(uint32_t handle)
{
    ScriptingObjectPtr target = ScriptingGCHandleTarget(handle);
    return target != nullptr && ScriptingObjectClass(target) == TestNode::VorpexClass();
}

TEST(GCHandles, ObjectHeldOnlyByAHandleSurvivesAndIsCollectedOnceFreed)
{
    const uint32_t strong = NewObjectBehindHandle(Vorpex::GCHandleKind::kStrong);
    // A weak handle to the same object tells whether it is still alive.
    const uint32_t weak = WeakHandleToTargetOf(strong);
    CollectFromCleanStack();
    EXPECT_TRUE(HoldsLiveNode(strong));
    EXPECT_TRUE(HoldsLiveNode(weak));

    ScriptingGCHandleFree(strong);
    CollectFromCleanStack();
    EXPECT_FALSE(HoldsLiveNode(weak));
    ScriptingGCHandleFree(weak);
}

TEST(GCHandles, StaleAndNeverIssuedHandlesTargetNull)
{
    EXPECT_EQ(ScriptingGCHandleTarget(0), nullptr);
    EXPECT_EQ(ScriptingGCHandleTarget(0xFFFFFFFFu), nullptr);
    ScriptingObjectPtr first = ScriptingStringNew("first");
    const uint32_t handle = ScriptingGCHandleNewPinned(first);
    ScriptingGCHandleFree(handle);
    EXPECT_EQ(ScriptingGCHandleTarget(handle), nullptr);
    // The slot is reused with a new generation: the old value stays dead.
    ScriptingObjectPtr second = ScriptingStringNew("second");
    const uint32_t reused = ScriptingGCHandleNewPinned(second);
    EXPECT_NE(reused, handle);
    EXPECT_EQ(ScriptingGCHandleTarget(handle), nullptr);
    EXPECT_EQ(ScriptingGCHandleTarget(reused), second);
    // Freeing a stale handle twice leaves the live one alone.
    ScriptingGCHandleFree(handle);
    EXPECT_EQ(ScriptingGCHandleTarget(reused), second);
    ScriptingGCHandleFree(reused);
}

using ObjectVector = Vorpex::GCVector<System::Object*>;

__attribute__((noinline)) uint32_t AppendNodeAndWatchIt(ObjectVector& vector)
{
    vector.push_back(Vorpex::New<TestNode>());
    return ScriptingGCHandleNewWeak(vector.back());
}

TEST(GCVector, KeepsItsReferencesAliveInNativeMemory)
{
    // The vector itself in plain engine memory: only its buffer is traced.
    ObjectVector* held = NUVRA_NEW(ObjectVector, kMemDefault)();
    const uint32_t weak = AppendNodeAndWatchIt(*held);
    CollectFromCleanStack();
    EXPECT_TRUE(HoldsLiveNode(weak));
    held->clear();
    held->shrink_to_fit();
    CollectFromCleanStack();
    EXPECT_FALSE(HoldsLiveNode(weak));
    ScriptingGCHandleFree(weak);
    NUVRA_DELETE(held, kMemDefault);
}

// Static data is a root wherever the compiler puts it: zero-initialised, or
// initialised beside other values and addresses. The sanitizer build links
// some programs with the sanitizers' own records gathered into a range the
// collector leaves out; a static of the program's own must never land there.
// A compound literal is a static the compiler names for itself, in the same
// form as clang names its check records (".compoundliteral" beside
// ".L__unnamed_N"), so a gathering pattern one step too wide takes it.
struct StaticHolder
{
    int32_t m_Tag;
    const char* m_Name;
    System::Object* m_Object;
};
StaticHolder s_InitialisedHolder = {7, "initialised", nullptr};
System::Object* s_ZeroedHolder = nullptr;
StaticHolder* s_LiteralHolder = (StaticHolder[]){{7, "compound literal", nullptr}};
System::Object** s_ZeroedLiteral = (System::Object*[]){nullptr};

__attribute__((noinline)) uint32_t PutNodeInto(System::Object** slot)
{
    *slot = Vorpex::New<TestNode>();
    return ScriptingGCHandleNewWeak(*slot);
}

TEST(StaticRoots, AnObjectHeldOnlyByStaticDataSurvivesUntilTheStaticLetsGo)
{
    struct Case
    {
        const char* m_Name;
        System::Object** m_Slot;
    };
    const Case cases[] = {
        {"initialised beside other values", &s_InitialisedHolder.m_Object},
        {"zero-initialised", &s_ZeroedHolder},
        {"an initialised compound literal", &s_LiteralHolder->m_Object},
        {"a zero-initialised compound literal", &s_ZeroedLiteral[0]},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_Name);
        const uint32_t weak = PutNodeInto(testCase.m_Slot);
        CollectFromCleanStack();
        EXPECT_TRUE(HoldsLiveNode(weak));
        *testCase.m_Slot = nullptr;
        CollectFromCleanStack();
        EXPECT_FALSE(HoldsLiveNode(weak));
        ScriptingGCHandleFree(weak);
    }
}

struct Found
{
    std::vector<System::Object*> m_Objects;
    int m_Batches = 0;
};

void Collect(System::Object** objects, int count, void* userData)
{
    auto* found = static_cast<Found*>(userData);
    found->m_Objects.insert(found->m_Objects.end(), objects, objects + count);
    ++found->m_Batches;
}

int s_WorldStops = 0;
int s_WorldStarts = 0;

TEST(Liveness, ReportsReachableObjectsOfTheFilterClassInBatches)
{
    // root -> child (array) -> three bases; root -> next (derived); an
    // unrelated object only behind a handle is not reported.
    auto* root = Vorpex::New<TestNode>();
    root->m_Children = Vorpex::NewArray<System::Object*>(3);
    std::vector<System::Object*> expected;
    for (int i = 0; i < 3; ++i)
    {
        (*root->m_Children)[i] = Vorpex::New<TestBase>();
        expected.push_back((*root->m_Children)[i]);
    }
    auto* next = Vorpex::New<TestNode>();
    root->m_Next = next;
    next->m_Next = Vorpex::New<TestDerived>();
    expected.push_back(next->m_Next);
    const uint32_t handle = ScriptingGCHandleNewPinned(Vorpex::New<TestBase>());

    Found found;
    s_WorldStops = s_WorldStarts = 0;
    Vorpex::LivenessWalk* walk = ScriptingLivenessBegin(TestBase::VorpexClass(), 2, &Collect, &found,
                                                        [] { ++s_WorldStops; }, [] { ++s_WorldStarts; });
    ScriptingLivenessFromRoot(walk, root);
    ScriptingLivenessFromRoot(walk, root); // a second root reaching the same objects adds nothing
    ScriptingLivenessEnd(walk);

    std::sort(found.m_Objects.begin(), found.m_Objects.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found.m_Objects, expected);
    EXPECT_EQ(found.m_Batches, 2);
    EXPECT_EQ(s_WorldStops, 1);
    EXPECT_EQ(s_WorldStarts, 1);
    ScriptingGCHandleFree(handle);
}

TEST(Liveness, RegisteredStaticFieldsAreRoots)
{
    auto* holder = Vorpex::New<TestNode>();
    holder->m_Next = Vorpex::New<TestDerived>();
    TestDerived::s_Shared = holder;
    Found found;
    Vorpex::LivenessWalk* walk = ScriptingLivenessBegin(TestDerived::VorpexClass(), 100, &Collect, &found, nullptr, nullptr);
    ScriptingLivenessFromStatics(walk);
    ScriptingLivenessEnd(walk);
    TestDerived::s_Shared = nullptr;
    EXPECT_EQ(found.m_Objects, std::vector<System::Object*>{holder->m_Next});
}

// Small scanned objects come from per-thread batches, refilled when empty:
// each size around the batch buckets' edges, and sizes past the largest
// bucket, over enough allocations to refill every bucket several times.
TEST(SmallObjectBatches, EverySizeComesClearedAndNoTwoAllocationsOverlap)
{
    Vorpex::InitializeCollector();
    const size_t sizes[] = {1, 8, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 79, 80, 95, 96, 97, 200};
    constexpr int kPerSize = 600;
    for (size_t size : sizes)
    {
        // Held in traced memory, so a collection in between cannot hand the
        // same memory out again.
        ObjectVector held;
        held.reserve(kPerSize);
        for (int i = 0; i < kPerSize; ++i)
        {
            auto* bytes = static_cast<unsigned char*>(Vorpex::AllocateManagedMemory(size, true));
            ASSERT_NE(bytes, nullptr);
            const bool cleared = std::all_of(bytes, bytes + size, [](unsigned char byte) { return byte == 0; });
            ASSERT_TRUE(cleared) << "allocation " << i << " of " << size << " bytes";
            std::memset(bytes, (i % 251) + 1, size);
            held.push_back(reinterpret_cast<System::Object*>(bytes));
        }
        for (int i = 0; i < kPerSize; ++i)
        {
            const auto* bytes = reinterpret_cast<const unsigned char*>(held[i]);
            const unsigned char mark = static_cast<unsigned char>((i % 251) + 1);
            const bool intact = std::all_of(bytes, bytes + size, [mark](unsigned char byte) { return byte == mark; });
            ASSERT_TRUE(intact) << "allocation " << i << " of " << size << " bytes was overwritten";
        }
    }
}

// Fills batches of boxes' size, keeping every third object alive; made in
// a frame that has returned, so that only the kept ones survive the next
// collection and the blocks they sit in come back as lists with gaps.
__attribute__((noinline)) void AllocateKeepingEveryThird(ObjectVector& kept, int count, unsigned char mark)
{
    for (int i = 0; i < count; ++i)
    {
        void* memory = Vorpex::AllocateManagedMemory(20, true);
        if (i % 3 == 0)
        {
            std::memset(memory, mark, 20);
            kept.push_back(static_cast<System::Object*>(memory));
        }
    }
}

// The inline take walks a batch by address inside the runs the collector
// links object after object, and leaves the rest to the full entry point.
// After a collection the batches come swept around live objects: an inline
// take that stepped past its run would hand out one of those, or one twice.
TEST(SmallObjectBatches, InlineTakesStayInsideTheListAcrossGapsAndCollections)
{
    Vorpex::InitializeCollector();
    // The stress mode sends every take to the full entry point: off here.
    const uint32_t interval = Vorpex::GetGCStressInterval();
    Vorpex::SetGCStressInterval(0);
    constexpr unsigned char kKeptMark = 0xA5;
    constexpr int kCount = 3000;
    ObjectVector kept;
    kept.reserve(kCount);
    AllocateKeepingEveryThird(kept, kCount, kKeptMark);
    CollectFromCleanStack();

    std::set<const void*> handedOut(kept.begin(), kept.end());
    ObjectVector taken;
    taken.reserve(kCount);
    int inlineTakes = 0;
    for (int i = 0; i < kCount; ++i)
    {
        void* memory = Vorpex::TryTakeBatchedMemory<20>();
        if (memory != nullptr)
            ++inlineTakes;
        else
            memory = Vorpex::AllocateManagedMemory(20, true);
        ASSERT_NE(memory, nullptr);
        const auto* bytes = static_cast<const unsigned char*>(memory);
        ASSERT_TRUE(std::all_of(bytes, bytes + 20, [](unsigned char byte) { return byte == 0; })) << "take " << i;
        ASSERT_TRUE(handedOut.insert(memory).second) << "take " << i << " was handed out before";
        std::memset(memory, 0x5A, 20);
        taken.push_back(static_cast<System::Object*>(memory));
        if (i == kCount / 2)
            CollectFromCleanStack(); // the rest comes from batches swept again
    }
    Vorpex::SetGCStressInterval(interval);
    for (const System::Object* object : kept)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(object);
        ASSERT_TRUE(std::all_of(bytes, bytes + 20, [](unsigned char byte) { return byte == kKeptMark; }));
    }
    // Most takes are inline: the collector's runs are long.
    EXPECT_GT(inlineTakes, kCount / 2);
}

// A thread's unused batches are given up when it leaves the runtime: many
// short-lived threads taking one small object each leave the collected
// heap's free space where it was, once collected.
TEST(SmallObjectBatches, AThreadsUnusedBatchesAreReclaimedAfterItDetaches)
{
    Vorpex::InitializeCollector();
    CollectFromCleanStack();
    // The bytes in use, not the free bytes: collections may return free
    // blocks to the system (as the stress runs' many collections do), which
    // takes them out of the heap and the free count alike.
    const auto inUse = [] { return GC_get_heap_size() - GC_get_free_bytes(); };
    const size_t usedBefore = inUse();
    constexpr int kThreads = 400;
    for (int i = 0; i < kThreads; ++i)
        MakeOnAnEndedThread([] { ASSERT_NE(Vorpex::AllocateManagedMemory(24, true), nullptr); });
    CollectFromCleanStack();
    // Kept batches would hold at least a heap block (4 KiB) per thread.
    constexpr size_t kSlack = 512 * 1024;
    EXPECT_LE(inUse(), usedBefore + kSlack);
}
} // namespace
} // namespace Nuvra
