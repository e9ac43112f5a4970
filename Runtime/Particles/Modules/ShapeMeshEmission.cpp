// The mesh shapes of the shape module: particles start on a mesh, a mesh
// renderer's mesh or a skinned renderer's mesh, at a vertex, on an edge or
// inside a triangle picked by area. The triangle list is built on the main
// thread; a step samples it with the mesh's vertex data held by a counted
// reference, so a mesh changed or destroyed meanwhile cannot pull the data
// away under the step.

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Meshes/TriangleListConversion.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/UserList.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// The neutral tint: the multiply in PlaceNewParticles leaves a colour unchanged at 255.
constexpr ColorRGBA32 kWhite(255, 255, 255, 255);

// Clamping first keeps the cast in range, and the added half rounds to nearest: 0.5 gives 127.5 +
// 0.5 = 128.
uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

ColorRGBA32 ToColor32(float r, float g, float b, float a)
{
    return ColorRGBA32(ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}

float Unit(XorshiftRandom& random)
{
    return random.GetFloat();
}

// The types for which AcquireMeshData counts a hold.
bool IsMeshType(int32_t type)
{
    return type == kShapeFromMesh || type == kShapeFromMeshRenderer || type == kShapeFromSkinnedMeshRenderer;
}

// The positions as three floats, the only form the area pass reads.
StrideIterator<Vector3f> Positions(const VertexData& data)
{
    const ChannelInfo& channel = data.GetChannel(0);
    // Any other layout gives an iterator with a null pointer, which BuildTriangleList and
    // SampleMesh test before they read a vertex.
    if (channel.m_Format != kChannelFormatFloat32 || channel.m_Dimension < 3)
        return StrideIterator<Vector3f>();
    return data.MakeStrideIterator<Vector3f>(0);
}

// The colour a renderer's material gives a sub-mesh: "_Color", else
// "_TintColor", else white.
ColorRGBA32 MaterialTint(const Renderer* renderer, uint32_t subMesh)
{
    // A mesh can have more sub-meshes than the renderer has materials; the surplus ones stay
    // white.
    if (renderer == nullptr || static_cast<int32_t>(subMesh) >= renderer->GetMaterialCount())
        return kWhite;
    Material* material = renderer->GetMaterial(static_cast<int32_t>(subMesh)).Dereference();
    if (material == nullptr)
        return kWhite;
    for (const char* name : {"_Color", "_TintColor"})
    {
        const int32_t id = GetShaderPropertyId(name);
        if (material->HasProperty(id))
        {
            const ColorRGBA c = material->GetColor(id);
            return ToColor32(c.r, c.g, c.b, c.a);
        }
    }
    return kWhite;
}
} // namespace

// Drops the user link, the data and the skin at once, without counting down as ReleaseMeshData
// does. A later ReleaseMeshData then finds a count of zero and no data left to release.
void ShapeModule::DetachFromMesh()
{
    if (m_MeshUser != nullptr)
        m_MeshUser->Clear();
    // A system going away lets go of the data whoever still holds it.
    m_MeshDataHolds = 0;
    if (m_HeldMeshData != nullptr)
        m_HeldMeshData->Release(kMemVertexData);
    m_HeldMeshData = nullptr;
    FreeHeldSkin();
}

// Nulling the pointer keeps a later call from freeing the same skin twice, since acquire, release
// and detach all come through here.
void ShapeModule::FreeHeldSkin()
{
    SkinnedMeshRenderer::FreeSkinningData(m_HeldSkin);
    m_HeldSkin = nullptr;
}

