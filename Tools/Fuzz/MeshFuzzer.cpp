// Fuzz target: read the input as a stored Mesh through the stream reader,
// the byte-swapped reader and the guided reader (in both byte orders), then
// run the mesh's after-load step. Any input must end in a mesh whose every
// sub-mesh that may still be drawn lies inside the index buffer and indexes
// only existing vertices, never in a crash or undefined behaviour; reading
// the geometry back out runs on it.

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
using namespace Nuvra;

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void Exercise(Mesh& mesh)
{
    mesh.AwakeAfterLoad(kAwakeLoadedFromFile);
    const SharedMeshData& shared = mesh.GetSharedMeshData();
    const uint32_t vertexCount = mesh.GetVertexCount();
    // A mesh that is not readable lets its indices go after the upload,
    // which the check ran before: only the kept ones can be checked here.
    const bool indicesKept = mesh.IsReadable() || !shared.m_IndexBuffer.empty();
    for (uint32_t s = 0; s < mesh.GetSubMeshCount() && indicesKept; ++s)
    {
        const SubMesh& subMesh = mesh.GetSubMesh(s);
        if (subMesh.invalid)
            continue;
        if (uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 > shared.m_IndexBuffer.size())
            Fail("a sub-mesh past the index buffer survived the load check");
        for (uint32_t i = 0; i < subMesh.indexCount; ++i)
            if (shared.GetIndices()[subMesh.firstByte / 2 + i] >= vertexCount)
                Fail("an index past the vertices survived the load check");
    }
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    mesh.GetVertices(positions);
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    mesh.GetNormals(normals);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    mesh.GetColors32(colors);
    dynamic_array<float> uv(kMemTempAlloc);
    mesh.GetUV(0, uv, 2);
}

Mesh* NewMesh()
{
    return static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
}

template <class Reader> void ReadStream(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    Mesh* mesh = NewMesh();
    if constexpr (Reader::kSwapsBytes)
        mesh->VirtualTransferReadSwapped(reader);
    else
        mesh->VirtualTransferRead(reader);
    reader.GetCachedReader().Close();
    Exercise(*mesh);
    DestroySingleObject(mesh);
}

const TypeTree& CurrentTree()
{
    static const TypeTree s_Tree = []
    {
        TypeTree tree;
        Mesh* mesh = NewMesh();
        TypeTreeGenerator generator(tree, kTransferNoFlags);
        mesh->VirtualTransferTypeTree(generator);
        DestroySingleObject(mesh);
        return tree;
    }();
    return s_Tree;
}

void ReadGuided(const uint8_t* data, size_t size, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    TypeTreeGuidedReader reader(flags, kMemSerialization, CurrentTree().Root(), 0, bytes.size());
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    Mesh* mesh = NewMesh();
    mesh->VirtualTransferGuidedRead(reader);
    reader.GetCachedReader().Close();
    Exercise(*mesh);
    DestroySingleObject(mesh);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadStream<BinaryStreamReader>(data, size);
    ReadStream<SwappedBinaryStreamReader>(data, size);
    ReadGuided(data, size, kTransferNoFlags);
    ReadGuided(data, size, kTransferSwapEndian);
    return 0;
}
