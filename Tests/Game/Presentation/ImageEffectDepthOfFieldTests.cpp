// The two depths of field. On the recording device: what each frame stores
// back and which targets it renders into, the lens's bokeh points' buffers
// and calls with compute switched on, the older one's dividers, blur levels
// and bokeh draws. On the real device: a floor reaching from beside the
// camera past the far plane, sharp at the focus and blurred beyond.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectCalls.h"
#include "Tests/Game/Presentation/ImageEffectFrames.h"
#include "Tests/Game/Presentation/ImageEffectProbes.h"

#include "Game/Presentation/ImageEffects/EffectDrawHelpers.h"
#include "Game/Presentation/ImageEffects/LegacyDepthOfField.h"
#include "Game/Presentation/ImageEffects/LensDepthOfField.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector3;

// The fixture passes itself to its base as the template argument. The two recording tests start
// through Run, while the rendered one goes through GameArena::RunRendered with the fixture's
// bundle path.
class ImageEffectDepthOfFieldTest : public GameContentArenaTest<ImageEffectDepthOfFieldTest>
{
public:
    static constexpr const char* kBundleName = "image-effects-depth-of-field";
};

// Reads the offsets back from the material after a frame, so it shows what the last write left
// there. The material must exist. %g drops trailing zeros, which is why the expected text says 4
// and 0.025.
std::string OffsetsOf(NuvraEngine::Material* material)
{
    const Color offsets = material->GetColor(NewString("_BlurOffsets"));
    char text[96];
    std::snprintf(text, sizeof(text), "(%g %g %g %g)", offsets.r, offsets.g, offsets.b, offsets.a);
    return text;
}

// The frame's target sizes and compute-buffer calls, in order, one line.
template <class Draw>
std::string BufferCalls(Draw draw)
{
    Nuvra::RecordingGfxDevice* device = dynamic_cast<Nuvra::RecordingGfxDevice*>(&Nuvra::GetGfxDevice());
    // Returning a text instead of stopping lets the trace comparison show that the wrong device
    // was in use.
    if (device == nullptr)
        return "not the recording device";
    // Calls left from earlier work would otherwise be counted as part of this draw.
    device->ClearRecordedCalls();
    device->SetRecording(true);
    draw();
    device->SetRecording(false);
    std::string kept;
    for (const std::string& line : device->GetRecordedCalls())
    {
        int x = 0, y = 0, width = 0, height = 0;
        std::string piece;
        // All four numbers must parse for the line to count. The position is read but dropped, so
        // "SetViewport 0 0 32 24" becomes "32x24".
        if (std::sscanf(line.c_str(), "SetViewport %d %d %d %d", &x, &y, &width, &height) == 4)
            piece = std::to_string(width) + "x" + std::to_string(height);
        for (const char* prefix : {"CreateComputeBuffer", "SetComputeBufferData", "DestroyComputeBuffer",
                                   "CopyComputeBufferCount", "SetRandomWriteTargetBuffer", "ClearRandomWriteTargets",
                                   "DrawNullGeometryIndirect"})
            if (line.rfind(prefix, 0) == 0)
                piece = "[" + line + "]";
        if (!piece.empty())
            kept += (kept.empty() ? "" : " ") + piece;
    }
    device->ClearRecordedCalls();
    return kept;
}

// Drives OnRenderImage directly, without a camera rendering. Both targets are taken before
// recording starts and released after it ends, so only the effect's own calls reach the text.
template <class Effect>
std::string FrameBufferCalls(Effect* effect, int width, int height)
{
    RenderTexture* source = RenderTexture::GetTemporary(width, height, 0);
    RenderTexture* destination = RenderTexture::GetTemporary(width, height, 0);
    const std::string calls = BufferCalls([&] { effect->OnRenderImage(source, destination); });
    // The effect may leave one of the two targets active, so the active target is cleared before
    // they go back to the pool.
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(destination);
    return calls;
}

