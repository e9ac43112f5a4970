// The camera image effects in the running arena: the bases' capability
// checks and materials, the bloom's clamping and HDR choice, the global
// fog's parameters, the device calls of the bloom's sequence and of the
// fog's frustum quad as golden lists, the camera's presets through the real
// components, and the showcase switches that pick which effects a frame
// shows.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectCalls.h"
#include "Tests/Game/Presentation/ImageEffectRig.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/ImageEffects/BloomEffect.h"
#include "Game/Presentation/ImageEffects/EffectShowcase.h"
#include "Game/Presentation/ImageEffects/GlobalFogEffect.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/GoldenList.h"

#include <cmath>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Camera;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::RenderTexture;
using NuvraEngine::Shader;

// Serves wherever a test needs a shader that exists but does not care what it draws. Bases checks
// first that the lookup succeeds, because a null result would turn each later case into the
// missing-shader case.
Shader* CopyShader()
{
    return Shader::Find(NewString("Hidden/BlitCopy"));
}

// The camera goes on before any effect, since the effects work with the camera of their own
// object: the depth case below reads the mode back from it.
GameObject* CameraObject(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->AddComponent<Camera>();
    return object;
}

// Fills all four shader fields, so that the bloom adds no missing-shader line of its own. The
// counts of "Missing shader in" further down rely on that.
BloomEffect* AddBloom(GameObject* object)
{
    BloomEffect* bloom = object->AddComponent<BloomEffect>();
    bloom->compositeShader = bloom->flareShader = bloom->blurFlareShader = bloom->brightPassShader =
        CopyShader();
    return bloom;
}

