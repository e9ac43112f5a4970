/*
 * Checks how network view IDs are packed into bit streams, how they print, and how an allocator
 * traces a number back to its owner. The ID tests write with WriteViewID and read back with
 * ReadViewID, including streams that must be refused. The allocator tests hand out or add batches
 * first and then ask FindOwner, whose answer depends on which batch the number falls in.
 */
#include "Runtime/Network/NetworkTypes.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
TEST(NetworkViewID, CompactFormsTakeTheirSizesAndRoundTrip)
{
    struct Case
    {
        NetworkViewID id;
        uint32_t bits; // 0: not encodable
    };
    // The rows sit on both sides of each limit. A short scene ID holds a prefix up to 15 (4 bits)
    // and a number up to 1023 (10 bits), leaving 2 of its 16 bits; the long one holds 15 and 14
    // bits, leaving 3 of 32.
    const Case cases[] = {
        {{15, 1023, NetworkViewID::kSceneType}, 16},
        {{16, 5, NetworkViewID::kSceneType}, 32},
        {{0, 1024, NetworkViewID::kSceneType}, 32},
        {{32767, 16383, NetworkViewID::kSceneType}, 32},
        {{32768, 1, NetworkViewID::kSceneType}, 0},
        {{0, 16384, NetworkViewID::kSceneType}, 0},
        {{0, 16383, NetworkViewID::kAllocatedType}, 16},
        {{0, 16384, NetworkViewID::kAllocatedType}, 32},
        {{0, 536870911, NetworkViewID::kAllocatedType}, 32},
        {{0, 536870912, NetworkViewID::kAllocatedType}, 0},
    };
    for (const Case& c : cases)
    {
        Net::BitStream stream;
        stream.Write(true); // the form must not depend on alignment
        EXPECT_EQ(WriteViewID(stream, c.id), c.bits != 0) << c.id.ToString();
        // For a refused ID this expects 1, the leading bit alone: a failed write must add nothing.
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1 + c.bits) << c.id.ToString();
        if (c.bits == 0)
            continue;
        stream.Write(static_cast<uint8_t>(0xEE));
        bool lead;
        stream.Read(lead);
        NetworkViewID back{9, 9, 9};
        ASSERT_TRUE(ReadViewID(stream, back));
        EXPECT_EQ(back, c.id);
        uint8_t after = 0;
        ASSERT_TRUE(stream.Read(after));
        EXPECT_EQ(after, 0xEE) << "the next field is found where it was written";
    }
}

TEST(NetworkViewID, ReadsFailOnShortStreamsAndTheReservedForm)
{
    // One bit fewer than the shortest form.
    Net::BitStream shortStream;
    shortStream.WriteBitsOf(0, 15);
    NetworkViewID id{1, 2, 1};
    EXPECT_FALSE(ReadViewID(shortStream, id));
    EXPECT_EQ(id, NetworkViewID{}) << "reading starts from all zero";

    // 64 bits in all, so the read fails because of the two leading set bits and not for lack of
    // data.
    Net::BitStream reserved;
    reserved.Write(true);
    reserved.Write(true);
    for (int i = 0; i < 62; ++i)
        reserved.Write(false);
    EXPECT_FALSE(ReadViewID(reserved, id));

    Net::BitStream truncatedLong; // a long form cut after 20 bits
    truncatedLong.Write(true);
    truncatedLong.Write(false);
    truncatedLong.WriteBitsOf(0, 18);
    EXPECT_FALSE(ReadViewID(truncatedLong, id));
}

TEST(NetworkViewID, TextForms)
{
    EXPECT_EQ((NetworkViewID{3, 12, NetworkViewID::kSceneType}).ToString(), "SceneID: 12 Level Prefix: 3");
    EXPECT_EQ((NetworkViewID{3, 12, NetworkViewID::kAllocatedType}).ToString(), "AllocatedID: 12");
    EXPECT_TRUE(NetworkViewID::Unassigned().IsUnassigned());
}

TEST(NetworkViewIDAllocator, OwnersFollowFromBatches)
{
    NetworkViewIDAllocator server;
    // With batches of 50, player 1 gets 0 to 49 and player 2 gets 50 to 99. Number 100 falls in
    // batch 2, which nobody holds, so the answer is -1.
    server.Reset(50, 100, 0, 0);
    EXPECT_EQ(server.AllocateBatch(1), 0u);
    EXPECT_EQ(server.AllocateBatch(2), 1u);
    EXPECT_EQ(server.FindOwner({0, 49, NetworkViewID::kAllocatedType}), 1);
    EXPECT_EQ(server.FindOwner({0, 50, NetworkViewID::kAllocatedType}), 2);
    EXPECT_EQ(server.FindOwner({0, 100, NetworkViewID::kAllocatedType}), -1);
    EXPECT_EQ(server.FindOwner({4, 100, NetworkViewID::kSceneType}), 0);

    NetworkViewIDAllocator client;
    client.Reset(50, 100, 0, 3);
    // Batch 4 covers 200 to 249, so 210 is the client's own. Number 10 is in a batch it never
    // received, which answers 0 here and not -1.
    client.AddBatch(4);
    EXPECT_EQ(client.FindOwner({0, 210, NetworkViewID::kAllocatedType}), 3);
    EXPECT_EQ(client.FindOwner({0, 10, NetworkViewID::kAllocatedType}), 0);

    NetworkViewIDAllocator empty;
    empty.Reset(0, 100, 0, 1);
    EXPECT_EQ(empty.FindOwner({0, 77, NetworkViewID::kAllocatedType}), -1) << "no division by a zero batch size";
}
} // namespace
} // namespace Nuvra