// The steps share one component and build on each other: fields set for one step stay set until a
// later line changes them, and the compute buffers live from the first compute frame until the
// component is disabled.
void Lens(GameArena& arena)
{
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Lens Camera");
    LensDepthOfField* lens = object->AddComponent<LensDepthOfField>();
    lens->defocusShader = Shipped<LensDepthOfField>()->defocusShader;
    arena.StepFrames(1);
    // The mask keeps only the lowest bit, so other depth modes on the camera would not alter the
    // trace.
    Trace("depth bit on the camera: %d",
          static_cast<int>(object->GetComponent<NuvraEngine::Camera>()->get_depthTextureMode()) & 1);

    // One value too high and two too low. The frame writes the limits back into the fields: 5
    // becomes 2, 0 becomes 0.1 and -1 becomes 0.
    lens->focusRange = 5.0f;
    lens->maxBlur = 0.0f;
    lens->apertureSize = -1.0f;
    FrameSizes(lens, 64, 48);
    Trace("stored back: focus range %g, max blur %g, aperture %g", lens->focusRange, lens->maxBlur,
          lens->apertureSize);
    // Values inside the limits, so the frames that follow work with exactly what is set here.
    lens->focusRange = 0.05f;
    lens->maxBlur = 2.0f;
    lens->apertureSize = 11.5f;

    int blits = 0;
    std::string sizes = FrameSizes(lens, 64, 48, &blits);
    Trace("half resolution: %s, %d blits, offsets %s", sizes.c_str(), blits, OffsetsOf(lens->defocusMaterial).c_str());
    // Asking for bokeh while compute is off must fall back to the ordinary blur: the same four
    // targets as the line before, and no bokeh material made.
    lens->blurMethod = 1;
    sizes = FrameSizes(lens, 64, 48, &blits);
    Trace("bokeh asked without compute: %s, %d blits, bokeh material %d", sizes.c_str(), blits,
          lens->spriteMaterial != nullptr);
    // Back to the ordinary blur, so the three extra blits in the next line (7 against 4) come from
    // the foreground alone.
    lens->blurMethod = 0;
    lens->foregroundBlur = true;
    sizes = FrameSizes(lens, 64, 48, &blits);
    Trace("foreground: %s, %d blits", sizes.c_str(), blits);
    lens->foregroundBlur = false;

    // The doubled width is the frame's own: a second frame doubles maxBlur again, not the last width.
    lens->fullResolution = true;
    sizes = FrameSizes(lens, 64, 48, &blits);
    // Copied before the second frame, which writes the offsets again. With maxBlur 2 both frames
    // must give 4; a width that carried over would give 8 in the second, and maxBlur itself must
    // still read 2.
    const std::string first = OffsetsOf(lens->defocusMaterial);
    FrameSizes(lens, 64, 48);
    Trace("full resolution: %s, %d blits, offsets %s then %s, max blur %g", sizes.c_str(), blits, first.c_str(),
          OffsetsOf(lens->defocusMaterial).c_str(), lens->maxBlur);
    lens->fullResolution = false;

    // With compute, a stand-in bokeh shader: the buffers, the appending blit,
    // the count copy and the indirect draw, at half and full resolution.
    Nuvra::GraphicsCaps& caps = Nuvra::GetGraphicsCaps();
    // caps is a reference to the shared capabilities, so these changes reach the effect on its
    // next frame.
    caps.shaderLevel = 50;
    caps.hasComputeShaders = true;
    caps.hasInstancing = true;
    lens->spriteShader = lens->defocusShader;
    lens->blurMethod = 1;
    // This first compute frame creates both buffers and the full-resolution frame below reuses
    // them, so the create calls are expected in this line only. Swapping the two frames would move
    // them.
    Trace("compute, half: %s", FrameBufferCalls(lens, 64, 48).c_str());
    lens->fullResolution = true;
    Trace("compute, full: %s", FrameBufferCalls(lens, 64, 48).c_str());
    // Disabling happens inside the recorded call so that the destroy calls are caught. The
    // pointers are read afterwards and must all be null, which shows that nothing keeps pointing
    // at a destroyed buffer or material.
    const std::string released = BufferCalls([&] { lens->set_enabled(false); });
    Trace("disabled: %s, buffers %d %d, materials %d %d", released.c_str(), lens->argumentsBuffer != nullptr,
          lens->pointsBuffer != nullptr, lens->defocusMaterial != nullptr, lens->spriteMaterial != nullptr);
    caps.shaderLevel = 30;
    caps.hasComputeShaders = false;
}

