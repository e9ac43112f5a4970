// Film grain from tiled noise windows, and grain with scratches.

#include "Game/Presentation/ImageEffects/FilmNoiseEffects.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Screen.h"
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
using NuvraEngine::Random;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector3;
using NuvraEngine::Vector4;

namespace
{
constexpr float kTileDepth = 0.1f;
// Upper limit for softening, which keeps the reduced buffer from shrinking to nothing: a 1920-wide
// frame still gets 19 texels across.
constexpr float kMostSoftening = 0.99f;
constexpr int32_t kRepeat = 0;

// Grain passes: tiles straight into the frame, tiles into the softened
// buffer, and the softened buffer's composite.
constexpr int32_t kPlainTiles = 0;
// These numbers are passed to SetPass and Blit as they stand, so they must follow the pass order
// of the two grain shaders. The compute shader has its own numbering, in which 0 and 1 write to
// the frame, 2 and 3 to the soft buffer and 4 composites.
constexpr int32_t kPlainSoftComposite = 1;
constexpr int32_t kPlainSoftTiles = 2;
constexpr int32_t kComputeTiles = 0;
constexpr int32_t kComputeSingleTiles = 1;
constexpr int32_t kComputeSoftTiles = 2;
constexpr int32_t kComputeSingleSoftTiles = 3;
constexpr int32_t kComputeSoftComposite = 4;

// Property ids shared by both effects in this file. Parameters fills them by position, so a new
// member needs its name at the same place in that list.
struct NoiseParameters
{
    int32_t mainTexture, noise, frame, weights, tiling, midGrey, amounts, grain, scratch, grainOffsetScale,
        scratchOffsetScale, intensity;
};

const NoiseParameters& Parameters()
{
    // Resolved once, on the first call, and not during static initialisation; later frames reuse
    // the ids without making strings.
    static const NoiseParameters ids = []
    {
        const auto id = [](const char* name)
        { return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name)); };
        return NoiseParameters{id("_MainTex"),        id("_NoiseTex"),         id("_FrameNumber"),
                               id("_ChannelWeights"), id("_NoiseTiling"),      id("_MidGrey"),
                               id("_NoiseAmount"),    id("_GrainTex"),         id("_ScratchTex"),
                               id("_GrainOffsetScale"), id("_ScratchOffsetScale"), id("_Intensity")};
    }();
    return ids;
}

Vector4 AsVector(Vector3 value)
{
    return Vector4(value.x, value.y, value.z, 0.0f);
}

// Tests the object first, so a material that was never made, or is already gone, is skipped.
void DestroyAlive(Object* object)
{
    if (Object::op_Implicit(object))
        Object::DestroyImmediate(object);
}
} // namespace

// --- Film grain --------------------------------------------------------------

void FilmGrainEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    // Scales all three amounts together in OnRenderImage: the default overall amount of 0.5
    // reaches the shader as 0.125.
    strengthFactor = 0.25f;
    overallAmount = 0.5f;
    shadowAmount = 1.0f;
    highlightAmount = 1.0f;
    midLevel = 0.2f;
    useComputeVariant = false;
    softening = 0.0f;
    singleChannel = false;
    channelWeights = Vector3(1.0f, 1.0f, 1.0f);
    channelTiling = Vector3(64.0f, 64.0f, 64.0f);
    singleChannelTiling = 64.0f;
    grainFilter = 1;
}

bool FilmGrainEffect::PrepareResources()
{
    VerifySupport();
    grainMaterial = AcquireMaterial(grainShader, grainMaterial);
    // The compute material is fetched just when it is both wanted and supported. The plain
    // material above is fetched regardless, because OnRenderImage falls back to it.
    if (useComputeVariant && computeSupported)
        computeGrainMaterial = AcquireMaterial(computeGrainShader, computeGrainMaterial);
    return FinishPrepare();
}

void FilmGrainEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    const bool prepared = PrepareResources();
    // Either cause leaves the frame without grain, but the warning is logged for a missing texture
    // alone.
    if (!prepared || !Object::op_Implicit(grainTexture))
    {
        Graphics::Blit(source, destination);
        if (!Object::op_Implicit(grainTexture))
            NuvraEngine::Debug::LogWarning(
                Nuvra::Vorpex::NewString("FilmGrainEffect has no grain texture; the frame is shown without grain."),
                get_transform());
        return;
    }
    // The clamped value is written back to the field, so GetSetting reports the limited value
    // after a frame has been drawn.
    softening = std::clamp(softening, 0.0f, kMostSoftening);
    // A softening of practically zero takes the direct path and saves the extra buffer.
    const bool soft = softening > NuvraEngine::Mathf::Epsilon;
    // Holds the mid level and the scale factors for the ranges above and below it: 0.2 gives (0.2,
    // 1.25, -5). midLevel must lie strictly between 0 and 1, as either end divides by zero.
    const Vector4 mid(midLevel, 1.0f / (1.0f - midLevel), -1.0f / midLevel, 0.0f);
    const Vector4 amounts(overallAmount * strengthFactor, shadowAmount * strengthFactor,
                          highlightAmount * strengthFactor, 0.0f);
    // Single-channel grain ignores channelWeights, so the preset colour has no effect in that
    // mode.
    const Vector4 weights = singleChannel ? Vector4(1.0f, 1.0f, 1.0f, 0.0f) : AsVector(channelWeights);
    const NoiseParameters& ids = Parameters();
    // Gives a buffer reduced by the softening: 0.5 turns 1920 x 1080 into 960 x 540. Whoever calls
    // it must release the buffer.
    const auto softBuffer = [&]
    {
        return RenderTexture::GetTemporary(
            static_cast<int32_t>(static_cast<float>(source->get_width()) * (1.0f - softening)),
            static_cast<int32_t>(static_cast<float>(source->get_height()) * (1.0f - softening)));
    };

    // The material is tested as well as the flags, so if it could not be made the plain path below
    // still draws the grain.
    if (useComputeVariant && computeSupported && Object::op_Implicit(computeGrainMaterial))
    {
        Material* material = computeGrainMaterial;
        material->SetFloat(ids.frame, static_cast<float>(NuvraEngine::Time::get_frameCount()));
        material->SetTexture(ids.noise, grainTexture);
        material->SetVector(ids.weights, weights);
        material->SetVector(ids.midGrey, mid);
        material->SetVector(ids.amounts, amounts);
        if (soft)
        {
            RenderTexture* buffer = softBuffer();
            DrawGrainTiles(source, buffer, material, grainTexture,
                           singleChannel ? kComputeSingleSoftTiles : kComputeSoftTiles);
            // The noise slot changes its role. While the tiles are drawn it holds the grain
            // texture; for the composite it holds the soft buffer those tiles were drawn into, so
            // it can be set only after DrawGrainTiles.
            material->SetTexture(ids.noise, buffer);
            Graphics::Blit(source, destination, material, kComputeSoftComposite);
            RenderTexture::ReleaseTemporary(buffer);
        }
        else
        {
            DrawGrainTiles(source, destination, material, grainTexture,
                           singleChannel ? kComputeSingleTiles : kComputeTiles);
        }
        // The compute path is complete here; going on would draw the plain grain over it.
        return;
    }

    // Wrap and filter modes are set on the texture object itself, so they also apply wherever else
    // the same texture is used.
    grainTexture->set_wrapMode(kRepeat);
    grainTexture->set_filterMode(grainFilter);
    Material* material = grainMaterial;
    material->SetTexture(ids.noise, grainTexture);
    material->SetVector(ids.weights, weights);
    // Tiling is sent on the plain path alone. A single channel repeats its one value in x, y and
    // z; otherwise each channel has its own.
    material->SetVector(ids.tiling, singleChannel ? Vector4(singleChannelTiling, singleChannelTiling,
                                                            singleChannelTiling, 0.0f)
                                                  : AsVector(channelTiling));
    material->SetVector(ids.midGrey, mid);
    material->SetVector(ids.amounts, amounts);
    if (soft)
    {
        RenderTexture* buffer = softBuffer();
        DrawGrainTiles(source, buffer, material, grainTexture, kPlainSoftTiles);
        material->SetTexture(ids.noise, buffer);
        Graphics::Blit(source, destination, material, kPlainSoftComposite);
        // Released after the composite, which still reads it.
        RenderTexture::ReleaseTemporary(buffer);
    }
    else
    {
        DrawGrainTiles(source, destination, material, grainTexture, kPlainTiles);
    }
}

