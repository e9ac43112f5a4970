/*
 * Runs the packer as a sender and a receiver over one bit stream and compares the values that
 * arrive, the bits used and the record each end builds. With records, a value is compared with the
 * one kept from the previous pass, and an unchanged number costs a single bit. Each pass builds a
 * new record that serves as the previous one in the next pass, so both ends have to serialize the
 * same values in the same order. Other tests cover plain mode, which has no records, streams that
 * end early and previous records that are too short.
 */
#include "Runtime/Network/BitstreamPacker.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// One pass of a sender and of a receiver with their own records, as two
// peers run them.
struct Peers
{
    std::vector<uint8_t> sent, received;
    Net::BitStream stream;

    template <class Pass> bool Send(Pass pass)
    {
        stream.Reset();
        std::vector<uint8_t> record;
        BitstreamPacker packer(stream, &record, sent.data(), static_cast<int32_t>(sent.size()), false);
        pass(packer);
        // Replaced only after the pass, because the packer reads the previous record through the
        // pointer taken from sent while it fills the new one.
        sent = record;
        return packer.HasChanged();
    }
    template <class Pass> bool Receive(Pass pass)
    {
        // Rewinds the reading only: the bits are those the last Send left, so each Receive has to
        // follow the Send it belongs to.
        stream.ResetReadPosition();
        std::vector<uint8_t> record;
        BitstreamPacker packer(stream, &record, received.data(), static_cast<int32_t>(received.size()), true);
        pass(packer);
        received = record;
        return packer.IsOk();
    }
};

TEST(BitstreamPackerTest, AnUnchangedIntCostsOneBitAndAChangedOne33)
{
    Peers peers;
    int32_t value = 7;
    EXPECT_TRUE(peers.Send([&](BitstreamPacker& p) { p.Serialize(value); }));
    // No record exists yet, so 7 is compared with zero and counts as changed: 1 bit to say so and
    // 32 for the value.
    EXPECT_EQ(peers.stream.GetNumberOfBitsUsed(), 33u);
    EXPECT_FALSE(peers.Send([&](BitstreamPacker& p) { p.Serialize(value); }));
    EXPECT_EQ(peers.stream.GetNumberOfBitsUsed(), 1u);

    // Short and byte follow the same pattern with their own widths.
    int16_t shortValue = -3;
    uint8_t byteValue = 200;
    Peers other;
    other.Send([&](BitstreamPacker& p) {
        p.Serialize(shortValue);
        p.Serialize(byteValue);
    });
    EXPECT_EQ(other.stream.GetNumberOfBitsUsed(), 17u + 9u);
    EXPECT_EQ(other.sent.size(), 3u) << "record: 2 + 1 bytes";
}

TEST(BitstreamPackerTest, SmallDriftsAddUpUntilTheyExceedThePrecision)
{
    Peers peers;
    float sent = 1.0f, received = 0.0f;
    auto send = [&] { return peers.Send([&](BitstreamPacker& p) { p.Serialize(sent, 0.1f); }); };
    auto receive = [&] { return peers.Receive([&](BitstreamPacker& p) { p.Serialize(received, 0.1f); }); };
    ASSERT_TRUE(send());
    ASSERT_TRUE(receive());
    EXPECT_EQ(received, 1.0f);

    sent = 1.06f; // within the precision: the record keeps 1.0
    EXPECT_FALSE(send());
    ASSERT_TRUE(receive());
    EXPECT_EQ(received, 1.0f);
    sent = 1.12f; // 0.12 from the kept value, though only 0.06 from the last
    EXPECT_TRUE(send());
    ASSERT_TRUE(receive());
    EXPECT_EQ(received, 1.12f);
}

TEST(BitstreamPackerTest, BothPeersBuildTheSameRecordsForEveryKind)
{
    Peers peers;
    struct State
    {
        bool flag = false;
        uint8_t byte = 0;
        int16_t small = 0;
        int32_t number = 0;
        float single = 0;
        Vector3f vector;
        Quaternionf rotation;
        NetworkViewID id;
        std::string text;
    };
    // One function serves both directions, which keeps the order equal on both ends; the 33 bits
    // of a changed int leave no room to say which value they belong to.
    auto pass = [](State& s) {
        return [&s](BitstreamPacker& p) {
            p.Serialize(s.flag);
            p.Serialize(s.text);
            p.Serialize(s.byte);
            p.Serialize(s.small);
            p.Serialize(s.number);
            p.Serialize(s.single, 0.01f);
            p.Serialize(s.vector, 0.01f);
            p.Serialize(s.rotation, 0.01f);
            p.Serialize(s.id);
        };
    };
    State out{true, 9, -2, 70000, 2.5f, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), {0, 12, NetworkViewID::kSceneType}, "hello"};
    State in;
    // Three passes: everything new, nothing new, only the text and the bool new.
    for (int round = 0; round < 3; ++round)
    {
        if (round == 2)
        {
            // Two letters longer than before, so the values after the text lie two bytes further
            // in the new record than in the previous one.
            out.text = "changed";
            out.flag = false;
        }
        const bool changed = peers.Send(pass(out));
        EXPECT_EQ(changed, round != 1) << round;
        ASSERT_TRUE(peers.Receive(pass(in))) << round;
        // A difference here need not show in this round's values, but in the next round an
        // unchanged bit would stand for different values on the two ends.
        EXPECT_EQ(peers.sent, peers.received) << round;
        EXPECT_EQ(in.flag, out.flag);
        EXPECT_EQ(in.text, out.text);
        EXPECT_EQ(in.byte, 9);
        EXPECT_EQ(in.small, -2);
        EXPECT_EQ(in.number, 70000);
        EXPECT_EQ(in.single, 2.5f);
        EXPECT_EQ(in.vector, out.vector);
        EXPECT_EQ(in.rotation.w, 1.0f);
        EXPECT_EQ(in.id, out.id);
    }
    // The text is kept once in each record: 1 + 4 + 7 + 1 + 2 + 4 + 4 + 12 + 16 + 12.
    EXPECT_EQ(peers.sent.size(), 63u);
}

