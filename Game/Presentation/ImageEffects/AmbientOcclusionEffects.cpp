// Screen-space obscurance from the depth texture and occlusion from the
// depth-and-normals texture.

#include "Game/Presentation/ImageEffects/AmbientOcclusionEffects.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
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
// Pi divided by 180: the camera gives its field of view in degrees and std::tan takes radians, so
// 60 degrees becomes about 1.0472.
constexpr float kDegreesToRadians = 0.017453292f;
// Start compares the material's pass count with this for equality, so a shader that gains or loses
// a pass switches the component off until this number follows it.
constexpr int32_t kOcclusionPasses = 5;
// Held as an integer because OnEnable ORs it into the camera's current mode.
constexpr int32_t kDepthNormalsBit = static_cast<int32_t>(NuvraEngine::DepthTextureMode::DepthNormals);

// Obscurance passes.
constexpr int32_t kObscure = 0;
constexpr int32_t kObscuranceBlur = 1;
constexpr int32_t kObscuranceComposite = 2;
// These indices are the shader's own pass order and skip 3, so they must not be renumbered to run
// on from the composite.
constexpr int32_t kObscuranceUpsample = 4;
// Occlusion passes after the three sample counts.
constexpr int32_t kOcclusionBlur = 3;
constexpr int32_t kOcclusionComposite = 4;

// Filled by position in Parameters, so the order here and the order of the names there must change
// together; a swap would still compile and send values to the wrong shader property.
struct OcclusionParameters
{
    int32_t projectionInfo, inverseProjection, random, radius, radiusSquared, intensity, blurDistance, blurAxis,
        occlusion, farCorner, noiseScale, parameters, blurOffsets;
};

const OcclusionParameters& Parameters()
{
    // The lambda runs once, on the first call, so the names are turned into ids when an effect
    // first needs them and not on each frame.
    static const OcclusionParameters ids = []
    {
        const auto id = [](const char* name)
        { return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name)); };
        // The intensity shares its name with the other effects' single
        // intensity parameters.
        return OcclusionParameters{id("_ProjectionInfo"), id("_InverseProjection"), id("_RandomTex"),
                                   id("_Radius"),         id("_RadiusSquared"),     id("_Intensity"),
                                   id("_BlurDistance"),   id("_BlurAxis"),          id("_OcclusionTex"),
                                   id("_FarCorner"),      id("_NoiseScale"),        id("_OcclusionParams"),
                                   id("_BlurOffsets")};
    }();
    return ids;
}
} // namespace

// --- Obscurance ------------------------------------------------------------

void AmbientObscuranceEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    intensity = 0.5f;
    sampleRadius = 0.2f;
    blurIterations = 1;
    blurStep = 1.25f;
    downsample = 0;
}

// OnRenderImage calls this on every frame. The current material is handed to AcquireMaterial along
// with the shader, and the result replaces it; FinishPrepare's answer decides between the effect
// and a plain copy.
bool AmbientObscuranceEffect::PrepareResources()
{
    VerifySupport(true);
    obscuranceMaterial = AcquireMaterial(obscuranceShader, obscuranceMaterial);
    return FinishPrepare();
}

void AmbientObscuranceEffect::OnDisable()
{
    if (Object::op_Implicit(obscuranceMaterial))
        Object::DestroyImmediate(obscuranceMaterial);
    // Cleared so that the next PrepareResources passes null to AcquireMaterial and not a pointer
    // to the destroyed material.
    obscuranceMaterial = nullptr;
}

