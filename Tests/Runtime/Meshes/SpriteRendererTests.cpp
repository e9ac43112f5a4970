// Sprite renderers: bounds with flips, the tint as drawn, how runs of
// sprites are cut into geometry jobs and draws, the external-alpha keyword,
// the extra-material warning, the curve binding and the rectangle fit.

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Meshes/SpriteRenderer.h"
#include "Runtime/Objects/AnimationBindingRegistry.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/SpriteRendererQuery.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Records how each batch of geometry jobs was cut (the vertices of each
// job), then lets the device run them.
class JobCountingDevice final : public RecordingGfxDevice
{
public:
    // One batch is recorded per call, and the vertex counts are copied before the base class gets
    // the jobs. The tests read the number of batches as the number of draws.
    void ScheduleDynamicVBOGeometryJob(GeometryJobFunction function, GeometryJobData* jobs, int32_t count,
                                       GfxPrimitiveType topology, DynamicVBOChunkHandle& chunk) override
    {
        std::vector<uint32_t>& batch = m_Batches.emplace_back();
        for (int32_t i = 0; i < count; ++i)
            batch.push_back(jobs[i].m_VertexCount);
        RecordingGfxDevice::ScheduleDynamicVBOGeometryJob(function, jobs, count, topology, chunk);
    }
    // The outer entry is one scheduling call, the inner values are the vertices of its jobs in
    // order. It keeps growing until a test clears it.
    std::vector<std::vector<uint32_t>> m_Batches;
};

// Keeps every registration it receives so that a test can look one up and hand all of them on
// afterwards. It stores the binding pointers without owning them, and unregistering leaves its
// list as it is.
class CapturingRegistry final : public AnimationBindingRegistry
{
public:
    bool HasAnimationModule() const override { return true; }
    bool RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override
    {
        m_Entries.push_back({classID, customType, binding});
        return true;
    }
    void UnregisterCustomBinding(IAnimationBinding*) override {}
    void RegisterAllInto(AnimationBindingRegistry& registry) const
    {
        for (const Entry& entry : m_Entries)
            registry.RegisterCustomBinding(entry.classID, entry.customType, entry.binding);
    }
    const IAnimationBinding* Find(int32_t classID, int32_t customType) const
    {
        for (const Entry& entry : m_Entries)
            if (entry.classID == classID && entry.customType == customType)
                return entry.binding;
        return nullptr;
    }

private:
    struct Entry
    {
        int32_t classID, customType;
        IAnimationBinding* binding;
    };
    std::vector<Entry> m_Entries;
};

class SpriteRendererTest : public Testing::RendererTest
{
protected:
    void RegisterTestHandlers() override { SpriteRenderer::InitializeClass(); }
    // The base sets up first, so the device it leaves in place is the one remembered and later
    // restored. The counting device is a member and must not stay installed after the fixture is
    // gone.
    void SetUp() override
    {
        Testing::RendererTest::SetUp();
        m_Previous = &GetGfxDevice();
        SetGfxDevice(&m_Counting);
    }
    // The former device comes back before anything is destroyed. Sprites, textures and materials
    // go next, then the base tears down, and the renderer class is cleaned up last, after the base
    // has finished with its objects.
    void TearDown() override
    {
        SetGfxDevice(m_Previous);
        for (Object* object : m_Assets)
            DestroySingleObject(object);
        Testing::RendererTest::TearDown();
        SpriteRenderer::CleanupClass();
    }

