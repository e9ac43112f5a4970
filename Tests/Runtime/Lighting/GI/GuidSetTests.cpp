// GuidSet: order, the entry kept for a repeated key, the content hash, and
// a set refilled after Clear (the runtime manager reuses its frame sets).

#include "Runtime/Lighting/GI/GILightCommands.h"
#include "Runtime/Lighting/GI/GuidSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
Hash128 Key(uint32_t i)
{
    // Scrambled, with equal first words for neighbours, so both words order.
    return Hash128{uint64_t(i / 2) * 0x9e3779b97f4a7c15ull, uint64_t(i) * 0xc2b2ae3d27d4eb4full + 1};
}

TEST(GuidSet, SortsKeepsTheFirstEntryOfAKeyAndHashesTheSortedKeys)
{
    // Either side of the size the set sorts in place.
    for (const uint32_t count : {1u, 7u, 32u, 33u, 200u})
    {
        SCOPED_TRACE(count);
        GuidSet<LightSetEntry> set;
        for (uint32_t i = 0; i < count; ++i)
            set.Insert({Key((i * 7919u) % count), int32_t(i)});
        // Every third key again, later, under another instance ID.
        for (uint32_t i = 0; i < count; i += 3)
            set.Insert({Key((i * 7919u) % count), -1});

        const std::vector<LightSetEntry>& entries = set.GetEntries();
        ASSERT_EQ(entries.size(), size_t(count));
        std::vector<Hash128> keys;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (i > 0)
            {
                EXPECT_TRUE(GuidLess(entries[i - 1].m_Key, entries[i].m_Key)) << i;
            }
            EXPECT_GE(entries[i].m_InstanceID, 0) << "the first entry of a key is kept";
            keys.push_back(entries[i].m_Key);
        }
        Hash128 expected;
        ComputeHash128(keys.data(), keys.size() * sizeof(Hash128), expected);
        EXPECT_EQ(set.GetHash(), expected);
    }
}

TEST(GuidSet, ARefilledSetComparesByItsNewContent)
{
    GuidSet<LightSetEntry> current;
    for (uint32_t i = 0; i < 4; ++i)
        current.Insert({Key(i), int32_t(i)});

    GuidSet<LightSetEntry> wanted;
    for (uint32_t i = 0; i < 4; ++i)
        wanted.Insert({Key(i), int32_t(i)});
    EXPECT_TRUE(current.ComputeDifference(wanted).IsEmpty());

    wanted.Clear();
    wanted.Insert({Key(3), 3});
    wanted.Insert({Key(1), 1});
    wanted.Insert({Key(9), 9});
    const GuidSetDifference<LightSetEntry> d = current.ComputeDifference(wanted);
    ASSERT_EQ(d.m_Added.size(), 1u);
    EXPECT_EQ(d.m_Added[0], Key(9));
    ASSERT_EQ(d.m_Removed.size(), 2u);
    EXPECT_EQ(d.m_Removed[0].m_InstanceID + d.m_Removed[1].m_InstanceID, 0 + 2);

    wanted.Clear();
    EXPECT_EQ(wanted.GetHash(), GuidSet<GuidSetKey>().GetHash());
    EXPECT_EQ(current.ComputeDifference(wanted).m_Removed.size(), 4u);
}
} // namespace
} // namespace Nuvra::Testing
