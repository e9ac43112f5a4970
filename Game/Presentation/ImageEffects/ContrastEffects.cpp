// The unsharp-mask sharpening and the adaptive contrast stretch.

#include "Game/Presentation/ImageEffects/ContrastEffects.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::Graphics;
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Shader;
using NuvraEngine::Vector4;

namespace
{
// Two slots, so one pass can read the last range while it writes the next.
constexpr int32_t kRangeSlots = 2;
// The frame rate at which adaptRate applies exactly as set. AdaptationFactor rescales it for other
// frame times.
constexpr float kFramesPerSecond = 30.0f;
// Lower limit of the blend per frame, so the range keeps moving even when the time step is tiny or
// zero.
constexpr float kSmallestAdaptation = 0.01f;

// Shader property ids, looked up once. Parameters fills the members by position, so their order
// here must match its initializer list.
struct ContrastParameters
{
    int32_t offsets, blurred, intensity, threshold, measured, adaptParameters, range;
};

// The ids are looked up on the first call and kept from then on. A static inside the function
// delays the lookup until an effect renders, instead of running it while the program is still
// loading.
const ContrastParameters& Parameters()
{
    static const ContrastParameters ids = []
    {
        const auto id = [](const char* name)
        { return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name)); };
        // The blur offsets share their name with the bloom's separable blur.
        return ContrastParameters{id("_BlurOffsets"), id("_BlurredTex"),   id("_Intensity"), id("_Threshold"),
                                  id("_MeasuredTex"), id("_AdaptParams"), id("_RangeTex")};
    }();
    return ids;
}

// The object test comes first, so get_isSupported is never asked of a null or destroyed shader.
bool Usable(Shader* shader)
{
    return Object::op_Implicit(shader) && shader->get_isSupported();
}
} // namespace

// --- Unsharp mask --------------------------------------------------------

void UnsharpContrastEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    sharpenAmount = 0.5f;
    sharpenThreshold = 0.0f;
    maskSpread = 1.0f;
}

// Called at the start of every frame. Each material is passed back in with its shader, so an
// existing one can be kept.
bool UnsharpContrastEffect::PrepareResources()
{
    VerifySupport();
    sharpenMaterial = AcquireMaterial(sharpenShader, sharpenMaterial);
    maskBlurMaterial = AcquireMaterial(maskBlurShader, maskBlurMaterial);
    return FinishPrepare();
}

// Builds a blurred copy of the frame at quarter size, then hands it to the sharpening pass
// together with the full-size source. Each temporary texture is released as soon as the pass that
// reads it is done, which keeps few of them alive at once.
void UnsharpContrastEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    const ContrastParameters& ids = Parameters();
    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    // Shrinking in two halvings takes in more source pixels than one jump to a quarter would. A
    // 1920 x 1080 frame goes to 960 x 540 and then to 480 x 270.
    RenderTexture* half = RenderTexture::GetTemporary(width / 2, height / 2, 0);
    Graphics::Blit(source, half);
    RenderTexture* quarter = RenderTexture::GetTemporary(width / 4, height / 4, 0);
    Graphics::Blit(half, quarter);
    RenderTexture::ReleaseTemporary(half);

    // The blur runs in two passes, vertical first. The offset is in texture coordinates, so the
    // spread is divided by the height: with a spread of 1 and 270 rows it is 1/270, one texel.
    maskBlurMaterial->SetVector(ids.offsets,
                                Vector4(0.0f, maskSpread / static_cast<float>(quarter->get_height()), 0.0f, 0.0f));
    RenderTexture* blurred = RenderTexture::GetTemporary(width / 4, height / 4, 0);
    Graphics::Blit(quarter, blurred, maskBlurMaterial);
    // Read before the texture is released, because the horizontal pass below still needs the
    // width.
    const float quarterWidth = static_cast<float>(quarter->get_width());
    RenderTexture::ReleaseTemporary(quarter);

    // The same material does the horizontal pass with a new offset, so this must come after the
    // vertical blit. At a width of 480 and a spread of 1, the step is 1/480.
    maskBlurMaterial->SetVector(ids.offsets, Vector4(maskSpread / quarterWidth, 0.0f, 0.0f, 0.0f));
    RenderTexture* mask = RenderTexture::GetTemporary(width / 4, height / 4, 0);
    Graphics::Blit(blurred, mask, maskBlurMaterial);
    RenderTexture::ReleaseTemporary(blurred);

    sharpenMaterial->SetTexture(ids.blurred, mask);
    sharpenMaterial->SetFloat(ids.intensity, sharpenAmount);
    sharpenMaterial->SetFloat(ids.threshold, sharpenThreshold);
    Graphics::Blit(source, destination, sharpenMaterial);
    // The sharpening material samples the mask, so it can be released only after the final blit.
    RenderTexture::ReleaseTemporary(mask);
}