TEST_F(ImageEffectDepthOfFieldTest, LensClampsItsFieldsPicksItsPathAndRunsTheBokehBuffersWithCompute)
{
    const ArenaRun run = Run(&Lens);
    // A run that failed may have stopped partway through its trace, so the exit code is checked
    // first and the partial trace and log are printed with it.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace) << ::testing::PrintToString(run.m_Log);
    // One entry for each Trace call, in the order Lens makes them, so a new Trace needs its text
    // at the same place here. In the bracketed calls buffer 1 holds the draw arguments and buffer
    // 2 the bokeh points.
    const std::vector<std::string> expected = {
        "depth bit on the camera: 1",
        "stored back: focus range 2, max blur 0.1, aperture 0",
        // The circle into the frame itself, the half copy, its blur, the composite.
        "half resolution: 64x48 32x24 32x24 64x48, 4 blits, offsets (4 4 4 4)",
        "bokeh asked without compute: 64x48 32x24 32x24 64x48, 4 blits, bokeh material 0",
        // The near mask at half size, blurred both ways, then the widened circle.
        "foreground: 32x24 32x24 32x24 64x48 32x24 32x24 64x48, 7 blits",
        "full resolution: 64x48 64x48, 2 blits, offsets (0 4 0.025 4) then (0 4 0.025 4), max blur 2",
        // Both buffers made on the first frame; the appending blit between the random-write target's set
        // and clear; the count copied into the arguments buffer at 0 before the indirect point draw.
        "compute, half: [CreateComputeBuffer 1 1 16 256] [SetComputeBufferData 1 16] "
        "[CreateComputeBuffer 2 90000 28 2] 64x48 32x24 16x12 16x12 16x12 [SetRandomWriteTargetBuffer 1 2] 32x24 "
        "[ClearRandomWriteTargets] 32x24 32x24 32x24 [CopyComputeBufferCount 2 1 0] [DrawNullGeometryIndirect 5 1 0] "
        "64x48",
        "compute, full: 64x48 32x24 32x24 32x24 [SetRandomWriteTargetBuffer 1 2] 64x48 [ClearRandomWriteTargets] "
        "64x48 64x48 64x48 64x48 [CopyComputeBufferCount 2 1 0] [DrawNullGeometryIndirect 5 1 0] 64x48",
        "disabled: [DestroyComputeBuffer 1] [DestroyComputeBuffer 2], buffers 0 0, materials 0 0",
    };
    EXPECT_EQ(Texts(run), expected);
}

// --- The older depth of field on the recording device --------------------------

// The frame's target sizes and its mesh draws (the bokeh quads).
template <class Effect>
std::string SizesAndDraws(Effect* effect, int width, int height, int* blits = nullptr)
{
    // Filled inside the lambda, while the recorded calls of this frame are still at hand, and
    // added to the text after Viewports has returned the sizes.
    int draws = 0;
    RenderTexture* source = RenderTexture::GetTemporary(width, height, 0);
    RenderTexture* destination = RenderTexture::GetTemporary(width, height, 0);
    std::string sizes = Viewports(
        [&]
        {
            Nuvra::RecordingGfxDevice* device = dynamic_cast<Nuvra::RecordingGfxDevice*>(&Nuvra::GetGfxDevice());
            device->SetRecording(true);
            effect->OnRenderImage(source, destination);
            // Read after OnRenderImage, so the count covers the whole frame. Only lines that begin
            // with DrawBuffers add to it.
            for (const std::string& line : device->GetRecordedCalls())
                draws += line.rfind("DrawBuffers", 0) == 0 ? 1 : 0;
        },
        blits);
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(destination);
    return sizes + ", " + std::to_string(draws) + " mesh draws";
}

