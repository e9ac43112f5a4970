// How one camera culls and renders a frame: the culling entry, the render
// steps with their script messages, the built-in camera values and the clears.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraShadowMapCache.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/ForwardLighting.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderLoopDeferred.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Camera/ReplacementPass.h"
#include "Runtime/Meshes/BillboardParams.h"
#include "Runtime/Meshes/IntermediateRenderers.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/GIModuleInterface.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h" // GammaToLinearSpace
#include "Runtime/Textures/RenderTexture.h"

#include <cmath>

namespace Nuvra
{
namespace
{
// Sets a built-in by name. A name that has no built-in slot gives a negative index and is skipped
// without a message.
void SetBuiltinVector(BuiltinShaderParamValues& values, const char* name, const Vector4f& value)
{
    const int index = FindBuiltinVector(name);
    if (index >= 0)
        values.m_Vectors[index] = value;
}

void SetBuiltinMatrix(BuiltinShaderParamValues& values, const char* name, const Matrix4x4f& value)
{
    const int index = FindBuiltinMatrix(name);
    if (index >= 0)
        values.m_Matrices[index] = value;
}

// A plane through point with the given inward normal.
Plane PlaneThrough(const Vector3f& normal, const Vector3f& point)
{
    // The offset is chosen so that the plane equation is zero at the point. With normal (0, 0, 1)
    // and point (0, 0, 5) it is -5, so a position at z = 7 gives +2 and lies on the inner side.
    return Plane(normal, -Dot(normal, point));
}
} // namespace

// Turns the camera's setting into the path that can run now. The player setting is resolved first;
// only the two deferred paths are then tested against the device and the projection, and each
// failed test falls back to forward. Callers compare against this result and not m_RenderingPath,
// which may still hold the "use player settings" value.
int32_t Camera::CalculateRenderingPath() const
{
    int32_t path = m_RenderingPath == kRenderPathUsePlayerSettings
                       ? GetCameraSettingsSource().GetPlayerRenderingPath()
                       : m_RenderingPath;
    // Paths other than the two deferred ones need nothing from the device, so they are returned
    // untested, even without a device.
    if (path != kRenderPathLegacyDeferred && path != kRenderPathDeferred)
        return path;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!HasGfxDevice() || (path == kRenderPathLegacyDeferred ? !caps.hasLegacyDeferred : !caps.hasDeferredShading))
        return kRenderPathForward;
    // The light volumes are built in a perspective, non-oblique camera space.
    if (m_Orthographic)
        return kRenderPathForward;
    // An ordinary perspective matrix has zeros in the x and y terms of its third row. An oblique
    // near plane puts other values there, and such a camera renders forward.
    const Matrix4x4f& projection = GetProjectionMatrix();
    if (projection.Get(2, 0) != 0.0f || projection.Get(2, 1) != 0.0f)
        return kRenderPathForward;
    return path;
}

// HDR needs the camera's own switch, a device with render textures and a supported format. On a
// path that is not deferred, a non-zero quality anti-aliasing setting also turns it off; the
// deferred paths ignore that setting.
bool Camera::CalculateUsesHDR() const
{
    if (!m_HDR)
        return false;
    const int32_t path = CalculateRenderingPath();
    const bool deferred = path == kRenderPathLegacyDeferred || path == kRenderPathDeferred;
    if (!deferred && GetCameraSettingsSource().GetQualityAntiAliasing() != 0)
        return false;
    // HDR renders into the device's floating-point render-texture format.
    if (!HasGfxDevice() || !GetGraphicsCaps().hasRenderTextures)
        return false;
    // The range test comes before the table lookup, so a negative or too large format answers
    // false instead of indexing outside the support table.
    const int32_t format = GetGfxDevice().GetDefaultHDRRenderTextureFormat();
    return format >= 0 && format < kRenderTextureFormatCount && GetGraphicsCaps().renderTextureFormatSupported[format];
}

