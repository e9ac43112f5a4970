/*
 * Holds the slot through which callers reach the renderer view; s_NullView backs it until
 * SetParticleRendererView installs another, so callers get a reference and need no null test.
 */
#include "Runtime/Particles/ParticleRendererView.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullParticleRendererView final : public ParticleRendererView
{
public:
    int32_t GetRenderMode(const Renderer&) const override { return kParticleRenderBillboard; }
    float GetVelocityScale(const Renderer&) const override { return 0.0f; }
    float GetLengthScale(const Renderer&) const override { return 0.0f; }
    Vector3f GetPivot(const Renderer&) const override { return Vector3f(); }
    float GetLargestMeshExtent(const Renderer&) const override { return 0.0f; }
    void SetWorldBounds(Renderer&, const AABB&) override {}
};

NullParticleRendererView s_NullView;
// constinit makes the compiler reject a slot that needs run-time initialisation, so it is ready
// before any dynamic initialiser runs.
constinit ServiceSlot<ParticleRendererView> s_View(s_NullView);
} // namespace

ParticleRendererView& GetParticleRendererView()
{
    return s_View.Get();
}

ParticleRendererView* SetParticleRendererView(ParticleRendererView* view)
{
    return s_View.Install(view);
}
} // namespace Nuvra
