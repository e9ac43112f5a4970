// Replacement and depth passes, and the camera's renders outside the
// display pass, on the recording device: which material slots a pass draws
// and with which sub-shader, how entries sort and batch, the depth
// textures a camera publishes, RenderWithShader inside another camera's
// render, and RenderToCubemap's faces and refusals.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/CameraVRSource.h"
#include "Runtime/Camera/DepthPass.h"
#include "Runtime/Camera/ReplacementPass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Textures/Cubemap.h"
#include "Tests/Runtime/Camera/CameraRenderTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Testing;

// Adds builders for materials, multi-slot renderers and hand-made visible nodes, so a pass can be
// prepared directly, without a camera culling the scene first.
class CameraPassTest : public CameraRenderTest
{
protected:
    // The material goes into m_Objects, so the fixture's TearDown destroys it along with the
    // shaders; a test must not destroy it itself.
    Material* MakeMaterial(Shader* shader)
    {
        Material* material = Material::CreateFromShader(shader, 0);
        m_Objects.push_back(material);
        return material;
    }
    Shader* ShaderOf(const std::string& text) { return MakeShader(text.c_str()); }

    // A renderer in front of the camera with one sub-mesh per material.
    MeshRenderer& MakeDrawn(const std::vector<Material*>& materials, float x = 0.0f, float z = 5.0f)
    {
        // One box per material gives the mesh as many sub-meshes as there are slots, so slot i
        // draws sub-mesh i. The boxes coincide, which leaves the material as the only difference
        // between slots.
        std::vector<AABB> boxes(materials.size(), AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
        MeshRenderer& renderer = MakeRenderer("Drawn", &MakeMesh(boxes), Vector3f(x, 0, z));
        renderer.SetMaterialCount(static_cast<int32_t>(materials.size()));
        for (size_t slot = 0; slot < materials.size(); ++slot)
            renderer.SetMaterialAt(materials[slot]->GetInstanceID(), static_cast<int32_t>(slot));
        return renderer;
    }
    // Compares the sixteen floats exactly, with no tolerance, because a restored matrix should
    // hold the very same values and not merely close ones.
    static bool Same(const Matrix4x4f& a, const Matrix4x4f& b)
    {
        for (int i = 0; i < 16; ++i)
            if (a.m_Data[i] != b.m_Data[i])
                return false;
        return true;
    }
    // Fills a node by hand from the renderer's current matrix and bounds. The node keeps a raw
    // pointer, so the renderer must outlive the node list.
    static VisibleNode Visible(MeshRenderer& renderer, float lodFade = 0.0f)
    {
        VisibleNode node;
        node.m_Renderer = &renderer;
        node.m_WorldMatrix = renderer.GetWorldMatrix();
        renderer.GetUpdatedBounds(node.m_WorldAABB);
        node.m_LODFade = lodFade;
        return node;
    }
};

TEST_F(CameraPassTest, ReplacementSubShadersFollowTheTagOfTheMaterialOrItsShader)
{
    // The position of each sub-shader is what the cases expect back: "Opaque" is index 0 and
    // "Cutout" is index 1.
    Shader* replacement = ShaderOf("Shader \"R\" { SubShader { Tags { \"RenderType\"=\"Opaque\" }" + PassText() +
                                   " } SubShader { Tags { \"RenderType\"=\"Cutout\" }" + PassText() + " } }");
    Shader* opaqueShader = ShaderOf("Shader \"O\" { SubShader { Tags { \"RenderType\"=\"Opaque\" }" + PassText() +
                                    " } }");
    Shader* untagged = ShaderOf("Shader \"U\" { SubShader {" + PassText() + " } }");
    Material* opaque = MakeMaterial(opaqueShader);
    Material* plain = MakeMaterial(untagged);
    Material* overridden = MakeMaterial(untagged);
    // The tag is set on this material alone. It shares its shader with plain, so a different
    // result for the two can only come from the material's own tag.
    overridden->SetTagByName("RenderType", "Cutout");

    struct Case
    {
        const char* m_Tag;
        Material* m_Material;
        int32_t m_SubShader;
    };
    // Without a tag the first sub-shader is taken whatever the material says. With "RenderType",
    // opaque matches index 0 through its shader, plain has no value and gives -1, and overridden
    // matches index 1 through its own tag.
    const Case cases[] = {
        {"", opaque, 0},          {"", plain, 0},
        {"RenderType", opaque, 0}, {"RenderType", plain, -1}, {"RenderType", overridden, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectReplacementSubShader(*c.m_Material, ReplacementInfo{replacement, ReplacementTagID(c.m_Tag)}),
                  c.m_SubShader)
            << c.m_Tag << " " << c.m_Material->GetShader()->GetName();
    EXPECT_EQ(ReplacementTagID(""), -1);

    // Built from visible renderers: the untagged slot is left out, and a
    // renderer with two drawn slots is one node with two entries.
    MeshRenderer& both = MakeDrawn({opaque, overridden});
    MeshRenderer& skipped = MakeDrawn({plain}, 2.0f);
    dynamic_array<VisibleNode> nodes(kMemTempAlloc);
    nodes.push_back(Visible(both));
    nodes.push_back(Visible(skipped));
    ReplacementPass pass;
    pass.Prepare(nodes, m_Camera->GetWorldToCameraMatrix(), ReplacementInfo{replacement, ReplacementTagID("RenderType")});
    // The renderer whose only slot was rejected adds no node at all, so one node remains out of
    // the two visible ones.
    EXPECT_EQ(pass.GetNodeQueue().GetNodeCount(), 1u);
    ASSERT_EQ(pass.GetEntries().size(), 2u);
    for (const RenderPassEntry& entry : pass.GetEntries())
    {
        EXPECT_EQ(entry.m_NodeIndex, 0u);
        // Checked through the slot and not the position in the list, so the test does not depend
        // on sort order: slot 0 holds opaque and expects 0, slot 1 holds overridden and expects 1.
        EXPECT_EQ(entry.m_SubShaderIndex, entry.m_MaterialSlot == 0 ? 0 : 1);
    }
    // Drawing applies one replacement pass per entry.
    m_Kind->ClearRecordedCalls();
    pass.Execute();
    EXPECT_EQ(Draws(), 2u);
}

TEST_F(CameraPassTest, DepthPassesDrawOnlyOpaqueCastersAndBatchAlikeFades)
{
    // A second pass appended after the plain one, so the depth pass has to find it by its
    // LightMode tag and cannot simply take the first pass.
    const std::string caster = PassText("Tags { \"LightMode\"=\"ShadowCaster\" }");
    Shader* withCaster = ShaderOf("Shader \"C\" { SubShader {" + PassText() + caster + " } }");
    Shader* withoutCaster = ShaderOf("Shader \"N\" { SubShader {" + PassText() + " } }");
    Material* solid = MakeMaterial(withCaster);
    Material* seeThrough = MakeMaterial(withCaster);
    // Uses the same shader as solid, so the queue of 2501 is the only thing that can keep this
    // slot out of the depth pass.
    seeThrough->SetCustomRenderQueue(2501);
    Material* noCaster = MakeMaterial(withoutCaster);

    // Slot 0 should be drawn, slot 1 fails on its queue and slot 2 has no caster pass. The loop
    // below therefore expects slot 0 in each entry.
    MeshRenderer& first = MakeDrawn({solid, seeThrough, noCaster});
    MeshRenderer& second = MakeDrawn({solid}, 1.0f);
    struct Case
    {
        float m_Fade1, m_Fade2;
        // Expected number of pass applications for the two entries. Times 16, the fades 0.51 and
        // 0.52 give 8.16 and 8.32, the same step, so one application serves both; 0.57 gives 9.12,
        // the next step, so a second is needed.
        int32_t m_Applied;
    };
    // Fades in one 1/16 step share the applied caster pass.
    for (const Case& c : {Case{0.51f, 0.52f, 1}, Case{0.51f, 0.57f, 2}, Case{0.0f, 0.0f, 1}, Case{0.0f, 0.5f, 2}})
    {
        dynamic_array<VisibleNode> nodes(kMemTempAlloc);
        nodes.push_back(Visible(first, c.m_Fade1));
        nodes.push_back(Visible(second, c.m_Fade2));
        DepthPass pass;
        // An empty ReplacementInfo names no replacement shader, so the entries come from the
        // caster passes of the materials' own shaders.
        pass.Prepare(nodes, m_Camera->GetWorldToCameraMatrix(), ReplacementInfo{});
        // Only the opaque slot with a caster pass, of each renderer.
        ASSERT_EQ(pass.GetEntries().size(), 2u);
        for (const DepthPassEntry& entry : pass.GetEntries())
            EXPECT_EQ(entry.m_MaterialSlot, 0);
        // Few entries sort on the calling thread alone.
        EXPECT_EQ(pass.GetSortJobs(), 0);
        // The applied count is read only after this call, since passes are applied while drawing
        // and not while preparing. Each case uses a new DepthPass, so counts do not carry over.
        pass.Execute();
        EXPECT_EQ(pass.GetAppliedPasses(), c.m_Applied) << c.m_Fade1 << " " << c.m_Fade2;
    }
}

TEST_F(CameraPassTest, PackedKeysOrderBySubShaderThenBatchThenDistance)
{
    // The sub-shader outranks all else: index 0 sorts first even with a batch of 200 and a
    // distance of 100 against zeros.
    EXPECT_LT(PackRenderPassKey(0, 200, 100.0f, 2), PackRenderPassKey(1, 0, 0.0f, 0));
    // The batch outranks distance, so batch 1 at distance 100 still comes before batch 2 at
    // distance 1. Entries that can share state stay together at the cost of strict depth order.
    EXPECT_LT(PackRenderPassKey(0, 1, 100.0f, 2), PackRenderPassKey(0, 2, 1.0f, 0));
    // Distance outranks the material bits: the nearer entry sorts first although its instance ID
    // of 62 is larger than 0.
    EXPECT_LT(PackRenderPassKey(0, 0, 1.0f, 62), PackRenderPassKey(0, 0, 100.0f, 0));
    // Bits 1-5 of the material's instance ID, and nothing in the low four.
    EXPECT_EQ(PackRenderPassKey(0, 0, 0.0f, 0x3E) & 0x1FFu, 0x1F0u);
}

// The outer camera's render calls RenderWithShader on another camera from
// its "OnPostRender".
std::function<void()> s_InsidePostRender;
// Message handlers are plain functions and cannot capture anything, so the running test passes its
// code in through the static function object. Tests that set none get a handler that does nothing.
void InnerRender(Object&, int32_t, const MessageData&)
{
    if (s_InsidePostRender)
        s_InsidePostRender();
}

// Lets a test run code in the middle of a camera's render by hooking the post-render message.
class StandaloneRenderTest : public CameraPassTest
{
protected:
    void RegisterTestHandlers() override
    {
        // The base call sets up the Camera class first; the extra handler is then registered for
        // that class.
        CameraPassTest::RegisterTestHandlers();
        RegisterMessageHandler(ClassIDs::Camera, kOnPostRender, &InnerRender, kMessageParameterNone);
    }
    void TearDown() override
    {
        // The stored lambda refers to locals of the test body, which are gone by now, so it is
        // dropped before the base teardown does anything else.
        s_InsidePostRender = nullptr;
        CameraPassTest::TearDown();
    }
};

TEST_F(StandaloneRenderTest, RenderWithShaderInsideAnotherRenderLeavesItsStateAsItWas)
{
    const std::string caster = PassText("Tags { \"LightMode\"=\"ShadowCaster\" }");
    Material* solid = MakeMaterial(ShaderOf("Shader \"C\" { SubShader {" + PassText() + caster + " } }"));
    MakeDrawn({solid});
    Shader* replacement = ShaderOf("Shader \"R\" { SubShader {" + PassText() + " } }");
    RenderTexture* target = MakeTexture(kWidth, kHeight);
    m_Camera->SetTargetTexture(target);
    m_Camera->SetDepthTextureMode(1);

    GameObject* innerObject = CreateGameObject("Inner", "Transform", "Camera", nullptr);
    Track(innerObject);
    Camera* inner = innerObject->QueryComponent<Camera>();
    // Disabled, so that it is not rendered as a camera in its own right and its output comes only
    // from the explicit RenderWithShader call.
    inner->SetEnabled(false);
    // Half a 64 x 64 target gives a viewport unlike the outer camera's 160 x 120 one, so a
    // viewport that was not put back would show up in the comparison.
    inner->SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 0.5f));
    RenderTexture* innerTarget = MakeTexture(64, 64);
    inner->SetTargetTexture(innerTarget);
    // The inner render publishes a depth texture of its own, which must not stay.
    inner->SetDepthTextureMode(1);

