/*
 * Keeps the scene's renderers in three parallel arrays of nodes, bounds and visibility bits, where
 * a handle is simply the index into all three. Removal swaps the last entry into the gap, so
 * handles change and the moved renderer is told its new one. While the scene is locked, additions
 * are refused and removals are queued. Culling sets visibility bits and reports renderers that
 * came into view, and the frame start reports those that went out of view, applies queued removals
 * and ages the bits.
 */
#include "Runtime/Camera/RendererScene.h"

#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/IntermediateRenderers.h"
#include "Runtime/Meshes/Renderer.h"

#include <algorithm>

namespace Nuvra
{
RendererScene::RendererScene() : m_IntermediateRenderers(std::make_unique<IntermediateRenderers>()) {}
// Defined here, where IntermediateRenderers is a complete type, because unique_ptr needs that to
// delete it.
RendererScene::~RendererScene() = default;

void RendererScene::ClearIntermediateRenderers()
{
    m_IntermediateRenderers->Clear(0);
}

namespace
{
// Made on first use, destroyed with the runtime's other process-wide objects.
DeferredStatic<RendererScene> s_Scene("Camera", "RendererScene", kMemRenderer, kDeferredStaticCreateOnFirstAccess, 0);

// A cull of the scene's own node list marks what the camera saw.
void OnSceneCulled(CullResults& results)
{
    RendererScene& scene = GetRendererScene();
    // Visible indices mean something only for the list they were culled from. Results for another
    // node array would mark unrelated renderers, so they are ignored.
    if (results.m_Parameters.m_Lists[kCullSceneRenderers].m_Nodes != scene.GetNodes())
        return;
    scene.OnCulled(results.m_VisibleIndices[kCullSceneRenderers].data(),
                   results.m_VisibleIndices[kCullSceneRenderers].size());
}

void RegisterCullingCallback(void*)
{
    // The check keeps a repeated initialisation from registering the callback twice.
    if (!GetGlobalCallbacks().m_AfterCulling.Contains(&OnSceneCulled))
        GetGlobalCallbacks().m_AfterCulling.Register(&OnSceneCulled);
}

void UnregisterCullingCallback(void*)
{
    GetGlobalCallbacks().m_AfterCulling.Unregister(&OnSceneCulled);
}

InitCleanupRegistration s_CullingCallbackRegistration(&RegisterCullingCallback, &UnregisterCullingCallback, 0,
                                                      nullptr);
} // namespace

RendererScene& GetRendererScene()
{
    return *s_Scene.Get();
}

void PrepareRendering()
{
    UpdateRenderers(true);
}

SceneHandle RendererScene::AddRenderer(BaseRenderer& renderer)
{
    // Growing the arrays would disturb a walk in progress, so callers must be ready for an invalid
    // handle.
    if (IsLocked())
        return kInvalidSceneHandle;
    AABB bounds;
    renderer.GetUpdatedBounds(bounds);
    SceneNode node;
    node.m_Renderer = &renderer;
    node.m_Layer = renderer.GetLayer();
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    // No bits set, so the first cull that sees the renderer counts as its becoming visible.
    m_Visibility.push_back(0);
    return static_cast<SceneHandle>(m_Nodes.size() - 1);
}

BaseRenderer* RendererScene::RemoveRenderer(SceneHandle handle)
{
    if (handle < 0 || static_cast<size_t>(handle) >= m_Nodes.size())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    if (IsLocked())
    {
        // A node already pending keeps one entry, so the deferred pass never
        // removes a slot twice.
        if (!m_Nodes[handle].m_PendingRemoval)
        {
            m_PendingRemovals.push_back(handle);
            m_Nodes[handle].m_PendingRemoval = 1;
        }
        // The renderer is returned as in an immediate removal, but its node keeps its slot and
        // handle until the deferred pass.
        return m_Nodes[handle].m_Renderer;
    }
    return RemoveNow(handle);
}

// With five nodes, removing handle 1 copies node 4 into slot 1, tells that renderer its handle is
// now 1 and shrinks the arrays to four. Removing the last node only pops.
BaseRenderer* RendererScene::RemoveNow(SceneHandle handle)
{
    BaseRenderer* removed = m_Nodes[handle].m_Renderer;
    const SceneHandle last = static_cast<SceneHandle>(m_Nodes.size() - 1);
    if (handle != last && m_Nodes[last].m_Renderer != nullptr)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last] != 0 ? 1 : 0;
        // The queued dirty entry still names the old slot, so the new one is queued too. The old
        // entry is skipped later, being out of range or no longer flagged.
        if (m_Nodes[handle].m_BoundsDirty)
            m_DirtyBounds.push_back(handle);
        m_Nodes[handle].m_Renderer->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
    return removed;
}

