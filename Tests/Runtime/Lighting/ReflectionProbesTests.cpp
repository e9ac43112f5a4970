// The reflection-probe manager's choice for a renderer: the default
// reflection without probes, the two best overlapping boxes by importance,
// overlap and distance, the blend factor of each usage, anchored probes,
// box-projected boxes and probes of an unknown mode.

#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

namespace Nuvra::Testing
{
namespace
{
class ReflectionProbesTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        m_Device = std::make_unique<ScopedRecordingDevice>();
        m_Renderer = static_cast<Renderer*>(ProduceObject(ClassIDs::MeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(m_Renderer->GetInstanceID());
        InitializeBuiltinTextures();
        ASSERT_NE(GetBlackCubeTextureID(), 0);
        m_Manager.RebuildArrays();
    }

    void TearDown() override
    {
        CleanupBuiltinTextures();
        m_Device.reset();
        LightingTest::TearDown();
    }

    // A box probe whose game object stands at the position.
    ReflectionProbe& AddProbe(const Vector3f& position, const Vector3f& size, int32_t importance = 1)
    {
        GameObject* object = CreateGameObject("Probe", "Transform", nullptr);
        m_Objects.push_back(object->GetInstanceID());
        object->GetTransform().SetPosition(position);
        ReflectionProbe& probe = m_Probes.emplace_back();
        probe.m_GameObject = object->GetInstanceID();
        probe.m_BoxSize = size;
        probe.m_Importance = importance;
        m_Manager.AddProbe(probe);
        return probe;
    }

    ReflectionProbeBlendData Blend(const AABB& bounds, int32_t usage = kReflectionProbesBlend)
    {
        m_Manager.RebuildArrays();
        m_Renderer->SetReflectionProbeUsage(usage);
        ReflectionProbeBlendData out;
        m_Manager.ComputeRendererBlendData(*m_Renderer, bounds, m_Manager.GetDefaultBlendData(), out);
        return out;
    }

    static void ExpectDefault(const ReflectionProbeBlendData& data)
    {
        EXPECT_EQ(data.m_Blend, 0.0f);
        for (const ReflectionProbeBlendSlot& slot : data.m_Probes)
        {
            EXPECT_TRUE(std::isinf(slot.m_Extents.x) && std::isinf(slot.m_Extents.y) && std::isinf(slot.m_Extents.z));
            EXPECT_EQ(slot.m_Texture, GetBlackCubeTextureID());
            EXPECT_EQ(slot.m_BoxProjection, 0.0f);
        }
    }

    std::unique_ptr<ScopedRecordingDevice> m_Device;
    ReflectionProbeManager m_Manager;
    std::deque<ReflectionProbe> m_Probes;
    Renderer* m_Renderer = nullptr;
};

// A unit-volume renderer at the origin.
const AABB kUnitBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));

TEST_F(ReflectionProbesTest, WithoutAnOverlappingProbeEveryUsageGetsTheDefaultReflection)
{
    for (int32_t usage : {1, 2, 3})
        ExpectDefault(Blend(kUnitBox, usage));
    AddProbe(Vector3f(10.0f, 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f));
    ExpectDefault(Blend(kUnitBox));
    // Usage 0 never looks at probes, even one that covers the renderer.
    AddProbe(Vector3f(), Vector3f(4.0f, 4.0f, 4.0f));
    ExpectDefault(Blend(kUnitBox, kReflectionProbesOff));
}

