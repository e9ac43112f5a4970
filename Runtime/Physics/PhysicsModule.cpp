// The physics module's interface object and mesh cooking.

#include "Runtime/Physics/PhysicsModule.h"

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/TriangleListConversion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/TransformScaleBits.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace Nuvra
{
namespace
{
// Turns engine meshes into kit collision meshes and forwards the calls of the physics interface to
// rigid bodies, colliders and the manager. A cook runs through CookInto: ExtractCollisionData
// gathers and welds the triangles, an optional matrix moves the vertices, and the shared cooker
// writes a MemoryStream. CookMesh then has ReadKitMesh build a live kit mesh from that stream,
// while CookMeshToBytes copies the bytes out for CreateMeshFromBakedData to read later. The mesh
// collision cache takes the same path through ModuleCooking, which looks the module up on each
// call. Cooking needs the kit's cooker, and building a live mesh needs its physics object; without
// them the results are null or empty.
CollisionScriptObjectConversion s_CollisionConversion = nullptr;

// The kit's hull vertex limit and the edge angle threshold of triangle meshes.
constexpr uint16_t kConvexVertexLimit = 256;
constexpr float kConvexEdgeThreshold = 0.001f;

// The table is indexed by the topology value, so its order must follow the kMeshTopology constants
// and the bound must match its length: 2 gives "Quads", while -1 or 6 gives "Unknown type".
const char* TopologyName(int32_t topology)
{
    static const char* const kNames[] = {"Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points"};
    return topology >= 0 && topology < 6 ? kNames[topology] : "Unknown type";
}

// The owner's hierarchy path, the (unavailable) asset path and the name.
EngineString DescribeMesh(const Mesh& mesh)
{
    EngineString text;
    // When the owner can't be resolved the text starts at the comma, as in: , Mesh asset path ""
    // Mesh name "Rock".
    if (Object* owner = ResolveInstanceId(mesh.GetInstanceOwner()))
        text = DescribeHierarchyPath(*owner);
    text += ", Mesh asset path \"\" Mesh name \"";
    text += mesh.GetName();
    text += "\"";
    return text;
}

// Logs at error level only. The non-finite vertex warning in ExtractCollisionData needs another
// level, so it builds the same ending itself.
void ReportMeshError(const Mesh& mesh, const EngineString& message)
{
    EngineString text = message;
    text += " ";
    text += DescribeMesh(mesh);
    NUVRA_LOG_AT(text.c_str(), kLogModeError, mesh.GetInstanceID());
}

// A position compared by its raw bits, not as floats. 0.0 and -0.0 therefore stay two vertices,
// and a NaN equals a NaN with the same bits, which float comparison would deny and so break the
// map lookup.
struct PositionBits
{
    uint32_t bits[3];
    bool operator==(const PositionBits& other) const { return std::memcmp(bits, other.bits, sizeof(bits)) == 0; }
};
struct PositionBitsHash
{
    size_t operator()(const PositionBits& p) const
    {
        // Works on the same bits that operator== compares, so equal keys hash equally. The
        // products are unsigned, so overflow wraps harmlessly.
        return (size_t(p.bits[0]) * 73856093u) ^ (size_t(p.bits[1]) * 19349663u) ^ (size_t(p.bits[2]) * 83492791u);
    }
};

// Vertices with bit-identical positions become one; indices follow.
void Weld(CollisionMeshData& data)
{
    std::unordered_map<PositionBits, uint16_t, PositionBitsHash> first;
    dynamic_array<Vector3f> welded(kMemTempAlloc);
    data.m_Remap.resize_uninitialized(data.m_Vertices.size());
    for (size_t i = 0; i < data.m_Vertices.size(); ++i)
    {
        PositionBits key;
        // Copies 12 bytes, which relies on Vector3f starting with its three packed floats.
        std::memcpy(key.bits, &data.m_Vertices[i], sizeof(key.bits));
        // The candidate index is the current welded count, which is where push_back puts the
        // vertex if the key is new. For a known key emplace changes nothing and returns the
        // earlier entry, so the first occurrence sets the order.
        auto [it, inserted] = first.emplace(key, static_cast<uint16_t>(welded.size()));
        if (inserted)
            welded.push_back(data.m_Vertices[i]);
        data.m_Remap[i] = it->second;
    }
    // Indices still count input vertices here and must be translated exactly once; a second pass
    // would look welded indices up in a table meant for input ones.
    for (uint16_t& index : data.m_Indices)
        index = data.m_Remap[index];
    data.m_Vertices = std::move(welded);
}

PhysicsKit::Cooking* GetCooking()
{
    return GetPhysicsKitContext().m_Cooking;
}

// Cooks the mesh (positions transformed when bits are set) into the stream.
bool CookInto(Mesh& mesh, bool convex, const Matrix4x4f* matrix, uint32_t transformBits, MemoryStream& stream)
{
    PhysicsKit::Cooking* cooking = GetCooking();
    CollisionMeshData data;
    // The cooker is tested first, so a mesh is neither read nor reported on while the kit is not
    // running.
    if (cooking == nullptr || !ExtractCollisionData(mesh, data))
        return false;
    // Runs after the weld, so vertices were merged by their untransformed positions. With zero
    // bits the matrix is ignored, whatever it holds.
    if (transformBits != 0 && matrix != nullptr)
        for (Vector3f& v : data.m_Vertices)
            v = matrix->MultiplyPoint3(v);
    // The descriptors only point into data, which must therefore outlive the cook call.
    const PhysicsKit::BoundedData points{static_cast<uint32_t>(data.m_Vertices.size()), sizeof(Vector3f),
                                         data.m_Vertices.data()};
    // A hull is computed from the points alone, so the extracted indices go unused here, though
    // extraction must still have succeeded.
    if (convex)
    {
        PhysicsKit::ConvexMeshDesc desc;
        desc.points = points;
        desc.flags = PhysicsKit::kConvexComputeConvex;
        desc.vertexLimit = kConvexVertexLimit;
        return cooking->cookConvexMesh(desc, stream);
    }
    PhysicsKit::TriangleMeshDesc desc;
    desc.points = points;
    // Three indices make one triangle with a stride of 6 bytes: 12 indices are passed as 4
    // triangles.
    desc.triangles = {static_cast<uint32_t>(data.m_Indices.size() / 3), 3 * sizeof(uint16_t), data.m_Indices.data()};
    desc.flags = PhysicsKit::kMesh16BitIndices;
    // Mirroring reverses the winding. The triangle (0,0,0), (1,0,0), (0,1,0) faces +z, but with x
    // scaled by -1 it faces -z, so the cooker is told to flip it back.
    if ((transformBits & kTransformScaleOddNegative) != 0)
        desc.flags |= PhysicsKit::kMeshFlipNormals;
    desc.convexEdgeThreshold = kConvexEdgeThreshold;
    return cooking->cookTriangleMesh(desc, stream);
}

// The untyped result is a ConvexMesh or a TriangleMesh depending on convex. The caller must
// remember which, cast back to exactly that type and use the matching release method.
void* ReadKitMesh(bool convex, MemoryStream& stream)
{
    PhysicsKit::Physics* physics = GetPhysicsKit();
    if (physics == nullptr)
        return nullptr;
    return convex ? static_cast<void*>(physics->createConvexMesh(stream))
                  : static_cast<void*>(physics->createTriangleMesh(stream));
}

// What the mesh collision cache asks of this module.
class ModuleCooking : public MeshCollisionCooking
{
public:
    // Cooks in the mesh's own space: zero transform bits make CookInto skip the matrix, and the
    // identity only fills the parameter.
    void* CookMesh(Mesh& mesh, bool convex) override
    {
        IPhysics* physics = GetPhysicsModule();
        Matrix4x4f identity;
        identity.SetIdentity();
        return physics != nullptr ? physics->CookMesh(mesh, convex, identity, 0) : nullptr;
    }
    void ReleaseTriangleMesh(PhysicsKit::TriangleMesh* mesh) override
    {
        if (IPhysics* physics = GetPhysicsModule())
            physics->ReleaseTriangleMesh(mesh);
    }
    void ReleaseConvexMesh(PhysicsKit::ConvexMesh* mesh) override
    {
        if (IPhysics* physics = GetPhysicsModule())
            physics->ReleaseConvexMesh(mesh);
    }
    void* CreateMeshFromBakedData(bool convex, const void* bytes, uint32_t size) override
    {
        IPhysics* physics = GetPhysicsModule();
        return physics != nullptr ? physics->CreateMeshFromBakedData(convex, bytes, size) : nullptr;
    }
};
ModuleCooking s_ModuleCooking;

void CreatePhysicsModule()
{
    SetPhysicsModule(NUVRA_NEW(PhysicsModule, kMemPhysics)());
    SetMeshCollisionCooking(&s_ModuleCooking);
}

void DestroyPhysicsModule()
{
    // The cache is unhooked before the module is deleted, so it can't be handed a cooker that
    // leads to a dying module. The module pointer is cleared last because the delete still reads
    // it.
    SetMeshCollisionCooking(nullptr);
    NUVRA_DELETE(static_cast<PhysicsModule*>(GetPhysicsModule()), kMemPhysics);
    SetPhysicsModule(nullptr);
}

void PhysicsModuleHook()
{
}
} // namespace

void RegisterPhysicsModule(ModuleCallbackRegistry& registry)
{
    registry.m_Initialize.Register(&CreatePhysicsModule);
    registry.m_ModuleHook.Register(&PhysicsModuleHook);
    registry.m_Cleanup.Register(&DestroyPhysicsModule);
}

void SetCollisionScriptObjectConversion(CollisionScriptObjectConversion conversion)
{
    s_CollisionConversion = conversion;
}

// Indices are appended, so data must arrive empty. After a false return it may hold vertices and
// some indices that were never welded, and must not be used.
bool ExtractCollisionData(Mesh& mesh, CollisionMeshData& data)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    // An empty mesh fails without a log entry, unlike the failures below.
    if (vertexCount == 0)
        return false;
    if (mesh.GetVertexData().GetDataPtr() == nullptr)
    {
        ReportMeshError(mesh, "CollisionMeshData couldn't be created because the mesh has been marked as "
                              "non-accessible.");
        return false;
    }
    mesh.GetVertices(data.m_Vertices);
    for (size_t i = 0; i < data.m_Vertices.size(); ++i)
    {
        const Vector3f& v = data.m_Vertices[i];
        // A non-finite vertex only warns and extraction goes on. The loop stops at the first one,
        // so a broken mesh logs one warning, not thousands.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        {
            EngineString text = FormatString("Collision mesh vertex at index %i contains a non-finite value "
                                             "(%f, %f, %f). This might cause a crash.",
                                             static_cast<int>(i), v.x, v.y, v.z);
            text += " ";
            text += DescribeMesh(mesh);
            NUVRA_LOG_AT(text.c_str(), kLogModeWarning, mesh.GetInstanceID());
            break;
        }
    }
    // The submeshes are joined into one triangle list, and one that is empty or of an unsupported
    // topology fails the whole mesh.
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const SubMesh& subMesh = mesh.GetSubMesh(s);
        const uint16_t* indices = mesh.GetSubMeshIndexPointer(s);
        if (indices == nullptr || subMesh.indexCount == 0)
        {
            ReportMeshError(mesh, FormatString("Failed getting triangles. Submesh %u has no indices.", s));
            return false;
        }
        if (subMesh.topology == kMeshTopologyTriangles)
        {
            for (uint32_t i = 0; i < subMesh.indexCount; ++i)
                data.m_Indices.push_back(indices[i]);
        }
        else if (subMesh.topology == kMeshTopologyTriangleStrip)
        {
            // The strip is unrolled into separate triangles, since the cooker is given a plain
            // list: a strip of 5 indices yields at most 3 triangles, or 9 entries.
            StripToTriangles(indices, subMesh.indexCount, [&](uint16_t a, uint16_t b, uint16_t c) {
                data.m_Indices.push_back(a);
                data.m_Indices.push_back(b);
                data.m_Indices.push_back(c);
            });
        }
        else
        {
            EngineString message = FormatString(
                "Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". Please use "
                "either \"%s\" or \"%s\".",
                s, TopologyName(subMesh.topology), "TriangleStrip", "Triangles");
            if (subMesh.topology == kMeshTopologyQuads)
                message += " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings.";
            ReportMeshError(mesh, message);
            return false;
        }
    }
    Weld(data);
    return true;
}

