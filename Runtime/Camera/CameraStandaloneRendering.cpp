// A camera's renders besides the per-display pass: its depth and
// depth-normals textures, the standalone render with a replacement shader
// and the render into the six faces of a cube map. Each saves what it
// changes and puts it back, so they may run from inside another camera's
// render.

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/RenderLoopDeferred.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLighting.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/CubemapFiltering.h"
#include "Runtime/Camera/DepthPass.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Camera/SkyboxMeshes.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/ReplacementPass.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/RenderTargetClear.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Runtime/Textures/TextureFormat.h"

#include <optional>

namespace Nuvra
{
namespace
{
constexpr int32_t kFilterPoint = 0;
constexpr int32_t kReadWriteLinear = 1;
// This and the next are the bits of m_DepthTextureMode that UpdateDepthTextures acts on; it masks
// off the others.
constexpr int32_t kDepthBitTexture = 1;
constexpr int32_t kDepthBitNormals = kDepthTextureModeNormals;
constexpr int32_t kAllFaces = 0x3F;

// The rows of each face's rotation, faces in the order +X, -X, +Y, -Y, +Z, -Z.
constexpr float kCubeFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// The name is looked up on the first call and the id is kept for later ones.
int32_t DepthTextureId()
{
    static const int32_t id = GetShaderPropertyId("_CameraDepthTexture");
    return id;
}
int32_t DepthNormalsTextureId()
{
    static const int32_t id = GetShaderPropertyId("_CameraDepthNormalsTexture");
    return id;
}

// A global texture's entry, kept to be written back.
struct SavedGlobalTexture
{
    // Set by Save; Restore writes the entry back under the same id.
    int32_t m_Id = -1;
    bool m_Present = false;
    ShaderPropertySheet::TextureEntry m_Entry;

    // Keeps a copy of the whole entry, so it does not depend on the sheet while a nested render
    // changes it. An id without an entry is noted as absent, and Restore then writes nothing.
    void Save(int32_t id)
    {
        m_Id = id;
        const ShaderPropertySheet& sheet = GlobalShaderState::Get().GetProperties();
        const int32_t index = sheet.FindEntry(kShaderPropTexture, id);
        m_Present = index >= 0;
        if (m_Present)
            m_Entry = sheet.GetTextureEntryAt(index);
    }
    void Restore() const
    {
        if (m_Present)
            GlobalShaderState::Get().GetProperties().SetTextureEntry(m_Id, m_Entry);
    }
};

// Everything a render outside the display pass changes on the device.
class SavedRenderState
{
public:
    // Takes the state at the moment of construction, so the object has to be made before the
    // current camera, the target or a matrix is changed.
    SavedRenderState()
    {
        GfxDevice& device = GetGfxDevice();
        m_Viewport = device.GetViewport();
        m_Scissor = device.GetScissorRect();
        m_ScissorOn = device.IsScissorEnabled();
        m_Active = RenderTexture::GetActive();
        m_SRGBWrite = device.GetSRGBWrite();
        m_Camera = GetCameraRenderManager().GetCurrentCamera();
        m_World = device.GetWorldMatrix();
        m_View = device.GetViewMatrix();
        m_Projection = device.GetProjectionMatrix();
        m_DepthTexture.Save(DepthTextureId());
        m_DepthNormalsTexture.Save(DepthNormalsTextureId());
    }