// Turns the chosen source into m_ResolvedMesh, m_MeshBounds and the triangle list. The first two
// are cleared up front, so a source that is gone leaves nothing of the previous mesh behind.
void ShapeModule::ResolveMeshSource()
{
    m_ResolvedMesh = nullptr;
    m_MeshBounds = AABB();
    Mesh* mesh = nullptr;
    if (type == kShapeFromMeshRenderer || type == kShapeFromSkinnedMeshRenderer)
    {
        Renderer* renderer = type == kShapeFromMeshRenderer ? static_cast<Renderer*>(m_MeshRenderer.Dereference())
                                                            : m_SkinnedMeshRenderer.Dereference();
        if (auto* meshRenderer = dynamic_pptr_cast<MeshRenderer>(renderer))
        {
            mesh = PPtr<Mesh>::FromInstanceID(meshRenderer->GetSharedMeshID()).Dereference();
            AABB world;
            meshRenderer->GetUpdatedBounds(world); // refreshes the local box when out of date
            m_MeshBounds = meshRenderer->GetLocalAABB();
        }
        else if (auto* skinned = dynamic_pptr_cast<SkinnedMeshRenderer>(renderer))
        {
            // A skinned renderer emits from its mesh's own (bind-pose) vertices.
            mesh = skinned->GetMesh();
            if (mesh != nullptr)
                m_MeshBounds = mesh->GetLocalAABB();
        }
    }
    else
    {
        mesh = m_Mesh.Dereference();
        if (mesh != nullptr && mesh->GetSubMeshCount() > 0)
            m_MeshBounds = mesh->GetSubMesh(0).localAABB;
    }
    if (mesh != nullptr)
    {
        m_ResolvedMesh = mesh;
        // The link is made before the triangle list is built, so a mesh that BuildTriangleList
        // rejects still has this module as a user.
        if (m_MeshUser != nullptr)
            m_MeshUser->SetTarget(mesh->m_Users);
        const int32_t last = static_cast<int32_t>(mesh->GetSubMeshCount()) - 1;
        // A mesh without sub-meshes makes last -1; the inner max keeps the upper bound from
        // falling below the lower one, which std::clamp requires.
        m_MeshMaterialIndex = std::clamp(m_MeshMaterialIndex, 0, std::max(last, 0));
    }
    // Runs without a mesh too, because that call is what empties the old list.
    BuildTriangleList();
}

// Fills m_Triangles with corners, tint and area, and m_TotalArea with the sum of the areas. A
// first pass checks the chosen sub-meshes, so a single unusable one rejects the mesh before any
// triangle is appended.
void ShapeModule::BuildTriangleList()
{
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    Mesh* mesh = m_ResolvedMesh;
    if (mesh == nullptr)
        return;
    const uint32_t subMeshCount = mesh->GetSubMeshCount();
    const uint32_t first = m_UseMeshMaterialIndex ? static_cast<uint32_t>(m_MeshMaterialIndex) : 0;
    // Index 2 of four sub-meshes gives the range [2, 3). With no sub-meshes the range is [0, 0)
    // and the list stays empty.
    const uint32_t end = m_UseMeshMaterialIndex ? std::min(first + 1, subMeshCount) : subMeshCount;
    const StrideIterator<Vector3f> positions = Positions(mesh->GetVertexData());
    const uint32_t vertexCount = mesh->GetVertexData().GetVertexCount();
    bool usable = positions.GetPointer() != nullptr;
    for (uint32_t s = first; s < end && usable; ++s)
    {
        const SubMesh& subMesh = mesh->GetSubMesh(s);
        // An empty sub-mesh passes without an index pointer, since it has no index to read.
        usable = (subMesh.topology == kMeshTopologyTriangles || subMesh.topology == kMeshTopologyTriangleStrip) &&
                 (subMesh.indexCount == 0 || mesh->GetSubMeshIndexPointer(s) != nullptr);
    }
    if (!usable)
    {
        // Lines, points, no index data or positions that are not three
        // floats: nothing is emitted from this mesh.
        m_ResolvedMesh = nullptr;
        return;
    }

    const Renderer* renderer = type == kShapeFromMeshRenderer ? static_cast<const Renderer*>(m_MeshRenderer.Dereference())
                               : type == kShapeFromSkinnedMeshRenderer ? m_SkinnedMeshRenderer.Dereference()
                                                                       : nullptr;
    for (uint32_t s = first; s < end; ++s)
    {
        const SubMesh& subMesh = mesh->GetSubMesh(s);
        const uint16_t* indices = mesh->GetSubMeshIndexPointer(s);
        const ColorRGBA32 tint = m_UseMeshColors && renderer != nullptr ? MaterialTint(renderer, s) : kWhite;
        const auto append = [&](uint16_t a, uint16_t b, uint16_t c) {
            if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
                return; // an index outside the vertices names no point
            EmitTriangle triangle;
            triangle.color = tint;
            triangle.indices[0] = a;
            triangle.indices[1] = b;
            triangle.indices[2] = c;
            // Half the length of the cross product: edges (2, 0, 0) and (0, 3, 0) give 6 * 0.5 =
            // 3. A degenerate triangle has area 0 but stays in the list.
            triangle.area = Magnitude(Cross(positions[b] - positions[a], positions[c] - positions[a])) * 0.5f;
            m_TotalArea += triangle.area;
            m_Triangles.push_back(triangle);
        };
        if (subMesh.topology == kMeshTopologyTriangles)
        {
            // An incomplete last triangle is dropped: 7 indices give triangles at 0 and 3. Adding
            // to k, not subtracting from the unsigned count, avoids a wrap when there are fewer
            // than 2 indices.
            for (uint32_t k = 0; k + 2 < subMesh.indexCount; k += 3)
                append(indices[k], indices[k + 1], indices[k + 2]);
        }
        else
            StripToTriangles(indices, subMesh.indexCount, append);
    }
    // With the largest triangles first, the running sum in SampleMesh reaches its target after
    // fewer steps.
    std::sort(m_Triangles.begin(), m_Triangles.end(),
              [](const EmitTriangle& a, const EmitTriangle& b) { return a.area > b.area; });
}

