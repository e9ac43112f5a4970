#pragma once
// Particle geometry: what one geometry job needs to turn a system's
// particles into vertices for one camera. PrepareGeometry (main thread)
// fills a ParticleGeometryJob per visible renderer, the device places all
// quad jobs in one chunk of its dynamic geometry and all mesh jobs in
// another, and ParticleGeometryJob::Execute (a worker) sorts, evaluates the
// render values and writes the vertices into the job's reserved range.
//
//   ParticleGeometryConstants constants;
//   ComputeGeometryConstants(renderer, system, camera, constants, viewWidth);
//   PrepareParticleRenderData(job);              // sort, colours, sizes, frames
//   GenerateBillboardVertices(job.constants, job.settings, *job.storage, job.arrays, out);
//
// Quads are written in world space and drawn with an identity world
// matrix; mesh particles in particle space, drawn with the system's
// particle-to-world matrix.

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/Particles/Rendering/MeshParticleLayout.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Camera;
class ParticleStorage;
class ParticleSystem;
struct ParticleSharedModules;

// One quad corner: 52 bytes, channels position, normal, colour, uv 0 and
// the next cell's uv with the blend in the tangent channel (mask 0x8F).
struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
    float frame[4];
};
static_assert(sizeof(ParticleVertex) == 52);

constexpr uint32_t kParticleVertexChannels = 0x8F;
constexpr uint32_t kParticleQuadBytes = 4 * sizeof(ParticleVertex);
// Quads of one draw range: their indices stay below 65536.
constexpr uint32_t kMaxQuadsPerDraw = 16384;

struct ParticleGeometryConstants
{
    Matrix4x4f worldToCamera;    // V
    Matrix4x4f cameraToWorld;    // K (job)
    Matrix4x4f particleToWorld;  // P
    Matrix4x4f particleToCamera; // M (job)
    Matrix4x4f emitterRotation;  // E
    Vector3f cameraVelocity;     // world, then camera space (job)
    float minSlope = 0.0f;
    float maxSlope = 0.0f;
    float minConstant = 0.0f;
    float maxConstant = 0.0f;
    uint16_t tilesX = 1;
    uint16_t tilesY = 1; // bit 15: has frames (job)
    float totalFrames = 1.0f;
    float invTilesX = 1.0f;
    float invTilesY = 1.0f;
    Vector3f axisX; // Horizontal and Vertical quads, camera space (job)
    Vector3f axisY;
    float cornerWeight = 0.0f;
    Vector3f facing; // world space
    Vector3f renderScale{1.0f, 1.0f, 1.0f};
    bool uniformRotation = false;
    bool localSimulation = false;

    static constexpr uint16_t kHasFramesBit = 0x8000;
    bool HasFrames() const { return (tilesY & kHasFramesBit) != 0; }
    uint16_t GetTilesY() const { return tilesY & static_cast<uint16_t>(~kHasFramesBit); }
};

// The drawn colour, size and (with a texture sheet) frame of each particle,
// from one allocation.
struct ParticleRenderArrays
{
    size_t count = 0;
    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    float* frames = nullptr; // null without the texture-sheet module

    void Allocate(size_t n, bool withFrames);
    void Free();
};

struct ParticleGeometryJob
{
    GeometryJobOutput output; // written by the device before the job runs
    uint32_t reservedVertices = 0;
    uint32_t reservedIndices = 0;
    ParticleGeometryConstants constants;
    ParticleRenderArrays arrays;
    ParticleRendererSettings settings;
    MeshParticleLayout meshLayout;
    ParticleStorage* storage = nullptr; // one counted reference; null for the index job
    ParticleSharedModules* modules = nullptr;
    // Mesh mode: the chunk table the job laid out while writing, which the
    // renderer's copy takes over before drawing.
    MeshParticleLayout* drawLayout = nullptr;

    static void Execute(const GeometryJobOutput& output, void* record);
};

// The view width at the camera's near plane (the world distance between the
// pixel rectangle's left and right edges).
float ComputeViewWidthAtNearClip(const Camera& camera);
void ComputeGeometryConstants(const ParticleSystemRenderer& renderer, ParticleSystem& system, const Camera& camera,
                              ParticleGeometryConstants& constants, float viewWidth);
void PrepareParticleRenderData(ParticleGeometryJob& job);
// Keys for modes 1-3, larger keys first; any other mode leaves the order.
void SortParticles(const Matrix4x4f& particleToCamera, const Matrix4x4f& cameraToParticle, ParticleStorage& storage,
                   uint32_t sortMode);
void GenerateBillboardVertices(const ParticleGeometryConstants& constants, const ParticleRendererSettings& settings,
                               const ParticleStorage& storage, const ParticleRenderArrays& arrays,
                               ParticleVertex* output);
// The shared quad list: 4k, 4k+1, 4k+2, 4k, 4k+2, 4k+3 for k < indexCount / 6.
void WriteQuadIndices(uint16_t* output, uint32_t indexCount);

// Mesh particles: the layout of a renderer whose first slot holds a mesh
// with vertices (reservation and chunk table), and the writer of a job.
void PrepareMeshLayout(const ParticleSystemRenderer& renderer, MeshParticleLayout& layout, ParticleSystem& system);
void ReleaseMeshLayout(MeshParticleLayout& layout);
void WriteMeshParticles(ParticleGeometryJob& job);
} // namespace Nuvra
