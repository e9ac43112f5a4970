// The older depth of field: the circle of confusion, the medium and low
// copies and their blurs, the background and foreground composites, and the
// bokeh sprites drawn from the quad grid.

#include "Game/Presentation/ImageEffects/LegacyDepthOfField.h"

#include "Game/Presentation/ImageEffects/EffectDrawHelpers.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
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
// Filter mode values for set_filterMode.
constexpr int32_t kPoint = 0;
constexpr int32_t kBilinear = 1;

// Pass indices into defocusShader, used with defocusMaterial. ShrinkInto takes one more pass of
// the same shader, kShrinkPass.
enum DefocusPass : int32_t
{
    kBackground = 0,
    kForegroundFocusView = 1,
    kBackgroundFocusView = 2,
    kCircleOfConfusion = 3,
    kForeground = 4,
    kForegroundIntoSource = 5,
    kBokehInput = 11,
    kAddSprites = 8,
};

// Pass indices into defocusBlurShader, used with blurMaterial; they are not interchangeable with
// DefocusPass, although the numbers overlap.
enum BlurPass : int32_t
{
    kBackgroundBlur = 0,
    kForegroundBlur = 1,
    kForegroundMediumBlur = 2,
    kDefocusMerge = 3,
    kMediumBlur = 4,
};

struct LegacyParameters
{
    int32_t extrude, curve, inverseSize, offsets, threshold, lowTap, mediumTap, lowBackground, lowForeground, highTap,
        source, arScale, intensity;
};

const LegacyParameters& Parameters()
{
    static const LegacyParameters ids = []
    {
        const auto id = [](const char* name)
        { return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name)); };
        // Filled by position: keep the names in the order of the struct's members, since a swap
        // would compile without complaint.
        return LegacyParameters{id("_ForegroundBlurExtrude"), id("_CurveParams"), id("_InvRenderTargetSize"),
                                id("_BlurOffsets"),           id("_Threshold"),   id("_TapLow"),
                                id("_TapMedium"),             id("_TapLowBackground"), id("_TapLowForeground"),
                                id("_TapHigh"),               id("_Source"),      id("_ArScale"),
                                id("_Intensity")};
    }();
    return ids;
}

// The offset stays on the material until the next call, so each blur blit needs its own call just
// before it.
void SetOffsets(NuvraEngine::Material* material, float x, float y)
{
    material->SetVector(Parameters().offsets, Vector4(x, y, 0.0f, 0.0f));
}

// Takes the pointer by reference so that the member itself is cleared. A texture that was not
// taken this frame, or was already released, is skipped.
void ReleaseHeld(RenderTexture*& texture)
{
    if (Object::op_Implicit(texture))
        RenderTexture::ReleaseTemporary(texture);
    texture = nullptr;
}
} // namespace

void LegacyDepthOfField::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    qualityMode = 1;
    resolutionMode = 4;
    simpleMode = true;
    focusPoint = 1.0f;
    curveSmoothing = 0.5f;
    focusDistance = 0.0f;
    nearCurve = 1.0f;
    farCurve = 1.0f;
    startCurve = 2.0f;
    endCurve = 2.0f;
    focusDepth01 = 0.1f;
    focusSize = 0.0f;
    blurLevel = 2;
    defocusSpread = 1.75f;
    foregroundExtrude = 1.15f;
    showFocus = false;
    spriteTarget = 1;
    spritesEnabled = false;
    spritesSupported = true;
    spriteScale = 2.4f;
    spriteIntensity = 0.15f;
    spriteCutA = 0.1f;
    spriteCutB = 0.55f;
    spriteBufferDivider = 1;
    aspect = 1.25f;
    // Blur spreads are counted in units of 1 / kBaseSize of the image rather than in texels, so a
    // blur covers the same part of the picture at every buffer size.
    inverseBaseSize = 1.0f / kBaseSize;
}

