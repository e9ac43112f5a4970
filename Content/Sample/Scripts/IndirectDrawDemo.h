#pragma once
// The sample's indirect draw: at start it fills two compute buffers, the
// clip-space positions of a ring of `pointCount` points and the four
// arguments of a draw (vertex count, one instance, first vertex 0), hands
// the first to the "Sample/Procedural Points" material as "_Points", and
// after each camera has rendered draws the ring with
// Graphics.DrawProceduralIndirect. A device without compute support
// refuses the first draw (its error is logged) and the script stops asking.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class ComputeBuffer;
class Material;
} // namespace NuvraEngine

namespace Game
{
class IndirectDrawDemo : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(IndirectDrawDemo, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void OnRenderObject();
    void OnDestroy();

    int32_t pointCount;
    float radius;
    NuvraEngine::ComputeBuffer* positions;  // made at start (not stored)
    NuvraEngine::ComputeBuffer* arguments;  // made at start (not stored)
    NuvraEngine::Material* pointsMaterial;  // from the Resources catalogue (not stored)
    bool refused;                           // the device could not draw (not stored)
};
} // namespace Game