    // A snapshot of the state that a nested render could disturb, taken once before and once after
    // it.
    struct Seen
    {
        RenderTexture* m_Active;
        RectInt m_Viewport;
        Matrix4x4f m_View, m_Projection;
        TextureID m_GlobalDepth;
        RenderTexture* m_DepthTexture;
    };
    std::vector<Seen> seen;
    GfxDevice& device = GetGfxDevice();
    auto look = [&] {
        const ShaderPropertySheet& globals = GlobalShaderState::Get().GetProperties();
        // FindEntry returns a negative index when the global is not set; the snapshot then holds a
        // default TextureID instead of reading an entry that is not there.
        const int32_t entry = globals.FindEntry(kShaderPropTexture, GetShaderPropertyId("_CameraDepthTexture"));
        seen.push_back(Seen{RenderTexture::GetActive(), device.GetViewport(), device.GetViewMatrix(),
                            device.GetProjectionMatrix(),
                            entry >= 0 ? globals.GetTextureEntryAt(entry).m_Texture.m_TextureID : TextureID(),
                            m_Camera->GetDepthTexture()});
    };
    int innerRenders = 0;
    s_InsidePostRender = [&] {
        // The handler is registered for the Camera class, so the inner render can reach it too.
        // The camera check keeps that call out, and the counter limits the test to a single nested
        // render and two snapshots.
        if (GetCameraRenderManager().GetCurrentCamera() != m_Camera || innerRenders > 0)
            return;
        ++innerRenders;
        look();
        // The empty tag makes the replacement's first sub-shader apply to each material, whether
        // tagged or not.
        inner->RenderWithShader(replacement, "");
        look();
    };
    // The outer camera draws to a texture, so it belongs to the offscreen cameras and RenderFrame,
    // which handles display 0, is not used here.
    GetCameraRenderManager().RenderOffscreenCameras();
    // Both counts are asserted before seen is indexed. Without them, a post-render message that
    // never came would lead to reads past the end of the vector.
    ASSERT_EQ(innerRenders, 1);
    ASSERT_EQ(seen.size(), 2u);
    // The outer camera's target, viewport, matrices and depth texture are back.
    EXPECT_EQ(seen[1].m_Active, seen[0].m_Active);
    EXPECT_EQ(seen[1].m_Viewport, seen[0].m_Viewport);
    EXPECT_TRUE(Same(seen[1].m_View, seen[0].m_View));
    EXPECT_TRUE(Same(seen[1].m_Projection, seen[0].m_Projection));
    // The outer camera's depth texture, and the global that shows it.
    ASSERT_NE(seen[0].m_DepthTexture, nullptr);
    // Ties the global to the outer camera's real texture. Comparing only the two snapshots with
    // each other would also pass if neither held a depth texture.
    EXPECT_EQ(seen[0].m_GlobalDepth, seen[0].m_DepthTexture->GetTextureID());
    EXPECT_EQ(seen[1].m_DepthTexture, seen[0].m_DepthTexture);
    EXPECT_EQ(seen[1].m_GlobalDepth, seen[0].m_GlobalDepth);
    // Depth textures go back to the pool with the render.
    EXPECT_EQ(m_Camera->GetDepthTexture(), nullptr);
    EXPECT_EQ(HandedOut(), 0u);
}

