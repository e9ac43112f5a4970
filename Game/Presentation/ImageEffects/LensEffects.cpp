// Fisheye, sun shafts, screen overlay, tilt shift and vignette.

#include "Game/Presentation/ImageEffects/LensEffects.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::Camera;
using NuvraEngine::Graphics;
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector3;
using NuvraEngine::Vector4;

namespace
{
// The texture calls below take these settings as plain integers. The filter and wrap values are
// both 1 but belong to different settings, so they are not interchangeable.
constexpr int32_t kBilinear = 1;
constexpr int32_t kClamp = 1;
constexpr int32_t kDefaultFormat = 7;
constexpr int32_t kDefaultHdrFormat = 9;
// The smallest positive normal float. VignetteEffect uses it as the floor of a divisor: its
// reciprocal is about 8.5e37, still below the largest float, so the result stays finite.
constexpr float kSmallestFloat = 1.17549435e-38f;
constexpr float kOneOver512 = 0.001953125f;
// One 768th, the scale of the first radial blur pass in SunShaftsEffect. The later passes there
// divide by 768 directly, so the two must change together.
constexpr float kOneOver768 = 0.0013020834f;

// Each call builds a new managed string for the lookup, so code that sets one property repeatedly
// in a loop fetches its id once beforehand.
int32_t Id(const char* name)
{
    return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name));
}

// A NaN counts as zero.
bool NonZero(float value)
{
    // The NaN test is needed because NaN != 0 is true. Negative values count as non-zero.
    return value != 0.0f && !std::isnan(value);
}
} // namespace

// --- FisheyeEffect -------------------------------------------------------------

void FisheyeEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    bendX = 0.05f;
    bendY = 0.05f;
}

// VerifySupport comes first because it resets the supported flag to true; run after
// AcquireMaterial, it would wipe out the mark left by an unsupported shader. FinishPrepare comes
// last, as it reports the flag the other two have settled. The other effects here keep the same
// order.
bool FisheyeEffect::PrepareResources()
{
    VerifySupport(false);
    bendMaterial = AcquireMaterial(bendShader, bendMaterial);
    return FinishPrepare();
}

void FisheyeEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // The check runs on every frame. When it fails the source is copied through unchanged, so the
    // destination still receives a picture.
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    // Both sides are cast before dividing: 1920 by 1080 gives about 1.78, where integer division
    // would give 1.
    const float aspect = static_cast<float>(source->get_width()) / static_cast<float>(source->get_height());
    const float across = bendX * aspect * BendScale;
    const float down = bendY * BendScale;
    // With the default bends of 0.05 at 1920 by 1080, across is 0.05 * 1.78 * 0.15625, about
    // 0.0139, and down is about 0.0078. The pair is written twice to fill all four components.
    bendMaterial->SetVector(Id("_Intensity"), Vector4(across, down, across, down));
    Graphics::Blit(source, destination, bendMaterial);
}

// --- SunShaftsEffect -----------------------------------------------------------

void SunShaftsEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    resolution = 1;
    blendMode = 0;
    blurIterations = 2;
    shaftColor = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    thresholdColor = NuvraEngine::Color(0.87f, 0.74f, 0.65f, 1.0f);
    blurRadius = 2.5f;
    intensity = 1.15f;
    shaftReach = 0.75f;
    useDepth = true;
}

// Depth is demanded only when useDepth is set; without it a device lacking depth textures can
// still run the effect through the skybox path. Both materials are needed on either path.
bool SunShaftsEffect::PrepareResources()
{
    VerifySupport(useDepth);
    shaftsMaterial = AcquireMaterial(shaftsShader, shaftsMaterial);
    clearMaterial = AcquireMaterial(clearShader, clearMaterial);
    return FinishPrepare();
}

void SunShaftsEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    Camera* camera = GetComponent<Camera>();
    // The bit is ORed in so that depth modes already requested on the camera stay on.
    if (useDepth)
        camera->set_depthTextureMode(static_cast<NuvraEngine::DepthTextureMode>(
            static_cast<int32_t>(camera->get_depthTextureMode()) | 1));
    // Resolution 1 halves the mask, 2 keeps it at full size, and any other value, 0 included,
    // quarters it: a 1920 wide frame gives 960, 1920 or 480.
    const int32_t divider = resolution == 1 ? 2 : resolution == 2 ? 1 : 4;
    // Without an anchor the shafts start from the middle of the screen. The zero z matters too: it
    // passes the sun.z >= 0 test further down, so the shafts are still drawn.
    Vector3 sun(0.5f, 0.5f, 0.0f);
    // In viewport space x and y run from 0 to 1 across the screen, and z is the distance in front
    // of the camera, negative behind it.
    if (Object::op_Implicit(sunAnchor))
        sun = camera->WorldToViewportPoint(sunAnchor->get_position());

    const int32_t width = source->get_width() / divider;
    const int32_t height = source->get_height() / divider;
    RenderTexture* mask = RenderTexture::GetTemporary(width, height, 0);
    const int32_t radiusId = Id("_BlurRadius4");
    const int32_t sunId = Id("_SunPosition");
    // The fourth component carries the reach of the shafts along with the light's position.
    const Vector4 sunPosition(sun.x, sun.y, sun.z, shaftReach);
    // The mask pass sees the unscaled radius; setRadius replaces it before the first blur pass.
    shaftsMaterial->SetVector(radiusId, Vector4(blurRadius, blurRadius, 0.0f, 0.0f));
    shaftsMaterial->SetVector(sunId, sunPosition);
    shaftsMaterial->SetVector(Id("_SunThreshold"), thresholdColor);
    // Pass 2 builds the mask when the depth texture is in use; pass 3 builds it from a separate
    // picture of the sky alone.
    if (useDepth)
    {
        Graphics::Blit(source, mask, shaftsMaterial, 2);
    }
    else
    {
        // The sky picture has the full size of the source, unlike the mask, and follows the
        // camera's HDR setting.
        const int32_t format = camera->get_hdr() ? kDefaultHdrFormat : kDefaultFormat;
        RenderTexture* sky = RenderTexture::GetTemporary(source->get_width(), source->get_height(), 0, format);
        // The skybox is drawn into whichever target is active, so the temporary one has to be set
        // first.
        RenderTexture::set_active(sky);
        NuvraEngine::GL::ClearWithSkybox(false, camera);
        shaftsMaterial->SetTexture(Id("_Skybox"), sky);
        Graphics::Blit(source, mask, shaftsMaterial, 3);
        RenderTexture::ReleaseTemporary(sky);
    }
    // The border is drawn over before the blur because every blur pass builds on the mask; done
    // afterwards, the old edge values would already have spread inwards. The call also leaves the
    // mask as the active target.
    DrawEdgeQuads(mask, clearMaterial);

    // The clamped count is written back to the field, so an out-of-range setting stays corrected
    // after this frame.
    blurIterations = std::clamp(blurIterations, 1, 4);
    const auto setRadius = [&](float radius)
    { shaftsMaterial->SetVector(radiusId, Vector4(radius, radius, 0.0f, 0.0f)); };
    // A radius set here or in the loop applies to the next Blit. With two iterations the four
    // passes use blurRadius / 768 times 1, 6, 12 and 18; for a radius of 2.5 that is about 0.0033,
    // 0.0195, 0.0391 and 0.0586. The value set at the end of the last iteration, factor 24, is not
    // used by any blur pass.
    setRadius(blurRadius * kOneOver768);
    shaftsMaterial->SetVector(sunId, sunPosition);
    // Each iteration blurs from mask to step and back, so the result always ends in mask. A
    // texture is released once it has been read and before the next is requested, which keeps at
    // most two of these temporaries held at a time.
    for (int32_t i = 0; i < blurIterations; ++i)
    {
        RenderTexture* step = RenderTexture::GetTemporary(width, height, 0);
        Graphics::Blit(mask, step, shaftsMaterial, 1);
        RenderTexture::ReleaseTemporary(mask);
        setRadius(blurRadius * ((static_cast<float>(i) * 2.0f + 1.0f) * 6.0f) / 768.0f);
        mask = RenderTexture::GetTemporary(width, height, 0);
        Graphics::Blit(step, mask, shaftsMaterial, 1);
        RenderTexture::ReleaseTemporary(step);
        setRadius(blurRadius * ((static_cast<float>(i) * 2.0f + 2.0f) * 6.0f) / 768.0f);
    }

    // Intensity scales alpha as well as the colours: white at 1.15 becomes 1.15 in all four
    // components. For a light behind the camera the colour is zero, but the composite still runs,
    // because it is what writes the destination.
    const Vector4 colour = sun.z >= 0.0f ? Vector4(shaftColor.r, shaftColor.g, shaftColor.b, shaftColor.a) * intensity
                                         : Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    shaftsMaterial->SetVector(Id("_SunColor"), colour);
    shaftsMaterial->SetTexture(Id("_ColorBuffer"), mask);
    // Pass 0 composites for blendMode 0 and pass 4 for every other value.
    Graphics::Blit(source, destination, shaftsMaterial, blendMode == 0 ? 0 : 4);
    RenderTexture::ReleaseTemporary(mask);
}