// Covers the destination with a grid of quads, each showing a randomly chosen one-texel window of
// the noise texture. The material's other properties must be set beforehand; this method sets just
// the source texture and the pass.
void FilmGrainEffect::DrawGrainTiles(NuvraEngine::Texture* source, RenderTexture* destination, Material* material,
                                     NuvraEngine::Texture2D* noise, int32_t pass)
{
    using NuvraEngine::GL;
    RenderTexture::set_active(destination);
    // The width stands for both directions, so the noise texture is expected to be square.
    const float noiseSize = static_cast<float>(noise->get_width());
    const float sourceWidth = static_cast<float>(source->get_width());
    const float tilesAcross = sourceWidth / TileCount;
    material->SetTexture(Parameters().mainTexture, source);
    GL::PushMatrix();
    GL::LoadOrtho();
    const float aspect = sourceWidth / static_cast<float>(source->get_height());
    // This equals TileCount / sourceWidth, so TileCount is in effect the width of a tile in source
    // pixels, and a wider frame gets more tiles.
    const float stepX = 1.0f / tilesAcross;
    // Multiplying by the aspect makes the tiles square on screen, since stepY x height equals
    // stepX x width.
    const float stepY = stepX * aspect;
    const float window = 1.0f / noiseSize;
    // The pass is set after the source texture and before Begin, so the quads are drawn with both
    // in place.
    material->SetPass(pass);
    GL::Begin(GL::QUADS);
    // The loops test where a tile starts, so the last column and row may reach past 1. That
    // overlap leaves no uncovered strip when the tiles do not divide the frame evenly.
    for (float x = 0.0f; x < 1.0f; x += stepX)
    {
        for (float y = 0.0f; y < 1.0f; y += stepY)
        {
            // Rounds down to a whole texel so that a window lines up with the texture's grid. With
            // a size of 64, a random 0.37 gives 23.68, then 23 / 64 = 0.359. Every tile draws new
            // values, so the pattern changes across the frame and from frame to frame.
            const float u = std::floor(Random::get_value() * noiseSize) / noiseSize;
            const float v = std::floor(Random::get_value() * noiseSize) / noiseSize;
            // Set 0 carries the noise window and set 1 the corner within the tile. Coordinates
            // apply to the vertex that follows, so both must be given before each Vertex3.
            GL::MultiTexCoord2(0, u, v);
            GL::MultiTexCoord2(1, 0.0f, 0.0f);
            GL::Vertex3(x, y, kTileDepth);
            GL::MultiTexCoord2(0, u + window, v);
            GL::MultiTexCoord2(1, 1.0f, 0.0f);
            GL::Vertex3(x + stepX, y, kTileDepth);
            GL::MultiTexCoord2(0, u + window, v + window);
            GL::MultiTexCoord2(1, 1.0f, 1.0f);
            GL::Vertex3(x + stepX, y + stepY, kTileDepth);
            GL::MultiTexCoord2(0, u, v + window);
            GL::MultiTexCoord2(1, 0.0f, 1.0f);
            GL::Vertex3(x, y + stepY, kTileDepth);
        }
    }
    GL::End();
    GL::PopMatrix();
}

// Presets address these fields by index, so reordering the list would change what an index refers
// to. The pointers lead to the component's own fields, and Set therefore acts on the effect
// directly.
PresetFields FilmGrainEffect::Fields()
{
    return PresetFields{&strengthFactor, &overallAmount, &shadowAmount, &highlightAmount, &midLevel, &softening};
}

float FilmGrainEffect::GetSetting(int32_t index)
{
    float value = 0.0f;
    // An index that the list does not hold goes on to the base class, and the local zero is not
    // returned for it.
    return Fields().Get(index, value) ? value : ImageEffect::GetSetting(index);
}

void FilmGrainEffect::SetSetting(int32_t index, float value)
{
    if (!Fields().Set(index, value))
        ImageEffect::SetSetting(index, value);
}

void FilmGrainEffect::SetPresetColour(NuvraEngine::Color value)
{
    // Red, green and blue become the weights of the three noise channels. Alpha is dropped, and
    // GetPresetColour reports it as 1.
    channelWeights = Vector3(value.r, value.g, value.b);
}

NuvraEngine::Color FilmGrainEffect::GetPresetColour()
{
    return NuvraEngine::Color(channelWeights.x, channelWeights.y, channelWeights.z, 1.0f);
}

// --- Noise and scratches ---------------------------------------------------------

void NoiseScratchesEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    monoGrain = true;
    baseOnly = false;
    grainAmountMin = 0.1f;
    grainAmountMax = 0.2f;
    grainScale = 2.0f;
    scratchAmountMin = 0.05f;
    scratchAmountMax = 0.25f;
    scratchRate = 10.0f;
    scratchWobble = 0.01f;
    // Zero makes the first drawn frame pick a scratch position at once.
    scratchTimeLeft = 0.0f;
    scratchOffset = NuvraEngine::Vector2(0.0f, 0.0f);
    warnedMissingTexture = false;
}

