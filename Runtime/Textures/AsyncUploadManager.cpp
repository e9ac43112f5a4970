/*
 * Streams texture files to the graphics device through a ring buffer. A queued request waits in
 * the incoming list until a read slot and ring space are free; once its read is done it may be
 * converted, then it is uploaded within a time budget, and finishing it returns its ring space and
 * its pooled record. Update drives all of this on one thread, while the two mutexes let other
 * threads take and queue requests. Three counts tie the stages together: queued, issued and
 * completed; when issued equals completed, no request holds ring memory, and only then may the
 * ring be moved or freed.
 */
#include "Runtime/Textures/AsyncUploadManager.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr int32_t kPrePooledRecords = 32;
constexpr int32_t kWaitSliceMs = 2;
constexpr uint32_t kMegabyte = 1u << 20;
constexpr uint32_t kShadowSamplingNone = 2;
// The usage mode whose main texture is the padded copy at the data's scale.
constexpr int32_t kUsageModeUnscaledPadding = 6;

class ProcessFileReader final : public AsyncUploadFileReader
{
public:
    void Queue(AsyncReadRequest& read) override { QueueAsyncRead(read); }
};

// Gives 1 for 0 and 4,194,304 for 3,145,728. Growth stops at 2^31, the largest power of two in 32
// bits; without that limit the shift would reach zero and the loop would not end.
uint32_t NextPowerOfTwoAtLeast(uint32_t value)
{
    uint32_t size = 1;
    while (size < value && size < (1u << 31))
        size <<= 1;
    return size;
}
// Whether an image chain of this shape fits in the bytes given for it; the
// conversion walks levels by their computed offsets.
bool ChainFits(int32_t width, int32_t height, TextureFormat format, int32_t mipCount, int32_t imageCount,
               uint64_t imageBytes)
{
    if (width <= 0 || height <= 0 || mipCount < 1 || mipCount > 32 || imageCount < 1 || !IsValidTextureFormat(format))
        return false;
    // The offset one level past the last is the length of the whole chain. The bytes are those of
    // one image, so the image count is only checked for being positive.
    return CalculateMipMapOffset(width, height, format, mipCount) <= imageBytes;
}

// Can be called twice or on a request without outputs, as each pointer is cleared once released.
void ReleaseOutputs(AsyncUploadRequest& request)
{
    for (AsyncUploadOutput* output : {&request.m_OutputA, &request.m_OutputB})
    {
        if (output->m_Pixels != nullptr)
            output->m_Pixels->Release(kMemTexture);
        output->m_Pixels = nullptr;
    }
}
} // namespace

AsyncUploadManager::AsyncUploadManager() : m_Slots(new Slot[kSlotCount])
{
    for (int32_t i = 0; i < kPrePooledRecords; ++i)
    {
        m_Records.push_back(std::make_unique<AsyncUploadRequest>());
        m_Records.back()->m_Index = i;
        // Pushed in descending order, so that taking from the back hands out record 0 first.
        m_FreeRecords.push_back(kPrePooledRecords - 1 - i);
    }
}

AsyncUploadManager::~AsyncUploadManager()
{
    ReleaseRing();
}

// Called by the runtime's clean-up and again by the destructor; the second call finds no ring and
// frees nothing.
void AsyncUploadManager::ReleaseRing()
{
    // Reads still in flight write into the ring: wait for them first.
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (m_Slots[i].m_Read.m_Status.load() == kAsyncReadQueued && GetAsyncReadManager() != nullptr)
            WaitForAsyncRead(m_Slots[i].m_Read);
    FreeRing();
}

// Records are held by pointer, so growing the pool does not move those in use. The chosen one is
// destroyed and rebuilt at the same address, which resets its fields; its index and counter are
// carried over by hand. A record comes back to the pool through Finish, so one that is taken must
// also be queued.
AsyncUploadRequest& AsyncUploadManager::GetFreeRequest()
{
    ScopedMutexLock lock(m_PoolMutex);
    if (m_FreeRecords.empty())
    {
        m_Records.push_back(std::make_unique<AsyncUploadRequest>());
        m_Records.back()->m_Index = static_cast<int32_t>(m_Records.size() - 1);
        m_FreeRecords.push_back(m_Records.back()->m_Index);
    }
    AsyncUploadRequest& request = *m_Records[m_FreeRecords.back()];
    m_FreeRecords.pop_back();
    const uint32_t counter = request.m_Completion.load();
    const int32_t index = request.m_Index;
    request.~AsyncUploadRequest();
    new (&request) AsyncUploadRequest();
    // The counter keeps counting across uses, so a stale handle stays done.
    request.m_Completion.store(counter);
    request.m_Index = index;
    return request;
}

