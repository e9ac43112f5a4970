// Lens depth of field: the circle of confusion into the frame's alpha, then
// the single-material blur or, with compute, the bokeh points' paths.

#include "Game/Presentation/ImageEffects/LensDepthOfField.h"

#include "Game/Presentation/ImageEffects/EffectDrawHelpers.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Graphics;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector3;
using NuvraEngine::Vector4;

namespace
{
// These plain integers go straight into engine parameters: filter mode, compute buffer kind, draw
// topology and the slot for random writes. A changed value still compiles but selects another mode
// at run time.
constexpr int32_t kBilinear = 1;
constexpr int32_t kAppendKind = 2;
constexpr int32_t kIndirectArgumentsKind = 256;
constexpr int32_t kPointsTopology = 5;
constexpr int32_t kPointsTarget = 1;
// Lower limit for maxBlur, so blurWidth starts a frame at 0.1 or more, even when the setting is
// zero or negative.
constexpr float kSmallestBlur = 0.1f;
constexpr float kBokehInputSpread = 1.5f;

// The values are pass indices into defocusShader and must follow the order of its passes. The
// gaps, such as 1, 7 and 8, are indices this code does not use, so the list must not be renumbered
// to close them.
enum DefocusPass : int32_t
{
    kCircleOfConfusion = 0,
    kForegroundBlur = 2,
    kForegroundMerge = 3,
    kForegroundMask = 4,
    kDirectionalBlur = 5,
    kDownsample = 6,
    kComputeHalfComposite = 9,
    kBlurLow = 11,
    kCompositeLow = 12,
    kCircleWithForeground = 13,
    kBokehInput = 15,
    kFocusView = 16,
    kBlurHigh = 17,
    kCompositeHigh = 18,
    kBokehInputBlur = 19,
    kFullStepA = 20,
    kFullStepB = 21,
};

// Pass indices into spriteShader, a separate numbering from DefocusPass. A value from one enum
// must not be used with the other's material, since both are passed as plain integers and the
// compiler will not object.
enum BokehPass : int32_t
{
    kAppendPoints = 0,
    kDrawPointsHalf = 1,
    kDrawPointsFull = 2,
};

struct DefocusParameters
{
    int32_t curve, offsets, lowResolution, foregroundOverlap, blurred, spriteParamA, bokeh, second, sprite, screen;
};

// The names are resolved to ids once, on the first call, and the static keeps them for later
// frames. The initializer is positional, so its order must match the members of DefocusParameters:
// the eighth name, _FgCocMask, lands in second and the ninth, _MainTex, in sprite. Inserting a
// member in the middle without moving its name shifts the ids after it.
const DefocusParameters& Parameters()
{
    static const DefocusParameters ids = []
    {
        const auto id = [](const char* name)
        { return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name)); };
        return DefocusParameters{id("_CurveParams"),  id("_BlurOffsets"), id("_LowRez"),    id("_FgOverlap"),
                                 id("_BlurredColor"), id("_SpriteParamA"), id("_BokehParams"), id("_FgCocMask"),
                                 id("_MainTex"),      id("_Screen")};
    }();
    return ids;
}

// The blur pass and the composite pass of the single-material path, by
// sample level (0 low, 1 medium, 2 high).
int32_t BlurPassFor(int32_t level)
{
    return level == 1 || level == 2 ? kBlurHigh : kBlurLow;
}

// Together with BlurPassFor this gives three pairings: level 0 uses passes 11 and 12, level 1 uses
// 17 and 12, level 2 uses 17 and 18. Level 1 is thus the high blur with the low composite. A level
// outside 0 to 2 falls back to the low pair.
int32_t CompositePassFor(int32_t level)
{
    return level == 2 ? kCompositeHigh : kCompositeLow;
}

// Takes the format of the given texture, so copies keep the same channels as the frame, including
// the alpha that carries the circle of confusion. No depth buffer is requested. The caller owns
// the result and has to release it within the frame.
RenderTexture* Temporary(RenderTexture* like, int32_t width, int32_t height)
{
    return RenderTexture::GetTemporary(width, height, 0, like->get_format());
}

void SetOffsets(NuvraEngine::Material* material, float x, float y, float z, float w)
{
    material->SetVector(Parameters().offsets, Vector4(x, y, z, w));
}

// Accepts null, which ComputeBokehHalf relies on when no foreground texture was taken.
void Release(RenderTexture* texture)
{
    if (texture != nullptr)
        RenderTexture::ReleaseTemporary(texture);
}
} // namespace

