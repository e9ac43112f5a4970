#pragma once
// AsyncUploadManager: loads streamed texture pixels (bytes that stay in a
// resource file beside the serialized file) without stalling the frame.
// A texture queues a request naming the file, offset and sizes; Update reads
// the bytes into a shared ring buffer through the asynchronous file reader
// (32 reads in flight at most) and uploads finished reads to the device
// within a time slice per frame. The ring exists only while requests are
// outstanding.
//
//   AsyncUploadRequest& request = GetAsyncUploadManager().GetFreeRequest();
//   ...fill it (Texture2D::FillAsyncUploadRequest)...
//   AsyncUploadHandle handle = GetAsyncUploadManager().QueueRequest(request);
//   device.WaitForAsyncUpload(textureID, handle.m_Counter, 4);   // or per frame:
//   device.ProcessAsyncUploads(2, 4);                             // 2 ms, 4 MB
//
// Threads: producers queue from the main or the loader thread; Update runs on
// the thread that drives the device and is never re-entered; the file reader
// thread writes only the read slots' statuses.

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/AsyncUploadHandle.h"
#include "Runtime/Textures/TextureFormat.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Nuvra
{
class GfxDevice;

// Fields of the packed settings word.
enum : uint32_t
{
    kAsyncSettingsMipCountMask = 0xFF,
    kAsyncSettingsAnisoShift = 8,
    kAsyncSettingsDimensionShift = 14,
    kAsyncSettingsUsageShift = 18,
    kAsyncSettingsFilterShift = 22,
    kAsyncSettingsWrapShift = 25,
    kAsyncSettingsColorSpaceShift = 27,
    kAsyncSettingsConvertedImages = 1u << 29,
    kAsyncSettingsSecondTexture = 1u << 30,
    kAsyncSettingsCPUMips = 1u << 31,
};

class SharedTextureData;

// A device-sized image a request's pixels are converted into before upload
// (pixels the device cannot take at their own size).
struct AsyncUploadOutput
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    TextureFormat m_Format = 0;
    uint32_t m_Size = 0; // one image's bytes, every level
    int32_t m_ImageCount = 0;
    int32_t m_MipCount = 1;
    // Made when the read is done, released when the request finishes.
    SharedTextureData* m_Pixels = nullptr;
};

struct AsyncUploadRequest
{
    TextureID m_TextureID = 0;
    // The unscaled upload's texture (settings bit 30).
    TextureID m_SecondTextureID = 0;
    EngineString m_Path;
    EngineString m_Name;
    uint64_t m_Offset = 0;
    uint32_t m_DataSize = 0; // one image's bytes
    int32_t m_ImageCount = 1;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_MipCount = 1;
    TextureFormat m_Format = 0;
    uint32_t m_UploadFlags = 0;
    uint32_t m_Settings = 0;
    float m_MipBias = 0.0f;
    // Set when the request is refused before any read: it finishes through
    // the failure path at the next update.
    bool m_Invalid = false;

    // With kAsyncSettingsConvertedImages: A scaled to the device size (RGBA32
    // for compressed data), B the data's format padded to it.
    AsyncUploadOutput m_OutputA;
    AsyncUploadOutput m_OutputB;

    // Managed by the manager.
    uint8_t* m_Destination = nullptr;
    uint32_t m_Reserved = 0;
    // Raised when the request finishes; waiters compare it with the value
    // they kept. Read by waiters on other threads, hence atomic.
    std::atomic<uint32_t> m_Completion{0};
    int32_t m_Index = 0;

    TextureDimension GetDimension() const
    {
        return static_cast<TextureDimension>((m_Settings >> kAsyncSettingsDimensionShift) & 0xF);
    }
    uint64_t GetTotalBytes() const { return uint64_t(m_DataSize) * uint64_t(m_ImageCount); }
};


// The file reader the manager queues its reads on; the process's
// asynchronous reader unless a test installs another.
class AsyncUploadFileReader
{
public:
    virtual ~AsyncUploadFileReader() = default;
    virtual void Queue(AsyncReadRequest& read) = 0;
};

