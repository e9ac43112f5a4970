#pragma once
// RendererScene: one node per renderer that is in the scene, addressed by
// SceneHandle, with the world bounds and visibility bytes culling reads in
// parallel arrays. Renderers add, refresh and remove themselves; culling
// reports what each camera saw (OnCulled) and the frame start turns "seen
// last frame, not since" into became-invisible calls.
//
//   RendererScene& scene = GetRendererScene();
//   SceneHandle handle = scene.AddRenderer(renderer);   // -1 while locked
//   scene.Lock();                                       // culling and callbacks run
//   scene.RemoveRenderer(handle);                       // deferred
//   scene.Unlock();
//   scene.ApplyDeferredRemovals();
//
// Main thread only. While the scene is locked (culling jobs read the arrays,
// visibility callbacks run scripts) additions are refused and removals are
// deferred, so the arrays never move under a reader.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"

#include <cstdint>
#include <memory>

namespace Nuvra
{
class BaseRenderer;
class IntermediateRenderers;

using SceneHandle = int32_t;
constexpr SceneHandle kInvalidSceneHandle = -1;

struct SceneNode
{
    BaseRenderer* m_Renderer = nullptr;
    uint32_t m_Layer = 0;
    int32_t m_OcclusionIndex = -1;
    uint16_t m_DetailLevelManagerIndex = 0;
    uint16_t m_DetailLevelGroupIndex = 0;
    uint32_t m_DetailLevelMask = 0;
    uint8_t m_WantsWillRenderObject = 0;
    uint8_t m_BoundsDirty = 0;
    uint8_t m_PendingRemoval = 0;
};

// Bits of a node's visibility byte.
enum SceneVisibilityBits : uint8_t
{
    kVisibleThisFrame = 1 << 0,
    kVisibleLastFrame = 1 << 1,
    kBecameVisibleSent = 1 << 2,
};

class RendererScene
{
public:
    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // Appends a node with the renderer's updated bounds and layer; -1 while locked.
    SceneHandle AddRenderer(BaseRenderer& renderer);
    // The removed renderer (or, while locked, the one whose removal is
    // deferred); null with an error for an out-of-range handle.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    // Refreshes the bounds of every node marked dirty since the last call.
    void ApplyPendingBoundsUpdates();
    // Marks a node's bounds for refresh, once until the next refresh.
    void MarkBoundsDirty(SceneHandle handle);
    void ApplyDeferredRemovals();
    void Lock() { ++m_LockCount; }
    void Unlock() { --m_LockCount; }
    bool IsLocked() const { return m_LockCount > 0; }

    // What culling saw for one camera: visible holds node handles.
    void OnCulled(const int32_t* visible, size_t count);
    // Near the start of each rendered frame: became-invisible calls for the
    // nodes seen last frame and not since, then this frame's bits age.
    void UpdateVisibilityAtFrameStart();

    size_t GetNodeCount() const { return m_Nodes.size(); }
    SceneNode& GetNode(SceneHandle handle) { return m_Nodes[handle]; }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    void SetBounds(SceneHandle handle, const AABB& bounds) { m_Bounds[handle] = bounds; }
    const uint8_t* GetVisibility() const { return m_Visibility.data(); }
    size_t GetPendingRemovalCount() const { return m_PendingRemovals.size(); }

    // Renderers every camera of this frame draws, cleared at the end of it.
    IntermediateRenderers& GetIntermediateRenderers() { return *m_IntermediateRenderers; }
    const IntermediateRenderers& GetIntermediateRenderers() const { return *m_IntermediateRenderers; }
    void ClearIntermediateRenderers();

private:
    BaseRenderer* RemoveNow(SceneHandle handle);

    std::unique_ptr<IntermediateRenderers> m_IntermediateRenderers;
    dynamic_array<SceneNode> m_Nodes{kMemRenderer};
    dynamic_array<AABB> m_Bounds{kMemRenderer};
    dynamic_array<uint8_t> m_Visibility{kMemRenderer};
    dynamic_array<SceneHandle> m_DirtyBounds{kMemRenderer};
    dynamic_array<SceneHandle> m_PendingRemovals{kMemRenderer};
    int32_t m_LockCount = 0;
};

// The per-frame step before anything renders: queued renderers (the
// deferred ones included) settle their scene membership and nodes. No
// particle module exists yet to complete its updates first.
void PrepareRendering();

// The process's scene, made on first use and destroyed at runtime clean-up.
RendererScene& GetRendererScene();
} // namespace Nuvra
