// Camera motion blur: the previous frame's matrices and pose, the velocity
// and tile buffers, and the final pass of the chosen kind.

#include "Game/Presentation/ImageEffects/CameraMotionBlurEffect.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
using NuvraEngine::Graphics;
using NuvraEngine::Matrix4x4;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector3;
using NuvraEngine::Vector4;

namespace
{
// Blurs the frame along the motion of the camera since the last stored frame. OnRenderImage
// derives the current view-projection matrix, compares it with the stored one and, for filter
// kinds other than 0, writes a velocity buffer that selected layers can draw over. The tiled kinds
// reduce that buffer to tiles, then to neighbourhoods, before the final pass; kind 0 instead packs
// the change of pose into one vector. The stored matrix and pose must be replaced only after the
// current frame has used them, and at most once per frame count outside preview. PrepareResources
// runs first on each image, and a failure there leaves a plain copy.
constexpr int32_t kTwoChannelHalf = 13;
constexpr int32_t kPoint = 0;
constexpr int32_t kBilinear = 1;
constexpr int32_t kClamp = 1;
// Lower bound for velocityParamC in both tiled branches; a setting of 0 reaches the shader as
// 0.00025.
constexpr float kSmallestVelocityParamC = 0.00025f;
// Scales the preview offset before it becomes a translation: an offset of 3 on an axis moves the
// view by about 1 unit.
constexpr float kPreviewOffsetShare = 0.3333f;
constexpr const char* kLayerCameraPrefix = "MotionBlur LayerCamera for ";
constexpr const char* kLayerCameraSuffix = "";

// These values go straight to Blit as pass indices of motionMaterial, so they must follow the
// order of the passes in its shader.
enum MotionPass : int32_t
{
    kVelocityPass = 0,
    kDebugPass = 1,
    kTileMaxPass = 2,
    kNeighbourMaxPass = 3,
    kReconstructPass = 4,
    kPerPixelPass = 5,
    kCameraVectorPass = 6,
    kReconstructAltPass = 7,
};

// Pass indices of computeMaterial. They overlap with MotionPass, where 0 is the velocity pass
// rather than the tile maximum, so the two sets must not be swapped between materials.
enum ComputePass : int32_t
{
    kComputeTileMax = 0,
    kComputeNeighbourMax = 1,
    kComputeReconstruct = 2,
};

// Parameters fills this by position. All members are plain integers, so a changed order here
// without the same change there would compile and send values to the wrong shader properties.
struct MotionParameters
{
    int32_t inverseViewProjection, previousViewProjection, previousFromCurrent, maxVelocity, maxRadius, paramA,
        paramB, paramD, pattern, velocity, neighbourMax, tileMax, blurDirection, debugScale, paramC;
};

const MotionParameters& Parameters()
{
    // The names are looked up once, on the first call, and the ids are reused for later frames.
    static const MotionParameters ids = []
    {
        const auto id = [](const char* name)
        { return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name)); };
        return MotionParameters{id("_InvViewProj"),     id("_PrevViewProj"),   id("_ToPrevViewProjCombined"),
                                id("_MaxVelocity"),     id("_MaxRadiusOrKInPaper"), id("_VelocityParamA"),
                                id("_VelocityParamB"),  id("_VelocityParamD"), id("_NoiseTex"),
                                id("_VelTex"),          id("_NeighbourMaxTex"), id("_TileTexDebug"),
                                id("_BlurDirectionPacked"), id("_DisplayVelocityScale"), id("_VelocityParamC")};
    }();
    return ids;
}

void SetTiledParameters(NuvraEngine::Material* material, float paramC)
{
    material->SetFloat(Parameters().paramC, std::max(kSmallestVelocityParamC, paramC));
}
} // namespace

void CameraMotionBlurEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    // 0 blurs from a single camera vector, 2 and 4 use tiles with different reconstruct passes,
    // and 3 uses the compute material or falls back to the pass of 2. Other values, such as 1,
    // take the per-pixel pass.
    filterKind = 2;
    previewMode = false;
    previewOffsetScale = Vector3(1.0f, 1.0f, 1.0f);
    translationWeight = 0.0f;
    rotationWeight = 1.0f;
    maxBlurVelocity = 8.0f;
    velocityParamA = 0.1f;
    velocityParamB = 0.375f;
    velocityParamC = 0.005f;
    velocityDivider = 1;
    overrideLayers = NuvraEngine::LayerMask(0);
    velocityParamD = 0.05f;
    debugVelocity = false;
    debugVelocityScale = 1.0f;
    currentViewProjection = Matrix4x4::get_identity();
    previousViewProjection = Matrix4x4::get_identity();
    storedFrame = 0;
    wasActive = false;
    previousForward = Vector3(0.0f, 0.0f, 1.0f);
    previousUp = Vector3(0.0f, 1.0f, 0.0f);
    previousPosition = Vector3(0.0f, 0.0f, 0.0f);
}

// Also called for each rendered image, so a change of filterKind takes effect on the next one.
bool CameraMotionBlurEffect::PrepareResources()
{
    VerifySupport(true, true);
    motionMaterial = AcquireMaterial(motionShader, motionMaterial);
    // When this is skipped and no compute material was made earlier, the pointer stays null, which
    // OnRenderImage reads as the signal to fall back for kind 3.
    if (computeSupported && filterKind == 3)
    {
        computeMaterial = AcquireMaterial(computeMotionShader, computeMaterial);
    }
    return FinishPrepare();
}

void CameraMotionBlurEffect::Start()
{
    PrepareResources();
    if (effectCamera == nullptr)
    {
        effectCamera = GetComponent<NuvraEngine::Camera>();
    }
    wasActive = get_gameObject()->get_activeInHierarchy();
    // Must come before StorePreviousFrame, which copies the matrix computed here.
    ComputeViewProjection();
    StorePreviousFrame();
    // Makes the first rendered image count as a fresh activation, so it stores its own pose as the
    // previous one and does not blur from wherever the camera stood at Start.
    wasActive = false;
}

void CameraMotionBlurEffect::OnEnable()
{
    ScreenEffect::OnEnable();
    if (effectCamera == nullptr)
    {
        effectCamera = GetComponent<NuvraEngine::Camera>();
    }
    // The depth bit is added to the existing mode so that other modes already requested on this
    // camera survive.
    effectCamera->set_depthTextureMode(static_cast<NuvraEngine::DepthTextureMode>(
        static_cast<int32_t>(effectCamera->get_depthTextureMode()) |
        static_cast<int32_t>(NuvraEngine::DepthTextureMode::Depth)));
}

void CameraMotionBlurEffect::OnDisable()
{
    // Pointers to the fields themselves let one loop both destroy the object and clear the member.
    // The casts need Object to be the first base of each of these types.
    for (Object** held : {reinterpret_cast<Object**>(&motionMaterial), reinterpret_cast<Object**>(&computeMaterial),
                          reinterpret_cast<Object**>(&layerCameraObject)})
    {
        if (*held != nullptr)
        {
            // Clearing the pointer lets PrepareResources and GetLayerCamera make or find the
            // object again after the effect is re-enabled.
            Object::DestroyImmediate(*held);
            *held = nullptr;
        }
    }
}

// Preview mode builds its matrix with the same projection call and flag; keep the two alike, or
// the difference between them would show up as motion.
void CameraMotionBlurEffect::ComputeViewProjection()
{
    const Matrix4x4 projection = NuvraEngine::GL::GetGPUProjectionMatrix(effectCamera->get_projectionMatrix(), true);
    currentViewProjection = projection * effectCamera->get_worldToCameraMatrix();
}

// Saves the last computed matrix along with the live transform, so ComputeViewProjection must have
// run for the same pose or the two would describe different moments.
void CameraMotionBlurEffect::StorePreviousFrame()
{
    previousViewProjection = currentViewProjection;
    NuvraEngine::Transform* transform = get_transform();
    previousForward = transform->get_forward();
    previousUp = transform->get_up();
    previousPosition = transform->get_position();
}