// Counts log entries, not occurrences: an entry that holds the text twice adds one. The capture is
// not emptied between cases, so a later count includes the lines of the earlier ones.
int CountContaining(const Nuvra::LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        count += entry.m_Message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// Runs its cases in one arena with one shared log and leaves one trace line per case, eight in
// all. The test below picks them by index, so a new case in the middle shifts every index after
// it.
void Bases(GameArena& arena)
{
    // Opened before any effect exists, so that the warnings from the first Start are already
    // captured.
    Nuvra::LogCapture log;
    arena.Expect(NuvraEngine::Object::op_Implicit(CopyShader()), "the copy shader is found");
    // A device without render textures: the first Start switches both
    // effects off, each warns once, and the materials are still made.
    Nuvra::GetGraphicsCaps().hasRenderTextures = false;
    GameObject* poor = CameraObject("Poor Camera");
    BloomEffect* bloom = AddBloom(poor);
    GlobalFogEffect* fog = poor->AddComponent<GlobalFogEffect>();
    fog->fogPassShader = CopyShader();
    // The second frame gives a repeated warning the chance to appear; the expected total stays 2,
    // one for each effect.
    arena.StepFrames(2);
    // op_Implicit answers whether the object is alive, so the last two numbers are 1 when the
    // materials were made even though both effects are off.
    Trace("unsupported: bloom %d fog %d, warnings %d, materials %d %d", bloom->get_enabled(),
          fog->get_enabled(), CountContaining(log, "was switched off"),
          NuvraEngine::Object::op_Implicit(bloom->compositeMaterial),
          NuvraEngine::Object::op_Implicit(fog->fogMaterial));

    // An empty shader field: one missing-shader line at Start, then off.
    FullCapabilities();
    // The capabilities are full again by now, which leaves the empty shader field as the one
    // reason for this effect to go off.
    GameObject* bare = CameraObject("Bare Camera");
    GlobalFogEffect* empty = bare->AddComponent<GlobalFogEffect>();
    // Five frames rather than one: an effect that complained on every frame would bring the count
    // above the expected 1.
    arena.StepFrames(5);
    Trace("missing shader: enabled %d, lines %d", empty->get_enabled(),
          CountContaining(log, "Missing shader in"));

    // Depth ORs its bit into the camera's mode and keeps the others.
    GameObject* deep = CameraObject("Depth Camera");
    Camera* camera = deep->GetComponent<Camera>();
    // Set before the fog asks for depth, so that there is a bit to lose. An assignment in place of
    // the OR would leave one bit, not the expected 3.
    camera->set_depthTextureMode(NuvraEngine::DepthTextureMode::DepthNormals);
    GlobalFogEffect* depthFog = deep->AddComponent<GlobalFogEffect>();
    depthFog->fogPassShader = CopyShader();
    // Called directly with the request for depth, so the mode can be read at once without stepping
    // a frame.
    depthFog->VerifySupport(true);
    Trace("depth mode %d", static_cast<int>(camera->get_depthTextureMode()));

    // The same shader on consecutive frames keeps the material; a new one
    // is made with the hide flags that keep it out of saves.
    Material* first = depthFog->AcquireMaterial(depthFog->fogPassShader, nullptr);
    // Hands the first material back in, as an effect does on its next frame. The null of the call
    // above is what forces a new one to be made.
    Material* again = depthFog->AcquireMaterial(depthFog->fogPassShader, first);
    Trace("acquired: same %d, flags %d", first == again, static_cast<int>(first->get_hideFlags()));

    // The single-shader base: its material goes with OnDisable and comes
    // back fresh after re-enabling.
    ShaderEffect* single = deep->AddComponent<ShaderEffect>();
    single->shader = CopyShader();
    Material* before = single->GetMaterial();
    // Read while the material is alive, because disabling the component two lines down destroys
    // it.
    const int flags = static_cast<int>(before->get_hideFlags());
    single->set_enabled(false);
    single->set_enabled(true);
    Material* after = single->GetMaterial();
    // "Fresh" needs both halves: the new material must be alive, and it must be another object
    // than the old one, which is expected to be dead.
    Trace("shader effect: flags %d, old alive %d, fresh %d", flags, NuvraEngine::Object::op_Implicit(before),
          NuvraEngine::Object::op_Implicit(after) && after != before);

    // MakeMaterial never switches the component off: a missing shader is a
    // line and null; a present one a saved-out material, kept while the
    // shader stays.
    Material* made = depthFog->MakeMaterial(nullptr, nullptr);
    // Nothing is passed in, so a material is made; the next call passes that one with the same
    // shader and must get the same pointer back.
    Material* fresh = depthFog->MakeMaterial(CopyShader(), nullptr);
    Material* kept = depthFog->MakeMaterial(CopyShader(), fresh);
    Trace("make: null %d, enabled %d, lines %d, flags %d, kept %d", made == nullptr, depthFog->get_enabled(),
          CountContaining(log, "Missing shader in"), static_cast<int>(fresh->get_hideFlags()), kept == fresh);
    // The probe names the shader and the effect, answers false and leaves a
    // supported effect on.
    const bool probed = depthFog->ProbeShader(CopyShader());
    Trace("probe: %d, enabled %d, lines %d", probed, depthFog->get_enabled(), CountContaining(log, "was probed"));
    // Compute paths need shader level 50 and compute shaders; llvmpipe has
    // neither, so its answer is false until the test raises both.
    Nuvra::GraphicsCaps& caps = Nuvra::GetGraphicsCaps();
    std::string compute;
    // One pair per way to fail and one that passes: 30 without shaders, 50 without shaders, 50
    // with them, 45 with them. The answers join to "0010", so both conditions are needed and 45 is
    // still too low.
    for (const auto& [level, shaders] : {std::pair{30, false}, std::pair{50, false}, std::pair{50, true},
                                         std::pair{45, true}})
    {
        caps.shaderLevel = level;
        caps.hasComputeShaders = shaders;
        // The check runs again after each change of the capabilities, before the effect is asked,
        // so that the answer belongs to the pair just set.
        depthFog->VerifySupport();
        compute += depthFog->HasComputeSupport() ? "1" : "0";
    }
    Trace("compute: %s", compute.c_str());
    // The fog's last frame left its target active; the pool refuses to take
    // back an active texture when the arena ends.
    RenderTexture::set_active(nullptr);
}

TEST_F(CoreArenaTest, EffectBasesSwitchOffOnPoorDevicesKeepMaterialsAndAskForDepth)
{
    const ArenaRun run = Run(&Bases);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Fatal on purpose: the indexed reads below would run past the end of a shorter trace.
    ASSERT_EQ(run.m_Trace.size(), 8u) << ::testing::PrintToString(run.m_Trace);
    // Trace puts a number and a space before each text. It is cut off here, so that the
    // expectations do not depend on how many frames the cases step. A line without a space would
    // be compared whole, since npos + 1 wraps to 0.
    EXPECT_EQ(run.m_Trace[0].substr(run.m_Trace[0].find(' ') + 1),
              "unsupported: bloom 0 fog 0, warnings 2, materials 1 1");
    // The bare camera's fog is the first to log this text, so the running count is still 1 here.
    EXPECT_EQ(run.m_Trace[1].substr(run.m_Trace[1].find(' ') + 1), "missing shader: enabled 0, lines 1");
    EXPECT_EQ(run.m_Trace[2].substr(run.m_Trace[2].find(' ') + 1), "depth mode 3");
    EXPECT_EQ(run.m_Trace[3].substr(run.m_Trace[3].find(' ') + 1), "acquired: same 1, flags 52");
    EXPECT_EQ(run.m_Trace[4].substr(run.m_Trace[4].find(' ') + 1),
              "shader effect: flags 61, old alive 0, fresh 1");
    // One missing-shader line was the bare camera's; MakeMaterial adds one.
    EXPECT_EQ(run.m_Trace[5].substr(run.m_Trace[5].find(' ') + 1),
              "make: null 1, enabled 1, lines 2, flags 52, kept 1");
    EXPECT_EQ(run.m_Trace[6].substr(run.m_Trace[6].find(' ') + 1), "probe: 0, enabled 1, lines 1");
    EXPECT_EQ(run.m_Trace[7].substr(run.m_Trace[7].find(' ') + 1), "compute: 0010");
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// The main scene's camera object, which carries the effects with the
// game's own shaders.
GameObject* MainCamera()
{
    // The result is not checked here, and callers fetch components from it directly, so the
    // content bundle has to hold an object of this name.
    return GameObject::Find(NewString(Names::kCameraObject));
}

// The class passes itself to its base, which lets the base read kBundleName from it. The tests of
// this fixture run on that bundle's content, with the main scene's camera and the game's shaders.
class ImageEffectContentTest : public GameContentArenaTest<ImageEffectContentTest>
{
public:
    static constexpr const char* kBundleName = "image-effects-main";
};

// The edge strips drawn by the real device: a white one-texel frame around
// a 256 x 128 target, nothing inside.
void EdgeQuads(GameArena& arena)
{
    arena.StepFrames(1);
    BloomEffect* effect = MainCamera()->GetComponent<BloomEffect>();
    // The quads sample this texture through the copy shader, so each texel they cover turns white,
    // whatever texture coordinates they carry.
    NuvraEngine::Texture2D* white = NuvraEngine::Texture2D::New(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            white->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, 1.0f));
    // SetPixel changes the pixels on the CPU side; Apply sends them to the device, which would
    // otherwise not draw with the white texels.
    white->Apply();
    Material* material = effect->MakeMaterial(CopyShader(), nullptr);
    material->SetTexture(NewString("_MainTex"), white);
    // Width and height differ, so that a strip computed from the wrong axis lands on wrong texels
    // and is counted.
    constexpr int kWidth = 256, kHeight = 128;
    RenderTexture* target = RenderTexture::GetTemporary(kWidth, kHeight, 0);
    RenderTexture::set_active(target);
    // A temporary texture can come with the contents of its last use. Clearing to black makes each
    // bright texel the work of the quads. Depth is left out, as the target has none.
    NuvraEngine::GL::Clear(false, true, Color(0.0f, 0.0f, 0.0f, 0.0f));
    effect->DrawEdgeQuads(target, material);
    NuvraEngine::Texture2D* copy = NuvraEngine::Texture2D::New(kWidth, kHeight);
    // ReadPixels reads from the active render texture, so the target has to stay active until this
    // line is done.
    copy->ReadPixels(NuvraEngine::Rect(0.0f, 0.0f, kWidth, kHeight), 0, 0);
    System::ArrayOf<Color>* pixels = copy->GetPixels();
    int lit = 0, wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // Pixels come row by row, so texel (x, y) sits at y * 256 + x. The frame looks the
            // same upside down, so it does not matter which row comes first.
            const bool bright = (*pixels)[y * kWidth + x].r > 0.5f;
            const bool edge = x == 0 || x == kWidth - 1 || y == 0 || y == kHeight - 1;
            lit += bright ? 1 : 0;
            // Counts errors in both directions: an edge texel left dark and an inner texel that
            // was lit. The lit count alone could not tell a full frame from 764 texels in the
            // wrong places.
            wrong += bright != edge ? 1 : 0;
        }
    Trace("edge quads: lit %d, wrong %d", lit, wrong);
    // Deactivated before the release, because the pool refuses a texture that is still active.
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(target);
}