// --- ScreenOverlayEffect -------------------------------------------------------

void ScreenOverlayEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    blendMode = 3;
    intensity = 1.0f;
}

bool ScreenOverlayEffect::PrepareResources()
{
    VerifySupport(false);
    overlayMaterial = AcquireMaterial(overlayShader, overlayMaterial);
    return FinishPrepare();
}

void ScreenOverlayEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    // Read as a two by two matrix this is the identity, which leaves coordinates unchanged.
    overlayMaterial->SetVector(Id("_UV_Transform"), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    overlayMaterial->SetFloat(Id("_Intensity"), intensity);
    overlayMaterial->SetTexture(Id("_Overlay"), overlayTexture);
    // blendMode is itself the pass index, so its values have to follow the order of the passes in
    // the overlay shader.
    Graphics::Blit(source, destination, overlayMaterial, blendMode);
}

// --- TiltShiftEffect -----------------------------------------------------------

void TiltShiftEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    mode = 0;
    qualityLevel = 1;
    blurZone = 1.0f;
    maxBlur = 5.0f;
    downsample = 0;
}

// Passing true makes depth textures a requirement and switches the camera's depth texture on.
bool TiltShiftEffect::PrepareResources()
{
    VerifySupport(true);
    tiltShiftMaterial = AcquireMaterial(tiltShiftShader, tiltShiftMaterial);
    return FinishPrepare();
}

void TiltShiftEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    // A negative maximum blur is raised to zero.
    tiltShiftMaterial->SetFloat(Id("_BlurSize"), std::max(maxBlur, 0.0f));
    tiltShiftMaterial->SetFloat(Id("_BlurArea"), blurZone);
    source->set_filterMode(kBilinear);
    // At full size the blur goes straight to the destination and one pass is enough. Only when
    // downsample is positive does a temporary target stand in, followed by a second pass.
    RenderTexture* target = destination;
    if (downsample > 0)
    {
        // Each downsample step halves both sides: 1920 by 1080 shifted by 1 is 960 by 540.
        target = RenderTexture::GetTemporary(source->get_width() >> downsample, source->get_height() >> downsample, 0,
                                             source->get_format());
        target->set_filterMode(kBilinear);
    }
    // Passes come in pairs per quality level, the second of each pair for a non-zero mode: quality
    // 1 with mode 0 takes pass 2, quality 2 with mode 1 takes pass 5. Levels 0 to 2 fill passes 0
    // to 5, and pass 6 is the composite below.
    Graphics::Blit(source, target, tiltShiftMaterial, qualityLevel * 2 + (mode != 0 ? 1 : 0));
    if (downsample > 0)
    {
        // The composite reads both the sharp source and the small blurred picture, so target must
        // stay held until this Blit is done.
        tiltShiftMaterial->SetTexture(Id("_Blurred"), target);
        Graphics::Blit(source, destination, tiltShiftMaterial, 6);
    }
    // The comparison makes sure that only the temporary is released, never the caller's
    // destination.
    if (target != destination)
        RenderTexture::ReleaseTemporary(target);
}