// Gives the settings code pointers to the live fields, so a write through them takes effect on the
// next frame. Their order decides which index means which setting, so reordering them would remap
// existing indices.
PresetFields UnsharpContrastEffect::Fields()
{
    return PresetFields{&sharpenAmount, &sharpenThreshold, &maskSpread};
}

// An index that Fields does not know goes on to the base class. The value is read only when Get
// reports success, so the initial 0 is never returned in place of a setting.
float UnsharpContrastEffect::GetSetting(int32_t index)
{
    float value = 0.0f;
    return Fields().Get(index, value) ? value : ImageEffect::GetSetting(index);
}

// Mirrors GetSetting: the component's own fields are tried first, and any other index is left to
// the base class.
void UnsharpContrastEffect::SetSetting(int32_t index, float value)
{
    if (!Fields().Set(index, value))
        ImageEffect::SetSetting(index, value);
}

// --- Contrast stretch ----------------------------------------------------

void AutoContrastEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    adaptRate = 0.02f;
    rangeLow = 0.2f;
    rangeHigh = 0.6f;
    // Only the array is made here, with empty slots. OnEnable creates the textures.
    rangeTextures = Nuvra::Vorpex::NewArray<RenderTexture*>(kRangeSlots);
    currentRange = 0;
}

// Checks support without making anything. The materials are created on first use by MaterialFor,
// which may therefore rely on shaders that have passed this test.
bool AutoContrastEffect::PrepareResources()
{
    // An unassigned shader counts as unsupported: without it the frame
    // would go unwritten every frame.
    if (!NuvraEngine::SystemInfo::get_supportsImageEffects() || !Usable(adaptShader) || !Usable(applyShader) ||
        !Usable(firstPassShader) || !Usable(reduceShader))
    {
        MarkUnsupported();
        return false;
    }
    return true;
}

// Fills just the slots that have no live texture. Calling it again is harmless for existing
// ranges, which matters because AdaptRange also calls it when a slot is missing.
void AutoContrastEffect::OnEnable()
{
    ScreenEffect::OnEnable();
    for (int32_t slot = 0; slot < kRangeSlots; ++slot)
    {
        if (Object::op_Implicit((*rangeTextures)[slot]))
            continue;
        // One pixel is enough, since the range of the whole frame is reduced to a single texel.
        // The texture persists between frames, unlike the temporaries of the reduction.
        RenderTexture* range = RenderTexture::New(1, 1, 0);
        range->set_hideFlags(NuvraEngine::HideFlags::HideAndDontSave);
        (*rangeTextures)[slot] = range;
    }
}

void AutoContrastEffect::OnDisable()
{
    for (int32_t slot = 0; slot < kRangeSlots; ++slot)
    {
        if (Object::op_Implicit((*rangeTextures)[slot]))
            Object::DestroyImmediate((*rangeTextures)[slot]);
        (*rangeTextures)[slot] = nullptr;
    }
    // The loop works on copies of the pointers, so the fields still refer to the destroyed
    // materials. MaterialFor tests for a live object and not for null, and so creates new ones
    // after the next enable.
    for (Material* material : {firstPassMaterial, reduceMaterial, adaptMaterial, applyMaterial})
        if (Object::op_Implicit(material))
            Object::DestroyImmediate(material);
}

// Creates the material on first use and stores it through the reference, so the caller's field is
// filled. The shader matters only at creation: assigning another one later has no effect while the
// material lives.
Material* AutoContrastEffect::MaterialFor(Shader* shader, Material*& slot)
{
    if (!Object::op_Implicit(slot))
    {
        slot = Material::New(shader);
        slot->set_hideFlags(NuvraEngine::HideFlags::HideAndDontSave);
    }
    return slot;
}

