// The bloom pipeline: down-sampling, the bright pass, the separable blur,
// the optional flares and streaks, and the final composite over the frame.

#include "Game/Presentation/ImageEffects/BloomEffect.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::Color;
using NuvraEngine::Graphics;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector4;

namespace
{
// At least one iteration must run, because the high-quality path fills its running sum inside the
// blur loop.
constexpr int32_t kMinBlurRepeats = 1;
constexpr int32_t kMaxBlurRepeats = 10;
// Blur offsets are given in texels of a 512-texel reference.
constexpr float kReferenceSize = 512.0f;
constexpr int32_t kHalfFloatFormat = static_cast<int32_t>(NuvraEngine::RenderTextureFormat::ARGBHalf);
constexpr int32_t kDefaultFormat = static_cast<int32_t>(NuvraEngine::RenderTextureFormat::Default);

// Composite passes.
constexpr int32_t kDownsample2x = 2;
// The two mask passes differ in where the image comes from: pass 3 reads a separate source, pass 7
// works on what the target already holds.
constexpr int32_t kApplyMask = 3;
constexpr int32_t kDownsampleQuarter = 6;
constexpr int32_t kApplyMaskInPlace = 7;
constexpr int32_t kAddInto = 9;
constexpr int32_t kAddBlurred = 10;
constexpr int32_t kHdrComposite = 1;
// Blur and streak passes.
constexpr int32_t kStreakStretch = 1;
constexpr int32_t kStreakPrePass = 2;
constexpr int32_t kStreakPostPass = 3;
// Used with blurFlareMaterial, like the streak passes above. One call blurs along the single
// direction given in _BlurOffsets, so a full blur takes two calls.
constexpr int32_t kOneDirectionBlur = 4;
// Bright passes.
constexpr int32_t kScalarThreshold = 0;
constexpr int32_t kColourThreshold = 1;

// Shader property ids, looked up once and shared by the methods below through Parameters().
struct BloomParameters
{
    int32_t offsets, threshold, tint, prePass, stretchWidth, intensity, colourBuffer, flareA, flareB, flareC,
        flareD;
};

// The ids are filled in on the first call, not at program start, so managed strings are first
// created when an effect actually renders. Later calls return the same object.
const BloomParameters& Parameters()
{
    static const BloomParameters ids = []
    {
        const auto id = [](const char* name)
        { return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name)); };
        // The initialisers follow the order of the struct's fields. All eleven are int32_t, so a
        // swapped pair would still compile and send values to the wrong shader property.
        return BloomParameters{id("_BlurOffsets"),      id("_Threshold"),   id("_StreakTint"),
                               id("_StreakSaturation"), id("_StreakWidth"), id("_Intensity"),
                               id("_CompositeSource"),  id("_FlareTintA"),  id("_FlareTintB"),
                               id("_FlareTintC"),       id("_FlareTintD")};
    }();
    return ids;
}

Vector4 AsVector(Color colour)
{
    return Vector4(colour.r, colour.g, colour.b, colour.a);
}

// The render target made current and its colour cleared to black (depth
// kept), as the passes that only add into it want.
void ClearTarget(RenderTexture* target)
{
    // Clear acts on the active target, so the target has to be made active first. It stays active
    // after the return.
    RenderTexture::set_active(target);
    NuvraEngine::GL::Clear(false, true, Color(0.0f, 0.0f, 0.0f, 0.0f));
}
} // namespace

// flareIntensity starts at 0, so flares and streaks are skipped until it is raised. The shader,
// material and flareMask pointers get no value here.
void BloomEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    inspectorMode = 0;
    compositeMode = 1;
    hdrSetting = 0;
    useHdr = false;
    blurStep = 2.5f;
    qualityLevel = 1;
    bloomStrength = 0.5f;
    brightCut = 0.5f;
    brightCutTint = Color(1.0f, 1.0f, 1.0f, 1.0f);
    blurRepeats = 2;
    streakBlurIterations = 2;
    streakAngle = 0.0f;
    flareMode = 1;
    streakWidth = 2.5f;
    flareIntensity = 0.0f;
    flareThreshold = 0.3f;
    streakParam = 0.75f;
    flareTintA = Color(0.4f, 0.4f, 0.8f, 0.75f);
    flareTintB = Color(0.4f, 0.8f, 0.8f, 0.75f);
    flareTintC = Color(0.8f, 0.4f, 0.8f, 0.75f);
    flareTintD = Color(0.8f, 0.4f, 0.0f, 0.75f);
}

