/*
 * Drives the texture upload manager through its stages: a request is queued, its read is issued
 * into a ring buffer, the read finishes, and the bytes go to a recording device. The fixture swaps
 * in a file reader that answers on demand and a clock under its own control, so a test decides
 * when a read completes. Tests alternate Update, which issues reads and uploads, with Serve, which
 * completes them, and look at the ring between the steps.
 */
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Textures/AsyncUploadManager.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr uint32_t kMB = 1u << 20;

// A file reader that serves reads only when the test says so, from files
// held in memory; reads of unknown paths or past a file's end fail.
class HeldFileReader final : public AsyncUploadFileReader
{
public:
    void Queue(AsyncReadRequest& read) override
    {
        // The pointer is kept until Serve, so the request and its buffer must stay alive while the
        // read is out.
        read.m_Status.store(kAsyncReadQueued);
        m_Queued.push_back(&read);
    }
    // Serves the reads queued so far (the first `count` of them).
    void Serve(size_t count = SIZE_MAX)
    {
        count = std::min(count, m_Queued.size());
        for (size_t i = 0; i < count; ++i)
        {
            AsyncReadRequest& read = *m_Queued[i];
            const auto file = m_Files.find(read.m_Path.c_str());
            const bool ok = file != m_Files.end() && read.m_Offset + read.m_Size <= file->second.size();
            // The bytes are copied before the status is stored, because kAsyncReadDone announces
            // that the buffer is filled.
            if (ok)
                std::memcpy(read.m_Buffer, file->second.data() + read.m_Offset, read.m_Size);
            read.m_Status.store(ok ? kAsyncReadDone : kAsyncReadFailed);
        }
        // Erasing just the served entries leaves later reads in flight, and their order is kept.
        m_Queued.erase(m_Queued.begin(), m_Queued.begin() + static_cast<std::ptrdiff_t>(count));
    }

    std::map<std::string, std::vector<uint8_t>> m_Files;
    std::vector<AsyncReadRequest*> m_Queued;
};

class AsyncUploadTest : public ::testing::Test
{
protected:
    AsyncUploadTest()
    {
        m_PreviousClock = SetPlayerClock(&m_Clock);
        m_Manager.SetFileReader(&m_Reader);
    }
    ~AsyncUploadTest() override { SetPlayerClock(m_PreviousClock); }

    // An RGBA32 2D request of side x side pixels at offset 0 of the file.
    AsyncUploadHandle Queue(const char* path, int32_t side, uint32_t textureID, uint32_t streamedSize = 0)
    {
        std::vector<uint8_t>& file = m_Reader.m_Files[path];
        // The file is created or overwritten here, so queueing the same path twice replaces the
        // first contents. The pattern depends on the texture ID: ID 7 gives 7, 14, 21 and so on,
        // which lets a test match an upload to its source.
        file.resize(size_t(side) * side * 4);
        for (size_t i = 0; i < file.size(); ++i)
            file[i] = uint8_t(i * 7 + textureID);
        AsyncUploadRequest& request = m_Manager.GetFreeRequest();
        request.m_TextureID = textureID;
        request.m_Path = path;
        request.m_Name = "Streamed";
        request.m_DataSize = static_cast<uint32_t>(file.size());
        request.m_Width = request.m_Height = side;
        request.m_Format = kTexFormatRGBA32;
        request.m_UploadFlags = 3;
        request.m_Settings = uint32_t(kTexDim2D) << kAsyncSettingsDimensionShift | 1;
        // A streamedSize of 0 means that no stored size is given; another value marks the request
        // invalid when it differs from side x side x 4.
        request.m_Invalid = streamedSize != 0 && streamedSize != file.size();
        return m_Manager.QueueRequest(request);
    }

    TextureTestScope m_Scope;
    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    HeldFileReader m_Reader;
    // Declared last, so it is destroyed first, while the reader it holds a pointer to still
    // exists.
    AsyncUploadManager m_Manager;
};

