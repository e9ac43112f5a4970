/*
 * Turns the state of a particle system into the vertices and indices of a draw.
 * ComputeGeometryConstants gathers camera, transform and renderer values;
 * ParticleGeometryJob::Execute then works from the job record, first through
 * PrepareParticleRenderData and then through the mesh or billboard writer. The storage is sorted
 * before colors, sizes and frames are evaluated, so those arrays share its index order. Execute
 * also ends the job's life: it releases the references, frees the arrays and deletes the record.
 */
#include "Runtime/Particles/Rendering/ParticleGeometry.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/ParticleSharedModules.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
// The key a particle at or behind the camera's plane gets: it sorts last.
constexpr float kBehindCameraKey = -1.1920929e-7f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kCornerNormalScale = 0.70710677f;

Vector3f RotateBy(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f();
}
} // namespace

void ParticleRenderArrays::Allocate(size_t n, bool withFrames)
{
    count = n;
    // One block holds the arrays one after another, which is why Free passes only colors to the
    // allocator. For 10 particles with frames, sizes start at byte 40 and frames at 80, 120 bytes
    // in all. With n = 0 all three pointers are null.
    const size_t bytes = n * (sizeof(ColorRGBA32) + sizeof(float) + (withFrames ? sizeof(float) : 0));
    uint8_t* block = n > 0 ? static_cast<uint8_t*>(NUVRA_MALLOC(kMemTempJobAlloc, bytes)) : nullptr;
    colors = reinterpret_cast<ColorRGBA32*>(block);
    sizes = block != nullptr ? reinterpret_cast<float*>(block + n * sizeof(ColorRGBA32)) : nullptr;
    frames = block != nullptr && withFrames ? sizes + n : nullptr;
}

void ParticleRenderArrays::Free()
{
    NUVRA_FREE(kMemTempJobAlloc, colors);
    colors = nullptr;
    sizes = nullptr;
    frames = nullptr;
    count = 0;
}

float ComputeViewWidthAtNearClip(const Camera& camera)
{
    // Measures the world distance between the left and right edge of the pixel rect on the near
    // plane, or gives 0 when either point cannot be converted.
    const Rectf rect = camera.GetPixelRect();
    Vector3f left, right;
    if (!camera.ScreenToWorldPoint(Vector3f(rect.x, rect.y, camera.GetNear()), left) ||
        !camera.ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, camera.GetNear()), right))
        return 0.0f;
    return Magnitude(right - left);
}

void ComputeGeometryConstants(const ParticleSystemRenderer& renderer, ParticleSystem& system, const Camera& camera,
                              ParticleGeometryConstants& constants, float viewWidth)
{
    const ParticleRendererSettings& settings = renderer.GetSettings();
    if (settings.m_RenderMode == kParticleRenderMesh)
        system.EnsureChannels();
    const bool local = system.GetSettings().moveWithTransform;
    // The identity stays when there is no Transform. Particles that do not move with the transform
    // are already in world space, so only the local case replaces particleToWorld.
    constants.particleToWorld.SetIdentity();
    constants.emitterRotation.SetIdentity();
    constants.renderScale = Vector3f(1.0f, 1.0f, 1.0f);
    if (const Transform* transform = system.GetGameObject().QueryTransform())
    {
        const EmitterTransform emitter = system.GetEmitterTransform(*transform);
        if (local)
            constants.particleToWorld = emitter.matrix;
        constants.renderScale = emitter.renderScale;
        constants.emitterRotation.SetTR(Vector3f(), transform->GetRotation());
    }
    constants.worldToCamera = camera.GetWorldToCameraMatrix();

    constants.minSlope = constants.maxSlope = constants.minConstant = constants.maxConstant = 0.0f;
    // Size limits are fixed widths in an orthographic view but grow with distance in perspective.
    // The slope is negative because view-space z is negative in front of the camera: with width 2,
    // near clip 0.5 and a maximum of 0.5 it is −2, or 20 at z = −10.
    if (camera.GetOrthographic())
    {
        constants.minConstant = settings.m_MinParticleSize * viewWidth;
        constants.maxConstant = settings.m_MaxParticleSize * viewWidth;
    }
    else
    {
        const float nearClip = camera.GetNear();
        constants.minSlope = settings.m_MinParticleSize * -viewWidth / nearClip;
        constants.maxSlope = settings.m_MaxParticleSize * -viewWidth / nearClip;
    }
    constants.cameraVelocity = camera.GetVelocity();
    constants.localSimulation = local;
    const auto [tilesX, tilesY] = system.GetTextureSheetTiles();
    constants.tilesX = static_cast<uint16_t>(tilesX);
    // The mask leaves the top bit clear; PrepareParticleRenderData later keeps the frames flag in
    // this same field.
    constants.tilesY = static_cast<uint16_t>(tilesY & 0x7FFF);
}

