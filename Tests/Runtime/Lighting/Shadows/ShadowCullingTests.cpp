// Shadow-caster culling: the planes that bound a light's casters for a
// camera (facing planes, silhouettes, the cap of ten), the block split of
// a renderer list over the workers, and the casters of off-screen lights.

#include "Runtime/Lighting/Shadows/ShadowCasterCulling.h"
#include "Runtime/Lighting/Shadows/ShadowCullingPlanes.h"

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Math/Culling.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// A camera at the origin looking down -Z (60 degrees, square, 1 to 50).
struct TestFrustum
{
    TestFrustum()
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 1.0f, 50.0f);
        worldToClip = projection; // the view is the identity
        InvertMatrix4x4Full(worldToClip, clipToWorld);
        ExtractFrustumPlanes(worldToClip, planes);
    }
    Matrix4x4f worldToClip;
    Matrix4x4f clipToWorld;
    Plane planes[6];
};

int Build(const TestFrustum& f, LightType type, const Vector3f& light, Plane* out)
{
    const bool skip[6] = {};
    return BuildLightCullingPlanes(false, f.planes, f.clipToWorld, Vector3f(0, 0, 0), type, light, out, skip, 1.0f,
                                   1.0f);
}

bool Inside(const Plane* planes, int count, const Vector3f& p)
{
    for (int i = 0; i < count; ++i)
        if (planes[i].GetDistanceToPoint(p) < -1e-3f)
            return false;
    return true;
}

TEST(LightCullingPlanes, DirectionalPlanesKeepWhatShadowsTheViewAndDropTheRest)
{
    const TestFrustum f;
    Plane planes[kMaxLightCullingPlanes];
    const struct
    {
        Vector3f m_Light;
        int m_Count;
    } cases[] = {
        // Straight down the view: only the far plane faces the light, and
        // its four edges give silhouettes towards it.
        {Vector3f(0, 0, -1), 1 + 4},
        // Straight up: only the top plane faces it; its edges with the
        // right and left sides and with both caps give silhouettes.
        {Vector3f(0, 1, 0), 1 + 2 + 2},
        // Back towards the camera: the near plane and the four sides face
        // it, the far plane's edges close the volume.
        {Vector3f(0, 0, 1), 5 + 4},
    };
    for (const auto& c : cases)
    {
        const int count = Build(f, kLightDirectional, c.m_Light, planes);
        EXPECT_EQ(count, c.m_Count) << c.m_Light.x << "," << c.m_Light.y << "," << c.m_Light.z;
        EXPECT_LE(count, kMaxLightCullingPlanes);
        // Every point of the view stays inside, and so does a point that
        // lies up-light of one (it can shadow it).
        const Vector3f inView(1.0f, -2.0f, -20.0f);
        EXPECT_TRUE(Inside(planes, count, inView));
        EXPECT_TRUE(Inside(planes, count, inView - c.m_Light * 30.0f));
        // Down-light of the view and off to its side: nothing to shadow.
        EXPECT_FALSE(Inside(planes, count, inView + c.m_Light * 200.0f + Vector3f(300, 300, 0)));
    }

    // A light along a corner direction never yields more than ten planes.
    for (const Vector3f& light : {Vector3f(0.3f, -0.5f, -0.8f), Vector3f(-0.6f, 0.7f, 0.4f), Vector3f(1, 1, 1)})
        EXPECT_LE(Build(f, kLightDirectional, Normalize(light), planes), kMaxLightCullingPlanes);
}