// Returns whether a hold was counted, not whether there is data to sample: a missing mesh still
// gives true. Each true needs one ReleaseMeshData, or the count never gets back to zero.
bool ShapeModule::AcquireMeshData()
{
    if (!enabled || !IsMeshType(type))
        return false;
    // The system's own step and a parent emitting into it as a sub-emitter
    // may both hold the data; the last release lets it go.
    ++m_MeshDataHolds;
    // A further holder shares the data and the skinned pose taken by the first one.
    if (m_HeldMeshData != nullptr)
        return true;
    if (type != kShapeFromMesh)
    {
        const Object* renderer = type == kShapeFromMeshRenderer ? static_cast<const Object*>(m_MeshRenderer.Dereference())
                                                                : m_SkinnedMeshRenderer.Dereference();
        // A renderer that is gone must not leave its old mesh to be sampled. Clearing the mesh
        // also makes the test below resolve again, which empties the triangle list.
        if (renderer == nullptr)
        {
            m_ResolvedMesh = nullptr;
            m_MeshBounds = AABB();
        }
    }
    if (m_ResolvedMesh == nullptr)
        ResolveMeshSource();
    // The reference taken here is given back in ReleaseMeshData or DetachFromMesh.
    if (m_ResolvedMesh != nullptr)
        m_HeldMeshData = m_ResolvedMesh->AcquireSharedMeshData();
    // Samples follow the skinned renderer's current pose, in the renderer's
    // own space (the emitter takes its transform).
    FreeHeldSkin();
    // Skin matrices are looked up by vertex index, so they are prepared only when the renderer's
    // cached mesh is the one the triangles came from. Otherwise m_HeldSkin stays null and
    // SampleMesh uses the unskinned vertices.
    if (m_HeldMeshData != nullptr && type == kShapeFromSkinnedMeshRenderer)
        if (auto* skinned = dynamic_pptr_cast<SkinnedMeshRenderer>(m_SkinnedMeshRenderer.Dereference()))
            if (skinned->GetCachedMesh() == m_ResolvedMesh && skinned->GetGameObjectPtr() != nullptr)
                if (const Transform* transform = skinned->GetGameObject().QueryTransform())
                    m_HeldSkin = skinned->PrepareSkinningData(transform->GetWorldToLocalMatrix());
    return true;
}

void ShapeModule::ReleaseMeshData()
{
    // With two holds the first call leaves 1 and returns, and the second reaches 0 and releases. A
    // call at zero falls through, so the count can't go negative.
    if (m_MeshDataHolds > 0 && --m_MeshDataHolds > 0)
        return;
    m_MeshDataHolds = 0;
    if (m_HeldMeshData != nullptr)
        m_HeldMeshData->Release(kMemVertexData);
    m_HeldMeshData = nullptr;
    FreeHeldSkin();
}

