#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
TEST(ThreadedStreamBuffer, RingRecordThatDoesNotFitTheRestStartsAtZero)
{
    ThreadedStreamBuffer buffer;
    ASSERT_TRUE(buffer.Create(ThreadedStreamBuffer::kModeThreaded, 64));
    char* const start = buffer.GetBuffer();

    EXPECT_EQ(buffer.GetWriteDataPointer(40, 4), start);
    buffer.WriteSubmitData();
    EXPECT_EQ(buffer.GetReadDataPointer(40, 4), start);
    buffer.ReadReleaseData();

    // 40 more bytes do not fit behind the first 40: the record moves to the
    // start and the rest of the pass is skipped (write base 64).
    EXPECT_EQ(buffer.GetWriteDataPointer(40, 4), start);
    buffer.WriteSubmitData();
    EXPECT_EQ(buffer.GetWriterPosition(), 64u + 40u);
    EXPECT_EQ(buffer.GetReadDataPointer(40, 4), start);
    buffer.ReadReleaseData();
    EXPECT_EQ(buffer.GetReaderPosition(), 64u + 40u);
}

TEST(ThreadedStreamBuffer, RecordLargerThanTheRingIsRefusedInsteadOfWaitingForever)
{
    LogCapture log;
    ThreadedStreamBuffer buffer;
    ASSERT_TRUE(buffer.Create(ThreadedStreamBuffer::kModeThreaded, 64));
    EXPECT_EQ(buffer.GetWriteDataPointer(65, 4), nullptr);
    EXPECT_EQ(buffer.GetReadDataPointer(65, 4), nullptr);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].m_Mode, 0x1u);

    // Nothing moved: the next records still line up on both sides.
    buffer.WriteValueType<uint32_t>(7);
    buffer.WriteSubmitData();
    EXPECT_EQ(buffer.ReadValueType<uint32_t>(), 7u);
    EXPECT_EQ(buffer.GetWriterPosition(), 4u);
}

TEST(ThreadedStreamBuffer, GrowableBufferGrowsByStepOrByRecord)
{
    ThreadedStreamBuffer buffer;
    ASSERT_TRUE(buffer.Create(ThreadedStreamBuffer::kModeGrowable, 0));
    EXPECT_EQ(buffer.GetBufferSize(), 0);

    buffer.WriteValueType<uint32_t>(0xC0FFEEu);
    EXPECT_EQ(buffer.GetBufferSize(), 8192);
    EXPECT_EQ(buffer.GetCurrentSize(), 4);

    ASSERT_NE(buffer.GetWriteDataPointer(8188, 4), nullptr); // exactly full
    EXPECT_EQ(buffer.GetBufferSize(), 8192);
    buffer.WriteValueType<uint32_t>(1);
    EXPECT_EQ(buffer.GetBufferSize(), 16384);

    ASSERT_NE(buffer.GetWriteDataPointer(20000, 4), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 16384 + 20000);
    EXPECT_EQ(buffer.GetCurrentSize(), 8196 + 20000);

    uint32_t first = 0;
    std::memcpy(&first, buffer.GetBuffer(), sizeof(first));
    EXPECT_EQ(first, 0xC0FFEEu) << "growing keeps what was written";
}

// Regression: growing by the record alone is not enough when alignment
// padding puts the record's start beyond the old end.
TEST(ThreadedStreamBuffer, GrowableBufferCoversAnAlignedRecordPastTheOldEnd)
{
    ThreadedStreamBuffer buffer;
    ASSERT_TRUE(buffer.Create(ThreadedStreamBuffer::kModeGrowable, 0));
    ASSERT_NE(buffer.GetWriteDataPointer(20000, 4), nullptr); // size 20,000, full
    char* const record = static_cast<char*>(buffer.GetWriteDataPointer(8192, 64));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record - buffer.GetBuffer(), 20032);
    EXPECT_GE(buffer.GetBufferSize(), 20032 + 8192);
    std::memset(record, 0xAB, 8192); // under the address sanitizer an overrun would stop here
}

TEST(ThreadedStreamBuffer, ReadOnlyViewReadsTheStreamAndRefusesMore)
{
    LogCapture log;
    ThreadedStreamBuffer writer;
    ASSERT_TRUE(writer.Create(ThreadedStreamBuffer::kModeGrowable, 0));
    writer.WriteValueType<uint32_t>(11);
    writer.WriteValueType<double>(2.5);
    writer.WriteSubmitData();

    ThreadedStreamBuffer view;
    view.CreateReadOnly(writer.GetBuffer(), writer.GetCurrentSize());
    EXPECT_EQ(view.ReadValueType<uint32_t>(), 11u);
    EXPECT_EQ(view.ReadValueType<double>(), 2.5);
    EXPECT_TRUE(log.Entries().empty());

    // Past the end nobody will ever write: an error, not a wait.
    EXPECT_EQ(view.GetReadDataPointer(4, 4), nullptr);
    EXPECT_EQ(view.GetWriteDataPointer(4, 4), nullptr);
    EXPECT_EQ(log.Entries().size(), 2u);
    view.Destroy(); // does not free the writer's memory
    EXPECT_EQ(view.GetBuffer(), nullptr);
}