// The bokeh shader is left out at first on purpose and assigned halfway, so the early size lists
// describe the blur alone. Each loop is followed by a reset of its field, because later expected
// lines depend on it.
void Legacy(GameArena& arena)
{
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Legacy Camera");
    LegacyDepthOfField* dof = object->AddComponent<LegacyDepthOfField>();
    LegacyDepthOfField* shipped = Shipped<LegacyDepthOfField>();
    dof->defocusShader = shipped->defocusShader;
    dof->defocusBlurShader = shipped->defocusBlurShader;
    dof->spriteTexture = shipped->spriteTexture;
    arena.StepFrames(1);
    Trace("depth bit on the camera: %d",
          static_cast<int>(object->GetComponent<NuvraEngine::Camera>()->get_depthTextureMode()) & 1);

    // Without a bokeh shader the sprites are not supported, and the wish is stored back off.
    dof->spritesEnabled = true;
    // Below the lower limit, so the same frame that turns the sprites off also has to raise this
    // to 0.1.
    dof->curveSmoothing = 0.0f;
    int blits = 0;
    std::string sizes = SizesAndDraws(dof, 64, 48, &blits);
    Trace("no bokeh shader: sprites %d, supported %d, smoothing %g", dof->spritesEnabled, dof->spritesSupported,
          dof->curveSmoothing);
    // The dividers can be checked against the sizes: in mode 4 the base divider 2 turns 64x48 into
    // 32x24 and the low divider 4 gives 16x12. Modes 3 and 4 share the base divider 2 but differ
    // in the low one, so LowDivider depends on the mode as well as its argument.
    for (int mode : {2, 3, 4})
    {
        dof->resolutionMode = mode;
        sizes = SizesAndDraws(dof, 64, 48, &blits);
        Trace("resolution %d: base %d, low %d: %s, %d blits", mode, dof->BaseDivider(),
              dof->LowDivider(dof->BaseDivider()), sizes.c_str(), blits);
    }
    dof->resolutionMode = 4;
    // At this resolution the low copy's blur grows by two 16x12 blits from one level to the next,
    // giving 9, 11 and 13 blits in all.
    for (int level : {1, 2, 4})
    {
        dof->blurLevel = level;
        sizes = SizesAndDraws(dof, 64, 48, &blits);
        Trace("blur level %d: %s, %d blits", level, sizes.c_str(), blits);
    }
    dof->blurLevel = 2;

    // The bokeh: never with target 1; in the background with 2 and 3, and in the foreground too with its blur.
    dof->spriteShader = shipped->spriteShader;
    dof->focusPoint = 5.0f;
    for (int target : {1, 2, 3})
    {
        // Set again for each target because a frame can store this field back as off, as the trace
        // without a bokeh shader shows.
        dof->spritesEnabled = true;
        dof->spriteTarget = target;
        // Quality 2 adds the foreground pass, which lengthens the size list. For targets 2 and 3
        // it also raises the mesh draws from 1 to 2; for target 1 they stay at 0.
        for (int quality : {1, 2})
        {
            dof->qualityMode = quality;
            Trace("sprite target %d, quality %d: %s", target, quality, SizesAndDraws(dof, 64, 48).c_str());
        }
    }
    // A divider of 0 or less is taken as 1: the bokeh buffers stay the low copy's size.
    dof->qualityMode = 1;
    dof->spriteTarget = 2;
    for (int divider : {2, 0, -1})
    {
        // The divider applies to the low copy, not to the frame: 2 turns 16x12 into 8x6, while 0
        // and -1 must both leave 16x12.
        dof->spriteBufferDivider = divider;
        Trace("sprite divider %d: %s", divider, SizesAndDraws(dof, 64, 48).c_str());
    }
    dof->spriteBufferDivider = 1;

    // Without a bokeh material the sprites draw nothing at all.
    NuvraEngine::Material* material = dof->spriteMaterial;
    dof->spriteMaterial = nullptr;
    // Sizes as in a mode 4 frame: the low copy's 16x12 for the first two, and the medium copy's
    // 32x24 for the target.
    RenderTexture* info = RenderTexture::GetTemporary(16, 12, 0);
    RenderTexture* temp = RenderTexture::GetTemporary(16, 12, 0);
    RenderTexture* target = RenderTexture::GetTemporary(32, 24, 0);
    int empty = 0;
    // DrawSprites is called on its own, so any target it touched would show up here without the
    // rest of a frame around it.
    const std::string none = Viewports([&] { dof->DrawSprites(info, temp, target); }, &empty);
    Trace("no bokeh material: '%s', %d blits", none.c_str(), empty);
    dof->spriteMaterial = material;
    RenderTexture::ReleaseTemporary(info);
    RenderTexture::ReleaseTemporary(temp);
    RenderTexture::ReleaseTemporary(target);

    // Read before disabling, to show that the meshes existed at all. Without it, the 0 afterwards
    // would also come out if no frame had ever built them.
    const bool before = QuadGridMeshes::HasMeshes();
    dof->set_enabled(false);
    Trace("grid meshes %d, after disabling %d", before, QuadGridMeshes::HasMeshes());
}