// Repeated at the start of each OnRenderImage, with each material passed back in beside its
// shader. The result is FinishPrepare's, and rendering goes no further than a plain copy when it
// is false.
bool BloomEffect::PrepareResources()
{
    VerifySupport();
    compositeMaterial = AcquireMaterial(compositeShader, compositeMaterial);
    flareMaterial = AcquireMaterial(flareShader, flareMaterial);
    blurFlareMaterial = AcquireMaterial(blurFlareShader, blurFlareMaterial);
    brightPassMaterial = AcquireMaterial(brightPassShader, brightPassMaterial);
    return FinishPrepare();
}

// The bloom is built at quarter size in the bloom texture. quarterBuffer is first the shrunken
// frame, then at high quality the sum of the blur iterations, and finally scratch space for the
// flares. Each of these uses starts only when the one before has been read, so the order of the
// steps matters.
void BloomEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    const BloomParameters& ids = Parameters();
    // An hdrSetting of 0 asks for HDR only when the source is half float and the camera has HDR
    // on; 1 forces it and other values refuse it. hdrSupported has the last word in each case.
    useHdr = false;
    if (hdrSetting == 0)
        useHdr = source->get_format() == kHalfFloatFormat && GetComponent<NuvraEngine::Camera>()->get_hdr();
    else
        useHdr = hdrSetting == 1;
    useHdr = useHdr && hdrSupported;
    // compositeMode is used as a pass number as it stands, so it has to name a composite pass
    // rather than one of the helper passes. With HDR it is ignored.
    const int32_t finalPass = useHdr ? kHdrComposite : compositeMode;
    const int32_t format = useHdr ? kHalfFloatFormat : kDefaultFormat;
    const bool highQuality = qualityLevel > 0;

    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    const int32_t halfWidth = width / 2, halfHeight = height / 2;
    const int32_t quarterWidth = width / 4, quarterHeight = height / 4;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const auto quarter = [&] { return RenderTexture::GetTemporary(quarterWidth, quarterHeight, 0, format); };

    RenderTexture* quarterBuffer = quarter();
    RenderTexture* halfBuffer = RenderTexture::GetTemporary(halfWidth, halfHeight, 0, format);
    if (highQuality)
    {
        Graphics::Blit(source, halfBuffer, compositeMaterial, kDownsample2x);
        // High quality filters each halving and then runs one more pass at the same quarter size,
        // which needs a second texture because a blit should not read its own target.
        RenderTexture* second = quarter();
        Graphics::Blit(halfBuffer, second, compositeMaterial, kDownsample2x);
        Graphics::Blit(second, quarterBuffer, compositeMaterial, kDownsampleQuarter);
        RenderTexture::ReleaseTemporary(second);
    }
    else
    {
        // Low quality makes the first halving a plain copy and filters only the second.
        Graphics::Blit(source, halfBuffer);
        Graphics::Blit(halfBuffer, quarterBuffer, compositeMaterial, kDownsampleQuarter);
    }
    RenderTexture::ReleaseTemporary(halfBuffer);

    RenderTexture* bloom = quarter();
    // brightCut scales the tint in all four channels: 0.5 with a white tint gives a threshold of
    // 0.5 in each. Passing a Color selects the overload with a threshold per channel.
    BrightPass(Color(brightCutTint.r * brightCut, brightCutTint.g * brightCut, brightCutTint.b * brightCut,
                     brightCutTint.a * brightCut),
               quarterBuffer, bloom);

    // With zero iterations quarterBuffer would still hold the shrunken frame, and the high-quality
    // step after the loop would copy that over the bloom. The clamped value is written back, so a
    // setting of 15 reads as 10 after the next frame.
    blurRepeats = std::clamp(blurRepeats, kMinBlurRepeats, kMaxBlurRepeats);
    for (int32_t iteration = 0; iteration < blurRepeats; ++iteration)
    {
        // The spread grows by a quarter of blurStep each time: 2.5, then 3.125 with the defaults,
        // and 8.125 in a tenth iteration.
        const float spread = (1.0f + static_cast<float>(iteration) * 0.25f) * blurStep;
        RenderTexture* blurred = quarter();
        blurFlareMaterial->SetVector(ids.offsets, Vector4(0.0f, spread / kReferenceSize, 0.0f, 0.0f));
        Graphics::Blit(bloom, blurred, blurFlareMaterial, kOneDirectionBlur);
        // bloom is released only once the vertical pass has read it. The variable then points to a
        // new temporary, so whichever texture it holds after the loop is the one to release at the
        // end.
        RenderTexture::ReleaseTemporary(bloom);
        bloom = quarter();
        // The division by the aspect evens out the two axes in pixels. On a 1920x1080 frame a
        // spread of 2.5 is about 0.00488 vertically and 0.00275 horizontally, or 1.3 pixels of the
        // quarter-size buffer each way.
        blurFlareMaterial->SetVector(ids.offsets,
                                     Vector4(spread / aspect / kReferenceSize, 0.0f, 0.0f, 0.0f));
        Graphics::Blit(blurred, bloom, blurFlareMaterial, kOneDirectionBlur);
        RenderTexture::ReleaseTemporary(blurred);
        // Low quality keeps just the last iteration, which bloom already holds.
        if (!highQuality)
            continue;
        if (iteration == 0)
        {
            // The first iteration replaces the shrunken frame in quarterBuffer, which the bright
            // pass has already read. Later iterations are added on top, so they ask for the
            // contents to be kept.
            ClearTarget(quarterBuffer);
            Graphics::Blit(bloom, quarterBuffer);
        }
        else
        {
            quarterBuffer->MarkRestoreExpected();
            Graphics::Blit(bloom, quarterBuffer, compositeMaterial, kAddBlurred);
        }
    }
    if (highQuality)
    {
        // The sum of all iterations goes back into bloom, so the steps below find the result there
        // at either quality. It also frees quarterBuffer for the flares.
        ClearTarget(bloom);
        Graphics::Blit(quarterBuffer, bloom, compositeMaterial, kDownsampleQuarter);
    }

    // The tints below are all multiplied by flareIntensity and would come out as zero, so the
    // whole step is skipped along with its extra texture.
    if (flareIntensity > NuvraEngine::Mathf::Epsilon)
    {
        RenderTexture* flares = quarter();
        if (flareMode == 0)
        {
            // The flares are taken from the blurred bloom rather than the frame. bloom is only
            // read here and stays intact for the flares to be drawn into.
            BrightPass(flareThreshold, bloom, flares);
            if (highQuality)
            {
                // This offset is 1.5 texels of the buffer itself, not of the 512 reference: on
                // 480x270 it is 1.5 / 270 vertically and 1.5 / 480 horizontally. The two passes
                // end in flares again, where the low-quality path also has its result.
                blurFlareMaterial->SetVector(
                    ids.offsets,
                    Vector4(0.0f, 1.5f / static_cast<float>(quarterBuffer->get_height()), 0.0f, 0.0f));
                ClearTarget(quarterBuffer);
                Graphics::Blit(flares, quarterBuffer, blurFlareMaterial, kOneDirectionBlur);
                blurFlareMaterial->SetVector(
                    ids.offsets,
                    Vector4(1.5f / static_cast<float>(quarterBuffer->get_width()), 0.0f, 0.0f, 0.0f));
                ClearTarget(flares);
                Graphics::Blit(quarterBuffer, flares, blurFlareMaterial, kOneDirectionBlur);
            }
            // Source and target are the same on purpose, which makes ApplyFlareMask work in place,
            // or do nothing when there is no mask.
            ApplyFlareMask(flares, flares);
            DrawFlares(flares, bloom);
        }
        else
        {
            // The angle is in radians. The default of 0 gives the direction (1, 0), a horizontal
            // streak.
            const float c = std::cos(streakAngle);
            const float s = std::sin(streakAngle);
            blurFlareMaterial->SetVector(ids.offsets, Vector4(c, s, 0.0f, 0.0f));
            blurFlareMaterial->SetVector(ids.threshold, Vector4(flareThreshold, 1.0f, 0.0f, 0.0f));
            // Tint, alpha and intensity are multiplied together, so lowering the alpha of
            // flareTintA dims the streaks as well.
            blurFlareMaterial->SetVector(ids.tint, AsVector(flareTintA) * flareTintA.a * flareIntensity);
            blurFlareMaterial->SetFloat(ids.prePass, streakParam);
            // The pre-pass reads the flare buffer before this frame wrote
            // it; the pool hands out new textures cleared, so what it reads
            // is defined.
            quarterBuffer->DiscardContents();
            Graphics::Blit(flares, quarterBuffer, blurFlareMaterial, kStreakPrePass);
            flares->DiscardContents();
            Graphics::Blit(quarterBuffer, flares, blurFlareMaterial, kStreakPostPass);

            // The direction is scaled to a short step: a streakWidth of 2.5 at 16:9 gives about
            // 0.00275 per unit.
            float stretch = streakWidth / aspect / kReferenceSize;
            blurFlareMaterial->SetVector(ids.offsets, Vector4(c * stretch, s * stretch, 0.0f, 0.0f));
            blurFlareMaterial->SetFloat(ids.stretchWidth, streakWidth);
            quarterBuffer->DiscardContents();
            Graphics::Blit(flares, quarterBuffer, blurFlareMaterial, kStreakStretch);
            // The three stretches use widths of 2.5, 5 and 10 by default. They swap between the
            // two buffers and finish in quarterBuffer, where the blur loop expects its input.
            blurFlareMaterial->SetFloat(ids.stretchWidth, streakWidth * 2.0f);
            flares->DiscardContents();
            Graphics::Blit(quarterBuffer, flares, blurFlareMaterial, kStreakStretch);
            blurFlareMaterial->SetFloat(ids.stretchWidth, streakWidth * 4.0f);
            quarterBuffer->DiscardContents();
            Graphics::Blit(flares, quarterBuffer, blurFlareMaterial, kStreakStretch);

            // Two passes per iteration bring the streaks back to quarterBuffer, so a count of zero
            // or less simply leaves them unblurred.
            for (int32_t iteration = 0; iteration < streakBlurIterations; ++iteration)
            {
                stretch = streakWidth * 2.0f / aspect / kReferenceSize;
                blurFlareMaterial->SetVector(ids.offsets, Vector4(c * stretch, s * stretch, 0.0f, 0.0f));
                flares->DiscardContents();
                Graphics::Blit(quarterBuffer, flares, blurFlareMaterial, kOneDirectionBlur);
                quarterBuffer->DiscardContents();
                Graphics::Blit(flares, quarterBuffer, blurFlareMaterial, kOneDirectionBlur);
            }
            if (flareMode == 1)
            {
                AccumulateInto(1.0f, quarterBuffer, bloom);
            }
            else
            {
                // Modes other than 0 and 1 also send the streaks through the mask and the flare
                // shader. Without a mask this call still copies them, because DrawFlares reads
                // from flares.
                ApplyFlareMask(quarterBuffer, flares);
                DrawFlares(flares, quarterBuffer);
                AccumulateInto(1.0f, quarterBuffer, bloom);
            }
        }
        RenderTexture::ReleaseTemporary(flares);
    }

    // These must be set after the flare steps: AccumulateInto leaves its own amount in _Intensity,
    // and ApplyFlareMask may leave flareMask in _CompositeSource.
    compositeMaterial->SetFloat(ids.intensity, bloomStrength);
    compositeMaterial->SetTexture(ids.colourBuffer, source);
    if (highQuality)
    {
        // High quality enlarges the bloom in two steps, first to half size and then to the
        // destination during the composite.
        RenderTexture* upsampled = RenderTexture::GetTemporary(halfWidth, halfHeight, 0, format);
        Graphics::Blit(bloom, upsampled);
        Graphics::Blit(upsampled, destination, compositeMaterial, finalPass);
        RenderTexture::ReleaseTemporary(upsampled);
    }
    else
    {
        Graphics::Blit(bloom, destination, compositeMaterial, finalPass);
    }
    // These two live to the end on both quality paths; the other temporaries were released where
    // they were last read.
    RenderTexture::ReleaseTemporary(quarterBuffer);
    RenderTexture::ReleaseTemporary(bloom);
}