// Moves the stored position three quarters of the way to the current one, which shortens the
// translation seen by kind 0. From (4,0,0) towards (8,0,0) it lands on (7,0,0), leaving 1 unit of
// the 4.
void CameraMotionBlurEffect::SmoothPreviousPosition()
{
    previousPosition = Vector3::Slerp(previousPosition, get_transform()->get_position(), 0.75f);
}

// Rounds up so that a partial tile at the edge is still covered: 1366 by 8 gives 1373 / 8 = 171.
// It expects x not negative and d above zero.
int32_t CameraMotionBlurEffect::CeilDivide(int32_t x, int32_t d)
{
    return (x + d - 1) / d;
}

// Answers a helper camera that matches the effect camera at this moment. The caller sets its
// target and culling mask and renders it by hand.
NuvraEngine::Camera* CameraMotionBlurEffect::GetLayerCamera()
{
    if (layerCameraObject == nullptr)
    {
        const std::string name = std::string(kLayerCameraPrefix) +
                                 Nuvra::Vorpex::StringToUtf8(effectCamera->get_name()).c_str() + kLayerCameraSuffix;
        System::String* managedName = Nuvra::Vorpex::NewString(name.c_str());
        // The object may exist although the field is null, since the field is not serialised.
        // Searching by name first avoids a second helper for the same camera.
        layerCameraObject = NuvraEngine::GameObject::Find(managedName);
        if (layerCameraObject == nullptr)
        {
            layerCameraObject = NuvraEngine::GameObject::New(managedName);
            layerCameraObject->AddComponent<NuvraEngine::Camera>();
        }
    }
    layerCameraObject->set_hideFlags(NuvraEngine::HideFlags::DontSave);
    NuvraEngine::Transform* own = effectCamera->get_transform();
    NuvraEngine::Transform* layer = layerCameraObject->get_transform();
    layer->set_position(own->get_position());
    layer->set_rotation(own->get_rotation());
    layer->set_localScale(own->get_localScale());
    NuvraEngine::Camera* camera = layerCameraObject->GetComponent<NuvraEngine::Camera>();
    camera->CopyFrom(effectCamera);
    // These settings follow CopyFrom so that the copied values cannot replace them. Disabled, the
    // camera draws only when told to, and clearing nothing keeps the velocities already in the
    // target.
    camera->set_enabled(false);
    camera->set_depthTextureMode(NuvraEngine::DepthTextureMode::None);
    camera->set_clearFlags(NuvraEngine::CameraClearFlags::Nothing);
    return camera;
}

void CameraMotionBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    if (effectCamera == nullptr)
    {
        effectCamera = GetComponent<NuvraEngine::Camera>();
    }
    // Done before any pose is compared; the other kinds work from the matrices and do not read
    // previousPosition.
    if (filterKind == 0)
    {
        SmoothPreviousPosition();
    }
    // The velocity needs two channels; where that format is not supported, a four-channel half
    // format takes its place.
    const int32_t format =
        NuvraEngine::SystemInfo::SupportsRenderTextureFormat(static_cast<NuvraEngine::RenderTextureFormat>(
            kTwoChannelHalf))
            ? kTwoChannelHalf
            : static_cast<int32_t>(NuvraEngine::RenderTextureFormat::ARGBHalf);
    // A divider below 1 would divide by zero or give negative sizes.
    const int32_t divider = std::max(velocityDivider, 1);
    RenderTexture* velocity = RenderTexture::GetTemporary(CeilDivide(source->get_width(), divider),
                                                          CeilDivide(source->get_height(), divider), 0, format);
    // The limits are written back to the public field, so a setting lowered to kMaxRadius stays
    // lowered when the kind changes later. The floor of 2 also keeps reach from being zero in the
    // divisions below.
    maxBlurVelocity = std::max(2.0f, maxBlurVelocity);
    // Kind 3 without a compute material is treated as kind 2 from here on, including its radius
    // limit.
    const bool fallback = filterKind == 3 && computeMaterial == nullptr;
    if (filterKind == 2 || filterKind == 4 || fallback)
    {
        maxBlurVelocity = std::min(maxBlurVelocity, kMaxRadius);
    }
    // The fraction is dropped: a maximum of 8.9 gives tiles 8 texels wide.
    const int32_t reach = static_cast<int32_t>(maxBlurVelocity);
    const int32_t tileWidth = CeilDivide(velocity->get_width(), reach);
    const int32_t tileHeight = CeilDivide(velocity->get_height(), reach);
    // The tile count is rounded up and this division down, so the result can be below reach. A
    // width of 1920 with reach 8 gives 240 tiles of 8, but 1366 gives 171 tiles and a size of 7.
    const float tileSize = static_cast<float>(velocity->get_width() / tileWidth);
    RenderTexture* tiles = RenderTexture::GetTemporary(tileWidth, tileHeight, 0, format);
    RenderTexture* neighbours = RenderTexture::GetTemporary(tileWidth, tileHeight, 0, format);
    for (RenderTexture* buffer : {velocity, tiles, neighbours})
    {
        // Point sampling returns stored velocities without mixing neighbours, and clamping keeps
        // lookups beyond an edge from wrapping to the opposite side.
        buffer->set_filterMode(kPoint);
        buffer->set_wrapMode(kClamp);
    }
    if (patternTexture != nullptr)
    {
        patternTexture->set_filterMode(kPoint);
    }
    source->set_wrapMode(kClamp);

    ComputeViewProjection();
    const bool active = get_gameObject()->get_activeInHierarchy();
    // On activation the previous frame is set to the current one, so time spent inactive does not
    // appear as a sudden long blur. It relies on the matrix computed just above.
    if (active && !wasActive)
    {
        StorePreviousFrame();
    }
    wasActive = active;

    const MotionParameters& ids = Parameters();
    const Matrix4x4 inverse = currentViewProjection.get_inverse();
    motionMaterial->SetMatrix(ids.inverseViewProjection, inverse);
    motionMaterial->SetMatrix(ids.previousViewProjection, previousViewProjection);
    // Takes a current clip-space position back to the world and on to where the previous frame
    // showed it. With a still camera the product is the identity, apart from rounding.
    motionMaterial->SetMatrix(ids.previousFromCurrent, previousViewProjection * inverse);
    motionMaterial->SetFloat(ids.maxVelocity, tileSize);
    motionMaterial->SetFloat(ids.maxRadius, tileSize);
    motionMaterial->SetFloat(ids.paramA, velocityParamA);
    motionMaterial->SetFloat(ids.paramB, velocityParamB);
    motionMaterial->SetFloat(ids.paramD, velocityParamD);
    motionMaterial->SetTexture(ids.pattern, patternTexture);
    motionMaterial->SetTexture(ids.velocity, velocity);
    motionMaterial->SetTexture(ids.neighbourMax, neighbours);
    motionMaterial->SetTexture(ids.tileMax, tiles);

    NuvraEngine::Transform* transform = get_transform();
    if (previewMode)
    {
        // Preview imitates motion by shifting the view, so a blur can be seen while the camera
        // stands still.
        const Matrix4x4 offset =
            Matrix4x4::TRS(previewOffsetScale * kPreviewOffsetShare, NuvraEngine::Quaternion::get_identity(),
                           Vector3(1.0f, 1.0f, 1.0f));
        // This replaces the stored matrix, and the two uploads after it overwrite the values set
        // earlier. The real previous frame is not stored while preview is on.
        previousViewProjection = NuvraEngine::GL::GetGPUProjectionMatrix(effectCamera->get_projectionMatrix(), true) *
                                 offset * effectCamera->get_worldToCameraMatrix();
        motionMaterial->SetMatrix(ids.previousViewProjection, previousViewProjection);
        motionMaterial->SetMatrix(ids.previousFromCurrent, previousViewProjection * inverse);
    }

    if (filterKind != 0)
    {
        Graphics::Blit(source, velocity, motionMaterial, kVelocityPass);
        // Objects on these layers draw their own velocities over the camera's, so this must follow
        // the velocity blit. A mask of 0 skips the helper camera.
        if (overrideLayers.get_value() != 0)
        {
            NuvraEngine::Camera* layerCamera = GetLayerCamera();
            if (layerCamera != nullptr && layerReplacementShader != nullptr &&
                layerReplacementShader->get_isSupported())
            {
                layerCamera->set_targetTexture(velocity);
                layerCamera->set_cullingMask(overrideLayers.get_value());
                layerCamera->RenderWithShader(layerReplacementShader, Nuvra::Vorpex::NewString(""));
            }
        }
    }
    else
    {
        const float width = static_cast<float>(source->get_width());
        const float fov = effectCamera->get_fieldOfView();
        Vector4 direction(0.0f, 0.0f, 0.0f, 0.0f);
        if (!previewMode)
        {
            const Vector3 up = transform->get_up();
            const Vector3 forward = transform->get_forward();
            // 1 when the camera is level and 0 when it looks straight up or down. It divides the
            // turn between y and z below.
            const float lookUpDown = Vector3::Dot(up, Vector3::get_up());
            // Previous minus current, so a move forward gives a negative dot product with forward.
            const Vector3 moved = previousPosition - transform->get_position();
            // The angle as a share of the field of view, scaled to the frame width: 6 degrees at a
            // field of 60 and a width of 1920 is 0.1 * 1440 = 144. A level camera puts all of it
            // in y.
            const float turn = Vector3::Angle(forward, previousForward) / fov * (width * 0.75f);
            direction.x = rotationWeight * Vector3::Angle(up, previousUp) / fov * (width * 0.75f);
            direction.y = rotationWeight * lookUpDown * turn;
            direction.z = rotationWeight * (1.0f - lookUpDown) * turn;
            const float epsilon = NuvraEngine::Mathf::Epsilon;
            // Translation adds to the rotation already in x and y, while w holds movement along
            // the view alone. With the default weight of 0 this is skipped.
            if (moved.get_magnitude() > epsilon && translationWeight > epsilon)
            {
                direction.w = translationWeight * Vector3::Dot(forward, moved) * (width * 0.5f);
                direction.x += translationWeight * Vector3::Dot(up, moved) * (width * 0.5f);
                direction.y += translationWeight * Vector3::Dot(transform->get_right(), moved) * (width * 0.5f);
            }
        }
        else
        {
            // The preview offset stands in for measured motion: an offset of (1,1,1) at a field of
            // 60 gives 30 in x, y and w, with z left at 0.
            direction = Vector4(previewOffsetScale.y, previewOffsetScale.x, 0.0f, previewOffsetScale.z) *
                        (0.5f * fov);
        }
        motionMaterial->SetVector(ids.blurDirection, direction);
    }

    // Several images can be rendered under one frame count. Storing for the first alone keeps the
    // later ones from replacing the stored pose again. It comes after the matrices and the
    // direction were derived, since they need the old values.
    if (!previewMode && NuvraEngine::Time::get_frameCount() != storedFrame)
    {
        storedFrame = NuvraEngine::Time::get_frameCount();
        StorePreviousFrame();
    }
    source->set_filterMode(kBilinear);

    if (debugVelocity)
    {
        // The debug view replaces the final image for whichever kind is chosen, and the tile
        // passes are not run.
        motionMaterial->SetFloat(ids.debugScale, debugVelocityScale);
        Graphics::Blit(velocity, destination, motionMaterial, kDebugPass);
    }
    else if (filterKind == 3 && !fallback)
    {
        // Material properties belong to one material, so the values set on motionMaterial have to
        // be given to this one again. The matrices are left out because its passes start from the
        // finished velocity buffer.
        computeMaterial->SetFloat(ids.paramA, velocityParamA);
        computeMaterial->SetFloat(ids.paramB, velocityParamB);
        computeMaterial->SetFloat(ids.paramD, velocityParamD);
        computeMaterial->SetTexture(ids.pattern, patternTexture);
        computeMaterial->SetTexture(ids.velocity, velocity);
        computeMaterial->SetTexture(ids.neighbourMax, neighbours);
        SetTiledParameters(computeMaterial, velocityParamC);
        computeMaterial->SetFloat(ids.maxRadius, tileSize);
        // The order is fixed: tiles are reduced from the velocities, neighbourhoods from the
        // tiles, and the last pass uses the neighbourhood texture bound above.
        Graphics::Blit(velocity, tiles, computeMaterial, kComputeTileMax);
        Graphics::Blit(tiles, neighbours, computeMaterial, kComputeNeighbourMax);
        Graphics::Blit(source, destination, computeMaterial, kComputeReconstruct);
    }
    else if (filterKind == 2 || fallback || filterKind == 4)
    {
        SetTiledParameters(motionMaterial, velocityParamC);
        Graphics::Blit(velocity, tiles, motionMaterial, kTileMaxPass);
        Graphics::Blit(tiles, neighbours, motionMaterial, kNeighbourMaxPass);
        // The fallback from kind 3 lands on the standard reconstruct pass; kind 4 alone selects
        // the alternative.
        Graphics::Blit(source, destination, motionMaterial, filterKind == 4 ? kReconstructAltPass : kReconstructPass);
    }
    else if (filterKind == 0)
    {
        // Works from the packed direction vector; the velocity pass was not run for this kind.
        Graphics::Blit(source, destination, motionMaterial, kCameraVectorPass);
    }
    else
    {
        Graphics::Blit(source, destination, motionMaterial, kPerPixelPass);
    }
    // All three buffers are taken whatever the kind, so they are released here for each branch,
    // after the last blit that can sample them.
    RenderTexture::ReleaseTemporary(velocity);
    RenderTexture::ReleaseTemporary(tiles);
    RenderTexture::ReleaseTemporary(neighbours);
}
} // namespace Game

