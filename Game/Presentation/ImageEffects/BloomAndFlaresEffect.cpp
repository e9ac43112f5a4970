// The older bloom pipeline: down-sampling, the bright pass, the growing
// separable blur, the optional streaks and flares, and the composite.

#include "Game/Presentation/ImageEffects/BloomAndFlaresEffect.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Color;
using NuvraEngine::Graphics;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector4;

namespace
{
// Blur offsets are given in texels of a 512-texel reference.
constexpr float kReferenceSize = 512.0f;
// The formats are held as int32_t because they are compared with get_format() and handed to
// GetTemporary as plain integers.
constexpr int32_t kHalfFloatFormat = static_cast<int32_t>(NuvraEngine::RenderTextureFormat::ARGBHalf);
constexpr int32_t kDefaultFormat = static_cast<int32_t>(NuvraEngine::RenderTextureFormat::Default);

// Composite passes.
constexpr int32_t kHdrComposite = 1;
// Pass numbers count within one material: this 2 goes with compositeMaterial, while
// kStreakPrePass, also 2, goes with streakMaterial. A constant from one group must not be used
// with the other's material.
constexpr int32_t kDownsample = 2;
constexpr int32_t kApplyMask = 3;
// Streak passes.
constexpr int32_t kStreakStretch = 1;
constexpr int32_t kStreakPrePass = 2;
constexpr int32_t kStreakPostPass = 3;

// Builds a managed string and looks the id up on every call. OnRenderImage keeps the _BlurOffsets
// id in a local so that its loops do not repeat this.
int32_t Id(const char* name)
{
    return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name));
}

// Alpha is scaled along with the colour: flareTintA at factor 0.75 becomes (0.3, 0.3, 0.6,
// 0.5625).
Vector4 Scaled(Color colour, float factor)
{
    return Vector4(colour.r * factor, colour.g * factor, colour.b * factor, colour.a * factor);
}
} // namespace

// Sets the tunable defaults after the base has set its own. The shader, material and flareMask
// pointers get no value here; the materials are filled in by PrepareResources.
void BloomAndFlaresEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    inspectorMode = 0;
    compositeMode = 1;
    hdrSetting = 0;
    useHdr = false;
    blurStep = 1.5f;
    brightPassMix = 0.5f;
    bloomStrength = 1.0f;
    brightCut = 0.5f;
    blurRepeats = 2;
    flaresOn = false;
    streakBlurIterations = 2;
    flareMode = 1;
    streakWidth = 3.5f;
    flareIntensity = 1.0f;
    flareThreshold = 0.3f;
    flareTintA = Color(0.4f, 0.4f, 0.8f, 0.75f);
    flareTintB = Color(0.4f, 0.8f, 0.8f, 0.75f);
    flareTintC = Color(0.8f, 0.4f, 0.8f, 0.75f);
    flareTintD = Color(0.8f, 0.4f, 0.0f, 0.75f);
}

// Runs at the start of each OnRenderImage. Each material is passed in together with its shader and
// the result stored back, so the field holds the material to draw with; FinishPrepare alone
// decides the return value.
bool BloomAndFlaresEffect::PrepareResources()
{
    VerifySupport();
    compositeMaterial = AcquireMaterial(compositeShader, compositeMaterial);
    flareMaterial = AcquireMaterial(flareShader, flareMaterial);
    maskFallbackMaterial = AcquireMaterial(maskFallbackShader, maskFallbackMaterial);
    oneAxisBlurMaterial = AcquireMaterial(oneAxisBlurShader, oneAxisBlurMaterial);
    addMaterial = AcquireMaterial(addShader, addMaterial);
    streakMaterial = AcquireMaterial(streakShader, streakMaterial);
    brightPassMaterial = AcquireMaterial(brightPassShader, brightPassMaterial);
    return FinishPrepare();
}