// Overwrites _Intensity on compositeMaterial, the property that later carries bloomStrength. The
// target is marked as expected to keep its contents, since the new image is added to them.
void BloomEffect::AccumulateInto(float amount, RenderTexture* from, RenderTexture* to)
{
    compositeMaterial->SetFloat(Parameters().intensity, amount);
    to->MarkRestoreExpected();
    Graphics::Blit(from, to, compositeMaterial, kAddInto);
}

// The target's contents are expected to survive, because callers pass a texture that already holds
// bloom or streaks.
void BloomEffect::DrawFlares(RenderTexture* from, RenderTexture* to)
{
    const BloomParameters& ids = Parameters();
    flareMaterial->SetVector(ids.flareA, AsVector(flareTintA) * flareIntensity);
    flareMaterial->SetVector(ids.flareB, AsVector(flareTintB) * flareIntensity);
    flareMaterial->SetVector(ids.flareC, AsVector(flareTintC) * flareIntensity);
    flareMaterial->SetVector(ids.flareD, AsVector(flareTintD) * flareIntensity);
    to->MarkRestoreExpected();
    Graphics::Blit(from, to, flareMaterial);
}

// The single threshold fills all four components, and pass 0 is used. OnRenderImage calls this
// overload for the flares.
void BloomEffect::BrightPass(float threshold, RenderTexture* from, RenderTexture* to)
{
    brightPassMaterial->SetVector(Parameters().threshold,
                                  Vector4(threshold, threshold, threshold, threshold));
    Graphics::Blit(from, to, brightPassMaterial, kScalarThreshold);
}