TEST_F(ReflectionProbesTest, OneProbeOverAQuarterBlendsByUsage)
{
    // The probe box covers x from 0.25 to 1.25 of a renderer spanning -0.5 to 0.5.
    ReflectionProbe& probe = AddProbe(Vector3f(0.75f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    const struct
    {
        int32_t m_Usage;
        float m_Blend;
    } cases[] = {{1, 1.0f}, {2, 0.25f}, {3, 1.0f}};
    for (const auto& test : cases)
    {
        const ReflectionProbeBlendData data = Blend(kUnitBox, test.m_Usage);
        EXPECT_NEAR(data.m_Blend, test.m_Blend, 1e-6f) << test.m_Usage;
        EXPECT_EQ(data.m_Probes[0].m_Center.x, 0.75f);
        EXPECT_EQ(data.m_Probes[0].m_Extents.x, 0.5f);
        EXPECT_EQ(data.m_Probes[0].m_Position.x, 0.75f);
        // The second slot stays the default reflection.
        EXPECT_TRUE(std::isinf(data.m_Probes[1].m_Extents.x)) << test.m_Usage;
    }
    EXPECT_EQ(probe.m_ArrayIndex, 0);
}

TEST_F(ReflectionProbesTest, CandidatesOrderByImportanceThenWeightThenDistance)
{
    // Importance beats a larger overlap: slot 0 is the small important one, blend w0 / V.
    {
        AddProbe(Vector3f(0.5f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f), 2);  // overlap 0.5
        AddProbe(Vector3f(-0.1f, 0.0f, 0.0f), Vector3f(4.0f, 4.0f, 4.0f), 1); // covers all
        const ReflectionProbeBlendData data = Blend(kUnitBox);
        EXPECT_EQ(data.m_Probes[0].m_Center.x, 0.5f);
        EXPECT_EQ(data.m_Probes[1].m_Center.x, -0.1f);
        EXPECT_NEAR(data.m_Blend, 0.5f, 1e-6f);
    }
    // Equal importance, weights a hair apart: the box whose centre is nearer comes first.
    m_Manager = ReflectionProbeManager();
    {
        AddProbe(Vector3f(0.8f, 0.0f, 0.0f), Vector3f(2.0f, 1.0f, 1.0f));  // overlap 0.7
        AddProbe(Vector3f(-0.3f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)); // overlap 0.7, nearer
        const ReflectionProbeBlendData data = Blend(kUnitBox);
        EXPECT_EQ(data.m_Probes[0].m_Center.x, -0.3f);
        // Neither box holds the other: the two overlaps share the blend.
        EXPECT_NEAR(data.m_Blend, 0.5f, 1e-5f);
    }
}

TEST_F(ReflectionProbesTest, NestedBoxesBlendByTheVolumeLeftToTheOuterOne)
{
    const AABB renderer(Vector3f(), Vector3f(1.0f, 1.0f, 1.0f)); // volume 8
    // Equal importance: the outer box (overlap 8) before the inner (overlap 1).
    AddProbe(Vector3f(), Vector3f(10.0f, 10.0f, 10.0f));
    AddProbe(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1.0f, 1.0f, 1.0f));
    const ReflectionProbeBlendData data = Blend(renderer);
    EXPECT_EQ(data.m_Probes[0].m_Extents.x, 5.0f);
    EXPECT_NEAR(data.m_Blend, 1.0f - 1.0f / 8.0f, 1e-6f);

    // Both cover the renderer, the nearer first and inside the other: w0 / V.
    m_Manager = ReflectionProbeManager();
    AddProbe(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(10.0f, 10.0f, 10.0f));
    AddProbe(Vector3f(), Vector3f(2.0f, 2.0f, 2.0f));
    const ReflectionProbeBlendData inside = Blend(kUnitBox);
    EXPECT_EQ(inside.m_Probes[0].m_Extents.x, 1.0f);
    EXPECT_NEAR(inside.m_Blend, 1.0f, 1e-6f);
}

TEST_F(ReflectionProbesTest, AnAnchorCarryingAProbeForcesItAlone)
{
    ReflectionProbe& far = AddProbe(Vector3f(50.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    AddProbe(Vector3f(), Vector3f(4.0f, 4.0f, 4.0f), 5);
    const GameObject* anchor = PPtr<GameObject>::FromInstanceID(far.m_GameObject);
    m_Renderer->SetProbeAnchorInstanceID(anchor->GetTransform().GetInstanceID());
    const ReflectionProbeBlendData data = Blend(kUnitBox, kReflectionProbesBlend);
    EXPECT_EQ(data.m_Probes[0].m_Center.x, 50.0f);
    EXPECT_TRUE(std::isinf(data.m_Probes[1].m_Extents.x));
    EXPECT_EQ(data.m_Blend, 1.0f);

    // An anchor without a probe moves the renderer's centre to it.
    GameObject* empty = CreateGameObject("Anchor", "Transform", nullptr);
    m_Objects.push_back(empty->GetInstanceID());
    empty->GetTransform().SetPosition(Vector3f(50.0f, 0.0f, 0.0f));
    m_Renderer->SetProbeAnchorInstanceID(empty->GetTransform().GetInstanceID());
    EXPECT_EQ(Blend(kUnitBox, kReflectionProbesSimple).m_Probes[0].m_Center.x, 50.0f);
}

TEST_F(ReflectionProbesTest, BoxProjectedSlotsGrowToHoldTheRenderer)
{
    ReflectionProbe& projected = AddProbe(Vector3f(0.75f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f), 2);
    projected.m_BoxProjection = true;
    AddProbe(Vector3f(-0.75f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f), 1);
    const ReflectionProbeBlendData data = Blend(kUnitBox);
    // From x = -0.5 (the renderer) to 1.25 (the probe).
    EXPECT_FLOAT_EQ(data.m_Probes[0].m_Center.x, 0.375f);
    EXPECT_FLOAT_EQ(data.m_Probes[0].m_Extents.x, 0.875f);
    EXPECT_EQ(data.m_Probes[0].m_BoxProjection, 1.0f);
    // The other keeps its own box.
    EXPECT_EQ(data.m_Probes[1].m_Center.x, -0.75f);
    EXPECT_EQ(data.m_Probes[1].m_Extents.x, 0.5f);
}

TEST_F(ReflectionProbesTest, AnUnknownModeLogsAndContributesNoTexture)
{
    ReflectionProbe& probe = AddProbe(Vector3f(), Vector3f(4.0f, 4.0f, 4.0f));
    probe.m_Mode = 7;
    LogCapture log;
    const ReflectionProbeBlendData data = Blend(kUnitBox);
    EXPECT_EQ(data.m_Probes[0].m_Texture, 0);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].m_Message, "Unknown probe mode: 7");
    EXPECT_EQ(entries[0].m_LogType, kLogTypeError);
    // A realtime probe not rendered yet reflects the black cube; a card probe takes no part.
    probe.m_Mode = kReflectionProbeRealtime;
    EXPECT_EQ(Blend(kUnitBox).m_Probes[0].m_Texture, GetBlackCubeTextureID());
    probe.m_Type = kReflectionProbeCard;
    ExpectDefault(Blend(kUnitBox));
}
} // namespace
} // namespace Nuvra::Testing
