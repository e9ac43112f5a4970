/*
 * Decides which cameras draw, and in what order, when the player loop asks for a frame. Cameras
 * join through AddCamera, which sorts them by depth into the off-screen or on-screen list; a
 * render pass walks a copy of one list and hands its cameras to RenderOne to be culled and drawn.
 * While m_Rendering is set, joins and leaves go to two pending lists, which ApplyPendingChanges
 * merges once the pass has cleared the flag. Free functions around the manager hold the
 * installable display and settings sources, the hooks, and the start-up and shutdown steps.
 */
#include "Runtime/Camera/CameraRenderManager.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Meshes/IntermediateRenderers.h"
#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
DeferredStatic<CameraRenderManager> s_Manager("Camera", "CameraRenderManager", kMemRenderer,
                                              kDeferredStaticCreateOnFirstAccess, 0);

// Compares instance IDs without dereferencing, so an entry whose camera no longer resolves can
// still be erased. An ID that is not in the list changes nothing, which lets callers erase from
// several lists without looking first.
void EraseCamera(std::vector<PPtr<Camera>>& list, int32_t instanceID)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const PPtr<Camera>& entry) { return entry.GetInstanceID() == instanceID; }),
               list.end());
}

// Display 0 is the graphics device's back buffer until the shell installs its displays.
class BackBufferDisplaySource final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
    {
        // On every false return width and height are left as they were, so a caller must test the
        // result before reading them.
        if (display != 0 || !HasGfxDevice())
            return false;
        const RenderSurfaceHandle color = GetGfxDevice().GetBackBufferColorSurface();
        if (color == nullptr)
            return false;
        width = color->m_Width;
        height = color->m_Height;
        return true;
    }
    bool IsDisplayActive(int32_t display) override { return display == 0; }
};

RenderObjectScriptInvoker s_RenderObjectInvoker = nullptr;

BackBufferDisplaySource s_BackBufferSource;
CameraDisplaySource* s_DisplaySource = &s_BackBufferSource;
} // namespace

CameraSettingsSource s_DefaultSettings;
CameraSettingsSource* s_Settings = &s_DefaultSettings;

CameraSettingsSource& GetCameraSettingsSource()
{
    return *s_Settings;
}

CameraSettingsSource* SetCameraSettingsSource(CameraSettingsSource* source)
{
    // The built-in source is reported as null, so handing the answer back to this function
    // restores whatever was installed before, built-in or not. The source is held as a bare
    // pointer and must outlive its installation.
    CameraSettingsSource* previous = s_Settings == &s_DefaultSettings ? nullptr : s_Settings;
    s_Settings = source != nullptr ? source : &s_DefaultSettings;
    return previous;
}

CameraDisplaySource& GetCameraDisplaySource()
{
    return *s_DisplaySource;
}

CameraDisplaySource* SetCameraDisplaySource(CameraDisplaySource* source)
{
    CameraDisplaySource* previous = s_DisplaySource == &s_BackBufferSource ? nullptr : s_DisplaySource;
    s_DisplaySource = source != nullptr ? source : &s_BackBufferSource;
    return previous;
}

void ResetCameraAspects()
{
    GetCameraRenderManager().ResetAspects();
}

int32_t ResetCamerasTargetingSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    CameraRenderManager& manager = GetCameraRenderManager();
    int32_t moved = 0;
    for (const std::vector<PPtr<Camera>>* list : {&manager.GetOnscreenCameras(), &manager.GetOffscreenCameras()})
        for (const PPtr<Camera>& reference : *list)
            if (Camera* camera = reference.Dereference())
                moved += camera->ResetTargetBuffersUsing(color, depth) ? 1 : 0;
    return moved;
}

CameraRenderManager::CameraRenderManager()
{
    m_RenderObjectScripts.MakeEmptyHead();
}

CameraRenderManager::~CameraRenderManager()
{
    // Scripts outliving the manager must not point into it.
    while (!m_RenderObjectScripts.IsEmptyHead())
        m_RenderObjectScripts.GetNext()->RemoveFromList();
}

namespace
{
AfterOffscreenCamerasHook s_AfterOffscreenCameras = nullptr;
} // namespace

void SetAfterOffscreenCamerasHook(AfterOffscreenCamerasHook hook)
{
    s_AfterOffscreenCameras = hook;
}

void RunAfterOffscreenCamerasHook()
{
    if (s_AfterOffscreenCameras != nullptr)
        s_AfterOffscreenCameras();
}

// The first call makes the manager. Code that may run during or after shutdown should use
// GetCameraRenderManagerIfExists, which does not create one.
CameraRenderManager& GetCameraRenderManager()
{
    return *s_Manager.Get();
}

CameraRenderManager* GetCameraRenderManagerIfExists()
{
    return static_cast<CameraRenderManager*>(s_Manager.GetIfExists());
}

namespace
{
// Intermediate renderers hold device geometry: a context that goes takes
// them along.
void ClearIntermediateRenderersOnContextLoss(int destroyed, int)
{
    if (destroyed != 0)
        ClearAllIntermediateRenderers();
}
} // namespace