TEST_F(ImageEffectDepthOfFieldTest, LegacyDividesItsCopiesBlursByLevelAndDrawsBokehOnlyWhereAsked)
{
    // The trace holds sizes, blits and mesh draws but no pixels, so this test fixes the order and
    // size of the passes, not how the result looks.
    const ArenaRun run = Run(&Legacy);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace) << ::testing::PrintToString(run.m_Log);
    // The entries follow the order of the Trace calls in Legacy, loop by loop: three resolutions,
    // three blur levels, three targets with two qualities each, then three dividers.
    const std::vector<std::string> expected = {
        "depth bit on the camera: 1",
        "no bokeh shader: sprites 0, supported 0, smoothing 0.1",
        // The circle into the frame itself, the medium copy and its separable blur, the low copy and
        // its four-way blur, the merge into the final defocus, the composite.
        "resolution 2: base 1, low 2: 64x48 64x48 64x48 64x48 32x24 32x24 32x24 32x24 32x24 64x48 64x48, "
        "0 mesh draws, 11 blits",
        "resolution 3: base 2, low 2: 64x48 32x24 32x24 32x24 32x24 32x24 32x24 32x24 32x24 32x24 64x48, "
        "0 mesh draws, 11 blits",
        "resolution 4: base 2, low 4: 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 32x24 64x48, "
        "0 mesh draws, 11 blits",
        "blur level 1: 64x48 32x24 32x24 32x24 16x12 16x12 16x12 32x24 64x48, 0 mesh draws, 9 blits",
        "blur level 2: 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 32x24 64x48, 0 mesh draws, 11 blits",
        "blur level 4: 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 16x12 16x12 32x24 64x48, "
        "0 mesh draws, 13 blits",
        // The bokeh buffers are taken (the first 16x12 clears the second) but nothing is drawn.
        "sprite target 1, quality 1: 16x12 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 32x24 64x48, "
        "0 mesh draws",
        "sprite target 1, quality 2: 16x12 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 32x24 64x48 "
        "64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 32x24 64x48, 0 mesh draws",
        // The bokeh texels, the medium copy into the low one, its blur, the merge, then the sprites
        // drawn into the cleared bokeh buffer and added to the final defocus.
        "sprite target 2, quality 1: 16x12 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 16x12 32x24 "
        "16x12 32x24 64x48, 1 mesh draws",
        "sprite target 2, quality 2: 16x12 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 16x12 32x24 "
        "16x12 32x24 64x48 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 16x12 32x24 64x48 16x12 64x48, "
        "2 mesh draws",
        "sprite target 3, quality 1: 16x12 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 16x12 32x24 "
        "16x12 32x24 64x48, 1 mesh draws",
        "sprite target 3, quality 2: 16x12 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 16x12 32x24 "
        "16x12 32x24 64x48 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 16x12 32x24 64x48 16x12 64x48, "
        "2 mesh draws",
        "sprite divider 2: 8x6 64x48 32x24 32x24 32x24 8x6 16x12 16x12 16x12 16x12 16x12 32x24 8x6 32x24 64x48, "
        "1 mesh draws",
        "sprite divider 0: 16x12 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 16x12 32x24 16x12 32x24 "
        "64x48, 1 mesh draws",
        "sprite divider -1: 16x12 64x48 32x24 32x24 32x24 16x12 16x12 16x12 16x12 16x12 16x12 32x24 16x12 32x24 "
        "64x48, 1 mesh draws",
        "no bokeh material: '', 0 blits",
        "grid meshes 1, after disabling 0",
    };
    EXPECT_EQ(Texts(run), expected);
}