// The position comes from the transform and not from the view matrix, so the two are independent
// when the view matrix has been set by hand, as RenderToCubemap does.
CameraRenderingParams Camera::GetRenderingParams() const
{
    return CameraRenderingParams{GetWorldToCameraMatrix(), GetProjectionMatrix(),
                                 GetGameObject().GetTransform().GetPosition()};
}

// Fills the results that Render consumes. The pre-cull message goes out before the active test and
// before any matrix is read, so a handler may still move the camera or disable it and this cull
// follows the change. Each early return leaves m_Culled as it was; only a finished cull sets it.
void Camera::StandardCull(CullResults& results, uint32_t cullFlags)
{
    if (m_IsCulling)
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    SendMessageToGameObject(kOnPreCull, MessageData{});
    GetObjectScriptingBridge().FireCameraEvent(*this, 0);
    // A camera that is inactive or disabled is culled only with the force flag, which the
    // standalone and cube map renders pass.
    if (!((IsActive() && GetEnabled()) || (cullFlags & kCullFlagForceEvenIfCameraIsNotActive) != 0))
        return;
    m_IsCulling = true;

    SceneCullingParameters& params = results.m_Parameters;
    // The results may have been used before, so the parameters start again from their defaults.
    params = SceneCullingParameters();
    const Matrix4x4f& worldToClip = GetWorldToClipMatrix();
    SetCullingPlanesFromMatrix(params, worldToClip);
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position = cameraToWorld.GetPosition();
    // Applies only while the view matrix is implicit; otherwise the six planes taken from the clip
    // matrix stand.
    if (m_ImplicitWorldToCamera)
    {
        // Near and far through the camera's own position: exact where the
        // clip matrix loses precision.
        const Vector3f forward = Normalize(-cameraToWorld.GetAxisZ());
        // Both normals point into the view volume. For a camera at the origin looking along +Z
        // with near 0.3 and far 1000, the near plane is (0, 0, 1) with offset -0.3 and the far
        // plane (0, 0, -1) with offset 1000. A point at z = 10 gives 9.7 and 990, so it is inside
        // both.
        params.m_CullingPlanes[4] = PlaneThrough(forward, position + forward * m_NearClip);
        params.m_CullingPlanes[5] = PlaneThrough(-forward, position + forward * m_FarClip);
        // The packed form is built from the planes, so it has to be made again after two of them
        // were replaced.
        PackCullingPlanes(params);
    }
    params.m_Position = position;
    float distances[kCullingLayerCount];
    // A layer distance of zero stands for the far clip distance. With far at 1000, a layer set to
    // 0 is culled at 1000 and a layer set to 50 at 50.
    for (int i = 0; i < kCullingLayerCount; ++i)
        distances[i] = m_LayerCullDistances[i] == 0.0f ? m_FarClip : m_LayerCullDistances[i];
    ::Nuvra::SetLayerCullDistances(params, distances, m_LayerCullSpherical ? kLayerCullSpherical : kLayerCullPlanar,
                          m_FarClip);
    params.m_CullingMask = m_CullingMask;
    params.m_RenderPath = CalculateRenderingPath();
    params.m_Forward = params.m_RenderPath == kRenderPathForward;
    // Lights are computed only for callers that ask for shadow casters.
    params.m_ComputeLights = (cullFlags & kCullFlagNeedsShadowCasters) != 0;
    params.m_LightCull.m_WorldToClip = worldToClip;
    params.m_LightCull.m_EyePosition = position;
    params.m_LightCull.m_ViewDirection = Normalize(-cameraToWorld.GetAxisZ());
    params.m_LightCull.m_NearClip = m_NearClip;
    params.m_LightCull.m_FarClip = m_FarClip;

    // Script culling groups see this camera's planes before the renderers do.
    EvaluateCullingGroups(GetCullingGroups(), params, GetInstanceID());

    // Renderers with pending changes join the scene, then its bounds refresh.
    PrepareRendering();
    RendererScene& scene = GetRendererScene();
    scene.ApplyPendingBoundsUpdates();
    SetRendererSceneList(params, scene);
    SetIntermediateRendererList(params, kCullCameraIntermediate, *m_IntermediateRenderers);
    // The LOD choice depends on the projection type, its size or angle, and the eye position. It
    // is written into the parameters, so it has to be evaluated before CullScene reads them.
    LODCameraParameters lodCamera;
    lodCamera.m_Orthographic = m_Orthographic;
    lodCamera.m_OrthographicSize = m_OrthographicSize;
    lodCamera.m_FieldOfView = GetFieldOfView();
    lodCamera.m_Position = position;
    EvaluateLODManagersForCamera(lodCamera, GetInstanceID(), GetTimeManagerInterface().GetDeltaTime(),
                                 params.m_LODData);
    CullScene(params, results);
    // Marks the results as good for one render: Render refuses results without this mark and takes
    // it away when it ends.
    results.m_Culled = true;
    m_IsCulling = false;
}