TEST_F(StandaloneRenderTest, CubemapRendersTheMaskedFacesInOrderAndRestoresTheCamera)
{
    // Puts the copy shader in the name map before rendering, for the copies into the cube faces
    // that are checked below.
    InstallCopyShader();
    RenderTexture* cube = MakeTexture(32, 32);
    cube->SetDimension(kTexDimCube);
    // Fifty degrees differs from the default of 60 and from the 90 that one face of a cube spans,
    // so neither a reset nor a leftover face setting could pass for a proper restore.
    m_Camera->SetFieldOfView(50.0f);
    m_Camera->SetRenderingPath(kRenderPathDeferred);
    m_Camera->GetGameObject().GetTransform().SetPosition(Vector3f(1, 2, 3));
    const Matrix4x4f viewBefore = m_Camera->GetWorldToCameraMatrix();
    const float aspectBefore = m_Camera->GetAspect();

    struct Face
    {
        // Bit i of the mask selects face i: 0x3F has six bits set and gives faces 0 to 5, while 1
        // gives face 0 alone.
        int32_t m_Mask;
        std::vector<std::string> m_Copies;
    };
    for (const Face& face : {Face{0x3F, {"0", "1", "2", "3", "4", "5"}}, Face{1, {"0"}}})
    {
        m_Kind->ClearRecordedCalls();
        ASSERT_TRUE(m_Camera->RenderToCubemap(cube, face.m_Mask));
        // Each face is copied into its own face of the cube texture.
        std::vector<std::string> faces;
        // The prefix selects the target changes for the cube copies, and the text after it is the
        // face number. The entry ending in -1 names no face and is skipped.
        for (const std::string& call : Matching("SetRenderTargets 1 0 "))
            if (call != "SetRenderTargets 1 0 -1")
                faces.push_back(call.substr(std::string("SetRenderTargets 1 0 ").size()));
        // Merges only neighbouring repeats, so 0, 0, 1 becomes 0, 1, while 0, 1, 0 stays as it is
        // and fails. Sorting first would hide faces rendered out of order.
        faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
        EXPECT_EQ(faces, face.m_Copies) << face.m_Mask;
    }
    EXPECT_EQ(m_Camera->GetFieldOfView(), 50.0f);
    EXPECT_EQ(m_Camera->GetAspect(), aspectBefore);
    EXPECT_EQ(m_Camera->GetRenderingPath(), kRenderPathDeferred);
    EXPECT_EQ(m_Camera->GetTargetTexture(), nullptr);
    // The view must again be derived from the transform. The matrix comparison alone would also
    // pass if a fixed copy of the old view had been left on the camera.
    EXPECT_TRUE(m_Camera->IsImplicitWorldToCamera());
    EXPECT_TRUE(Same(m_Camera->GetWorldToCameraMatrix(), viewBefore));
    EXPECT_EQ(HandedOut(), 0u);
}

