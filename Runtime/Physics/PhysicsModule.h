#pragma once
// PhysicsModule: the physics module's interface object, through which
// modules that do not link physics reach it (IPhysics), and the cooking of
// meshes into kit collision meshes.
//
//   RegisterPhysicsModule(registry);      // by the player's module list
//   if (IPhysics* physics = GetPhysicsModule())
//       void* kitMesh = physics->CookMesh(*mesh, true, matrix, 0);
//
// Main thread only; cooking uses the kit's one shared cooker.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Player/ModuleInterfaces.h"

namespace Nuvra
{
struct ModuleCallbackRegistry;

class PhysicsModule : public IPhysics
{
public:
    void SetRigidbodyState(Component& rigidbody, const RigidbodyState& state) override;
    void GetRigidbodyState(Component& rigidbody, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(Component& rigidbody) override;
    Vector3f GetGravity() override;
    void SetCapsuleHeight(Component& capsuleCollider, float height) override;
    void* CreateCollisionScriptObject(const void* collision) override;
    int32_t GetColliderMaterial(Component& collider) override;
    int32_t GetMeshColliderMesh(Component& meshCollider) override;
    void* CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformBits) override;
    void CookMeshToBytes(Mesh& mesh, bool convex, int32_t targetPlatform, dynamic_array<uint8_t>& bytes) override;
    // No cloth component exists: nothing to update.
    void UpdateClothFromSkinnedMesh(void* cloth, const void* vertices, const void* normals, const void* tangents,
                                    uint32_t vertexCount, bool flag) override
    {
    }
    void ReleaseTriangleMesh(PhysicsKit::TriangleMesh* mesh) override;
    void ReleaseConvexMesh(PhysicsKit::ConvexMesh* mesh) override;
    void* CreateMeshFromBakedData(bool convex, const void* bytes, uint32_t size) override;
    void FreeBuffer(void* buffer) override;
};

// The conversion of a native collision record into its managed object,
// installed by the physics bindings; until then the module answers null.
using CollisionScriptObjectConversion = void* (*)(const void* collision);
void SetCollisionScriptObjectConversion(CollisionScriptObjectConversion conversion);

// A mesh's triangles as the cooker takes them: welded positions and 16-bit
// triangle indices; the remap gives each input vertex its welded index.
struct CollisionMeshData
{
    dynamic_array<Vector3f> m_Vertices{kMemTempAlloc};
    dynamic_array<uint16_t> m_Indices{kMemTempAlloc};
    dynamic_array<uint16_t> m_Remap{kMemTempAlloc};
};
// False (with the error logged against the mesh) when the mesh gives no
// triangles the cooker can take.
bool ExtractCollisionData(Mesh& mesh, CollisionMeshData& data);

// Creates the module object at engine initialisation and frees it at clean-up.
void RegisterPhysicsModule(ModuleCallbackRegistry& registry);
} // namespace Nuvra
