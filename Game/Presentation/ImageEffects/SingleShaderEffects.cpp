// The single-shader effects and the shared distortion blit.

#include "Game/Presentation/ImageEffects/SingleShaderEffects.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Graphics;
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;
using NuvraEngine::Vector4;

namespace
{
// Pi / 180. It is used just for the `_Angle` value, since Quaternion::Euler takes its angle in
// degrees.
constexpr float kDegreesToRadians = 0.017453292f;

// Material setters take an integer property id, so the name goes through a managed string and the
// engine's lookup first.
int32_t Id(const char* name)
{
    return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name));
}
} // namespace

// The twirl and the vortex both end here and differ in the material they pass and in their
// defaults. The parameters are copies, so the mirroring below never reaches the component's
// fields.
void ImageEffectUtil::DistortBlit(Material* material, RenderTexture* source, RenderTexture* destination, float angle,
                                  Vector2 center, Vector2 radius)
{
    // A negative texel height marks a source stored upside down. Both values must change before
    // the matrix is built: a centre at y = 0.3 becomes 0.7 and 50 degrees becomes -50. Mirroring
    // just one of them would move the swirl or turn it the wrong way.
    if (source->get_texelSize().y < 0.0f)
    {
        center.y = 1.0f - center.y;
        angle = -angle;
    }
    // A pure rotation about z, without translation or scale. It turns around the origin, which is
    // why the centre travels separately in `_CenterRadius`.
    const NuvraEngine::Matrix4x4 rotation = NuvraEngine::Matrix4x4::TRS(
        Vector3(0.0f, 0.0f, 0.0f), NuvraEngine::Quaternion::Euler(0.0f, 0.0f, angle), Vector3(1.0f, 1.0f, 1.0f));
    material->SetMatrix(Id("_RotationMatrix"), rotation);
    // Two vectors packed into one: the centre in x and y, the radius in z and w. The twirl's
    // defaults give (0.5, 0.5, 0.3, 0.3).
    material->SetVector(Id("_CenterRadius"), Vector4(center.x, center.y, radius.x, radius.y));
    // The same, possibly mirrored, angle as in the matrix, now in radians: 50 degrees is sent as
    // about 0.873.
    material->SetFloat(Id("_Angle"), angle * kDegreesToRadians);
    Graphics::Blit(source, destination, material);
}

void ImageEffectUtil::CopyBlit(NuvraEngine::Texture* source, RenderTexture* destination)
{
    Graphics::Blit(source, destination);
}

// Takes the material first, whereas Graphics::Blit takes it last; keep that in mind when replacing
// a call.
void ImageEffectUtil::MaterialBlit(Material* material, NuvraEngine::Texture* source, RenderTexture* destination)
{
    Graphics::Blit(source, destination, material);
}

// The ramp and its offset are sent again every frame, so a change to either field shows in the
// next one.
void GrayscaleEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    Material* material = GetMaterial();
    material->SetTexture(Id("_RampTex"), toneRamp);
    material->SetFloat(Id("_RampOffset"), rampBias);
    Graphics::Blit(source, destination, material);
}

void SepiaToneEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    Graphics::Blit(source, destination, GetMaterial());
}

// The base constructor runs first, so nothing it sets can overwrite these defaults. The centre is
// the middle of the image in viewport units.
void TwirlEffect::ManagedConstructor()
{
    ShaderEffect::ManagedConstructor();
    swirlRadius = Vector2(0.3f, 0.3f);
    swirlAngle = 50.0f;
    swirlCenter = Vector2(0.5f, 0.5f);
}

void TwirlEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    ImageEffectUtil::DistortBlit(GetMaterial(), source, destination, swirlAngle, swirlCenter, swirlRadius);
}

// Same layout as the twirl with a wider default radius, 0.4 instead of 0.3.
void VortexEffect::ManagedConstructor()
{
    ShaderEffect::ManagedConstructor();
    swirlRadius = Vector2(0.4f, 0.4f);
    swirlAngle = 50.0f;
    swirlCenter = Vector2(0.5f, 0.5f);
}

void VortexEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    ImageEffectUtil::DistortBlit(GetMaterial(), source, destination, swirlAngle, swirlCenter, swirlRadius);
}

void ColorAccumulationBlurEffect::ManagedConstructor()
{
    ShaderEffect::ManagedConstructor();
    // With 0.8 the material receives 0.2 as `_AccumOrig`; see OnRenderImage.
    trailAmount = 0.8f;
    extraSmoothing = false;
}