// --- The lens blur on the real device ----------------------------------------

constexpr int kWidth = 64;
// The size, field of view, planes, height and focus are used both to set up the probe camera and
// by CpuCircle. Changing one for the camera alone would sort pixels into the wrong lists.
constexpr int kHeight = 48;
// The stripes are put on this layer and the probe camera's culling mask holds only its bit, which
// keeps the rest of the scene out of the frame.
constexpr int32_t kProbeLayer = 29;
constexpr float kCameraHeight = 2.0f;
constexpr float kFieldOfView = 60.0f;
constexpr float kNear = 0.5f;
constexpr float kFar = 40.0f;
constexpr float kFocus = 8.0f;

// Stripes one unit wide across the view, alternating two colours, on a
// floor from beside the camera to past the far plane: every row is a known
// depth and a blur shows as the stripes mixing.
void AddStripedFloor()
{
    // The colours differ by 0.8 in red and 0.4 in green and blue, so even slight mixing moves a
    // pixel by several 8-bit steps.
    const Color colours[2] = {Color(0.9f, 0.6f, 0.3f, 1.0f), Color(0.1f, 0.2f, 0.7f, 1.0f)};
    NuvraEngine::Material* materials[2];
    for (int i = 0; i < 2; ++i)
    {
        materials[i] = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Game/Arena Unlit")));
        materials[i]->SetColor(NewString("_Color"), colours[i]);
    }
    // Sixty stripes cover x from -30 to 30. They share the two materials but each has a mesh of
    // its own.
    for (int stripe = -30; stripe < 30; ++stripe)
    {
        GameObject* floor = GameObject::New(NewString("Lens Probe Stripe"));
        floor->set_layer(kProbeLayer);
        NuvraEngine::Mesh* mesh = NuvraEngine::Mesh::New();
        // Near left, far left, far right, near right. The near edge lies behind the camera at z 0,
        // and the far edge at 200 is well beyond the far plane at 40.
        System::ArrayOf<Vector3>* corners = Nuvra::Vorpex::NewArray<Vector3>(4);
        const float x = static_cast<float>(stripe);
        (*corners)[0] = Vector3(x, 0.0f, -1.0f);
        (*corners)[1] = Vector3(x, 0.0f, 200.0f);
        (*corners)[2] = Vector3(x + 1.0f, 0.0f, 200.0f);
        (*corners)[3] = Vector3(x + 1.0f, 0.0f, -1.0f);
        mesh->set_vertices(corners);
        System::ArrayOf<int32_t>* indices = Nuvra::Vorpex::NewArray<int32_t>(6);
        // Both triangles wind the same way, clockwise seen from above, so they face up towards the
        // camera.
        const int32_t order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            (*indices)[i] = order[i];
        mesh->set_triangles(indices);
        mesh->RecalculateBounds();
        floor->AddComponent<NuvraEngine::MeshFilter>()->set_mesh(mesh);
        // Adding 30 keeps the index at 0 or 1. In C++ the remainder of a negative odd number is
        // -1, which would read before the array.
        floor->AddComponent<NuvraEngine::MeshRenderer>()->set_material(materials[(stripe + 30) % 2]);
    }
}

