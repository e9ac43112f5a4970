// Global fog: the frustum's corners and the scene's fog settings turned into
// the fog shader's parameters, then one quad over the frame.

#include "Game/Presentation/ImageEffects/GlobalFogEffect.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Lighting/RenderSettings.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::Vector3;
using NuvraEngine::Vector4;

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
// The exponential fog curves are rewritten for a base-2 power: exp(-x) equals 2^(-x / ln 2), and
// exp(-x * x) equals 2^(-(x / sqrt(ln 2))^2). These are the two factors, 1 / ln 2 and its square
// root.
constexpr float kInverseLn2 = 1.442695f;
constexpr float kSqrtInverseLn2 = 1.2011224f;
// A start-to-end range no wider than this counts as empty, which keeps the division in
// OnRenderImage finite.
constexpr float kSmallestFogRange = 0.0001f;
constexpr int32_t kLinearFog = 1;

// Pass indices into the fog shader; the values have to follow the order of its passes.
enum FogPass : int32_t
{
    kDistanceAndHeight = 0,
    kDistanceOnly = 1,
    kHeightOnly = 2,
};

// The fog shader's parameter IDs, looked up once.
struct FogParameters
{
    int32_t frustumCorners, cameraPosition, heightParameters, distanceParameters, sceneFogParameters,
        sceneFogMode, mainTexture;
};

// The static is filled on the first call only, so the name lookups and the managed strings they
// need are not repeated every frame.
const FogParameters& Parameters()
{
    static const FogParameters ids = []
    {
        const auto id = [](const char* name)
        { return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name)); };
        // Filled by position, and the members are all int32_t, so a name out of step with the
        // struct's order would still compile and send values to the wrong parameter.
        return FogParameters{id("_FrustumCorners"), id("_CameraPosition"), id("_HeightFog"),
                             id("_DistanceFog"),    id("_SceneFog"),       id("_SceneFogKind"),
                             id("_MainTex")};
    }();
    return ids;
}

Vector4 Row(Vector3 corner)
{
    return Vector4(corner.x, corner.y, corner.z, 0.0f);
}
} // namespace

void GlobalFogEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    distanceFogOn = true;
    radialDistance = false;
    heightFogOn = true;
    fogHeight = 1.0f;
    heightFade = 2.0f;
    fogStartOffset = 0.0f;
}

// Called at the start of each OnRenderImage, with the current material handed back in so that
// AcquireMaterial can work from it.
bool GlobalFogEffect::PrepareResources()
{
    VerifySupport(true);
    fogMaterial = AcquireMaterial(fogPassShader, fogMaterial);
    return FinishPrepare();
}

