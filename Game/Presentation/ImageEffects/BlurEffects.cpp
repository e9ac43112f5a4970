// The four-tap blur, the separable fast blur and the fast bloom.

#include "Game/Presentation/ImageEffects/BlurEffects.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Graphics;
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector2;
using NuvraEngine::Vector4;

// Three camera effects that blur through short-lived render textures and hand the result to the
// destination. FourTapBlurEffect shrinks the frame with a multi-tap blit, then repeats that blit
// with wider corners through a material held in this static pointer. FastBlurEffect and
// FastBloomEffect call PrepareResources on each frame, copy the frame unchanged when it fails, and
// otherwise run SeparableIterations on a reduced copy. That helper takes over the buffer it is
// given, so its result is the one the caller still has to release. The bloom also keeps the source
// frame for its closing composite pass.
NuvraEngine::Material* FourTapBlurEffect::sharedMaterial = nullptr;

namespace
{
constexpr int32_t kBilinear = 1;

// Builds a managed string and looks it up again on each call, so fetch the id once before a loop,
// as SeparableIterations does.
int32_t Id(const char* name)
{
    return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name));
}

// Samples the source at the four corners of a square centred on the texel. The offset is half the
// square's side, so 1.0 puts the taps two units apart.
void TapBlit(RenderTexture* source, RenderTexture* destination, Material* material, float offset)
{
    System::ArrayOf<Vector2>* taps = Nuvra::Vorpex::NewArray<Vector2>(4);
    (*taps)[0] = Vector2(-offset, -offset);
    (*taps)[1] = Vector2(-offset, offset);
    (*taps)[2] = Vector2(offset, offset);
    (*taps)[3] = Vector2(offset, -offset);
    Graphics::BlitMultiTap(source, destination, material, taps);
}

// The caller owns the texture and must pass it to ReleaseTemporary. It has no depth buffer, and
// the filter is set here so the blur passes can sample between texels.
RenderTexture* BilinearTemporary(int32_t width, int32_t height, int32_t format)
{
    RenderTexture* texture = RenderTexture::GetTemporary(width, height, 0, format);
    texture->set_filterMode(kBilinear);
    return texture;
}

// The blur iterations the fast blur and the fast bloom share: each one a
// pass of the pair into a fresh temporary and the other pass back, the
// width growing by one each time (the blur also passes it negated in y).
// Answers the last buffer, the caller's to release.
RenderTexture* SeparableIterations(RenderTexture* buffer, Material* material, int32_t repeats, int32_t firstPass,
                                   float width, Vector4 parameters, bool negatedInY)
{
    const int32_t parameterId = Id("_Parameter");
    // With zero or negative repeats the loop is skipped and the caller gets its own buffer back,
    // so releasing the returned pointer is right in either case.
    for (int32_t i = 0; i < repeats; ++i)
    {
        // A base width of 1.5 with two repeats gives steps of 1.5 and then 2.5.
        const float step = width + static_cast<float>(i);
        // x is replaced, and y when asked for, while z and w pass through. The bloom relies on
        // this, because its cut and strength travel in those two.
        parameters.x = step;
        if (negatedInY)
            parameters.y = -step;
        material->SetVector(parameterId, parameters);
        RenderTexture* across = BilinearTemporary(buffer->get_width(), buffer->get_height(), buffer->get_format());
        Graphics::Blit(buffer, across, material, firstPass);
        // The input may go back once the blit has read it. On the first round this is the caller's
        // buffer, so the caller must not use its old pointer afterwards.
        RenderTexture::ReleaseTemporary(buffer);
        buffer = BilinearTemporary(across->get_width(), across->get_height(), across->get_format());
        // The second pass of a pair sits directly after the first in the shader, so firstPass has
        // to name the lower of two adjacent passes.
        Graphics::Blit(across, buffer, material, firstPass + 1);
        RenderTexture::ReleaseTemporary(across);
    }
    return buffer;
}
} // namespace

// --- FourTapBlurEffect ---------------------------------------------------------

void FourTapBlurEffect::ManagedConstructor()
{
    ImageEffect::ManagedConstructor();
    coneRepeats = 3;
    // With three repeats, CornerTap turns this spread into offsets of 0.5, 1.1 and 1.7.
    tapSpread = 0.6f;
}