// Each channel gets its own threshold through pass 1. The argument type alone picks between the
// two overloads.
void BloomEffect::BrightPass(Color threshold, RenderTexture* from, RenderTexture* to)
{
    brightPassMaterial->SetVector(Parameters().threshold, AsVector(threshold));
    Graphics::Blit(from, to, brightPassMaterial, kColourThreshold);
}

// Leaves the masked image in to. With no mask the image passes through unchanged: it is copied
// when the textures differ, and nothing is done when they are the same.
void BloomEffect::ApplyFlareMask(RenderTexture* from, RenderTexture* to)
{
    if (NuvraEngine::Object::op_Implicit(flareMask))
    {
        compositeMaterial->SetTexture(Parameters().colourBuffer, flareMask);
        to->MarkRestoreExpected();
        // A texture should not be read while it is being written, so the in-place case passes no
        // source and relies on the contents the target was asked to keep.
        if (from == to)
            Graphics::Blit(nullptr, to, compositeMaterial, kApplyMaskInPlace);
        else
            Graphics::Blit(from, to, compositeMaterial, kApplyMask);
        return;
    }
    if (from != to)
    {
        ClearTarget(to);
        Graphics::Blit(from, to);
    }
}

namespace
{
// The preset's values, in the order of the camera's bloom and lens-flare
// groups. Integer fields round to the nearest.
enum BloomSetting : int32_t
{
    // Numbering starts at 0 and ends with kStreakParam at 9. Callers pass these as plain indices,
    // so inserting or moving an entry shifts the meaning of the ones after it.
    kBlurStep,
    kBloomStrength,
    kBrightCut,
    kBlurRepeats,
    kStreakBlurIterations,
    kStreakAngle,
    kStreakWidth,
    kFlareIntensity,
    kFlareThreshold,
    kStreakParam,
};

// Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int32_t Rounded(float value)
{
    return static_cast<int32_t>(std::lround(value));
}
} // namespace