void LensDepthOfField::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    showFocus = false;
    focusDistance = 10.0f;
    focusRange = 0.05f;
    apertureSize = 11.5f;
    maxBlur = 2.0f;
    fullResolution = false;
    blurMethod = 0;
    sampleLevel = 2;
    foregroundBlur = false;
    foregroundSpread = 1.0f;
    spriteParamB = 0.5f;
    spriteParamA = 0.0875f;
    spriteScale = 1.2f;
    spriteIntensity = 2.5f;
    // This and blurWidth are working values: OnRenderImage recomputes both before a pass reads
    // them, so these defaults do not affect the picture.
    focusDepth01 = 10.0f;
    blurWidth = 1.0f;
}

// Runs at the start of each OnRenderImage, so a changed shader or blurMethod is picked up without
// re-enabling the component. The sprite material and its buffers are requested together and just
// for the compute method; OnRenderImage later takes an existing sprite material as the sign that
// the bokeh path can run.
bool LensDepthOfField::PrepareResources()
{
    VerifySupport(true);
    defocusMaterial = AcquireMaterial(defocusShader, defocusMaterial);
    if (computeSupported && blurMethod == 1)
    {
        spriteMaterial = AcquireMaterial(spriteShader, spriteMaterial);
        CreateSpriteBuffers();
    }
    return FinishPrepare();
}

NuvraEngine::Camera* LensDepthOfField::EffectCamera()
{
    return GetComponent<NuvraEngine::Camera>();
}

void LensDepthOfField::OnEnable()
{
    ScreenEffect::OnEnable();
    NuvraEngine::Camera* camera = EffectCamera();
    // The depth flag is added to the camera's current mode with a bitwise or, so flags requested
    // by other effects on the same camera survive.
    camera->set_depthTextureMode(static_cast<NuvraEngine::DepthTextureMode>(
        static_cast<int32_t>(camera->get_depthTextureMode()) |
        static_cast<int32_t>(NuvraEngine::DepthTextureMode::Depth)));
}

// Gives back what PrepareResources acquired. The fields are set to null after destruction, so
// enabling the component again builds new materials and buffers rather than reusing dead ones.
void LensDepthOfField::OnDisable()
{
    ReleaseSpriteBuffers();
    for (NuvraEngine::Material** held : {&defocusMaterial, &spriteMaterial})
    {
        if (Object::op_Implicit(*held))
            Object::DestroyImmediate(*held);
        *held = nullptr;
    }
}

// Called once per frame while the compute method is active, so the null checks are what keep it
// from allocating new buffers each time.
void LensDepthOfField::CreateSpriteBuffers()
{
    if (argumentsBuffer == nullptr)
    {
        argumentsBuffer = NuvraEngine::ComputeBuffer::New(1, kArgumentsStride, kIndirectArgumentsKind);
        // The layout of an indirect draw: vertex count, instance count, first vertex, first
        // instance. The instance count stays 1, while the vertex count of 0 is a placeholder that
        // DrawBokehPoints overwrites with the number of appended points.
        System::ArrayOf<int32_t>* arguments = Nuvra::Vorpex::NewArray<int32_t>(4);
        (*arguments)[0] = 0;
        (*arguments)[1] = 1;
        (*arguments)[2] = 0;
        (*arguments)[3] = 0;
        argumentsBuffer->SetData(arguments);
    }
    if (pointsBuffer == nullptr)
    {
        pointsBuffer = NuvraEngine::ComputeBuffer::New(kPointCapacity, kPointStride, kAppendKind);
    }
}

void LensDepthOfField::ReleaseSpriteBuffers()
{
    for (NuvraEngine::ComputeBuffer** held : {&argumentsBuffer, &pointsBuffer})
    {
        if (*held != nullptr)
        {
            (*held)->Release();
            *held = nullptr;
        }
    }
}

float LensDepthOfField::FocusDepth01(float worldDistance)
{
    return EffectDrawHelper::FocusDepth01(EffectCamera(), worldDistance);
}