// Makes the material on first use from the asking instance's tapShader; later callers get that
// same material whatever their own shader is.
Material* FourTapBlurEffect::GetSharedMaterial()
{
    // OnDisable destroys the material without clearing the pointer. The engine's equality counts a
    // destroyed object as null, which a plain pointer comparison would not, so a new one is made
    // here.
    if (Object::op_Equality(sharedMaterial, nullptr))
    {
        sharedMaterial = Material::New(tapShader);
        sharedMaterial->set_hideFlags(NuvraEngine::HideFlags::DontSave);
    }
    return sharedMaterial;
}

void FourTapBlurEffect::Start()
{
    // The order matters: tapShader is tested before GetSharedMaterial builds a material from it.
    if (!NuvraEngine::SystemInfo::get_supportsImageEffects() || !Object::op_Implicit(tapShader) ||
        !GetSharedMaterial()->get_shader()->get_isSupported())
        set_enabled(false);
}

void FourTapBlurEffect::OnDisable()
{
    if (Object::op_Implicit(sharedMaterial))
        Object::DestroyImmediate(sharedMaterial);
}

void FourTapBlurEffect::QuarterTap(RenderTexture* source, RenderTexture* destination)
{
    TapBlit(source, destination, GetSharedMaterial(), 1.0f);
}

// The offset grows linearly from 0.5. Iteration 0 ignores tapSpread, and iteration 2 at a spread
// of 0.6 gives 1.7.
void FourTapBlurEffect::CornerTap(RenderTexture* source, RenderTexture* destination, int32_t iteration)
{
    TapBlit(source, destination, GetSharedMaterial(), 0.5f + static_cast<float>(iteration) * tapSpread);
}

void FourTapBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // Integer division drops the remainder: a 1366 by 768 frame becomes 341 by 192.
    const int32_t width = source->get_width() / 4;
    const int32_t height = source->get_height() / 4;
    RenderTexture* buffer = RenderTexture::GetTemporary(width, height, 0);
    QuarterTap(source, buffer);
    // With no repeats the frame is still shrunk by QuarterTap and stretched back, which softens it
    // a little.
    for (int32_t i = 0; i < coneRepeats; ++i)
    {
        RenderTexture* next = RenderTexture::GetTemporary(width, height, 0);
        CornerTap(buffer, next, i);
        RenderTexture::ReleaseTemporary(buffer);
        // Exactly one temporary is held after each round, and the release at the end covers it.
        buffer = next;
    }
    Graphics::Blit(buffer, destination);
    RenderTexture::ReleaseTemporary(buffer);
}

// --- FastBlurEffect ------------------------------------------------------------

void FastBlurEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    sizeShift = 1;
    blurWidthBase = 3.0f;
    blurRepeats = 2;
    blurKind = 0;
}

// Runs on each rendered frame as well as at set-up. It passes the current material back to
// AcquireMaterial, and the result of FinishPrepare decides whether the effect draws.
bool FastBlurEffect::PrepareResources()
{
    VerifySupport(false);
    blurMaterial = AcquireMaterial(twoPassBlurShader, blurMaterial);
    return FinishPrepare();
}

void FastBlurEffect::OnDisable()
{
    if (Object::op_Implicit(blurMaterial))
        Object::DestroyImmediate(blurMaterial);
}

void FastBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    // The same shift scales the buffer and the blur width, so the blur spans a similar part of the
    // frame at each size. Shift 1 with width 3 gives 1.5 texels of a half-size buffer, and shift 2
    // gives 0.75 of a quarter-size one; both equal 3 source pixels.
    const float scale = 1.0f / static_cast<float>(1 << sizeShift);
    const float size = blurWidthBase * scale;
    // Set before the down-sampling blit, which uses this material too; SeparableIterations then
    // overwrites it with the growing steps.
    blurMaterial->SetVector(Id("_Parameter"), Vector4(size, -size, 0.0f, 0.0f));
    source->set_filterMode(kBilinear);
    RenderTexture* buffer =
        BilinearTemporary(source->get_width() >> sizeShift, source->get_height() >> sizeShift, source->get_format());
    Graphics::Blit(source, buffer, blurMaterial, 0);
    // Kind 0 blurs with passes 1 and 2, other kinds with 3 and 4. Pass 0 is the down-sample.
    const int32_t firstPass = blurKind == 0 ? 1 : 3;
    buffer = SeparableIterations(buffer, blurMaterial, blurRepeats, firstPass, size, Vector4(size, -size, 0.0f, 0.0f), true);
    Graphics::Blit(buffer, destination);
    RenderTexture::ReleaseTemporary(buffer);
}

