// The renderer field list: written, read back plainly and through the
// stored type tree, and written again byte for byte.

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// Fills a renderer with values, turns it into bytes in memory and checks that a second renderer
// read from them agrees. Write and ReadPlain are the two directions of the plain path; ReadGuided
// takes the same bytes together with a type tree that names the fields. Every renderer belongs to
// a ScopedRenderer, so the tests create and drop them freely. The mesh filter test uses only the
// guided path, because there the stored layout differs from the present one.
dynamic_array<uint8_t> Write(MeshRenderer& renderer)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    renderer.VirtualTransferWrite(writer);
    // Ends the cached writing before bytes is handed back. A failure is recorded but does not stop
    // the function, so the caller still gets whatever was written.
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

// Succeeds only if the reader ends exactly at the end of the data without an error. A field list
// that reads too little therefore fails just as one that reads too much.
bool ReadPlain(const dynamic_array<uint8_t>& bytes, MeshRenderer& renderer)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    renderer.VirtualTransferRead(reader);
    return reader.GetCachedReader().Close() == bytes.size() && !reader.GetCachedReader().HasError();
}

// Owns one renderer for the length of a scope. The destructor also runs when an ASSERT leaves the
// test early, so a failed read does not leak the object.
struct ScopedRenderer
{
    MeshRenderer* m_Renderer =
        static_cast<MeshRenderer*>(ProduceObject(ClassIDs::MeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    ~ScopedRenderer() { DestroySingleObject(m_Renderer); }
};

TEST(RendererTransfer, TheFieldListRoundTripsThroughTheWriterAndReaders)
{
    for (int32_t probeUsage : {0, 1})
    {
        SCOPED_TRACE(probeUsage);
        ScopedRenderer source;
        MeshRenderer& renderer = *source.m_Renderer;
        renderer.SetEnabled(false);
        renderer.SetCastShadows(0);
        renderer.SetLightmapIndex(5, false);
        renderer.SetLightmapST(Vector4f(0.5f, 0.25f, 0.125f, 1.0f), false);
        renderer.SetMaterialCount(2);
        // The ID is only compared as a number afterwards; this test makes no object for it.
        renderer.SetMaterialAt(4321, 0);
        // In reverse order, so slot 0 holds 1 and cannot be mistaken for its own position.
        const uint32_t subsets[] = {1, 0};
        renderer.SetSubsetIndices(subsets, 2);
        renderer.SetSortingOrder(-4);
        renderer.SetLightProbeUsage(probeUsage);
        const dynamic_array<uint8_t> bytes = Write(renderer);

        ScopedRenderer plain;
        ASSERT_TRUE(ReadPlain(bytes, *plain.m_Renderer));
        EXPECT_FALSE(plain.m_Renderer->GetEnabled());
        EXPECT_EQ(plain.m_Renderer->GetLightmapIndex(), 5);
        EXPECT_EQ(plain.m_Renderer->GetMaterialCount(), 2);
        EXPECT_EQ(plain.m_Renderer->GetMaterial(0).GetInstanceID(), 4321);
        EXPECT_EQ(plain.m_Renderer->GetSubsetIndex(0), 1);
        EXPECT_EQ(plain.m_Renderer->GetSortingOrder(), -4);
        EXPECT_EQ(plain.m_Renderer->GetLightProbeUsage(), probeUsage);
        // Writing the copy again also covers the fields with no check of their own above, such as
        // shadow casting and the lightmap scale and offset.
        EXPECT_EQ(ToVector(Write(*plain.m_Renderer)), ToVector(bytes));

        StoredData stored;
        stored.m_Tree = GenerateTree(renderer, "MeshRenderer");
        stored.m_Bytes = bytes;
        ScopedRenderer guided;
        ASSERT_TRUE(ReadGuided(stored, *guided.m_Renderer, "MeshRenderer"));
        EXPECT_EQ(guided.m_Renderer->GetLightProbeUsage(), probeUsage);
        EXPECT_EQ(ToVector(Write(*guided.m_Renderer)), ToVector(bytes));
    }
}

TEST(RendererTransfer, AnyOtherLightProbeUsageIsStoredAsOff)
{
    ScopedRenderer source;
    source.m_Renderer->SetLightProbeUsage(2);
    const dynamic_array<uint8_t> bytes = Write(*source.m_Renderer);
    // Asked of the source, not the copy: the 2 is already gone before anything is read back.
    EXPECT_EQ(source.m_Renderer->GetLightProbeUsage(), 0);
    ScopedRenderer read;
    ASSERT_TRUE(ReadPlain(bytes, *read.m_Renderer));
    EXPECT_EQ(read.m_Renderer->GetLightProbeUsage(), 0);
}
// A mesh filter as older versions stored it: the component's fields, then
// the mesh reference under its former name.
struct OlderMeshFilter
{
    PPtr<GameObject> m_GameObject;
    PPtr<Mesh> m_LodMesh;
    template <class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_GameObject, "m_GameObject");
        // The name passed here goes into the stored tree, and it is what the guided read has to
        // match to the present field.
        transfer.Transfer(m_LodMesh, "m_LodMesh");
    }
};

TEST(MeshFilterTransfer, OlderDataKeepsItsMeshReference)
{
    // The class's start-up registers the old name (and its message handler).
    CreateMessageHandler();
    MeshFilter::InitializeClass();
    BuildMessageTable();
    OlderMeshFilter older;
    older.m_LodMesh.SetInstanceID(2468);
    const StoredData stored = StoreWithTree(older, "MeshFilter");
    auto* filter = static_cast<MeshFilter*>(ProduceObject(ClassIDs::MeshFilter, 0, kMemBaseObject, kCreateObjectDefault));
    // EXPECT rather than ASSERT lets the test go on after a failed read, so the filter and the
    // message handler are still destroyed below.
    EXPECT_TRUE(ReadGuided(stored, *filter, "MeshFilter"));
    EXPECT_EQ(filter->GetSharedMeshID(), 2468);
    DestroySingleObject(filter);
    DestroyMessageHandler();
}
} // namespace
} // namespace Nuvra