// The circle the shader gives a pixel: its depth from where its ray meets
// the floor, against the focus; negative above the horizon and in front of
// the focus when `behind` asks for the far side only.
float CpuCircle(int x, int y, Vector3 forward, Vector3 right, Vector3 up, float range, float aperture,
                bool behind = false)
{
    // The factor turns degrees into radians, so this is the tangent of 30 degrees, about 0.577.
    const float tangent = std::tan(kFieldOfView * 0.5f * 0.017453292f);
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    // The half moves to the pixel's centre: column 0 gives -0.984 and column 63 gives 0.984. Row 0
    // is the bottom of the view, where the rays point down most steeply.
    const float u = (x + 0.5f) / kWidth * 2.0f - 1.0f;
    const float v = (y + 0.5f) / kHeight * 2.0f - 1.0f;
    // The ray ends on the far plane: right and up are perpendicular to forward, so its forward
    // part is exactly kFar. A fraction along it is therefore depth divided by the far distance.
    const Vector3 ray = (forward + right * (u * tangent * aspect) + up * (v * tangent)) * kFar;
    // Rays that are level or rising never meet the floor, and testing them first also avoids a
    // division by zero. The second test drops hits beyond the far plane. -1 cannot be mistaken for
    // a real circle, which lies between 0 and 1.
    if (ray.y >= 0.0f || -kCameraHeight / ray.y >= 1.0f)
        return -1.0f;
    const float depth01 = -kCameraHeight / ray.y;
    // (8 - 0.5) / (40 - 0.5) is about 0.19. A floor point at depth 8 has depth01 0.2, so it is off
    // by about 0.05 of its own depth, inside a focus range of 0.1, and its circle is 0.
    const float focus01 = (kFocus - kNear) / (kFar - kNear);
    if (behind && depth01 < focus01)
        return -1.0f;
    const float away = std::fabs(depth01 - focus01) / std::max(depth01, 0.0001f);
    // With range 0.1 and aperture 20 this is (away - 0.1) * 2. A circle above 0.5 needs away above
    // 0.35, which beyond the focus means a depth of roughly 11.7 or more.
    return std::clamp((away - range) * aperture / 10.0f, 0.0f, 1.0f);
}

// Counts the listed pixels whose largest colour gap exceeds the tolerance in 8-bit steps; alpha is
// ignored. A gap of 0.01 is 2.55, rounds to 3 and counts at tolerance 2. An empty list gives 0, so
// callers must check that their list has pixels.
int Changed(const Frame& a, const Frame& b, const std::vector<int>& pixels, int tolerance)
{
    int changed = 0;
    for (int i : pixels)
    {
        const float gap = std::max({std::fabs(a[i].r - b[i].r), std::fabs(a[i].g - b[i].g), std::fabs(a[i].b - b[i].b)});
        changed += std::lround(gap * 255.0f) > tolerance ? 1 : 0;
    }
    return changed;
}