// Hides the base Start, which is not virtual, and calls it only when render textures exist.
// Without them there can be no history, so the component goes off and the base Start is skipped.
void ColorAccumulationBlurEffect::Start()
{
    if (!NuvraEngine::SystemInfo::get_supportsRenderTextures())
    {
        set_enabled(false);
        return;
    }
    ShaderEffect::Start();
}

// The base OnDisable is not virtual either, so its cleanup has to be called by name before the
// history is dropped.
void ColorAccumulationBlurEffect::OnDisable()
{
    ShaderEffect::OnDisable();
    // The field keeps the destroyed texture, which compares equal to null:
    // the next frame starts a fresh history.
    if (Object::op_Implicit(historyTexture))
        Object::DestroyImmediate(historyTexture);
}

// Blends the new frame into the history, then shows the history. The texture outlives the call,
// because the next frame's trails are built from it.
void ColorAccumulationBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    // The null test must come first: it is also true for a destroyed texture and keeps the size
    // getters from being called on one. A change in either dimension discards the old trails.
    if (Object::op_Equality(historyTexture, nullptr) || historyTexture->get_width() != width ||
        historyTexture->get_height() != height)
    {
        if (Object::op_Implicit(historyTexture))
            Object::DestroyImmediate(historyTexture);
        historyTexture = RenderTexture::New(width, height, 0);
        historyTexture->set_hideFlags(NuvraEngine::HideFlags::HideAndDontSave);
        // Seeds the new history with the current frame, so the first blend mixes the frame with
        // itself and not with undefined contents.
        Graphics::Blit(source, historyTexture);
    }
    if (extraSmoothing)
    {
        // Shrinking the history to a quarter per side and stretching it back softens the old
        // trails before the new frame is added: 1920 x 1080 goes through 480 x 270. The temporary
        // goes back to the pool within the same frame.
        RenderTexture* quarter = RenderTexture::GetTemporary(width / 4, height / 4, 0);
        historyTexture->MarkRestoreExpected();
        Graphics::Blit(historyTexture, quarter);
        Graphics::Blit(quarter, historyTexture);
        RenderTexture::ReleaseTemporary(quarter);
    }
    // The limit is written back to the field. As the trail cannot exceed 0.92, `_AccumOrig` stays
    // at 0.08 or more, and the history can never shut out new frames entirely.
    trailAmount = std::clamp(trailAmount, 0.0f, MaxTrail);
    Material* material = GetMaterial();
    material->SetTexture(Id("_MainTex"), historyTexture);
    material->SetFloat(Id("_AccumOrig"), 1.0f - trailAmount);
    // The blend builds on what the history already holds, so the mark tells the engine that
    // keeping the old contents is intended.
    historyTexture->MarkRestoreExpected();
    Graphics::Blit(source, historyTexture, material);
    // The result is copied out instead of being drawn straight to `destination`, since the history
    // must hold it for the next frame.
    Graphics::Blit(historyTexture, destination);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GrayscaleEffect, "Game", "GrayscaleEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Color Adjustments/Grayscale"))
    VORPEX_FIELD(toneRamp, kFieldPublic)
    VORPEX_FIELD(rampBias, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, -1.0f, 1.0f)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SepiaToneEffect, "Game", "SepiaToneEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Color Adjustments/Sepia Tone"))
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TwirlEffect, "Game", "TwirlEffect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Displacement/Twirl"))
    VORPEX_FIELD(swirlRadius, kFieldPublic)
    VORPEX_FIELD(swirlAngle, kFieldPublic)
    VORPEX_FIELD(swirlCenter, kFieldPublic)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::VortexEffect, "Game", "VortexEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Displacement/Vortex"))
    VORPEX_FIELD(swirlRadius, kFieldPublic)
    VORPEX_FIELD(swirlAngle, kFieldPublic)
    VORPEX_FIELD(swirlCenter, kFieldPublic)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ColorAccumulationBlurEffect, "Game", "ColorAccumulationBlurEffect",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Blur/Motion Blur (Color Accumulation)"))
    VORPEX_FIELD(trailAmount, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 0.92f)
    VORPEX_FIELD(extraSmoothing, kFieldPublic)
    VORPEX_FIELD(historyTexture, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
