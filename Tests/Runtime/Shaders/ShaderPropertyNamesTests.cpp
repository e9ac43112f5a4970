/*
 * Tests the registry that turns property names into integer IDs and back. Built-in names have
 * fixed IDs with a tag in the top bits, while other names are numbered from 0 in the order they
 * arrive. A request made before the registry exists is remembered with the address of its slot and
 * answered when the registry is created. Names can also be found by hash.
 */
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Each test starts from a registry holding no user names.
class ShaderPropertyNames : public ::testing::Test
{
protected:
    void SetUp() override { Recreate(); }
    void TearDown() override { Recreate(); }
    // User numbering restarts at 0, so a user ID obtained before this call must not be used after
    // it. Built-in IDs stay the same.
    static void Recreate()
    {
        DestroyShaderPropertyRegistry();
        CreateShaderPropertyRegistry();
    }
};

TEST_F(ShaderPropertyNames, BuiltinNamesGetTaggedIds)
{
    // The top two bits are the tag and the rest is an index: 0x40000046 is tag 0x40000000 with
    // index 0x46 = 70. In these cases vectors carry 0x4, matrices 0x8 and textures 0xC as the
    // leading digit.
    const struct
    {
        const char* m_Name;
        uint32_t m_ID;
    } cases[] = {
        {"_Time", 0x40000046u},          {"nuvra_MatrixVP", 0x80000002u},
        {"bump", 0xC0000007u},           {"glstate_light2_position", 0x4000000Au},
        {"nuvra_World2Shadow1", 0x80000006u},
    };
    for (const auto& c : cases)
    {
        int32_t id = -1;
        InternShaderPropertyName(&id, c.m_Name);
        EXPECT_EQ(static_cast<uint32_t>(id), c.m_ID) << c.m_Name;
    }
    // An alias's id names the main entry.
    EXPECT_STREQ(GetShaderPropertyName(static_cast<int32_t>(0x4000000Au)), "nuvra_LightPosition2");
    EXPECT_STREQ(GetShaderPropertyName(static_cast<int32_t>(0xC0000007u)), "bump");
    // Per-object matrices are only for program binding: they intern as user names.
    EXPECT_EQ(GetShaderPropertyId("glstate_matrix_mvp"), 0);
}

TEST_F(ShaderPropertyNames, UserNamesTakeSequentialIdsOnce)
{
    EXPECT_EQ(GetShaderPropertyId("_MainTex"), 0);
    EXPECT_EQ(GetShaderPropertyId("_Color"), 1);
    // Asking again gives the old ID and uses up no number, so the next new name gets 2.
    EXPECT_EQ(GetShaderPropertyId("_MainTex"), 0);
    EXPECT_EQ(GetShaderPropertyId("_Glossiness"), 2);
    EXPECT_STREQ(GetShaderPropertyName(1), "_Color");
}

TEST_F(ShaderPropertyNames, UnknownIdsAreNotInitialised)
{
    GetShaderPropertyId("_MainTex");
    EXPECT_STREQ(GetShaderPropertyName(-1), "<noninit>");
    // A single name is registered, with ID 0, so 1 is the first unused ID. The next check has a
    // valid tag but an index beyond the built-in names.
    EXPECT_STREQ(GetShaderPropertyName(1), "<noninit>");
    EXPECT_STREQ(GetShaderPropertyName(static_cast<int32_t>(0x40000000u | 500)), "<noninit>");
}

TEST_F(ShaderPropertyNames, RequestsBeforeStartUpAreAnsweredWhenTheRegistryIsMade)
{
    DestroyShaderPropertyRegistry();
    EXPECT_EQ(GetShaderPropertyId("_Early"), -1);
    int32_t early = -7;
    InternShaderPropertyName(&early, "_Early");
    // The slot is left as it was rather than set to an error value; it is written later, so it has
    // to stay alive until then.
    EXPECT_EQ(early, -7);

    // Far more requests than any first guess at a capacity: every one is kept.
    constexpr int kRequests = 300;
    std::vector<std::string> names;
    for (int i = 0; i < kRequests; ++i)
        names.push_back("_Pending" + std::to_string(i));
    // Sized once, before the requests: the registry keeps the addresses of these elements, and
    // growing the vector would move them.
    std::vector<int32_t> slots(kRequests, -7);
    for (int i = 0; i < kRequests; ++i)
        InternShaderPropertyName(&slots[static_cast<size_t>(i)], names[static_cast<size_t>(i)].c_str());
    int32_t builtin = -7;
    InternShaderPropertyName(&builtin, "_Time");

    CreateShaderPropertyRegistry();
    EXPECT_EQ(early, GetShaderPropertyId("_Early"));
    EXPECT_EQ(early, 0); // replayed in the order the requests were made
    EXPECT_EQ(static_cast<uint32_t>(builtin), 0x40000046u);
    // A set drops duplicates, so 300 values mean that no two names share an ID and that at most
    // one slot could still hold -7. The check on the last slot covers the end of the queue.
    std::set<int32_t> unique(slots.begin(), slots.end());
    EXPECT_EQ(unique.size(), static_cast<size_t>(kRequests));
    EXPECT_EQ(slots.back(), GetShaderPropertyId(names.back().c_str()));
}

TEST_F(ShaderPropertyNames, HashLookupFindsTheNameWithThatHash)
{
    // CRC-32 of "123456789" is 0xCBF43926; the lookup keeps the low 28 bits.
    const int32_t digits = GetShaderPropertyId("123456789");
    GetShaderPropertyId("_Other");
    int32_t found = 99;
    FindShaderPropertyIdByHash(found, 0x0BF43926u);
    EXPECT_EQ(found, digits);
    // The full 32-bit hash is not shortened by the lookup, so it matches nothing. The caller has
    // to mask it to 28 bits first; a miss overwrites the result with -1.
    FindShaderPropertyIdByHash(found, 0xCBF43926u);
    EXPECT_EQ(found, -1);
}
} // namespace
} // namespace Nuvra