// ---- the interface ---------------------------------------------------------------

void PhysicsModule::SetRigidbodyState(Component& rigidbody, const RigidbodyState& state)
{
    // The cast is unchecked here and in the methods below: the caller must pass a component of the
    // right class.
    Rigidbody& body = static_cast<Rigidbody&>(rigidbody);
    body.SetPosition(state.m_Position);
    // The array order is x, y, z, w, the same as GetRigidbodyState writes, so a state that was
    // read can be passed straight back.
    body.SetRotation(Quaternionf(state.m_Rotation[0], state.m_Rotation[1], state.m_Rotation[2], state.m_Rotation[3]));
    body.SetVelocity(state.m_Velocity);
    body.SetAngularVelocity(state.m_AngularVelocity);
}

void PhysicsModule::GetRigidbodyState(Component& rigidbody, RigidbodyState& state)
{
    Rigidbody& body = static_cast<Rigidbody&>(rigidbody);
    state.m_Position = body.GetPosition();
    const Quaternionf rotation = body.GetRotation();
    state.m_Rotation[0] = rotation.x;
    state.m_Rotation[1] = rotation.y;
    state.m_Rotation[2] = rotation.z;
    state.m_Rotation[3] = rotation.w;
    state.m_Velocity = body.GetVelocity();
    state.m_AngularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Component& rigidbody)
{
    return static_cast<Rigidbody&>(rigidbody).GetVelocity();
}