AsyncUploadHandle AsyncUploadManager::QueueRequest(AsyncUploadRequest& request)
{
    // Taken before the push: from then on the updating thread may finish the request and raise the
    // counter, and a handle made later would hold the new value and seem unfinished.
    const AsyncUploadHandle handle = {request.m_Index, request.m_Completion.load()};
    {
        ScopedMutexLock lock(m_IncomingMutex);
        m_Incoming.push_back(&request);
    }
    // Relaxed: the incoming queue's mutex publishes the request itself.
    m_Pending.fetch_add(1, std::memory_order_relaxed);
    return handle;
}

bool AsyncUploadManager::IsRequestDone(const AsyncUploadHandle& handle) const
{
    if (handle.m_Request < 0 || handle.m_Request >= static_cast<int32_t>(m_Records.size()))
        return true;
    // A handle made at count 7 is done once the record shows 8, and stays done when the record is
    // reused at 8. Acquire pairs with the release in Finish. A default handle, with index -1,
    // counts as done above.
    return m_Records[handle.m_Request]->m_Completion.load(std::memory_order_acquire) != handle.m_Counter;
}

int32_t AsyncUploadManager::GetOutstandingCount() const
{
    return m_Pending.load(std::memory_order_relaxed) - m_Completed;
}

// The common end of uploaded, failed and refused requests. The counter must rise before the index
// returns to the free list; otherwise the next user could take the record with the old count, and
// this late increment would mark the new request as done.
void AsyncUploadManager::Finish(AsyncUploadRequest& request)
{
    // A request refused before its read has reserved nothing and leaves the ring positions alone.
    if (request.m_Reserved != 0)
        Release(request.m_Reserved);
    request.m_Reserved = 0;
    request.m_Destination = nullptr;
    ReleaseOutputs(request);
    // A pooled record keeps no strings: the pool outlives the engine's allocators.
    EngineString().swap(request.m_Path);
    EngineString().swap(request.m_Name);
    ++m_Completed;
    // Release: whoever sees the new counter sees the finished upload.
    request.m_Completion.fetch_add(1, std::memory_order_release);
    ScopedMutexLock lock(m_PoolMutex);
    m_FreeRecords.push_back(request.m_Index);
}

void AsyncUploadManager::Fail(AsyncUploadRequest& request)
{
    PrintConsole("async texture load: failed to load %s from %s\n", request.m_Name.c_str(), request.m_Path.c_str());
    Finish(request);
}

void AsyncUploadManager::PollSlots()
{
    // One call looks at every slot once, whatever state the reads are in.
    for (int32_t n = 0; n < kSlotCount; ++n)
    {
        Slot& slot = m_Slots[m_PollIndex];
        m_PollIndex = (m_PollIndex + 1) % kSlotCount;
        // Kept in a local because the slot is reset below, before the result is acted on.
        const int32_t status = slot.m_Read.m_Status.load(std::memory_order_acquire);
        if (slot.m_Request == nullptr || (status != kAsyncReadDone && status != kAsyncReadFailed))
            continue;
        AsyncUploadRequest* request = slot.m_Request;
        // The slot can take a new read from here on, even in the same update. The bytes stay
        // reserved in the ring until Finish, since conversion and upload still read them.
        slot.m_Request = nullptr;
        EngineString().swap(slot.m_Read.m_Path);
        slot.m_Read.m_Status.store(kAsyncReadNotQueued, std::memory_order_relaxed);
        if (status == kAsyncReadDone)
        {
            // Made here, on the updating thread: a conversion that fails
            // leaves no images, and the upload then fails.
            if (request->m_Settings & kAsyncSettingsConvertedImages)
                PrepareConvertedImages(*request);
            m_Ready.push_back(request);
        }
        else
            Fail(*request);
    }
}

