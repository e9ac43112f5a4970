#pragma once
// Camera: the component through which a scene is seen. It owns the
// projection (perspective or orthographic), the view taken from its
// transform, the normalised viewport rectangle, the clear settings, the
// layers it sees and its order among cameras (depth). Enabled cameras sit
// in the camera render manager's lists, which cull and render them once per
// frame (CameraRenderManager.h).
//
//   GameObject* go = CreateGameObject("Main", "Transform", "Camera", nullptr);
//   Camera& camera = *go->QueryComponent<Camera>();
//   camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
//   Vector3f screen;
//   camera.WorldToScreenPoint(Vector3f(0, 0, -5), screen);
//
// Target textures and target buffers, the stereo eyes and input ray casts
// are not built: every camera renders into the back buffer of its display.
// Main thread only.

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <memory>

namespace Nuvra
{
class CameraShadowMapCache;
class CommandBufferEventLists;
class IntermediateRenderers;
class Material;
class RenderLoop;
class RenderTexture;
class Shader;
class Texture;

enum CameraClearFlags : uint32_t
{
    kCameraClearSkybox = 1,
    kCameraClearSolidColor = 2,
    kCameraClearDepthOnly = 3,
    kCameraClearNothing = 4,
};

enum RenderingPath : int32_t
{
    kRenderPathUsePlayerSettings = -1,
    kRenderPathVertexLit = 0,
    kRenderPathForward = 1,
    kRenderPathLegacyDeferred = 2,
    kRenderPathDeferred = 3,
};

// Culling request bits.
enum CameraCullFlags : uint32_t
{
    kCullFlagForceEvenIfCameraIsNotActive = 1 << 0,
    kCullFlagOcclusionCull = 1 << 1,
    kCullFlagNeedsShadowCasters = 1 << 2,
};

// Render request bits.
enum CameraRenderFlags : uint32_t
{
    kRenderFlagExplicitRender = 1 << 0,
    kRenderFlagSetRenderTarget = 1 << 1,
    kRenderFlagPrepareImageFilters = 1 << 2,
    kRenderFlagDontSaveRenderState = 1 << 3,
    kRenderFlagRenderToFinalFilterTarget = 1 << 4,
    kRenderFlagDontSendMessages = 1 << 5,
    kRenderFlagKeepIntermediateRenderers = 1 << 6,
    kRenderFlagNoTargetCopyToFilters = 1 << 7,
    kRenderFlagDrawGIPreview = 1 << 8, // the GI texture preview over the finished image
};

// The view, projection and position a render uses.
struct CameraRenderingParams
{
    Matrix4x4f m_WorldToCamera;
    Matrix4x4f m_Projection;
    Vector3f m_Position;
};

// The matrices render loops change for a while and put back.
struct CameraMatrixState
{
    Matrix4x4f m_WorldToCamera, m_Projection, m_NonObliqueProjection;
    bool m_ImplicitWorldToCamera, m_ImplicitProjection, m_ImplicitNonObliqueProjection;
};

class Camera : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(Camera, Behaviour)
public:
    Camera(MemLabel label, ObjectCreationMode mode);
    // Registers the old field name, the transform-changed handler and the keywords.
    static void InitializeClass();
    // Engine clean-up: the blit's and the cube filters' cached materials are forgotten.
    static void CleanupClass();
    static int GetHDRKeyword();
    static int GetGammaKeyword();
    static int GetSoftParticlesKeyword();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void CleanupBeforeDestroy() override;