Vector3f PhysicsModule::GetGravity()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity() : Vector3f();
}

void PhysicsModule::SetCapsuleHeight(Component& capsuleCollider, float height)
{
    static_cast<CapsuleCollider&>(capsuleCollider).SetHeight(height);
}

void* PhysicsModule::CreateCollisionScriptObject(const void* collision)
{
    return s_CollisionConversion != nullptr ? s_CollisionConversion(collision) : nullptr;
}

int32_t PhysicsModule::GetColliderMaterial(Component& collider)
{
    // Answers with an instance ID, so the caller needs no physics type to hold the result.
    return static_cast<Collider&>(collider).GetMaterial().GetInstanceID();
}

int32_t PhysicsModule::GetMeshColliderMesh(Component& meshCollider)
{
    return static_cast<MeshCollider&>(meshCollider).GetSharedMeshID();
}

void* PhysicsModule::CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformBits)
{
    MemoryStream stream(nullptr, 0);
    if (!CookInto(mesh, convex, &matrix, transformBits, stream))
        return nullptr;
    return ReadKitMesh(convex, stream);
}

void PhysicsModule::CookMeshToBytes(Mesh& mesh, bool convex, int32_t targetPlatform, dynamic_array<uint8_t>& bytes)
{
    PhysicsKit::Cooking* cooking = GetCooking();
    if (cooking == nullptr)
    {
        bytes.clear();
        return;
    }
    // The cooker is shared, so its parameters are saved here and restored at the end, whether or
    // not the cook succeeds. Otherwise later CookMesh calls would cook for this target platform.
    // Any return added in between must restore them too.
    const PhysicsKit::CookingParams saved = cooking->getParams();
    PhysicsKit::CookingParams params = saved;
    params.targetPlatform = targetPlatform;
    cooking->setParams(params);
    MemoryStream stream(nullptr, 0);
    // The bytes are copied out while the stream still exists, replacing what the array held. An
    // empty array is the only sign of failure the caller gets.
    if (CookInto(mesh, convex, nullptr, 0, stream))
        bytes.assign(stream.GetBuffer(), stream.GetBuffer() + stream.GetWrittenSize());
    else
        bytes.clear();
    cooking->setParams(saved);
}

void PhysicsModule::ReleaseTriangleMesh(PhysicsKit::TriangleMesh* mesh)
{
    if (mesh != nullptr)
        mesh->release();
}

void PhysicsModule::ReleaseConvexMesh(PhysicsKit::ConvexMesh* mesh)
{
    if (mesh != nullptr)
        mesh->release();
}

// The convex flag must match the one used for cooking, since it picks which kit reader parses the
// bytes.
void* PhysicsModule::CreateMeshFromBakedData(bool convex, const void* bytes, uint32_t size)
{
    if (bytes == nullptr)
        return nullptr;
    // The const_cast is needed because the stream takes a mutable pointer; here the stream is only
    // passed on for reading.
    MemoryStream stream(const_cast<void*>(bytes), size);
    return ReadKitMesh(convex, stream);
}

void PhysicsModule::FreeBuffer(void* buffer)
{
    // The buffer must come from the global operator new. No destructor runs, as a void pointer
    // carries no type.
    if (buffer != nullptr)
        ::operator delete(buffer);
}
} // namespace Nuvra
