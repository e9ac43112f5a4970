#pragma once
// A renderer for one rendering only, for tests of the intermediate-renderer
// lists: a fixed world box and no materials.

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/IntermediateRenderers.h"

namespace Nuvra::Testing
{
// Counts its instances so tests see the lists free them.
class BoxIntermediateRenderer final : public BaseRenderer
{
public:
    explicit BoxIntermediateRenderer(const AABB& box) : BaseRenderer(kRendererMesh), m_Box(box) { ++s_Alive; }
    ~BoxIntermediateRenderer() override { --s_Alive; }
    static BoxIntermediateRenderer* Make(const AABB& box)
    {
        return NUVRA_NEW(BoxIntermediateRenderer, kMemRenderer)(box);
    }

    void Render(int32_t, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override { m_WorldAABB = m_LocalAABB = m_Box; }
    void SetSceneHandle(int32_t) override {}

    static inline int s_Alive = 0;

private:
    AABB m_Box;
};
} // namespace Nuvra::Testing