// Builds the device-sized images from the bytes in the ring. Output B keeps the data's format and
// is made in every mode; output A is an uncompressed image of the same size and is left out in the
// padded mode. All shapes are checked before anything is allocated, so an early return leaves no
// images behind.
bool AsyncUploadManager::PrepareConvertedImages(AsyncUploadRequest& request)
{
    const int32_t usage = static_cast<int32_t>((request.m_Settings >> kAsyncSettingsUsageShift) & 0xF);
    const bool padded = usage == kUsageModeUnscaledPadding;
    const AsyncUploadOutput& a = request.m_OutputA;
    const AsyncUploadOutput& b = request.m_OutputB;
    // The source needs its first level whole; the conversion reads no
    // level whose bytes are not there.
    if (!ChainFits(request.m_Width, request.m_Height, request.m_Format, 1, request.m_ImageCount,
                   request.m_DataSize) ||
        !ChainFits(b.m_Width, b.m_Height, b.m_Format, b.m_MipCount, b.m_ImageCount, b.m_Size) ||
        b.m_ImageCount != request.m_ImageCount || b.m_Format != request.m_Format ||
        (!padded && (!ChainFits(a.m_Width, a.m_Height, a.m_Format, a.m_MipCount, a.m_ImageCount, a.m_Size) ||
                     a.m_ImageCount != request.m_ImageCount || a.m_Width != b.m_Width || a.m_Height != b.m_Height ||
                     IsCompressedFormat(a.m_Format))))
        return false;
    // The read bytes, seen in place as the texture's pixels would be.
    SharedTextureData* source =
        SharedTextureData::Create(kMemTexture, request.m_Width, request.m_Height, request.m_Format,
                                  static_cast<int32_t>(request.m_DataSize), request.m_ImageCount,
                                  request.m_MipCount, false, false);
    // The source looks into the ring, so the request's reservation must last until the conversion
    // is over.
    source->m_Data.assign_external(request.m_Destination, request.m_Destination + request.GetTotalBytes());
    auto make = [](AsyncUploadOutput& output)
    {
        output.m_Pixels = SharedTextureData::Create(kMemTexture, output.m_Width, output.m_Height, output.m_Format,
                                                    static_cast<int32_t>(output.m_Size), output.m_ImageCount,
                                                    output.m_MipCount, true, true);
    };
    make(request.m_OutputB);
    if (!padded)
        make(request.m_OutputA);
    // Levels are limited to those that both the source and output B have. In the padded mode
    // output A's pixels are null here.
    const bool filled =
        FillDeviceSizedImages(*source, std::min(request.m_OutputB.m_MipCount, request.m_MipCount),
                              request.m_OutputA.m_Pixels, *request.m_OutputB.m_Pixels);
    source->Release(kMemTexture);
    if (!filled)
        ReleaseOutputs(request);
    return filled;
}