// Writes the camera's values for shaders: position, view matrices, clip distances, screen size and
// projection. SetupRender calls it last, once the target and the device's matrices are set.
void Camera::SetupShaderParams(const CameraRenderingParams& params)
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    GetCameraSettingsSource().UpdateShaderTimeValues();

    SetBuiltinVector(values, "_WorldSpaceCameraPos",
                     Vector4f(params.m_Position.x, params.m_Position.y, params.m_Position.z, 0.0f));
    // The view matrix looks down its negative Z. Negating Z makes depth grow forwards for shaders:
    // a point 5 units ahead has view Z -5 and becomes +5.
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f worldToCamera = flip * params.m_WorldToCamera;
    Matrix4x4f cameraToWorld;
    // Inverted from the flipped matrix, so that the two matrices given to shaders stay exact
    // opposites of each other.
    InvertMatrix4x4Full(worldToCamera, cameraToWorld);
    SetBuiltinMatrix(values, "_WorldToCamera", worldToCamera);
    SetBillboardCameraParams(GlobalShaderState::Get().m_Keywords, values,
                             GetCameraSettingsSource().GetBillboardsFaceCameraPosition(), worldToCamera,
                             params.m_Position);
    SetBuiltinMatrix(values, "_CameraToWorld", cameraToWorld);

    // Without the translation column the matrix only turns directions. The mirror stands on the
    // right, so a direction has its Y negated before it is rotated.
    Matrix4x4f reflection = worldToCamera;
    reflection.Get(0, 3) = reflection.Get(1, 3) = reflection.Get(2, 3) = 0.0f;
    Matrix4x4f mirrorY;
    mirrorY.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    GlobalShaderState::Get().GetProperties().SetMatrix(GetShaderPropertyId("_Reflection"), reflection * mirrorY);

    // Takes only the device, so it relies on the projection and view matrices that SetupRender has
    // set just before.
    UpdateDeviceFrustumPlanes(device);

    const float n = GetProjectionNear();
    const float f = GetProjectionFar();
    // A zero clip distance uses 1 as its inverse, so that neither the inverses nor the ratio below
    // divide by zero.
    const float invNear = n == 0.0f ? 1.0f : 1.0f / n;
    const float invFar = f == 0.0f ? 1.0f : 1.0f / f;
    // Render targets are never stored flipped here.
    SetBuiltinVector(values, "_ProjectionParams", Vector4f(1.0f, n, f, invFar));
    const Rectf rect = GetPixelRect();
    const float w = rect.width, h = rect.height;
    // The last two values are one plus the size of a pixel: 1920 by 1080 gives about 1.00052 and
    // 1.00093. An empty rectangle leaves them at 1.
    SetBuiltinVector(values, "_ScreenParams",
                     Vector4f(w, h, 1.0f + (w != 0.0f ? 1.0f / w : 0.0f), 1.0f + (h != 0.0f ? 1.0f / h : 0.0f)));
    // The far distance over the near one. Near 0.5 and far 100 give 200 and the vector (-199, 200,
    // -1.99, 2). With a depth d from 0 to 1, 1 / (-1.99 d + 2) is then the eye distance, 0.5 at d
    // = 0 and 100 at d = 1, and 1 / (-199 d + 200) the same as a fraction of far.
    const float farOverNear = invNear / invFar;
    SetBuiltinVector(values, "_ZBufferParams",
                     Vector4f(1.0f - farOverNear, farOverNear, (1.0f - farOverNear) * invFar, farOverNear * invFar));
    const Matrix4x4f& p = params.m_Projection;
    // Read from the matrix in use and not from m_Orthographic, so a projection set by hand is
    // classed correctly. A bottom row of (0, 0, 0, 1) leaves w at 1, which means no perspective
    // divide.
    const bool orthographicMatrix =
        p.Get(3, 0) == 0.0f && p.Get(3, 1) == 0.0f && p.Get(3, 2) == 0.0f && p.Get(3, 3) == 1.0f;
    SetBuiltinVector(values, "nuvra_OrthoParams",
                     Vector4f(m_OrthographicSize * GetAspect(), m_OrthographicSize, 0.0f, orthographicMatrix ? 1.0f : 0.0f));
    SetBuiltinMatrix(values, "nuvra_CameraProjection", p);
    Matrix4x4f inverseProjection;
    InvertMatrix4x4Full(p, inverseProjection);
    SetBuiltinMatrix(values, "nuvra_CameraInvProjection", inverseProjection);
}