void GlobalFogEffect::OnRenderImage(NuvraEngine::RenderTexture* source,
                                    NuvraEngine::RenderTexture* destination)
{
    // With both kinds of fog off there is no pass to choose, but the destination still has to
    // receive the frame, so it is copied unchanged.
    if (!PrepareResources() || (!distanceFogOn && !heightFogOn))
    {
        NuvraEngine::Graphics::Blit(source, destination);
        return;
    }
    NuvraEngine::Camera* camera = GetComponent<NuvraEngine::Camera>();
    NuvraEngine::Transform* transform = camera->get_transform();
    const float nearPlane = camera->get_nearClipPlane();
    const float farPlane = camera->get_farClipPlane();
    const float aspect = camera->get_aspect();
    // Tangent of half the vertical field of view: 60 degrees gives tan(30), about 0.577.
    const float tangent = std::tan(camera->get_fieldOfView() * 0.5f * kDegreesToRadians);
    // These three vectors run from the camera to the near plane's centre, and from there to its
    // right and top edges. Their sums and differences give the four near corners.
    const Vector3 forward = transform->get_forward() * nearPlane;
    const Vector3 toRight = transform->get_right() * nearPlane * tangent * aspect;
    const Vector3 toTop = transform->get_up() * nearPlane * tangent;

    Vector3 topLeft = forward - toRight + toTop;
    // Length of the ray to a far-plane corner, taken before topLeft is normalized below. The view
    // is symmetrical, so one length fits all four corners. With near 0.3, far 1000, a 90 degree
    // view and aspect 1, the near corner is 0.52 away and the scale is about 1732.
    const float scale = topLeft.get_magnitude() * farPlane / nearPlane;
    topLeft = topLeft.get_normalized() * scale;
    const Vector3 topRight = (forward + toRight + toTop).get_normalized() * scale;
    const Vector3 bottomRight = (forward + toRight - toTop).get_normalized() * scale;
    const Vector3 bottomLeft = (forward - toRight - toTop).get_normalized() * scale;
    // Row order is top left, top right, bottom right, bottom left. FrustumQuadBlit writes these
    // row numbers into its vertices, so the two must change together.
    NuvraEngine::Matrix4x4 corners = NuvraEngine::Matrix4x4::get_identity();
    corners.SetRow(0, Row(topLeft));
    corners.SetRow(1, Row(topRight));
    corners.SetRow(2, Row(bottomRight));
    corners.SetRow(3, Row(bottomLeft));

    const Vector3 position = transform->get_position();
    // Signed height of the camera over the fog's top. With the top at 1, a camera at 3 gives 2 and
    // a flag of 0; a camera at exactly 1 gives 0 and a flag of 1.
    const float aboveFog = position.y - fogHeight;
    const float belowFog = aboveFog <= 0.0f ? 1.0f : 0.0f;
    const FogParameters& ids = Parameters();
    fogMaterial->SetMatrix(ids.frustumCorners, corners);
    fogMaterial->SetVector(ids.cameraPosition, Vector4(position.x, position.y, position.z, 0.0f));
    fogMaterial->SetVector(ids.heightParameters, Vector4(fogHeight, aboveFog, belowFog, heightFade * 0.5f));
    // Negative offsets count as zero, so the setting can only move the fog away: 5 is sent as -5,
    // and -5 as 0.
    fogMaterial->SetVector(ids.distanceParameters,
                           Vector4(-std::max(fogStartOffset, 0.0f), 0.0f, 0.0f, 0.0f));

    // The scene's fog is read anew each frame, so changes to it show in the next frame drawn.
    const int32_t mode = NuvraEngine::RenderSettings::get_fogMode();
    const float density = NuvraEngine::RenderSettings::get_fogDensity();
    const float start = NuvraEngine::RenderSettings::get_fogStartDistance();
    const float end = NuvraEngine::RenderSettings::get_fogEndDistance();
    const bool linear = mode == kLinearFog;
    // Outside linear mode the range is zero, which makes the inverse zero too.
    const float range = linear ? end - start : 0.0f;
    const float inverseRange = std::fabs(range) > kSmallestFogRange ? 1.0f / range : 0.0f;
    // x is the density for squared exponential fog and y for plain exponential. z and w are a
    // slope and offset for linear fog, so that distance * z + w equals (end - distance) / range.
    // With start 10 and end 110 they are -0.01 and 1.1, which leaves 0.5 of the scene visible at
    // distance 60.
    fogMaterial->SetVector(ids.sceneFogParameters,
                           Vector4(density * kSqrtInverseLn2, density * kInverseLn2,
                                   linear ? -inverseRange : 0.0f, linear ? end * inverseRange : 0.0f));
    fogMaterial->SetVector(ids.sceneFogMode,
                           Vector4(static_cast<float>(mode), radialDistance ? 1.0f : 0.0f, 0.0f, 0.0f));

    // Both switches being off was handled at the top, so the last case can only mean height fog
    // alone.
    const int32_t pass = distanceFogOn && heightFogOn ? kDistanceAndHeight
                         : distanceFogOn              ? kDistanceOnly
                                                      : kHeightOnly;
    FrustumQuadBlit(source, destination, fogMaterial, pass);
}