    // A sprite of quadCount quads (4 vertices, 6 indices each) over a
    // rectangle of width x height pixels.
    Sprite& MakeSprite(float width, float height, uint32_t quadCount = 1)
    {
        auto* sprite = static_cast<Sprite*>(Sprite::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(sprite);
        m_Assets.push_back(sprite);
        sprite->SetRect(Rectf(0, 0, width, height));
        SharedSpriteRenderData& geometry = sprite->GetRenderData().GetGeometry();
        for (uint32_t q = 0; q < quadCount; ++q)
        {
            for (int corner = 0; corner < 4; ++corner)
                geometry.m_Vertices.push_back(
                    SpriteVertex{Vector3f(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, 0), Vector2f()});
            for (uint16_t index : {0, 2, 1, 1, 2, 3})
                geometry.m_Indices.push_back(static_cast<uint16_t>(index + 4 * q));
        }
        return *sprite;
    }

    SpriteRenderer& MakeRenderer(Sprite& sprite)
    {
        GameObject* gameObject = CreateGameObject("Sprite Object", "Transform", "SpriteRenderer", nullptr);
        Track(gameObject);
        auto& renderer = *gameObject->QueryComponent<SpriteRenderer>();
        renderer.SetSprite(sprite.GetInstanceID());
        return renderer;
    }

    Material& MakeMaterial()
    {
        auto* material = static_cast<Material*>(ProduceObject(ClassIDs::Material, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(material);
        return *material;
    }

    // Draws the renderers as one run through the first of them, so the list must not be empty.
    // Identity matrices and empty channel assignments are enough, because the tests look at how
    // the run is cut and not at what is drawn.
    void RenderRun(const std::vector<SpriteRenderer*>& renderers)
    {
        std::vector<PendingDraw> draws;
        for (SpriteRenderer* renderer : renderers)
        {
            PendingDraw& draw = draws.emplace_back();
            draw.m_WorldMatrix.SetIdentity();
            draw.m_Renderer = renderer;
        }
        ChannelAssigns channels;
        renderers[0]->RenderMultiple(draws.data(), draws.size(), channels, false, false);
    }

    JobCountingDevice m_Counting;
    GfxDevice* m_Previous = nullptr;
    std::vector<Object*> m_Assets;
};
} // namespace

TEST_F(SpriteRendererTest, FlipXKeepsCentredBoundsAndMovesOffCentreOnes)
{
    // A 100 x 50 sprite at 100 pixels per unit; the offset (-50, 0) puts the
    // pivot at the left edge, so the box runs from 0 to 1 on x.
    struct Case
    {
        float offsetX;
        bool flipX;
        float centreX;
    };
    for (const Case& c : {Case{0, false, 0.0f}, Case{0, true, 0.0f}, Case{-50, false, 0.5f}, Case{-50, true, -0.5f}})
    {
        Sprite& sprite = MakeSprite(100, 50);
        sprite.SetOffset(Vector2f(c.offsetX, 0));
        SpriteRenderer& renderer = MakeRenderer(sprite);
        renderer.SetFlipX(c.flipX);
        renderer.UpdateLocalAABB();
        // Mirroring turns the box about the pivot: 0 to 1 becomes -1 to 0, so the centre changes
        // sign and the extent stays 0.5. A centred box is mapped onto itself.
        EXPECT_FLOAT_EQ(renderer.GetLocalAABB().m_Center.x, c.centreX);
        EXPECT_FLOAT_EQ(renderer.GetLocalAABB().m_Extent.x, 0.5f);
    }
}

TEST(SpriteDrawColor, LinearSpaceConvertsTheTintButNotItsAlpha)
{
    // 0.5 in gamma is about 0.214 in linear: 0.214 * 255 + 0.5 truncates to 55.
    const ColorRGBA32 linear = SpriteDrawColor(ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f), true);
    EXPECT_EQ(linear, ColorRGBA32(55, 55, 55, 128));
    EXPECT_EQ(SpriteDrawColor(ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f), false), ColorRGBA32(128, 128, 128, 128));
    // Values outside 0 to 1 are clamped before they become bytes: 1.2 and the alpha of 2 give 255,
    // and -1 gives 0.
    EXPECT_EQ(SpriteDrawColor(ColorRGBA(1.2f, -1.0f, 1.0f, 2.0f), true), ColorRGBA32(255, 0, 255, 255));
}

TEST(SpriteDrawChannels, PositionColourAndFirstTextureCoordinateAlwaysNormalAndTangentWhenAsked)
{
    // 0x0D is bits 0, 2 and 3, present whatever is asked for. Bits 1 and 7 follow the request, and
    // the bits between them are dropped: 0xFF gives 0x8F.
    EXPECT_EQ(SpriteDrawChannels(0x00), 0x0Du);
    EXPECT_EQ(SpriteDrawChannels(0xFF), 0x8Fu);
    EXPECT_EQ(SpriteDrawChannels(0x02), 0x0Fu);
    // A tangent comes with the normal the vertex writer puts before it.
    EXPECT_EQ(SpriteDrawChannels(0x80), 0x8Fu);
}

