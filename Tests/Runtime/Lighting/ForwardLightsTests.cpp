// Per-object light lists and the forward split of each object's lights,
// on hand-made active-light records over a box renderer.

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/ObjectLightLists.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The smallest renderer the light code can work on. Its layer is matched against a light's culling
// mask, and a lightmap index other than kNoLightmapIndex makes it lightmapped, which drops baked
// lights from its list. The drawing methods do nothing.
class LitBoxRenderer final : public BaseRenderer
{
public:
    explicit LitBoxRenderer(uint32_t layer = 0, uint16_t lightmap = kNoLightmapIndex)
        : BaseRenderer(kRendererMesh), m_Layer(layer)
    {
        m_LightmapIndex = lightmap;
        m_LightProbeUsage = 0;
    }
    void Render(int32_t, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
    void SetSceneHandle(int32_t) override {}
    void UseProbes() { m_LightProbeUsage = 1; }

private:
    uint32_t m_Layer;
};

// The matrix just translates, so the local and the world box share the same half extents. The node
// keeps a plain pointer to the renderer, which therefore has to outlive it.
VisibleNode MakeNode(BaseRenderer& renderer, const Vector3f& centre = Vector3f(), float half = 0.5f)
{
    VisibleNode node;
    node.m_WorldMatrix.SetTranslate(centre);
    node.m_LocalAABB = AABB(Vector3f(), Vector3f(half, half, half));
    node.m_WorldAABB = AABB(centre, Vector3f(half, half, half));
    node.m_Renderer = &renderer;
    return node;
}

// Active lights built by hand, in the list's section order.
class ForwardLightsTest : public ::testing::Test
{
protected:
    // Describes one light twice, as shared light data and as the active record that points to it,
    // and keeps the two in step. Records are appended, so tests that use the section counts must
    // add lights in section order and set the counts themselves. The returned reference may stop
    // being valid at the next Add, since the list can grow.
    ActiveLight& Add(int32_t type, const Vector3f& position, float range = 10.0f, int32_t mode = kLightRenderAuto,
                     float importance = 1.0f)
    {
        SharedLightData* data = NUVRA_NEW(SharedLightData, kMemVertexData)();
        data->ResetToDefaultValues();
        data->m_Type = type;
        data->m_Range = range;
        data->m_RenderMode = mode;
        Matrix4x4f world;
        world.SetTranslate(position);
        data->m_LocalToWorld = world;
        // The light is not rotated or scaled, so the negated position is the exact inverse of the
        // matrix above.
        data->m_WorldToLocal.SetTranslate(-position);
        // Called after type, range and both matrices are set, because it computes further values
        // from the data.
        data->UpdateDerivedValues();
        ActiveLight& light = m_Active.lights.emplace_back();
        light.lightData = data; // the record owns the first reference
        light.lightType = type;
        light.renderMode = mode;
        light.cullingMask = ~0u;
        light.importance = importance;
        light.positionRange[0] = position.x;
        light.positionRange[1] = position.y;
        light.positionRange[2] = position.z;
        light.positionRange[3] = range;
        for (int axis = 0; axis < 3; ++axis)
        {
            // The first three values are the centre and the last three the half extents: a cube
            // that encloses the light's range.
            light.bounds[axis] = light.positionRange[axis];
            light.bounds[3 + axis] = range;
        }
        return light;
    }

    // Pairs naming lights 0..n-1 with the given importances.
    static std::vector<LightIndexImportance> Pairs(std::initializer_list<float> importances)
    {
        // The index is the list size before the push, so {10, 8, 7} becomes light 0 with 10, light
        // 1 with 8 and light 2 with 7. Tests give the values in descending order, the order that
        // BuildNodeLightList produces.
        std::vector<LightIndexImportance> pairs;
        for (float importance : importances)
            pairs.push_back({static_cast<uint32_t>(pairs.size()), importance});
        return pairs;
    }

    const ForwardLightsBlock& Assign(const std::vector<LightIndexImportance>& pairs, const VisibleNode& node,
                                     const ForwardLightsSettings& settings, bool offScreen = false)
    {
        // The block is written into the byte buffer, and the call answers with its offset there.
        // The returned reference points into m_Buffer, so it must not be used after the buffer is
        // cleared or another block is added.
        const size_t at = AssignForwardLights(m_Buffer, pairs.data(), static_cast<int32_t>(pairs.size()), m_Active,
                                              node, offScreen, settings);
        return GetForwardLightsBlock(m_Buffer, at);
    }

