// The tonemapping operators, the response-curve bake and the adaptive
// luminance chain.

#include "Game/Presentation/ImageEffects/TonemappingEffect.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Game
{
using NuvraEngine::AnimationCurve;
using NuvraEngine::Graphics;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector4;

namespace
{
// Lower bound for exposure, adaptation rate and key value, which keeps zero and negative settings
// out of the shader.
constexpr float kSmallest = 0.001f;
// The width, the step below and the factor 255 in UpdateCurveTexture belong together: 256 texels
// have 255 gaps, and the step is 1 / 255. Change all three at once.
constexpr int32_t kCurveWidth = 256;
constexpr float kCurveStep = 0.003921569f;
// Preferred format of the luminance textures, cast to RenderTextureFormat for the support query;
// kHalfFloat is the fallback.
constexpr int32_t kTwoChannelHalf = 13;
constexpr int32_t kHalfFloat = static_cast<int32_t>(NuvraEngine::RenderTextureFormat::ARGBHalf);
constexpr int32_t kTextureARGB32 = 5;
constexpr int32_t kBilinear = 1;
constexpr int32_t kClamp = 1;

// Pass indices handed to Graphics::Blit. They must match the order of the passes in the tonemap
// shader and are not the `operatorKind` values: operator 3, for example, draws with pass 8.
enum TonemapPass : int32_t
{
    kAdaptiveReinhard = 0,
    kFirstReduction = 1,
    kAdapt = 2,
    kAdaptFresh = 3,
    kCurveLookup = 4,
    kPhotographic = 5,
    kSimpleReinhard = 6,
    kFilmic = 7,
    kHable = 8,
    kFilteredReduction = 9,
    kAdaptiveFilmic = 10,
};

// Parameters() fills this by position. All members are plain integers, so a changed order would
// compile and silently send values to the wrong properties.
struct TonemapParameters
{
    int32_t exposure, rangeScale, curve, adaptSpeed, hdrParameters, smallTexture;
};

// The ids are looked up on the first call and shared by all instances afterwards, which avoids
// making strings every frame.
const TonemapParameters& Parameters()
{
    static const TonemapParameters ids = []
    {
        const auto id = [](const char* name)
        { return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name)); };
        return TonemapParameters{id("_ExposureAdjustment"), id("_RangeScale"), id("_Curve"),
                                 id("_AdaptionSpeed"),      id("_HdrParams"),  id("_SmallTex")};
    }();
    return ids;
}

// Runs from (0, 0) to (2, 1), so inputs up to 2 are covered and UpdateCurveTexture answers 0.5 for
// it.
AnimationCurve* DefaultCurve()
{
    System::ArrayOf<NuvraEngine::Keyframe>* keys = Nuvra::Vorpex::NewArray<NuvraEngine::Keyframe>(2);
    (*keys)[0] = NuvraEngine::Keyframe(0.0f, 0.0f);
    (*keys)[1] = NuvraEngine::Keyframe(2.0f, 1.0f);
    return AnimationCurve::New(keys);
}

// The test is false for null and for an object already destroyed, so both are skipped. The
// caller's pointer is left as it is and has to be cleared there.
void DestroyAlive(Object* object)
{
    if (Object::op_Implicit(object))
        Object::DestroyImmediate(object);
}
} // namespace

// The default operator 3 needs just the exposure; the size, key, white level and rate matter to
// the adaptive operators 5 and 6.
void TonemappingEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    operatorKind = 3;
    adaptiveSize = 256;
    exposure = 1.5f;
    keyValue = 0.4f;
    whiteLevel = 2.0f;
    adaptRate = 1.5f;
    adaptFormat = kHalfFloat;
}

// Runs at the start of every frame, so it has to be cheap when repeated: the material is reused
// while its shader stays the same, and the curve texture is made once, and only for operator 1.
// HDR support is asked for, depth is not.
bool TonemappingEffect::PrepareResources()
{
    VerifySupport(false, true);
    tonemapMaterial = AcquireMaterial(tonemapShader, tonemapMaterial);
    if (!Object::op_Implicit(curveTexture) && operatorKind == 1)
    {
        curveTexture = NuvraEngine::Texture2D::New(kCurveWidth, 1, kTextureARGB32, false, true);
        // Bilinear filtering smooths the steps between the 256 texels. Clamping makes inputs
        // beyond the curve's range read the last texel instead of wrapping round to the dark end.
        curveTexture->set_filterMode(kBilinear);
        curveTexture->set_wrapMode(kClamp);
        curveTexture->set_hideFlags(NuvraEngine::HideFlags::DontSave);
    }
    return FinishPrepare();
}