// Draws the term, brings it up to full size if needed, blurs it and composites it over the source.
// Through all of this `term` holds the one temporary still owed a release: each step draws from
// the old texture into a new one, releases the old one and moves `term` on.
void AmbientObscuranceEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    const OcclusionParameters& ids = Parameters();
    const NuvraEngine::Matrix4x4 projection = GetComponent<NuvraEngine::Camera>()->get_projectionMatrix();
    const float screenWidth = static_cast<float>(NuvraEngine::Screen::get_width());
    const float screenHeight = static_cast<float>(NuvraEngine::Screen::get_height());
    // The first two components are a scale and the last two an offset that turn a pixel position
    // into a view-space slope. With m20 = 0, column 0 gives 1 / m00 and column screenWidth gives
    // -2 / m00 + 1 / m00 = -1 / m00, the two edges of the view. The size is the screen's, not that
    // of the source texture.
    obscuranceMaterial->SetVector(ids.projectionInfo,
                                  Vector4(-2.0f / (screenWidth * projection.m00), -2.0f / (screenHeight * projection.m11),
                                          (1.0f - projection.m20) / projection.m00,
                                          (1.0f + projection.m21) / projection.m11));
    obscuranceMaterial->SetMatrix(ids.inverseProjection, projection.get_inverse());
    obscuranceMaterial->SetTexture(ids.random, jitterTexture);
    obscuranceMaterial->SetFloat(ids.radius, sampleRadius);
    obscuranceMaterial->SetFloat(ids.radiusSquared, sampleRadius * sampleRadius);
    obscuranceMaterial->SetFloat(ids.intensity, intensity);
    obscuranceMaterial->SetFloat(ids.blurDistance, blurStep);

    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    // The shift is the inspector's 0..1; outside it the term would vanish.
    const int32_t shift = std::clamp(downsample, 0, 1);
    // A 1920x1080 source with shift 1 gives a 960x540 term; an odd size rounds down.
    RenderTexture* term = RenderTexture::GetTemporary(width >> shift, height >> shift);
    Graphics::Blit(source, term, obscuranceMaterial, kObscure);
    // Upsampling comes before the blur because the blur loop allocates its targets at full size;
    // after this block the term is full size whichever way it was drawn.
    if (shift >= 1)
    {
        RenderTexture* upsampled = RenderTexture::GetTemporary(width, height);
        Graphics::Blit(term, upsampled, obscuranceMaterial, kObscuranceUpsample);
        RenderTexture::ReleaseTemporary(term);
        term = upsampled;
    }
    // Each iteration is one horizontal and one vertical pass, so the result is back in `term` when
    // it ends. A count of zero or less skips the loop and the unblurred term is composited.
    for (int32_t iteration = 0; iteration < blurIterations; ++iteration)
    {
        obscuranceMaterial->SetVector(ids.blurAxis, Vector4(1.0f, 0.0f, 0.0f, 0.0f));
        RenderTexture* across = RenderTexture::GetTemporary(width, height);
        Graphics::Blit(term, across, obscuranceMaterial, kObscuranceBlur);
        // Released only after the blit that reads it; `term` is then free to take the target of
        // the vertical pass.
        RenderTexture::ReleaseTemporary(term);
        obscuranceMaterial->SetVector(ids.blurAxis, Vector4(0.0f, 1.0f, 0.0f, 0.0f));
        term = RenderTexture::GetTemporary(width, height);
        Graphics::Blit(across, term, obscuranceMaterial, kObscuranceBlur);
        RenderTexture::ReleaseTemporary(across);
    }
    // The composite takes the frame as its blit source, so the term has to reach the shader as a
    // named texture, and it can be released only after that blit.
    obscuranceMaterial->SetTexture(ids.occlusion, term);
    Graphics::Blit(source, destination, obscuranceMaterial, kObscuranceComposite);
    RenderTexture::ReleaseTemporary(term);
}

// --- Occlusion -------------------------------------------------------------

void AmbientOcclusionEffect::ManagedConstructor()
{
    ImageEffect::ManagedConstructor();
    sampleRadius = 0.4f;
    sampleQuality = 1;
    // `strength` is the field inherited from ImageEffect, so whatever drives the layer's strength
    // drives the occlusion's intensity too.
    strength = 1.5f;
    blurWidth = 2;
    downsampleDivisor = 2;
    attenuation = 1.0f;
    minDepth = 0.01f;
    // Stays false until Start has passed its checks; OnRenderImage refuses to draw before that.
    supported = false;
}

// Returns null for a missing shader, so callers must test the result or the shader. The material
// is flagged as hidden and unsaved, which leaves its lifetime to this component: OnDisable
// destroys it.
Material* AmbientOcclusionEffect::CreateMaterial(Shader* shader)
{
    if (!Object::op_Implicit(shader))
        return nullptr;
    Material* material = Material::New(shader);
    material->set_hideFlags(NuvraEngine::HideFlags::HideAndDontSave);
    return material;
}

// Takes the pointer by value, so the caller's field keeps its old value; later code has to test
// that field with op_Implicit and not compare it with nullptr.
void AmbientOcclusionEffect::DestroyMaterial(Material* material)
{
    if (Object::op_Implicit(material))
        Object::DestroyImmediate(material);
}

// May be called repeatedly: it does nothing while a live material exists, or when the shader is
// missing or unsupported. Start calls it first, and OnRenderImage calls it again on each frame so
// that a material destroyed by OnDisable is rebuilt after the component is switched back on.
void AmbientOcclusionEffect::CreateMaterials()
{
    if (Object::op_Implicit(occlusionMaterial) || !Object::op_Implicit(occlusionShader) ||
        !occlusionShader->get_isSupported())
        return;
    occlusionMaterial = CreateMaterial(occlusionShader);
    // Bound once when the material is made, whereas the obscurance effect binds its jitter texture
    // on each frame.
    occlusionMaterial->SetTexture(Parameters().random, jitterTexture);
}