// Writes the circle of confusion into the target in place. With foregroundBlur and
// dilateForeground both set, it first builds a half-size foreground mask, blurs it vertically and
// then horizontally, and gives it to the final pass so the foreground can spread past its own
// edges. The compute paths pass false because they blur and merge the foreground themselves.
// blurWidth must hold its final value for the frame before a dilating call.
void LensDepthOfField::WriteCircleOfConfusion(RenderTexture* target, bool dilateForeground)
{
    const DefocusParameters& ids = Parameters();
    // Unbinds the overlap texture of an earlier call. That one was a temporary which has since
    // been released, so its contents can no longer be relied on.
    defocusMaterial->SetTexture(ids.foregroundOverlap, nullptr);
    if (!foregroundBlur || !dilateForeground)
    {
        // The target is both input and output and its existing colour is still needed, so the
        // engine is told beforehand that its contents are to be kept.
        target->MarkRestoreExpected();
        Graphics::Blit(target, target, defocusMaterial, kCircleOfConfusion);
        return;
    }
    const int32_t width = target->get_width() / 2;
    const int32_t height = target->get_height() / 2;
    RenderTexture* a = Temporary(target, width, height);
    Graphics::Blit(target, a, defocusMaterial, kForegroundMask);
    const float spread = blurWidth * foregroundSpread;
    SetOffsets(defocusMaterial, 0.0f, spread, 0.0f, spread);
    RenderTexture* b = Temporary(target, width, height);
    Graphics::Blit(a, b, defocusMaterial, kForegroundBlur);
    RenderTexture::ReleaseTemporary(a);
    SetOffsets(defocusMaterial, spread, 0.0f, 0.0f, spread);
    a = Temporary(target, width, height);
    Graphics::Blit(b, a, defocusMaterial, kForegroundBlur);
    RenderTexture::ReleaseTemporary(b);
    defocusMaterial->SetTexture(ids.foregroundOverlap, a);
    target->MarkRestoreExpected();
    Graphics::Blit(target, target, defocusMaterial, kCircleWithForeground);
    // Released after the blit that samples it, not straight after binding; an earlier release
    // would let the pool hand the texture out while it is still needed.
    RenderTexture::ReleaseTemporary(a);
}

// Per-frame entry point. It limits the settings, derives blurWidth and the focus depth, uploads
// the curve, then hands over to one of three blur paths. The curve has to be uploaded before
// WriteCircleOfConfusion runs in any of them.
void LensDepthOfField::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        // Without usable resources the frame is copied through unchanged, so the destination still
        // receives a picture.
        Graphics::Blit(source, destination);
        return;
    }
    // The limited values are written back into the public fields, so a setting out of range stays
    // corrected afterwards. A focusRange of 3, for example, becomes 2.
    apertureSize = std::max(0.0f, apertureSize);
    maxBlur = std::max(kSmallestBlur, maxBlur);
    focusRange = NuvraEngine::Mathf::Clamp(focusRange, 0.0f, 2.0f);
    blurWidth = std::max(maxBlur, 0.0f);

    NuvraEngine::Camera* camera = EffectCamera();
    // A focus target takes precedence over focusDistance. Its view depth is divided by the far
    // plane to give a fraction: a depth of 20 with a far plane of 1000 gives 0.02.
    if (Object::op_Implicit(focusTarget))
        focusDepth01 = camera->WorldToViewportPoint(focusTarget->get_position()).z / camera->get_farClipPlane();
    else
        focusDepth01 = FocusDepth01(focusDistance);
    // The aperture setting is scaled down by ten for the shader, so the default 11.5 arrives as
    // 1.15.
    defocusMaterial->SetVector(Parameters().curve, Vector4(1.0f, focusRange, apertureSize / 10.0f, focusDepth01));

    // The focus view shows the circle of confusion, foreground spread included, and returns before
    // any blur of the picture itself.
    if (showFocus)
    {
        WriteCircleOfConfusion(source, true);
        Graphics::Blit(source, destination, defocusMaterial, kFocusView);
        return;
    }
    // If compute is unsupported from the start, PrepareResources never acquires the sprite
    // material, and blurMethod 1 falls through to SingleMaterialBlur.
    const bool bokeh = blurMethod == 1 && Object::op_Implicit(spriteMaterial);
    if (bokeh && fullResolution)
        ComputeBokehFull(source, destination);
    else if (bokeh)
        ComputeBokehHalf(source, destination);
    else
        SingleMaterialBlur(source, destination);
}

// Sets the inputs of the append pass and the sprite look. It copies the current blurWidth, so it
// has to come after any adjustment of that value. spriteParamB is limited to 0.005 to 4 for the
// shader alone; the field keeps what was set. second may be null when there is no foreground mask.
void LensDepthOfField::SetBokehParameters(NuvraEngine::Texture* blurred, NuvraEngine::Texture* second)
{
    const DefocusParameters& ids = Parameters();
    spriteMaterial->SetTexture(ids.blurred, blurred);
    spriteMaterial->SetFloat(ids.spriteParamA, spriteParamA);
    spriteMaterial->SetVector(ids.bokeh, Vector4(spriteScale, spriteIntensity,
                                                 NuvraEngine::Mathf::Clamp(spriteParamB, 0.005f, 4.0f), blurWidth));
    spriteMaterial->SetTexture(ids.second, second);
}