TEST(BitstreamPackerTest, AStreamThatEndsEarlyKeepsPreviousValuesAndIsNotOk)
{
    Peers peers;
    int32_t first = 1, second = 2;
    peers.Send([&](BitstreamPacker& p) {
        p.Serialize(first);
        p.Serialize(second);
    });
    ASSERT_TRUE(peers.Receive([&](BitstreamPacker& p) {
        p.Serialize(first);
        p.Serialize(second);
    }));

    // The next message is cut inside the second value.
    first = 10;
    second = 20;
    peers.Send([&](BitstreamPacker& p) {
        p.Serialize(first);
        p.Serialize(second);
    });
    Net::BitStream cut(peers.stream.GetData(), 5, true); // 33 bits, then 7 of the next 33
    int32_t a = 0, b = 0;
    std::vector<uint8_t> record;
    BitstreamPacker reader(cut, &record, peers.received.data(), static_cast<int32_t>(peers.received.size()), true);
    reader.Serialize(a);
    reader.Serialize(b);
    EXPECT_FALSE(reader.IsOk());
    // Both variables start at 0, so the 10 can only come from the complete first value in the
    // stream and the 2 only from the receiver's record.
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 2) << "the previous value stands in";

    // Without records a short read leaves the value as it was.
    Net::BitStream empty;
    BitstreamPacker plain(empty, true);
    int32_t untouched = 5;
    bool flag = true;
    plain.Serialize(untouched);
    plain.Serialize(flag);
    EXPECT_FALSE(plain.IsOk());
    EXPECT_EQ(untouched, 5);
    EXPECT_TRUE(flag);
}

TEST(BitstreamPackerTest, PlainModeWritesValuesInFullInNetworkOrder)
{
    Net::BitStream stream;
    BitstreamPacker writer(stream, false);
    int32_t number = 0x01020304;
    bool flag = true;
    float single = 1.0f;
    writer.Serialize(number);
    writer.Serialize(flag);
    writer.Serialize(single);
    EXPECT_TRUE(writer.HasChanged());
    // 32 + 1 + 32: plain mode spends no bits on whether a value changed.
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), 65u);
    EXPECT_EQ(stream.GetData()[0], 0x01);
    EXPECT_EQ(stream.GetData()[3], 0x04);
    // 1.0f is 0x3F800000. The bool takes the top bit of byte 4, so only seven bits of 0x3F fit
    // behind it: 0x80 | 0x1F = 0x9F.
    EXPECT_EQ(stream.GetData()[4], 0x80 | (0x3F >> 1)) << "the bool's bit, then the float's top bits";
}

TEST(BitstreamPackerTest, APreviousRecordShorterThanTheValuesSuppliesZeros)
{
    // An int needs four bytes, so these two must not be used in part: the 1 would make the
    // previous value nonzero, and the zero below would count as changed.
    const std::vector<uint8_t> shortRecord = {1, 0}; // half an int
    Net::BitStream stream;
    std::vector<uint8_t> record;
    BitstreamPacker writer(stream, &record, shortRecord.data(), static_cast<int32_t>(shortRecord.size()), false);
    int32_t zero = 0;
    std::string empty;
    writer.Serialize(zero);
    writer.Serialize(empty);
    EXPECT_FALSE(writer.HasChanged()) << "both equal the zero and empty defaults";
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 2u);
}

TEST(BitstreamPackerTest, ByteBuffersTakeThePreviousLengthWithRecords)
{
    Peers peers;
    uint8_t out[8] = {'a', 'b', 'c', 0};
    int32_t length = 3;
    // Without a previous buffer both ends agree on length 0.
    peers.Send([&](BitstreamPacker& p) { p.Serialize(out, length); });
    // With records the length is an output too: the packer overwrites the 3 with the previous
    // length, which is 0 on the first pass.
    EXPECT_EQ(length, 0);
    // Plain mode moves the given bytes.
    Net::BitStream stream;
    BitstreamPacker writer(stream, false);
    length = 3;
    writer.Serialize(out, length);
    uint8_t in[3] = {};
    BitstreamPacker reader(stream, true);
    reader.Serialize(in, length);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(in[2], 'c');
}
} // namespace
} // namespace Nuvra