// Unpacks the sampler and usage fields from the settings word and sends the pixels to one or two
// textures. False means a missing converted image or a dimension other than 2D or cube; the caller
// logs it and still finishes the request.
bool AsyncUploadManager::Upload(GfxDevice& device, AsyncUploadRequest& request)
{
    const uint32_t settings = request.m_Settings;
    const int32_t filter = static_cast<int32_t>((settings >> kAsyncSettingsFilterShift) & 0x7);
    const int32_t wrap = static_cast<int32_t>((settings >> kAsyncSettingsWrapShift) & 0x3);
    const int32_t aniso = static_cast<int32_t>((settings >> kAsyncSettingsAnisoShift) & 0x3F);
    const int32_t colorSpace = static_cast<int32_t>((settings >> kAsyncSettingsColorSpaceShift) & 0x3);
    const int32_t usage = static_cast<int32_t>((settings >> kAsyncSettingsUsageShift) & 0xF);
    auto upload2D = [&](TextureID texture, const uint8_t* pixels, uint64_t bytes, int32_t width, int32_t height,
                        int32_t mipCount, TextureFormat format)
    {
        UploadMipChain(texture, pixels, bytes, width, height, mipCount, format, request.m_UploadFlags, usage,
                       colorSpace, GetMasterTextureLimit());
        device.SetTextureParams(texture, kTexDim2D, filter, wrap, aniso, request.m_MipBias, colorSpace != 0,
                                kShadowSamplingNone);
    };
    auto uploadOutput = [&](TextureID texture, AsyncUploadOutput& output)
    {
        if (output.m_Pixels == nullptr)
            return false;
        // The size is per image, so it is multiplied by the image count, in 64 bits to avoid
        // overflow.
        upload2D(texture, output.m_Pixels->GetData(), uint64_t(output.m_Size) * uint64_t(output.m_ImageCount),
                 output.m_Width, output.m_Height, output.m_MipCount, output.m_Format);
        return true;
    };
    const bool second = (settings & kAsyncSettingsSecondTexture) != 0;
    switch (request.GetDimension())
    {
    case kTexDim2D:
        if (settings & kAsyncSettingsConvertedImages)
        {
            // The padded mode shows the data's-format copy; the others the
            // scaled one, with the padded copy as the unscaled texture.
            if (usage == kUsageModeUnscaledPadding)
                return uploadOutput(request.m_TextureID, request.m_OutputB);
            return uploadOutput(request.m_TextureID, request.m_OutputA) &&
                   (!second || uploadOutput(request.m_SecondTextureID, request.m_OutputB));
        }
        upload2D(request.m_TextureID, request.m_Destination, request.GetTotalBytes(), request.m_Width,
                 request.m_Height, request.m_MipCount, request.m_Format);
        // Without conversion the second texture receives the same pixels as the first.
        if (second)
            upload2D(request.m_SecondTextureID, request.m_Destination, request.GetTotalBytes(), request.m_Width,
                     request.m_Height, request.m_MipCount, request.m_Format);
        return true;
    case kTexDimCube:
        device.UploadTextureCube(request.m_TextureID, request.m_Destination, request.GetTotalBytes(),
                                 request.m_DataSize, request.m_Width, request.m_Format, request.m_MipCount,
                                 request.m_UploadFlags, colorSpace);
        device.SetTextureParams(request.m_TextureID, kTexDimCube, filter, wrap, aniso, request.m_MipBias,
                                colorSpace != 0, kShadowSamplingNone);
        return true;
    default:
        return false;
    }
}

void AsyncUploadManager::UploadReady(GfxDevice& device, int32_t timeSliceMs)
{
    PlayerClock& clock = GetPlayerClock();
    const double start = clock.GetSeconds();
    const double budget = static_cast<double>(timeSliceMs) / 1000.0;
    // The time is checked between requests, not during one, so an upload that overruns the budget
    // still completes. A slice of 2 gives 0.002 seconds; a slice of 0 uploads nothing, as the
    // elapsed time is never below zero.
    while (clock.GetSeconds() - start < budget && !m_Ready.empty())
    {
        AsyncUploadRequest& request = *m_Ready.front();
        m_Ready.pop_front();
        if (!Upload(device, request))
            ErrorString("AsyncResourceUpload failed.");
        else if (!request.m_Name.empty())
            device.SetTextureName(request.m_TextureID, request.m_Name.c_str());
        // Also runs after a failed upload, so that waiters are let go and the ring space returns.
        Finish(request);
    }
}

// Resets the positions along with the memory, as they are offsets into the old block. The caller
// must know that no read still writes there; IssueReads does nothing until ManageRing makes a new
// ring.
void AsyncUploadManager::FreeRing()
{
    if (m_Ring != nullptr)
        NUVRA_FREE(kMemGfxDevice, m_Ring);
    m_Ring = nullptr;
    m_RingCapacity = 0;
    m_ReadPosition.store(0, std::memory_order_relaxed);
    m_WritePosition.store(0, std::memory_order_relaxed);
    m_Wrapped.store(false, std::memory_order_relaxed);
    m_EndMark.store(0, std::memory_order_relaxed);
}