// Renders the floor once with the effect off as the reference, then once per sample level, and
// compares the same pixels each time. The camera must not move in between, since the pixel lists
// are worked out only once.
void LensOnTheFloor(GameArena& arena)
{
    arena.StepFrames(1);
    LensDepthOfField* shipped = Shipped<LensDepthOfField>();
    // The null test on the component comes first, so its shader is read only when the component
    // exists.
    arena.Expect(Object::op_Implicit(shipped) && Object::op_Implicit(shipped->defocusShader),
                 "the main camera's lens depth of field has its shader");
    AddStripedFloor();
    GameObject* object = GameObject::New(NewString("Lens Probe Camera"));
    NuvraEngine::Camera* camera = object->AddComponent<NuvraEngine::Camera>();
    camera->set_cullingMask(1 << kProbeLayer);
    camera->set_clearFlags(NuvraEngine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.05f, 0.1f, 0.05f, 1.0f));
    camera->set_fieldOfView(kFieldOfView);
    camera->set_nearClipPlane(kNear);
    camera->set_farClipPlane(kFar);
    camera->set_depth(-10.0f);
    RenderTexture* target = RenderTexture::New(kWidth, kHeight, 24);
    camera->set_targetTexture(target);
    NuvraEngine::Transform* transform = object->get_transform();
    transform->set_position(Vector3(0.3f, kCameraHeight, 0.0f));
    // Must follow set_position, as the direction is taken from where the camera stands. Equal x
    // values leave no sideways turn, and dropping 2 over 10 tilts the view about 11 degrees down,
    // so the horizon stays in the frame.
    transform->LookAt(Vector3(0.3f, 0.0f, 10.0f));
    LensDepthOfField* lens = object->AddComponent<LensDepthOfField>();
    lens->defocusShader = shipped->defocusShader;
    lens->focusDistance = kFocus;
    lens->focusRange = 0.1f;
    lens->apertureSize = 20.0f;
    lens->maxBlur = 3.0f;
    // Switched off before any frame is rendered, so the next read gives the unblurred reference.
    lens->set_enabled(false);
    arena.StepFrames(2);
    const Frame plain = ReadFrame(target, kWidth, kHeight);
    std::vector<Frame> strip = {plain};

    // Pixels well inside the sharp range, and well out of focus beyond it.
    std::vector<int> sharp, blurred;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // Asks for the far side only, so floor nearer than the focus returns -1 and never
            // enters the blurred list.
            const float circle = CpuCircle(x, y, transform->get_forward(), transform->get_right(), transform->get_up(),
                                           lens->focusRange, lens->apertureSize, true);
            // A range narrower by 0.03 (0.07 instead of 0.1) keeps pixels near the edge of focus
            // out of the sharp list, where a small difference from the shader could tip them over.
            const float margin = CpuCircle(x, y, transform->get_forward(), transform->get_right(), transform->get_up(),
                                           lens->focusRange - 0.03f, lens->apertureSize);
            // An exact comparison works because the clamp returns exactly 0, and the -1 of sky and
            // distant floor does not match. Pixels that fit neither test are left out of both
            // lists.
            if (margin == 0.0f)
                sharp.push_back(y * kWidth + x);
            else if (circle > 0.5f)
                blurred.push_back(y * kWidth + x);
        }
    // Guards the checks below: with an empty sharp list, "changed 0" would hold without proving
    // anything. Wording instead of exact counts keeps the expected text steady.
    Trace("sharp pixels %s, blurred pixels %s", sharp.size() > 40 ? "over 40" : "too few",
          blurred.size() > 200 ? "over 200" : "too few");
    std::vector<Frame> levels;
    for (int level : {0, 1, 2})
    {
        // The level is set while the effect is off, and the effect is switched off again at the
        // end of each round, so each level starts from a fresh enable.
        lens->sampleLevel = level;
        lens->set_enabled(true);
        arena.StepFrames(2);
        const Frame frame = ReadFrame(target, kWidth, kHeight);
        const int moved = Changed(frame, plain, blurred, 8);
        // Sharp pixels may move by at most 2 steps, while blurred ones must move by more than 8 to
        // count. Doubling the count avoids integer division: of 300 pixels at least 151 must
        // change.
        Trace("level %d: sharp pixels changed %d, blurred pixels changed %s", level, Changed(frame, plain, sharp, 2),
              moved * 2 > static_cast<int>(blurred.size()) ? "over half" : "too few");
        levels.push_back(frame);
        strip.push_back(frame);
        lens->set_enabled(false);
    }
    // Lists all pixel indices, so Changed can compare whole frames.
    std::vector<int> every(kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        every[i] = i;
    // Shows that the sample level has an effect: at least one pixel must differ by 2 steps or more
    // between neighbouring levels.
    Trace("levels differ: 0 and 1 %d, 1 and 2 %d", Changed(levels[0], levels[1], every, 1) > 0,
          Changed(levels[1], levels[2], every, 1) > 0);
    // The strip holds the plain frame followed by levels 0, 1 and 2. It is there to be looked at;
    // the test does not compare it.
    WriteFrameStrip("ImageEffectLensDepthOfField.png", strip, kWidth, kHeight);
    camera->set_targetTexture(nullptr);
}

TEST_F(ImageEffectDepthOfFieldTest, LensKeepsTheFocusedFloorAndBlursItsFarStripesAtEachSampleLevel)
{
    // The window size passed here does not affect the measurements, because the probe camera draws
    // into its own 64x48 target.
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &LensOnTheFloor, 320, 240);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "sharp pixels over 40, blurred pixels over 200",
        "level 0: sharp pixels changed 0, blurred pixels changed over half",
        "level 1: sharp pixels changed 0, blurred pixels changed over half",
        "level 2: sharp pixels changed 0, blurred pixels changed over half",
        "levels differ: 0 and 1 1, 1 and 2 1",
    };
    EXPECT_EQ(Texts(run), expected);
    // Checked apart from the trace, since an error can be logged while the traced lines still
    // match.
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