// 400,000-byte records through a 1,000,000-byte ring: two per pass, 200,000
// bytes skipped each time. After 4,300 passes the positions have wrapped
// past 2^32, and room and data are still computed right.
TEST(ThreadedStreamBuffer, PositionsWrapPast32Bits)
{
    ThreadedStreamBuffer buffer;
    constexpr int kRing = 1000000;
    constexpr uint32_t kRecord = 400000;
    ASSERT_TRUE(buffer.Create(ThreadedStreamBuffer::kModeThreaded, kRing));
    bool wrapped = false;
    uint32_t previous = 0;
    for (uint32_t record = 0; record < 8800; ++record)
    {
        char* const out = static_cast<char*>(buffer.GetWriteDataPointer(kRecord, 16));
        ASSERT_NE(out, nullptr);
        std::memcpy(out, &record, sizeof(record));
        std::memcpy(out + kRecord - sizeof(record), &record, sizeof(record));
        buffer.WriteSubmitData();

        const char* const in = static_cast<const char*>(buffer.GetReadDataPointer(kRecord, 16));
        ASSERT_NE(in, nullptr);
        uint32_t head = 0;
        uint32_t tail = 0;
        std::memcpy(&head, in, sizeof(head));
        std::memcpy(&tail, in + kRecord - sizeof(tail), sizeof(tail));
        ASSERT_EQ(head, record);
        ASSERT_EQ(tail, record);
        buffer.ReadReleaseData();

        wrapped = wrapped || buffer.GetWriterPosition() < previous;
        previous = buffer.GetWriterPosition();
    }
    EXPECT_TRUE(wrapped);
}

uint64_t s_FakeNow = 0;
uint64_t FakeClock()
{
    // Each reading is a quarter second after the previous one.
    s_FakeNow += 250000000;
    return s_FakeNow;
}

struct SleepWatch
{
    std::atomic<int> m_Sleeps{0};
    std::atomic<int> m_Wakes{0};
};

void CountSleeps(void* userData, bool isGoingToSleep, double, double)
{
    SleepWatch* const watch = static_cast<SleepWatch*>(userData);
    if (isGoingToSleep)
        watch->m_Sleeps.fetch_add(1);
    else
        watch->m_Wakes.fetch_add(1);
}

void WaitUntilAsleep(const SleepWatch& watch)
{
    while (watch.m_Sleeps.load() == 0)
        std::this_thread::yield();
}

TEST(ThreadedStreamBufferThreaded, ReaderBlocksUntilTheWriterSubmits)
{
    ThreadedStreamBuffer buffer;
    ASSERT_TRUE(buffer.Create(ThreadedStreamBuffer::kModeThreaded, 256));
    SleepWatch reader;
    buffer.SetReaderWaitHook(CountSleeps, &reader);
    s_FakeNow = 0;
    buffer.SetClock(FakeClock);

    uint32_t received = 0;
    std::thread consumer(
        [&]
        {
            received = buffer.ReadValueType<uint32_t>();
            buffer.ReadReleaseData();
        });
    WaitUntilAsleep(reader);
    buffer.WriteValueType<uint32_t>(77);
    EXPECT_EQ(received, 0u);
    buffer.WriteSubmitData();
    consumer.join();

    EXPECT_EQ(received, 77u);
    EXPECT_EQ(reader.m_Wakes.load(), reader.m_Sleeps.load());
    // Two clock readings a quarter second apart per sleep.
    EXPECT_DOUBLE_EQ(buffer.GetReaderSleepSeconds(), 0.25 * reader.m_Sleeps.load());
}

TEST(ThreadedStreamBufferThreaded, WriterBlocksUntilTheReaderReleases)
{
    ThreadedStreamBuffer buffer;
    ASSERT_TRUE(buffer.Create(ThreadedStreamBuffer::kModeThreaded, 64));
    SleepWatch writer;
    buffer.SetWriterWaitHook(CountSleeps, &writer);

    std::thread producer(
        [&]
        {
            std::memset(buffer.GetWriteDataPointer(40, 4), 1, 40);
            buffer.WriteSubmitData();
            // Needs the first record's bytes back: waits for the release.
            std::memset(buffer.GetWriteDataPointer(40, 4), 2, 40);
            buffer.WriteSubmitData();
        });
    WaitUntilAsleep(writer);
    const char* first = static_cast<const char*>(buffer.GetReadDataPointer(40, 4));
    EXPECT_EQ(first[39], 1);
    buffer.ReadReleaseData();
    const char* second = static_cast<const char*>(buffer.GetReadDataPointer(40, 4));
    EXPECT_EQ(second[0], 2);
    EXPECT_EQ(second[39], 2);
    buffer.ReadReleaseData();
    producer.join();
    EXPECT_GE(writer.m_Sleeps.load(), 1);
}