// Sprite support is worked out again on each call. The sprite material is acquired only while
// sprites are enabled and supported, so DrawSprites has to allow for its absence.
void LegacyDepthOfField::PrepareMaterials()
{
    blurMaterial = AcquireMaterial(defocusBlurShader, blurMaterial);
    defocusMaterial = AcquireMaterial(defocusShader, defocusMaterial);
    spritesSupported = Object::op_Implicit(spriteShader) && spriteShader->get_isSupported();
    if (spritesEnabled && spritesSupported && Object::op_Implicit(spriteShader))
        spriteMaterial = AcquireMaterial(spriteShader, spriteMaterial);
}

bool LegacyDepthOfField::PrepareResources()
{
    VerifySupport(true);
    PrepareMaterials();
    return FinishPrepare();
}

void LegacyDepthOfField::OnEnable()
{
    ScreenEffect::OnEnable();
    effectCamera = GetComponent<NuvraEngine::Camera>();
    // The depth flag is added to the modes already set, so depth modes that other effects asked
    // for on this camera remain.
    effectCamera->set_depthTextureMode(static_cast<NuvraEngine::DepthTextureMode>(
        static_cast<int32_t>(effectCamera->get_depthTextureMode()) |
        static_cast<int32_t>(NuvraEngine::DepthTextureMode::Depth)));
}

void LegacyDepthOfField::OnDisable()
{
    QuadGridMeshes::Cleanup();
}

float LegacyDepthOfField::FocusDepth01(float worldDistance)
{
    return EffectDrawHelper::FocusDepth01(effectCamera, worldDistance);
}

// Modes 3 and 4 halve the medium buffers; other modes keep them at full size.
int32_t LegacyDepthOfField::BaseDivider()
{
    return resolutionMode == 3 || resolutionMode == 4 ? 2 : 1;
}

// Modes 2 and 4 halve the low buffer once more relative to the medium one. The medium and low
// dividers are 1 and 2 in mode 2, 2 and 2 in mode 3, and 2 and 4 in mode 4. A 1920 by 1080 frame
// in mode 4 thus has a 960 by 540 medium and a 480 by 270 low buffer.
int32_t LegacyDepthOfField::LowDivider(int32_t base)
{
    int32_t low = base;
    if (resolutionMode == 2)
        low *= 2;
    if (resolutionMode == 4)
        low *= 2;
    return low;
}

