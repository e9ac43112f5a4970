#pragma once
// DepthPass: the opaque visible renderers drawn with their shadow-caster
// passes, into a camera's depth texture. Transparent material slots (queue
// above 2500) and sub-shaders without a caster pass are left out; entries
// sort by their packed key, and consecutive entries of one draw state
// (material, shader, sub-shader, property hash and LOD fade step) share
// one applied pass and batch.
//
//   DepthPass pass;
//   pass.Prepare(cullResults.m_VisibleNodes, camera.GetWorldToCameraMatrix(), ReplacementInfo{});
//   pass.Execute();
//
// Main thread; the sort runs on jobs and is waited for before drawing.

#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/ReplacementPass.h"

namespace Nuvra
{
class SharedMaterialData;

struct DepthPassEntry
{
    uint32_t m_Key = 0;
    uint32_t m_NodeIndex = 0;
    int32_t m_SubShaderIndex = 0;
    Shader* m_Shader = nullptr;
    int32_t m_MaterialSlot = 0;
    float m_LODFade = 0.0f;
};

class DepthPass
{
public:
    DepthPass() = default;
    DepthPass(const DepthPass&) = delete;
    DepthPass& operator=(const DepthPass&) = delete;

    void Prepare(const dynamic_array<VisibleNode>& nodes, const Matrix4x4f& view, const ReplacementInfo& info);
    // The queue's objects, each with its own material slot.
    void Prepare(const RenderObjectQueue& queue, const Matrix4x4f& view, const ReplacementInfo& info);
    void Execute();

    const RenderNodeQueue& GetNodeQueue() const { return m_Nodes; }
    const dynamic_array<DepthPassEntry>& GetEntries() const { return m_Entries; }
    int32_t GetSortJobs() const { return m_SortJobs; }
    // How many times the last Execute applied a caster pass.
    int32_t GetAppliedPasses() const { return m_AppliedPasses; }

private:
    void AddSlot(PassNodeMap& nodeMap, const VisibleNode& visible, int32_t slot, const ReplacementInfo& info);
    void SortEntries();

    RenderNodeQueue m_Nodes;
    dynamic_array<DepthPassEntry> m_Entries{kMemRenderer};
    Matrix4x4f m_View;
    int32_t m_SortJobs = 0;
    int32_t m_AppliedPasses = 0;
};

void RenderDepthForNodes(const dynamic_array<VisibleNode>& nodes, const ReplacementInfo& info);
void RenderDepthForQueue(const RenderObjectQueue& queue, const ReplacementInfo& info);
} // namespace Nuvra