    std::vector<int> Indices(const ForwardLightsBlock& block, int first, int count) const
    {
        std::vector<int> out;
        // A block stores pointers to active lights, so subtracting the start of the list gives the
        // light's index. Pixel lights come first and vertex lights directly behind them; to read
        // the vertex lights, pass the pixel count as first.
        for (int i = 0; i < count; ++i)
            out.push_back(static_cast<int>(block.GetLights()[first + i] - m_Active.lights.data()));
        return out;
    }

    ActiveLights m_Active;
    dynamic_array<uint8_t> m_Buffer{kMemRenderer};
    LitBoxRenderer m_Renderer;
};

TEST(LightCurves, AttenuationCurveAndImportanceFalloff)
{
    struct Case
    {
        float x;
        float expected;
    };
    // Up to 0.64 the curve is 1 / (1 + 25x), so 0.64 gives 1/17. From there a linear factor takes
    // it down to 0 at x = 1: at 0.82 that factor is 0.18 / 0.36 = 0.5, and 0.5 / (1 + 20.5) = 0.5
    // / 21.5.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.64f, 1.0f / 17.0f}, Case{0.82f, 0.5f / 21.5f}, Case{1.0f, 0.0f},
                          Case{1.0001f, 0.0f}})
        EXPECT_NEAR(LightAttenuationCurve(c.x), c.expected, 1e-5f) << "x = " << c.x;
    // The first argument is a squared distance: 25 / 10² = 0.25, and 1 / (1 + 25 * 0.25) = 1 /
    // 7.25 = 0.137931.
    EXPECT_NEAR(LightImportanceAttenuation(25.0f, 10.0f), 0.137931f, 1e-6f);
    // The bias separates the render modes when lights are sorted. Auto lights keep their
    // importance, important ones rise by 1000 and not important ones drop by 1000, so ordinary
    // importances cannot cross from one group to another.
    EXPECT_EQ(LightRenderModeBias(0), 0.0f);
    EXPECT_EQ(LightRenderModeBias(1), 1000.0f);
    EXPECT_EQ(LightRenderModeBias(2), -1000.0f);
    // A range of 0 from bad data neither divides by zero nor lights anything.
    EXPECT_LT(LightImportanceAttenuation(1.0f, 0.0f), 1e-12f);
    // With both distance and range 0 the result is a full 1, not a NaN from 0 / 0.
    EXPECT_EQ(LightImportanceAttenuation(0.0f, 0.0f), 1.0f);
}

TEST_F(ForwardLightsTest, TwoPixelLightsOfFourFadeTheSecondIntoTheFirstVertexLight)
{
    for (int i = 0; i < 4; ++i)
        Add(kLightPoint, Vector3f(float(i), 1.0f, 0.0f));
    ForwardLightsSettings settings;
    settings.m_PixelLightCount = 2;
    const VisibleNode node = MakeNode(m_Renderer);
    const ForwardLightsBlock& block = Assign(Pairs({10.0f, 8.0f, 7.0f, 1.0f}), node, settings);
    EXPECT_EQ(block.m_MainLight, nullptr);
    ASSERT_EQ(block.m_PixelLightCount, 2);
    ASSERT_EQ(block.m_VertexLightCount, 3);
    EXPECT_EQ(Indices(block, 0, 2), (std::vector<int>{0, 1}));
    // Light 1 is in both parts: as the last pixel light it is partly faded out, and as the first
    // vertex light it makes up the rest. That is why four lights give 2 + 3 entries.
    EXPECT_EQ(Indices(block, 2, 3), (std::vector<int>{1, 2, 3}));
    // The fade compares the last pixel light with its neighbours in the order: (8 - 7) / (10 - 7 +
    // 0.001) = 1 / 3.001. The closer it is to the light that just missed out, the weaker it gets,
    // so a swap of the two does not pop.
    EXPECT_NEAR(block.m_LastPixelLightFade, 1.0f / 3.001f, 1e-5f);
    // No light comes after the last vertex light, so there is nothing to blend towards and it
    // keeps full strength.
    EXPECT_EQ(block.m_LastVertexLightFade, 1.0f);
}

