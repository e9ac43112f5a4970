#pragma once
// CameraRenderManager: the enabled cameras in two lists sorted by depth
// (on-screen: the back buffer of a display; off-screen: a target texture),
// rendered once per frame when the player loop asks. Cameras enabled or
// disabled while cameras render (by their own script messages) join or
// leave when that rendering is done.
//
//   CameraRenderManager& manager = GetCameraRenderManager();
//   manager.RenderOffscreenCameras();
//   manager.RenderDisplayCameras(0);        // each camera: cull, then render
//   manager.GetCurrentCamera();             // the one rendering or rendered last
//
// Main thread only.

#include "Runtime/Objects/BehaviourListNode.h"
#include "Runtime/Objects/PPtr.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Nuvra
{
class Behaviour;
class Camera;
struct CullResults;

// Something the render loops draw at a render queue of its own (halos,
// projectors), between the objects of the queues around it.
class Renderable
{
public:
    virtual ~Renderable() = default;
    // Draws for the camera being rendered (results: its culling output).
    virtual void RenderRenderable(const CullResults& results) = 0;
};
using RenderablesByQueue = std::multimap<int32_t, Renderable*>;

// Calls a script component's "OnRenderObject"; installed by the layer that
// knows script components (null: nothing is called).
using RenderObjectScriptInvoker = void (*)(Behaviour& behaviour);
void SetRenderObjectScriptInvoker(RenderObjectScriptInvoker invoker);

class CameraRenderManager
{
public:
    CameraRenderManager();
    ~CameraRenderManager();
    CameraRenderManager(const CameraRenderManager&) = delete;
    CameraRenderManager& operator=(const CameraRenderManager&) = delete;

    // Called by the camera's add and remove; deferred while rendering.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void ApplyPendingChanges();

    void RenderOffscreenCameras();
    void RenderDisplayCameras(int32_t display);
    // For a frame that is not rendered: the scene's pending bounds are
    // applied and every camera's intermediate renderers go.
    void ClearCameraIntermediateRenderers();

    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);
    bool IsRendering() const { return m_Rendering; }
    // Every on-screen camera with an implicit aspect derives it again.
    void ResetAspects();

    const std::vector<PPtr<Camera>>& GetOnscreenCameras() const { return m_OnscreenCameras; }
    const std::vector<PPtr<Camera>>& GetOffscreenCameras() const { return m_OffscreenCameras; }
    size_t GetCameraCount() const { return m_OnscreenCameras.size() + m_OffscreenCameras.size(); }
    // Fills out with the on-screen then the off-screen cameras and nulls up
    // to its length; logs and fills nothing when it is too short. Answers
    // the camera count.
    size_t GetAllCameras(Camera** out, size_t length) const;

    // The scripts told "OnRenderObject" after each camera: a script's node
    // joins at the front (leaving whatever list it was in) and leaves by
    // its own RemoveFromList.
    void AddRenderObjectScript(BehaviourListNode& node);
    void RunRenderObjectScripts();

    // Custom renderables drawn by the render loops at their queue; a
    // renderable may be added at several queues and leaves all at once.
    void AddRenderable(Renderable& renderable, int32_t queue);
    void RemoveRenderable(Renderable& renderable);
    const RenderablesByQueue& GetRenderables() const { return m_Renderables; }

    // Set: the next display render first clears the whole target (colour,
    // depth and stencil), then resets the flag.
    void SetClearOnce(bool clearOnce = true) { m_ClearOnce = clearOnce; }
    bool GetClearOnce() const { return m_ClearOnce; }
    // Set (non-zero) by the VR layer while its device has paused rendering;
    // stereo cameras would be skipped then (none are built).
    void SetVRPaused(int32_t value) { m_VRPaused = value; }
    int32_t GetVRPaused() const { return m_VRPaused; }

private:
    void Insert(std::vector<PPtr<Camera>>& list, Camera& camera);
    void RenderOne(Camera& camera);

    int32_t m_CurrentCamera = 0;
    std::vector<PPtr<Camera>> m_OnscreenCameras;
    std::vector<PPtr<Camera>> m_OffscreenCameras;
    std::vector<PPtr<Camera>> m_PendingAdditions;
    std::vector<PPtr<Camera>> m_PendingRemovals;
    BehaviourListNode m_RenderObjectScripts;
    RenderablesByQueue m_Renderables;
    bool m_Rendering = false;
    bool m_ClearOnce = false;
    int32_t m_VRPaused = 0;
};

// Called by the player loop once per frame after the off-screen cameras
// (the reflection-probe manager's update); null: nothing.
using AfterOffscreenCamerasHook = void (*)();
void SetAfterOffscreenCamerasHook(AfterOffscreenCamerasHook hook);
void RunAfterOffscreenCamerasHook();

CameraRenderManager& GetCameraRenderManager();
// Null before the manager is made and after DestroyCameraRenderManager.
CameraRenderManager* GetCameraRenderManagerIfExists();

// The graphics settings class's start-up: the manager and the halo manager
// are made and ClearAllIntermediateRenderers is registered for the loss of
// the graphics context.
void InitializeCameraRenderManager();
// Its clean-up at engine shutdown: the callback unregistered, the halo
// manager and then the camera render manager destroyed.
void DestroyCameraRenderManager();
// Every intermediate renderer of the renderer scene, then of each
// off-screen and on-screen camera, released.
void ClearAllIntermediateRenderers();
} // namespace Nuvra
