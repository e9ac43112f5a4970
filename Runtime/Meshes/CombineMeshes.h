#pragma once
// Mesh combining: one mesh built from several (mesh, sub-mesh, transform)
// inputs, either as one merged sub-mesh or one sub-mesh per input.
//
//   CombineInstanceRecord quad;
//   quad.mesh = quadMesh->GetInstanceID();
//   quad.transform = placement;
//   CombineMeshes(inputs, count, *target, true, true);
//
// Inputs are checked in order: unusable ones are skipped with a warning,
// the target among the inputs stops the whole combine before anything
// changes, and so does a result past the 65535 vertices 16-bit indices reach.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Mesh;

struct CombineInstanceRecord
{
    CombineInstanceRecord() { transform.SetIdentity(); }

    int32_t mesh = 0;                   // instance ID; 0: none
    int32_t additionalStreamsMesh = 0;  // its channels replace the mesh's; 0: none
    int32_t subMeshIndex = 0;
    Matrix4x4f transform;
    Vector4f lightmapScaleOffset{1, 1, 0, 0};
    Vector4f realtimeLightmapScaleOffset{1, 1, 0, 0};
    int32_t vertexOffset = 0;
};

void CombineMeshes(const CombineInstanceRecord* instances, size_t count, Mesh& target, bool mergeSubMeshes,
                   bool useMatrices);
} // namespace Nuvra
