#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/SpinWait.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <algorithm>
#include <climits>

namespace Nuvra
{
namespace
{
constexpr int kBufferAlignment = 64;
constexpr int kGrownBufferAlignment = 16;
constexpr size_t kStreamingMinimumAlignment = 4;
constexpr double kSecondsPerNanosecond = 1e-9;

bool IsPowerOfTwo(size_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// Rounds in 32 bits, as the positions themselves wrap.
uint32_t AlignUp(uint32_t value, uint32_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}
} // namespace

ThreadedStreamBuffer::~ThreadedStreamBuffer()
{
    Destroy();
}

bool ThreadedStreamBuffer::Create(Mode mode, int size)
{
    Destroy();
    if (mode != kModeThreaded && mode != kModeReadOnly && mode != kModeGrowable)
    {
        ErrorString(FormatString("ThreadedStreamBuffer: unknown mode %d", static_cast<int>(mode)).c_str());
        return false;
    }
    if (size < 0)
    {
        ErrorString(FormatString("ThreadedStreamBuffer: invalid size %d", size).c_str());
        return false;
    }

    if (size > 0)
    {
        m_Buffer = static_cast<char*>(
            NUVRA_MALLOC_ALIGNED(kMemUtility, static_cast<size_t>(size), kBufferAlignment));
        if (m_Buffer == nullptr)
            return false;
    }
    if (mode == kModeThreaded)
    {
        m_WriterSemaphore = NUVRA_NEW(Semaphore, kMemNewDelete)();
        m_ReaderSemaphore = NUVRA_NEW(Semaphore, kMemNewDelete)();
        if (m_WriterSemaphore == nullptr || m_ReaderSemaphore == nullptr || !m_WriterSemaphore->IsCreated() ||
            !m_ReaderSemaphore->IsCreated())
        {
            m_Mode = mode;
            Destroy();
            return false;
        }
    }
    m_Mode = mode;
    m_BufferSize = size;
    ResetPositions();
    m_Writer.m_Limit = static_cast<uint32_t>(size);
    return true;
}

void ThreadedStreamBuffer::CreateReadOnly(const void* memory, int size)
{
    Destroy();
    if (memory == nullptr || size < 0)
        size = 0;
    m_Mode = kModeReadOnly;
    // A view: the memory stays the caller's and is never written through it.
    m_Buffer = static_cast<char*>(const_cast<void*>(memory));
    m_BufferSize = size;
    ResetPositions();
    // The whole stream is readable at once.
    m_Reader.m_Limit = static_cast<uint32_t>(size);
    m_WriterPosition.store(static_cast<uint32_t>(size), std::memory_order_release);
}

void ThreadedStreamBuffer::Destroy()
{
    if (m_Buffer != nullptr && m_Mode != kModeReadOnly)
        NUVRA_FREE(kMemUtility, m_Buffer);
    NUVRA_DELETE(m_WriterSemaphore, kMemNewDelete);
    NUVRA_DELETE(m_ReaderSemaphore, kMemNewDelete);
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;

    m_Mode = kModeReadOnly;
    m_Buffer = nullptr;
    m_BufferSize = 0;
    m_GrowthStep = kGrowthStep;
    m_SpinCount = kSpinCount;
    m_WriterSleeping.store(0);
    m_ReaderSleeping.store(0);
    m_ReaderWaitHook = nullptr;
    m_WriterWaitHook = nullptr;
    m_ReaderPoll = nullptr;
    ResetPositions();
}

void ThreadedStreamBuffer::ResetPositions()
{
    m_Reader = SidePosition{};
    m_Writer = SidePosition{};
    m_ReaderPosition.store(0, std::memory_order_release);
    m_WriterPosition.store(0, std::memory_order_release);
}

void ThreadedStreamBuffer::ResetGrowable()
{
    // The published positions start again too, or a reader of the buffer
    // would see old data as still to be read.
    ResetPositions();
    m_Writer.m_Limit = static_cast<uint32_t>(m_BufferSize);
}

int ThreadedStreamBuffer::GetCurrentSize() const
{
    return m_Mode == kModeGrowable ? static_cast<int>(m_Writer.m_Offset) : m_BufferSize;
}

void ThreadedStreamBuffer::SetReaderWaitHook(WaitHook hook, void* userData)
{
    m_ReaderWaitHook = hook;
    m_ReaderWaitHookUserData = userData;
}

void ThreadedStreamBuffer::SetWriterWaitHook(WaitHook hook, void* userData)
{
    m_WriterWaitHook = hook;
    m_WriterWaitHookUserData = userData;
}

void ThreadedStreamBuffer::SetReaderPollFunction(PollFunction poll, void* userData)
{
    m_ReaderPoll = poll;
    m_ReaderPollUserData = userData;
}

void ThreadedStreamBuffer::SetClock(ClockFunction clock)
{
    m_Clock = clock;
}

bool ThreadedStreamBuffer::CheckRecordFitsRing(size_t recordSize, const char* side) const
{
    if (recordSize <= static_cast<size_t>(m_BufferSize))
        return true;
    ErrorString(
        FormatString("ThreadedStreamBuffer: cannot %s a record of %zu bytes through a ring of %d bytes; "
                     "stream it in chunks",
                     side, recordSize, m_BufferSize)
            .c_str());
    return false;
}

// ---- writer ---------------------------------------------------------------

void* ThreadedStreamBuffer::GetWriteDataPointerSlow(size_t size, size_t alignment)
{
    if (!IsPowerOfTwo(alignment) || size > static_cast<size_t>(INT_MAX))
    {
        ErrorString(
            FormatString("ThreadedStreamBuffer: invalid record (size %zu, alignment %zu)", size, alignment)
                .c_str());
        return nullptr;
    }
    if (m_Mode == kModeReadOnly)
    {
        ErrorString("ThreadedStreamBuffer: cannot write to a read-only buffer");
        return nullptr;
    }
    uint32_t position = AlignUp(m_Writer.m_Offset, static_cast<uint32_t>(alignment));
    uint32_t end = position + static_cast<uint32_t>(size);
    if (end > m_Writer.m_Limit || end < position)
    {
        if (!HandleWriteOverflow(position, end))
            return nullptr;
    }
    m_Writer.m_Offset = end;
    return m_Buffer + position;
}

bool ThreadedStreamBuffer::GrowForWrite(uint32_t position, uint32_t end)
{
    // Grow by the record or by the growth step, whichever is larger; and
    // never to less than the record's end (alignment padding may put the
    // record's start beyond the old size).
    const uint64_t grown =
        static_cast<uint64_t>(m_BufferSize) + std::max<uint64_t>(end - position, m_GrowthStep);
    const uint64_t newSize = std::max<uint64_t>(grown, end);
    if (end < position || newSize > static_cast<uint64_t>(INT_MAX))
    {
        ErrorString("ThreadedStreamBuffer: growable buffer would exceed 2 GB");
        return false;
    }
    char* const buffer = static_cast<char*>(LabelledRealloc(
        m_Buffer, static_cast<size_t>(newSize), kGrownBufferAlignment, kMemUtility, 0, __FILE__, __LINE__));
    if (buffer == nullptr)
        return false; // reported by the memory manager; the old buffer stays
    m_Buffer = buffer;
    m_BufferSize = static_cast<int>(newSize);
    m_Writer.m_Limit = static_cast<uint32_t>(newSize);
    return true;
}

uint32_t ThreadedStreamBuffer::RoomEnd(uint32_t readerPosition) const
{
    // Bytes of this pass the reader has given back, plus one ring's worth;
    // a 32-bit difference, since positions wrap.
    const int32_t room =
        static_cast<int32_t>(readerPosition + static_cast<uint32_t>(m_BufferSize) - m_Writer.m_Base);
    return static_cast<uint32_t>(std::min(m_BufferSize, std::max(0, room)));
}

bool ThreadedStreamBuffer::HandleWriteOverflow(uint32_t& position, uint32_t& end)
{
    if (m_Mode == kModeGrowable)
        return GrowForWrite(position, end);

    if (!CheckRecordFitsRing(end - position, "write"))
        return false;
    // Everything before this record is whole; a writer that fills the ring
    // without submitting publishes it before waiting, or the reader would
    // wait for data and the writer for room, for ever.
    const uint32_t written = m_Writer.m_Base + m_Writer.m_Offset;
    const uint32_t bufferSize = static_cast<uint32_t>(m_BufferSize);
    if (end > bufferSize)
    {
        // The record moves to the start of the ring; the rest of this pass is
        // skipped (the reader skips it the same way).
        end -= position;
        position = 0;
        m_Writer.m_Offset = 0;
        m_Writer.m_Base += bufferSize;
    }

    uint32_t readerPosition = m_ReaderPosition.load(std::memory_order_acquire);
    uint32_t roomEnd = RoomEnd(readerPosition);
    while (roomEnd < end)
    {
        for (int spin = 0; spin < m_SpinCount && roomEnd < end; ++spin)
        {
            SpinWaitHint();
            readerPosition = m_ReaderPosition.load(std::memory_order_acquire);
            roomEnd = RoomEnd(readerPosition);
        }
        if (roomEnd >= end)
            break;

        // Announce the sleep, then look once more: a release that came
        // between the last look and the announcement saw no sleeper and sent
        // no signal, so wake ourselves and let the wait return at once. The
        // flag and the positions are all seq_cst operations: in their single
        // order either we see the new position or the other side sees our flag.
        if (m_WriterPosition.load(std::memory_order_relaxed) != written)
            m_WriterPosition.store(written, std::memory_order_seq_cst);
        m_WriterSleeping.fetch_add(1, std::memory_order_seq_cst);
        if (m_ReaderPosition.load(std::memory_order_seq_cst) != readerPosition)
            Wake(m_WriterSleeping, m_WriterSemaphore);
        // The reader may be waiting for data already committed.
        Wake(m_ReaderSleeping, m_ReaderSemaphore);
        Sleep(m_WriterSemaphore, m_WriterSleepSeconds, m_WriterWaitHook, m_WriterWaitHookUserData);

        readerPosition = m_ReaderPosition.load(std::memory_order_acquire);
        roomEnd = RoomEnd(readerPosition);
    }
    m_Writer.m_Limit = roomEnd;
    return true;
}

void ThreadedStreamBuffer::WriteSubmitData()
{
    // seq_cst store: the record's bytes are visible before the position (it
    // releases them), and the position before we look at the reader's flag.
    m_WriterPosition.store(m_Writer.m_Base + m_Writer.m_Offset, std::memory_order_seq_cst);
    if (m_Mode == kModeThreaded)
        Wake(m_ReaderSleeping, m_ReaderSemaphore);
}

bool ThreadedStreamBuffer::WriteStreamingData(const void* data, size_t size, size_t alignment,
                                              size_t chunkSize)
{
    alignment = std::max(alignment, kStreamingMinimumAlignment);
    if (chunkSize == 0 || !IsPowerOfTwo(alignment) || size > UINT32_MAX || (data == nullptr && size != 0))
    {
        ErrorString("ThreadedStreamBuffer: invalid streaming request");
        return false;
    }
    if (m_Mode == kModeThreaded &&
        !CheckRecordFitsRing(AlignUp(std::min(chunkSize, size), alignment), "write"))
        return false;

    WriteValueType<uint32_t>(static_cast<uint32_t>(size));
    const char* const source = static_cast<const char*>(data);
    for (size_t done = 0; done < size;)
    {
        const size_t chunk = std::min(chunkSize, size - done);
        void* const destination = GetWriteDataPointer(AlignUp(chunk, alignment), alignment);
        if (destination == nullptr)
            return false;
        std::memcpy(destination, source + done, chunk);
        WriteValueType<uint32_t>(kStreamingChunkMarker);
        WriteSubmitData();
        done += chunk;
    }
    WriteSubmitData();
    return true;
}

// ---- reader ---------------------------------------------------------------

const void* ThreadedStreamBuffer::GetReadDataPointer(size_t size, size_t alignment)
{
    if (!IsPowerOfTwo(alignment) || size > static_cast<size_t>(INT_MAX))
    {
        ErrorString(
            FormatString("ThreadedStreamBuffer: invalid record (size %zu, alignment %zu)", size, alignment)
                .c_str());
        return nullptr;
    }
    uint32_t position = AlignUp(m_Reader.m_Offset, static_cast<uint32_t>(alignment));
    uint32_t end = position + static_cast<uint32_t>(size);
    if (end > m_Reader.m_Limit || end < position)
    {
        if (!HandleReadOverflow(position, end))
            return nullptr;
    }
    m_Reader.m_Offset = end;
    return m_Buffer + position;
}

uint32_t ThreadedStreamBuffer::DataEnd(uint32_t writerPosition) const
{
    const int32_t available = static_cast<int32_t>(writerPosition - m_Reader.m_Base);
    return static_cast<uint32_t>(std::min(m_BufferSize, std::max(0, available)));
}

bool ThreadedStreamBuffer::HandleReadOverflow(uint32_t& position, uint32_t& end)
{
    if (m_Mode != kModeThreaded)
    {
        // Nobody will write more: what is not there now never will be.
        const uint32_t dataEnd = DataEnd(m_WriterPosition.load(std::memory_order_acquire));
        if (end >= position && end <= dataEnd)
        {
            m_Reader.m_Limit = dataEnd;
            return true;
        }
        ErrorString("ThreadedStreamBuffer: read past the end of the stream");
        return false;
    }

    if (!CheckRecordFitsRing(end - position, "read"))
        return false;
    const uint32_t bufferSize = static_cast<uint32_t>(m_BufferSize);
    if (end > bufferSize)
    {
        // Mirrors the writer's skip to the start of the ring.
        end -= position;
        position = 0;
        m_Reader.m_Offset = 0;
        m_Reader.m_Base += bufferSize;
    }

    uint32_t writerPosition = m_WriterPosition.load(std::memory_order_acquire);
    uint32_t dataEnd = DataEnd(writerPosition);
    while (dataEnd < end)
    {
        for (int spin = 0; spin < m_SpinCount && dataEnd < end; ++spin)
        {
            if (m_ReaderPoll != nullptr && m_ReaderPoll(m_ReaderPollUserData))
                spin = 0;
            else
                SpinWaitHint();
            writerPosition = m_WriterPosition.load(std::memory_order_acquire);
            dataEnd = DataEnd(writerPosition);
        }
        if (dataEnd >= end)
            break;

        // Same announce-and-look-again as the writer's sleep.
        m_ReaderSleeping.fetch_add(1, std::memory_order_seq_cst);
        if (m_WriterPosition.load(std::memory_order_seq_cst) != writerPosition)
            Wake(m_ReaderSleeping, m_ReaderSemaphore);
        // So that both sides never sleep at once.
        Wake(m_WriterSleeping, m_WriterSemaphore);
        Sleep(m_ReaderSemaphore, m_ReaderSleepSeconds, m_ReaderWaitHook, m_ReaderWaitHookUserData);

        writerPosition = m_WriterPosition.load(std::memory_order_acquire);
        dataEnd = DataEnd(writerPosition);
    }
    m_Reader.m_Limit = dataEnd;
    return true;
}

void ThreadedStreamBuffer::ReadReleaseData()
{
    // As in WriteSubmitData: our reads are done before the bytes are given back.
    m_ReaderPosition.store(m_Reader.m_Base + m_Reader.m_Offset, std::memory_order_seq_cst);
    if (m_Mode == kModeThreaded)
        Wake(m_WriterSleeping, m_WriterSemaphore);
}

bool ThreadedStreamBuffer::ReadStreamingData(void* destination, size_t size, size_t alignment,
                                             size_t chunkSize)
{
    alignment = std::max(alignment, kStreamingMinimumAlignment);
    if (chunkSize == 0 || !IsPowerOfTwo(alignment) || size > UINT32_MAX)
    {
        ErrorString("ThreadedStreamBuffer: invalid streaming request");
        return false;
    }
    if (m_Mode == kModeThreaded &&
        !CheckRecordFitsRing(AlignUp(std::min(chunkSize, size), alignment), "read"))
        return false;

    ReadValueType<uint32_t>(); // the total size, known to the caller already
    char* const target = static_cast<char*>(destination);
    for (size_t done = 0; done < size;)
    {
        const size_t chunk = std::min(chunkSize, size - done);
        const void* const source = GetReadDataPointer(AlignUp(chunk, alignment), alignment);
        if (source == nullptr)
            return false;
        if (target != nullptr)
            std::memcpy(target + done, source, chunk);
        ReadValueType<uint32_t>(); // the chunk marker
        ReadReleaseData();
        done += chunk;
    }
    return true;
}

// ---- sleeping and waking --------------------------------------------------

void ThreadedStreamBuffer::Sleep(Semaphore* semaphore, double& totalSleepSeconds, WaitHook hook,
                                 void* hookUserData)
{
    const ClockFunction clock = m_Clock != nullptr ? m_Clock : GetMonotonicClockNanoseconds;
    if (hook != nullptr)
        hook(hookUserData, true, totalSleepSeconds, totalSleepSeconds);
    const uint64_t start = clock();
    semaphore->WaitForSignal();
    const uint64_t elapsed = clock() - start;
    const double previous = totalSleepSeconds;
    totalSleepSeconds += static_cast<double>(elapsed) * kSecondsPerNanosecond;
    if (hook != nullptr)
        hook(hookUserData, false, totalSleepSeconds, previous);
}

void ThreadedStreamBuffer::Wake(std::atomic<int32_t>& sleepingFlag, Semaphore* semaphore)
{
    // Only the thread that clears the flag signals: one signal per sleep.
    int32_t expected = 1;
    if (sleepingFlag.compare_exchange_strong(expected, 0, std::memory_order_seq_cst))
        semaphore->Signal();
}
} // namespace Nuvra