TEST_F(ImageEffectContentTest, EdgeQuadsCoverExactlyTheOuterTexelsOfTheTarget)
{
    // Uses the rendered run, unlike the other tests here, because the result is read back from
    // real pixels and not from fields or recorded calls.
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &EdgeQuads, 320, 240);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 2 x 256 + 2 x 128, the corners counted once.
    const std::vector<std::string> expected = {"1 edge quads: lit 764, wrong 0"};
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// Reads vectors as well as colours: for the fog's packed parameters r, g, b and a are simply the
// first to fourth component.
Color Parameter(Material* material, const char* name)
{
    return material->GetColor(NewString(name));
}

// Calls OnRenderImage by hand on two small textures and then reads what the call left behind:
// fields of the effect, material colours, and the sizes in the temporary pool. The cases share one
// effect, so a setting made in one stays for the next.
void BloomSettings(GameArena& arena)
{
    // Raised before the effect is enabled, so that the capability check cannot switch it off.
    FullCapabilities();
    BloomEffect* bloom = MainCamera()->GetComponent<BloomEffect>();
    arena.Expect(NuvraEngine::Object::op_Implicit(bloom), "the main camera carries the bloom");
    bloom->set_enabled(true);
    // One frame lets the effect start and make its materials; the flare cases write to two of them
    // before they render.
    arena.StepFrames(1);
    RenderTexture* source = RenderTexture::GetTemporary(64, 48, 0);
    RenderTexture* destination = RenderTexture::GetTemporary(64, 48, 0);
    // The repeats are clamped to 1..10 and the clamp is stored.
    for (int repeats : {0, -3, 4, 11, 40})
    {
        // The field is read again after the render, which shows that the clamped value is written
        // back: 0 and -3 become 1, 4 stays, 11 and 40 become 10.
        bloom->blurRepeats = repeats;
        bloom->OnRenderImage(source, destination);
        Trace("repeats %d -> %d", repeats, bloom->blurRepeats);
    }
    // HDR asked for on a device without half-float textures stays LDR.
    bloom->hdrSetting = 1;
    Nuvra::GetGraphicsCaps()
        .renderTextureFormatSupported[static_cast<int>(NuvraEngine::RenderTextureFormat::ARGBHalf)] = false;
    // The refused format is not restored afterwards, so the flare and odd-size renders further
    // down run under the same limit.
    bloom->OnRenderImage(source, destination);
    Trace("hdr without half floats: %d", bloom->useHdr);

    // No flare work at all with intensity 0: neither the streak tint nor
    // the flare tints are set.
    const Color sentinel(7.0f, 7.0f, 7.0f, 7.0f);
    // The exact comparison is sound because 7 has an exact float representation and comes back
    // unchanged unless the render wrote the colour.
    const auto untouched = [](Material* material, const char* name) { return Parameter(material, name).r == 7.0f; };
    // Puts the sentinels back before every render, so that each line reports the writes of its own
    // render and not those of an earlier mode. The trace prints the negation: 1 means the tint was
    // set.
    const auto flares = [&](int mode, float intensity)
    {
        bloom->blurFlareMaterial->SetColor(NewString("_StreakTint"), sentinel);
        bloom->flareMaterial->SetColor(NewString("_FlareTintA"), sentinel);
        bloom->flareMode = mode;
        bloom->flareIntensity = intensity;
        bloom->OnRenderImage(source, destination);
        Trace("flare mode %d intensity %g: streaks %d, flares drawn %d", mode, intensity,
              !untouched(bloom->blurFlareMaterial, "_StreakTint"), !untouched(bloom->flareMaterial, "_FlareTintA"));
    };
    flares(2, 0.0f);
    // Mode 1 adds the streaks only; 3 takes mode 2's branch and draws the
    // flares over them.
    flares(1, 0.5f);
    flares(3, 0.5f);
    flares(2, 0.5f);

    // Odd sizes round down: the quarter and half buffers of 1023 x 767 are
    // the sizes this render adds to the pool (the camera's own frames and
    // the 64 x 48 renders left theirs there before).
    const auto freeSizes = []
    {
        // A set, because the pool can hold several free textures of one size. It also sorts by
        // width, which gives the listing a fixed order: 255x191 before 511x383.
        std::set<std::pair<int, int>> sizes;
        Nuvra::TemporaryRenderTexturePool* pool = Nuvra::GetTemporaryRenderTexturePool();
        for (auto* node = pool->m_Free.First(); node != nullptr; node = pool->m_Free.Next(node))
            sizes.emplace(node->m_Entry.m_Key.m_Width, node->m_Entry.m_Key.m_Height);
        return sizes;
    };
    // Taken before the odd-sized render. Whatever is new in the second listing was therefore
    // released by that render.
    const std::set<std::pair<int, int>> before = freeSizes();
    RenderTexture* odd = RenderTexture::GetTemporary(1023, 767, 0);
    RenderTexture* oddOut = RenderTexture::GetTemporary(1023, 767, 0);
    // The quarter of 1023 x 767 is 255.75 x 191.75 and becomes 255 x 191; the half is 511.5 x
    // 383.5 and becomes 511 x 383.
    bloom->OnRenderImage(odd, oddOut);
    std::string listed;
    // Listed while odd and oddOut are still held. Released earlier, they would be in the free list
    // too and 1023x767 would join the result.
    for (const auto& [width, height] : freeSizes())
        if (before.count({width, height}) == 0)
            listed += " " + std::to_string(width) + "x" + std::to_string(height);
    Trace("released sizes:%s", listed.c_str());
    // Comes before the four releases, since a render may leave one of these textures active and
    // the pool does not take an active one back.
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(odd);
    RenderTexture::ReleaseTemporary(oddOut);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(destination);
}