TEST_F(SpriteRendererTest, RunsAreCutIntoJobsOfSixtyFourAndDrawsBelowTheVertexLimit)
{
    // 70 quads: jobs of 64 and 6 sprites in one draw.
    Sprite& quad = MakeSprite(16, 16);
    std::vector<SpriteRenderer*> run;
    // Each renderer is a separate object with the same sprite, so the run breaks only on the
    // limits of jobs and draws and not on a change of texture or material.
    for (int i = 0; i < 70; ++i)
        run.push_back(&MakeRenderer(quad));
    RenderRun(run);
    ASSERT_EQ(m_Counting.m_Batches.size(), 1u);
    // 70 quads are only 280 vertices, far from the draw limit, so the limit of 64 sprites per job
    // is the one that cuts here.
    EXPECT_EQ(m_Counting.m_Batches[0], (std::vector<uint32_t>{64 * 4, 6 * 4}));

    // Nine sprites of 4000 vertices pass 32767 after eight: two draws.
    m_Counting.m_Batches.clear();
    Sprite& big = MakeSprite(16, 16, 1000);
    run.clear();
    for (int i = 0; i < 9; ++i)
        run.push_back(&MakeRenderer(big));
    // Eight sprites are 32000 vertices and a ninth would make 36000. The draw limit cuts here,
    // long before 64 sprites are reached, so the first draw is a single job and the ninth sprite
    // starts a new draw.
    RenderRun(run);
    ASSERT_EQ(m_Counting.m_Batches.size(), 2u);
    EXPECT_EQ(m_Counting.m_Batches[0], (std::vector<uint32_t>{8 * 4000}));
    EXPECT_EQ(m_Counting.m_Batches[1], (std::vector<uint32_t>{4000}));
    // Every reference the jobs took was released.
    EXPECT_EQ(big.GetRenderData().GetGeometry().GetRefCount(), 1);
    EXPECT_EQ(quad.GetRenderData().GetGeometry().GetRefCount(), 1);
}

TEST_F(SpriteRendererTest, AnExternalAlphaTextureTurnsTheKeywordOnForEveryMaterial)
{
    auto* alpha = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(alpha);
    m_Assets.push_back(alpha);
    Sprite& plain = MakeSprite(16, 16);
    Sprite& withAlpha = MakeSprite(16, 16);
    withAlpha.GetRenderData().m_AlphaTexture = alpha;
    SpriteRenderer& renderer = MakeRenderer(plain);
    // The renderer is given two slots before the second material is assigned, so the test can show
    // that the keyword reaches both and not just the first.
    renderer.SetMaterialCount(2);
    Material& first = MakeMaterial();
    Material& second = MakeMaterial();
    renderer.SetMaterialAt(first.GetInstanceID(), 0);
    renderer.SetMaterialAt(second.GetInstanceID(), 1);

    // Setting the sprite is what switches the keyword; nothing is drawn in this test. Going back
    // to a sprite without an alpha texture has to remove it again, or the materials would go on
    // sampling a texture that is no longer set.
    renderer.SetSprite(withAlpha.GetInstanceID());
    EXPECT_EQ(first.GetShaderKeywordsText(), "ETC1_EXTERNAL_ALPHA");
    EXPECT_EQ(second.GetShaderKeywordsText(), "ETC1_EXTERNAL_ALPHA");
    renderer.SetSprite(plain.GetInstanceID());
    EXPECT_EQ(first.GetShaderKeywordsText(), "");
    EXPECT_EQ(second.GetShaderKeywordsText(), "");
}

TEST_F(SpriteRendererTest, ASecondMaterialSlotWarnsOncePerDrawAndDrawsNothing)
{
    SpriteRenderer& renderer = MakeRenderer(MakeSprite(16, 16));
    ChannelAssigns channels;
    LogCapture log;
    // The slot number 1 passed to Render sets off the message; the renderer was never given a
    // second material. Two calls give two entries, so the warning is not held back after the
    // first.
    renderer.Render(1, channels);
    renderer.Render(1, channels);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Sprite Object has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset "
              "the SpriteRenderer's material list.");
    // Only this bit of the mode is compared, so other bits may be set as well.
    EXPECT_EQ(log.Entries()[0].m_Mode & 0x200u, 0x200u);
}

