/*
 * Follows reference-counted objects from creation to destruction: a new object holds one
 * reference, and the release that drops the last one destroys it. Two helper types add to a
 * counter owned by the test whenever their destructor runs, so the tests can tell zero, one and
 * two destructions apart. The single-threaded tests step through the count, and the threaded one
 * races the final releases.
 */
#include "Runtime/Core/Containers/WeakPtrSharedData.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Counts destructions, so a double destroy or a leak shows.
struct CountedShared : ThreadSharedObject
{
    explicit CountedShared(std::atomic<int>& destroyed) : m_Destroyed(destroyed) {}
    ~CountedShared() override { m_Destroyed.fetch_add(1); }
    // A reference to a counter outside the object, so the result can still be read once the object
    // is gone.
    std::atomic<int>& m_Destroyed;
};

struct CountedWeakData : WeakPtrSharedData
{
    CountedWeakData(MemLabel label, int& destroyed) : WeakPtrSharedData(label), m_Destroyed(destroyed) {}
    ~CountedWeakData() override { ++m_Destroyed; }
    int& m_Destroyed;
};

TEST(ThreadSharedObject, StartsAtOneAndTheLastReleaseDestroys)
{
    std::atomic<int> destroyed{0};
    CountedShared* object = NUVRA_NEW(CountedShared, kMemMaterial)(destroyed);
    EXPECT_TRUE(object->IsUnique());
    object->AddRef();
    EXPECT_EQ(object->GetRefCount(), 2);
    EXPECT_FALSE(object->IsUnique());

    object->Release(kMemMaterial);
    EXPECT_EQ(destroyed.load(), 0);
    EXPECT_EQ(object->GetRefCount(), 1);
    object->Release(kMemMaterial);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(WeakPtrSharedData, ReleasesWithTheLabelItWasMadeWith)
{
    int destroyed = 0;
    // The label is given twice, to the macro and to the constructor: ReleaseShared takes no
    // argument, so the object has to carry its label itself.
    CountedWeakData* data = NUVRA_NEW(CountedWeakData, kMemAudio)(kMemAudio, destroyed);
    EXPECT_EQ(data->GetLabel(), kMemAudio);
    data->AddRef();
    data->ReleaseShared();
    EXPECT_EQ(destroyed, 0);
    data->ReleaseShared();
    EXPECT_EQ(destroyed, 1);
}

TEST(ThreadSharedObjectThreaded, ConcurrentLastReleasesDestroyExactlyOnce)
{
    constexpr int kThreads = 8;
    constexpr int kReferencesPerThread = 500;
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round)
    {
        std::atomic<int> destroyed{0};
        CountedShared* object = NUVRA_NEW(CountedShared, kMemMaterial)(destroyed);
        // Every thread holds its own references; the creator's goes first,
        // so whichever thread drops the very last one destroys the object.
        for (int i = 0; i < kThreads * kReferencesPerThread; ++i)
            object->AddRef();
        // This leaves 8 * 500 = 4000 references, exactly as many as the threads will release.
        object->Release(kMemMaterial);

        // Holds the threads back until all have been started; otherwise early ones could finish
        // before later ones exist, and the releases would hardly overlap.
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&] {
                while (!go.load(std::memory_order_acquire))
                    std::this_thread::yield();
                for (int i = 0; i < kReferencesPerThread; ++i)
                    object->Release(kMemMaterial);
            });
        }
        go.store(true, std::memory_order_release);
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(destroyed.load(), 1) << "round " << round;
    }
}
} // namespace
} // namespace Nuvra