// Fills the texture members for one frame without releasing what they held, so each call has to be
// paired with ReturnWorkTextures. Textures that are not needed are set to null, which the release
// step relies on.
void LegacyDepthOfField::TakeWorkTextures(bool blurForeground, RenderTexture* source, int32_t base, int32_t low,
                                          bool bokeh)
{
    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    foregroundTexture = blurForeground ? RenderTexture::GetTemporary(width, height, 0) : nullptr;
    mediumTexture = RenderTexture::GetTemporary(width / base, height / base, 0);
    finalDefocus = RenderTexture::GetTemporary(width / base, height / base, 0);
    lowTexture = RenderTexture::GetTemporary(width / low, height / low, 0);
    bokehSource = nullptr;
    bokehSource2 = nullptr;
    if (bokeh)
    {
        // A divider below 1 would divide by zero or give negative sizes.
        const int32_t divider = low * std::max(spriteBufferDivider, 1);
        // Half-float channels can hold values outside 0 to 1, which an 8-bit format would cut off.
        const int32_t format = static_cast<int32_t>(NuvraEngine::RenderTextureFormat::ARGBHalf);
        bokehSource = RenderTexture::GetTemporary(width / divider, height / divider, 0, format);
        bokehSource2 = RenderTexture::GetTemporary(width / divider, height / divider, 0, format);
        bokehSource->set_filterMode(kBilinear);
        bokehSource2->set_filterMode(kBilinear);
        // A temporary texture may arrive with old contents, so this one starts out empty.
        RenderTexture::set_active(bokehSource2);
        NuvraEngine::GL::Clear(false, true, NuvraEngine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    // The frame is included because ShrinkInto samples it into a smaller buffer.
    for (RenderTexture* texture : {source, finalDefocus, mediumTexture, lowTexture})
        texture->set_filterMode(kBilinear);
    if (foregroundTexture != nullptr)
        foregroundTexture->set_filterMode(kBilinear);
}

void LegacyDepthOfField::ReturnWorkTextures()
{
    ReleaseHeld(foregroundTexture);
    ReleaseHeld(finalDefocus);
    ReleaseHeld(mediumTexture);
    ReleaseHeld(lowTexture);
    ReleaseHeld(bokehSource);
    ReleaseHeld(bokehSource2);
}

// The shader gets the texel size of the target, not of the input. This replaces the full-frame
// size that OnRenderImage set, and it stays in place for later defocusMaterial passes.
void LegacyDepthOfField::ShrinkInto(RenderTexture* from, RenderTexture* to)
{
    defocusMaterial->SetVector(Parameters().inverseSize,
                               Vector4(1.0f / static_cast<float>(to->get_width()),
                                       1.0f / static_cast<float>(to->get_height()), 0.0f, 0.0f));
    Graphics::Blit(from, to, defocusMaterial, kShrinkPass);
}

// Blurs vertically, horizontally and then along both diagonals, swapping between temp and to. The
// fourth blit ends in to, so the number of blits must stay even. Since from is read only by the
// first blit, it may be the same texture as to; temp must be a separate one.
void LegacyDepthOfField::FourWayBlur(RenderTexture* from, RenderTexture* to, int32_t pass, float spread,
                                     RenderTexture* temp)
{
    const float u = spread * inverseBaseSize;
    // Texture coordinates run from 0 to 1 on both axes, so the horizontal step is divided by the
    // aspect to cover the same distance on screen. At aspect 1.25 a spread of 1.75 becomes 1.4
    // across.
    const float across = spread / aspect * inverseBaseSize;
    SetOffsets(blurMaterial, 0.0f, u);
    Graphics::Blit(from, temp, blurMaterial, pass);
    SetOffsets(blurMaterial, across, 0.0f);
    Graphics::Blit(temp, to, blurMaterial, pass);
    SetOffsets(blurMaterial, across, u);
    Graphics::Blit(to, temp, blurMaterial, pass);
    SetOffsets(blurMaterial, across, -u);
    Graphics::Blit(temp, to, blurMaterial, pass);
}

// Level 1 or less does one vertical and one horizontal blit, level 2 the four-way blur alone, and
// higher levels the four-way blur followed by the other two. Levels above 2 therefore all give the
// same six blits. As in FourWayBlur, from and to may be the same texture.
void LegacyDepthOfField::BlurDof(RenderTexture* from, RenderTexture* to, int32_t level, int32_t pass, float spread)
{
    RenderTexture* temp = RenderTexture::GetTemporary(to->get_width(), to->get_height(), 0);
    RenderTexture* input = from;
    if (level > 1)
    {
        FourWayBlur(from, to, pass, spread, temp);
        if (level == 2)
        {
            RenderTexture::ReleaseTemporary(temp);
            return;
        }
        // The second round continues from the four-way result instead of the original input.
        input = to;
    }
    SetOffsets(blurMaterial, 0.0f, spread * inverseBaseSize);
    Graphics::Blit(input, temp, blurMaterial, pass);
    SetOffsets(blurMaterial, spread / aspect * inverseBaseSize, 0.0f);
    Graphics::Blit(temp, to, blurMaterial, pass);
    RenderTexture::ReleaseTemporary(temp);
}

// Gives the foreground passes their input as a second texture as well. It must be bound before
// BlurDof starts, because its blits use the material as it stands.
void LegacyDepthOfField::BlurForeground(RenderTexture* from, RenderTexture* to, int32_t level, int32_t pass,
                                        float spread)
{
    blurMaterial->SetTexture(Parameters().highTap, from);
    BlurDof(from, to, level, pass, spread);
}

// Draws the sprite grid into temp, using bokehInfo as the data for the sprites, then blends temp
// onto target. The target is not cleared and has to hold its picture already; temp loses its
// contents.
void LegacyDepthOfField::DrawSprites(RenderTexture* bokehInfo, RenderTexture* temp, RenderTexture* target)
{
    // Without a material nothing is touched, and the target keeps the picture without sprites.
    if (!Object::op_Implicit(spriteMaterial))
        return;
    // The grid is chosen by the size of temp, which TakeWorkTextures makes equal to that of
    // bokehInfo.
    System::ArrayOf<NuvraEngine::Mesh*>* meshes = QuadGridMeshes::GetMeshes(temp->get_width(), temp->get_height());
    RenderTexture::set_active(temp);
    NuvraEngine::GL::Clear(false, true, NuvraEngine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    NuvraEngine::GL::PushMatrix();
    NuvraEngine::GL::LoadIdentity();
    // Point filtering lets a sprite read one texel instead of a mix of neighbours. Bilinear is put
    // back at the end, as the other passes expect.
    bokehInfo->set_filterMode(kPoint);
    // Clip space is 2 wide, so 2 / width is one texel of the sprite buffer, about 0.0042 at 480
    // wide. The second term enlarges the sprites along with the blur spread.
    const float scale =
        2.0f / static_cast<float>(bokehInfo->get_width()) + spriteScale * defocusSpread * kBokehExtraBlur * inverseBaseSize;
    const float ratio = static_cast<float>(bokehInfo->get_width()) / static_cast<float>(bokehInfo->get_height());
    const LegacyParameters& ids = Parameters();
    spriteMaterial->SetTexture(ids.source, bokehInfo);
    spriteMaterial->set_mainTexture(spriteTexture);
    // The vertical scale is multiplied by width / height so that sprites keep their shape on a
    // wide target: 480 by 270 gives a ratio of 1.78.
    spriteMaterial->SetVector(ids.arScale, Vector4(scale, scale * ratio, 0.5f, 0.5f * ratio));
    spriteMaterial->SetFloat(ids.intensity, spriteIntensity);
    spriteMaterial->SetPass(0);
    for (int32_t i = 0; i < static_cast<int32_t>(meshes->GetLength()); ++i)
    {
        NuvraEngine::Mesh* mesh = (*meshes)[i];
        if (Object::op_Implicit(mesh))
            Graphics::DrawMeshNow(mesh, NuvraEngine::Matrix4x4::get_identity());
    }
    NuvraEngine::GL::PopMatrix();
    Graphics::Blit(temp, target, defocusMaterial, kAddSprites);
    bokehInfo->set_filterMode(kBilinear);
}

// Writes the circle of confusion, builds the blurred medium and low copies, merges them and
// composites the background. If the foreground is blurred too, that composite goes back into the
// source and a second round runs over it. The source is overwritten on the way, so its original
// contents are gone afterwards.
void LegacyDepthOfField::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    if (effectCamera == nullptr)
        effectCamera = GetComponent<NuvraEngine::Camera>();
    // Simple mode divides by a curve that is scaled by this value, so zero must not get through.
    // The limit is written back to the field.
    curveSmoothing = std::max(0.1f, curveSmoothing);
    const bool bokeh = spritesEnabled && spritesSupported;
    // Also written back: sprites that were asked for without shader support are switched off until
    // something sets the field again.
    spritesEnabled = bokeh;
    const float amplifier = bokeh ? 2.0f : 1.0f;
    // One test governs the sprites of both the background and the foreground round: spriteTarget
    // values 2 and 3 pass it, 1 does not.
    const bool bokehHere = bokeh && (spriteTarget & 2) != 0;

    const float nearPlane = effectCamera->get_nearClipPlane();
    const float farPlane = effectCamera->get_farClipPlane();
    bool blurForeground = qualityMode >= 2;
    // The focus size as a fraction of the clip range: 2 units between planes at 0.3 and 100.3 give
    // 0.02. Half of that goes to the shader.
    const float sharpWidth = focusSize / (farPlane - nearPlane);
    const bool targeted = Object::op_Implicit(focusTarget);
    // The z of a viewport point is its distance from the camera in world units, so a target 25
    // away with the far plane at 100 has depth 0.25.
    const float targetDepth =
        targeted ? effectCamera->WorldToViewportPoint(focusTarget->get_position()).z / farPlane : 0.0f;
    if (simpleMode)
    {
        focusDepth01 = targeted ? targetDepth : FocusDepth01(focusPoint);
        // The same falloff on both sides of the focus, proportional to its depth. Depth 0.25 and
        // smoothing 0.5 give 0.125, which is sent below as 1 / 0.125 = 8. In the other mode the
        // curves are sent as they are.
        startCurve = focusDepth01 * curveSmoothing;
        endCurve = startCurve;
    }
    else
    {
        focusDepth01 = targeted ? targetDepth : FocusDepth01(focusDistance);
        startCurve = nearCurve;
        endCurve = farCurve;
    }
    // A focus at the near plane leaves nothing in front of it to blur.
    blurForeground = blurForeground && focusPoint > nearPlane + NuvraEngine::Mathf::Epsilon;
    // FourWayBlur and BlurDof divide by this, so it has to be set before the first blur.
    aspect = static_cast<float>(source->get_width()) / static_cast<float>(source->get_height());

    const LegacyParameters& ids = Parameters();
    defocusMaterial->SetFloat(ids.extrude, foregroundExtrude);
    defocusMaterial->SetVector(ids.curve, Vector4(simpleMode ? 1.0f / startCurve : startCurve,
                                                  simpleMode ? 1.0f / endCurve : endCurve, sharpWidth * 0.5f,
                                                  focusDepth01));
    defocusMaterial->SetVector(ids.inverseSize, Vector4(1.0f / static_cast<float>(source->get_width()),
                                                        1.0f / static_cast<float>(source->get_height()), 0.0f, 0.0f));

    const int32_t base = BaseDivider();
    TakeWorkTextures(blurForeground, source, base, LowDivider(base), bokeh);

    source->MarkRestoreExpected();
    // Written into the source itself, so it must come before the shrink below and the composites,
    // which read the source.
    Graphics::Blit(source, source, defocusMaterial, kCircleOfConfusion);
    ShrinkInto(source, mediumTexture);
    BlurDof(mediumTexture, mediumTexture, 1, kMediumBlur, defocusSpread);

    if (bokehHere)
    {
        defocusMaterial->SetVector(ids.threshold, Vector4(spriteCutA, spriteCutB, 0.95f, 0.0f));
        // The sprite input is picked from the medium copy before the low one is blurred. The low
        // copy is then a plain blit, and its blur uses twice the spread.
        Graphics::Blit(mediumTexture, bokehSource2, defocusMaterial, kBokehInput);
        Graphics::Blit(mediumTexture, lowTexture);
        BlurDof(lowTexture, lowTexture, blurLevel, kBackgroundBlur, defocusSpread * amplifier);
    }
    else
    {
        ShrinkInto(mediumTexture, lowTexture);
        BlurDof(lowTexture, lowTexture, blurLevel, kBackgroundBlur, defocusSpread);
    }
    blurMaterial->SetTexture(ids.lowTap, lowTexture);
    blurMaterial->SetTexture(ids.mediumTap, mediumTexture);
    // There is no source texture; the merge reads the low and medium copies bound just above.
    Graphics::Blit(nullptr, finalDefocus, blurMaterial, kDefocusMerge);
    // Sprites go on after the merge, which would otherwise overwrite them.
    if (bokehHere)
        DrawSprites(bokehSource2, bokehSource, finalDefocus);

    defocusMaterial->SetTexture(ids.lowBackground, finalDefocus);
    defocusMaterial->SetTexture(ids.mediumTap, mediumTexture);
    // Without a foreground round this is the final picture and goes straight to the destination;
    // otherwise it is held for the next steps.
    Graphics::Blit(source, blurForeground ? foregroundTexture : destination, defocusMaterial,
                   showFocus ? kBackgroundFocusView : kBackground);

    if (blurForeground)
    {
        source->MarkRestoreExpected();
        // Puts the background composite back into the source, so the foreground round works on a
        // picture whose background is already blurred.
        Graphics::Blit(foregroundTexture, source, defocusMaterial, kForegroundIntoSource);
        ShrinkInto(source, mediumTexture);
        BlurForeground(mediumTexture, mediumTexture, 1, kForegroundMediumBlur, defocusSpread);
        if (bokehHere)
        {
            // The first sprite threshold is halved for the foreground: the default 0.1 becomes
            // 0.05.
            defocusMaterial->SetVector(ids.threshold, Vector4(spriteCutA * 0.5f, spriteCutB, 0.0f, 0.0f));
            Graphics::Blit(mediumTexture, bokehSource2, defocusMaterial, kBokehInput);
            Graphics::Blit(mediumTexture, lowTexture);
            BlurForeground(lowTexture, lowTexture, blurLevel, kForegroundBlur, defocusSpread * amplifier);
        }
        else
        {
            // The blur itself moves the picture from the medium to the low buffer, so no separate
            // shrink is needed.
            BlurForeground(mediumTexture, lowTexture, blurLevel, kForegroundBlur, defocusSpread);
        }
        // finalDefocus can be reused here because the background composite has already taken in
        // its earlier contents.
        Graphics::Blit(lowTexture, finalDefocus);
        defocusMaterial->SetTexture(ids.lowForeground, finalDefocus);
        Graphics::Blit(source, destination, defocusMaterial, showFocus ? kForegroundFocusView : kForeground);
        // Drawn last, straight onto the finished picture.
        if (bokehHere)
            DrawSprites(bokehSource2, bokehSource, destination);
    }
    // The early exit above happens before any texture is taken, so this one call balances
    // TakeWorkTextures on both the foreground and background-only paths.
    ReturnWorkTextures();
}
} // namespace Game

// startCurve, endCurve and focusDepth01 are public, but OnRenderImage recomputes them every frame,
// so values entered for them do not last. The materials and work textures are not serialized,
// being acquired again at run time.
VORPEX_BEGIN_CLASS(Game::LegacyDepthOfField, "Game", "LegacyDepthOfField", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Camera/Depth of Field (deprecated)"))
    VORPEX_FIELD(qualityMode, kFieldPublic)
    VORPEX_FIELD(resolutionMode, kFieldPublic)
    VORPEX_FIELD(simpleMode, kFieldPublic)
    VORPEX_FIELD(focusPoint, kFieldPublic)
    VORPEX_FIELD(curveSmoothing, kFieldPublic)
    VORPEX_FIELD(focusDistance, kFieldPublic)
    VORPEX_FIELD(nearCurve, kFieldPublic)
    VORPEX_FIELD(farCurve, kFieldPublic)
    VORPEX_FIELD(startCurve, kFieldPublic)
    VORPEX_FIELD(endCurve, kFieldPublic)
    VORPEX_FIELD(focusDepth01, kFieldPublic)
    VORPEX_FIELD(focusTarget, kFieldPublic)
    VORPEX_FIELD(focusSize, kFieldPublic)
    VORPEX_FIELD(blurLevel, kFieldPublic)
    VORPEX_FIELD(defocusSpread, kFieldPublic)
    VORPEX_FIELD(foregroundExtrude, kFieldPublic)
    VORPEX_FIELD(defocusBlurShader, kFieldPublic)
    VORPEX_FIELD(defocusShader, kFieldPublic)
    VORPEX_FIELD(showFocus, kFieldPublic)
    VORPEX_FIELD(spriteTarget, kFieldPublic)
    VORPEX_FIELD(spritesEnabled, kFieldPublic)
    VORPEX_FIELD(spritesSupported, kFieldPublic)
    VORPEX_FIELD(spriteShader, kFieldPublic)
    VORPEX_FIELD(spriteTexture, kFieldPublic)
    VORPEX_FIELD(spriteScale, kFieldPublic)
    VORPEX_FIELD(spriteIntensity, kFieldPublic)
    VORPEX_FIELD(spriteCutA, kFieldPublic)
    VORPEX_FIELD(spriteCutB, kFieldPublic)
    VORPEX_FIELD(spriteBufferDivider, kFieldPublic)
    VORPEX_FIELD(blurMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(defocusMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spriteMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(aspect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(inverseBaseSize, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectCamera, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(foregroundTexture, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mediumTexture, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(finalDefocus, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lowTexture, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bokehSource, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bokehSource2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