    // ---- fields ----
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    const ColorRGBA& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBA& color) { m_BackGroundColor = color; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    // Re-derives the aspect when it is implicit.
    void SetNormalizedViewportRect(const Rectf& rect);
    float GetNear() const { return m_NearClip; }
    float GetFar() const { return m_FarClip; }
    void SetNear(float value);
    void SetFar(float value);
    // The stored value, or the VR device's own (stored as well) while the
    // camera renders in stereo and the device supplies one.
    float GetFieldOfView() const;
    // A script's field of view wins over the VR device's for good.
    void SetFieldOfView(float degrees);
    bool AllowsVRFieldOfView() const { return m_VRFieldOfViewOverride; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    float GetDepth() const { return m_Depth; }
    // Stores the depth; an enabled camera takes its new place in the lists at once.
    void SetDepth(float depth);
    uint32_t GetCullingMask() const { return m_CullingMask; }
    // The shader the camera renders every object with; null for none.
    Shader* GetReplacementShader() const { return m_ReplacementShader; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    int32_t GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }
    int32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(int32_t display) { m_TargetDisplay = display; }
    int32_t GetTargetEye() const { return m_TargetEye; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool occlusionCulling) { m_OcclusionCulling = occlusionCulling; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    void SetStereoSeparation(float separation) { m_StereoSeparation = separation; }
    bool GetStereoMirrorMode() const { return m_StereoMirrorMode; }
    void SetStereoMirrorMode(bool mirror) { m_StereoMirrorMode = mirror; }
    // The render texture this camera draws into (none: its display).
    bool HasTargetTexture() const;
    RenderTexture* GetTargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);
    // Draws into these surfaces (count colour surfaces, at most
    // kMaxColorRenderTargets, and one depth surface) instead of the target
    // texture or display; a null first colour surface goes back to them.
    void SetTargetBuffers(int32_t count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth);
    void SetTargetBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth) { SetTargetBuffers(1, &color, depth); }
    RenderSurfaceHandle GetTargetColorBuffer(int32_t index = 0) const
    {
        return index >= 0 && index < m_TargetColorCount ? m_TargetColorBuffers[index] : nullptr;
    }
    int32_t GetTargetColorBufferCount() const { return m_TargetColorCount; }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    // Forgets target buffers that use either surface; true when it did.
    bool ResetTargetBuffersUsing(RenderSurfaceHandle color, RenderSurfaceHandle depth);

    int32_t GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int32_t mode) { m_TransparencySortMode = mode; }
    int32_t GetOpaqueSortMode() const { return m_OpaqueSortMode; }
    int32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int32_t mode) { m_DepthTextureMode = mode; }
    // The deferred loops leave their stencil marks in the camera target for
    // what draws after them, unless this asks for the stencil cleared to 0
    // once the lights are drawn.
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[kCullingLayerCount]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

    // ---- aspect, rectangles, validity ----
    // The stored aspect, or the VR device's own while the aspect is implicit
    // and the camera renders in stereo.
    float GetAspect() const;
    void SetAspect(float aspect);
    // Pixel width over height of the pixel rectangle (1 for height 0); implicit again.
    void ResetAspect();
    bool IsImplicitAspect() const { return m_ImplicitAspect; }
    // The viewport in target pixels, cut to the target.
    Rectf GetPixelRect() const;
    Rectf GetRenderRectangle() const { return GetPixelRect(); }
    // Normalised size above 1e-5, overlapping the target, far > near, a
    // non-zero field of view or size and, in perspective, near > 0.
    bool IsValidToRender() const;

    // ---- matrices ----
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const { return CameraToWorld(); }
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    // Explicit matrices: no longer derived from the transform or the fields.
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void ResetProjectionMatrix();
    bool IsImplicitWorldToCamera() const { return m_ImplicitWorldToCamera; }
    bool IsImplicitProjection() const { return m_ImplicitProjection; }
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    // The projection with another near plane (skybox, shadows); an oblique
    // explicit projection keeps the last non-oblique one.
    Matrix4x4f GetProjectionMatrixForNear(float nearPlane) const;
    Matrix4x4f CalculateProjection(float nearPlane, float farPlane, float fieldOfView, float aspect) const;
    CameraMatrixState SaveMatrixState() const;
    void RestoreMatrixState(const CameraMatrixState& state);
    // The transform moved: view and world-to-clip are derived again.
    void TransformChanged();

    // ---- coordinate conversions ----
    // False (and (0, 0, 0)) when the point lies in the camera plane.
    bool WorldToScreenPoint(const Vector3f& world, Vector3f& screen) const;
    bool ScreenToWorldPoint(const Vector3f& screen, Vector3f& world) const;
    Vector3f WorldToViewportPoint(const Vector3f& world) const;
    Vector3f ViewportToWorldPoint(const Vector3f& viewport) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screen) const;
    Ray ScreenPointToRay(const Vector2f& screen) const;
    Vector3f ViewportToCameraPoint(const Vector3f& viewport) const;
    float GetFarPlaneWidthInWorld() const;

    // Copies the other camera's settings and transform; logs and copies
    // nothing for a null camera. The camera is not re-registered.
    void CopyFrom(const Camera* other);

    // ---- rendering (CameraRendering.cpp) ----
    int32_t CalculateRenderingPath() const;
    bool CalculateUsesHDR() const;
    bool GetUsesHDR() const { return m_UsingHDR; }
    bool IsCurrentlyRendering() const { return m_IsRendering; }
    // Set by tools and tests: every render of this camera ends with the GI
    // texture preview, as kRenderFlagDrawGIPreview does for one render.
    bool GetDrawGIPreview() const { return m_DrawGIPreview; }
    void SetDrawGIPreview(bool draw) { m_DrawGIPreview = draw; }
    // Fills results for this camera; flags are CameraCullFlags.
    void StandardCull(CullResults& results, uint32_t cullFlags = kCullFlagNeedsShadowCasters);
    // Renders culled results; params null: the camera's own.
    void Render(CullResults& results, const CameraRenderingParams* params, uint32_t renderFlags);
    void SetupRender(const CameraRenderingParams& params, uint32_t renderFlags);
    void SetupShaderParams(const CameraRenderingParams& params);
    CameraRenderingParams GetRenderingParams() const;
    // The render loops' clear: gamma-space colour converted to linear when
    // the colour space is linear; colorOnly keeps only the colour bit.
    void ClearNoSkybox(bool colorOnly);
    // The plain clear with the stored colour, then the skybox: a camera that
    // clears to a skybox material keeps the colour it draws over anyway.
    void Clear();
    // The material the skybox clear draws, null when there is none.
    Material* GetSkyboxMaterial() const;
    // Draws the skybox when the camera clears to one and it has a material.
    void RenderSkybox();
    RenderLoop& GetRenderLoop() { return *m_RenderLoop; }
    // The OnRenderImage chain of the behaviours on this camera's game object.
    ImageFilters& GetImageFilters();
    // The camera's command-buffer lists, one per camera event (made on first use).
    CommandBufferEventLists& GetCommandBufferLists();
    bool HasCommandBuffers() const { return m_CommandBuffers != nullptr; }
    // Runs the buffers attached at event; a camera without buffers pays one test.
    void ExecuteCommandBuffers(int32_t event)
    {
        if (m_CommandBuffers != nullptr)
            ExecuteCommandBufferEvent(event);
    }
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const Behaviour* object, ImageFilterCallback callback);
    // The camera draws its scene into an intermediate texture: opaque filters exist.
    bool GetNeedsIntermediate() const;
    // The camera draws straight into the back buffer and the filters copy
    // the picture from there (set by each render's set-up).
    bool GetRendersIntoBackBufferFirst() const { return m_RendersIntoBackBufferFirst; }
    // ---- depth textures, standalone and cube-map renders (CameraStandaloneRendering.cpp) ----
    // The textures this render drew its depth (bit 0 of the mode) and its
    // depth and normals (bit 1) into; null outside a render.
    RenderTexture* GetDepthTexture() const;
    RenderTexture* GetDepthNormalsTexture() const;
    // One render outside the display pass, every material drawn with the
    // sub-shader of shader its tag selects; the device state is kept.
    void RenderWithShader(Shader* shader, const char* replacementTag);
    // flags: CameraRenderFlags; bit 3 leaves the device state unsaved.
    void StandaloneRender(uint32_t renderFlags, Shader* replacementShader, const char* replacementTag);
    // The faces of faceMask (bit i: face i, +X, -X, +Y, -Y, +Z, -Z) rendered
    // from the camera's position into a readable ARGB32 or RGB24 cube
    // texture or a cube render texture; false with an error for anything else.
    bool RenderToCubemap(Texture* target, int32_t faceMask);

    // ---- stereo (CameraStereoRendering.cpp) ----
    // A VR device renders in stereo and the camera targets an eye.
    bool IsStereoEnabled() const;
    // One culling serves both eyes: the device covers both, or mirror mode.
    bool UsesSingleStereoCull() const;
    void SetTargetEye(int32_t eye) { m_TargetEye = eye; }
    // Culls once or per eye and renders each eye the target eye names.
    void RenderStereo(uint32_t renderFlags);
    bool IsRenderingStereo() const { return m_RenderingStereo; }

    // The texture this render draws into now (null: the back buffer or the target buffers).
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }
    // Renderers drawn by this camera's next render only: cleared after it
    // (unless the render keeps them) and when the camera is disabled.
    IntermediateRenderers& GetIntermediateRenderers() { return *m_IntermediateRenderers; }
    // The shadow maps of the render under way, by light; emptied after
    // each render (after both eyes of a stereo one) and when the target
    // changes.
    CameraShadowMapCache& GetShadowMapCache() const { return *m_ShadowMapCache; }