// Draws the quad by hand rather than with Graphics::Blit, because each vertex must carry a
// corner's row number. The caller sets the fog parameters on the material first; only the main
// texture is set here.
void GlobalFogEffect::FrustumQuadBlit(NuvraEngine::Texture* source, NuvraEngine::RenderTexture* dest,
                                      NuvraEngine::Material* material, int32_t pass)
{
    using NuvraEngine::GL;
    NuvraEngine::RenderTexture::set_active(dest);
    material->SetTexture(Parameters().mainTexture, source);
    // The orthographic matrix maps 0 to 1 onto the whole target. Push and pop keep it from
    // affecting whatever is drawn next.
    GL::PushMatrix();
    GL::LoadOrtho();
    material->SetPass(pass);
    GL::Begin(GL::QUADS);
    // The z of each vertex is its corner's row of the frustum matrix.
    GL::MultiTexCoord2(0, 0.0f, 0.0f);
    // The quad runs from the bottom left to the bottom right, top right and top left, hence rows
    // 3, 2, 1 and 0.
    GL::Vertex3(0.0f, 0.0f, 3.0f);
    GL::MultiTexCoord2(0, 1.0f, 0.0f);
    GL::Vertex3(1.0f, 0.0f, 2.0f);
    GL::MultiTexCoord2(0, 1.0f, 1.0f);
    GL::Vertex3(1.0f, 1.0f, 1.0f);
    GL::MultiTexCoord2(0, 0.0f, 1.0f);
    GL::Vertex3(0.0f, 1.0f, 0.0f);
    GL::End();
    GL::PopMatrix();
}

// The indices must match those in SetSetting, or a preset read from one and written to the other
// would mix up its values. Other indices go to ImageEffect.
float GlobalFogEffect::GetSetting(int32_t index)
{
    switch (index)
    {
    case 0:
        return fogHeight;
    case 1:
        return heightFade;
    case 2:
        return fogStartOffset;
    default:
        return ImageEffect::GetSetting(index);
    }
}

// Values are stored as given; a negative fogStartOffset is limited only when OnRenderImage uses
// it.
void GlobalFogEffect::SetSetting(int32_t index, float value)
{
    switch (index)
    {
    case 0:
        fogHeight = value;
        break;
    case 1:
        heightFade = value;
        break;
    case 2:
        fogStartOffset = value;
        break;
    default:
        ImageEffect::SetSetting(index, value);
        break;
    }
}

bool GlobalFogEffect::GetSwitch(int32_t index)
{
    switch (index)
    {
    case 0:
        return distanceFogOn;
    case 1:
        return radialDistance;
    case 2:
        return heightFogOn;
    default:
        return ImageEffect::GetSwitch(index);
    }
}

// Turning off both 0 and 2 reduces the effect to a plain copy. Switch 1 only changes how distance
// is measured, so it adds no fog alone.
void GlobalFogEffect::SetSwitch(int32_t index, bool value)
{
    switch (index)
    {
    case 0:
        distanceFogOn = value;
        break;
    case 1:
        radialDistance = value;
        break;
    case 2:
        heightFogOn = value;
        break;
    default:
        ImageEffect::SetSwitch(index, value);
        break;
    }
}
} // namespace Game

// The range on heightFade applies to the inspector; SetSetting does not enforce it. The material
// is left out of serialization because PrepareResources acquires it again.
VORPEX_BEGIN_CLASS(Game::GlobalFogEffect, "Game", "GlobalFogEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Rendering/Global Fog"))
    VORPEX_FIELD(distanceFogOn, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorTooltipAttribute,
                           Nuvra::Vorpex::NewString("Apply distance-based fog?"))
    VORPEX_FIELD(radialDistance, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(
        NuvraEngine::InspectorTooltipAttribute,
        Nuvra::Vorpex::NewString("Distance fog is based on radial distance from camera when checked"))
    VORPEX_FIELD(heightFogOn, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorTooltipAttribute,
                           Nuvra::Vorpex::NewString("Apply height-based fog?"))
    VORPEX_FIELD(fogHeight, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorTooltipAttribute,
                           Nuvra::Vorpex::NewString("Fog top Y coordinate"))
    VORPEX_FIELD(heightFade, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.001f, 10.0f)
    VORPEX_FIELD(fogStartOffset, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorTooltipAttribute,
                           Nuvra::Vorpex::NewString("Push fog away from the camera by this amount"))
    VORPEX_FIELD(fogPassShader, kFieldPublic)
    VORPEX_FIELD(fogMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("OnRenderImage", &Self::OnRenderImage, kMethodPublic, NuvraEngine::ImageEffectOpaque)
VORPEX_END_CLASS()
