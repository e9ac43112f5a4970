/*
 * Keeps two parallel arrays, renderer nodes and world bounds, in step: appending grows both, and
 * truncating first destroys the dropped renderers, then cuts both to one length.
 */
#include "Runtime/Meshes/IntermediateRenderers.h"

#include "Runtime/Meshes/BaseRenderer.h"

namespace Nuvra
{
int32_t IntermediateRenderers::Add(BaseRenderer* renderer, uint32_t layer)
{
    if (renderer == nullptr)
        return -1;
    SceneNode node;
    node.m_Renderer = renderer;
    node.m_Layer = layer;
    AABB bounds;
    renderer->GetUpdatedBounds(bounds);
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    return static_cast<int32_t>(m_Nodes.size() - 1);
}

void IntermediateRenderers::Clear(size_t startIndex)
{
    if (startIndex >= m_Nodes.size())
        return;
    for (size_t i = startIndex; i < m_Nodes.size(); ++i)
    {
        if (BaseRenderer* renderer = m_Nodes[i].m_Renderer)
            renderer->DestroyIntermediate();
    }
    // Nothing needs initialising, as startIndex is below the current size here.
    m_Nodes.resize_uninitialized(startIndex);
    m_Bounds.resize_uninitialized(startIndex);
}
} // namespace Nuvra