class AsyncUploadManager
{
public:
    static constexpr int kSlotCount = 32;

    AsyncUploadManager();
    ~AsyncUploadManager();
    AsyncUploadManager(const AsyncUploadManager&) = delete;
    AsyncUploadManager& operator=(const AsyncUploadManager&) = delete;

    // A record from the pool, reset.
    AsyncUploadRequest& GetFreeRequest();
    AsyncUploadHandle QueueRequest(AsyncUploadRequest& request);
    bool IsRequestDone(const AsyncUploadHandle& handle) const;
    // One frame's work: poll reads, upload within the slice, size the ring, issue reads.
    void Update(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB);
    // Runs Update with 2 ms slices until the request is done.
    void WaitForRequest(GfxDevice& device, const AsyncUploadHandle& handle, int32_t bufferSizeMB);

    // Waits for the reads in flight and frees the ring; the runtime's
    // clean-up calls it, while the labelled allocators still run.
    void ReleaseRing();

    // Null: the process's asynchronous reader.
    void SetFileReader(AsyncUploadFileReader* reader) { m_Reader = reader; }
    uint32_t GetRingCapacity() const { return m_RingCapacity; }
    bool HasRing() const { return m_Ring != nullptr; }
    int32_t GetOutstandingCount() const;

private:
    struct Slot
    {
        AsyncReadRequest m_Read;
        AsyncUploadRequest* m_Request = nullptr;
    };

    void PollSlots();
    void UploadReady(GfxDevice& device, int32_t timeSliceMs);
    void ManageRing(int32_t bufferSizeMB);
    void IssueReads();
    bool Reserve(uint32_t size, uint8_t*& destination);
    void Release(uint32_t size);
    void FreeRing();
    void Finish(AsyncUploadRequest& request);
    void Fail(AsyncUploadRequest& request);
    bool PrepareConvertedImages(AsyncUploadRequest& request);
    bool Upload(GfxDevice& device, AsyncUploadRequest& request);

    // Counts of reads issued and requests finished since the ring was last
    // idle (Update's thread only), and of requests queued (any thread).
    int32_t m_Issued = 0;
    int32_t m_Completed = 0;
    // Producers increment it while Update compares and resets it; atomic so
    // a queue from the loader thread is never lost.
    std::atomic<int32_t> m_Pending{0};
    uint32_t m_WantedSize = 0;
    int32_t m_PollIndex = 0;
    int32_t m_IssueIndex = 0;

    // Producers push, Update pops: the mutex keeps the two apart (lock order:
    // taken alone, never with another lock held).
    Mutex m_IncomingMutex;
    std::deque<AsyncUploadRequest*> m_Incoming;
    std::deque<AsyncUploadRequest*> m_Ready; // Update's thread only
    AsyncUploadRequest* m_Held = nullptr;

    std::unique_ptr<Slot[]> m_Slots;

    // The ring: Update's thread reserves and releases, but reserved sizes
    // and positions are read by the statistics of other threads, so every
    // position and the wrap state are atomics (relaxed: one thread writes).
    uint8_t* m_Ring = nullptr;
    uint32_t m_RingCapacity = 0;
    std::atomic<uint32_t> m_ReadPosition{0};
    std::atomic<uint32_t> m_WritePosition{0};
    std::atomic<bool> m_Wrapped{false};
    std::atomic<uint32_t> m_EndMark{0};

    // Records: pooled, never freed while the manager lives, so a waiter's
    // index stays valid. Guarded by m_PoolMutex (taken alone).
    Mutex m_PoolMutex;
    std::vector<std::unique_ptr<AsyncUploadRequest>> m_Records;
    std::vector<int32_t> m_FreeRecords;

    AsyncUploadFileReader* m_Reader = nullptr;
};

AsyncUploadManager& GetAsyncUploadManager();
} // namespace Nuvra
