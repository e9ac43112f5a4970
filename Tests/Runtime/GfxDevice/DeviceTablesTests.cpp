// The declaration cache, the native texture map, the built-in parameter
// tables and the vertex channel names.

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Checks four lookup structures of the graphics layer without creating a device. The declaration
// cache is driven through a subclass that hands out numbered fakes, so that sharing, creation and
// destruction order can be observed. The texture map and the parameter tables are reached through
// static or free functions, so their state is shared by the whole process, whereas the cache and
// the channel assignments are local to their tests.
struct FakeDeclaration
{
    int m_Serial;
};

class CountingDeclarationCache final : public VertexDeclarationCache
{
public:
    // Clear has to run here: once the base destructor starts, the override of
    // DestroyVertexDeclaration can no longer be reached.
    ~CountingDeclarationCache() override { Clear(); }
    int m_Created = 0;
    // Serials in the order of destruction.
    std::vector<int> m_Destroyed;

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout&) override
    {
        // Serials start at 1 because the counter is raised before it is read. The pointer is only
        // a handle and must be cast back to FakeDeclaration before use.
        return reinterpret_cast<VertexDeclaration*>(new FakeDeclaration{++m_Created});
    }
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override
    {
        FakeDeclaration* fake = reinterpret_cast<FakeDeclaration*>(declaration);
        // The serial is noted before the delete, while the fake can still be read.
        m_Destroyed.push_back(fake->m_Serial);
        delete fake;
    }
};

// Layouts differ only in the second channel's offset; the rest is fixed or zeroed, so equal
// arguments give equal cache keys.
VertexChannelsLayout Layout(uint8_t normalOffset)
{
    VertexChannelsLayout layout{};
    layout.m_Channels[0] = {0, 0, 0, 3};
    layout.m_Channels[1] = {0, normalOffset, 0, 3};
    return layout;
}

TEST(VertexDeclarationCache, IdenticalLayoutsShareOneDeclaration)
{
    CountingDeclarationCache cache;
    VertexDeclaration* first = cache.GetVertexDeclaration(Layout(12));
    EXPECT_EQ(cache.GetVertexDeclaration(Layout(12)), first);
    EXPECT_EQ(cache.m_Created, 1);
    VertexDeclaration* other = cache.GetVertexDeclaration(Layout(16));
    EXPECT_NE(other, first);
    EXPECT_EQ(cache.m_Created, 2);

    // Cleared in key order (offset 12 sorts before 16); then made anew.
    cache.Clear();
    EXPECT_EQ(cache.m_Destroyed, (std::vector<int>{1, 2}));
    EXPECT_EQ(cache.GetCount(), 0u);
    // The same layout as the first one, but the cleared cache has to create a third declaration
    // for it.
    cache.GetVertexDeclaration(Layout(12));
    EXPECT_EQ(cache.m_Created, 3);
}

TEST(NativeTextureMap, RegisteringAnIdAgainKeepsTheLatestObject)
{
    NativeTextureMap::Create();
    int first = 0, second = 0;
    // The map is static and may already hold entries, so the test measures growth rather than an
    // absolute count.
    const size_t before = NativeTextureMap::GetCount();
    EXPECT_TRUE(NativeTextureMap::Register(42, &first));
    EXPECT_TRUE(NativeTextureMap::Register(42, &second));
    EXPECT_EQ(NativeTextureMap::GetCount(), before + 1);
    EXPECT_EQ(NativeTextureMap::Find(42), &second);
    // Also needed because the map outlives the test and would otherwise keep the address of a
    // local variable.
    NativeTextureMap::Unregister(42);
    EXPECT_EQ(NativeTextureMap::Find(42), nullptr);
    // The table's own marker keys can never be registered.
    EXPECT_FALSE(NativeTextureMap::Register(static_cast<TextureID>(-1), &first));
    EXPECT_FALSE(NativeTextureMap::Register(static_cast<TextureID>(-2), &first));
}