// The filters are held by the render loop, so the camera's add and remove calls and the loop's own
// passes work on one list.
ImageFilters& Camera::GetImageFilters()
{
    return m_RenderLoop->m_ImageFilters;
}

void Camera::AddImageFilter(const ImageFilter& filter)
{
    GetImageFilters().AddImageFilter(filter);
}

void Camera::RemoveImageFilter(const Behaviour* object, ImageFilterCallback callback)
{
    GetImageFilters().RemoveImageFilter(object, callback);
}

// Tells whether the scene must be drawn into a temporary before it reaches the camera's target.
// The deferred paths need that in every case. On other paths, quality anti-aliasing of 2 or more
// with multisample support answers no, even when opaque filters exist; without it, the opaque
// filters decide.
bool Camera::GetNeedsIntermediate() const
{
    const int32_t path = CalculateRenderingPath();
    if (path == kRenderPathLegacyDeferred || path == kRenderPathDeferred)
        return true;
    if (GetCameraSettingsSource().GetQualityAntiAliasing() >= 2 && GetGraphicsCaps().hasMultisampleRenderbuffers)
        return false;
    return m_RenderLoop->m_ImageFilters.HasOpaqueFilters();
}

// Prepares keywords, target, matrices and shader values for drawing with this camera. Render runs
// it in full. The depth passes and SavedRenderState::Restore pass no flags, which leaves the bound
// target and the viewport alone and refreshes the rest.
void Camera::SetupRender(const CameraRenderingParams& params, uint32_t renderFlags)
{
    GfxDevice& device = GetGfxDevice();
    // Kept in a member, since the keyword and the filters' temporaries must agree on one answer
    // for the whole render.
    m_UsingHDR = CalculateUsesHDR();
    ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;
    if (m_UsingHDR)
        keywords.Enable(GetHDRKeyword());
    else
        keywords.Disable(GetHDRKeyword());
    if (GetActiveColorSpace() == kLinearColorSpace)
        keywords.Disable(GetGammaKeyword());
    else
        keywords.Enable(GetGammaKeyword());

    // Which target the scene is drawn into: the image filters' first
    // temporary when filters run, else the camera's own target.
    const int32_t qualityAA = GetCameraSettingsSource().GetQualityAntiAliasing();
    const bool multisampleTargets = GetGraphicsCaps().hasMultisampleRenderbuffers;
    RenderTexture* targetTexture = GetTargetTexture();
    const bool needsIntermediate = GetNeedsIntermediate();
    // True when the scene goes straight to the back buffer although filters may run later. That
    // takes no intermediate and no other target, and then one of two reasons: the quality setting
    // multisamples the back buffer, or the clear flags keep the colour already there. With
    // anti-aliasing at 0 and a solid colour clear it is false, so a filter temporary may be used.
    m_RendersIntoBackBufferFirst =
        !needsIntermediate && targetTexture == nullptr &&
        (m_TargetColorBuffers[0] == nullptr || m_TargetColorBuffers[0] == device.GetBackBufferColorSurface()) &&
        ((qualityAA >= 2 && multisampleTargets) ||
         (m_ClearFlags != kCameraClearSkybox && m_ClearFlags != kCameraClearSolidColor));
    ImageFilters& filters = GetImageFilters();
    if ((renderFlags & kRenderFlagPrepareImageFilters) != 0)
    {
        // Without a target texture, or without multisample support, the filters are prepared for
        // one sample.
        const int32_t targetAA =
            targetTexture != nullptr && multisampleTargets ? targetTexture->GetAntiAliasing() : 1;
        filters.Prepare(needsIntermediate, m_UsingHDR, targetAA);
    }
    m_CurrentTargetTexture = targetTexture;
    if (!m_RendersIntoBackBufferFirst)
    {
        // Null when the filters offer no temporary; the camera's own target then stays the current
        // one.
        RenderTexture* filterTarget = (renderFlags & kRenderFlagRenderToFinalFilterTarget) != 0
                                          ? filters.GetFinalChainSource(needsIntermediate, false)
                                          : filters.GetFirstTemporary();
        if (filterTarget != nullptr)
        {
            // Depth-only and nothing clears draw over what the target already shows. The scene
            // goes into the temporary instead, so those pixels are copied there first, or the
            // background would be lost. Skybox and solid colour clears overwrite the colour and
            // need no copy.
            if (filterTarget == filters.GetFirstTemporary() && targetTexture != nullptr &&
                (renderFlags & kRenderFlagNoTargetCopyToFilters) == 0 &&
                (m_ClearFlags == kCameraClearDepthOnly || m_ClearFlags == kCameraClearNothing))
                Blit(targetTexture, filterTarget);
            m_CurrentTargetTexture = filterTarget;
        }
    }

    if ((renderFlags & kRenderFlagSetRenderTarget) != 0)
    {
        // The current texture first, then the target buffers, else the display.
        if (m_CurrentTargetTexture != nullptr)
            RenderTexture::SetActive(m_CurrentTargetTexture, 0, -1, kRTSetActiveKeepViewport);
        else if (m_TargetColorBuffers[0] != nullptr)
        {
            // Only the first m_TargetColorCount entries are filled, and the count is passed along
            // with them.
            RenderTargetSetup buffers;
            // Entries left unset draw into the back buffer's surfaces.
            for (int32_t i = 0; i < m_TargetColorCount; ++i)
                buffers.m_Color[i] =
                    m_TargetColorBuffers[i] != nullptr ? m_TargetColorBuffers[i] : device.GetBackBufferColorSurface();
            buffers.m_Depth = m_TargetDepthBuffer != nullptr ? m_TargetDepthBuffer : device.GetBackBufferDepthSurface();
            buffers.m_ColorCount = m_TargetColorCount;
            RenderTexture::SetActive(buffers, kRTSetActiveKeepViewport);
        }
        else if (device.GetBackBufferColorSurface() != nullptr)
        {
            // Through the active-target switch, so that a multisampled
            // texture drawn before is resolved for sampling.
            RenderTexture::SetActive(nullptr, 0, -1, kRTSetActiveKeepViewport);
        }
        // The switches above keep the old viewport, so it is set here. The flip depends on the
        // target that is bound, so this has to follow the switch.
        device.SetViewport(FlipRectForRenderTarget(device, RoundRectToPixels(GetPixelRect())));
    }
    // Both matrices go to the device before SetupShaderParams, which derives the frustum planes
    // from the device.
    device.SetProjectionMatrix(params.m_Projection);
    device.SetViewMatrix(params.m_WorldToCamera);
    SetupShaderParams(params);
}

