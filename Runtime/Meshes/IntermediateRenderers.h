#pragma once
// IntermediateRenderers: renderers that exist for one rendering only (no
// game object, no component, never serialized), kept with their nodes and
// world bounds in the renderer scene's layout so culling reads them like
// the scene's own renderers. The renderer scene owns one list for every
// camera of a frame; each camera owns one for its next render.
//
//   IntermediateRenderers& list = GetRendererScene().GetIntermediateRenderers();
//   list.Add(NUVRA_NEW(MyRenderer, kMemRenderer)(...), layer);   // the list owns it
//   ...cull and draw...
//   list.Clear(0);                                                // destroys them
//
// Main thread only.

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class BaseRenderer;

class IntermediateRenderers
{
public:
    IntermediateRenderers() = default;
    ~IntermediateRenderers() { Clear(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // Takes ownership of a renderer (freed through its DestroyIntermediate)
    // and appends its node (layer, flags clear) with its updated world
    // bounds; answers the node's index. A null renderer is refused (-1).
    int32_t Add(BaseRenderer* renderer, uint32_t layer);
    // Destroys the renderers from startIndex on and shrinks the list to it;
    // a start at or past the end destroys nothing.
    void Clear(size_t startIndex);

    size_t GetCount() const { return m_Nodes.size(); }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }

private:
    dynamic_array<SceneNode> m_Nodes{kMemRenderer};
    dynamic_array<AABB> m_Bounds{kMemRenderer};
};
} // namespace Nuvra
