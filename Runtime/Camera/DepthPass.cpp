/*
 * Draws opaque geometry with its shadow-caster passes to produce depth as seen from a camera.
 * Prepare turns visible nodes or a render queue into entries that AddSlot has filtered, then sorts
 * them by packed key. Execute walks the sorted entries, applies a caster pass when the draw state
 * changes and batches the entries that share it. Both work on the same node queue and entry list,
 * and Execute empties the node queue at its end, so each Execute needs its own Prepare. The two
 * free functions run this sequence for the current camera.
 */
#include "Runtime/Camera/DepthPass.h"

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/DrawState.h"
#include "Runtime/Camera/ParallelSort.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/TransformScaleBits.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/VornishShader.h"


namespace Nuvra
{
namespace
{
constexpr int32_t kShadowsOnlyMode = 3;

struct DepthPassEntryLess
{
    bool operator()(const DepthPassEntry& a, const DepthPassEntry& b) const { return a.m_Key < b.m_Key; }
};

// What decides whether the next entry can share the applied caster pass.
struct DepthDrawState
{
    // Compared through LODFadesMatch rather than for exact equality, so fades that function treats
    // as alike share a pass.
    float m_LODFade = 0.0f;
    const SharedMaterialData* m_Material = nullptr;
    const Shader* m_Shader = nullptr;
    int32_t m_SubShader = -1;
    int32_t m_PropertiesHash = 0;