void InitializeCameraRenderManager()
{
    GetCameraRenderManager();
    GetHaloManager();
    // The Contains test lets this function run more than once without the callback being
    // registered twice.
    auto& callbacks = GetGlobalCallbacks().m_GraphicsContextChanged;
    if (!callbacks.Contains(&ClearIntermediateRenderersOnContextLoss))
        callbacks.Register(&ClearIntermediateRenderersOnContextLoss);
}

void DestroyCameraRenderManager()
{
    // Unregistered first, so that a context change during the teardown below no longer reaches the
    // callback.
    GetGlobalCallbacks().m_GraphicsContextChanged.Unregister(&ClearIntermediateRenderersOnContextLoss);
    ReleaseHaloManager();
    s_Manager.GetSlot().Destroy();
}

void ClearAllIntermediateRenderers()
{
    GetRendererScene().ClearIntermediateRenderers();
    // Asks only for an existing manager, so a context loss does not create one just to clear it.
    if (CameraRenderManager* manager = GetCameraRenderManagerIfExists())
        manager->ClearCameraIntermediateRenderers();
}

// With depths 0, 1, 1, 2 in the list, a new camera of depth 1 lands just before the 2. Entries
// that no longer resolve are stepped over, and a camera deeper than all others goes to the end.
// The depth is read only here, so a later change takes effect when the camera is added again.
void CameraRenderManager::Insert(std::vector<PPtr<Camera>>& list, Camera& camera)
{
    // Before the first deeper camera: equal depths keep the order they joined in.
    auto position = list.begin();
    for (; position != list.end(); ++position)
    {
        Camera* other = position->Dereference();
        if (other != nullptr && other->GetDepth() > camera.GetDepth())
            break;
    }
    list.insert(position, PPtr<Camera>(&camera));
}

void CameraRenderManager::AddCamera(Camera& camera)
{
    const int32_t id = camera.GetInstanceID();
    if (m_Rendering)
    {
        // The latest request wins: an add cancels a removal queued earlier in the same pass, and
        // erasing an older add keeps the camera queued once.
        EraseCamera(m_PendingRemovals, id);
        EraseCamera(m_PendingAdditions, id);
        m_PendingAdditions.push_back(PPtr<Camera>(&camera));
        return;
    }
    // Leaving all lists first makes adding repeatable: a camera already listed is sorted again by
    // its present depth, and moves to the other list if its target texture was set or cleared.
    EraseCamera(m_PendingAdditions, id);
    EraseCamera(m_PendingRemovals, id);
    EraseCamera(m_OnscreenCameras, id);
    EraseCamera(m_OffscreenCameras, id);
    Insert(camera.HasTargetTexture() ? m_OffscreenCameras : m_OnscreenCameras, camera);
}

void CameraRenderManager::RemoveCamera(Camera& camera)
{
    const int32_t id = camera.GetInstanceID();
    EraseCamera(m_PendingAdditions, id);
    EraseCamera(m_PendingRemovals, id);
    if (m_Rendering)
        m_PendingRemovals.push_back(PPtr<Camera>(&camera));
    else
    {
        EraseCamera(m_OnscreenCameras, id);
        EraseCamera(m_OffscreenCameras, id);
    }
    // While a pass runs the lists are still unchanged, so the first on-screen entry may be the
    // very camera that is leaving. ApplyPendingChanges repeats this test after the real removal.
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_OnscreenCameras.empty() ? 0 : m_OnscreenCameras[0].GetInstanceID();
}

// Must run with m_Rendering false, otherwise AddCamera would only queue the additions again.
void CameraRenderManager::ApplyPendingChanges()
{
    std::vector<PPtr<Camera>> removals, additions;
    // The pending lists are emptied into locals because AddCamera erases from both of them, which
    // would disturb a walk over the members.
    removals.swap(m_PendingRemovals);
    additions.swap(m_PendingAdditions);
    for (const PPtr<Camera>& entry : removals)
    {
        const int32_t id = entry.GetInstanceID();
        EraseCamera(m_OnscreenCameras, id);
        EraseCamera(m_OffscreenCameras, id);
        if (m_CurrentCamera == id)
            m_CurrentCamera = m_OnscreenCameras.empty() ? 0 : m_OnscreenCameras[0].GetInstanceID();
    }
    for (const PPtr<Camera>& entry : additions)
        if (Camera* camera = entry.Dereference())
            AddCamera(*camera);
}

void CameraRenderManager::ClearCameraIntermediateRenderers()
{
    GetRendererScene().ApplyPendingBoundsUpdates();
    for (const std::vector<PPtr<Camera>>* list : {&m_OffscreenCameras, &m_OnscreenCameras})
        for (const PPtr<Camera>& entry : *list)
            if (Camera* camera = entry.Dereference())
                camera->GetIntermediateRenderers().Clear(0);
}

// The current camera is kept as an instance ID, so one that has since been destroyed is looked up
// afresh rather than reached through a stale pointer. ID 0 stands for no camera.
Camera* CameraRenderManager::GetCurrentCamera() const
{
    return PPtr<Camera>::FromInstanceID(m_CurrentCamera).Dereference();
}

void CameraRenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