TEST_F(StandaloneRenderTest, CubemapTargetsThatCannotTakeTheFacesAreRefused)
{
    RenderTexture* flat = MakeTexture(32, 32);
    Cubemap* wrongFormat = static_cast<Cubemap*>(Cubemap::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(wrongFormat);
    m_Objects.push_back(wrongFormat);
    // A complete square cubemap with six faces, so that its RGBA32 format is the only ground left
    // for refusing it.
    ASSERT_TRUE(wrongFormat->InitTexture(16, 16, kTexFormatRGBA32, 0, 6, -1, nullptr));
    Texture2D* notCube = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(notCube);
    m_Objects.push_back(notCube);

    // Pairs each target with its exact message. A null target and a texture that is no cubemap
    // share one message, while a render texture of the wrong dimension has its own.
    struct Case
    {
        Texture* m_Target;
        const char* m_Error;
    };
    const Case cases[] = {
        {wrongFormat, "Unsupported cubemap format - needs to be ARGB32 or RGB24"},
        {flat, "Render texture must be a cubemap"},
        {notCube, "A valid Cubemap texture or render texture must be provided"},
        {nullptr, "A valid Cubemap texture or render texture must be provided"},
    };
    for (const Case& c : cases)
    {
        // Created anew for each case and before the call, so it holds just the messages of this
        // one refusal. The comparison below fails on an extra message as well as on a missing one.
        LogCapture log;
        m_Kind->ClearRecordedCalls();
        EXPECT_FALSE(m_Camera->RenderToCubemap(c.m_Target, 0x3F));
        EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{c.m_Error});
        // Nothing rendered, nothing borrowed.
        EXPECT_EQ(CountCalls("Clear"), 0u);
        EXPECT_EQ(HandedOut(), 0u);
    }
    // Still the default, which shows that the refusals left the camera's field of view alone.
    EXPECT_EQ(m_Camera->GetFieldOfView(), 60.0f);
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
using namespace Testing;

// A stereo device: each eye's view is the camera moved by +-0.5 in x.
class FakeStereoVR final : public CameraVRSource
{
public:
    bool HasDevice() override { return true; }
    bool IsStereoRendering() override { return true; }
    void SetStereoTarget(int32_t eye) override { m_Targets.push_back(eye); }
    void OnCameraRendered() override { ++m_CamerasRendered; }
    Matrix4x4f GetEyeViewMatrix(int32_t eye) override
    {
        Matrix4x4f view;
        // A view matrix moves the world and not the eye, so +0.5 puts eye 0 at x = -0.5 and -0.5
        // puts eye 1 at x = +0.5. The sign tells the tests which eye was drawn.
        view.SetTranslate(Vector3f(eye == 0 ? 0.5f : -0.5f, 0.0f, 0.0f));
        return view;
    }
    Matrix4x4f GetEyeProjectionMatrix(int32_t) override
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        return projection;
    }
    bool GetCullingParameters(Camera&, Matrix4x4f& view, Matrix4x4f& projection) override
    {
        // Returning false leaves the matrices untouched and makes the camera cull once per eye;
        // returning true offers one view and projection for both eyes, and the cull count drops
        // from 2 to 1.
        if (!m_CombinedCulling)
            return false;
        view = GetEyeViewMatrix(0);
        projection = GetEyeProjectionMatrix(0);
        return true;
    }
    bool OverridesFieldOfView() override { return m_Overrides; }
    // Chosen to differ from the camera's own 60 degrees, as 0.8 differs from its aspect, so a
    // getter's result shows whose value won.
    float GetFieldOfView() override { return 100.0f; }
    bool OverridesAspect() override { return m_Overrides; }
    float GetAspect() override { return 0.8f; }

    bool m_Overrides = false;
    bool m_CombinedCulling = false;
    std::vector<int32_t> m_Targets;
    int32_t m_CamerasRendered = 0;
};