// Equal counts mean that every issued request has also been uploaded or failed, so the ring holds
// no bytes in use. A held request is counted as pending but not as issued, which keeps the ring
// from being dropped as idle while one waits.
void AsyncUploadManager::ManageRing(int32_t bufferSizeMB)
{
    // Only while no read is in flight: the ring may move.
    if (m_Completed != m_Issued)
        return;
    // Relaxed: a queue racing with this compare is seen at the next update.
    const int32_t pending = m_Pending.load(std::memory_order_relaxed);
    if (pending == m_Issued)
    {
        int32_t expected = pending;
        // Sets the count to zero only if nothing was queued since it was read. On a mismatch the
        // exchange stores the newer count in expected, the test below fails, and the ring is kept
        // or made for the new request.
        m_Pending.compare_exchange_strong(expected, 0, std::memory_order_relaxed);
        if (expected == pending)
        {
            FreeRing();
            m_Issued = 0;
            m_Completed = 0;
            return;
        }
    }
    // A request too large for the ring recorded its size as wanted; it
    // waited for every read to finish, and the ring grows for it now.
    const uint32_t wanted = std::max(static_cast<uint32_t>(std::max(bufferSizeMB, 1)) * kMegabyte, m_WantedSize);
    // Remembered, so the ring does not shrink below the largest size asked for so far. A setting
    // of 0 or less counts as one megabyte.
    m_WantedSize = wanted;
    if (m_RingCapacity >= wanted)
        return;
    FreeRing();
    m_RingCapacity = NextPowerOfTwoAtLeast(wanted);
    m_Ring = static_cast<uint8_t*>(NUVRA_MALLOC(kMemGfxDevice, m_RingCapacity));
}

// Hands out one contiguous span, so a request is never split across the end of the ring. With
// capacity 1,024, read 400 and write 900, a request for 300 does not fit in the last 124 bytes; it
// goes to the start, the end mark becomes 900 and write becomes 300. False changes nothing, and
// the caller tries again in a later update.
bool AsyncUploadManager::Reserve(uint32_t size, uint8_t*& destination)
{
    const uint32_t read = m_ReadPosition.load(std::memory_order_relaxed);
    const uint32_t write = m_WritePosition.load(std::memory_order_relaxed);
    if (!m_Wrapped.load(std::memory_order_relaxed))
    {
        if (m_RingCapacity - write >= size)
        {
            destination = m_Ring + write;
            m_WritePosition.store(write + size, std::memory_order_relaxed);
            return true;
        }
        // One byte stays free so that a full ring never looks empty.
        if (read > size)
        {
            m_EndMark.store(write, std::memory_order_relaxed);
            m_Wrapped.store(true, std::memory_order_relaxed);
            destination = m_Ring;
            m_WritePosition.store(size, std::memory_order_relaxed);
            return true;
        }
        return false;
    }
    // After a wrap the free space is the gap from write up to read, and it must be larger than the
    // request for the two not to meet.
    if (read > write && read - write > size)
    {
        destination = m_Ring + write;
        m_WritePosition.store(write + size, std::memory_order_relaxed);
        return true;
    }
    return false;
}

// Continuing the example of Reserve, releasing the 500 bytes from 400 to 900 brings read to the
// end mark, so it becomes 0 and the wrap ends. Releasing the 300 at the start then makes read
// equal write.
void AsyncUploadManager::Release(uint32_t size)
{
    // Requests finish in the order their reads were reserved only roughly;
    // the read position moves by the released size, and the end mark
    // brings it back to the start after a wrap.
    uint32_t read = m_ReadPosition.load(std::memory_order_relaxed) + size;
    if (m_Wrapped.load(std::memory_order_relaxed) && read >= m_EndMark.load(std::memory_order_relaxed))
    {
        read -= m_EndMark.load(std::memory_order_relaxed);
        m_Wrapped.store(false, std::memory_order_relaxed);
    }
    m_ReadPosition.store(read, std::memory_order_relaxed);
    if (read == m_WritePosition.load(std::memory_order_relaxed) && !m_Wrapped.load(std::memory_order_relaxed))
    {
        // An empty ring starts over at offset 0, so the next request has the whole capacity in one
        // piece.
        m_ReadPosition.store(0, std::memory_order_relaxed);
        m_WritePosition.store(0, std::memory_order_relaxed);
    }
}