// Reads useHdr, so OnRenderImage has to settle that field before the first call. Without HDR the
// second component is 1 / (1 - threshold): 2 for a threshold of 0.5, about 1.43 for 0.3. With HDR
// it is 1. The threshold must stay below 1 for the quotient to be finite and positive.
void BloomAndFlaresEffect::BrightPass(float threshold, float mix, RenderTexture* from, RenderTexture* to)
{
    brightPassMaterial->SetVector(Id("_Threshold"),
                                  Vector4(threshold, useHdr ? 1.0f : 1.0f / (1.0f - threshold), 0.0f, 0.0f));
    brightPassMaterial->SetFloat(Id("_BrightMix"), mix);
    Graphics::Blit(from, to, brightPassMaterial);
}

// With a flareMask the mask texture does the work and amount is ignored; amount counts only for
// the fallback shader. The mask is bound to _CompositeSource, the same slot the final composite
// reads the frame from, so the frame has to be bound again afterwards.
void BloomAndFlaresEffect::ApplyFlareMask(float amount, RenderTexture* from, RenderTexture* to)
{
    if (Object::op_Implicit(flareMask))
    {
        compositeMaterial->SetTexture(Id("_CompositeSource"), flareMask);
        Graphics::Blit(from, to, compositeMaterial, kApplyMask);
        return;
    }
    maskFallbackMaterial->SetFloat(Id("_MaskAmount"), amount);
    Graphics::Blit(from, to, maskFallbackMaterial);
}

// The four tints are multiplied by flareIntensity on the way to the shader, and the fields
// themselves stay unchanged.
void BloomAndFlaresEffect::DrawFlares(RenderTexture* from, RenderTexture* to)
{
    flareMaterial->SetVector(Id("_FlareTintA"), Scaled(flareTintA, flareIntensity));
    flareMaterial->SetVector(Id("_FlareTintB"), Scaled(flareTintB, flareIntensity));
    flareMaterial->SetVector(Id("_FlareTintC"), Scaled(flareTintC, flareIntensity));
    flareMaterial->SetVector(Id("_FlareTintD"), Scaled(flareTintD, flareIntensity));
    Graphics::Blit(from, to, flareMaterial);
}

// Works through addMaterial, so the _Intensity set here is separate from the one on
// compositeMaterial that carries bloomStrength.
void BloomAndFlaresEffect::AccumulateInto(float amount, RenderTexture* from, RenderTexture* to)
{
    addMaterial->SetFloat(Id("_Intensity"), amount);
    Graphics::Blit(from, to, addMaterial);
}