// A writer that fills the ring without ever submitting must not wait for a
// reader that cannot see what it wrote.
TEST(ThreadedStreamBufferThreaded, AWriterThatFillsTheRingUnsubmittedPublishesWhatItWroteBeforeWaiting)
{
    ThreadedStreamBuffer buffer;
    ASSERT_TRUE(buffer.Create(ThreadedStreamBuffer::kModeThreaded, 256));
    constexpr uint32_t kValues = 1000;
    std::thread producer(
        [&]
        {
            for (uint32_t i = 0; i < kValues; ++i)
                buffer.WriteValueType<uint32_t>(i);
            buffer.WriteSubmitData();
        });
    uint32_t mismatches = 0;
    for (uint32_t i = 0; i < kValues; ++i)
    {
        mismatches += buffer.ReadValueType<uint32_t>() != i ? 1u : 0u;
        buffer.ReadReleaseData();
    }
    producer.join();
    EXPECT_EQ(mismatches, 0u);
}

TEST(ThreadedStreamBufferThreaded, PayloadLargerThanTheRingStreamsInChunks)
{
    ThreadedStreamBuffer buffer;
    ASSERT_TRUE(buffer.Create(ThreadedStreamBuffer::kModeThreaded, 16384));
    std::vector<uint8_t> payload(20000);
    for (size_t index = 0; index < payload.size(); ++index)
        payload[index] = static_cast<uint8_t>(index * 7 + 3);
    std::vector<uint8_t> received(payload.size());

    std::thread producer(
        [&] { EXPECT_TRUE(buffer.WriteStreamingData(payload.data(), payload.size(), 4, 8192)); });
    EXPECT_TRUE(buffer.ReadStreamingData(received.data(), received.size(), 4, 8192));
    producer.join();
    EXPECT_EQ(received, payload);

    // Three chunks: size word 4 + (8192 + marker 4) reaches 8200; the second
    // chunk does not fit behind it and starts the next pass at 0 (base 16384)
    // ending at 8196; the third takes 3616 + 4 more.
    EXPECT_EQ(buffer.GetReaderPosition(), 16384u + 8196u + 3616u + 4u);
}

TEST(ThreadedStreamBufferThreaded, ManyRecordsOfMixedSizesArriveInOrder)
{
#if defined(NUVRA_THREAD_SANITIZER)
    constexpr uint32_t kRecords = 20000;
#else
    constexpr uint32_t kRecords = 200000;
#endif
    ThreadedStreamBuffer buffer;
    ASSERT_TRUE(buffer.Create(ThreadedStreamBuffer::kModeThreaded, 4096));
    auto sizeOf = [](uint32_t record) { return 5u + (record * 37u) % 300u; }; // id word and at least one byte
    auto alignmentOf = [](uint32_t record) { return size_t(4) << (record % 3); };

    std::thread producer(
        [&]
        {
            for (uint32_t record = 0; record < kRecords; ++record)
            {
                const uint32_t size = sizeOf(record);
                uint8_t* const out =
                    static_cast<uint8_t*>(buffer.GetWriteDataPointer(size, alignmentOf(record)));
                std::memcpy(out, &record, sizeof(record));
                std::memset(out + sizeof(record), static_cast<int>(record & 0xFF), size - sizeof(record));
                if (record % 5 == 0)
                    buffer.WriteSubmitData();
            }
            buffer.WriteSubmitData();
        });
    uint32_t mismatches = 0;
    for (uint32_t record = 0; record < kRecords; ++record)
    {
        const uint32_t size = sizeOf(record);
        const uint8_t* const in =
            static_cast<const uint8_t*>(buffer.GetReadDataPointer(size, alignmentOf(record)));
        uint32_t id = 0;
        std::memcpy(&id, in, sizeof(id));
        mismatches += id != record || in[size - 1] != (record & 0xFF) ? 1 : 0;
        if (record % 3 == 0)
            buffer.ReadReleaseData();
    }
    buffer.ReadReleaseData();
    producer.join();
    EXPECT_EQ(mismatches, 0u);
}
} // namespace
} // namespace Nuvra