    // Every field takes part, because each one feeds the applied pass or the fade state; a field
    // left out would let an entry draw with its predecessor's values.
    bool Matches(const DepthDrawState& other) const
    {
        return m_Material == other.m_Material && m_Shader == other.m_Shader && m_SubShader == other.m_SubShader &&
               m_PropertiesHash == other.m_PropertiesHash && LODFadesMatch(m_LODFade, other.m_LODFade);
    }
};
} // namespace

// Adds at most one entry. The node is requested last, so slots rejected by queue, sub-shader or
// missing caster pass never ask the map for one.
void DepthPass::AddSlot(PassNodeMap& nodeMap, const VisibleNode& visible, int32_t slot, const ReplacementInfo& info)
{
    BaseRenderer& renderer = *visible.m_Renderer;
    Material* material = renderer.GetMaterial(slot).Dereference();
    if (material == nullptr || material->GetActualRenderQueue() > kOpaqueQueueLast)
        return;
    const int32_t subShader = SelectReplacementSubShader(*material, info);
    if (subShader < 0)
        return;
    // The sub-shader index refers to the replacement shader when there is one, so the caster pass
    // must be looked up in that same shader.
    Shader* shader = info.m_Shader != nullptr ? info.m_Shader : material->GetShader();
    int passIndex = 0;
    if (shader == nullptr || shader->GetShadowCasterPassOfSubShader(subShader, passIndex) == nullptr)
        return;
    const int32_t index = nodeMap.NodeOf(visible, info.m_Tag);
    if (index < 0)
        return;
    DepthPassEntry entry;
    // The depth is taken at the centre of the world bounds, under the view given to Prepare.
    entry.m_Key = PackRenderPassKey(subShader, renderer.GetStaticBatchMeshID(),
                                    ViewDepth(m_View, visible.m_WorldAABB.m_Center), material->GetInstanceID());
    entry.m_NodeIndex = static_cast<uint32_t>(index);
    entry.m_SubShaderIndex = subShader;
    entry.m_Shader = shader;
    entry.m_MaterialSlot = slot;
    entry.m_LODFade = visible.m_LODFade;
    m_Entries.push_back(entry);
}

// Waits for the jobs before returning, since they reorder the entry storage in place and Execute
// reads it next.
void DepthPass::SortEntries()
{
    JobFence fence;
    ScheduleParallelSort(fence, m_Entries.data(), m_Entries.size(), DepthPassEntryLess{}, &m_SortJobs);
    WaitForJobFence(fence);
}

void DepthPass::Prepare(const dynamic_array<VisibleNode>& nodes, const Matrix4x4f& view, const ReplacementInfo& info)
{
    m_View = view;
    m_Entries.clear();
    // Half the node count is only a starting capacity; a renderer adds one entry per accepted
    // material slot, so the list may grow past it.
    m_Entries.reserve(nodes.size() / 2);
    PassNodeMap nodeMap(m_Nodes);
    for (const VisibleNode& visible : nodes)
    {
        BaseRenderer& renderer = *visible.m_Renderer;
        if (renderer.GetCastShadows() == kShadowsOnlyMode)
            continue;
        for (int32_t slot = 0; slot < renderer.GetMaterialCount(); ++slot)
            AddSlot(nodeMap, visible, slot, info);
    }
    SortEntries();
}

void DepthPass::Prepare(const RenderObjectQueue& queue, const Matrix4x4f& view, const ReplacementInfo& info)
{
    m_View = view;
    m_Entries.clear();
    m_Entries.reserve(queue.size() / 2);
    PassNodeMap nodeMap(m_Nodes);
    // Objects without a visible node have no renderer to take a material or bounds from, so they
    // are passed over.
    for (const RenderObjectData& object : queue)
        if (object.m_VisibleNode != nullptr)
            AddSlot(nodeMap, *object.m_VisibleNode, object.m_MaterialSlot, info);
    SortEntries();
}

void DepthPass::Execute()
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(m_View);
    GlobalShaderState& global = GlobalShaderState::Get();
    // Casters draw as for a directional light's shadow map.
    const ShaderKeywordSet savedKeywords = global.m_Keywords;
    // Stays enabled for the whole loop and is undone by restoring the saved set after the last
    // flush.
    global.m_Keywords.Enable(ShaderKeywordMap::Create("SHADOWS_DEPTH"));
    Shader* errorShader = Shader::GetErrorShader();
    const Vornish::ParsedShader* errorParsed = errorShader != nullptr ? errorShader->GetParsedShader() : nullptr;
    m_AppliedPasses = 0;
    BatchRenderer batch;
    DepthDrawState current;
    bool haveState = false;
    const Vornish::Pass* applied = nullptr;
    ChannelAssigns channels;
    for (const DepthPassEntry& entry : m_Entries)
    {
        const RenderNode& node = m_Nodes.GetNode(entry.m_NodeIndex);
        const RenderNodeMaterial& slot = m_Nodes.GetMaterials(node)[entry.m_MaterialSlot];
        if (slot.m_SharedData == nullptr)
            continue;
        const DepthDrawState state{entry.m_LODFade, slot.m_SharedData, entry.m_Shader, entry.m_SubShaderIndex,
                                   node.m_CustomPropertiesID};
        if (!haveState || !state.Matches(current))
        {
            // Draws already collected belong to the previous pass, so they must go out before the
            // fade, mirroring or pass changes.
            batch.Flush();
            current = state;
            haveState = true;
            // If no pass can be applied below, this stays null and the following entries of equal
            // state are skipped too, without another attempt.
            applied = nullptr;
            SetLODFadeState(device, global.m_Keywords, entry.m_LODFade);
            SetMirroredState(device, (node.m_TransformType & kTransformScaleOddNegative) != 0);
            int passIndex = 0;
            Vornish::Pass* caster = entry.m_Shader->GetShadowCasterPassOfSubShader(entry.m_SubShaderIndex, passIndex);
            if (caster != nullptr)
            {
                // The material's keywords join the global ones for this ApplyPass alone; without
                // the restore they would leak into the next material's variant choice.
                const ShaderKeywordSet saved = global.m_Keywords;
                global.m_Keywords.Union(slot.m_SharedData->m_Keywords);
                Vornish::SubProgram* vertex =
                    Vornish::ApplyPass(*caster, static_cast<int32_t>(slot.m_SharedData->m_StateKey),
                                       &slot.m_SharedData->m_Properties, global, errorParsed, entry.m_Shader);
                global.m_Keywords = saved;
                if (vertex != nullptr)
                {
                    applied = caster;
                    channels = ChannelsOf(*vertex);
                    ++m_AppliedPasses;
                }
            }
        }
        if (applied != nullptr)
            batch.Add(m_Nodes, static_cast<int32_t>(entry.m_NodeIndex),
                      m_Nodes.GetSubMeshIndices(node)[entry.m_MaterialSlot], applied, channels);
    }
    // Sends the last batch while its keywords and fade state are still in force.
    batch.Flush();
    global.m_Keywords = savedKeywords;
    // Runs after the restore because it is handed the global keyword set; the other way round, the
    // restore would overwrite whatever it changed there.
    SetLODFadeState(device, global.m_Keywords, 0.0f);
    // The entries remain readable through GetEntries, but their node indices no longer refer to
    // anything in the queue.
    m_Nodes.Clear();
}

void RenderDepthForNodes(const dynamic_array<VisibleNode>& nodes, const ReplacementInfo& info)
{
    Camera* camera = GetCameraRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    DepthPass pass;
    pass.Prepare(nodes, camera->GetWorldToCameraMatrix(), info);
    pass.Execute();
}

void RenderDepthForQueue(const RenderObjectQueue& queue, const ReplacementInfo& info)
{
    Camera* camera = GetCameraRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    DepthPass pass;
    pass.Prepare(queue, camera->GetWorldToCameraMatrix(), info);
    pass.Execute();
}
} // namespace Nuvra