// Four temporaries carry the frame through the steps: half only feeds the downsampling, q holds
// the bloom from the blur onwards, and s and t are scratch. If the resources are not ready, the
// source is copied through unchanged so that the destination still gets a picture.
void BloomAndFlaresEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    // An hdrSetting of 0 follows the source and the camera, 1 asks for HDR, and other values turn
    // it off. The camera is looked up only when the source is already half float.
    useHdr = false;
    if (hdrSetting == 0)
        useHdr = source->get_format() == kHalfFloatFormat && GetComponent<NuvraEngine::Camera>()->get_hdr();
    else
        useHdr = hdrSetting == 1;
    useHdr = useHdr && hdrSupported;
    // compositeMode serves directly as a pass number, so it must name a composite pass; 2 and 3
    // are the downsample and mask passes. HDR overrides it.
    const int32_t finalPass = useHdr ? kHdrComposite : compositeMode;
    const int32_t format = useHdr ? kHalfFloatFormat : kDefaultFormat;

    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Integer division rounds down, so a 1366-wide frame gives a quarter width of 341. No depth
    // buffer is asked for.
    const auto quarter = [&] { return RenderTexture::GetTemporary(width / 4, height / 4, 0, format); };
    RenderTexture* half = RenderTexture::GetTemporary(width / 2, height / 2, 0, format);
    RenderTexture* q = quarter();
    RenderTexture* s = quarter();
    RenderTexture* t = quarter();

    // Two halvings bring the frame to quarter size, so half can go back to the pool straight after
    // the second.
    Graphics::Blit(source, half, compositeMaterial, kDownsample);
    Graphics::Blit(half, q, compositeMaterial, kDownsample);
    RenderTexture::ReleaseTemporary(half);

    BrightPass(brightCut, brightPassMix, q, s);
    q->DiscardContents();

    // At least one iteration is needed: q has just been discarded, and the blur loop is what fills
    // it again for the composite. The corrected value is written back to the public field.
    if (blurRepeats < 1)
        blurRepeats = 1;
    const int32_t offsets = Id("_BlurOffsets");
    for (int32_t i = 0; i < blurRepeats; ++i)
    {
        // With blurStep 1.5 the first two iterations use spreads of 1.5 and 2.25.
        const float spread = (1.0f + 0.5f * static_cast<float>(i)) * blurStep;
        // The first iteration reads the bright pass in s, later ones the previous result in q.
        // Going by way of t means no blit reads the texture it writes, and the result ends in q
        // whatever the number of iterations.
        RenderTexture* from = i == 0 ? s : q;
        oneAxisBlurMaterial->SetVector(offsets, Vector4(0.0f, spread / kReferenceSize, 0.0f, 0.0f));
        Graphics::Blit(from, t, oneAxisBlurMaterial);
        from->DiscardContents();
        // Dividing by the aspect gives the same distance in pixels on both axes. On a 1920x1080
        // frame a spread of 1.5 is about 0.00293 vertically and 0.00165 horizontally, or roughly
        // 0.79 pixels of the 480x270 buffer each way.
        oneAxisBlurMaterial->SetVector(offsets, Vector4(spread / aspect / kReferenceSize, 0.0f, 0.0f, 0.0f));
        Graphics::Blit(t, q, oneAxisBlurMaterial);
        t->DiscardContents();
    }

    if (flaresOn)
    {
        if (flareMode != 0)
        {
            // Streaks: threshold and tint, then stretched three times wider,
            // then blurred along the streak.
            streakMaterial->SetVector(Id("_Threshold"),
                                      Vector4(flareThreshold, 1.0f / (1.0f - flareThreshold), 0.0f, 0.0f));
            streakMaterial->SetVector(Id("_StreakTint"), Scaled(flareTintA, flareTintA.a * flareIntensity));
            Graphics::Blit(t, s, streakMaterial, kStreakPrePass);
            t->DiscardContents();
            Graphics::Blit(s, t, streakMaterial, kStreakPostPass);
            s->DiscardContents();
            streakMaterial->SetVector(offsets, Vector4(blurStep / aspect / kReferenceSize, 0.0f, 0.0f, 0.0f));
            streakMaterial->SetFloat(Id("_StreakWidth"), streakWidth);
            Graphics::Blit(t, s, streakMaterial, kStreakStretch);
            t->DiscardContents();
            // The width doubles with each stretch, 3.5, 7 and 14 by default, and each pass reads
            // the one before it, so the streaks end in s.
            streakMaterial->SetFloat(Id("_StreakWidth"), streakWidth * 2.0f);
            Graphics::Blit(s, t, streakMaterial, kStreakStretch);
            s->DiscardContents();
            streakMaterial->SetFloat(Id("_StreakWidth"), streakWidth * 4.0f);
            Graphics::Blit(t, s, streakMaterial, kStreakStretch);
            t->DiscardContents();
            // An iteration goes from s to t and back, so the result is in s even when the count is
            // zero and the loop is skipped. The default of 2 makes four blur passes.
            for (int32_t i = 0; i < streakBlurIterations; ++i)
            {
                const Vector4 along(streakWidth * 2.0f / aspect / kReferenceSize, 0.0f, 0.0f, 0.0f);
                oneAxisBlurMaterial->SetVector(offsets, along);
                Graphics::Blit(s, t, oneAxisBlurMaterial);
                s->DiscardContents();
                oneAxisBlurMaterial->SetVector(offsets, along);
                Graphics::Blit(t, s, oneAxisBlurMaterial);
                t->DiscardContents();
            }
            if (flareMode == 1)
                AccumulateInto(1.0f, s, q);
            else
            {
                // Modes other than 0 and 1 pass the streaks through the mask and the flare shader
                // before adding them to the bloom. s can be reused as the flare target because t
                // already holds the masked copy.
                ApplyFlareMask(1.0f, s, t);
                s->DiscardContents();
                DrawFlares(t, s);
                t->DiscardContents();
                AccumulateInto(1.0f, s, q);
            }
        }
        else
        {
            BrightPass(flareThreshold, 0.0f, q, t);
            q->DiscardContents();
            // The 0.975 reaches the shader only when no flareMask is set.
            ApplyFlareMask(0.975f, t, s);
            t->DiscardContents();
            DrawFlares(s, q);
        }
        s->DiscardContents();
    }

    // Both values are set after the flare steps because ApplyFlareMask may have left flareMask in
    // _CompositeSource.
    compositeMaterial->SetFloat(Id("_Intensity"), bloomStrength);
    compositeMaterial->SetTexture(Id("_CompositeSource"), source);
    Graphics::Blit(q, destination, compositeMaterial, finalPass);
    RenderTexture::ReleaseTemporary(q);
    RenderTexture::ReleaseTemporary(s);
    RenderTexture::ReleaseTemporary(t);
}
} // namespace Game