// Draws the points collected by the append pass over what the target already holds. The number of
// points is known just to the graphics device, so the draw takes its count from argumentsBuffer
// instead of from a value read back here.
void LensDepthOfField::DrawBokehPoints(RenderTexture* target, int32_t pass)
{
    const DefocusParameters& ids = Parameters();
    Graphics::SetRenderTarget(target);
    // Copies the append counter to byte offset 0, the vertex count. This must come before the
    // draw, which would otherwise use the initial 0 or the count of an earlier frame.
    NuvraEngine::ComputeBuffer::CopyCount(pointsBuffer, argumentsBuffer, 0);
    spriteMaterial->SetBuffer(Nuvra::Vorpex::NewString("_PointBuffer"), pointsBuffer);
    spriteMaterial->SetTexture(ids.sprite, spriteTexture);
    // The first two components are the size of one target pixel: a 960 by 540 target gives about
    // 0.00104 and 0.00185.
    spriteMaterial->SetVector(ids.screen, Vector4(1.0f / static_cast<float>(target->get_width()),
                                                  1.0f / static_cast<float>(target->get_height()), blurWidth, 0.0f));
    // The pass is activated after the properties are set and right before the draw, because a
    // procedural draw uses whichever pass is active at that moment.
    spriteMaterial->SetPass(pass);
    Graphics::DrawProceduralIndirect(kPointsTopology, argumentsBuffer, 0);
}

// Keeps the blurred picture at full size and uses half-size textures for the bokeh input and the
// foreground mask. The append pass fills d2 and the point buffer, the foreground is merged into
// d2, the blur ends in e2, and the points are drawn there last so they stay unblurred. source is
// overwritten on the way, so reads of the original frame have to come before that.
void LensDepthOfField::ComputeBokehFull(RenderTexture* source, RenderTexture* destination)
{
    blurWidth = std::max(blurWidth, kSmallestBlur);
    const float spread = blurWidth * foregroundSpread;
    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    RenderTexture* d2 = Temporary(source, width, height);
    RenderTexture* e2 = Temporary(source, width, height);
    WriteCircleOfConfusion(source, false);

    RenderTexture* l1 = Temporary(source, width / 2, height / 2);
    RenderTexture* l2 = Temporary(source, width / 2, height / 2);
    Graphics::Blit(source, l1, defocusMaterial, kBokehInput);
    SetOffsets(defocusMaterial, 0.0f, kBokehInputSpread, 0.0f, kBokehInputSpread);
    Graphics::Blit(l1, l2, defocusMaterial, kBokehInputBlur);
    SetOffsets(defocusMaterial, kBokehInputSpread, 0.0f, 0.0f, kBokehInputSpread);
    Graphics::Blit(l2, l1, defocusMaterial, kBokehInputBlur);
    // l2 was scratch for the blur above and is free once its result is back in l1. Taking the mask
    // any earlier would have it overwritten.
    if (foregroundBlur)
        Graphics::Blit(source, l2, defocusMaterial, kForegroundMask);

    SetBokehParameters(l1, foregroundBlur ? l2 : nullptr);
    // The append pass has two outputs: colour into d2 and points into the buffer. The random write
    // binding is cleared right after it, because the buffer cannot be read by a later draw while
    // it is still bound for writing.
    Graphics::SetRandomWriteTarget(kPointsTarget, pointsBuffer);
    Graphics::Blit(source, d2, spriteMaterial, kAppendPoints);
    Graphics::ClearRandomWriteTargets();

    // Waits until the append pass has sampled both half-size textures, since l1 now becomes
    // scratch. The mask goes from l2 to l1 and back, ending in l2 for the merge.
    if (foregroundBlur)
    {
        SetOffsets(defocusMaterial, 0.0f, spread, 0.0f, spread);
        Graphics::Blit(l2, l1, defocusMaterial, kForegroundBlur);
        SetOffsets(defocusMaterial, spread, 0.0f, 0.0f, spread);
        Graphics::Blit(l1, l2, defocusMaterial, kForegroundBlur);
        Graphics::Blit(l2, d2, defocusMaterial, kForegroundMerge);
    }

    Graphics::Blit(d2, e2, defocusMaterial, kFullStepA);
    SetOffsets(defocusMaterial, blurWidth, 0.0f, 0.0f, blurWidth);
    // The source is done with as input: the blurred frame goes back into it.
    Graphics::Blit(d2, source, defocusMaterial, kDirectionalBlur);
    SetOffsets(defocusMaterial, 0.0f, blurWidth, 0.0f, blurWidth);
    Graphics::Blit(source, e2, defocusMaterial, kFullStepB);

    DrawBokehPoints(e2, kDrawPointsFull);
    Graphics::Blit(e2, destination);
    RenderTexture::ReleaseTemporary(l1);
    RenderTexture::ReleaseTemporary(l2);
    RenderTexture::ReleaseTemporary(d2);
    RenderTexture::ReleaseTemporary(e2);
}