int32_t s_Culls = 0;
std::vector<float>* s_EyeViewX = nullptr;
void CountCull(Object&, int32_t, const MessageData&)
{
    ++s_Culls;
}
void RecordEyeView(Object&, int32_t, const MessageData&)
{
    // Reads the x translation of the view set on the device at post-render, so the list shows
    // which eyes were really drawn and in which order. The pointer is null outside a stereo test.
    if (s_EyeViewX != nullptr)
        s_EyeViewX->push_back(GetGfxDevice().GetViewMatrix().Get(0, 3));
}

// Installs the fake device for the length of one test and records cullings and eye views through
// the camera's messages.
class StereoRenderTest : public CameraRenderTest
{
protected:
    void RegisterTestHandlers() override
    {
        CameraRenderTest::RegisterTestHandlers();
        RegisterMessageHandler(ClassIDs::Camera, kOnPreCull, &CountCull, kMessageParameterNone);
        RegisterMessageHandler(ClassIDs::Camera, kOnPostRender, &RecordEyeView, kMessageParameterNone);
    }
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        // The setter returns the source it replaces, which is kept so that TearDown can put it
        // back before m_VR is destroyed with the fixture.
        m_Previous = SetCameraVRSource(&m_VR);
        s_EyeViewX = &m_EyeViewX;
    }
    void TearDown() override
    {
        s_EyeViewX = nullptr;
        SetCameraVRSource(m_Previous);
        CameraRenderTest::TearDown();
    }

    FakeStereoVR m_VR;
    CameraVRSource* m_Previous = nullptr;
    std::vector<float> m_EyeViewX;
};