// Shaders and settings are public fields, while useHdr and the materials are marked as not
// serialized, since OnRenderImage and PrepareResources work them out again. OnRenderImage is the
// one method registered.
VORPEX_BEGIN_CLASS(Game::BloomAndFlaresEffect, "Game", "BloomAndFlaresEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Bloom and Glow/BloomAndFlares (3.5, Deprecated)"))
    VORPEX_FIELD(inspectorMode, kFieldPublic)
    VORPEX_FIELD(compositeMode, kFieldPublic)
    VORPEX_FIELD(hdrSetting, kFieldPublic)
    VORPEX_FIELD(useHdr, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(blurStep, kFieldPublic)
    VORPEX_FIELD(brightPassMix, kFieldPublic)
    VORPEX_FIELD(bloomStrength, kFieldPublic)
    VORPEX_FIELD(brightCut, kFieldPublic)
    VORPEX_FIELD(blurRepeats, kFieldPublic)
    VORPEX_FIELD(flaresOn, kFieldPublic)
    VORPEX_FIELD(streakBlurIterations, kFieldPublic)
    VORPEX_FIELD(flareMode, kFieldPublic)
    VORPEX_FIELD(streakWidth, kFieldPublic)
    VORPEX_FIELD(flareIntensity, kFieldPublic)
    VORPEX_FIELD(flareThreshold, kFieldPublic)
    VORPEX_FIELD(flareTintA, kFieldPublic)
    VORPEX_FIELD(flareTintB, kFieldPublic)
    VORPEX_FIELD(flareTintC, kFieldPublic)
    VORPEX_FIELD(flareTintD, kFieldPublic)
    VORPEX_FIELD(flareMask, kFieldPublic)
    VORPEX_FIELD(flareShader, kFieldPublic)
    VORPEX_FIELD(flareMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maskFallbackShader, kFieldPublic)
    VORPEX_FIELD(maskFallbackMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(oneAxisBlurShader, kFieldPublic)
    VORPEX_FIELD(oneAxisBlurMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(addShader, kFieldPublic)
    VORPEX_FIELD(addMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(compositeShader, kFieldPublic)
    VORPEX_FIELD(compositeMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(streakShader, kFieldPublic)
    VORPEX_FIELD(streakMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(brightPassShader, kFieldPublic)
    VORPEX_FIELD(brightPassMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
