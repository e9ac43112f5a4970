// Asset-bundle download jobs: the bytes of a download fed into a stream
// load, completed by the per-frame pump, and the list's reference to them;
// and a producer thread feeding while the main thread pumps.

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/AssetBundleDownloadJob.h"
#include "Runtime/Assets/AssetBundleManager.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/FileOperations.h"
#include "Tests/Runtime/Assets/AssetBundleFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace Nuvra::Testing
{
namespace
{
// The tests feed the bytes themselves, so nothing is fetched from here. The address names the load
// and reappears in the error text compared below.
constexpr const char* kUrl = "http://127.0.0.1/bundles/heroes";
constexpr const char* kHeroesFile = "archive:/CAB-heroes/CAB-heroes";
// The limit adds up the sleeps and does not read a clock: 10.0 / 0.001 is about 10,000 polls,
// which can take longer than ten seconds.
constexpr double kWaitSeconds = 10.0;
constexpr double kPollSeconds = 0.001;

class AssetBundleDownloadJobTest : public AssetBundleFixture
{
protected:
    void TearDown() override
    {
        // Some tests end with their job still in the list, such as the one that sets priorities,
        // so the list is emptied before the fixture goes.
        CleanupAssetBundleDownloadJobs();
        AssetBundleFixture::TearDown();
    }
    std::string HeroesArchive(size_t blobSize = 0, std::string* blobOut = nullptr)
    {
        BundleSpec spec;
        spec.m_Textures = 1;
        spec.m_Name = "heroes";
        spec.m_Container = {{"a/hero.png", 0, 0, {kHeroesFile, 2}}};
        std::vector<ArchiveEntry> entries{ArchiveEntry{"CAB-heroes", MakeBundleFile(kHeroesFile, spec)}};
        // A size of 0 leaves the archive with the serialized file alone, and blobOut is then not
        // written.
        if (blobSize != 0)
        {
            std::string blob(blobSize, '\0');
            // Each byte is worked out from its index, so the content is the same on every run and
            // a block in the wrong place shows in a comparison.
            for (size_t i = 0; i < blobSize; ++i)
                blob[i] = static_cast<char>((i * 2654435761u) >> 13);
            entries.push_back(ArchiveEntry{"CAB-heroes.resource", blob, 0});
            if (blobOut != nullptr)
                *blobOut = blob;
        }
        return MakeArchive(entries, false);
    }
    static AssetBundleDownloadJob* NewJob()
    {
        AssetBundleDownloadJob* job = CreateAssetBundleDownloadJob(kUrl, Hash128(), 0, false);
        // The list holds a reference of its own, so a new job has two. Each test calls Release
        // once to match this Retain.
        job->Retain(); // the download's reference
        return job;
    }
    static void FeedAll(AssetBundleDownloadJob& job, const std::string& bytes, size_t piece)
    {
        // The last piece carries the final flag: 1,500 bytes in pieces of 700 go as 700, 700 and
        // 100, and only the third is final. Empty input makes no call, so the job would not be
        // finished.
        for (size_t at = 0; at < bytes.size(); at += piece)
        {
            const size_t size = std::min(piece, bytes.size() - at);
            job.Feed(bytes.data() + at, size, at + size == bytes.size());
        }
    }
    // Feeds one byte at a time until the converter's thread has failed
    // the load (a refusal shows at the feed after it).
    static void FeedUntilFailed(AssetBundleDownloadJob& job)
    {
        const char byte = 'x';
        // The failure comes from another thread at no fixed moment, so the number of bytes fed
        // here varies from run to run.
        for (double waited = 0.0; !job.IsFailed() && waited < kWaitSeconds; waited += kPollSeconds)
        {
            job.Feed(&byte, 1, false);
            Thread::Sleep(kPollSeconds);
        }
        ASSERT_TRUE(job.IsFailed());
    }
    // Queues the job's load and integrates it; the bundle, or null.
    AssetBundle* Integrate(AssetBundleDownloadJob& job)
    {
        // The operation belongs to the job, so the caller must keep its reference until it is done
        // with the result.
        AssetBundleLoadFromStreamAsyncOperation* operation = job.GetStreamOperation();
        GetPreloadManager().QueueOperation(operation);
        RunFramesUntil([operation] { return operation->IsDone(); });
        return operation->GetAssetBundle();
    }
};

TEST_F(AssetBundleDownloadJobTest, AFinishedJobIsDoneOnlyAfterTheNextPump)
{
    AssetBundleDownloadJob* job = NewJob();
    EXPECT_EQ(GetAssetBundleDownloadJobCount(), 1u);
    const std::string bytes = HeroesArchive();
    FeedAll(*job, bytes, 700);
    EXPECT_EQ(job->GetBytesReceived(), bytes.size());
    EXPECT_EQ(job->GetExpectedLength(), bytes.size());
    EXPECT_EQ(job->GetErrorText(), "");
    EXPECT_FALSE(job->IsDone()) << "every byte has arrived, but no frame has passed";
    EXPECT_FALSE(job->IsCached());

    UpdateAssetBundleDownloadJobs();
    EXPECT_TRUE(job->IsDone());
    EXPECT_TRUE(job->IsIntegrated());
    EXPECT_FALSE(job->IsLinked());
    // NewJob left two references, and the pump gave up the list's one.
    EXPECT_EQ(job->GetReferenceCount(), 1) << "only the download's reference is left";
    EXPECT_EQ(GetAssetBundleDownloadJobCount(), 0u);

    AssetBundle* bundle = Integrate(*job);
    ASSERT_NE(bundle, nullptr) << job->GetStreamOperation()->GetErrorText().c_str();
    EXPECT_EQ(GetAssetBundleManager()->FindBundleByName(EngineString("heroes")), bundle);
    // Comes last because the stream operation was still being reached through the job.
    job->Release();
}

TEST_F(AssetBundleDownloadJobTest, ARefusedBlockMakesTheJobDoneAtOnceAndItIsNeverIntegrated)
{
    AssetBundleDownloadJob* job = NewJob();
    const std::string garbage(64, 'g');
    job->Feed(garbage.data(), garbage.size(), false);
    FeedUntilFailed(*job);
    EXPECT_TRUE(job->IsDone()) << "done before any pump";
    EXPECT_EQ(job->GetErrorText(), job->GetStreamOperation()->GetErrorText());
    EXPECT_EQ(job->GetErrorText(),
              "Failed to decompress data for the AssetBundle 'http://127.0.0.1/bundles/heroes'.");
    // Read only now, since FeedUntilFailed sends a varying number of single bytes.
    const uint32_t received = job->GetBytesReceived();
    // The final flag on a failed job must not turn it into a finished one, which the pump below
    // confirms.
    job->Feed(garbage.data(), 10, true);
    EXPECT_EQ(job->GetBytesReceived(), received + 10) << "later blocks still count";

    UpdateAssetBundleDownloadJobs();
    EXPECT_FALSE(job->IsIntegrated());
    EXPECT_TRUE(job->IsLinked()) << "the download still holds it";
    job->Release();
}

TEST_F(AssetBundleDownloadJobTest, TheListKeepsAJobItsOwnerReleasedUntilThePump)
{
    AssetBundleDownloadJob* job = NewJob();
    FeedAll(*job, HeroesArchive(), 4096);
    // From here the list alone keeps the job alive, so the pointer must not be used after the
    // pump.
    job->Release();
    EXPECT_EQ(GetAssetBundleDownloadJobCount(), 1u) << "alive in the list";
    UpdateAssetBundleDownloadJobs();
    EXPECT_EQ(GetAssetBundleDownloadJobCount(), 0u);
}

TEST_F(AssetBundleDownloadJobTest, AFailedJobItsOwnerReleasedLeavesAtThePump)
{
    AssetBundleDownloadJob* job = NewJob();
    const std::string garbage(64, 'g');
    job->Feed(garbage.data(), garbage.size(), false);
    FeedUntilFailed(*job);
    // The pump runs twice to separate the two cases: a failed job stays while its owner holds it,
    // and leaves once the list's reference is the last.
    UpdateAssetBundleDownloadJobs();
    EXPECT_EQ(GetAssetBundleDownloadJobCount(), 1u) << "its owner still holds it";
    job->Release();
    UpdateAssetBundleDownloadJobs();
    EXPECT_EQ(GetAssetBundleDownloadJobCount(), 0u) << "not kept until engine clean-up";
}

TEST_F(AssetBundleDownloadJobTest, APrioritySetAfterCreationReachesTheStreamLoad)
{
    AssetBundleDownloadJob* job = NewJob();
    job->SetPriority(3);
    EXPECT_EQ(job->GetStreamOperation()->GetPriority(), 3);
    const std::string bytes = HeroesArchive();
    // Feeding the first bytes puts the load in progress, so the second priority has to reach an
    // operation already at work.
    job->Feed(bytes.data(), 100, false);
    job->SetPriority(1);
    EXPECT_EQ(job->GetStreamOperation()->GetPriority(), 1) << "with the converter running";
    job->Release();
}

using AssetBundleDownloadThreaded = AssetBundleDownloadJobTest;

TEST_F(AssetBundleDownloadThreaded, AProducerThreadFeedsWhileTheConverterWorksAndTheMainThreadPumps)
{
    std::string blob;
    // 3 << 20 is 3,145,728 bytes, over 2,000 feeds of 1,500, which gives the three threads time to
    // overlap.
    const std::string bytes = HeroesArchive(3 << 20, &blob);
    AssetBundleDownloadJob* job = NewJob();
    std::thread producer([job, &bytes] { FeedAll(*job, bytes, 1500); });
    // The pump has to run inside the wait, because a fully fed job becomes done only at a pump.
    for (double waited = 0.0; !job->IsDone() && waited < kWaitSeconds; waited += kPollSeconds)
    {
        UpdateAssetBundleDownloadJobs();
        Thread::Sleep(kPollSeconds);
    }
    // The thread uses bytes by reference and must end before that string does. The join also
    // precedes the ASSERT lines, since leaving the test with a joinable std::thread would
    // terminate the program.
    producer.join();
    ASSERT_TRUE(job->IsDone());
    // A failed job counts as done too, so the error text tells the two outcomes apart.
    ASSERT_EQ(job->GetErrorText(), "");
    AssetBundle* bundle = Integrate(*job);
    ASSERT_NE(bundle, nullptr);
    // The large entry arrived whole, re-encoded into the memory folder.
    std::string read(blob.size(), '\0');
    ASSERT_TRUE(ReadFromFile("archive:/CAB-heroes/CAB-heroes.resource", read.data(), 0, read.size()));
    // Compared as a plain condition, so a mismatch does not print megabytes of data.
    EXPECT_TRUE(read == blob);
    job->Release();
}
} // namespace
} // namespace Nuvra::Testing