TEST_F(ImageEffectContentTest, BloomClampsRepeatsFallsBackToLdrSkipsIdleFlaresAndRoundsOddSizesDown)
{
    const ArenaRun run = Run(&BloomSettings);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"1 repeats 0 -> 1",   "1 repeats -3 -> 1",
                                               "1 repeats 4 -> 4",   "1 repeats 11 -> 10",
                                               "1 repeats 40 -> 10", "1 hdr without half floats: 0",
                                               "1 flare mode 2 intensity 0: streaks 0, flares drawn 0",
                                               "1 flare mode 1 intensity 0.5: streaks 1, flares drawn 0",
                                               "1 flare mode 3 intensity 0.5: streaks 1, flares drawn 1",
                                               "1 flare mode 2 intensity 0.5: streaks 1, flares drawn 1",
                                               "1 released sizes: 255x191 511x383"};
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// Changes the scene's fog settings, the effect's fields or the camera's height, renders by hand,
// and reads the parameters from the fog's material. No frame is stepped between the cases, as each
// render picks up the current values.
void FogParameters(GameArena& arena)
{
    FullCapabilities();
    GameObject* object = MainCamera();
    GlobalFogEffect* fog = object->GetComponent<GlobalFogEffect>();
    arena.Expect(NuvraEngine::Object::op_Implicit(fog), "the main camera carries the fog");
    fog->set_enabled(true);
    arena.StepFrames(1);
    RenderTexture* source = RenderTexture::GetTemporary(64, 48, 0);
    RenderTexture* destination = RenderTexture::GetTemporary(64, 48, 0);
    Nuvra::RenderSettings* scene = Nuvra::GetRenderSettings();
    const auto render = [&] { fog->OnRenderImage(source, destination); };

    // Both kinds off: copied, and no fog parameter is touched.
    const Color sentinel(7.0f, 7.0f, 7.0f, 7.0f);
    fog->fogMaterial->SetColor(NewString("_HeightFog"), sentinel);
    // With both kinds off the sentinel must survive, which proves that the effect left before it
    // set its parameters.
    fog->distanceFogOn = fog->heightFogOn = false;
    render();
    Trace("both off: height params untouched %d", Parameter(fog->fogMaterial, "_HeightFog").r == 7.0f);
    fog->distanceFogOn = fog->heightFogOn = true;

    // Exponential scene fog has no linear terms.
    scene->SetFogMode(Nuvra::kFogExp);
    // For density 0.5 the expected 0.600561 equals 0.5 / sqrt(ln 2) and 0.721348 equals 0.5 / ln
    // 2.
    scene->SetFogDensity(0.5f);
    render();
    Color params = Parameter(fog->fogMaterial, "_SceneFog");
    Trace("exp: %.6f %.6f %g %g", params.r, params.g, params.b, params.a);
    // Linear fog over an empty range: no division by zero.
    scene->SetFogMode(Nuvra::kFogLinear);
    // Start equals end, so a plain 1 / (end - start) would be infinite. Both linear terms must
    // come out as 0 instead.
    scene->SetLinearFogRange(10.0f, 10.0f);
    render();
    params = Parameter(fog->fogMaterial, "_SceneFog");
    Trace("linear empty: zero terms %d", params.b == 0.0f && params.a == 0.0f);
    // The range is 20 long: -1 / 20 gives -0.05 and 30 / 20 gives 1.5. Distance times the first
    // plus the second is 1 at 10 and 0 at 30.
    scene->SetLinearFogRange(10.0f, 30.0f);
    render();
    params = Parameter(fog->fogMaterial, "_SceneFog");
    Trace("linear: %g %g", params.b, params.a);

    // The camera below and above the fog top.
    fog->fogHeight = 5.0f;
    // With the top at 5, the second number is the camera's height minus 5: -3, 0 and 4. The third
    // is 1 up to and including the top and 0 above it, so 5 itself is in the list to fix which
    // side the boundary belongs to.
    for (float y : {2.0f, 5.0f, 9.0f})
    {
        object->get_transform()->set_position(NuvraEngine::Vector3(0.0f, y, 0.0f));
        render();
        const Color height = Parameter(fog->fogMaterial, "_HeightFog");
        Trace("camera at %g: %g %g %g %g", y, height.r, height.g, height.b, height.a);
    }
    // A negative start offset is passed as -0.
    fog->fogStartOffset = -4.0f;
    render();
    const float start = Parameter(fog->fogMaterial, "_DistanceFog").r;
    // The comparison with 0 holds for both zeros, so signbit is needed to tell them apart. The
    // offset is cut off at 0 and then negated: -4 gives -0, and 3 below gives -3.
    Trace("negative offset: %g, negative zero %d", start, start == 0.0f && std::signbit(start));
    fog->fogStartOffset = 3.0f;
    render();
    Trace("offset 3: %g", Parameter(fog->fogMaterial, "_DistanceFog").r);
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(destination);
}