void SortParticles(const Matrix4x4f& particleToCamera, const Matrix4x4f& cameraToParticle, ParticleStorage& storage,
                   uint32_t sortMode)
{
    if (sortMode < kParticleSortByDistance || sortMode > kParticleSortYoungestOnTop)
        return; // no keys exist for other modes: they draw in storage order
    const size_t n = storage.GetCount();
    if (n < 2)
        return;
    struct Entry
    {
        uint32_t key;
        uint32_t index;
    };
    dynamic_array<Entry> entries(kMemTempJobAlloc);
    entries.resize_uninitialized(n);
    if (sortMode == kParticleSortByDistance)
    {
        // The third row of the matrix is the view's z axis in particle space, so the dot products
        // below measure depth without transforming each position.
        const Vector3f axis = NormalizeOrZero(
            Vector3f(particleToCamera.Get(2, 0), particleToCamera.Get(2, 1), particleToCamera.Get(2, 2)));
        const Vector3f eye = cameraToParticle.GetPosition();
        const float eyeDepth = Dot(axis, eye);
        for (size_t i = 0; i < n; ++i)
        {
            const float key = std::min(Dot(axis, storage.position[i]) - eyeDepth, kBehindCameraKey);
            // Among negative floats the bit pattern grows with the magnitude. The min keeps the
            // keys negative, so comparing bits as integers puts the farther particle first: −10
            // before −2.
            entries[i] = Entry{std::bit_cast<uint32_t>(key), static_cast<uint32_t>(i)};
        }
    }
    else
    {
        const bool oldestLast = sortMode == kParticleSortOldestOnTop;
        for (size_t i = 0; i < n; ++i)
        {
            // Keys that are not negative order the same way as their bits. Ages 1 and 3 become 99
            // and 97 with the oldest on top, so the older one is drawn last.
            const float key = oldestLast ? 100.0f - storage.age[i] : storage.age[i];
            entries[i] = Entry{std::bit_cast<uint32_t>(key), static_cast<uint32_t>(i)};
        }
    }
    // Larger keys first: a radix sort over the inverted keys, four passes of
    // eight bits.
    dynamic_array<Entry> scratch(kMemTempJobAlloc);
    scratch.resize_uninitialized(n);
    // Sorting the inverted bits in ascending order gives descending keys, and because each pass is
    // stable, equal keys keep their storage order.
    for (Entry& entry : entries)
        entry.key = ~entry.key;
    Entry* from = entries.data();
    Entry* to = scratch.data();
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Counting one place higher makes counts[b], after the running sum, the first output
        // position of bucket b: buckets of 2 and 3 entries give the starts 0, 2 and 5.
        uint32_t counts[257] = {};
        for (size_t i = 0; i < n; ++i)
            ++counts[((from[i].key >> shift) & 0xFFu) + 1];
        for (int b = 0; b < 256; ++b)
            counts[b + 1] += counts[b];
        for (size_t i = 0; i < n; ++i)
            to[counts[(from[i].key >> shift) & 0xFFu]++] = from[i];
        std::swap(from, to);
    }
    // Four passes leave the result where it started.
    dynamic_array<uint32_t> order(kMemTempJobAlloc);
    order.resize_uninitialized(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = from[k].index;
    // order[k] is the old index of the particle that now comes k-th.
    storage.Reorder(order.data());
}

namespace
{
bool HasUniformRotation(const ParticleStorage& storage, const ParticleSharedModules& modules)
{
    const InitialModule& initial = *modules.initial;
    bool constantStart = true;
    if (initial.enabled)
    {
        constantStart = initial.startRotation.minMaxState == kMinMaxScalar;
        if (initial.rotation3D)
            constantStart = constantStart && initial.startRotationX.minMaxState == kMinMaxScalar &&
                            initial.startRotationY.minMaxState == kMinMaxScalar;
    }
    // Rules out most of the work early: only a constant start rotation without rotation modules
    // leads to the comparison of particles.
    if (!constantStart || modules.rotation->enabled || modules.rotationBySpeed->enabled)
        return false;
    const size_t n = storage.GetCount();
    if (n < 2)
        return true;
    const bool threeD = storage.Has3DRotation();
    // "!=" also treats a NaN as different.
    for (size_t i = 1; i < n; ++i)
    {
        if (!(storage.rotation[i] == storage.rotation[0]))
            return false;
        if (threeD && (!(storage.rotationX[i] == storage.rotationX[0]) || !(storage.rotationY[i] == storage.rotationY[0])))
            return false;
    }
    return true;
}
} // namespace

