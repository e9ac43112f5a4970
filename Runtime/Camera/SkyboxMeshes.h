#pragma once
// SkyboxMeshes: the two vertex buffers skyboxes are drawn on, made on the
// graphics device the first time they are asked for and kept until the
// engine shuts down: a cube of six faces (a six-sided skybox draws face k,
// vertices 6k to 6k + 5, with its pass k) and a unit sphere for single-pass
// skyboxes, whose texture coordinate is the direction looked up.
//
//   VertexBuffer* cube = GetSkyboxCube();                    // 36 vertices
//   VertexDeclaration* format = GetSkyboxCubeFormat();
//   ... draw 6 vertices from 6 * face ...
//   ReleaseSkyboxMeshes();                                   // at shutdown
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class VertexBuffer;
class VertexDeclaration;

struct SkyboxCubeVertex
{
    Vector3f m_Position;
    uint32_t m_Color;
    Vector2f m_TexCoord;
};
static_assert(sizeof(SkyboxCubeVertex) == 24);

struct SkyboxSphereVertex
{
    Vector3f m_Position;
    uint32_t m_Color;
    Vector3f m_TexCoord;
};
static_assert(sizeof(SkyboxSphereVertex) == 28);

constexpr uint32_t kSkyboxCubeVertexCount = 36;

VertexBuffer* GetSkyboxCube();
VertexDeclaration* GetSkyboxCubeFormat();
VertexBuffer* GetSkyboxSphere();
int32_t GetSkyboxSphereVertexCount();
VertexDeclaration* GetSkyboxSphereFormat();
// Deletes both buffers when a device exists; the next use builds them again.
void ReleaseSkyboxMeshes();

// The geometry the buffers are made from.
void BuildSkyboxCubeVertices(SkyboxCubeVertex out[kSkyboxCubeVertexCount]);
// The octahedron split three times into 512 triangles.
void BuildSkyboxSphereBase(dynamic_array<SkyboxSphereVertex>& out);
// The whole sphere: the base with the triangles near the equator split
// further, where the sky's horizon needs the finer steps.
void BuildSkyboxSphere(dynamic_array<SkyboxSphereVertex>& out);
} // namespace Nuvra