protected:
    ~Camera() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void UpdateDepthTextures(const CullResults& results);
    void RenderDepthTexture(const CullResults& results);
    void RenderDepthNormalsTexture(const CullResults& results);
    void ReleaseDepthTextures();
    void SetDirty();
    void SetProjectionDirty();
    Matrix4x4f BuildProjection(float nearPlane, float farPlane) const;
    // The target's width and height in pixels.
    void GetTargetSize(float& width, float& height) const;
    void ClearRect(uint32_t clearBits, const ColorRGBA& color);

    // Serialized.
    uint32_t m_ClearFlags = kCameraClearSkybox;
    ColorRGBA m_BackGroundColor;
    Rectf m_NormalizedViewPortRect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    // Mutable: reading it under a VR device stores the device's value.
    mutable float m_FieldOfView = 60.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_Depth = 0.0f;
    uint32_t m_CullingMask = ~0u;
    int32_t m_RenderingPath = kRenderPathUsePlayerSettings;
    PPtr<RenderTexture> m_TargetTexture;
    int32_t m_TargetDisplay = 0;
    int32_t m_TargetEye = 3;
    bool m_HDR = false;
    bool m_DrawGIPreview = false;
    bool m_OcclusionCulling = true;
    float m_StereoConvergence = 10.0f;
    float m_StereoSeparation = 0.022f;
    bool m_StereoMirrorMode = false;

    // Run-time.
    uint32_t m_EventMask = ~0u;
    float m_LayerCullDistances[kCullingLayerCount] = {};
    bool m_LayerCullSpherical = false;
    float m_Aspect = 1.0f;
    bool m_ImplicitAspect = true;
    bool m_VRFieldOfViewOverride = true;
    int32_t m_TransparencySortMode = 0;
    int32_t m_OpaqueSortMode = 0;
    int32_t m_DepthTextureMode = 0;
    bool m_ClearStencilAfterLightingPass = false;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;

    mutable Matrix4x4f m_WorldToCamera;
    mutable Matrix4x4f m_Projection;
    mutable Matrix4x4f m_WorldToClip;
    mutable Matrix4x4f m_NonObliqueProjection;
    // The kept inverse, made again when the view matrix differs from the
    // one it came from.
    const Matrix4x4f& CameraToWorld() const;
    // The last inverse of the world-to-camera matrix and the matrix it was
    // made from: screen projections ask for it per point, and comparing the
    // matrix is cheaper than inverting it, needs no hook on every path that
    // changes it, and gives the inverse bit for bit.
    mutable Matrix4x4f m_CameraToWorldSource;
    mutable Matrix4x4f m_CameraToWorld;
    mutable bool m_HasCameraToWorld = false;
    // The pixel rect rounded to whole pixels, as screen points use it, kept
    // with the target size and normalised rect (their bits) it came from:
    // those are all it depends on, and projecting a point asks for it.
    Rectf RoundedPixelRect() const;
    mutable uint32_t m_RoundedPixelRectSource[6] = {};
    mutable Rectf m_RoundedPixelRect;
    mutable bool m_HasRoundedPixelRect = false;
    mutable bool m_DirtyWorldToCamera = true;
    mutable bool m_DirtyProjection = true;
    mutable bool m_DirtyWorldToClip = true;
    mutable bool m_DirtyNonObliqueProjection = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    bool m_ImplicitNonObliqueProjection = true;

    RenderSurfaceHandle m_TargetColorBuffers[kMaxColorRenderTargets] = {};
    int32_t m_TargetColorCount = 1;
    RenderSurfaceHandle m_TargetDepthBuffer = nullptr;
    bool m_UsingHDR = false;
    bool m_RendersIntoBackBufferFirst = false;
    RenderTexture* m_CurrentTargetTexture = nullptr;
    HeldRenderTexture m_DepthTexture;
    HeldRenderTexture m_DepthNormalsTexture;
    // The replacement of the standalone render in progress (none: the materials' own).
    bool m_RenderingStereo = false;
    Shader* m_ReplacementShader = nullptr;
    int32_t m_ReplacementTag = -1;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    std::unique_ptr<RenderLoop> m_RenderLoop;
    std::unique_ptr<IntermediateRenderers> m_IntermediateRenderers;
    std::unique_ptr<CameraShadowMapCache> m_ShadowMapCache;
    std::unique_ptr<CommandBufferEventLists> m_CommandBuffers;

    void ExecuteCommandBufferEvent(int32_t event);
};

// The clear bits (colour 1, depth 2, stencil 4) of clear flags.
uint32_t ClearBitsOfClearFlags(uint32_t clearFlags);
} // namespace Nuvra