TEST_F(ForwardLightsTest, RenderModesAndShaderFlagsDecideWhereLightsGo)
{
    struct Case
    {
        const char* name;
        int32_t modes[3];
        uint8_t flags;
        int32_t pixelCount;
        int expectedPixel;
        int expectedVertex;
    };
    // The importances are the same for all cases, so the results differ through modes, flags and
    // count alone. Important lights ignore the pixel count, but not the flag for shaders without
    // an additive pass: there even the first light, marked important, ends up per vertex. A
    // negative count acts like 0.
    const Case cases[] = {
        {"important beyond the count", {1, 1, 1}, 0, 1, 3, 0},
        {"not important never per pixel", {2, 2, 2}, 0, 4, 0, 3},
        {"no additive pass", {1, 0, 0}, kForwardNoAddPass, 4, 0, 3},
        {"pixel count 0", {0, 0, 0}, 0, 0, 0, 3},
        {"negative pixel count", {0, 0, 0}, 0, -3, 0, 3},
        {"lightmapped drops what is not per pixel", {0, 0, 0}, kForwardLightmapped, 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        // Lights and block buffer from the previous case are dropped first, so that indices start
        // at 0 again and the block belongs to this case.
        m_Active.Release();
        m_Buffer.clear();
        for (int i = 0; i < 3; ++i)
            Add(kLightPoint, Vector3f(float(i), 1.0f, 0.0f), 10.0f, c.modes[i]);
        ForwardLightsSettings settings;
        settings.m_Flags = c.flags;
        settings.m_PixelLightCount = c.pixelCount;
        // A non-zero ambient makes the last check meaningful: an exact 0.25 in the result shows
        // that it was carried over and that nothing was added to it.
        settings.m_AmbientSH[0] = 0.25f;
        const VisibleNode node = MakeNode(m_Renderer);
        const ForwardLightsBlock& block = Assign(Pairs({3000.0f, 2000.0f, 1000.0f}), node, settings);
        EXPECT_EQ(block.m_PixelLightCount, c.expectedPixel) << c.name;
        EXPECT_EQ(block.m_VertexLightCount, c.expectedVertex) << c.name;
        // A lightmapped object keeps the ambient but gets no light folded in.
        if ((c.flags & kForwardLightmapped) != 0)
        {
            EXPECT_EQ(block.m_SH[0], 0.25f) << c.name;
        }
    }
}

TEST_F(ForwardLightsTest, FiveVertexLightsKeepFourAndFoldTheFifthIntoTheSH)
{
    // Not important lights cannot be per pixel, so the five compete for the four vertex slots
    // whatever the pixel count is. The last one is left over and goes into the SH.
    for (int i = 0; i < 5; ++i)
        Add(kLightPoint, Vector3f(float(i), 2.0f, 0.0f), 10.0f, kLightRenderNotImportant);
    ForwardLightsSettings settings;
    const VisibleNode node = MakeNode(m_Renderer);
    const ForwardLightsBlock& block = Assign(Pairs({-990.0f, -991.0f, -992.0f, -993.0f, -994.0f}), node, settings);
    EXPECT_EQ(block.m_PixelLightCount, 0);
    EXPECT_EQ(block.m_VertexLightCount, 4);
    EXPECT_EQ(Indices(block, 0, 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_GT(block.m_SH[0], 0.0f) << "the fifth light reaches the SH";
    // Equal gaps blend the last vertex light halfway.
    EXPECT_NEAR(block.m_LastVertexLightFade, 1.0f / 2.001f, 1e-4f);
}

TEST_F(ForwardLightsTest, AVertexLitObjectTakesEightLightsAndNoSH)
{
    for (int i = 0; i < 10; ++i)
        Add(kLightPoint, Vector3f(float(i), 0.0f, 0.0f));
    ForwardLightsSettings settings;
    settings.m_Flags = kForwardVertexLitOnly;
    // Set so that the zeros checked below say something: in this mode even the given ambient does
    // not reach the block.
    settings.m_AmbientSH[0] = 1.0f;
    const VisibleNode node = MakeNode(m_Renderer);
    // Ten lights are offered and the eight most important are kept. The last two are dropped, not
    // folded into the SH as in the normal split.
    const ForwardLightsBlock& block = Assign(Pairs({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), node, settings);
    EXPECT_EQ(block.m_VertexLightCount, 8);
    EXPECT_EQ(block.m_PixelLightCount, 0);
    for (float c : block.m_SH)
        EXPECT_EQ(c, 0.0f);
}

TEST_F(ForwardLightsTest, MainLightChoiceSkipsCookiesAndLightmappedRealtimeLights)
{
    ActiveLight& cookie = Add(kLightDirectional, Vector3f());
    // Written through the reference before the next Add, which may move the records.
    cookie.hasCookie = 1;
    Add(kLightDirectional, Vector3f());
    ForwardLightsSettings settings;
    settings.m_PixelLightCount = 4;
    const VisibleNode node = MakeNode(m_Renderer);
    const ForwardLightsBlock& block = Assign(Pairs({5.0f, 4.0f}), node, settings);
    EXPECT_EQ(block.m_MainLight, &m_Active.lights[1]) << "a cookie light is never the main light";
    // The cookie light is more important (5 against 4) but is passed over as main light. It is
    // still drawn, as a pixel light.
    EXPECT_EQ(Indices(block, 0, block.m_PixelLightCount), (std::vector<int>{0}));

    // On a lightmapped object a realtime directional light is per pixel, never the main light.
    m_Buffer.clear();
    settings.m_Flags = kForwardLightmapped;
    const ForwardLightsBlock& mapped = Assign(Pairs({5.0f, 4.0f}), node, settings);
    EXPECT_EQ(mapped.m_MainLight, nullptr);
    EXPECT_EQ(mapped.m_PixelLightCount, 2);

    // The camera's main light is preset and skipped as a candidate.
    m_Buffer.clear();
    // This flag says that lights[0] is the camera's main light. The cookie is taken off so that
    // light 0 is a plain directional light, and light 0 must not turn up a second time among the
    // pixel lights.
    m_Active.hasMainLight = true;
    m_Active.lights[0].hasCookie = 0;
    settings.m_Flags = 0;
    const ForwardLightsBlock& preset = Assign(Pairs({5.0f, 4.0f}), node, settings);
    EXPECT_EQ(preset.m_MainLight, &m_Active.lights[0]);
    EXPECT_EQ(Indices(preset, 0, preset.m_PixelLightCount), (std::vector<int>{1}));
}

TEST_F(ForwardLightsTest, OffScreenLightsAreDroppedForPixelAndVertexLighting)
{
    Add(kLightPoint, Vector3f(0.0f, 1.0f, 0.0f)).offScreen = 1;
    Add(kLightPoint, Vector3f(0.0f, 2.0f, 0.0f));
    ForwardLightsSettings settings;
    const VisibleNode node = MakeNode(m_Renderer);
    // The true at the end asks for off-screen lights to be left out. Light 0 has the higher
    // importance and is still dropped, so light 1 is the sole entry in both parts together.
    const ForwardLightsBlock& block = Assign(Pairs({5.0f, 4.0f}), node, settings, true);
    EXPECT_EQ(Indices(block, 0, block.m_PixelLightCount + block.m_VertexLightCount), (std::vector<int>{1}));
}

TEST_F(ForwardLightsTest, NodeListsAreFilteredByLayerBakeAndReachAndSortedByImportance)
{
    // The light list carries no section marks of its own. The counts tell where a section ends, so
    // they have to match the order of the Add calls: light 0 is directional, 1 to 4 are points on
    // screen and 5 is a point off screen.
    m_Active.directionalCount = 1;
    Add(kLightDirectional, Vector3f(), 10.0f, kLightRenderAuto, 0.5f);
    m_Active.pointOnScreenCount = 4;
    Add(kLightPoint, Vector3f(0.0f, 5.0f, 0.0f), 10.0f, kLightRenderAuto, 1.0f);      // 0.137931
    Add(kLightPoint, Vector3f(0.0f, 50.0f, 0.0f), 10.0f, kLightRenderAuto, 1.0f);     // out of reach
    // This light reaches just layer 3, so the default renderer on layer 0 does not get it, near as
    // it is.
    Add(kLightPoint, Vector3f(0.0f, 1.0f, 0.0f), 10.0f, kLightRenderAuto, 1.0f).cullingMask = 1u << 3;
    Add(kLightPoint, Vector3f(0.0f, 8.0f, 0.0f), 10.0f, kLightRenderImportant, 0.1f).bakeType = 2;
    m_Active.pointOffScreenCount = 1;
    Add(kLightPoint, Vector3f(0.0f, -3.0f, 0.0f), 10.0f, kLightRenderNotImportant, 1.0f).offScreen = 1;

    const VisibleNode node = MakeNode(m_Renderer);
    dynamic_array<LightIndexImportance> pairs(kMemRenderer);
    // The result is true because the off-screen light 5 reaches the node.
    EXPECT_TRUE(BuildNodeLightList(node, m_Active, 1, false, pairs));
    std::vector<uint32_t> order;
    for (const LightIndexImportance& p : pairs)
        order.push_back(p.m_Index);
    // Light 4 is weak but marked important, so it sits near 1000 and leads. Then come light 0 with
    // 0.5 and light 1 with 0.137931. Light 5 is not important, which puts it near -1000. Lights 2
    // and 3 are out of reach and masked.
    EXPECT_EQ(order, (std::vector<uint32_t>{4, 0, 1, 5}));
    // The light is 5 units from the centre of the box, so the squared distance is 25 and the value
    // matches the falloff test above. The nearest face, at 4.5, is not what counts here.
    EXPECT_NEAR(pairs[2].m_Importance, 0.137931f, 1e-5f);

    // A lightmapped renderer loses the baked light but keeps the rest.
    LitBoxRenderer mapped(0, 3);
    pairs.clear();
    BuildNodeLightList(MakeNode(mapped), m_Active, 1, false, pairs);
    order.clear();
    for (const LightIndexImportance& p : pairs)
        order.push_back(p.m_Index);
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 1, 5}));

    // On layer 3 the masked light joins.
    LitBoxRenderer layered(3);
    pairs.clear();
    BuildNodeLightList(MakeNode(layered), m_Active, 1, false, pairs);
    // Light 2, 50 units away with a range of 10, is the one that stays out. The renderer has no
    // lightmap, so the baked light 4 is back in the list.
    EXPECT_EQ(pairs.size(), 5u);
}

TEST_F(ForwardLightsTest, ScheduledListsMatchTheSingleNodeListsWithOffsetsEndingAtTheTotal)
{
    m_Active.pointOnScreenCount = 8;
    for (int i = 0; i < 8; ++i)
        Add(kLightPoint, Vector3f(float(i * 3), 0.0f, 0.0f), 6.0f);
    CullResults results;
    std::vector<std::unique_ptr<LitBoxRenderer>> renderers;
    for (int i = 0; i < 300; ++i)
    {
        // The nodes hold plain pointers to the renderers. Behind unique_ptr the renderers stay at
        // their address while the vector grows.
        renderers.push_back(std::make_unique<LitBoxRenderer>());
        results.m_VisibleNodes.push_back(MakeNode(*renderers.back(), Vector3f(float(i % 30), 0.0f, 0.0f)));
    }
    // The culled lights move into the results, which own them from here.
    for (const ActiveLight& light : m_Active.lights)
        results.m_ActiveLights.lights.push_back(light);
    results.m_ActiveLights.pointOnScreenCount = 8;
    // The records were copied together with their data pointers. Clearing the list, without a call
    // to Release, leaves the references to the copies in the results, so they are not given up
    // twice.
    m_Active.lights.clear();

    PerObjectLightLists lists;
    JobFence fence = ScheduleObjectLightLists(results, 1, lists);
    WaitForJobFence(fence);
    // There is one offset more than there are nodes: the pairs of node i run from offset i up to
    // offset i + 1. The extra entry at the end equals the total and closes the run of the last
    // node.
    ASSERT_EQ(lists.m_Offsets.size(), 301u);
    EXPECT_EQ(lists.m_Offsets.back(), static_cast<int32_t>(lists.m_Pairs.size()));
    for (int i = 0; i < 300; ++i)
    {
        dynamic_array<LightIndexImportance> single(kMemRenderer);
        BuildNodeLightList(results.m_VisibleNodes[i], results.m_ActiveLights, 1, false, single);
        ASSERT_EQ(size_t(lists.m_Offsets[i + 1] - lists.m_Offsets[i]), single.size()) << "node " << i;
        for (size_t k = 0; k < single.size(); ++k)
            EXPECT_EQ(lists.m_Pairs[lists.m_Offsets[i] + k].m_Index, single[k].m_Index);
    }
    // More pairs than nodes, so the comparison above did not pass on empty lists.
    EXPECT_GT(lists.m_Pairs.size(), 300u);

    // The split on jobs, after the lists, gives each node the block the
    // single-node split gives it (more than one job's worth of nodes).
    ForwardLightsSettings settings;
    settings.m_PixelLightCount = 2;
    ForwardLightsBlocks blocks;
    JobFence listed = ScheduleObjectLightLists(results, 1, lists);
    // The split reads the offsets and pairs that the list jobs write, so it gets their fence as a
    // dependency. The lists were just scheduled again and must not be read here until the fences
    // are done.
    JobFence split = ScheduleForwardLightsBlocks(results, lists, settings, blocks, listed);
    WaitForJobFence(split);
    WaitForJobFence(listed);
    for (int i = 0; i < 300; ++i)
    {
        dynamic_array<uint8_t> buffer(kMemRenderer);
        const int32_t first = lists.m_Offsets[i];
        const ForwardLightsBlock& single = GetForwardLightsBlock(
            buffer, AssignForwardLights(buffer, lists.m_Pairs.data() + first, lists.m_Offsets[i + 1] - first,
                                        results.m_ActiveLights, results.m_VisibleNodes[i], false, settings));
        const ForwardLightsBlock& scheduled = blocks.Get(i);
        ASSERT_EQ(scheduled.m_PixelLightCount, single.m_PixelLightCount) << "node " << i;
        ASSERT_EQ(scheduled.m_VertexLightCount, single.m_VertexLightCount) << "node " << i;
        EXPECT_EQ(scheduled.m_LastPixelLightFade, single.m_LastPixelLightFade);
        for (int32_t k = 0; k < single.m_PixelLightCount + single.m_VertexLightCount; ++k)
            EXPECT_EQ(scheduled.GetLights()[k], single.GetLights()[k]) << "node " << i << " light " << k;
        // The SH values are compared byte for byte: the jobs have to reach the same result as the
        // single call, not just a close one.
        EXPECT_EQ(0, std::memcmp(scheduled.m_SH, single.m_SH, sizeof(single.m_SH))) << "node " << i;
    }
}

// The list jobs make each spot's clip matrix once per light; every node
// must still get the cone test of its own spot, in both spot sections.
TEST_F(ForwardLightsTest, ScheduledSpotListsMatchTheSingleNodeListsInBothSpotSections)
{
    // Adds a spot and answers with its index, since a reference might not survive the next Add.
    // The angle is written into the shared data behind the record, before a job is scheduled that
    // could read it.
    const auto spot = [&](const Vector3f& position) {
        ActiveLight& light = Add(kLightSpot, position, 10.0f);
        SharedLightData& data = const_cast<SharedLightData&>(GetActiveLightData(light));
        data.m_SpotAngle = 60.0f;
        return &light - m_Active.lights.data();
    };
    // The sections follow in the order directional, spots on screen, points on screen, spots off
    // screen, points off screen. That makes the indices 0, 1 to 2, 3, 4 to 5 and 6, so offScreen
    // is 4.
    m_Active.directionalCount = 1;
    Add(kLightDirectional, Vector3f());
    m_Active.spotOnScreenCount = 2;
    const ptrdiff_t first = spot(Vector3f());
    spot(Vector3f(20.0f, 0.0f, 0.0f));
    m_Active.pointOnScreenCount = 1;
    Add(kLightPoint, Vector3f(40.0f, 0.0f, 0.0f), 6.0f);
    m_Active.spotOffScreenCount = 2;
    const ptrdiff_t offScreen = spot(Vector3f(60.0f, 0.0f, 0.0f));
    spot(Vector3f(80.0f, 0.0f, 0.0f));
    m_Active.pointOffScreenCount = 1;
    Add(kLightPoint, Vector3f(95.0f, 0.0f, 0.0f), 6.0f);

    CullResults results;
    std::vector<std::unique_ptr<LitBoxRenderer>> renderers;
    for (int i = 0; i < 400; ++i)
    {
        // In front of and behind each spot (z = +3 / -3), inside its range
        // either way, so only the cone keeps a node out.
        renderers.push_back(std::make_unique<LitBoxRenderer>());
        const float z = i % 2 == 0 ? 3.0f : -3.0f;
        // Two neighbouring nodes share an x position and differ in z. The pairs step by 0.5 along
        // x, so nodes 240 and 241 are at 120 * 0.5 = 60, where the first off-screen spot is.
        results.m_VisibleNodes.push_back(MakeNode(*renderers.back(), Vector3f(float(i / 2) * 0.5f, 0.0f, z)));
    }
    for (const ActiveLight& light : m_Active.lights)
        results.m_ActiveLights.lights.push_back(light);
    // The loop above copies just the records. The section counts have to be carried over as well,
    // or the jobs could not tell spots from points or on-screen from off-screen lights.
    results.m_ActiveLights.directionalCount = 1;
    results.m_ActiveLights.spotOnScreenCount = 2;
    results.m_ActiveLights.pointOnScreenCount = 1;
    results.m_ActiveLights.spotOffScreenCount = 2;
    results.m_ActiveLights.pointOffScreenCount = 1;
    m_Active.lights.clear();

    PerObjectLightLists lists;
    JobFence fence = ScheduleObjectLightLists(results, 1, lists);
    WaitForJobFence(fence);
    ASSERT_EQ(lists.m_Offsets.size(), 401u);
    // Searches the node's own run of pairs for the light. The pairs are sorted by importance, not
    // by index, so the run is walked through.
    const auto listed = [&](int node, ptrdiff_t light) {
        for (int32_t k = lists.m_Offsets[node]; k < lists.m_Offsets[node + 1]; ++k)
            if (lists.m_Pairs[k].m_Index == uint32_t(light))
                return true;
        return false;
    };
    // Node 0 sits at the first spot in front, node 1 behind it; nodes 240
    // and 241 the same at the first off-screen spot (x = 60).
    EXPECT_TRUE(listed(0, first));
    EXPECT_FALSE(listed(1, first));
    EXPECT_TRUE(listed(240, offScreen));
    EXPECT_FALSE(listed(241, offScreen));
    // Besides the lists, the jobs store in the node whether an off-screen light reaches it. The
    // loop below checks this against the return value of BuildNodeLightList.
    EXPECT_TRUE(results.m_VisibleNodes[240].m_LitByOffscreenLight);
    for (int i = 0; i < 400; ++i)
    {
        dynamic_array<LightIndexImportance> single(kMemRenderer);
        const bool offScreenLit =
            BuildNodeLightList(results.m_VisibleNodes[i], results.m_ActiveLights, 1, false, single);
        EXPECT_EQ(results.m_VisibleNodes[i].m_LitByOffscreenLight, offScreenLit) << "node " << i;
        ASSERT_EQ(size_t(lists.m_Offsets[i + 1] - lists.m_Offsets[i]), single.size()) << "node " << i;
        for (size_t k = 0; k < single.size(); ++k)
        {
            EXPECT_EQ(lists.m_Pairs[lists.m_Offsets[i] + k].m_Index, single[k].m_Index) << "node " << i;
            // Exact equality: both ways have to compute an importance identically, or the sort
            // order of near-equal lights could differ between them.
            EXPECT_EQ(lists.m_Pairs[lists.m_Offsets[i] + k].m_Importance, single[k].m_Importance) << "node " << i;
        }
    }
}

TEST_F(ForwardLightsTest, BasePassWritesVertexLightLanesAndTheMainLight)
{
    Add(kLightDirectional, Vector3f());
    Add(kLightPoint, Vector3f(1.0f, 2.0f, 3.0f), 5.0f, kLightRenderNotImportant);
    ForwardLightsSettings settings;
    const VisibleNode node = MakeNode(m_Renderer);
    // The directional light becomes the main light. The point light is not important, so it
    // becomes the one vertex light and fills the first of the four lanes.
    const ForwardLightsBlock& block = Assign(Pairs({5.0f, -999.0f}), node, settings);
    BuildBuiltinParamTables();
    BuiltinShaderParamValues values;
    values.Reset();
    ShaderKeywordSet keywords;
    // The state refers to values and keywords instead of copying them, so what the setup calls
    // write can be read from the two variables afterwards.
    LightPassState state{values, keywords, nullptr};
    SetupForwardBaseLights(block, state);
    EXPECT_TRUE(keywords.IsEnabled(ShaderKeywordMap::Create("VERTEXLIGHT_ON")));
    EXPECT_TRUE(keywords.IsEnabled(ShaderKeywordMap::Create("DIRECTIONAL")));
    const Vector4f& x = values.m_Vectors[FindBuiltinVector("nuvra_4LightPosX0")];
    const Vector4f& atten = values.m_Vectors[FindBuiltinVector("nuvra_4LightAtten0")];
    EXPECT_EQ(x.x, 1.0f);
    EXPECT_EQ(x.y, 0.0f);
    EXPECT_FLOAT_EQ(atten.x, 1.0f);
    EXPECT_EQ(atten.y, 1.0f) << "empty lanes attenuate by 1";
    // The w component tells the light kinds apart: 0 for a directional light and 1 for a light
    // with a position, as the additive pass below shows.
    EXPECT_EQ(values.m_Vectors[FindBuiltinVector("_WorldSpaceLightPos0")].w, 0.0f);

    // An additive pass of the point light: its position, the POINT keyword only.
    SetupLightForPass(GetActiveLightData(m_Active.lights[1]), state, 0.5f);
    const Vector4f& position = values.m_Vectors[FindBuiltinVector("_WorldSpaceLightPos0")];
    EXPECT_EQ(position.y, 2.0f);
    EXPECT_EQ(position.w, 1.0f);
    EXPECT_TRUE(keywords.IsEnabled(ShaderKeywordMap::Create("POINT")));
    EXPECT_FALSE(keywords.IsEnabled(ShaderKeywordMap::Create("DIRECTIONAL")));
}
// A local light's additive draw is held to its screen rectangle, in whole
// pixels of the viewport, and the scissor before it comes back afterwards.
TEST(LightScissor, TheLightsRectangleInPixelsThenTheSavedScissor)
{
    ScopedRecordingDevice device;
    // The viewport does not start at 0, which shows whether its origin is added. The light's
    // rectangle is given in fractions of the viewport: x = 10 + 0.25 * 200 = 60, y = 20 + 0.5 *
    // 100 = 70, width 0.5 * 200 = 100 and height 0.25 * 100 = 25.
    const RectInt viewport{10, 20, 200, 100};
    const float rect[4] = {0.25f, 0.5f, 0.5f, 0.25f};
    SetLightScissorRect(rect, viewport, false, *device);
    EXPECT_TRUE(device->IsScissorEnabled());
    const RectInt offset = device->GetScissorRect();
    EXPECT_EQ(offset.x, 60);
    EXPECT_EQ(offset.y, 70);
    EXPECT_EQ(offset.width, 100);
    EXPECT_EQ(offset.height, 25);
    // With true the viewport's origin is left out, so the corner is at 0.25 * 200 = 50 and 0.5 *
    // 100 = 50.
    SetLightScissorRect(rect, viewport, true, *device);
    EXPECT_EQ(device->GetScissorRect().x, 50);
    EXPECT_EQ(device->GetScissorRect().y, 50);

    // The first argument says whether a scissor was on before. With false it is simply switched
    // off.
    RestoreScissor(false, RectInt{}, *device);
    EXPECT_FALSE(device->IsScissorEnabled());
    const RectInt saved{1, 2, 3, 4};
    // A light's rectangle is set again first, so the restore has to replace a different rectangle
    // and cannot pass by doing nothing.
    SetLightScissorRect(rect, viewport, false, *device);
    RestoreScissor(true, saved, *device);
    EXPECT_TRUE(device->IsScissorEnabled());
    EXPECT_EQ(device->GetScissorRect().x, 1);
    EXPECT_EQ(device->GetScissorRect().height, 4);
}

} // namespace
} // namespace Nuvra::Testing