float TonemappingEffect::UpdateCurveTexture()
{
    // A component made at run time has no curve object at all: it takes the
    // same two keys as a curve without keys.
    if (responseCurve == nullptr || responseCurve->get_length() == 0)
        responseCurve = DefaultCurve();
    const int32_t count = responseCurve->get_length();
    const float range = count > 0 ? responseCurve->get_Item(count - 1).get_time() : 1.0f;
    if (Object::op_Implicit(curveTexture))
    {
        for (float b = 0.0f; b <= 1.0f; b += kCurveStep)
        {
            const float value = responseCurve->Evaluate(b * range);
            curveTexture->SetPixel(static_cast<int32_t>(std::floor(b * 255.0f)), 0,
                                   NuvraEngine::Color(value, value, value, 1.0f));
        }
        // The second argument keeps the pixels writable from the CPU, which the next frame's bake
        // depends on.
        curveTexture->Apply(true, false);
    }
    // Scales an input so that the last key's time lands on 1, the far end of the lookup: 2 * 0.5 =
    // 1.
    return 1.0f / range;
}

// Also chooses `adaptFormat`, which the whole reduction chain shares, so it must run before any of
// the chain's temporaries are requested.
bool TonemappingEffect::EnsureAdaptationTexture()
{
    if (Object::op_Implicit(adaptedLuminance))
        return false;
    adaptFormat = NuvraEngine::SystemInfo::SupportsRenderTextureFormat(
                      static_cast<NuvraEngine::RenderTextureFormat>(kTwoChannelHalf))
                      ? kTwoChannelHalf
                      : kHalfFloat;
    adaptedLuminance = RenderTexture::New(1, 1, 0, adaptFormat);
    adaptedLuminance->set_hideFlags(NuvraEngine::HideFlags::DontSave);
    return true;
}

// Clearing the pointers makes the next enabled frame build everything anew. With no stored
// luminance left, adaptation then starts from the measured value and not from an outdated one.
void TonemappingEffect::OnDisable()
{
    DestroyAlive(adaptedLuminance);
    adaptedLuminance = nullptr;
    DestroyAlive(tonemapMaterial);
    tonemapMaterial = nullptr;
    DestroyAlive(curveTexture);
    curveTexture = nullptr;
}