// Checks support without making any material; GetMaterial does that when a frame first needs one.
// The shaders are tested for presence before they are asked whether they are supported.
bool NoiseScratchesEffect::PrepareResources()
{
    if (!NuvraEngine::SystemInfo::get_supportsImageEffects())
    {
        MarkUnsupported();
        return false;
    }
    if (!Object::op_Implicit(baseShader) || !Object::op_Implicit(colourShader))
    {
        NuvraEngine::Debug::Log(
            Nuvra::Vorpex::NewString("NoiseScratchesEffect needs its base and colour shaders; it is switched off."));
        MarkUnsupported();
        return false;
    }
    if (!baseShader->get_isSupported())
    {
        MarkUnsupported();
        return false;
    }
    // An unsupported colour shader does not switch the effect off. GetMaterial then uses the base
    // material, whatever monoGrain says.
    if (!colourShader->get_isSupported())
        baseOnly = true;
    return true;
}

// Makes missing materials on demand and returns the one to draw with. The colour material is
// returned just when both baseOnly and monoGrain are false.
Material* NoiseScratchesEffect::GetMaterial()
{
    if (!Object::op_Implicit(baseMaterial))
    {
        baseMaterial = Material::New(baseShader);
        // Hidden and unsaved, the materials belong to this component, and OnDisable destroys them.
        baseMaterial->set_hideFlags(NuvraEngine::HideFlags::HideAndDontSave);
    }
    if (!Object::op_Implicit(colourMaterial) && !baseOnly)
    {
        colourMaterial = Material::New(colourShader);
        colourMaterial->set_hideFlags(NuvraEngine::HideFlags::HideAndDontSave);
    }
    return !baseOnly && !monoGrain ? colourMaterial : baseMaterial;
}

void NoiseScratchesEffect::OnEnable()
{
    ScreenEffect::OnEnable();
    // Enabling the effect again allows one more warning about missing textures.
    warnedMissingTexture = false;
}

// The fields are not cleared, but GetMaterial tests whether the materials are alive, so it makes
// new ones after the effect is enabled again.
void NoiseScratchesEffect::OnDisable()
{
    DestroyAlive(baseMaterial);
    DestroyAlive(colourMaterial);
}

// Limits the fields in place before they are used. The lower bounds of scratchRate and grainScale
// matter most, because OnRenderImage divides by both.
void NoiseScratchesEffect::ClampSettings()
{
    grainAmountMin = std::clamp(grainAmountMin, 0.0f, 5.0f);
    grainAmountMax = std::clamp(grainAmountMax, 0.0f, 5.0f);
    scratchAmountMin = std::clamp(scratchAmountMin, 0.0f, 5.0f);
    scratchAmountMax = std::clamp(scratchAmountMax, 0.0f, 5.0f);
    scratchRate = std::clamp(scratchRate, 1.0f, 30.0f);
    scratchWobble = std::clamp(scratchWobble, 0.0f, 1.0f);
    grainScale = std::clamp(grainScale, 0.1f, 50.0f);
}

void NoiseScratchesEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // Both textures' sizes scale the offsets: without either the frame is
    // shown unchanged.
    if (!Object::op_Implicit(grainTexture) || !Object::op_Implicit(scratchTexture))
    {
        Graphics::Blit(source, destination);
        // Warns once per enabling, and not again for each frame that lacks a texture.
        if (!warnedMissingTexture)
            NuvraEngine::Debug::LogWarning(
                Nuvra::Vorpex::NewString(
                    "NoiseScratchesEffect needs its grain and scratch textures; the frame is shown unchanged."),
                get_transform());
        warnedMissingTexture = true;
        return;
    }
    // Must come before the divisions by scratchRate and grainScale below.
    ClampSettings();
    if (scratchTimeLeft <= 0.0f)
    {
        // The scratches stay in place for a random time of up to 2 / scratchRate seconds. At the
        // default rate of 10 that is 0 to 0.2 seconds, 0.1 on average, or about ten positions a
        // second.
        scratchTimeLeft = Random::get_value() * 2.0f / scratchRate;
        // Stored first because C++ leaves the order of evaluating arguments open; the x offset
        // thus always takes the earlier random number. The other random pairs below are split for
        // the same effect.
        const float offsetX = Random::get_value();
        scratchOffset = NuvraEngine::Vector2(offsetX, Random::get_value());
    }
    scratchTimeLeft -= NuvraEngine::Time::get_deltaTime();
    Material* material = GetMaterial();
    const NoiseParameters& ids = Parameters();
    material->SetTexture(ids.grain, grainTexture);
    material->SetTexture(ids.scratch, scratchTexture);
    // A larger scale means fewer repeats and so coarser grain. A 128-texel texture on a 1920-pixel
    // screen repeats 15 times at scale 1 and 7.5 times at the default scale of 2.
    const float inverseScale = 1.0f / grainScale;
    const float screenWidth = static_cast<float>(NuvraEngine::Screen::get_width());
    const float screenHeight = static_cast<float>(NuvraEngine::Screen::get_height());
    // The grain moves to a new random offset on every frame, whereas the scratches keep theirs
    // until their time runs out.
    const float grainU = Random::get_value();
    const float grainV = Random::get_value();
    material->SetVector(ids.grainOffsetScale,
                        Vector4(grainU, grainV,
                                screenWidth / static_cast<float>(grainTexture->get_width()) * inverseScale,
                                screenHeight / static_cast<float>(grainTexture->get_height()) * inverseScale));
    // Shifts the scratches by up to scratchWobble on each frame without altering the stored
    // offset, so the jitter does not add up to a drift.
    const float wobbleX = Random::get_value() * scratchWobble;
    const float wobbleY = Random::get_value() * scratchWobble;
    material->SetVector(ids.scratchOffsetScale,
                        Vector4(scratchOffset.x + wobbleX, scratchOffset.y + wobbleY,
                                screenWidth / static_cast<float>(scratchTexture->get_width()),
                                screenHeight / static_cast<float>(scratchTexture->get_height())));
    // New strengths are drawn for each frame between the two bounds, which makes grain and
    // scratches flicker. Equal bounds hold them steady.
    const float grainAmount = Random::Range(grainAmountMin, grainAmountMax);
    const float scratchAmount = Random::Range(scratchAmountMin, scratchAmountMax);
    material->SetVector(ids.intensity, Vector4(grainAmount, scratchAmount, 0.0f, 0.0f));
    Graphics::Blit(source, destination, material);
}
} // namespace Game

// The class requires a Camera on its object. Its materials are not serialized, as PrepareResources
// derives them from the public shader fields.
VORPEX_BEGIN_CLASS(Game::FilmGrainEffect, "Game", "FilmGrainEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Noise/Noise And Grain (Filmic)"))
    VORPEX_FIELD(strengthFactor, kFieldPublic)
    VORPEX_FIELD(overallAmount, kFieldPublic)
    VORPEX_FIELD(shadowAmount, kFieldPublic)
    VORPEX_FIELD(highlightAmount, kFieldPublic)
    VORPEX_FIELD(midLevel, kFieldPublic)
    VORPEX_FIELD(useComputeVariant, kFieldPublic)
    VORPEX_FIELD(softening, kFieldPublic)
    VORPEX_FIELD(singleChannel, kFieldPublic)
    VORPEX_FIELD(channelWeights, kFieldPublic)
    VORPEX_FIELD(channelTiling, kFieldPublic)
    VORPEX_FIELD(singleChannelTiling, kFieldPublic)
    VORPEX_FIELD(grainFilter, kFieldPublic)
    VORPEX_FIELD(grainTexture, kFieldPublic)
    VORPEX_FIELD(grainShader, kFieldPublic)
    VORPEX_FIELD(grainMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(computeGrainShader, kFieldPublic)
    VORPEX_FIELD(computeGrainMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::NoiseScratchesEffect, "Game", "NoiseScratchesEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Noise/Noise and Scratches"))
    VORPEX_FIELD(monoGrain, kFieldPublic)
    VORPEX_FIELD(baseOnly, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(grainAmountMin, kFieldPublic)
    VORPEX_FIELD(grainAmountMax, kFieldPublic)
    VORPEX_FIELD(grainScale, kFieldPublic)
    VORPEX_FIELD(scratchAmountMin, kFieldPublic)
    VORPEX_FIELD(scratchAmountMax, kFieldPublic)
    VORPEX_FIELD(scratchRate, kFieldPublic)
    VORPEX_FIELD(scratchWobble, kFieldPublic)
    VORPEX_FIELD(grainTexture, kFieldPublic)
    VORPEX_FIELD(scratchTexture, kFieldPublic)
    VORPEX_FIELD(baseShader, kFieldPublic)
    VORPEX_FIELD(colourShader, kFieldPublic)
    VORPEX_FIELD(baseMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(colourMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(scratchTimeLeft, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(scratchOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(warnedMissingTexture, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