// Counterpart of SetSetting; the two switches must cover the same indices. Counts are returned as
// floats, and indices outside the enum go to ImageEffect.
float BloomEffect::GetSetting(int32_t index)
{
    switch (index)
    {
    case kBlurStep:
        return blurStep;
    case kBloomStrength:
        return bloomStrength;
    case kBrightCut:
        return brightCut;
    case kBlurRepeats:
        return static_cast<float>(blurRepeats);
    case kStreakBlurIterations:
        return static_cast<float>(streakBlurIterations);
    case kStreakAngle:
        return streakAngle;
    case kStreakWidth:
        return streakWidth;
    case kFlareIntensity:
        return flareIntensity;
    case kFlareThreshold:
        return flareThreshold;
    case kStreakParam:
        return streakParam;
    default:
        return ImageEffect::GetSetting(index);
    }
}

void BloomEffect::SetSetting(int32_t index, float value)
{
    switch (index)
    {
    case kBlurStep:
        blurStep = value;
        break;
    case kBloomStrength:
        bloomStrength = value;
        break;
    case kBrightCut:
        brightCut = value;
        break;
    case kBlurRepeats:
        // No limit is applied here. A value of 14.6 is stored as 15 and reads back as 15 until the
        // next rendered frame clamps it to 10.
        blurRepeats = Rounded(value);
        break;
    case kStreakBlurIterations:
        // Unlike blurRepeats, this count is not clamped when rendering; a negative one just skips
        // the streak blur.
        streakBlurIterations = Rounded(value);
        break;
    case kStreakAngle:
        streakAngle = value;
        break;
    case kStreakWidth:
        streakWidth = value;
        break;
    case kFlareIntensity:
        flareIntensity = value;
        break;
    case kFlareThreshold:
        flareThreshold = value;
        break;
    case kStreakParam:
        streakParam = value;
        break;
    default:
        ImageEffect::SetSetting(index, value);
        break;
    }
}