// Issues reads until the list is empty or one request cannot be placed. That one is kept in m_Held
// and tried first next time, so later and smaller requests do not overtake it.
void AsyncUploadManager::IssueReads()
{
    if (m_Ring == nullptr)
        return;
    for (;;)
    {
        AsyncUploadRequest* request = m_Held;
        if (request == nullptr)
        {
            ScopedMutexLock lock(m_IncomingMutex);
            if (m_Incoming.empty())
                return;
            request = m_Incoming.front();
            m_Incoming.pop_front();
        }
        m_Held = nullptr;
        if (request->m_Invalid)
        {
            // Refused before reading (its range or size disagrees with the
            // texture): it counts as issued and fails at once.
            ++m_Issued;
            Fail(*request);
            continue;
        }
        Slot& slot = m_Slots[m_IssueIndex];
        const uint64_t raw = request->GetTotalBytes() + uint64_t(TextureFormatPadding(request->m_Format));
        // Rounds up to a multiple of four, which keeps every reservation start aligned to four
        // bytes within the ring: 4,097 becomes 4,100.
        const uint64_t total = (raw + 3) & ~uint64_t(3);
        uint8_t* destination = nullptr;
        if (slot.m_Request != nullptr || total >= m_RingCapacity ||
            !Reserve(static_cast<uint32_t>(total), destination))
        {
            // One more than the total, since a request must be smaller than the ring. A total of
            // exactly 16 MB in a 16 MB ring asks for 16,777,217 bytes, which ManageRing turns into
            // 32 MB once all issued requests have finished.
            if (total >= m_RingCapacity)
                m_WantedSize = static_cast<uint32_t>(std::min<uint64_t>(total + 1, 1u << 31));
            m_Held = request;
            return;
        }
        request->m_Destination = destination;
        // Finish gives back this rounded size rather than the read size, so the ring positions
        // stay in step.
        request->m_Reserved = static_cast<uint32_t>(total);
        slot.m_Request = request;
        slot.m_Read.m_Path = request->m_Path;
        slot.m_Read.m_Buffer = destination;
        // The read covers the data alone; the format's padding and the rounding are only reserved
        // behind it.
        slot.m_Read.m_Size = request->GetTotalBytes();
        slot.m_Read.m_Offset = request->m_Offset;
        slot.m_Read.m_Kind = kAsyncReadBlock;
        ++m_Issued;
        m_IssueIndex = (m_IssueIndex + 1) % kSlotCount;
        static ProcessFileReader s_ProcessReader;
        (m_Reader != nullptr ? *m_Reader : static_cast<AsyncUploadFileReader&>(s_ProcessReader)).Queue(slot.m_Read);
    }
}

// The order lets one update reuse what it frees: finished reads are collected, uploads return
// their ring space, the ring is resized if idle, and new reads then take the space. ManageRing
// must come before IssueReads, which needs a ring.
void AsyncUploadManager::Update(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB)
{
    PollSlots();
    UploadReady(device, timeSliceMs);
    ManageRing(bufferSizeMB);
    IssueReads();
}

// Runs whole updates, so other requests also progress and may finish meanwhile. It must be called
// where Update may run, as this loop itself moves the request forward.
void AsyncUploadManager::WaitForRequest(GfxDevice& device, const AsyncUploadHandle& handle, int32_t bufferSizeMB)
{
    while (!IsRequestDone(handle))
        Update(device, kWaitSliceMs, bufferSizeMB);
}

AsyncUploadManager& GetAsyncUploadManager()
{
    static AsyncUploadManager manager;
    return manager;
}

namespace
{
// The manager itself lives until the process ends, past the runtime's
// clean-up; its ring is labelled memory and goes back with the runtime.
void ReleaseAsyncUploadRing(void*)
{
    GetAsyncUploadManager().ReleaseRing();
}

// No initialisation function is given; only the clean-up does work here.
InitCleanupRegistration s_AsyncUploadCleanup(nullptr, &ReleaseAsyncUploadRing, 0, nullptr);
} // namespace
} // namespace Nuvra
