/*
 * Flattens renderers into node records whose variable-length arrays sit in one shared byte buffer
 * and are addressed by offset. AddRenderer copies the renderer's state and takes references on its
 * materials' shared data and its property overrides, and Clear gives them back. Offsets are stored
 * instead of pointers because the buffer can move as it grows, so pointers from the getters hold
 * only until the next allocation or Clear.
 */
#include "Runtime/Camera/RenderNodeQueue.h"

#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace Nuvra
{
namespace
{
// Must be a power of two, as the rounding in AllocateData works by masking.
constexpr size_t kDataAlignment = 16;
} // namespace

int32_t BaseRenderer::AddAsRenderNode(RenderNodeQueue& queue, int32_t callerValue0, int32_t callerValue1,
                                      int32_t materialKey)
{
    return queue.AddRenderer(*this, callerValue0, callerValue1, materialKey);
}

uint32_t RenderNodeQueue::AllocateData(size_t size)
{
    // Rounds the current end up to the next multiple of 16: with 20 bytes used, (20 + 15) & ~15
    // gives 32. An end that is already aligned stays put, so 32 gives 32.
    const size_t offset = (m_Buffer.size() + kDataAlignment - 1) & ~(kDataAlignment - 1);
    m_Buffer.resize(offset + size);
    return static_cast<uint32_t>(offset);
}

const RenderNodeMaterial* RenderNodeQueue::GetMaterials(const RenderNode& node) const
{
    return static_cast<const RenderNodeMaterial*>(GetData(node.m_MaterialsOffset));
}

const int32_t* RenderNodeQueue::GetSubMeshIndices(const RenderNode& node) const
{
    return static_cast<const int32_t*>(GetData(node.m_SubMeshIndicesOffset));
}

int32_t RenderNodeQueue::AddRenderer(BaseRenderer& renderer, int32_t callerValue0, int32_t callerValue1,
                                     int32_t materialKey)
{
    AABB world;
    renderer.GetUpdatedBounds(world);
    RenderNode node;
    node.m_CallerValues[0] = callerValue0;
    node.m_CallerValues[1] = callerValue1;
    node.m_WorldMatrix = renderer.GetWorldMatrix();
    node.m_TransformType = static_cast<int32_t>(renderer.GetTransformType());
    const int32_t materialCount = renderer.GetMaterialCount();
    node.m_MaterialCount = materialCount;
    node.m_LightmapST = renderer.GetLightmapST(false);
    node.m_LightmapSTDynamic = renderer.GetLightmapST(true);
    // The static index takes the low 16 bits and the realtime index the high 16: 3 and 5 pack to
    // 0x00050003.
    node.m_LightmapIndices =
        static_cast<uint32_t>(renderer.GetLightmapIndex()) | (static_cast<uint32_t>(renderer.GetRealtimeLightmapIndex()) << 16);
    node.m_ReflectionProbeUsage = renderer.GetReflectionProbeUsage();
    // Probe anchors supply no probe data until the lighting module does.
    node.m_WorldAABB = world;
    node.m_MaterialsOffset = AllocateData(sizeof(RenderNodeMaterial) * static_cast<size_t>(materialCount));
    node.m_SubMeshIndicesOffset = AllocateData(sizeof(int32_t) * static_cast<size_t>(materialCount));
    // Pointers are taken only after both allocations, because the second resize can move the block
    // that the first one returned.
    auto* materials = static_cast<RenderNodeMaterial*>(GetData(node.m_MaterialsOffset));
    auto* subMeshes = static_cast<int32_t*>(GetData(node.m_SubMeshIndicesOffset));
    for (int32_t slot = 0; slot < materialCount; ++slot)
    {
        Material* material = renderer.GetMaterial(slot).Dereference();
        // An empty slot borrows the default material. If that is missing too, the entry keeps its
        // null data and -1, and the slot still counts, so both arrays stay aligned by slot.
        if (material == nullptr)
            material = Material::GetDefaultMaterial();
        RenderNodeMaterial entry;
        if (material != nullptr)
        {
            entry.m_SharedData = material->AcquireSharedData();
            // A negative key means that no tag is wanted, and the value is then -1.
            entry.m_Value = materialKey >= 0 ? material->GetTag(materialKey) : -1;
        }
        materials[slot] = entry;
        subMeshes[slot] = renderer.GetSubsetIndex(slot);
    }
    node.m_Flags = static_cast<uint8_t>((renderer.CanRenderMultiple() ? kRenderNodeCanRenderMultiple : 0) |
                                        (renderer.GetCastShadows() == 2 ? kRenderNodeTwoSidedShadows : 0) |
                                        (renderer.GetReceiveShadows() ? kRenderNodeReceiveShadows : 0));
    node.m_RendererType = static_cast<uint8_t>(renderer.GetRendererType());
    node.m_Renderer = &renderer;
    if (ShaderPropertySheet* properties = renderer.GetCustomProperties())
    {
        node.m_CustomPropertiesID = static_cast<int32_t>(renderer.GetCustomPropertiesHash());
        // This reference is balanced by the Release in Clear.
        properties->AddRef();
        node.m_CustomProperties = properties;
    }
    m_Nodes.push_back(node);
    return static_cast<int32_t>(m_Nodes.size() - 1);
}

void RenderNodeQueue::Clear()
{
    for (RenderNode& node : m_Nodes)
    {
        // The callback runs first, while the node's materials, overrides and buffer data are all
        // still intact.
        if (node.m_ReleaseCallback != nullptr)
            node.m_ReleaseCallback(node, *this);
        auto* materials = static_cast<RenderNodeMaterial*>(GetData(node.m_MaterialsOffset));
        for (int32_t slot = 0; slot < node.m_MaterialCount; ++slot)
            if (materials[slot].m_SharedData != nullptr)
                materials[slot].m_SharedData->Release(kMemMaterial);
        if (node.m_CustomProperties != nullptr)
            node.m_CustomProperties->Release(kMemShader);
    }
    // The buffer is emptied only after the loop, since each node's material array is read from it.
    m_Nodes.clear();
    m_Buffer.clear();
}
} // namespace Nuvra