TEST_F(AsyncUploadTest, AZeroSliceKeepsReadyRequestsAndAWaitStillCompletesOne)
{
    const AsyncUploadHandle first = Queue("a.resS", 16, 7);
    const AsyncUploadHandle second = Queue("b.resS", 8, 8);
    m_Manager.Update(m_Scope.m_Device, 0, 4);
    ASSERT_EQ(m_Reader.m_Queued.size(), 2u) << "both reads issued into a 4 MB ring";
    EXPECT_EQ(m_Manager.GetRingCapacity(), 4 * kMB);
    m_Reader.Serve();
    m_Manager.Update(m_Scope.m_Device, 0, 4);
    EXPECT_TRUE(m_Scope.m_Device.m_Uploads.empty()) << "read, but no time to upload";
    EXPECT_FALSE(m_Manager.IsRequestDone(first));

    m_Manager.WaitForRequest(m_Scope.m_Device, first, 4);
    EXPECT_TRUE(m_Manager.IsRequestDone(first));
    ASSERT_FALSE(m_Scope.m_Device.m_Uploads.empty());
    const CapturingDevice::Upload& upload = m_Scope.m_Device.m_Uploads[0];
    EXPECT_EQ(upload.texture, 7u);
    EXPECT_EQ(upload.width, 16);
    EXPECT_EQ(upload.bytes, m_Reader.m_Files["a.resS"]);
    m_Manager.WaitForRequest(m_Scope.m_Device, second, 4);
    EXPECT_TRUE(m_Manager.IsRequestDone(second));

    // Idle again: the next update frees the ring.
    m_Manager.Update(m_Scope.m_Device, 2, 4);
    EXPECT_FALSE(m_Manager.HasRing());
}

TEST_F(AsyncUploadTest, ARequestLargerThanTheRingWaitsThenTheRingGrows)
{
    // 1 MB in flight, then 5 MB against a 4 MB setting.
    const AsyncUploadHandle small = Queue("small.resS", 512, 1);
    // The small request takes 512 x 512 x 4 bytes, exactly 1 MB. This one exceeds the 4,194,304
    // bytes of the ring, so it can only be read after the ring has been replaced by a larger one.
    const AsyncUploadHandle large = Queue("large.resS", 1146, 2); // 5,253,264 bytes
    m_Manager.Update(m_Scope.m_Device, 2, 4);
    ASSERT_EQ(m_Reader.m_Queued.size(), 1u);
    m_Manager.Update(m_Scope.m_Device, 2, 4);
    EXPECT_EQ(m_Manager.GetRingCapacity(), 4 * kMB) << "held while the small read is out";
    EXPECT_EQ(m_Reader.m_Queued.size(), 1u);

    m_Reader.Serve();
    // One update does three things in order: it uploads the small texture, replaces the idle ring
    // with an 8 MB one, and issues the large read into it.
    m_Manager.Update(m_Scope.m_Device, 2, 4);
    EXPECT_TRUE(m_Manager.IsRequestDone(small));
    EXPECT_EQ(m_Manager.GetRingCapacity(), 8 * kMB);
    ASSERT_EQ(m_Reader.m_Queued.size(), 1u) << "the large read went out into the grown ring";
    m_Reader.Serve();
    m_Manager.WaitForRequest(m_Scope.m_Device, large, 4);
    ASSERT_EQ(m_Scope.m_Device.m_Uploads.size(), 2u);
    EXPECT_EQ(m_Scope.m_Device.m_Uploads[1].bytes, m_Reader.m_Files["large.resS"]);
}

TEST_F(AsyncUploadTest, FailedReadsAndInconsistentSizesFinishWithTheFailureLine)
{
    ConsoleCapture console;
    // A file that is not there, and a stored size that is not the chain's.
    const AsyncUploadHandle missing = Queue("missing.resS", 4, 3);
    // The helper stores a file for whatever it queues, so the file is removed again before Serve
    // to make this read fail.
    m_Reader.m_Files.erase("missing.resS");
    const AsyncUploadHandle wrongSize = Queue("sized.resS", 4, 4, 4 * 4 * 4 + 12);
    m_Manager.Update(m_Scope.m_Device, 2, 4);
    m_Reader.Serve();
    m_Manager.WaitForRequest(m_Scope.m_Device, missing, 4);
    m_Manager.WaitForRequest(m_Scope.m_Device, wrongSize, 4);
    // The request with the inconsistent size (76 stored bytes against 64) is reported first,
    // although it was queued second.
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"async texture load: failed to load Streamed from sized.resS",
                                                         "async texture load: failed to load Streamed from missing.resS"}));
    EXPECT_TRUE(m_Scope.m_Device.m_Uploads.empty());
    m_Manager.Update(m_Scope.m_Device, 2, 4);
    EXPECT_FALSE(m_Manager.HasRing());
}
} // namespace
} // namespace Nuvra
