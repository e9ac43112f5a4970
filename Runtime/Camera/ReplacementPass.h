#pragma once
// ReplacementPass: visible renderers drawn with the sub-shaders of another
// shader, chosen per material by a shader tag (a camera's replacement
// render, the depth-normals texture with "RenderType"). The pass flattens
// the renderers into a node queue (one node per renderer, one entry per
// drawn material slot), sorts the entries on the job system and draws them
// with the replacement shader's passes over each material's properties.
//
//   ReplacementInfo info{shader, ReplacementTagID("RenderType")};
//   RenderReplacementForNodes(cullResults.m_VisibleNodes, info);
//
// Main thread; the sort runs on jobs and is waited for before drawing.

#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"

#include <cstdint>
#include <unordered_map>

namespace Nuvra
{
class BaseRenderer;
class Material;
class Shader;

struct ReplacementInfo
{
    Shader* m_Shader = nullptr;
    int32_t m_Tag = -1; // shader-tag ID, -1: none
};

// The tag ID of a name; an empty or null name gives -1.
int32_t ReplacementTagID(const char* name);
// The sub-shader material draws with: its shader's active one without a
// replacement shader, sub-shader 0 of the replacement without a tag, else
// the first of the replacement's whose tag value equals the material's
// (its "stringTagMap" first, then its shader's active sub-shader); -1 when
// the material is not drawn.
int32_t SelectReplacementSubShader(const Material& material, const ReplacementInfo& info);
// Bits from the top: sub-shader (5), static batch index (8), the top 10
// bits of the distance's pattern, material instance ID bits 1-5, four zeros.
uint32_t PackRenderPassKey(int32_t subShader, int32_t staticBatchIndex, float distance, int32_t materialInstanceID);

// The nodes a pass has made, by renderer: each renderer adds itself once.
class PassNodeMap
{
public:
    explicit PassNodeMap(RenderNodeQueue& queue) : m_Queue(queue) {}
    // The renderer's node (made with materialKey and the visible node's
    // matrix on first use); -1 when the renderer refuses.
    int32_t NodeOf(const VisibleNode& visible, int32_t materialKey);

private:
    RenderNodeQueue& m_Queue;
    std::unordered_map<const BaseRenderer*, int32_t> m_Nodes;
};
// The view-space depth of a bounds centre.
float ViewDepth(const Matrix4x4f& view, const Vector3f& centre);

struct RenderPassEntry
{
    uint32_t m_Key = 0;
    uint32_t m_NodeIndex = 0;
    int32_t m_SubShaderIndex = 0;
    Shader* m_ReplacementShader = nullptr;
    int32_t m_MaterialSlot = 0;
    float m_LODFade = 0.0f;
    uint32_t m_SortingKey = 0;
    uint16_t m_SecondarySortValue = 0;
};

class ReplacementPass
{
public:
    ReplacementPass() = default;
    ReplacementPass(const ReplacementPass&) = delete;
    ReplacementPass& operator=(const ReplacementPass&) = delete;

    // Nodes and entries of the visible renderers, sorted; view is the camera's world-to-camera matrix.
    void Prepare(const dynamic_array<VisibleNode>& nodes, const Matrix4x4f& view, const ReplacementInfo& info);
    // Draws every entry with each pass of its replacement sub-shader.
    void Execute();

    const RenderNodeQueue& GetNodeQueue() const { return m_Nodes; }
    const dynamic_array<RenderPassEntry>& GetEntries() const { return m_Entries; }
    // Worker jobs the last sort used.
    int32_t GetSortJobs() const { return m_SortJobs; }

private:
    RenderNodeQueue m_Nodes;
    dynamic_array<RenderPassEntry> m_Entries{kMemRenderer};
    Matrix4x4f m_View;
    int32_t m_SortJobs = 0;
};

// A replacement pass for the current camera, prepared and drawn.
void RenderReplacementForNodes(const dynamic_array<VisibleNode>& nodes, const ReplacementInfo& info);
} // namespace Nuvra