TEST(BuiltinShaderParams, NamesAndAliasesFindTheirIndices)
{
    BuildBuiltinParamTables();
    struct Case
    {
        // A function pointer lets one table of cases cover all four lookups.
        int (*m_Find)(const char*);
        const char* m_Name;
        int m_Index;
    };
    // Lookups are case sensitive: _Time gives 70 but _time gives -1. Each kind has its own table,
    // so nuvra_MatrixV is matrix 0 yet unknown among the instance matrices. Shadow matrices are
    // consecutive, 5 for the first and 5 + 3 = 8 for the last one tested.
    const Case cases[] = {
        {&FindBuiltinVector, "nuvra_LightColor0", 0},
        {&FindBuiltinVector, "_ProjectionParams", 38},
        {&FindBuiltinVector, "nuvra_LODFade", 60},
        {&FindBuiltinVector, "_Time", 70},
        {&FindBuiltinVector, "nuvra_BillboardCameraParams", 117},
        {&FindBuiltinVector, "glstate_light0_attenuation", 24},
        {&FindBuiltinVector, "glstate_light3_spotDirection", 19},
        {&FindBuiltinVector, "_time", -1},
        {&FindBuiltinMatrix, "nuvra_MatrixV", 0},
        {&FindBuiltinMatrix, "nuvra_CameraInvProjection", 16},
        {&FindBuiltinMatrix, "nuvra_World2Shadow0", 5},
        {&FindBuiltinMatrix, "nuvra_World2Shadow3", 8},
        {&FindBuiltinTexture, "bump", 7},
        {&FindBuiltinTexture, "_PlanarReflectionTex2", 23},
        {&FindBuiltinInstanceMatrix, "_Object2World", 2},
        {&FindBuiltinInstanceMatrix, "nuvra_MatrixV", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.m_Find(c.m_Name), c.m_Index) << c.m_Name;

    EXPECT_STREQ(GetBuiltinVectorName(10), "nuvra_LightPosition2");
    // Index 5 is also what nuvra_World2Shadow0 finds, so that name is an alias and the reverse
    // lookup gives the main name.
    EXPECT_STREQ(GetBuiltinMatrixName(5), "_World2Shadow");
    EXPECT_STREQ(GetBuiltinTextureName(0), "white");
    EXPECT_STREQ(GetBuiltinInstanceMatrixName(5), "glstate_matrix_invtrans_modelview0");
    // One past the end and below zero both give null instead of reading outside the table.
    EXPECT_EQ(GetBuiltinVectorName(kBuiltinVectorCount), nullptr);
    EXPECT_EQ(GetBuiltinTextureName(-1), nullptr);
}

TEST(ChannelAssigns, ChannelNamesIgnoreCaseAndBindingsFillTheMasks)
{
    // Texture coordinates start at channel 3, so TEXCOORD3 is 3 + 3 = 6. TEXCOORD4 would land on
    // 7, which is the tangent, and is refused.
    const struct
    {
        const char* m_Name;
        int m_Channel;
    } names[] = {{"VERTEX", 0}, {"normal", 1}, {"Color", 2}, {"texcoord", 3},
                 {"TEXCOORD3", 6}, {"tangent", 7}, {"TEXCOORD4", -1}, {"", -1}};
    for (const auto& c : names)
        EXPECT_EQ(GetChannelIndexByName(c.m_Name), c.m_Channel) << c.m_Name;

    ChannelAssigns assigns;
    EXPECT_EQ(assigns.GetChannelForSlot(0), -1);
    assigns.Bind(3, 5);
    assigns.Bind(1, -1); // used, fed into no slot
    // Bits 3 and 1 make 8 + 2 = 10. The slot mask below holds only bit 5, since a slot of -1 adds
    // nothing to it.
    EXPECT_EQ(assigns.GetChannelMask(), (1u << 3) | (1u << 1));
    EXPECT_EQ(assigns.GetSlotMask(), 1u << 5);
    EXPECT_EQ(assigns.GetChannelForSlot(5), 3);
    assigns.Reset();
    EXPECT_EQ(assigns.GetChannelMask(), 0u);
    EXPECT_EQ(assigns.GetChannelForSlot(5), -1);
}
} // namespace
} // namespace Nuvra