// Works at half size and composites the result with the full-size source at the end. For a 1920 by
// 1080 frame, d2, e2 and the foreground are 960 by 540, and the bokeh input l1 and l2 are 480 by
// 270. Unlike the full path it leaves the colour of source sharp, as the composite still reads it.
void LensDepthOfField::ComputeBokehHalf(RenderTexture* source, RenderTexture* destination)
{
    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    RenderTexture* d2 = Temporary(source, width / 2, height / 2);
    RenderTexture* e2 = Temporary(source, width / 2, height / 2);
    const float spread = blurWidth * foregroundSpread;

    WriteCircleOfConfusion(source, false);
    // Set before the downsample so that reading the full-size frame into a half-size target blends
    // neighbouring pixels.
    source->set_filterMode(kBilinear);
    Graphics::Blit(source, d2, defocusMaterial, kDownsample);

    RenderTexture* l1 = Temporary(source, d2->get_width() / 2, d2->get_height() / 2);
    RenderTexture* l2 = Temporary(source, d2->get_width() / 2, d2->get_height() / 2);
    Graphics::Blit(d2, l1, defocusMaterial, kBokehInput);
    SetOffsets(defocusMaterial, 0.0f, kBokehInputSpread, 0.0f, kBokehInputSpread);
    Graphics::Blit(l1, l2, defocusMaterial, kBokehInputBlur);
    SetOffsets(defocusMaterial, kBokehInputSpread, 0.0f, 0.0f, kBokehInputSpread);
    Graphics::Blit(l2, l1, defocusMaterial, kBokehInputBlur);

    // Stays null without foreground blur; the bokeh parameters, the composite and Release below
    // all receive it in that state.
    RenderTexture* foreground = nullptr;
    if (foregroundBlur)
    {
        foreground = Temporary(source, width / 2, height / 2);
        Graphics::Blit(source, foreground, defocusMaterial, kForegroundMask);
    }
    SetBokehParameters(l1, foreground);
    Graphics::SetRandomWriteTarget(kPointsTarget, pointsBuffer);
    Graphics::Blit(d2, e2, spriteMaterial, kAppendPoints);
    Graphics::ClearRandomWriteTargets();
    RenderTexture::ReleaseTemporary(l1);
    RenderTexture::ReleaseTemporary(l2);

    if (foregroundBlur)
    {
        // d2 can serve as scratch here because the append pass has already carried its picture
        // into e2. The merge then puts the blurred foreground into e2 ahead of the directional
        // blur.
        SetOffsets(defocusMaterial, 0.0f, spread, 0.0f, spread);
        Graphics::Blit(foreground, d2, defocusMaterial, kForegroundBlur);
        SetOffsets(defocusMaterial, spread, 0.0f, 0.0f, spread);
        Graphics::Blit(d2, foreground, defocusMaterial, kForegroundBlur);
        Graphics::Blit(foreground, e2, defocusMaterial, kForegroundMerge);
    }
    // The two directions go from e2 to d2 and back, so the result lands in e2, which the points
    // are then drawn on and the composite reads.
    SetOffsets(defocusMaterial, blurWidth, 0.0f, 0.0f, blurWidth);
    Graphics::Blit(e2, d2, defocusMaterial, kDirectionalBlur);
    SetOffsets(defocusMaterial, 0.0f, blurWidth, 0.0f, blurWidth);
    Graphics::Blit(d2, e2, defocusMaterial, kDirectionalBlur);

    DrawBokehPoints(e2, kDrawPointsHalf);

    const DefocusParameters& ids = Parameters();
    defocusMaterial->SetTexture(ids.lowResolution, e2);
    defocusMaterial->SetTexture(ids.foregroundOverlap, foreground);
    // Converts the blur width from half-size to full-size pixels: 1920 / 960 * 2 gives 4. Dividing
    // by the real width of e2 also covers odd sizes, where the ratio is slightly above 2.
    const float scale = static_cast<float>(width) / static_cast<float>(e2->get_width()) * blurWidth;
    SetOffsets(defocusMaterial, scale, scale, scale, scale);
    Graphics::Blit(source, destination, defocusMaterial, kComputeHalfComposite);
    Release(foreground);
    RenderTexture::ReleaseTemporary(d2);
    RenderTexture::ReleaseTemporary(e2);
}