// Only the first flare tint is part of the preset. It colours the streaks in the modes other than
// 0 and is one of the four tints in DrawFlares, while the other three and brightCutTint keep their
// values.
void BloomEffect::SetPresetColour(Color value)
{
    flareTintA = value;
}

Color BloomEffect::GetPresetColour()
{
    return flareTintA;
}
} // namespace Game

// useHdr and the materials are marked as not serialized because they are worked out again when
// rendering. The preset accessors and the helper passes are not registered; OnRenderImage is the
// only method listed.
VORPEX_BEGIN_CLASS(Game::BloomEffect, "Game", "BloomEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Bloom and Glow/Bloom"))
    VORPEX_FIELD(inspectorMode, kFieldPublic)
    VORPEX_FIELD(compositeMode, kFieldPublic)
    VORPEX_FIELD(hdrSetting, kFieldPublic)
    VORPEX_FIELD(useHdr, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(blurStep, kFieldPublic)
    VORPEX_FIELD(qualityLevel, kFieldPublic)
    VORPEX_FIELD(bloomStrength, kFieldPublic)
    VORPEX_FIELD(brightCut, kFieldPublic)
    VORPEX_FIELD(brightCutTint, kFieldPublic)
    VORPEX_FIELD(blurRepeats, kFieldPublic)
    VORPEX_FIELD(streakBlurIterations, kFieldPublic)
    VORPEX_FIELD(streakAngle, kFieldPublic)
    VORPEX_FIELD(flareMode, kFieldPublic)
    VORPEX_FIELD(streakWidth, kFieldPublic)
    VORPEX_FIELD(flareIntensity, kFieldPublic)
    VORPEX_FIELD(flareThreshold, kFieldPublic)
    VORPEX_FIELD(streakParam, kFieldPublic)
    VORPEX_FIELD(flareTintA, kFieldPublic)
    VORPEX_FIELD(flareTintB, kFieldPublic)
    VORPEX_FIELD(flareTintC, kFieldPublic)
    VORPEX_FIELD(flareTintD, kFieldPublic)
    VORPEX_FIELD(flareMask, kFieldPublic)
    VORPEX_FIELD(flareShader, kFieldPublic)
    VORPEX_FIELD(flareMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(compositeShader, kFieldPublic)
    VORPEX_FIELD(compositeMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(blurFlareShader, kFieldPublic)
    VORPEX_FIELD(blurFlareMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(brightPassShader, kFieldPublic)
    VORPEX_FIELD(brightPassMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