// Picks a triangle and three corner weights that add up to 1, then blends position, normal and
// colour with them. Each false return comes before the outputs are written. The normal is not
// brought to unit length here; PlaceParticle does that for the direction.
bool ShapeModule::SampleMesh(Vector3f& point, Vector3f& normal, ColorRGBA32& color)
{
    if (m_HeldMeshData == nullptr || m_Triangles.empty())
        return false;
    const VertexData& data = m_HeldMeshData->m_VertexData;
    const StrideIterator<Vector3f> positions = Positions(data);
    if (positions.GetPointer() == nullptr)
        return false;
    const ChannelInfo& normalChannel = data.GetChannel(1);
    // Normals are optional. Without them each corner's normal is zero, so the offset at the end
    // moves nothing and the particle gets no direction from the mesh.
    const StrideIterator<Vector3f> normals = normalChannel.m_Format == kChannelFormatFloat32 &&
                                                     normalChannel.m_Dimension >= 3
                                                 ? data.MakeStrideIterator<Vector3f>(1)
                                                 : StrideIterator<Vector3f>();
    const ChannelInfo& colorChannel = data.GetChannel(2);
    const bool vertexColors = m_UseMeshColors && colorChannel.m_Format == kChannelFormatUNorm8 &&
                              colorChannel.m_Dimension == 4;
    const StrideIterator<ColorRGBA32> colors =
        vertexColors ? data.MakeStrideIterator<ColorRGBA32>(2) : StrideIterator<ColorRGBA32>();
    const uint32_t vertexCount = data.GetVertexCount();
    const auto normalAt = [&](uint16_t v) { return normals.GetPointer() != nullptr ? normals[v] : Vector3f(); };

    const EmitTriangle* triangle = nullptr;
    float weights[3] = {1.0f, 0.0f, 0.0f};
    int corner = 0;
    if (placementMode == kPlacementVertex)
    {
        // Draws evenly over all triangle corners, whatever their area, so a vertex shared by
        // several triangles comes up more often. k = 7 is corner 1 of triangle 2.
        const uint32_t k = random.Get() % static_cast<uint32_t>(3 * m_Triangles.size());
        triangle = &m_Triangles[k / 3];
        corner = static_cast<int>(k % 3);
        weights[0] = weights[1] = weights[2] = 0.0f;
        weights[corner] = 1.0f;
    }
    else
    {
        const float target = (1.0f - Unit(random)) * m_TotalArea;
        float sum = 0.0f;
        // The fallback when the loop ends early of its target: the total was added up before the
        // sort, so rounding can leave this sum slightly lower.
        triangle = &m_Triangles[0];
        for (const EmitTriangle& candidate : m_Triangles)
        {
            // Areas 5, 3 and 2 with a target of 6 give sums 5 and 8, so the second triangle is
            // taken. Larger triangles are picked in proportion to their area.
            sum += candidate.area;
            if (sum >= target)
            {
                triangle = &candidate;
                break;
            }
        }
        float a = Unit(random), b = Unit(random);
        // Folds the far half of the unit square back onto the triangle, which keeps the spread
        // even and c from going negative: 0.8 and 0.6 become 0.2 and 0.4, with c = 0.4.
        if (a + b > 1.0f)
        {
            a = 1.0f - a;
            b = 1.0f - b;
        }
        const float c = 1.0f - a - b;
        weights[0] = a;
        weights[1] = b;
        weights[2] = c;
        if (placementMode == kPlacementEdge)
        {
            // One corner from all three with equal share; its weight moves
            // half to each other corner, onto the opposite edge.
            const int dropped = static_cast<int>(random.Get() % 3u);
            // Weights 0.2, 0.4, 0.4 with corner 1 dropped become 0.4, 0, 0.6, still adding up to
            // 1. The loop raises the dropped corner too, so it is zeroed last.
            const float moved = weights[dropped] * 0.5f;
            for (float& weight : weights)
                weight += moved;
            weights[dropped] = 0.0f;
        }
    }
    // The indices were checked when the list was built, but the held data may have fewer vertices
    // than the mesh had then.
    for (uint16_t index : triangle->indices)
        if (index >= vertexCount)
            return false; // the mesh changed under the list: nothing to sample

    point = Vector3f();
    normal = Vector3f();
    float channels[4] = {};
    for (int k = 0; k < 3; ++k)
    {
        const uint16_t v = triangle->indices[k];
        Matrix4x4f skin;
        // Decided for each vertex: one without a skin matrix contributes its stored position.
        if (m_HeldSkin != nullptr && m_HeldSkin->GetVertexMatrix(v, skin))
        {
            point += skin.MultiplyPoint3(positions[v]) * weights[k];
            normal += skin.MultiplyVector3(normalAt(v)) * weights[k];
        }
        else
        {
            point += positions[v] * weights[k];
            normal += normalAt(v) * weights[k];
        }
        if (vertexColors)
        {
            const ColorRGBA32 c = colors[v];
            channels[0] += c.r / 255.0f * weights[k];
            channels[1] += c.g / 255.0f * weights[k];
            channels[2] += c.b / 255.0f * weights[k];
            channels[3] += c.a / 255.0f * weights[k];
        }
    }
    // Vertex colours replace the triangle's material tint; the two are not multiplied.
    color = vertexColors ? ToColor32(channels[0], channels[1], channels[2], channels[3]) : triangle->color;
    point += normal * m_MeshNormalOffset;
    return true;
}
} // namespace Nuvra