// Measures the frame, shrinks the measurement to one texel, blends that into the stored range and
// applies the range to the untouched source. Only the measuring copy is reduced, so the output
// keeps full resolution.
void AutoContrastEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // Shaders cleared after Start: the frame passes through unchanged.
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    RenderTexture* measure = RenderTexture::GetTemporary(source->get_width(), source->get_height());
    Graphics::Blit(source, measure, MaterialFor(firstPassShader, firstPassMaterial));
    // Halves both sides until one texel is left. A 1920 x 1080 frame takes ten passes: 960 x 540,
    // 480 x 270, 240 x 135, 120 x 67 and so on down to 3 x 2 and 1 x 1.
    while (measure->get_width() > 1 || measure->get_height() > 1)
    {
        // A side that reaches 1 first must stay there, as 1 / 2 is 0 in whole numbers. An 8 x 2
        // texture goes to 4 x 1, 2 x 1 and 1 x 1.
        RenderTexture* reduced = RenderTexture::GetTemporary(std::max(1, measure->get_width() / 2),
                                                             std::max(1, measure->get_height() / 2));
        Graphics::Blit(measure, reduced, MaterialFor(reduceShader, reduceMaterial));
        // The larger texture goes back only after the blit that reads it, so no more than two are
        // held at a time.
        RenderTexture::ReleaseTemporary(measure);
        measure = reduced;
    }
    // Must run before the range is bound below: it advances currentRange, and the apply pass is
    // meant to read the slot just written.
    AdaptRange(measure);
    Material* apply = MaterialFor(applyShader, applyMaterial);
    apply->SetTexture(Parameters().range, (*rangeTextures)[currentRange]);
    Graphics::Blit(source, destination, apply);
    RenderTexture::ReleaseTemporary(measure);
}

float AutoContrastEffect::AdaptationFactor(float rate, float deltaTime)
{
    const float factor = 1.0f - std::pow(1.0f - rate, kFramesPerSecond * deltaTime);
    return std::clamp(factor, kSmallestAdaptation, 1.0f);
}

// Blends the measured texel into the last range and leaves the result in the slot that
// currentRange names afterwards.
void AutoContrastEffect::AdaptRange(RenderTexture* measured)
{
    // Enabled without passing through OnEnable (a test calling in): the
    // slots are made here.
    if (!Object::op_Implicit((*rangeTextures)[0]) || !Object::op_Implicit((*rangeTextures)[1]))
        OnEnable();
    // The slots trade roles every frame: with currentRange at 0 the pass reads slot 0 and writes
    // slot 1, and the next frame does the reverse. A pass cannot reliably read the texture it is
    // writing.
    const int32_t previous = currentRange;
    currentRange = (currentRange + 1) % kRangeSlots;
    const float factor = AdaptationFactor(adaptRate, NuvraEngine::Time::get_deltaTime());
    Material* adapt = MaterialFor(adaptShader, adaptMaterial);
    const ContrastParameters& ids = Parameters();
    adapt->SetTexture(ids.measured, measured);
    // The shader receives the blend factor in x and the two range limits in y and z.
    adapt->SetVector(ids.adaptParameters, Vector4(factor, rangeLow, rangeHigh, 0.0f));
    // Clear works on the active render target, so the slot has to be made active first. Only
    // colour is cleared, as these textures were created without a depth buffer.
    RenderTexture::set_active((*rangeTextures)[currentRange]);
    NuvraEngine::GL::Clear(false, true, NuvraEngine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    Graphics::Blit((*rangeTextures)[previous], (*rangeTextures)[currentRange], adapt);
}
} // namespace Game

// The two materials are marked as not serialized because PrepareResources acquires them from the
// shaders. The amounts and the shaders themselves are the public settings.
VORPEX_BEGIN_CLASS(Game::UnsharpContrastEffect, "Game", "UnsharpContrastEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Color Adjustments/Contrast Enhance (Unsharp Mask)"))
    VORPEX_FIELD(sharpenAmount, kFieldPublic)
    VORPEX_FIELD(sharpenThreshold, kFieldPublic)
    VORPEX_FIELD(maskBlurMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sharpenMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maskSpread, kFieldPublic)
    VORPEX_FIELD(maskBlurShader, kFieldPublic)
    VORPEX_FIELD(sharpenShader, kFieldPublic)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AutoContrastEffect, "Game", "AutoContrastEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Color Adjustments/Contrast Stretch"))
    VORPEX_FIELD(adaptRate, kFieldPublic)
    VORPEX_FIELD(rangeLow, kFieldPublic)
    VORPEX_FIELD(rangeHigh, kFieldPublic)
    VORPEX_FIELD(firstPassShader, kFieldPublic)
    VORPEX_FIELD(reduceShader, kFieldPublic)
    VORPEX_FIELD(adaptShader, kFieldPublic)
    VORPEX_FIELD(applyShader, kFieldPublic)
    VORPEX_FIELD(rangeTextures, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentRange, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(firstPassMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(reduceMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(adaptMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(applyMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