// --- FastBloomEffect -----------------------------------------------------------

void FastBloomEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    brightCut = 0.25f;
    bloomStrength = 0.75f;
    blurWidthBase = 1.0f;
    workResolution = 0;
    blurRepeats = 1;
    blurKind = 0;
}

bool FastBloomEffect::PrepareResources()
{
    VerifySupport(false);
    bloomMaterial = AcquireMaterial(quickBloomShader, bloomMaterial);
    return FinishPrepare();
}

void FastBloomEffect::OnDisable()
{
    if (Object::op_Implicit(bloomMaterial))
        Object::DestroyImmediate(bloomMaterial);
}

// The source must stay untouched until the end, because the composite reads it together with the
// blurred buffer.
void FastBloomEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    // Setting 0 works at a quarter of the size with half the width, other settings at half the
    // size with the full width. A base width of 1 is 0.5 texels times 4 or 1 texel times 2, so 2
    // source pixels in both cases.
    const float scale = workResolution == 0 ? 0.5f : 1.0f;
    const int32_t divider = workResolution == 0 ? 4 : 2;
    const float width = blurWidthBase * scale;
    const Vector4 parameters(width, 0.0f, brightCut, bloomStrength);
    bloomMaterial->SetVector(Id("_Parameter"), parameters);
    source->set_filterMode(kBilinear);
    RenderTexture* buffer =
        BilinearTemporary(source->get_width() / divider, source->get_height() / divider, source->get_format());
    Graphics::Blit(source, buffer, bloomMaterial, 1);
    // Kind 0 uses passes 2 and 3, other kinds 4 and 5. Pass 0 composites and pass 1 fills the
    // small buffer.
    const int32_t firstPass = blurKind == 0 ? 2 : 4;
    buffer = SeparableIterations(buffer, bloomMaterial, blurRepeats, firstPass, width, parameters, false);
    // The composite samples this buffer through the material, so it may be released only after the
    // blit below. By then x holds the last blur step, but the strength in w is unchanged.
    bloomMaterial->SetTexture(Id("_Bloom"), buffer);
    Graphics::Blit(source, destination, bloomMaterial, 0);
    RenderTexture::ReleaseTemporary(buffer);
}
} // namespace Game

// FourTapBlurEffect registers no required camera, unlike the two classes after it. Their materials
// are marked as not serialised and are obtained again through PrepareResources.
VORPEX_BEGIN_CLASS(Game::FourTapBlurEffect, "Game", "FourTapBlurEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Blur/Blur"))
    VORPEX_FIELD(coneRepeats, kFieldPublic)
    VORPEX_FIELD(tapSpread, kFieldPublic)
    VORPEX_FIELD(tapShader, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FastBlurEffect, "Game", "FastBlurEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Blur/Blur (Optimized)"))
    VORPEX_FIELD(sizeShift, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 2.0f)
    VORPEX_FIELD(blurWidthBase, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 10.0f)
    VORPEX_FIELD(blurRepeats, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 1.0f, 4.0f)
    VORPEX_FIELD(blurKind, kFieldPublic)
    VORPEX_FIELD(twoPassBlurShader, kFieldPublic)
    VORPEX_FIELD(blurMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FastBloomEffect, "Game", "FastBloomEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Bloom and Glow/Bloom (Optimized)"))
    VORPEX_FIELD(brightCut, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 1.5f)
    VORPEX_FIELD(bloomStrength, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 2.5f)
    VORPEX_FIELD(blurWidthBase, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.25f, 5.5f)
    VORPEX_FIELD(workResolution, kFieldPublic)
    VORPEX_FIELD(blurRepeats, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 1.0f, 4.0f)
    VORPEX_FIELD(blurKind, kFieldPublic)
    VORPEX_FIELD(quickBloomShader, kFieldPublic)
    VORPEX_FIELD(bloomMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
