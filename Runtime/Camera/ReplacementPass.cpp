/*
 * Draws visible renderers with a sub-shader chosen per material slot, in two steps that share one
 * node queue and one entry list. Prepare resolves each slot to a sub-shader, adds the renderer to
 * the queue on its first drawable slot, packs a sort key and waits for the sort. Execute then
 * walks the sorted entries, reading nodes and materials back through the stored indices, and
 * empties the queue at the end. Each Execute therefore needs its own Prepare: the entries outlive
 * the queue contents they point into.
 */
#include "Runtime/Camera/ReplacementPass.h"

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/DrawState.h"
#include "Runtime/Camera/ParallelSort.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/TransformScaleBits.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/VornishShader.h"

#include <cstring>

namespace Nuvra
{
namespace
{
struct RenderPassEntryLess
{
    // The renderer's sorting key outranks the packed key, so sub-shader, batch and depth only
    // order entries within one sorting key. The last value sorts descending, unlike the other two.
    bool operator()(const RenderPassEntry& a, const RenderPassEntry& b) const
    {
        if (a.m_SortingKey != b.m_SortingKey)
            return a.m_SortingKey < b.m_SortingKey;
        if (a.m_Key != b.m_Key)
            return a.m_Key < b.m_Key;
        return a.m_SecondarySortValue > b.m_SecondarySortValue;
    }
};
} // namespace

int32_t ReplacementTagID(const char* name)
{
    // The -1 matters downstream: SelectReplacementSubShader reads a negative tag as "no matching"
    // and takes sub-shader 0 for every material.
    return name == nullptr || name[0] == '\0' ? -1 : GetShaderTagId(name);
}

int32_t SelectReplacementSubShader(const Material& material, const ReplacementInfo& info)
{
    const Shader* own = material.GetShader();
    if (info.m_Shader == nullptr)
    {
        if (own == nullptr || own->GetParsedShader() == nullptr)
            return -1;
        return own->GetActiveSubShaderIndex();
    }
    // This has to precede the tag test, because returning 0 below is valid only if the replacement
    // has at least one sub-shader.
    if (info.m_Shader->GetParsedShader() == nullptr || info.m_Shader->GetParsedShader()->GetSubShaderCount() == 0)
        return -1;
    if (info.m_Tag < 0)
        return 0;
    int32_t value = material.GetTag(info.m_Tag);
    // A tag set on the material wins; its shader is asked only when the material has none. If
    // neither has a value, the slot is not drawn.
    if (value < 0 && own != nullptr && own->GetParsedShader() != nullptr)
        value = own->GetParsedShader()->GetTag(info.m_Tag, true);
    if (value < 0)
        return -1;
    return info.m_Shader->FindSubShaderWithTag(info.m_Tag, value);
}

int32_t PassNodeMap::NodeOf(const VisibleNode& visible, int32_t materialKey)
{
    BaseRenderer& renderer = *visible.m_Renderer;
    const auto found = m_Nodes.find(&renderer);
    if (found != m_Nodes.end())
        return found->second;
    const int32_t index = renderer.AddAsRenderNode(m_Queue, -1, -1, materialKey);
    // A refusal (-1) is stored too, so a renderer with several slots is asked only once. For the
    // same reason, materialKey counts only on the first call for a renderer.
    m_Nodes.emplace(&renderer, index);
    if (index >= 0)
    {
        RenderNode& node = m_Queue.GetNode(static_cast<size_t>(index));
        node.m_WorldMatrix = visible.m_WorldMatrix;
        node.m_TransformType = visible.m_TransformType;
    }
    return index;
}

float ViewDepth(const Matrix4x4f& view, const Vector3f& centre)
{
    // Row 2 of the matrix times (x, y, z, 1), with the sign kept. A row of (0, 0, 1, -10) and a
    // centre at z = 4 give -6.
    return view.Get(2, 0) * centre.x + view.Get(2, 1) * centre.y + view.Get(2, 2) * centre.z + view.Get(2, 3);
}

uint32_t PackRenderPassKey(int32_t subShader, int32_t staticBatchIndex, float distance, int32_t materialInstanceID)
{
    // The float's raw bits are used, so ten bits hold the sign, the exponent and one mantissa bit.
    // Depth -5 gives 770 and -10 gives 772, so larger negative depths sort later; -4 and -5 both
    // give 770 and fall through to the material bits. Positive depths sort before negative ones.
    // The masks wrap large values, which affects order only, since the entry keeps the full
    // sub-shader index.
    uint32_t bits = 0;
    std::memcpy(&bits, &distance, sizeof(bits));
    return (static_cast<uint32_t>(subShader & 0x1F) << 27) | (static_cast<uint32_t>(staticBatchIndex & 0xFF) << 19) |
           ((bits >> 22) << 9) | (((static_cast<uint32_t>(materialInstanceID) >> 1) & 0x1F) << 4);
}

void ReplacementPass::Prepare(const dynamic_array<VisibleNode>& nodes, const Matrix4x4f& view,
                              const ReplacementInfo& info)
{
    m_View = view;
    m_Entries.clear();
    m_Entries.reserve(nodes.size() / 4);
    PassNodeMap nodeMap(m_Nodes);
    for (const VisibleNode& visible : nodes)
    {
        BaseRenderer& renderer = *visible.m_Renderer;
        const float viewZ = ViewDepth(view, visible.m_WorldAABB.m_Center);
        for (int32_t slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        {
            Material* material = renderer.GetMaterial(slot).Dereference();
            int32_t tagValue = info.m_Tag;
            if (material == nullptr)
            {
                // An empty slot still draws, with the default material, and passes -1 as the
                // node's material key. The sub-shader choice below still uses info's tag.
                material = Material::GetDefaultMaterial();
                tagValue = -1;
            }
            if (material == nullptr)
                continue;
            // Chosen before the node is requested, so a renderer with no drawable slot never
            // enters the queue.
            const int32_t subShader = SelectReplacementSubShader(*material, info);
            if (subShader < 0)
                continue;
            const int32_t index = nodeMap.NodeOf(visible, tagValue);
            if (index < 0)
                continue;
            RenderPassEntry entry;
            entry.m_Key = PackRenderPassKey(subShader, renderer.GetStaticBatchMeshID(), viewZ,
                                            material->GetInstanceID());
            entry.m_NodeIndex = static_cast<uint32_t>(index);
            entry.m_SubShaderIndex = subShader;
            entry.m_ReplacementShader = info.m_Shader != nullptr ? info.m_Shader : material->GetShader();
            entry.m_MaterialSlot = slot;
            entry.m_LODFade = visible.m_LODFade;
            entry.m_SortingKey = renderer.GetSortingKey();
            m_Entries.push_back(entry);
        }
    }
    JobFence fence;
    ScheduleParallelSort(fence, m_Entries.data(), m_Entries.size(), RenderPassEntryLess{}, &m_SortJobs);
    // The jobs sort m_Entries in place, so nothing may read or change it before this wait returns.
    WaitForJobFence(fence);
}

void ReplacementPass::Execute()
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(m_View);
    GlobalShaderState& global = GlobalShaderState::Get();
    Shader* errorShader = Shader::GetErrorShader();
    const Vornish::ParsedShader* errorParsed = errorShader != nullptr ? errorShader->GetParsedShader() : nullptr;
    BatchRenderer batch;
    for (const RenderPassEntry& entry : m_Entries)
    {
        const RenderNode& node = m_Nodes.GetNode(entry.m_NodeIndex);
        const RenderNodeMaterial& slot = m_Nodes.GetMaterials(node)[entry.m_MaterialSlot];
        Shader* shader = entry.m_ReplacementShader;
        if (slot.m_SharedData == nullptr || shader == nullptr || shader->GetParsedShader() == nullptr)
            continue;
        const Vornish::ParsedShader& parsed = *shader->GetParsedShader();
        if (entry.m_SubShaderIndex >= parsed.GetSubShaderCount())
            continue;
        // Runs before the keywords are copied below, so any keyword it changes is part of the
        // saved set and survives each pass's restore.
        SetLODFadeState(device, global.m_Keywords, entry.m_LODFade);
        // An odd number of negative scale axes reverses triangle winding.
        SetMirroredState(device, (node.m_TransformType & kTransformScaleOddNegative) != 0);
        const Vornish::SubShader& sub = parsed.GetSubShader(entry.m_SubShaderIndex);
        const int32_t subMesh = m_Nodes.GetSubMeshIndices(node)[entry.m_MaterialSlot];
        for (int pass = 0; pass < sub.GetPassCount(); ++pass)
        {
            // The material's keywords join the global ones for this pass only.
            const ShaderKeywordSet saved = global.m_Keywords;
            global.m_Keywords.Union(slot.m_SharedData->m_Keywords);
            Vornish::SubProgram* vertex =
                Vornish::ApplyPass(sub.GetPass(pass), static_cast<int32_t>(slot.m_SharedData->m_StateKey),
                                   &slot.m_SharedData->m_Properties, global, errorParsed, shader);
            // Restored before the draw and even when no vertex program came back; otherwise one
            // material's keywords would leak into the next pass or entry.
            global.m_Keywords = saved;
            if (vertex != nullptr)
                batch.RenderNode(m_Nodes, static_cast<int32_t>(entry.m_NodeIndex), subMesh, ChannelsOf(*vertex));
        }
    }
    // Puts the fade back to zero so the last entry's value does not carry into later rendering.
    SetLODFadeState(device, global.m_Keywords, 0.0f);
    m_Nodes.Clear();
}

void RenderReplacementForNodes(const dynamic_array<VisibleNode>& nodes, const ReplacementInfo& info)
{
    Camera* camera = GetCameraRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    ReplacementPass pass;
    pass.Prepare(nodes, camera->GetWorldToCameraMatrix(), info);
    pass.Execute();
}
} // namespace Nuvra