TEST_F(ImageEffectContentTest, GlobalFogPassesTheSceneFogAndHeightParametersItsShaderReads)
{
    const ArenaRun run = Run(&FogParameters);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 both off: height params untouched 1",
        "1 exp: 0.600561 0.721348 0 0",
        "1 linear empty: zero terms 1",
        "1 linear: -0.05 1.5",
        "1 camera at 2: 5 -3 1 1",
        "1 camera at 5: 5 0 1 1",
        "1 camera at 9: 5 4 0 1",
        "1 negative offset: -0, negative zero 1",
        "1 offset 3: -3",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// --- Call lists --------------------------------------------------------------

constexpr const char* kBloomGolden = NUVRA_GAME_TEST_SOURCE "/Presentation/ImageEffectBloomCalls.txt";
// The path is joined from two adjacent literals, so the macro must expand to a string literal.
// Bloom and fog have a list each, so a change to one effect leaves the other's file alone.
constexpr const char* kFogGolden = NUVRA_GAME_TEST_SOURCE "/Presentation/ImageEffectFogCalls.txt";

// Builds its own camera object with the game's shaders but otherwise default settings, so that the
// lists do not change when the scene's effect values are tuned. Settings carry over from one list
// to the next.
void CallLists(GameArena& arena)
{
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* main = MainCamera();
    BloomEffect* shipped = main->GetComponent<BloomEffect>();
    GameObject* object = GameObject::New(NewString("Call List Camera"));
    // The camera is disabled so that it draws no frames of its own; the effects run just where
    // this function calls them.
    object->AddComponent<Camera>()->set_enabled(false);
    BloomEffect* bloom = object->AddComponent<BloomEffect>();
    // The shaders are assigned before the frame is stepped, because an effect that starts with an
    // empty shader field switches itself off.
    bloom->compositeShader = shipped->compositeShader;
    bloom->flareShader = shipped->flareShader;
    bloom->blurFlareShader = shipped->blurFlareShader;
    bloom->brightPassShader = shipped->brightPassShader;
    GlobalFogEffect* fog = object->AddComponent<GlobalFogEffect>();
    fog->fogPassShader = main->GetComponent<GlobalFogEffect>()->fogPassShader;
    arena.StepFrames(1);
    RenderTexture* source = RenderTexture::GetTemporary(64, 48, 0);
    RenderTexture* destination = RenderTexture::GetTemporary(64, 48, 0);

    // The default settings, cheap and high quality, the blits as one line
    // each; then the flares of mode 2 (streaks and the flare tints).
    const auto traceAll = [](const char* what, const std::vector<std::string>& lines)
    {
        // The title goes out as a line of its own and the calls follow indented by two spaces. The
        // test finds the start of the fog's list by its title.
        Trace("%s", what);
        for (const std::string& line : lines)
            Trace("  %s", line.c_str());
    };
    bloom->qualityLevel = 0;
    // False records a blit as one line; the fog's list below passes true to get the vertices as
    // well.
    traceAll("bloom, defaults, cheap", DeviceCalls(false, [&] { bloom->OnRenderImage(source, destination); }));
    bloom->qualityLevel = 1;
    traceAll("bloom, defaults, high quality",
             DeviceCalls(false, [&] { bloom->OnRenderImage(source, destination); }));
    // The quality level is still 1 here, so the flares are the one difference from the list
    // before.
    bloom->flareIntensity = 0.5f;
    bloom->flareMode = 2;
    traceAll("bloom, high quality, flare mode 2",
             DeviceCalls(false, [&] { bloom->OnRenderImage(source, destination); }));
    // The fog's quad, every vertex: the z of each is its frustum corner's row.
    traceAll("fog quad", DeviceCalls(true, [&] { fog->OnRenderImage(source, destination); }));
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(destination);
}

TEST_F(ImageEffectContentTest, TheBloomSequenceAndTheFogQuadAreTheirGoldenDeviceCalls)
{
    const ArenaRun run = Run(&CallLists);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> bloom, fog;
    bool inFog = false;
    for (const std::string& line : run.m_Trace)
    {
        // Cuts at the first space only, so the two-space indent of the call lines stays and
        // appears in the golden files.
        const std::string text = line.substr(line.find(' ') + 1);
        // Once the title "fog quad" is met the flag stays set, and the title itself already goes
        // to the fog list. This works because CallLists records the fog last.
        inFog = inFog || text == "fog quad";
        (inFog ? fog : bloom).push_back(text);
    }
    ExpectGoldenList(kBloomGolden,
                     "# The bloom's device calls for a 64 x 48 frame: targets and viewports (the temporaries'\n"
                     "# sizes), surfaces made (their formats), clears, discards and one ImmediateBegin a blit.\n",
                     bloom);
    ExpectGoldenList(kFogGolden,
                     "# The fog's device calls for a 64 x 48 frame: its one quad, each vertex's z the row of\n"
                     "# the frustum corner it carries (bottom left 3, bottom right 2, top right 1, top left 0).\n",
                     fog);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
// Every value of the bloom, lens-flare and fog groups, distinct, integers
// where the bloom holds integers.
PostEffectPreset* DistinctPreset()
{
    PostEffectPreset* preset = Nuvra::Vorpex::New<PostEffectPreset>();
    // The values run 0.25, 0.75, 1.25 up to 7.25. All of them are exact in binary, so %g prints
    // them in full and equal text means equal values.
    float value = 0.25f;
    // The order of this list decides which field gets which value: bloom6 is fourth and gets 1.75,
    // fog3 is last and gets 7.25. Moving an entry changes the numbers the test expects.
    for (float PostEffectPreset::*field :
         {&PostEffectPreset::bloom1, &PostEffectPreset::bloom2, &PostEffectPreset::bloom3,
          &PostEffectPreset::bloom6, &PostEffectPreset::bloom7, &PostEffectPreset::lensFlare1,
          &PostEffectPreset::lensFlare2, &PostEffectPreset::lensFlare3, &PostEffectPreset::lensFlare4,
          &PostEffectPreset::lensFlare5, &PostEffectPreset::lensFlare6, &PostEffectPreset::lensFlare7,
          &PostEffectPreset::fog1, &PostEffectPreset::fog2, &PostEffectPreset::fog3})
    {
        preset->*field = value;
        value += 0.5f;
    }
    // These two end up in integer fields, the repeats and the streak iterations, where a fraction
    // would not survive the round trip.
    preset->bloom4 = 3.0f;
    preset->bloom5 = 4.0f;
    preset->lensFlareColor = Color(0.1f, 0.2f, 0.3f, 0.4f);
    preset->fogSwitch1 = true;
    preset->fogSwitch2 = false;
    preset->fogSwitch3 = true;
    return preset;
}

// Turns the three groups into one line of text, so that a single comparison covers every field and
// a mismatch can be printed as it is. A value added to these groups is compared only once it is
// listed here.
std::string Groups(PostEffectPreset* p)
{
    char text[512];
    std::snprintf(
        text, sizeof text,
        "bloom %g %g %g %g %g %g %g flares %g %g %g %g %g %g %g colour %g %g %g %g fog %d %d %d %g %g %g",
        p->bloom1, p->bloom2, p->bloom3, p->bloom4, p->bloom5, p->bloom6, p->bloom7, p->lensFlare1,
        p->lensFlare2, p->lensFlare3, p->lensFlare4, p->lensFlare5, p->lensFlare6, p->lensFlare7,
        p->lensFlareColor.r, p->lensFlareColor.g, p->lensFlareColor.b, p->lensFlareColor.a, p->fogSwitch1,
        p->fogSwitch2, p->fogSwitch3, p->fog1, p->fog2, p->fog3);
    return text;
}

// Sends a preset through the rig into real effects, checks the effects' fields, and captures the
// fields into a second preset. The direct look at the fields matters: two swapped fields would
// still survive the round trip if applying and capturing swapped them alike.
void PresetRoundTrip(GameArena& arena)
{
    FakeServices fakes;
    GameCamera* rig = PresetRig();
    GameObject* cameraObject = rig->get_gameObject();
    // The slots this test does not look at get plain effects. Only the bloom and the fog need
    // their real classes, because their own fields have to carry the values.
    for (ImageEffect** slot :
         {&rig->ssaoEffect, &rig->effectSlot3, &rig->effectSlot4, &rig->effectSlot6, &rig->toneMappingEffect,
          &rig->noiseAndGrainsEffect, &rig->contrastEnhanceEffect, &rig->effectSlot10, &rig->fadeEffect})
        *slot = cameraObject->AddComponent<ImageEffect>();
    BloomEffect* bloom = cameraObject->AddComponent<BloomEffect>();
    GlobalFogEffect* fog = cameraObject->AddComponent<GlobalFogEffect>();
    rig->bloomEffect = bloom;
    rig->fogEffect = fog;
    arena.StepFrames(1);
    PostEffectPreset* preset = DistinctPreset();
    rig->ApplyPreset(preset);
    // The numbers follow from the preset: bloom1 to bloom3 give 0.25, 0.75 and 1.25, bloom4 and
    // bloom5 the integers 3 and 4, bloom6 and bloom7 the angle and width, lensFlare1 to lensFlare3
    // the next three. The tint's 0.4 is the flare colour's alpha.
    Trace("fields: blur %g strength %g cut %g repeats %d streaks %d angle %g width %g flare %g %g %g tint %g",
          bloom->blurStep, bloom->bloomStrength, bloom->brightCut, bloom->blurRepeats,
          bloom->streakBlurIterations, bloom->streakAngle, bloom->streakWidth, bloom->flareIntensity,
          bloom->flareThreshold, bloom->streakParam, bloom->flareTintA.a);
    Trace("fog fields: %d %d %d %g %g %g", fog->distanceFogOn, fog->radialDistance, fog->heightFogOn,
          fog->fogHeight, fog->heightFade, fog->fogStartOffset);
    // A new preset, not the applied one, so that matching values can only have come out of the
    // effects.
    PostEffectPreset* captured = Nuvra::Vorpex::New<PostEffectPreset>();
    rig->CapturePreset(captured);
    Trace("round trip %d", Groups(captured) == Groups(preset));
    // Adds a line just when the texts differ. The extra line fails the test by itself and shows
    // both sides in its output.
    if (Groups(captured) != Groups(preset))
        Trace("%s / %s", Groups(captured).c_str(), Groups(preset).c_str());
}

TEST_F(CoreArenaTest, PresetsRoundTripEveryBloomFlareAndFogValueThroughTheRealEffects)
{
    const ArenaRun run = Run(&PresetRoundTrip);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 fields: blur 0.25 strength 0.75 cut 1.25 repeats 3 streaks 4 angle 1.75 width 2.25 flare 2.75 "
        "3.25 3.75 "
        "tint 0.4",
        "1 fog fields: 1 0 1 6.25 6.75 7.25",
        "1 round trip 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Steps no frame, so the enabled flags change through ApplyShowcase alone and the trace lines
// carry the number 0. The three effects start enabled, which the first line records.
void Showcase(GameArena& arena)
{
    Nuvra::LogCapture log;
    GameObject* object = CameraObject("Showcase Camera");
    ImageEffect* plain = object->AddComponent<ImageEffect>();
    BloomEffect* bloom = object->AddComponent<BloomEffect>();
    GlobalFogEffect* fog = object->AddComponent<GlobalFogEffect>();
    const auto state = [&](const char* what)
    {
        Trace("%s: plain %d bloom %d fog %d", what, plain->get_enabled(), bloom->get_enabled(),
              fog->get_enabled());
    };
    // The switches are shared state outside this object, so they are cleared before the first
    // case, between the cases and at the end.
    ResetShowcase();
    ApplyShowcase(object);
    state("no switch");
    SetNoEffects();
    ApplyShowcase(object);
    state("-noeffects");
    ResetShowcase();
    // The list mixes a name with its namespace, an empty item and an unknown name. Only the
    // unknown one may be logged. The fog was off after the case before, so its 1 shows that a
    // named effect is switched on and not merely left alone.
    SetShowcaseEffects("Game.GlobalFogEffect,,NoSuchEffect");
    ApplyShowcase(object);
    state("-effect fog");
    Trace("unknown names logged %d", CountContaining(log, "no image effect named \"NoSuchEffect\""));
    ResetShowcase();
    // The same kind of lookup with the bare class name, without the namespace. The fog goes off
    // again and the bloom comes back on.
    SetShowcaseEffects("BloomEffect");
    ApplyShowcase(object);
    state("-effect bloom");
    ResetShowcase();
}

TEST_F(CoreArenaTest, ShowcaseSwitchesKeepEveryEffectOffButTheNamedOnes)
{
    const ArenaRun run = Run(&Showcase);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 no switch: plain 1 bloom 1 fog 1",     "0 -noeffects: plain 0 bloom 0 fog 0",
        "0 -effect fog: plain 0 bloom 0 fog 1",   "0 unknown names logged 1",
        "0 -effect bloom: plain 0 bloom 1 fog 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The unknown name is the run's one error line.
    ASSERT_EQ(ErrorsAfterStartUp(run).size(), 1u);
}
} // namespace
} // namespace Game::Testing
