#pragma once
// Particle renderer tests: systems with their renderer, meshes made in code,
// a camera over a fake display and the geometry recording device.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"
#include "Tests/Support/GeometryRecordingDevice.h"

#include <vector>

namespace Nuvra::Testing
{
class FixedDisplay final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t, int32_t& width, int32_t& height) override
    {
        width = 200;
        height = 100;
        return true;
    }
    bool IsDisplayActive(int32_t) override { return true; }
};

class ParticleRendererTest : public ParticleSystemTest
{
protected:
    ParticleRendererTest();
    ~ParticleRendererTest() override;

    // A system with count particles at (0, 0, 10), size 1, white, age 0,
    // with its renderer.
    ParticleSystem& MakeSystemWithParticles(const char* name, size_t count);
    ParticleSystemRenderer& RendererOf(ParticleSystem& system);
    // A camera at the origin with identity rotation: it looks along world +z.
    Camera& MakeCamera();
    // A mesh of vertexCount vertices along x and the given triangle indices.
    Mesh& MakeMesh(uint32_t vertexCount, const std::vector<uint16_t>& indices, int32_t topology = kMeshTopologyTriangles,
                   uint32_t subMeshes = 1);

    ScopedGeometryRecordingDevice m_Device;
    FixedDisplay m_Display;
    CameraDisplaySource* m_PreviousDisplay = nullptr;
    std::vector<int32_t> m_Meshes;
};

// The 52-byte vertices of a chunk range.
const ParticleVertex* VerticesAt(const std::vector<uint8_t>& bytes, uint32_t byteOffset);
} // namespace Nuvra::Testing