// The helper object, both materials and the camera are not serialised. They start empty after a
// load and are obtained again through GetLayerCamera, PrepareResources and GetComponent.
VORPEX_BEGIN_CLASS(Game::CameraMotionBlurEffect, "Game", "CameraMotionBlurEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Camera/Camera Motion Blur"))
    VORPEX_FIELD(filterKind, kFieldPublic)
    VORPEX_FIELD(previewMode, kFieldPublic)
    VORPEX_FIELD(previewOffsetScale, kFieldPublic)
    VORPEX_FIELD(translationWeight, kFieldPublic)
    VORPEX_FIELD(rotationWeight, kFieldPublic)
    VORPEX_FIELD(maxBlurVelocity, kFieldPublic)
    VORPEX_FIELD(velocityParamA, kFieldPublic)
    VORPEX_FIELD(velocityParamB, kFieldPublic)
    VORPEX_FIELD(velocityParamC, kFieldPublic)
    VORPEX_FIELD(velocityDivider, kFieldPublic)
    VORPEX_FIELD(overrideLayers, kFieldPublic)
    VORPEX_FIELD(motionShader, kFieldPublic)
    VORPEX_FIELD(computeMotionShader, kFieldPublic)
    VORPEX_FIELD(layerReplacementShader, kFieldPublic)
    VORPEX_FIELD(patternTexture, kFieldPublic)
    VORPEX_FIELD(velocityParamD, kFieldPublic)
    VORPEX_FIELD(debugVelocity, kFieldPublic)
    VORPEX_FIELD(debugVelocityScale, kFieldPublic)
    VORPEX_FIELD(layerCameraObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(motionMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(computeMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectCamera, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