// Decides whether the effect may run: first the platform's image effects and depth textures, then
// the material and its passes. Either failure clears `supported` and disables the component.
void AmbientOcclusionEffect::Start()
{
    if (!NuvraEngine::SystemInfo::get_supportsImageEffects() ||
        !NuvraEngine::SystemInfo::SupportsRenderTextureFormat(NuvraEngine::RenderTextureFormat::Depth))
    {
        supported = false;
        set_enabled(false);
        return;
    }
    // A missing shader leaves no material: the check below switches the
    // component off rather than failing on the shader.
    CreateMaterials();
    // The existence test must stay first: it short-circuits, so the pass count is never asked of a
    // missing material.
    if (!Object::op_Implicit(occlusionMaterial) || occlusionMaterial->get_passCount() != kOcclusionPasses)
    {
        supported = false;
        set_enabled(false);
        return;
    }
    supported = true;
}

// Asks the camera for the depth-and-normals texture that the occlusion passes sample. The bit is
// ORed in, so depth modes requested by other effects on the same camera survive.
void AmbientOcclusionEffect::OnEnable()
{
    NuvraEngine::Camera* camera = GetComponent<NuvraEngine::Camera>();
    if (!Object::op_Implicit(camera))
        return;
    const int32_t mode = static_cast<int32_t>(camera->get_depthTextureMode());
    camera->set_depthTextureMode(static_cast<NuvraEngine::DepthTextureMode>(mode | kDepthNormalsBit));
}

void AmbientOcclusionEffect::OnDisable()
{
    DestroyMaterial(occlusionMaterial);
}

void AmbientOcclusionEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!supported || !Object::op_Implicit(occlusionShader) || !occlusionShader->get_isSupported())
    {
        set_enabled(false);
        return;
    }
    CreateMaterials();
    // The limits are written back to the fields, so GetSetting afterwards returns the clamped
    // values. They also protect the arithmetic below: the divisor is at least 1 and the
    // attenuation at least 0.2, so neither division meets a zero. A preset divisor of 0, for
    // instance, becomes 1 and the term is drawn at full size.
    downsampleDivisor = std::clamp(downsampleDivisor, 1, 6);
    sampleRadius = std::clamp(sampleRadius, 0.05f, 1.0f);
    minDepth = std::clamp(minDepth, 0.00001f, 0.5f);
    strength = std::clamp(strength, 0.5f, 4.0f);
    attenuation = std::clamp(attenuation, 0.2f, 2.0f);
    blurWidth = std::clamp(blurWidth, 0, 4);

    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    RenderTexture* term = RenderTexture::GetTemporary(width / downsampleDivisor, height / downsampleDivisor, 0);
    NuvraEngine::Camera* camera = GetComponent<NuvraEngine::Camera>();
    const float farPlane = camera->get_farClipPlane();
    // Half the height of the far plane, from which the aspect gives half the width. With a 60
    // degree field of view and a far plane at 1000, y = tan(30 degrees) * 1000, about 577, and at
    // 16:9 x is about 1026; together with the distance they form the view-space far corner.
    const float y = std::tan(camera->get_fieldOfView() * kDegreesToRadians * 0.5f) * farPlane;
    const float x = y * camera->get_aspect();
    const OcclusionParameters& ids = Parameters();
    occlusionMaterial->SetVector(ids.farCorner, Vector4(x, y, farPlane, 0.0f));
    // A size of 1 stands in when no jitter texture is assigned, which avoids both reading its size
    // and dividing by zero.
    float noiseWidth = 1.0f, noiseHeight = 1.0f;
    if (Object::op_Implicit(jitterTexture))
    {
        noiseWidth = static_cast<float>(jitterTexture->get_width());
        noiseHeight = static_cast<float>(jitterTexture->get_height());
    }
    // How many times the jitter texture repeats across the term: a 960x540 term and a 64x64
    // texture give 15 and 8.4375. It uses the term's size, so it follows the downsample divisor.
    occlusionMaterial->SetVector(ids.noiseScale, Vector4(static_cast<float>(term->get_width()) / noiseWidth,
                                                         static_cast<float>(term->get_height()) / noiseHeight,
                                                         0.0f, 0.0f));
    // Attenuation goes in as its reciprocal: the clamped range 0.2 to 2 reaches the shader as 5
    // down to 0.5.
    occlusionMaterial->SetVector(ids.parameters, Vector4(sampleRadius, minDepth, 1.0f / attenuation, strength));

    // The quality picks one of the three sample-count passes.
    const int32_t quality = std::clamp(sampleQuality, 0, 2);
    const bool doBlur = blurWidth > 0;
    // The occlusion pass gets the frame as its blit source only when no blur follows; with a blur
    // the source is null.
    Graphics::Blit(doBlur ? nullptr : source, term, occlusionMaterial, quality);
    if (doBlur)
    {
        // The blur targets are full size, so the horizontal pass also scales the downsampled term
        // up, for example from 960x540 to 1920x1080.
        RenderTexture* across = RenderTexture::GetTemporary(width, height, 0);
        // The offset is in texture coordinates of the full-size frame: a blur width of 2 at 1920
        // pixels gives 2 / 1920, about 0.00104, a step of two texels.
        occlusionMaterial->SetVector(ids.blurOffsets,
                                     Vector4(static_cast<float>(blurWidth) / static_cast<float>(width), 0.0f, 0.0f, 0.0f));
        occlusionMaterial->SetTexture(ids.occlusion, term);
        Graphics::Blit(nullptr, across, occlusionMaterial, kOcclusionBlur);
        RenderTexture::ReleaseTemporary(term);
        RenderTexture* down = RenderTexture::GetTemporary(width, height, 0);
        occlusionMaterial->SetVector(ids.blurOffsets, Vector4(0.0f, static_cast<float>(blurWidth) /
                                                                        static_cast<float>(height),
                                                              0.0f, 0.0f));
        // The blur input must be rebound to the horizontal result here; the texture left bound was
        // the first term, which has already been released.
        occlusionMaterial->SetTexture(ids.occlusion, across);
        Graphics::Blit(source, down, occlusionMaterial, kOcclusionBlur);
        RenderTexture::ReleaseTemporary(across);
        // Hands the blurred texture to `term`, so the composite and the final release below serve
        // both the blurred and the unblurred path.
        term = down;
    }
    occlusionMaterial->SetTexture(ids.occlusion, term);
    Graphics::Blit(source, destination, occlusionMaterial, kOcclusionComposite);
    RenderTexture::ReleaseTemporary(term);
}