void RendererScene::MarkBoundsDirty(SceneHandle handle)
{
    // The flag keeps a node from being queued twice, however often it moves before the next
    // update.
    if (handle < 0 || static_cast<size_t>(handle) >= m_Nodes.size() || m_Nodes[handle].m_BoundsDirty)
        return;
    m_Nodes[handle].m_BoundsDirty = 1;
    m_DirtyBounds.push_back(handle);
}

void RendererScene::ApplyPendingBoundsUpdates()
{
    for (SceneHandle handle : m_DirtyBounds)
    {
        // Removals can leave entries for slots that no longer exist or whose new occupant is not
        // dirty.
        if (static_cast<size_t>(handle) >= m_Nodes.size() || !m_Nodes[handle].m_BoundsDirty)
            continue;
        if (BaseRenderer* renderer = m_Nodes[handle].m_Renderer)
            renderer->GetUpdatedBounds(m_Bounds[handle]);
        m_Nodes[handle].m_BoundsDirty = 0;
    }
    m_DirtyBounds.clear();
}

void RendererScene::ApplyDeferredRemovals()
{
    if (m_PendingRemovals.empty())
        return;
    // Largest first: each swap-remove then moves only nodes that are not pending.
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    for (size_t i = m_PendingRemovals.size(); i-- > 0;)
        RemoveNow(m_PendingRemovals[i]);
    m_PendingRemovals.clear();
}

void RendererScene::OnCulled(const int32_t* visible, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (static_cast<size_t>(visible[i]) < m_Visibility.size())
            m_Visibility[visible[i]] |= kVisibleThisFrame;
    // Scripts run in "OnBecameVisible" may disable or destroy renderers; the
    // lock defers those removals so the walk below keeps its indices.
    Lock();
    for (size_t i = 0; i < m_Visibility.size(); ++i)
    {
        // Equality, not a bit test: a renderer also seen last frame, or already notified by an
        // earlier cull this frame, has further bits set and is passed over.
        if (m_Visibility[i] != kVisibleThisFrame)
            continue;
        m_Visibility[i] |= kBecameVisibleSent;
        if (BaseRenderer* renderer = m_Nodes[i].m_Renderer; renderer != nullptr && !m_Nodes[i].m_PendingRemoval)
            renderer->RendererBecameVisible();
    }
    Unlock();
}

void RendererScene::UpdateVisibilityAtFrameStart()
{
    Lock();
    // Only the last-frame bit being set means that no cull has seen the renderer since the
    // previous frame start.
    for (size_t i = 0; i < m_Visibility.size(); ++i)
        if (m_Visibility[i] == kVisibleLastFrame && m_Nodes[i].m_Renderer != nullptr && !m_Nodes[i].m_PendingRemoval)
            m_Nodes[i].m_Renderer->RendererBecameInvisible();
    Unlock();
    // Removals wait until the walk is over and the lock released, because they reorder the arrays
    // being indexed.
    ApplyDeferredRemovals();
    // Ages the bits: seen this frame becomes seen last frame, and everything else is dropped,
    // including the sent mark. A renderer seen in frame 1 but not in frame 2 is thus reported
    // invisible at the start of frame 3, then cleared to 0.
    for (uint8_t& bits : m_Visibility)
        bits = (bits & kVisibleThisFrame) != 0 ? kVisibleLastFrame : 0;
}
} // namespace Nuvra