TEST_F(StereoRenderTest, EyesFollowTheTargetEyeAndMirrorModeWithOneOrTwoCullings)
{
    struct Case
    {
        // Works as a bit mask: 1 draws eye 0, 2 draws eye 1 and 3 draws both.
        int32_t m_TargetEye;
        bool m_Mirror;
        bool m_Combined;
        std::vector<float> m_Views; // each rendered eye's view translation
        int32_t m_Culls;
    };
    // The first two rows differ only in combined culling, which saves one cull but still draws
    // both eyes. In the last row mirror mode cuts a target of both eyes down to eye 0.
    const Case cases[] = {
        {3, false, false, {0.5f, -0.5f}, 2},
        {3, false, true, {0.5f, -0.5f}, 1},
        {2, false, false, {-0.5f}, 1},
        {1, false, false, {0.5f}, 1},
        {3, true, false, {0.5f}, 1},
    };
    for (const Case& c : cases)
    {
        m_Camera->SetTargetEye(c.m_TargetEye);
        m_Camera->SetStereoMirrorMode(c.m_Mirror);
        m_VR.m_CombinedCulling = c.m_Combined;
        // The counters and the view list add up across frames, so they are cleared before each
        // case.
        m_VR.m_CamerasRendered = 0;
        m_EyeViewX.clear();
        s_Culls = 0;
        ASSERT_TRUE(m_Camera->IsStereoEnabled());
        RenderFrame();
        EXPECT_EQ(m_EyeViewX, c.m_Views) << c.m_TargetEye << " mirror " << c.m_Mirror;
        EXPECT_EQ(s_Culls, c.m_Culls) << c.m_TargetEye << " mirror " << c.m_Mirror;
        // The device is told once per camera and not once per eye, even when two eyes were drawn.
        EXPECT_EQ(m_VR.m_CamerasRendered, 1);
        // The camera's own view follows its transform again afterwards.
        EXPECT_TRUE(m_Camera->IsImplicitWorldToCamera());
        EXPECT_FALSE(m_Camera->IsRenderingStereo());
    }
    // Target eye 0 renders in mono.
    m_Camera->SetTargetEye(0);
    EXPECT_FALSE(m_Camera->IsStereoEnabled());
}