TEST(LightCullingPlanes, PointLightsInsideUseTheFrustumAndOnAPlaneGiveNoSilhouettes)
{
    const TestFrustum f;
    Plane planes[kMaxLightCullingPlanes];
    // Inside the view: the six planes, no silhouettes.
    EXPECT_EQ(Build(f, kLightPoint, Vector3f(0, 0, -10), planes), 6);

    // Exactly on the near plane: that plane is added (the light lies on it)
    // but is not usable for silhouettes; the rest face it too: six planes.
    EXPECT_EQ(Build(f, kLightPoint, Vector3f(0, 0, -1.0f), planes), 6);

    // Behind the camera: only the far plane faces it; the planes through
    // its four edges and the light make a pyramid from the light.
    const int behind = Build(f, kLightPoint, Vector3f(0, 0, 5), planes);
    EXPECT_EQ(behind, 5);
    EXPECT_TRUE(Inside(planes, behind, Vector3f(0, 0, 2)));   // between the light and the view
    EXPECT_FALSE(Inside(planes, behind, Vector3f(0, 0, 20))); // behind the light
}

TEST(ShadowCullBlocks, BlockCountsFollowNodesAndWorkers)
{
    const struct
    {
        int32_t m_Nodes, m_Workers, m_Blocks;
    } cases[] = {
        {100, 3, 1}, {300, 3, 1}, {10000, 3, 3}, {100000, 12, 16}, {100000, 0, 1}, {0, 4, 0}, {4097, 4, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShadowCullBlockCount(c.m_Nodes, c.m_Workers), c.m_Blocks) << c.m_Nodes << " on " << c.m_Workers;
}

// 5,000 renderers at random places, layers and shadow modes: the caster
// lists the block jobs give equal a plain loop over the same planes, mask
// and shadow modes, in node order.
TEST(ShadowCasterCulling, CasterListsEqualABruteForceTestOfTheSamePlanes)
{
    constexpr int kCount = 5000;
    std::mt19937 random(5000);
    std::uniform_real_distribution<float> coordinate(-80.0f, 80.0f);
    std::uniform_real_distribution<float> size(0.2f, 4.0f);
    std::uniform_int_distribution<int> layer(0, 9);
    std::uniform_int_distribution<int> mode(0, 3);
    std::vector<MeshRenderer*> renderers;
    std::vector<SceneNode> nodes(kCount);
    std::vector<AABB> bounds;
    for (int i = 0; i < kCount; ++i)
    {
        auto* renderer = static_cast<MeshRenderer*>(
            ProduceObject(ClassIDs::MeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
        renderer->SetCastShadows(static_cast<uint8_t>(mode(random)));
        renderers.push_back(renderer);
        nodes[size_t(i)].m_Renderer = renderer;
        nodes[size_t(i)].m_Layer = static_cast<uint32_t>(layer(random));
        const float s = size(random);
        bounds.push_back(AABB(Vector3f(coordinate(random), coordinate(random), coordinate(random)), Vector3f(s, s, s)));
    }

    const TestFrustum f;
    SceneCullingParameters scene;
    SetCullingPlanesFromMatrix(scene, f.worldToClip);
    scene.m_Lists[kCullSceneRenderers] = {bounds.data(), nodes.data(), kCount};
    CameraShadowCullParams camera;
    camera.m_WorldToClip = camera.m_ShadowViewProjection = f.worldToClip;
    camera.m_ClipToWorld = f.clipToWorld;
    camera.m_ViewDirection = Vector3f(0, 0, -1);
    camera.m_NearPlane = 1.0f;
    camera.m_FarPlane = 50.0f;
    camera.m_ShadowDistance = 40.0f;
    camera.m_DistanceRatio = 0.8f;
    camera.m_CullingMask = ~(1u << 4);
    camera.m_Scene = &scene;
    for (int i = 0; i < 6; ++i)
        camera.m_Frustum[i] = f.planes[i];
    camera.m_Frustum[5] = Plane(Vector3f(0, 0, 1), 40.0f);

    SharedLightData* light = NUVRA_NEW(SharedLightData, kMemVertexData)();
    light->m_Type = kLightDirectional;
    light->m_LocalToWorld.SetTRS(Vector3f(), EulerToQuaternion(Vector3f(0.8f, 0.4f, 0.0f), kRotationOrderZXY),
                                 Vector3f(1, 1, 1));
    light->m_CullingMask = ~(1u << 7);
    ShadowLightRecord record;
    record.m_Light = light;
    CullLightShadowCasters(&record, 1, camera);
    EXPECT_EQ(record.m_ScheduledGroups, 1);
    const ShadowCasterList& list = record.m_Casters[kCullSceneRenderers];
    ASSERT_GT(record.m_Cull.m_CullingPlaneCount, 0);

    std::vector<int32_t> expected;
    for (int i = 0; i < kCount; ++i)
    {
        const uint32_t bit = 1u << nodes[size_t(i)].m_Layer;
        if ((bit & ~(1u << 4) & ~(1u << 7)) == 0 || renderers[size_t(i)]->GetCastShadows() == 0)
            continue;
        bool outside = false;
        for (int p = 0; p < record.m_Cull.m_CullingPlaneCount; ++p)
            outside |= IsAABBOutsidePlane(bounds[size_t(i)], record.m_Cull.m_CullingPlanes[p]);
        if (!outside)
            expected.push_back(i);
    }
    EXPECT_GT(expected.size(), 100u);
    EXPECT_LT(expected.size(), size_t(kCount) / 2);
    EXPECT_EQ(std::vector<int32_t>(list.m_Indices.begin(), list.m_Indices.begin() + list.m_Count), expected);

    // A light with no scene nodes: empty lists, no job groups.
    scene.m_Lists[kCullSceneRenderers] = RendererCullList();
    CullLightShadowCasters(&record, 1, camera);
    EXPECT_EQ(record.m_ScheduledGroups, 0);
    EXPECT_EQ(record.m_Casters[kCullSceneRenderers].m_Count, 0);

    light->Release(kMemVertexData);
    for (MeshRenderer* renderer : renderers)
        DestroySingleObject(renderer);
}
// A renderer whose world matrix and own box the test sets, so its world
// box is what the scene would hold for it.
class BoxRenderer final : public BaseRenderer
{
public:
    BoxRenderer(const Vector3f& centre, const Vector3f& half, float turnY, uint8_t casts)
        : BaseRenderer(kRendererMesh)
    {
        m_WorldMatrix.SetTRS(centre, EulerToQuaternion(Vector3f(0.0f, turnY * 3.14159265f / 180.0f, 0.0f),
                                                       kRotationOrderZXY),
                             Vector3f(1.0f, 1.0f, 1.0f));
        m_LocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), half);
        TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
        m_CastShadows = casts;
    }
    void Render(int32_t, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
    void SetSceneHandle(int32_t) override {}
};

// Off-screen lights keep the casters in their own volume, whatever the
// camera sees: a spot its cone up to its range, a point light what touches
// its sphere; directional and area lights none, with no jobs. A spot
// tests a caster's world box against its planes and then the caster's own
// box in its clip space, which drops turned casters whose loose world box
// grazes the cone while they themselves stay outside it.
TEST(ShadowCasterCulling, OffscreenLightsKeepTheCastersInTheirOwnVolume)
{
    const Vector3f cube(0.5f, 0.5f, 0.5f), rod(3.0f, 0.05f, 0.05f);
    const struct
    {
        Vector3f centre;
        Vector3f half;
        float turnY; // degrees about Y
        uint8_t casts;
        bool spotPlanesKeep; // the world box against the spot's planes
        bool inSpot;
        bool inPoint;
    } cases[] = {
        {{0, 0, 5}, cube, 0, 1, true, true, false},     // down the spot's axis
        {{0, 0, 5}, cube, 0, 0, true, false, false},    // there, but casts no shadow
        {{0, 0, -5}, cube, 0, 1, false, false, false},  // behind the spot
        {{6, 0, 5}, cube, 0, 1, false, false, false},   // beside its 60 degree cone
        {{0, 0, 11}, cube, 0, 1, false, false, false},  // beyond its range
        {{21, 0, 0}, cube, 0, 1, false, false, true},   // inside the point light's sphere
        {{20, 0, 3.4f}, cube, 0, 1, false, false, true}, // its box touches the sphere
        {{25, 0, 0}, cube, 0, 1, false, false, false},  // outside it
        // A rod along the cone's right side, 0.87 beyond it all along: its
        // world box reaches 2 inside the side at its far end.
        {{3.89f, 0, 5}, rod, -60, 1, true, false, false},
        // The same rod turned straight across reaches into the cone.
        {{3.89f, 0, 5}, rod, 0, 1, true, true, false},
        // A rod through the light along its axis: corners behind the light
        // (negative w) and in front of it.
        {{0, 0, 0}, Vector3f(0.05f, 0.05f, 3.0f), 0, 1, true, true, false},
    };
    std::vector<std::unique_ptr<BoxRenderer>> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    for (const auto& c : cases)
    {
        renderers.push_back(std::make_unique<BoxRenderer>(c.centre, c.half, c.turnY, c.casts));
        SceneNode& node = nodes.emplace_back();
        node.m_Renderer = renderers.back().get();
        bounds.push_back(renderers.back()->GetWorldAABB());
    }
    // The camera (looking down -Z) plays no part: what it sees is not asked.
    const TestFrustum f;
    SceneCullingParameters scene;
    SetCullingPlanesFromMatrix(scene, f.worldToClip);
    scene.m_Lists[kCullSceneRenderers] = {bounds.data(), nodes.data(), int32_t(nodes.size())};
    CameraShadowCullParams camera;
    camera.m_ShadowDistance = 40.0f;
    camera.m_Scene = &scene;

    std::vector<bool> spotPlanesKeep;
    auto casters = [&](int type, const Vector3f& position, float range, int32_t& groups)
    {
        SharedLightData* light = NUVRA_NEW(SharedLightData, kMemVertexData)();
        light->m_Type = type;
        light->m_Range = range;
        light->m_SpotAngle = 60.0f;
        light->m_LocalToWorld.SetTranslate(position);
        light->m_WorldToLocal.SetTranslate(-position);
        ShadowLightRecord record;
        record.m_Light = light;
        record.m_SphereCentre = position;
        record.m_SphereRadius = range;
        CullShadowCastersOfOffscreenLights(&record, 1, camera);
        groups = record.m_ScheduledGroups;
        if (type == kLightSpot)
            for (const AABB& box : bounds)
                spotPlanesKeep.push_back(IntersectAABBPlaneBounds(box, record.m_Cull.m_CullingPlanes,
                                                                  record.m_Cull.m_CullingPlaneCount));
        const ShadowCasterList& list = record.m_Casters[kCullSceneRenderers];
        std::vector<int32_t> kept(list.m_Indices.begin(), list.m_Indices.begin() + list.m_Count);
        light->Release(kMemVertexData);
        return kept;
    };
    std::vector<int32_t> spot, point;
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i)
    {
        if (cases[i].inSpot)
            spot.push_back(i);
        if (cases[i].inPoint)
            point.push_back(i);
    }
    int32_t groups = 0;
    EXPECT_EQ(casters(kLightSpot, Vector3f(0, 0, 0), 10.0f, groups), spot);
    EXPECT_EQ(groups, 1);
    ASSERT_EQ(spotPlanesKeep.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(spotPlanesKeep[i], cases[i].spotPlanesKeep) << i;
    EXPECT_EQ(casters(kLightPoint, Vector3f(20, 0, 0), 3.0f, groups), point);
    for (const int type : {kLightDirectional, kLightArea})
    {
        EXPECT_TRUE(casters(type, Vector3f(0, 0, 0), 10.0f, groups).empty()) << type;
        EXPECT_EQ(groups, 0) << type;
    }
}
} // namespace
} // namespace Nuvra::Testing