// The order is the mapping from preset index to field: 0 is sampleRadius, 1 strength, up to 5 for
// minDepth. Reordering it would load existing presets into the wrong fields. sampleQuality is not
// in the list, so presets leave it alone. The pointers lead into this component, and the list is
// rebuilt for each call.
PresetFields AmbientOcclusionEffect::Fields()
{
    return PresetFields{&sampleRadius, &strength, &blurWidth, &downsampleDivisor, &attenuation, &minDepth};
}

// Index 1 reads `strength` here; index 6 matches no field and goes on to the base class's generic
// list, which gives 0 past its end.
float AmbientOcclusionEffect::GetSetting(int32_t index)
{
    float value = 0.0f;
    return Fields().Get(index, value) ? value : ImageEffect::GetSetting(index);
}

// Applies no limits of its own: an out-of-range value stays in the field until the next drawn
// frame clamps it.
void AmbientOcclusionEffect::SetSetting(int32_t index, float value)
{
    if (!Fields().Set(index, value))
        ImageEffect::SetSetting(index, value);
}
} // namespace Game

// The inspector ranges bound only what is entered there, not what code assigns, so OnRenderImage
// still clamps `downsample` itself. The material is left out of serialization because
// PrepareResources obtains it again from the serialized shader.
VORPEX_BEGIN_CLASS(Game::AmbientObscuranceEffect, "Game", "AmbientObscuranceEffect",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Rendering/Screen Space Ambient Obscurance"))
    VORPEX_FIELD(intensity, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 3.0f)
    VORPEX_FIELD(sampleRadius, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.1f, 3.0f)
    VORPEX_FIELD(blurIterations, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 3.0f)
    VORPEX_FIELD(blurStep, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 5.0f)
    VORPEX_FIELD(downsample, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 1.0f)
    VORPEX_FIELD(jitterTexture, kFieldPublic)
    VORPEX_FIELD(obscuranceShader, kFieldPublic)
    VORPEX_FIELD(obscuranceMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD_EX("OnRenderImage", &Self::OnRenderImage, kMethodPublic, NuvraEngine::ImageEffectOpaque)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AmbientOcclusionEffect, "Game", "AmbientOcclusionEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Rendering/Screen Space Ambient Occlusion"))
    VORPEX_FIELD(sampleRadius, kFieldPublic)
    VORPEX_FIELD(sampleQuality, kFieldPublic)
    VORPEX_FIELD(blurWidth, kFieldPublic)
    VORPEX_FIELD(downsampleDivisor, kFieldPublic)
    VORPEX_FIELD(attenuation, kFieldPublic)
    VORPEX_FIELD(minDepth, kFieldPublic)
    VORPEX_FIELD(occlusionShader, kFieldPublic)
    VORPEX_FIELD(occlusionMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(jitterTexture, kFieldPublic)
    VORPEX_FIELD(supported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD_EX("OnRenderImage", &Self::OnRenderImage, kMethodPublic, NuvraEngine::ImageEffectOpaque)
VORPEX_END_CLASS()
