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

#include <vector>
#include "Runtime/Objects/PPtr.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Nuvra
{
class Camera;

// A script component that receives "OnRenderObject" after each camera.
class RenderObjectCallback
{
public:
    virtual ~RenderObjectCallback() = default;
    virtual void OnRenderObject() = 0;
};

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

    // The scripts told after each camera, in the order they joined.
    void AddRenderObjectCallback(RenderObjectCallback& callback);
    void RemoveRenderObjectCallback(RenderObjectCallback& callback);
    void RunRenderObjectCallbacks();

    // Set once a display frame must first clear the whole target.
    void SetClearOnce() { m_ClearOnce = true; }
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
    std::vector<RenderObjectCallback*> m_RenderObjectCallbacks;
    bool m_Rendering = false;
    bool m_ClearOnce = false;
    int32_t m_VRPaused = 0;
};

CameraRenderManager& GetCameraRenderManager();
} // namespace Nuvra