    // Puts the outer render back. It is an ordinary method and not a destructor, so each user
    // calls it by hand at the point where the camera's own members are back in place.
    void Restore()
    {
        GfxDevice& device = GetGfxDevice();
        GetCameraRenderManager().SetCurrentCamera(m_Camera);
        // The outer camera's setup runs first because it rewrites keywords and shader values that
        // are not saved here. Passing no flags keeps it from binding a target. The saved device
        // values then go over what it set.
        if (m_Camera != nullptr)
            m_Camera->SetupRender(m_Camera->GetRenderingParams(), 0);
        // The target is bound before the viewport and the scissor, which are meant for that
        // target.
        RenderTexture::SetActive(m_Active, 0, -1, kRTSetActiveKeepViewport);
        device.SetSRGBWrite(m_SRGBWrite);
        device.SetViewport(m_Viewport);
        if (m_ScissorOn)
            device.SetScissorRect(m_Scissor);
        else
            device.DisableScissor();
        device.SetProjectionMatrix(m_Projection);
        device.SetViewMatrix(m_View);
        device.SetWorldMatrix(m_World);
        // The planes come from the device's matrices, so they are derived again once the matrices
        // are back.
        UpdateDeviceFrustumPlanes(device);
        m_DepthTexture.Restore();
        m_DepthNormalsTexture.Restore();
    }

private:
    RectInt m_Viewport, m_Scissor;
    bool m_ScissorOn = false;
    RenderTexture* m_Active = nullptr;
    bool m_SRGBWrite = false;
    // Null when no camera was current; Restore then skips the camera's setup and puts back only
    // the device values.
    Camera* m_Camera = nullptr;
    Matrix4x4f m_World, m_View, m_Projection;
    // A nested camera publishes its own depth textures under the same global names, so the outer
    // camera's entries are kept here.
    SavedGlobalTexture m_DepthTexture, m_DepthNormalsTexture;
};

// A camera-sized, point-filtered temporary, made active and cleared; null when none is had.
RenderTexture* TakeDepthTarget(int32_t depthFormat, int32_t colorFormat, const char* name, const ColorRGBA& clear)
{
    // The size of -1 by -1 asks the pool for a texture that follows the camera's size.
    RenderTexture* texture =
        RenderTextureTempPool::GetTempBuffer(-1, -1, depthFormat, colorFormat, 0, kReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(kFilterPoint);
    // Binding it here is what directs the depth pass: the SetupRender that follows in both callers
    // gets no flags and leaves this target bound.
    RenderTexture::SetActive(texture);
    ClearRenderTarget(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, clear, 1.0f, 0);
    return texture;
}

// The rendered texture as the global texture and the "last" one beside it.
void PublishDepthTarget(RenderTexture& texture, int32_t id, const char* lastName)
{
    GetGfxDevice().SetInvertedWinding(false);
    ShaderPropertySheet& globals = GlobalShaderState::Get().GetProperties();
    globals.SetTexture(id, &texture);
    globals.SetTexture(GetShaderPropertyId(lastName), &texture);
}
} // namespace

// Frees what is kept outside the camera objects for use by all of them: materials, sky meshes and
// the halo and flare managers. It touches no member of a camera.
void Camera::CleanupClass()
{
    ReleaseBlitCopyMaterial();
    ReleaseDeferredMaterials();
    ReleaseCubemapFilterMaterials();
    ReleaseSkyboxMeshes();
    ReleaseHaloManager();
    ReleaseFlareManager();
}

RenderTexture* Camera::GetDepthTexture() const
{
    return m_DepthTexture.Get();
}

RenderTexture* Camera::GetDepthNormalsTexture() const
{
    return m_DepthNormalsTexture.Get();
}

// The references are cleared after the release, so the getters return null between renders and a
// texture is not handed back twice.
void Camera::ReleaseDepthTextures()
{
    RenderTextureTempPool::ReleaseTempBuffer(m_DepthTexture.Get());
    RenderTextureTempPool::ReleaseTempBuffer(m_DepthNormalsTexture.Get());
    m_DepthTexture.Set(nullptr);
    m_DepthNormalsTexture.Set(nullptr);
}

// Works out which of the two textures this render needs and draws them. It runs before the main
// setup in Render, because each pass binds its own target.
void Camera::UpdateDepthTextures(const CullResults& results)
{
    // Starts from what the camera was asked for; the path may then drop the normals bit and the
    // lighting may add the depth bit.
    int32_t required = m_DepthTextureMode & (kDepthBitTexture | kDepthBitNormals);
    // A deferred loop that runs combines the depth-normals texture from its
    // own buffers; one without its shader renders forward and needs this one.
    const int32_t path = CalculateRenderingPath();
    // With both bits set and a deferred loop that has its shader, only the depth texture remains
    // to be drawn here.
    if ((path == kRenderPathDeferred || path == kRenderPathLegacyDeferred) && DeferredLoopHasShader(path))
        required &= ~kDepthBitNormals;
    // Forward lighting may need the depth texture though no script asked for it. A replacement
    // render does not use that lighting, so the question is skipped.
    if (m_ReplacementShader == nullptr && GetForwardLighting().NeedsCameraDepthTexture(*this, results))
        required |= kDepthBitTexture;
    if (required == 0 || !GetGraphicsCaps().hasRenderTextures || !IsValidToRender())
        return;
    if ((required & kDepthBitTexture) != 0)
    {
        // The events surround the pass and run only when the texture is required.
        ExecuteCommandBuffers(kCameraEventBeforeDepthTexture);
        RenderDepthTexture(results);
        ExecuteCommandBuffers(kCameraEventAfterDepthTexture);
    }
    if ((required & kDepthBitNormals) != 0)
    {
        ExecuteCommandBuffers(kCameraEventBeforeDepthNormalsTexture);
        RenderDepthNormalsTexture(results);
        ExecuteCommandBuffers(kCameraEventAfterDepthNormalsTexture);
    }
}

// The old texture goes back to the pool first. If the device has no depth textures or the pool
// gives none, the getter therefore returns null and not a stale texture.
void Camera::RenderDepthTexture(const CullResults& results)
{
    RenderTextureTempPool::ReleaseTempBuffer(m_DepthTexture.Get());
    m_DepthTexture.Set(nullptr);
    if (!GetGraphicsCaps().hasDepthTextures)
        return;
    // Colour and depth are cleared to 1, so pixels that no renderer covers read as the farthest
    // depth.
    RenderTexture* texture =
        TakeDepthTarget(kDepthFormat24, kRTFormatDepth, "Camera DepthTexture", ColorRGBA(1, 1, 1, 1));
    if (texture == nullptr)
        return;
    m_DepthTexture.Set(texture);
    SetupRender(GetRenderingParams(), 0);
    // Passes on the camera's replacement shader and tag, so the depth pass can match what a
    // replacement render will draw; the shader is null in a normal render.
    RenderDepthForNodes(results.m_VisibleNodes, ReplacementInfo{m_ReplacementShader, m_ReplacementTag});
    PublishDepthTarget(*texture, DepthTextureId(), "_LastCameraDepthTexture");
}

void Camera::RenderDepthNormalsTexture(const CullResults& results)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthNormalTexture") : nullptr;
    // Tested before the old texture is released: without a usable shader nothing changes, neither
    // the member nor the bound target.
    if (shader == nullptr || shader->GetParsedShader() == nullptr ||
        shader->GetParsedShader()->GetSubShaderCount() == 0)
        return;
    RenderTextureTempPool::ReleaseTempBuffer(m_DepthNormalsTexture.Get());
    m_DepthNormalsTexture.Set(nullptr);
    RenderTexture* texture = TakeDepthTarget(kDepthFormat16, kRTFormatDefault, "Camera DepthNormalsTexture",
                                             ColorRGBA(0.5f, 0.5f, 1, 1));
    if (texture == nullptr)
        return;
    m_DepthNormalsTexture.Set(texture);
    SetupRender(GetRenderingParams(), 0);
    // Draws the visible renderers with the hidden shader, using the RenderType tag to choose among
    // its sub-shaders.
    RenderReplacementForNodes(results.m_VisibleNodes, ReplacementInfo{shader, ReplacementTagID("RenderType")});
    PublishDepthTarget(*texture, DepthNormalsTextureId(), "_LastCameraDepthNormalsTexture");
}

// Passes no flags, so the device state is saved and restored around the render.
void Camera::RenderWithShader(Shader* shader, const char* replacementTag)
{
    StandaloneRender(0, shader, replacementTag);
}

// Culls and renders the camera at once, outside the display pass. A null replacement shader gives
// a normal render, including its messages. The caller's device state comes back afterwards unless
// the flags say not to save it.
void Camera::StandaloneRender(uint32_t renderFlags, Shader* replacementShader, const char* replacementTag)
{
    if (!HasGfxDevice())
        return;
    PrepareRendering();
    const bool saveState = (renderFlags & kRenderFlagDontSaveRenderState) == 0;
    std::optional<SavedRenderState> saved;
    // Built before the current camera is changed below, or Restore would return to this camera
    // instead of the outer one.
    if (saveState)
        saved.emplace();
    GetCameraRenderManager().SetCurrentCamera(this);
    // An aspect that was not set by hand is worked out again before the cull, since the culling
    // planes depend on the projection.
    if (m_ImplicitAspect)
        ResetAspect();

    CullResults results;
    // The force flag lets a disabled camera render when it is asked to directly.
    StandardCull(results, kCullFlagForceEvenIfCameraIsNotActive);
    GfxDevice& device = GetGfxDevice();
    // Remembered so that only a frame opened here is ended here; inside another camera's render
    // the outer frame goes on.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    // The camera may carry a replacement of its own. It is set aside for this render and put back
    // right after.
    Shader* previousShader = m_ReplacementShader;
    const int32_t previousTag = m_ReplacementTag;
    m_ReplacementShader = replacementShader;
    m_ReplacementTag = ReplacementTagID(replacementTag);
    // A replacement render sends no pre-render or post-render messages. The pre-cull message has
    // already gone out from StandardCull, which does not look at these flags.
    const uint32_t flags = renderFlags | (replacementShader != nullptr ? (kRenderFlagExplicitRender |
                                                                           kRenderFlagDontSendMessages)
                                                                        : kRenderFlagExplicitRender);
    Render(results, nullptr, flags | kRenderFlagSetRenderTarget);
    m_ReplacementShader = previousShader;
    m_ReplacementTag = previousTag;
    // Runs after the replacement members are back, because Restore may set up this same camera,
    // and before the frame ends, because it still talks to the device.
    if (saved)
        saved->Restore();
    if (beganFrame)
        device.EndFrame();
}

// Renders the chosen faces one after another into a single flat temporary and copies each into the
// target. The checks on the target and the device come before any change, so a false result leaves
// the camera as it was. True means the loop ran, even if the mask chose no face.
bool Camera::RenderToCubemap(Texture* target, int32_t faceMask)
{
    auto* cube = dynamic_cast<Cubemap*>(target);
    auto* cubeTexture = dynamic_cast<RenderTexture*>(target);
    if (cube != nullptr)
    {
        if (!cube->IsReadable())
        {
            ErrorStringObject("Unable to render to cubemap, make sure it's marked as'Readable'", GetInstanceID());
            return false;
        }
        const TextureFormat format = cube->GetFormat();
        if (format >= 0 && format != kTexFormatARGB32 && format != kTexFormatRGB24)
        {
            ErrorStringObject("Unsupported cubemap format - needs to be ARGB32 or RGB24", GetInstanceID());
            return false;
        }
    }
    else if (cubeTexture != nullptr)
    {
        if (cubeTexture->GetDimension() != kTexDimCube)
        {
            ErrorStringObject("Render texture must be a cubemap", GetInstanceID());
            return false;
        }
    }
    else
    {
        ErrorStringObject("A valid Cubemap texture or render texture must be provided", GetInstanceID());
        return false;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!HasGfxDevice() || !caps.hasRenderTextures || !caps.hasRenderToCubemap)
        return false;
    GfxDevice& device = GetGfxDevice();
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    PrepareRendering();

    // A Cubemap is filled by reading pixels back, so its temporary has the default format and one
    // sample. A render texture passes on its own format and sample count.
    const int32_t size = cube != nullptr ? cube->GetDataWidth() : cubeTexture->GetWidth();
    const int32_t format = cube != nullptr ? kRTFormatDefault : cubeTexture->GetColorFormat();
    const int32_t antiAliasing = cube != nullptr ? 1 : cubeTexture->GetAntiAliasing();
    RenderTexture* faceTarget =
        RenderTextureTempPool::GetTempBuffer(size, size, kDepthFormat24, format, 0, 0, antiAliasing);
    if (faceTarget == nullptr)
    {
        ErrorStringObject("Error while rendering to cubemap - failed to get temporary render texture",
                          GetInstanceID());
        // The frame opened above has to be closed on this way out too.
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    SavedRenderState saved;
    GetCameraRenderManager().SetCurrentCamera(this);

    // These members are written directly below, so each is kept here and put back after the loop.
    const int32_t savedPath = m_RenderingPath;
    const float savedFieldOfView = m_FieldOfView;
    const float savedAspect = m_Aspect;
    const bool savedImplicitAspect = m_ImplicitAspect;
    const bool savedVRFieldOfView = m_VRFieldOfViewOverride;
    RenderTexture* savedTarget = GetTargetTexture();
    // With 90 degrees and an aspect of 1, half the view's width equals the distance (tan 45 = 1),
    // so six such views meet at their edges and cover all directions.
    m_FieldOfView = 90.0f;
    m_Aspect = 1.0f;
    // Stops the aspect of 1 from being worked out again from the target or the screen.
    m_ImplicitAspect = false;
    m_VRFieldOfViewOverride = false;
    SetTargetTexture(faceTarget);
    // The fields were changed without their setters, so the projection has to be marked for
    // rebuilding.
    SetProjectionDirty();
    // Paths above forward, the deferred ones among them, are replaced by forward for the faces.
    if (CalculateRenderingPath() > kRenderPathForward)
        m_RenderingPath = kRenderPathForward;

    Matrix4x4f toCamera;
    // Only the position is used: the faces follow the world axes however the camera is turned. For
    // a camera at (2, 0, 0), the point (5, 0, 0) moves to (3, 0, 0), and the +X rows turn it into
    // (0, 0, -3), straight ahead in view space.
    toCamera.SetTranslate(-GetGameObject().GetTransform().GetPosition());
    for (int32_t face = 0; face < 6; ++face)
    {
        // Bit n chooses face n: a mask of 5 renders faces 0 and 2, which are +X and +Y.
        if ((faceMask & (1 << face)) == 0)
            continue;
        // Bound again for each face, because copying the previous one into a render texture leaves
        // that texture bound.
        RenderTexture::SetActive(faceTarget);
        Matrix4x4f rotation;
        rotation.SetIdentity();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                rotation.Get(row, column) = kCubeFaceRows[face][row][column];
        SetWorldToCameraMatrix(rotation * toCamera);
        // Each face sees another part of the scene, so each gets its own results and its own cull.
        CullResults results;
        StandardCull(results, kCullFlagForceEvenIfCameraIsNotActive);
        // The faces are seen mirrored: front faces wind the other way.
        device.SetInvertedWinding(true);
        Render(results, nullptr, kRenderFlagExplicitRender | kRenderFlagSetRenderTarget);
        // ReadPixels is given no source and reads the bound target, so it has to come straight
        // after the face's render.
        if (cube != nullptr)
            cube->ReadPixels(face, 0, 0, size, size, 0, 0, false, false);
        else
        {
            RenderTexture::SetActive(cubeTexture, 0, face);
            Blit(faceTarget, cubeTexture, GetBlitCopyMaterial(), -1, false, face, Vector2f(1, 1), Vector2f(0, 0));
        }
    }

    m_RenderingPath = savedPath;
    m_FieldOfView = savedFieldOfView;
    m_Aspect = savedAspect;
    m_ImplicitAspect = savedImplicitAspect;
    m_VRFieldOfViewOverride = savedVRFieldOfView;
    SetTargetTexture(savedTarget);
    // Ends the use of the last face's matrix, so the view follows the transform again.
    ResetWorldToCameraMatrix();
    SetDirty();
    // Comes after the camera's members are back, because this camera may be the one that was
    // current before, and Restore would then set it up from them.
    saved.Restore();
    device.SetInvertedWinding(false);
    // Released only now that neither the camera nor the device has it as a target.
    RenderTextureTempPool::ReleaseTempBuffer(faceTarget);
    if (cube != nullptr)
    {
        cube->SetStoredColorSpace(1);
        cube->ApplySettings();
        // Uploads once, after all chosen faces have been read, and not once per face.
        cube->Apply(false, false);
    }
    if (beganFrame)
        device.EndFrame();
    return true;
}
} // namespace Nuvra
