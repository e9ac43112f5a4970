// The persistent manager across threads: a background bulk load while the
// main thread integrates finished objects and dereferences others; and the
// lock-order checker that guards the manager's locks.

#include "Runtime/Core/Threads/LockRank.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kBackgroundObjects = 2000;

TEST(PersistentManagerThreaded, BackgroundLoadFileWhileTheMainThreadTakesAndDereferences)
{
    TemporaryFolder folder;
    PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);
    std::vector<int64_t> pathIDs;
    for (int i = 1; i <= kBackgroundObjects; ++i)
        pathIDs.push_back(i);
    WriteStandInFile(folder.Path("scene"), pathIDs);
    WriteStandInFile(folder.Path("shared"), {1, 2, 3});
    manager.SetPathRemap("scene", folder.Path("scene").c_str());
    manager.SetPathRemap("shared", folder.Path("shared").c_str());
    std::vector<int32_t> shared;
    for (int64_t pathID : {1, 2, 3})
        shared.push_back(manager.PathAndPathIDToInstanceID("shared", pathID));

    std::map<int32_t, int> awakes; // main thread only
    Testing::g_OnStandInAwake = [&awakes](Object* object, AwakeFromLoadMode)
    { ++awakes[object->GetInstanceID()]; };

    // The loader pauses part-way (still inside its load, holding the load
    // lock) until the main thread has taken some finished objects, so the two
    // sides overlap however the threads are scheduled.
    std::atomic<bool> done{false};
    std::atomic<bool> mainTookSome{false};
    struct Pause
    {
        std::atomic<bool>* m_MainTookSome;
        int m_Read;
    } pause{&mainTookSome, 0};
    LoadProgress progress;
    progress.m_Callbacks.emplace_back(
        [](Object*, void* userData)
        {
            Pause& p = *static_cast<Pause*>(userData);
            if (++p.m_Read != kBackgroundObjects / 2)
                return;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!p.m_MainTookSome->load(std::memory_order_acquire) &&
                   std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
        },
        &pause);
    std::thread loader(
        [&]
        {
            manager.LoadFile("scene", nullptr, nullptr, -1, false, &progress);
            done.store(true, std::memory_order_release);
        });

    // The background loader's main-thread step: take what is read, never
    // wait for the integration lock. Once some are taken, dereference other
    // stored objects, which waits for the current bulk load to end.
    size_t takenDuringLoad = 0;
    dynamic_array<int32_t> pending(kMemTempAlloc);
    while (!done.load(std::memory_order_acquire) && !mainTookSome.load(std::memory_order_relaxed))
    {
        pending.clear();
        manager.CollectPendingInstanceIDs(pending);
        for (int32_t id : pending)
        {
            if (!manager.GetIntegrationLock().TryLock())
                continue;
            if (manager.TakePendingObject(id) != nullptr)
                ++takenDuringLoad;
        }
        if (takenDuringLoad > 0)
            mainTookSome.store(true, std::memory_order_release);
    }
    for (int32_t id : shared)
        EXPECT_NE(ResolveInstanceId(id), nullptr);
    loader.join();
    manager.IntegrateAllPendingObjects();
    Testing::g_OnStandInAwake = nullptr;

    EXPECT_EQ(manager.GetPendingCount(), 0u);
    for (int64_t pathID : pathIDs)
    {
        const int32_t id = manager.PathAndPathIDToInstanceID("scene", pathID);
        ASSERT_NE(FindInObjectIDMap(id), nullptr);
        EXPECT_EQ(awakes[id], 1);
        DestroyObjectByInstanceID(id);
    }
    for (int32_t id : shared)
    {
        EXPECT_EQ(awakes[id], 1);
        DestroyObjectByInstanceID(id);
    }
    EXPECT_GT(takenDuringLoad, 0u);
    EXPECT_LT(takenDuringLoad, pathIDs.size());
}

int s_Violations = 0;
void CountViolation(int, int)
{
    ++s_Violations;
}

TEST(LockRank, TakingALowerRankWhileHoldingAHigherOneIsReported)
{
    if (!NUVRA_LOCK_RANK_CHECKS)
        GTEST_SKIP() << "lock-rank checks are compiled out without assertions";
    LockRankViolationHandler previous = SetLockRankViolationHandler(&CountViolation);
    s_Violations = 0;
    RankedMutex load(kLockRankPersistentLoad);
    RankedMutex integration(kLockRankPersistentIntegration);
    {
        ScopedRankedLock a(load);
        ScopedRankedLock b(integration);
        ScopedRankedLock again(load); // re-entry of a held lock
    }
    {
        // A try cannot deadlock and is not reported.
        ScopedRankedLock b(integration);
        ASSERT_TRUE(load.TryLock());
        load.Unlock();
    }
    EXPECT_EQ(s_Violations, 0);

    // Wrong orders are noted without taking real locks, so that no thread
    // checker sees an actual inversion.
    int loadLock = 0;
    int integrationLock = 0;
    int pathSetLock = 0;
    NoteLockAcquire(&integrationLock, kLockRankPersistentIntegration);
    NoteLockAcquire(&loadLock, kLockRankPersistentLoad);
    NoteLockRelease(&loadLock);
    EXPECT_EQ(s_Violations, 1);
    // Integration and path set are never held together.
    NoteLockAcquire(&pathSetLock, kLockRankPersistentPathSet);
    NoteLockRelease(&pathSetLock);
    NoteLockRelease(&integrationLock);
    EXPECT_EQ(s_Violations, 2);
    // Everything released: any order starts afresh.
    NoteLockAcquire(&loadLock, kLockRankPersistentLoad);
    NoteLockRelease(&loadLock);
    EXPECT_EQ(s_Violations, 2);
    SetLockRankViolationHandler(previous);
}
} // namespace
} // namespace Nuvra
