// The loader thread and the main thread together: the integration queues
// under one producer and one consumer, loads performed while the main
// thread integrates, reads objects of other files and queues more work,
// and a stop in the middle of a load.

#include "Runtime/Assets/LoadIntegrationQueue.h"
#include "Runtime/Assets/LoadOperation.h"
#include "Runtime/Assets/LoadSceneOperation.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Tests/Runtime/Assets/SceneLoadFixture.h"
#include "Tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
TEST(LoadIntegrationQueueThreaded, OneProducerAndOneConsumerSeeEveryEntryOnceInOrder)
{
    constexpr int32_t kCount = 200000;
    ChunkedQueue<int32_t> queue(LoadIntegrationQueue::kObjectQueueFirstChunkBytes);
    std::thread producer([&queue] {
        for (int32_t i = 0; i < kCount; ++i)
            ASSERT_TRUE(queue.Push(i));
    });
    int32_t expected = 0;
    while (expected < kCount)
    {
        int32_t value = -1;
        if (!queue.Peek(value))
            continue;
        ASSERT_EQ(value, expected);
        queue.Pop();
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(LoadIntegrationQueue, ChunksDoubleTheTotalAndEntriesNeverStraddleAChunkEnd)
{
    // 24-byte entries in a first chunk of 32 bytes: one fits, 8 bytes are
    // skipped. Each new chunk is as large as all before it: 32 (one entry),
    // 64 (two), 128 (the fifth).
    ChunkedQueue<PendingUpload> queue(32);
    for (int32_t i = 0; i < 5; ++i)
    {
        PendingUpload upload{};
        upload.m_InstanceID = i;
        upload.m_Sequence = static_cast<uint64_t>(i) + 100;
        ASSERT_TRUE(queue.Push(upload));
    }
    EXPECT_EQ(queue.GetAllocatedBytes(), 32u + 32u + 64u + 128u);
    for (int32_t i = 0; i < 5; ++i)
    {
        PendingUpload upload{};
        ASSERT_TRUE(queue.Peek(upload));
        EXPECT_EQ(upload.m_InstanceID, i);
        EXPECT_EQ(upload.m_Sequence, static_cast<uint64_t>(i) + 100);
        queue.Pop();
    }
    PendingUpload none{};
    EXPECT_FALSE(queue.Peek(none));
    EXPECT_TRUE(queue.IsEmpty());
}

class PreloadThreaded : public SceneLoadFixture
{
};

TEST_F(PreloadThreaded, LoadsRunWhileTheMainThreadIntegratesReadsOtherFilesAndQueuesMore)
{
    constexpr int kRoots = 300;
    WriteLargeScene("level1", kRoots);
    WriteStandInFile(m_Folder.Path("other.assets"), {1, 2, 3, 4, 5, 6, 7, 8});
    m_Manager->SetPathRemap("other.assets", m_Folder.Path("other.assets").c_str());
    WriteStandInFile(m_Folder.Path("more.assets"), {1, 2, 3, 4});
    m_Manager->SetPathRemap("more.assets", m_Folder.Path("more.assets").c_str());

    AsyncOperation* scene = Load("level1", "", 1, kSceneLoadAdditive);
    std::vector<AsyncOperation*> more;
    int64_t nextOther = 1;
    int64_t nextMore = 1;
    for (int frame = 0; frame < 20000 && !(scene->IsDone() && !GetPreloadManager().HasPendingOperations()); ++frame)
    {
        GetPreloadManager().UpdateFromMainThread();
        // The main thread reads objects of another file meanwhile.
        if (nextOther <= 8)
        {
            const int32_t id = m_Manager->PathAndPathIDToInstanceID("other.assets", nextOther++);
            EXPECT_NE(ResolveInstanceId(id), nullptr);
        }
        // And queues further loads.
        if (nextMore <= 4)
        {
            const int32_t id = m_Manager->PathAndPathIDToInstanceID("more.assets", nextMore++);
            LoadOperation* load = NUVRA_NEW(LoadOperation, kMemNewDelete)(&id, 1);
            GetPreloadManager().QueueOperation(load);
            more.push_back(load);
        }
        Thread::Sleep(0.0002);
    }
    ASSERT_TRUE(scene->IsDone());
    EXPECT_EQ(AllRootNames().size(), static_cast<size_t>(kRoots));
    for (AsyncOperation* load : more)
    {
        EXPECT_TRUE(load->IsDone());
        AsyncOperation::Release(load);
    }
    for (int64_t pathID = 1; pathID <= 4; ++pathID)
        EXPECT_NE(FindInObjectIDMap(m_Manager->PathAndPathIDToInstanceID("more.assets", pathID)), nullptr);
    AsyncOperation::Release(scene);
}

TEST_F(PreloadThreaded, StoppingInTheMiddleOfALoadCompletesWhatWasPickedAndDropsTheRest)
{
    WriteLargeScene("level1", 200);
    WriteLargeScene("level2", 200);
    WriteLargeScene("level3", 200);
    std::vector<AsyncOperation*> loads;
    for (const char* level : {"level1", "level2", "level3"})
        loads.push_back(Load(level, "", 1, kSceneLoadAdditive));
    // One frame starts the thread; the stop comes once it is reading the first load.
    GetPreloadManager().UpdateFromMainThread();
    for (int wait = 0; wait < 100000 && loads[0]->GetProgress() == 0.0f; ++wait)
        Thread::Sleep(0.0001);
    ASSERT_GT(loads[0]->GetProgress(), 0.0f);
    StopPreloadManagerThread();
    EXPECT_FALSE(GetPreloadManager().IsLoaderThreadRunning());
    EXPECT_FALSE(GetPreloadManager().HasPendingOperations());
    size_t done = 0;
    for (AsyncOperation* load : loads)
    {
        if (load->IsDone())
            ++done;
        AsyncOperation::Release(load);
    }
    EXPECT_GE(done, 1u) << "the load the thread had picked is completed";
    // The dropped ones took their scene records with them.
    EXPECT_EQ(Scenes().GetSceneCount(), done);
    EXPECT_EQ(AllRootNames().size(), done * 200);
}
} // namespace
} // namespace Nuvra::Testing