// Draws one frame from results that StandardCull filled. Depth textures and shadow maps come first
// because they bind targets of their own; the main setup, the scene, the filters and the GUI
// follow, and the temporaries are returned last. The results are spent afterwards, so another
// render needs another cull.
void Camera::Render(CullResults& results, const CameraRenderingParams* params, uint32_t renderFlags)
{
    if (!IsValidToRender() || !results.m_Culled)
        return;
    // A script message sent from inside this render may ask for the same camera again. The second
    // call is refused, since both would share the members that hold the target and the
    // temporaries.
    if (m_IsRendering)
    {
        NUVRA_LOG_AT("Attempting to render from a camera that is currently rendering. Create a copy of the "
                            "camera (Camera.CopyFrom) if you wish to do this.",
                     kLogModeWarning, GetInstanceID());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // A frame opened here is left open on return. StandaloneRender and RenderToCubemap open theirs
    // before calling, so that they know to end it.
    if (!device.IsInsideFrame())
        device.BeginFrame();
    m_IsRendering = true;
    // A camera that moved 0.5 units in a frame of 0.02 seconds gets 0.5 * 50 = 25 units per
    // second.
    const Vector3f position = GetGameObject().GetTransform().GetPosition();
    // World units per second: the step since the last render over this frame's time.
    m_Velocity = (position - m_LastPosition) * GetTimeManagerInterface().GetInverseDeltaTime();
    m_LastPosition = position;
    // Set before the messages go out, so that scripts handling them find this camera as the
    // current one.
    GetCameraRenderManager().SetCurrentCamera(this);

    const bool sendMessages = (renderFlags & kRenderFlagDontSendMessages) == 0;
    if (sendMessages)
    {
        SendMessageToGameObject(kOnPreRender, MessageData{});
        GetObjectScriptingBridge().FireCameraEvent(*this, 1);
    }
    // Read after the pre-render messages, so a handler that moves the camera affects the drawing
    // when the caller passed no parameters. The visible set was fixed earlier by the cull.
    const CameraRenderingParams ownParams = params != nullptr ? *params : GetRenderingParams();
    // Soft particles follow a quality switch cameras do not read yet: off.
    GlobalShaderState::Get().m_Keywords.Disable(GetSoftParticlesKeyword());
    UpdateDepthTextures(results);
    // A deferred loop draws each light's map at the light's turn.
    if (m_ReplacementShader == nullptr && !DeferredLoopDrawsShadows(CalculateRenderingPath()))
        GetForwardLighting().RenderShadowMaps(*this, results);
    // Has to follow the depth and shadow passes, which leave their own targets, matrices and
    // shader values behind.
    SetupRender(ownParams, renderFlags | kRenderFlagPrepareImageFilters);

    // Tested a second time because the pre-render handlers may have changed the camera. The
    // post-render messages and the cleanup below run either way.
    if (IsValidToRender())
    {
        if (m_ReplacementShader != nullptr)
        {
            // Every visible renderer with the replacement's sub-shaders, no loop.
            ClearNoSkybox(false);
            RenderReplacementForNodes(results.m_VisibleNodes, ReplacementInfo{m_ReplacementShader, m_ReplacementTag});
        }
        else
        {
            // The path is worked out again here from the current settings, with the same fallback
            // to forward that the shadow decision above used.
            DoRenderLoop(*m_RenderLoop, CalculateRenderingPath(), results);
            // Flares go over the scene, under the final image filters.
            RenderCameraFlares(*this);
        }
    }
    if (sendMessages)
    {
        SendMessageToGameObject(kOnPostRender, MessageData{});
        GetObjectScriptingBridge().FireCameraEvent(*this, 2);
    }
    // RenderToCubemap inverts the winding before each face. It is put back here so that the
    // filters and the GUI draw normally, which is why that caller has to set it again for every
    // face.
    device.SetInvertedWinding(false);

    // The filters and the GUI run for an explicit render or for a camera that is registered with
    // the manager.
    const bool explicitOrEnabled = (renderFlags & kRenderFlagExplicitRender) != 0 || IsAddedToManager();
    if (explicitOrEnabled)
    {
        if (m_ReplacementShader == nullptr)
            GetCameraRenderManager().RunRenderObjectScripts();
        RenderImageFilters(*m_RenderLoop, GetTargetTexture(), false);
        // The screen-space GUI goes over the filtered image.
        RenderCameraGUILayer(*this);
    }
    if ((renderFlags & kRenderFlagDrawGIPreview) != 0 || m_DrawGIPreview)
        if (IGIRuntimeHooks* gi = GetGIRuntimeHooks())
            gi->DrawGIPreview();
    // These buffers may still use the depth textures and their own temporaries, so they run before
    // anything is released.
    ExecuteCommandBuffers(kCameraEventAfterEverything);
    // What the buffers took from the pool for this render goes back.
    if (m_CommandBuffers != nullptr)
        m_CommandBuffers->ReleaseAllTemporaries();
    // Finds the lights through the results, so it comes before those are marked as spent.
    GetForwardLighting().ReleaseLightCommandBufferTemporaries(results);
    // Lets go of the filter temporary that SetupRender may have stored here.
    m_CurrentTargetTexture = GetTargetTexture();
    // What grab passes took for this camera goes back to the pool.
    ReleaseGrabPassTextures();
    // Nothing of this render samples the depth textures any more: filters, GUI and command buffers
    // are done.
    ReleaseDepthTextures();
    // A stereo render's second eye samples the first eye's maps.
    if (!IsStereoEnabled())
        m_ShadowMapCache->Clear();
    m_IsRendering = false;
    // A second Render with the same results now returns at its first test until they are culled
    // again.
    results.m_Culled = false;
    // The flag keeps the intermediate renderers for a further render; otherwise they last for this
    // one only.
    if ((renderFlags & kRenderFlagKeepIntermediateRenderers) == 0)
        m_IntermediateRenderers->Clear(0);
}

// Clears the camera's part of the target to the colour, depth 1 and stencil 0. The scissor limits
// the clear, so cameras that share the target keep their areas. It is switched off afterwards and
// not set back to an earlier rectangle. With no bits the device is not touched.
void Camera::ClearRect(uint32_t clearBits, const ColorRGBA& color)
{
    if (clearBits == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const RectInt rect = RoundRectToPixels(GetRenderRectangle());
    device.SetScissorRect(FlipRectForRenderTarget(device, rect));
    device.Clear(clearBits, color, 1.0f, 0);
    device.DisableScissor();
}

// Clears with the background colour even when the flags ask for a skybox. The replacement render
// uses it, since it draws no sky.
void Camera::ClearNoSkybox(bool colorOnly)
{
    uint32_t bits = ClearBitsOfClearFlags(m_ClearFlags);
    if (colorOnly)
        bits &= kGfxClearColor;
    ColorRGBA color = m_BackGroundColor;
    // The colour is stored in gamma space. In linear space 0.5 becomes about 0.21, while alpha is
    // left as it is.
    if (GetActiveColorSpace() == kLinearColorSpace)
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    ClearRect(bits, color);
}

// Clears first and then draws the sky. If the flags ask for a skybox but no material is found, the
// colour bits stay in and the background colour fills the view.
void Camera::Clear()
{
    uint32_t bits = ClearBitsOfClearFlags(m_ClearFlags);
    // The sky covers the colour: only depth and stencil need clearing.
    if (m_ClearFlags == kCameraClearSkybox && GetSkyboxMaterial() != nullptr)
        bits = kGfxClearDepth | kGfxClearStencil;
    ClearRect(bits, m_BackGroundColor);
    RenderSkybox();
}

Material* Camera::GetSkyboxMaterial() const
{
    return GetForwardLighting().GetSkyboxMaterial(*this);
}

// Both command buffer events belong to a sky that is drawn: with other clear flags or without a
// material, neither runs.
void Camera::RenderSkybox()
{
    if (m_ClearFlags != kCameraClearSkybox)
        return;
    Material* material = GetSkyboxMaterial();
    if (material == nullptr)
        return;
    ExecuteCommandBuffers(kCameraEventBeforeSkybox);
    GetForwardLighting().DrawSkybox(*material, *this);
    ExecuteCommandBuffers(kCameraEventAfterSkybox);
}
} // namespace Nuvra
