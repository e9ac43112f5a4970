#pragma once
// ThreadedStreamBuffer: carries a stream of records from one producer thread
// to one consumer thread through a ring buffer, without locks. The producer
// reserves, writes and commits; the consumer waits, reads and releases. Each
// side spins for a while and then sleeps on a semaphore until the other side
// wakes it.
//
// The same type also serves as a growable write-once buffer on one thread
// (mode kModeGrowable) and as a read-only view of memory that already holds
// a stream (CreateReadOnly).
//
// Both sides must ask for exactly the same sequence of sizes and alignments:
// each computes the positions on its own, and that is what keeps them in step.
//
//   // producer thread                         // consumer thread
//   buffer.WriteValueType<uint32_t>(42);        uint32_t v = buffer.ReadValueType<uint32_t>();
//   buffer.WriteSubmitData();                   buffer.ReadReleaseData();
//
// A record can never be larger than the ring (it would wait for room
// forever): such a record is refused with an error and a null pointer.
// Large payloads go through WriteStreamingData/ReadStreamingData in chunks.
//
// Positions are 32-bit byte counts over every pass around the ring; they
// wrap, and every difference between them is taken in 32 bits.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nuvra
{
class Semaphore;

class ThreadedStreamBuffer
{
public:
    enum Mode
    {
        kModeThreaded = 0, // a ring between two threads; owns its buffer and two semaphores
        kModeReadOnly = 1, // a view of memory it does not own, or empty
        kModeGrowable = 2, // owns its buffer and grows it as records are written
    };

    // Called with true just before a side sleeps and with false after it
    // wakes (then with the new and the previous total time asleep, seconds).
    using WaitHook = void (*)(void* userData, bool isGoingToSleep, double totalSleepSeconds,
                              double previousTotalSleepSeconds);
    // Called while the reader spins; true restarts its spin count.
    using PollFunction = bool (*)(void* userData);
    // Monotonic nanoseconds, for the time each side spends asleep.
    using ClockFunction = uint64_t (*)();

    static constexpr uint32_t kGrowthStep = 8192;
    static constexpr int kSpinCount = 10000;
    static constexpr uint32_t kStreamingChunkMarker = 1234;

    ThreadedStreamBuffer() = default;
    ~ThreadedStreamBuffer();
    ThreadedStreamBuffer(const ThreadedStreamBuffer&) = delete;
    ThreadedStreamBuffer& operator=(const ThreadedStreamBuffer&) = delete;

    // False, with an error in the log, for an unknown mode, a negative size
    // or memory that cannot be had; the buffer is empty then.
    bool Create(Mode mode, int size);
    void CreateReadOnly(const void* memory, int size);
    void Destroy();
    // Rewinds a growable buffer so it can be written again from the start.
    void ResetGrowable();

    char* GetBuffer() const { return m_Buffer; }
    int GetBufferSize() const { return m_BufferSize; }
    // Bytes written in a growable buffer, else the buffer size.
    int GetCurrentSize() const;
    // Half the buffer: the largest chunk callers should stream at once.
    int GetMaxChunkSize() const { return m_BufferSize / 2; }
    Mode GetMode() const { return m_Mode; }

    // Writer. Null (with an error in the log) when the record can never fit.
    // A record that fits before the writer's limit is placed here; the rest
    // (alignment checks, wrapping, growing, waiting) is out of line.
    [[gnu::always_inline]] void* GetWriteDataPointer(size_t size, size_t alignment)
    {
        if (m_Mode != kModeReadOnly && alignment != 0 && (alignment & (alignment - 1)) == 0 && size <= 0x7FFFFFFFu)
        {
            const uint32_t mask = static_cast<uint32_t>(alignment) - 1;
            const uint32_t position = (m_Writer.m_Offset + mask) & ~mask;
            const uint32_t end = position + static_cast<uint32_t>(size);
            if (end <= m_Writer.m_Limit && end >= position && position >= m_Writer.m_Offset)
            {
                m_Writer.m_Offset = end;
                return m_Buffer + position;
            }
        }
        return GetWriteDataPointerSlow(size, alignment);
    }
    template <class T> void WriteValueType(const T& value)
    {
        if (void* const destination = GetWriteDataPointer(sizeof(T), alignof(T)))
            std::memcpy(destination, &value, sizeof(T));
    }
    // Publishes everything written so far to the reader.
    void WriteSubmitData();
    // Writes `size` bytes as a stream of chunks of at most chunkSize bytes,
    // committing each chunk; false (nothing written) when the chunk can never fit.
    bool WriteStreamingData(const void* data, size_t size, size_t alignment, size_t chunkSize);

    // Reader. Null (with an error in the log) when the record can never be there.
    const void* GetReadDataPointer(size_t size, size_t alignment);
    template <class T> T ReadValueType()
    {
        T value{};
        if (const void* const source = GetReadDataPointer(sizeof(T), alignof(T)))
            std::memcpy(&value, source, sizeof(T));
        return value;
    }
    // Gives everything read so far back to the writer.
    void ReadReleaseData();
    // Reads what WriteStreamingData wrote with the same size, alignment and
    // chunk size; a null destination skips the data.
    bool ReadStreamingData(void* destination, size_t size, size_t alignment, size_t chunkSize);

    void SetReaderWaitHook(WaitHook hook, void* userData);
    void SetWriterWaitHook(WaitHook hook, void* userData);
    void SetReaderPollFunction(PollFunction poll, void* userData);
    void SetClock(ClockFunction clock);

    double GetReaderSleepSeconds() const { return m_ReaderSleepSeconds; }
    double GetWriterSleepSeconds() const { return m_WriterSleepSeconds; }
    // Published positions: bytes released by the reader, committed by the writer.
    uint32_t GetReaderPosition() const { return m_ReaderPosition.load(std::memory_order_acquire); }
    uint32_t GetWriterPosition() const { return m_WriterPosition.load(std::memory_order_acquire); }

private:
    static constexpr size_t kCacheLineSize = 64;

    // One side's private position: offset into the buffer, the offset up to
    // which it may go without checking, and the bytes of all earlier passes.
    struct SidePosition
    {
        uint32_t m_Offset = 0;
        uint32_t m_Limit = 0;
        uint32_t m_Base = 0;
    };

    void* GetWriteDataPointerSlow(size_t size, size_t alignment);
    bool CheckRecordFitsRing(size_t recordSize, const char* side) const;
    bool HandleWriteOverflow(uint32_t& position, uint32_t& end);
    bool GrowForWrite(uint32_t position, uint32_t end);
    bool HandleReadOverflow(uint32_t& position, uint32_t& end);
    uint32_t RoomEnd(uint32_t readerPosition) const;
    uint32_t DataEnd(uint32_t writerPosition) const;
    void Sleep(Semaphore* semaphore, double& totalSleepSeconds, WaitHook hook, void* hookUserData);
    static void Wake(std::atomic<int32_t>& sleepingFlag, Semaphore* semaphore);
    void ResetPositions();

    Mode m_Mode = kModeReadOnly;
    char* m_Buffer = nullptr;
    int m_BufferSize = 0;
    uint32_t m_GrowthStep = kGrowthStep;
    int m_SpinCount = kSpinCount;

    Semaphore* m_WriterSemaphore = nullptr; // the writer sleeps on it (ring only)
    Semaphore* m_ReaderSemaphore = nullptr; // the reader sleeps on it (ring only)
    // 1 while that side is (about to be) asleep; the other side clears it by
    // compare-and-swap before signalling, so each sleep gets one signal.
    std::atomic<int32_t> m_WriterSleeping{0};
    std::atomic<int32_t> m_ReaderSleeping{0};

    double m_ReaderSleepSeconds = 0.0; // the reader's side only
    double m_WriterSleepSeconds = 0.0; // the writer's side only

    // Each group on its own cache line, so the two threads never share a line
    // they write.
    alignas(kCacheLineSize) std::atomic<uint32_t> m_ReaderPosition{0};
    alignas(kCacheLineSize) std::atomic<uint32_t> m_WriterPosition{0};
    alignas(kCacheLineSize) SidePosition m_Reader;
    alignas(kCacheLineSize) SidePosition m_Writer;

    alignas(kCacheLineSize) WaitHook m_ReaderWaitHook = nullptr;
    void* m_ReaderWaitHookUserData = nullptr;
    WaitHook m_WriterWaitHook = nullptr;
    void* m_WriterWaitHookUserData = nullptr;
    PollFunction m_ReaderPoll = nullptr;
    void* m_ReaderPollUserData = nullptr;
    ClockFunction m_Clock = nullptr;
};
} // namespace Nuvra