void PrepareParticleRenderData(ParticleGeometryJob& job)
{
    ParticleGeometryConstants& constants = job.constants;
    ParticleStorage& storage = *job.storage;
    const ParticleRendererSettings& settings = job.settings;

    MultiplyMatrices3x4(constants.worldToCamera, constants.particleToWorld, constants.particleToCamera);
    InvertMatrix4x4General3D(constants.worldToCamera, constants.cameraToWorld);
    // Overwrites the world-space velocity with the camera-space one, so this function must run
    // only once per job.
    constants.cameraVelocity = RotateBy(constants.worldToCamera, constants.cameraVelocity);

    if (settings.m_SortMode != kParticleSortNone)
    {
        Matrix4x4f cameraToParticle;
        InvertMatrix4x4General3D(constants.particleToCamera, cameraToParticle);
        SortParticles(constants.particleToCamera, cameraToParticle, storage, settings.m_SortMode);
    }

    // Must follow the sort: the arrays are filled by storage index, and a later reorder would give
    // particles the colors and sizes of others.
    ParticleSystem::EvaluateRenderValues(storage, *job.modules, job.arrays.colors, job.arrays.sizes,
                                         job.arrays.frames, 0, job.arrays.count);
    // The flag shares tilesY with the tile count, which is why the count is read through
    // GetTilesY() below.
    if (job.arrays.frames == nullptr)
        constants.tilesY &= static_cast<uint16_t>(~ParticleGeometryConstants::kHasFramesBit);
    else
        constants.tilesY |= ParticleGeometryConstants::kHasFramesBit;
    // At least one tile each way keeps the reciprocals finite. A 4 × 2 sheet gives 8 frames and
    // tile sizes 0.25 and 0.5.
    const uint16_t tilesX = std::max<uint16_t>(constants.tilesX, 1);
    const uint16_t tilesY = std::max<uint16_t>(constants.GetTilesY(), 1);
    constants.totalFrames = static_cast<float>(tilesX * tilesY);
    constants.invTilesX = 1.0f / tilesX;
    constants.invTilesY = 1.0f / tilesY;

    const Matrix4x4f& view = constants.worldToCamera;
    // These starting axes lie in the horizontal world plane; the vertical mode replaces both
    // before they are turned into camera space.
    Vector3f axisX(-1.0f, 0.0f, 0.0f);
    Vector3f axisY(0.0f, 0.0f, 1.0f);
    if (settings.m_RenderMode == kParticleRenderVertical)
    {
        const Vector3f z = view.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
        axisX = NormalizeOrZero(Vector3f(z.z, 0.0f, -z.x));
        axisY = Vector3f(0.0f, 1.0f, 0.0f);
    }
    constants.axisX = RotateBy(view, axisX);
    constants.axisY = RotateBy(view, axisY);

    // Blends between corner normals and one facing normal: 0 gives a corner weight of cos 0° = 1
    // and no facing part, 1 gives a weight of about 0 and the full facing part.
    const float angle = settings.m_NormalDirection * 90.0f * kDegreesToRadians;
    constants.cornerWeight = std::cos(angle);
    if (settings.m_RenderMode == kParticleRenderBillboard)
        constants.cornerWeight *= kCornerNormalScale;
    Vector3f facing(0.0f, 0.0f, 1.0f);
    if (settings.m_RenderMode == kParticleRenderHorizontal || settings.m_RenderMode == kParticleRenderVertical)
        facing = RotateBy(view, NormalizeOrZero(Cross(constants.axisX, constants.axisY)));
    constants.facing = RotateBy(constants.cameraToWorld, facing * std::sin(angle));

    constants.uniformRotation = HasUniformRotation(storage, *job.modules);
}

void WriteQuadIndices(uint16_t* output, uint32_t indexCount)
{
    // Quad k uses vertices 4k to 4k + 3 as two triangles: quad 1 becomes 4, 5, 6 and 4, 6, 7. The
    // 16-bit indices reach 16384 quads, or 98304 indices; beyond that they would wrap.
    const uint32_t quads = indexCount / 6;
    for (uint32_t k = 0; k < quads; ++k)
    {
        const uint16_t base = static_cast<uint16_t>(4 * k);
        output[0] = base;
        output[1] = static_cast<uint16_t>(base + 1);
        output[2] = static_cast<uint16_t>(base + 2);
        output[3] = base;
        output[4] = static_cast<uint16_t>(base + 2);
        output[5] = static_cast<uint16_t>(base + 3);
        output += 6;
    }
}

void ParticleGeometryJob::Execute(const GeometryJobOutput& output, void* record)
{
    ParticleGeometryJob& job = *static_cast<ParticleGeometryJob*>(record);
    // The storage pointer tells two kinds of record apart: with it the job writes particles,
    // without it only the shared quad index list. When no memory was provided nothing is written,
    // but the cleanup below still runs.
    if (output.m_VertexMemory != nullptr && job.storage != nullptr)
    {
        job.output = output;
        PrepareParticleRenderData(job);
        if (job.meshLayout.meshCount != 0)
            WriteMeshParticles(job);
        else
            GenerateBillboardVertices(job.constants, job.settings, *job.storage, job.arrays,
                                      static_cast<ParticleVertex*>(output.m_VertexMemory));
    }
    else if (output.m_IndexMemory != nullptr && job.storage == nullptr)
        WriteQuadIndices(static_cast<uint16_t*>(output.m_IndexMemory), job.reservedIndices);

    if (job.storage != nullptr)
    {
        ReleaseMeshLayout(job.meshLayout);
        // The last reference (the system was destroyed while this job ran)
        // takes the eight modules and the storage with it.
        ReleaseParticleStorage(job.storage);
    }
    job.arrays.Free();
    // The job is the record itself, so nothing may touch it after this line.
    NUVRA_DELETE(&job, kMemTempJobAlloc);
}
} // namespace Nuvra