// A removal during a pass leaves the camera in the copied list, so membership is tested here
// before any work. The stereo path returns early and never fills the results made here.
void CameraRenderManager::RenderOne(Camera& camera)
{
    CullResults results;
    if (camera.IsAddedToManager() && camera.IsStereoEnabled())
    {
        camera.RenderStereo(kRenderFlagSetRenderTarget);
        return;
    }
    if (camera.IsAddedToManager())
    {
        camera.StandardCull(results);
        // Tested again because the camera may have left the manager during the cull.
        if (camera.IsAddedToManager())
            camera.Render(results, nullptr, kRenderFlagSetRenderTarget);
    }
}

void CameraRenderManager::RenderOffscreenCameras()
{
    m_Rendering = true;
    // Entries are copied: a camera's messages may not change the list being walked.
    const std::vector<PPtr<Camera>> cameras(m_OffscreenCameras);
    for (const PPtr<Camera>& entry : cameras)
    {
        Camera* camera = entry.Dereference();
        SetCurrentCamera(camera);
        if (camera != nullptr)
            RenderOne(*camera);
    }
    // The flag must drop before the pending changes are applied, as AddCamera checks it.
    m_Rendering = false;
    ApplyPendingChanges();
}

void CameraRenderManager::RenderDisplayCameras(int32_t display)
{
    // Without a device the flag stays set, so the clear waits for the first display pass that has
    // one.
    if (m_ClearOnce && HasGfxDevice())
    {
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
        m_ClearOnce = false;
    }
    m_Rendering = true;
    const std::vector<PPtr<Camera>> cameras(m_OnscreenCameras);
    for (const PPtr<Camera>& entry : cameras)
    {
        Camera* camera = entry.Dereference();
        // Skipped entries do not touch the current camera, so after the pass it is still the last
        // one drawn, unless that one was removed.
        if (camera == nullptr || camera->GetTargetDisplay() != display ||
            !GetCameraDisplaySource().IsDisplayActive(display))
            continue;
        SetCurrentCamera(camera);
        RenderOne(*camera);
        GetRendererScene().ApplyDeferredRemovals();
    }
    m_Rendering = false;
    ApplyPendingChanges();
}

void CameraRenderManager::ResetAspects()
{
    for (const PPtr<Camera>& entry : m_OnscreenCameras)
        if (Camera* camera = entry.Dereference(); camera != nullptr && camera->IsImplicitAspect())
            camera->ResetAspect();
}

// With two on-screen cameras, one off-screen and a length of 5, slots 0 and 1 take the on-screen
// ones, slot 2 the off-screen one, and slots 3 and 4 become null. With a length of 2 the answer is
// 3 and the array is untouched. An entry that no longer resolves still counts and yields a null
// among the others.
size_t CameraRenderManager::GetAllCameras(Camera** out, size_t length) const
{
    const size_t count = GetCameraCount();
    if (length < count)
    {
        ErrorString("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                    "Camera.allCamerasCount to get the needed size.");
        return count;
    }
    size_t index = 0;
    for (const auto* list : {&m_OnscreenCameras, &m_OffscreenCameras})
        for (const PPtr<Camera>& entry : *list)
            out[index++] = entry.Dereference();
    for (; index < length; ++index)
        out[index] = nullptr;
    return count;
}

void CameraRenderManager::AddRenderObjectScript(BehaviourListNode& node)
{
    // The node leaves its list before the front is looked up; were it already first here, GetNext
    // would otherwise answer the node itself.
    node.RemoveFromList();
    node.InsertBefore(*m_RenderObjectScripts.GetNext());
}

void CameraRenderManager::RunRenderObjectScripts()
{
    // The list moves to a local head and each script moves back before it
    // is called, so scripts that join or leave in their callback (or make
    // others leave) never break the walk.
    BehaviourListNode pending;
    pending.MakeEmptyHead();
    BehaviourListNode::MoveAllToEnd(m_RenderObjectScripts, pending);
    while (!pending.IsEmptyHead())
    {
        BehaviourListNode& node = *pending.GetNext();
        node.RemoveFromList();
        // Inserting before the head appends at the end, so the scripts keep their order from one
        // run to the next. One that joins during a callback goes to the front of this list, not
        // the pending one, and is first called in the next run.
        node.InsertBefore(m_RenderObjectScripts);
        Behaviour* behaviour = node.GetBehaviour();
        if (s_RenderObjectInvoker != nullptr && behaviour != nullptr && behaviour->IsActive())
            s_RenderObjectInvoker(*behaviour);
    }
}

void CameraRenderManager::AddRenderable(Renderable& renderable, int32_t queue)
{
    // The map holds bare pointers and does not own them, so a renderable must be removed before it
    // is destroyed. Adding the same one twice at a queue stores two entries.
    m_Renderables.emplace(queue, &renderable);
}

void CameraRenderManager::RemoveRenderable(Renderable& renderable)
{
    std::erase_if(m_Renderables, [&](const auto& entry) { return entry.second == &renderable; });
}

void SetRenderObjectScriptInvoker(RenderObjectScriptInvoker invoker)
{
    s_RenderObjectInvoker = invoker;
}
} // namespace Nuvra