// --- VignetteEffect ------------------------------------------------------------

void VignetteEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    mode = 0;
    intensity = 0.375f;
    fringeAmount = 0.2f;
    axialFringe = 0.5f;
    edgeBlur = 0.0f;
    edgeBlurOffset = 0.75f;
    lumaSensitivity = 0.25f;
    fringeSpread = 2.5f;
}

// All three materials are acquired whatever the settings, so one unsupported shader stops the
// effect even when its own step would be skipped.
bool VignetteEffect::PrepareResources()
{
    VerifySupport(false);
    vignetteMaterial = AcquireMaterial(vignetteShader, vignetteMaterial);
    separableBlurMaterial = AcquireMaterial(separableBlurShader, separableBlurMaterial);
    fringeMaterial = AcquireMaterial(fringeShader, fringeMaterial);
    return FinishPrepare();
}

void VignetteEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    const int32_t format = source->get_format();
    // With both strengths at zero the vignette step is skipped and no temporary is taken. With the
    // defaults, intensity 0.375 and edgeBlur 0, the step runs but the half-size blur does not.
    const bool prepass = NonZero(edgeBlur) || NonZero(intensity);
    // Null means never acquired; the releases at the end depend on it.
    RenderTexture* vignetted = nullptr;
    RenderTexture* half = nullptr;
    if (prepass)
    {
        vignetted = RenderTexture::GetTemporary(width, height, 0, format);
        if (NonZero(edgeBlur))
        {
            const int32_t offsetsId = Id("_BlurOffsets");
            half = RenderTexture::GetTemporary(width / 2, height / 2, 0, format);
            // Pass 0 of the fringe material only fills the half-size copy here; passes 1 and 2 do
            // the final work.
            Graphics::Blit(source, half, fringeMaterial, 0);
            // Two rounds of a separable blur: the first pass of each offsets along y, the second
            // along x. Despite its name, across holds the result of the vertical pass.
            for (int32_t i = 0; i < 2; ++i)
            {
                separableBlurMaterial->SetVector(offsetsId, Vector4(0.0f, edgeBlurOffset * kOneOver512, 0.0f, 0.0f));
                RenderTexture* across = RenderTexture::GetTemporary(width / 2, height / 2, 0, format);
                Graphics::Blit(half, across, separableBlurMaterial);
                RenderTexture::ReleaseTemporary(half);
                // Dividing by the aspect ratio makes both directions cover the same distance in
                // pixels. At 1920 by 1080 and an offset of 0.75, y is about 0.00146 of the height
                // and x about 0.00082 of the width, each about 1.6 full-size pixels.
                separableBlurMaterial->SetVector(offsetsId,
                                                 Vector4(edgeBlurOffset * kOneOver512 / ratio, 0.0f, 0.0f, 0.0f));
                half = RenderTexture::GetTemporary(width / 2, height / 2, 0, format);
                Graphics::Blit(across, half, separableBlurMaterial);
                RenderTexture::ReleaseTemporary(across);
            }
        }
        vignetteMaterial->SetFloat(Id("_Intensity"), intensity);
        vignetteMaterial->SetFloat(Id("_Blur"), edgeBlur);
        // half holds the blurred frame, or is null when edgeBlur is off.
        vignetteMaterial->SetTexture(Id("_VignetteTex"), half);
        Graphics::Blit(source, vignetted, vignetteMaterial, 0);
    }
    fringeMaterial->SetFloat(Id("_ChromaticAberration"), fringeAmount);
    fringeMaterial->SetFloat(Id("_AxialAberration"), axialFringe);
    fringeMaterial->SetVector(Id("_BlurDistance"), Vector4(-fringeSpread, fringeSpread, 0.0f, 0.0f));
    // The shader gets the reciprocal, so a lower sensitivity value gives a larger number: 0.25
    // becomes 4. The floor keeps zero or negative settings from dividing by zero or turning the
    // sign.
    fringeMaterial->SetFloat(Id("_Luminance"), 1.0f / std::max(kSmallestFloat, lumaSensitivity));
    RenderTexture* input = prepass ? vignetted : source;
    // Clamping makes samples that fall past an edge repeat the border instead of wrapping to the
    // opposite side. Without the vignette step this changes the wrap mode of source itself.
    input->set_wrapMode(kClamp);
    // Mode 1 selects pass 2, any other mode pass 1.
    Graphics::Blit(input, destination, fringeMaterial, mode == 1 ? 2 : 1);
    if (vignetted != nullptr)
        RenderTexture::ReleaseTemporary(vignetted);
    if (half != nullptr)
        RenderTexture::ReleaseTemporary(half);
}
} // namespace Game