TEST_F(StereoRenderTest, TheDevicesFieldOfViewAndAspectWinOnlyInStereoUntilTheScriptSetsThem)
{
    m_Camera->SetTargetEye(3);
    // Makes the aspect follow the display again, so ownAspect is the camera's natural value and
    // not an explicit one that would outrank the device.
    m_Camera->ResetAspect();
    const float ownAspect = m_Camera->GetAspect();
    // If the two aspects were equal, the checks below could not tell which one was returned.
    ASSERT_NE(ownAspect, 0.8f);
    // A device that supplies neither leaves the camera's own.
    EXPECT_EQ(m_Camera->GetFieldOfView(), 60.0f);

    m_VR.m_Overrides = true;
    // This read in stereo also matters for later: the device's 100 degrees end up stored in the
    // camera, which is why the mono check below still sees 100 while the aspect falls back.
    EXPECT_EQ(m_Camera->GetFieldOfView(), 100.0f);
    EXPECT_EQ(m_Camera->GetAspect(), 0.8f);

    // In mono the device's aspect no longer applies; its field of view was stored.
    m_Camera->SetTargetEye(0);
    EXPECT_EQ(m_Camera->GetAspect(), ownAspect);
    EXPECT_EQ(m_Camera->GetFieldOfView(), 100.0f);

    // An explicit aspect and a script's field of view win for good.
    m_Camera->SetTargetEye(3);
    m_Camera->SetAspect(2.0f);
    m_Camera->SetFieldOfView(45.0f);
    EXPECT_EQ(m_Camera->GetAspect(), 2.0f);
    EXPECT_EQ(m_Camera->GetFieldOfView(), 45.0f);
    // Setting a field of view by hand switches the device's value off, which is why 45 holds
    // although the device still overrides.
    EXPECT_FALSE(m_Camera->AllowsVRFieldOfView());
}
} // namespace
} // namespace Nuvra
