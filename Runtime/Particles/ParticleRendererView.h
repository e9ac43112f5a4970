#pragma once
// ParticleRendererView: what a particle system asks of the renderer on its
// game object (class 199): its render mode and scales, pivot, largest mesh
// extent, and where to hand the world bounds. The renderer module installs
// the implementation; until then no such renderer can exist, and the null
// view answers a billboard with zero scales and drops the bounds.

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class Renderer;

enum ParticleRenderMode : int32_t
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretched = 1,
    kParticleRenderHorizontal = 2,
    kParticleRenderVertical = 3,
    kParticleRenderMesh = 4,
};

class ParticleRendererView
{
public:
    virtual ~ParticleRendererView() = default;
    virtual int32_t GetRenderMode(const Renderer& renderer) const = 0;
    virtual float GetVelocityScale(const Renderer& renderer) const = 0;
    virtual float GetLengthScale(const Renderer& renderer) const = 0;
    virtual Vector3f GetPivot(const Renderer& renderer) const = 0;
    virtual float GetLargestMeshExtent(const Renderer& renderer) const = 0;
    virtual void SetWorldBounds(Renderer& renderer, const AABB& bounds) = 0;
};

ParticleRendererView& GetParticleRendererView();
// Installs the view (null: the null view again); answers the previous one.
ParticleRendererView* SetParticleRendererView(ParticleRendererView* view);
} // namespace Nuvra