// Operators 0 to 4 finish with a single blit and return inside the switch. Anything else falls
// through to the luminance chain, whose temporaries are released at the end.
void TonemappingEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    const TonemapParameters& ids = Parameters();
    exposure = std::max(exposure, kSmallest);
    switch (operatorKind)
    {
    case 0:
        tonemapMaterial->SetFloat(ids.exposure, exposure);
        Graphics::Blit(source, destination, tonemapMaterial, kSimpleReinhard);
        return;
    case 1:
        // The bake runs while this argument is evaluated, so the texture bound on the next line
        // already holds the current curve.
        tonemapMaterial->SetFloat(ids.rangeScale, UpdateCurveTexture());
        tonemapMaterial->SetTexture(ids.curve, curveTexture);
        Graphics::Blit(source, destination, tonemapMaterial, kCurveLookup);
        return;
    case 2:
        tonemapMaterial->SetFloat(ids.exposure, exposure);
        Graphics::Blit(source, destination, tonemapMaterial, kPhotographic);
        return;
    case 3:
        tonemapMaterial->SetFloat(ids.exposure, exposure);
        Graphics::Blit(source, destination, tonemapMaterial, kHable);
        return;
    case 4:
        // This operator takes half the exposure: the default 1.5 is sent as 0.75.
        tonemapMaterial->SetFloat(ids.exposure, 0.5f * exposure);
        Graphics::Blit(source, destination, tonemapMaterial, kFilmic);
        return;
    default:
        break;
    }

    // Remember the answer: it selects the adaptation pass further down, when the texture exists
    // either way.
    const bool fresh = EnsureAdaptationTexture();
    // A side below 2 would leave the chain without a level: one 1 x 1 level.
    const int32_t size = std::max(1, adaptiveSize);
    RenderTexture* full = RenderTexture::GetTemporary(size, size, 0, adaptFormat);
    // Resampling the frame to a square first lets one side length describe every later level.
    Graphics::Blit(source, full);
    const int32_t side = full->get_width();
    // The whole part of log2 of the side is the number of halvings down to one texel. 256 gives 8
    // levels, 128 down to 1; 300 also gives 8, ending at 300 / 256 = 1. A side of 1 has logarithm
    // 0 and is raised to one level.
    const int32_t count = std::max(1, static_cast<int32_t>(NuvraEngine::Mathf::Log(static_cast<float>(side), 2.0f)));
    std::vector<RenderTexture*> levels;
    levels.reserve(static_cast<size_t>(count));
    int32_t divisor = 2;
    for (int32_t level = 0; level < count; ++level, divisor *= 2)
        {
        const int32_t levelSide = std::max(1, side / divisor);
        levels.push_back(RenderTexture::GetTemporary(levelSide, levelSide, 0, adaptFormat));
    }
    // Both adaptive operators share this first pass; they differ only in how the remaining levels
    // are reduced.
    Graphics::Blit(full, levels[0], tonemapMaterial, kFirstReduction);
    if (operatorKind == 6)
    {
        // Each level is drawn from the one before it, so the order matters. With a single level
        // the loop does nothing and `levels[0]` is already the result.
        for (int32_t level = 0; level + 1 < count; ++level)
            Graphics::Blit(levels[static_cast<size_t>(level)], levels[static_cast<size_t>(level) + 1],
                           tonemapMaterial, kFilteredReduction);
    }
    else if (operatorKind == 5)
    {
        // No material here: the averaging is left to the texture filtering of the plain blit.
        for (int32_t level = 0; level + 1 < count; ++level)
            Graphics::Blit(levels[static_cast<size_t>(level)], levels[static_cast<size_t>(level) + 1]);
    }
    RenderTexture* measured = levels.back();

    adaptRate = std::max(adaptRate, kSmallest);
    tonemapMaterial->SetFloat(ids.adaptSpeed, adaptRate);
    adaptedLuminance->MarkRestoreExpected();
    // A new texture has no earlier luminance to move from, so the fresh pass takes the measurement
    // as it is. Later frames move the stored value towards it at `adaptRate`.
    Graphics::Blit(measured, adaptedLuminance, tonemapMaterial, fresh ? kAdaptFresh : kAdapt);

    keyValue = std::max(keyValue, kSmallest);
    // The key value fills x, y and z; w holds the squared white level. The defaults give (0.4,
    // 0.4, 0.4, 4).
    tonemapMaterial->SetVector(ids.hdrParameters, Vector4(keyValue, keyValue, keyValue, whiteLevel * whiteLevel));
    tonemapMaterial->SetTexture(ids.smallTexture, adaptedLuminance);
    if (operatorKind == 5)
        Graphics::Blit(source, destination, tonemapMaterial, kAdaptiveReinhard);
    else if (operatorKind == 6)
        Graphics::Blit(source, destination, tonemapMaterial, kAdaptiveFilmic);
    else
    {
        // Reached for any `operatorKind` outside 0 to 6. The frame is still copied, so
        // `destination` is always written.
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            "TonemappingEffect: unknown operator; the frame is shown without tonemapping."));
        Graphics::Blit(source, destination);
    }
    // The adaptive branches do not return early, so every temporary comes back here after its last
    // use. `adaptedLuminance` is not among them, as it must survive until the next frame.
    for (RenderTexture* level : levels)
        RenderTexture::ReleaseTemporary(level);
    RenderTexture::ReleaseTemporary(full);
}

// Built on each call around the address of this instance's `exposure`, so reads and writes through
// it reach the live field.
PresetFields TonemappingEffect::Fields()
{
    return PresetFields{&exposure};
}

// An index the preset fields do not know is passed on to the base class.
float TonemappingEffect::GetSetting(int32_t index)
{
    float value = 0.0f;
    return Fields().Get(index, value) ? value : ImageEffect::GetSetting(index);
}

// The value is stored without a limit here; OnRenderImage raises it when drawing, so 0 becomes
// 0.001 at the next tonemapped frame.
void TonemappingEffect::SetSetting(int32_t index, float value)
{
    if (!Fields().Set(index, value))
        ImageEffect::SetSetting(index, value);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TonemappingEffect, "Game", "TonemappingEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Color Adjustments/Tonemapping"))
    VORPEX_FIELD(operatorKind, kFieldPublic)
    VORPEX_FIELD(adaptiveSize, kFieldPublic)
    VORPEX_FIELD(responseCurve, kFieldPublic)
    VORPEX_FIELD(curveTexture, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(exposure, kFieldPublic)
    VORPEX_FIELD(keyValue, kFieldPublic)
    VORPEX_FIELD(whiteLevel, kFieldPublic)
    VORPEX_FIELD(adaptRate, kFieldPublic)
    VORPEX_FIELD(tonemapShader, kFieldPublic)
    VORPEX_FIELD(tonemapMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(adaptedLuminance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(adaptFormat, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD_EX("OnRenderImage", &Self::OnRenderImage, kMethodPublic, NuvraEngine::ImageEffectTransformsToLDR)
VORPEX_END_CLASS()
