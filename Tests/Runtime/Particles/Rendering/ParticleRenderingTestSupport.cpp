/*
 * Builds the scene pieces that the particle renderer tests share: systems with filled particle
 * arrays, a camera object and meshes made in code. The constructor installs the fixed display as
 * the camera display source, and the destructor puts the previous one back. Meshes and cameras are
 * remembered by instance ID rather than by pointer, so a test may destroy one of its meshes early.
 */
#include "Tests/Runtime/Particles/Rendering/ParticleRenderingTestSupport.h"

#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Particles/ParticleStorage.h"

namespace Nuvra::Testing
{
ParticleRendererTest::ParticleRendererTest()
{
    m_PreviousDisplay = SetCameraDisplaySource(&m_Display);
}

ParticleRendererTest::~ParticleRendererTest()
{
    // The lookup by ID skips a mesh that the test has already destroyed.
    for (int32_t id : m_Meshes)
        if (Object* mesh = FindInObjectIDMap(id))
            DestroySingleObject(mesh);
    SetCameraDisplaySource(m_PreviousDisplay);
}

ParticleSystem& ParticleRendererTest::MakeSystemWithParticles(const char* name, size_t count)
{
    ParticleSystem& system = MakeSystem(name);
    ParticleStorage& storage = system.GetParticles();
    storage.AddParticles(count, 1000000);
    // Writes from index 0, so the system must start out empty. Particles differ only in
    // randomSeed, which is the particle's index.
    for (size_t i = 0; i < count; ++i)
    {
        storage.position[i] = Vector3f(0.0f, 0.0f, 10.0f);
        storage.velocity[i] = Vector3f();
        storage.animatedVelocity[i] = Vector3f();
        storage.rotation[i] = 0.0f;
        storage.size[i] = 1.0f;
        storage.color[i] = ColorRGBA32(255, 255, 255, 255);
        storage.randomSeed[i] = static_cast<uint32_t>(i);
        storage.age[i] = 0.0f;
        storage.invStartLifetime[i] = 1.0f;
    }
    return system;
}

ParticleSystemRenderer& ParticleRendererTest::RendererOf(ParticleSystem& system)
{
    return *system.GetGameObject().QueryComponent<ParticleSystemRenderer>();
}

Camera& ParticleRendererTest::MakeCamera()
{
    GameObject* gameObject = CreateGameObject("Camera", "Transform", "Camera", static_cast<const char*>(nullptr));
    m_Objects.push_back(gameObject->GetInstanceID());
    return *gameObject->QueryComponent<Camera>();
}

Mesh& ParticleRendererTest::MakeMesh(uint32_t vertexCount, const std::vector<uint16_t>& indices, int32_t topology,
                                     uint32_t subMeshes)
{
    auto* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    m_Meshes.push_back(mesh->GetInstanceID());
    std::vector<Vector3f> positions(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
        positions[i] = Vector3f(static_cast<float>(i), 0.0f, 0.0f);
    mesh->SetVertices(positions.data(), vertexCount);
    mesh->SetSubMeshCount(subMeshes);
    // Each sub-mesh gets the same index list. The x positions run from 0 to vertexCount - 1, so 4
    // vertices give a half size of 1.5.
    for (uint32_t s = 0; s < subMeshes; ++s)
        mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), s, topology, Mesh::kIndices16Bit);
    return *mesh;
}

// The result points into bytes and holds only until that vector is resized or destroyed.
const ParticleVertex* VerticesAt(const std::vector<uint8_t>& bytes, uint32_t byteOffset)
{
    return reinterpret_cast<const ParticleVertex*>(bytes.data() + byteOffset);
}
} // namespace Nuvra::Testing