// In these registrations the shaders are public fields while the materials are private and not
// serialized, since PrepareResources builds them again from the shaders. The range on
// blurIterations, 1 to 4, repeats the clamp in SunShaftsEffect::OnRenderImage, so change both
// together.
VORPEX_BEGIN_CLASS(Game::FisheyeEffect, "Game", "FisheyeEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Displacement/Fisheye"))
    VORPEX_FIELD(bendX, kFieldPublic)
    VORPEX_FIELD(bendY, kFieldPublic)
    VORPEX_FIELD(bendShader, kFieldPublic)
    VORPEX_FIELD(bendMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SunShaftsEffect, "Game", "SunShaftsEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Rendering/Sun Shafts"))
    VORPEX_FIELD(resolution, kFieldPublic)
    VORPEX_FIELD(blendMode, kFieldPublic)
    VORPEX_FIELD(sunAnchor, kFieldPublic)
    VORPEX_FIELD(blurIterations, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 1.0f, 4.0f)
    VORPEX_FIELD(shaftColor, kFieldPublic)
    VORPEX_FIELD(thresholdColor, kFieldPublic)
    VORPEX_FIELD(blurRadius, kFieldPublic)
    VORPEX_FIELD(intensity, kFieldPublic)
    VORPEX_FIELD(shaftReach, kFieldPublic)
    VORPEX_FIELD(useDepth, kFieldPublic)
    VORPEX_FIELD(shaftsShader, kFieldPublic)
    VORPEX_FIELD(shaftsMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(clearShader, kFieldPublic)
    VORPEX_FIELD(clearMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ScreenOverlayEffect, "Game", "ScreenOverlayEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Other/Screen Overlay"))
    VORPEX_FIELD(blendMode, kFieldPublic)
    VORPEX_FIELD(intensity, kFieldPublic)
    VORPEX_FIELD(overlayTexture, kFieldPublic)
    VORPEX_FIELD(overlayShader, kFieldPublic)
    VORPEX_FIELD(overlayMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TiltShiftEffect, "Game", "TiltShiftEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Camera/Tilt Shift (Lens Blur)"))
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(qualityLevel, kFieldPublic)
    VORPEX_FIELD(blurZone, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 15.0f)
    VORPEX_FIELD(maxBlur, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 25.0f)
    VORPEX_FIELD(downsample, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 1.0f)
    VORPEX_FIELD(tiltShiftShader, kFieldPublic)
    VORPEX_FIELD(tiltShiftMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::VignetteEffect, "Game", "VignetteEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Camera/Vignette and Chromatic Aberration"))
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(intensity, kFieldPublic)
    VORPEX_FIELD(fringeAmount, kFieldPublic)
    VORPEX_FIELD(axialFringe, kFieldPublic)
    VORPEX_FIELD(edgeBlur, kFieldPublic)
    VORPEX_FIELD(edgeBlurOffset, kFieldPublic)
    VORPEX_FIELD(lumaSensitivity, kFieldPublic)
    VORPEX_FIELD(fringeSpread, kFieldPublic)
    VORPEX_FIELD(vignetteShader, kFieldPublic)
    VORPEX_FIELD(separableBlurShader, kFieldPublic)
    VORPEX_FIELD(fringeShader, kFieldPublic)
    VORPEX_FIELD(vignetteMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(separableBlurMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fringeMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