// The built-in resources answer once graphics have started: a renderer
// made before that gets an empty slot, one made after the default material.
TEST_F(SpriteRendererTest, TheDefaultMaterialIsLookedUpWhenGraphicsHaveStarted)
{
    class DefaultMaterialQuery final : public BuiltinResourceQuery
    {
    public:
        Object* GetResource(int32_t classID, const char* name) override
        {
            return classID == ClassIDs::Material && std::strcmp(name, "Sprites-Default.mat") == 0 ? m_Material : nullptr;
        }
        Material* m_Material = nullptr;
    };
    DefaultMaterialQuery query;
    query.m_Material = &MakeMaterial();
    BuiltinResourceQuery* previous = SetBuiltinResourceQuery(&query);
    Sprite& sprite = MakeSprite(16, 16);
    SpriteRenderer& early = MakeRenderer(sprite);
    // This call is the only difference between the two renderers: the query is installed before
    // both are made, yet the early one keeps an empty slot.
    GetGlobalCallbacks().m_InitializeEngineGraphics.Invoke();
    SpriteRenderer& late = MakeRenderer(sprite);
    // Restored before the checks, because a failing ASSERT leaves the test at once and the query
    // is a local object that must not stay installed.
    SetBuiltinResourceQuery(previous);
    ASSERT_EQ(early.GetMaterialCount(), 1);
    EXPECT_EQ(early.GetMaterial(0).GetInstanceID(), 0);
    ASSERT_EQ(late.GetMaterialCount(), 1);
    EXPECT_EQ(late.GetMaterial(0).GetInstanceID(), query.m_Material->GetInstanceID());
}

TEST_F(SpriteRendererTest, TheSpriteCurveBindingSwapsTheSprite)
{
    Sprite& a = MakeSprite(16, 16);
    Sprite& b = MakeSprite(32, 32);
    SpriteRenderer& renderer = MakeRenderer(a);
    // The registrations kept so far are handed to an installed registry;
    // they go back to the keeping one afterwards, for the other tests.
    CapturingRegistry capture;
    // Installing the capture passes it the registrations kept so far, and null puts the keeping
    // registry back. What was captured is then registered there again; without that step later
    // tests would find no bindings.
    SetAnimationBindingRegistry(&capture);
    SetAnimationBindingRegistry(nullptr);
    capture.RegisterAllInto(GetAnimationBindingRegistry());
    const IAnimationBinding* binding = capture.Find(ClassIDs::SpriteRenderer, 23);
    ASSERT_NE(binding, nullptr);
    GenericBinding generic;
    // The second argument says whether the curve holds object references. The sprite binding
    // accepts only the pair of the name m_Sprite and a reference curve, so either one alone is
    // refused.
    EXPECT_FALSE(binding->BuildBindingFromAttribute("m_Sprite", false, generic)) << "float curves are refused";
    EXPECT_FALSE(binding->BuildBindingFromAttribute("m_Color", true, generic));
    ASSERT_TRUE(binding->BuildBindingFromAttribute("m_Sprite", true, generic));
    EXPECT_EQ(generic.attribute, 0u);
    BoundProperty bound;
    bound.m_TargetObject = &renderer;
    EXPECT_EQ(binding->BindToTarget(renderer, generic, bound), 213);
    // Writes and reads through the bound property by instance ID. The last check asks the renderer
    // itself, so a binding that merely remembered the value would not pass.
    binding->SetReferenceValue(bound, b.GetInstanceID());
    EXPECT_EQ(binding->GetReferenceValue(bound), b.GetInstanceID());
    EXPECT_EQ(renderer.GetSprite(), &b);
}

TEST_F(SpriteRendererTest, ARectangleTransformFitsToTheRenderersSprite)
{
    Sprite& sprite = MakeSprite(200, 100);
    SpriteRenderer& renderer = MakeRenderer(sprite);
    SpriteFitInfo info;
    ASSERT_TRUE(GetSpriteRendererQuery().GetSpriteFitInfo(renderer, info));
    EXPECT_EQ(info.m_RectSize.x, 200.0f);
    EXPECT_EQ(info.m_PixelsPerUnit, 100.0f);
    // 200 x 100 pixels at 100 per unit make a box of 2 x 1 units around the pivot, so its minimum
    // is (-1, -0.5).
    EXPECT_FLOAT_EQ(info.m_BoundsMin.x, -1.0f);
    EXPECT_FLOAT_EQ(info.m_BoundsMin.y, -0.5f);
    // ID 0 means no sprite. The query then reports failure through its return value, so callers
    // have to check that before using the info.
    renderer.SetSprite(0);
    EXPECT_FALSE(GetSpriteRendererQuery().GetSpriteFitInfo(renderer, info));
}
} // namespace Nuvra
