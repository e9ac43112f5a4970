/*
 * Builds one five-vertex mesh in memory, writes it through the binary stream writer and keeps the
 * bytes as a fuzz seed. The builder loops over compression levels 0 to 3, unskinned then skinned,
 * so at most eight seeds come back. Each pass makes and destroys its own mesh, so no state passes
 * between seeds.
 */
#include "Tools/Fuzz/MeshSeeds.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra::Fuzz
{
namespace
{
void Fill(Mesh& mesh, bool skinned)
{
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 2, 1}};
    const Vector3f normals[5] = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    const Vector4f tangents[5] = {{1, 0, 0, 1}, {1, 0, 0, -1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
    const float uvs[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.5f, 1};
    const ColorRGBA32 colors[5] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}, {1, 2, 3, 4}};
    mesh.SetVertices(positions, 5);
    mesh.SetNormals(normals, 5);
    mesh.SetTangents(tangents, 5);
    // Both channels read the same 15 floats: channel 0 takes five groups of three, channel 1 five
    // pairs from the first ten.
    mesh.SetUV(0, uvs, 3, 5);
    mesh.SetUV(1, uvs, 2, 5);
    mesh.SetColors32(colors, 5);
    mesh.SetSubMeshCount(2);
    // The quad's two triangles use vertices 0 to 3 and the strip adds vertex 4, so every vertex is
    // referenced.
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t strip[3] = {2, 4, 3};
    mesh.SetIndices(quad, 6, 0, kMeshTopologyTriangles, 0);
    mesh.SetIndices(strip, 3, 1, kMeshTopologyTriangleStrip, 0);
    if (!skinned)
        return;
    SharedMeshData& shared = mesh.GetWritableSharedMeshData();
    shared.m_Skin.resize(5);
    // Each row sums to 1, with one to four non-zero weights.
    const float weights[5][4] = {{1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {0.4f, 0.3f, 0.2f, 0.1f}, {0.7f, 0, 0.3f, 0}, {0, 1, 0, 0}};
    for (int v = 0; v < 5; ++v)
        for (int slot = 0; slot < 4; ++slot)
        {
            shared.m_Skin[v].weight[slot] = weights[v][slot];
            // Bone indices stay within 0 to 2: vertex 4 gets 1, 2, 0, 1.
            shared.m_Skin[v].boneIndex[slot] = (v + slot) % 3;
        }
    Matrix4x4f pose;
    pose.SetIdentity();
    shared.m_Bindposes.push_back(pose);
}
} // namespace

std::vector<std::vector<uint8_t>> MakeMeshSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    for (uint8_t level = 0; level <= 3; ++level)
    {
        for (bool skinned : {false, true})
        {
            Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            mesh->SetName("Seed");
            Fill(*mesh, skinned);
            mesh->SetMeshCompression(level);
            dynamic_array<uint8_t> bytes(kMemSerialization);
            MemoryCacheWriter provider(bytes);
            BinaryStreamWriter writer;
            writer.GetCachedWriter().Open(&provider);
            mesh->VirtualTransferWrite(writer);
            // A stream that fails to finish adds no seed, but the mesh is still destroyed below.
            if (writer.GetCachedWriter().Finish())
                seeds.emplace_back(bytes.begin(), bytes.end());
            DestroySingleObject(mesh);
        }
    }
    return seeds;
}
} // namespace Nuvra::Fuzz