// The path without compute. At full resolution one blur pass goes directly to the destination;
// otherwise the frame is reduced into r1, blurred into r2 and composited with the source. The
// doubling of blurWidth comes before WriteCircleOfConfusion because the foreground spread is
// derived from it.
void LensDepthOfField::SingleMaterialBlur(RenderTexture* source, RenderTexture* destination)
{
    source->set_filterMode(kBilinear);
    // Only this frame's working width doubles: the next frame starts again
    // from maxBlur.
    if (fullResolution)
        blurWidth *= 2.0f;
    WriteCircleOfConfusion(source, true);

    RenderTexture* r1 = Temporary(source, source->get_width() / 2, source->get_height() / 2);
    RenderTexture* r2 = Temporary(source, source->get_width() / 2, source->get_height() / 2);
    const int32_t blurPass = BlurPassFor(sampleLevel);
    if (fullResolution)
    {
        SetOffsets(defocusMaterial, 0.0f, blurWidth, 0.025f, blurWidth);
        Graphics::Blit(source, destination, defocusMaterial, blurPass);
    }
    else
    {
        SetOffsets(defocusMaterial, 0.0f, blurWidth, 0.1f, blurWidth);
        Graphics::Blit(source, r1, defocusMaterial, kDownsample);
        Graphics::Blit(r1, r2, defocusMaterial, blurPass);
        const DefocusParameters& ids = Parameters();
        defocusMaterial->SetTexture(ids.lowResolution, r2);
        // The dilating call above may have left its released mask bound as the overlap, so it is
        // removed before the composite pass.
        defocusMaterial->SetTexture(ids.foregroundOverlap, nullptr);
        const float scale = static_cast<float>(source->get_width()) / static_cast<float>(r2->get_width()) * blurWidth;
        SetOffsets(defocusMaterial, scale, scale, scale, scale);
        Graphics::Blit(source, destination, defocusMaterial, CompositePassFor(sampleLevel));
    }
    RenderTexture::ReleaseTemporary(r1);
    RenderTexture::ReleaseTemporary(r2);
}
} // namespace Game

// Registers the class, its fields and the three engine callbacks. Settings are public, while
// materials, buffers, focus depth and working blur width are private and not serialized, since
// they are rebuilt at run time. A field added to the class needs an entry here to be registered
// too.
VORPEX_BEGIN_CLASS(Game::LensDepthOfField, "Game", "LensDepthOfField", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Camera/Depth of Field (Lens Blur, Scatter, DX11)"))
    VORPEX_FIELD(showFocus, kFieldPublic)
    VORPEX_FIELD(focusDistance, kFieldPublic)
    VORPEX_FIELD(focusRange, kFieldPublic)
    VORPEX_FIELD(apertureSize, kFieldPublic)
    VORPEX_FIELD(focusTarget, kFieldPublic)
    VORPEX_FIELD(maxBlur, kFieldPublic)
    VORPEX_FIELD(fullResolution, kFieldPublic)
    VORPEX_FIELD(blurMethod, kFieldPublic)
    VORPEX_FIELD(sampleLevel, kFieldPublic)
    VORPEX_FIELD(foregroundBlur, kFieldPublic)
    VORPEX_FIELD(foregroundSpread, kFieldPublic)
    VORPEX_FIELD(defocusShader, kFieldPublic)
    VORPEX_FIELD(spriteShader, kFieldPublic)
    VORPEX_FIELD(spriteParamB, kFieldPublic)
    VORPEX_FIELD(spriteParamA, kFieldPublic)
    VORPEX_FIELD(spriteTexture, kFieldPublic)
    VORPEX_FIELD(spriteScale, kFieldPublic)
    VORPEX_FIELD(spriteIntensity, kFieldPublic)
    VORPEX_FIELD(defocusMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spriteMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(focusDepth01, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(argumentsBuffer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pointsBuffer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(blurWidth, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
