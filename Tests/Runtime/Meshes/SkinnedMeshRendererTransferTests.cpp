// The skinned renderer's field list: written, read back plainly, through the
// stored type tree and in the other byte order, and read from data that
// stores the mesh under its older name.

#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Meshes/MeshTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace Nuvra
{
namespace
{
// Owns one renderer for the length of a scope: the destructor gives it back through
// DestroySingleObject, so a test that an ASSERT ends early still destroys it.
struct ScopedSkinned
{
    SkinnedMeshRenderer* m_Renderer = static_cast<SkinnedMeshRenderer*>(
        ProduceObject(ClassIDs::SkinnedMeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    ~ScopedSkinned() { DestroySingleObject(m_Renderer); }
};

// Runs the renderer's own write transfer into memory. Finish comes before the return and is
// checked, so a failed write is reported here and not only by the reads that follow.
dynamic_array<uint8_t> Write(SkinnedMeshRenderer& renderer)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    renderer.VirtualTransferWrite(writer);
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

// The branch on kSwapsBytes is settled at compile time, so a reader type need only fit its own
// virtual entry point. True means no read error and a Close position equal to the data size, so a
// field list that stops short fails even without an error.
template <class Reader> bool ReadPlain(const dynamic_array<uint8_t>& bytes, SkinnedMeshRenderer& renderer, uint32_t flags)
{
    MemoryCacheReader provider(bytes);
    Reader reader(flags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    if constexpr (Reader::kSwapsBytes)
        renderer.VirtualTransferReadSwapped(reader);
    else
        renderer.VirtualTransferRead(reader);
    return reader.GetCachedReader().Close() == bytes.size() && !reader.GetCachedReader().HasError();
}

// The ASSERTs on the sizes guard the [1] lookups below them. A failing one leaves this function
// only; the calling test goes on.
void ExpectSame(SkinnedMeshRenderer& r)
{
    EXPECT_EQ(2, r.GetQuality());
    EXPECT_TRUE(r.GetUpdateWhenOffscreen());
    ASSERT_EQ(2u, r.GetBones().size());
    EXPECT_EQ(1357, r.GetBones()[1].GetInstanceID());
    ASSERT_EQ(2u, r.GetBlendShapeWeights().size());
    EXPECT_EQ(-7.5f, r.GetBlendShapeWeights()[1]);
    EXPECT_EQ(Vector3f(1, 2, 3), r.GetStoredAABB().m_Center);
    EXPECT_EQ(Vector3f(4, 5, 6), r.GetStoredAABB().m_Extent);
    EXPECT_FALSE(r.IsAABBDirty());
}

// A skinned renderer as older versions stored its mesh reference.
struct OlderSkinnedFields
{
    // The field is stored under the name string given in Transfer, and that name is what a read
    // through the tree has to recognise.
    PPtr<Mesh> m_LodMesh;
    template <class T> void Transfer(T& transfer) { transfer.Transfer(m_LodMesh, "m_LodMesh"); }
};

TEST(SkinnedMeshRendererTransfer, TheFieldListRoundTripsThroughTheWriterAndReaders)
{
    ScopedMesh mesh;
    for (const char* name : {"Brow", "Jaw"})
    {
        MeshBlendShapeChannel channel;
        channel.name.Assign(name, kMemString);
        mesh->GetBlendShapeData().channels.push_back(channel);
    }
    ScopedSkinned source;
    SkinnedMeshRenderer& renderer = *source.m_Renderer;
    renderer.SetSharedMesh(mesh->GetInstanceID());
    renderer.SetQuality(2);
    renderer.SetUpdateWhenOffscreen(true);
    const int32_t bones[] = {2468, 1357};
    renderer.SetBones(bones, 2);
    renderer.SetBlendShapeWeight(0, 3.0f);
    renderer.SetBlendShapeWeight(1, -7.5f);
    renderer.SetStoredAABB(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    const dynamic_array<uint8_t> bytes = Write(renderer);

    ScopedSkinned plain;
    ASSERT_TRUE(ReadPlain<BinaryStreamReader>(bytes, *plain.m_Renderer, kTransferNoFlags));
    ExpectSame(*plain.m_Renderer);
    // Writing the copy again compares the whole stream, so a field that ExpectSame doesn't look at
    // still has to survive.
    EXPECT_EQ(ToVector(Write(*plain.m_Renderer)), ToVector(bytes)) << "written as it was read";

    StoredData stored;
    // Tree and bytes come from the same renderer, so the tree describes exactly this data.
    stored.m_Tree = GenerateTree(renderer, "SkinnedMeshRenderer");
    stored.m_Bytes = bytes;
    ScopedSkinned guided;
    ASSERT_TRUE(ReadGuided(stored, *guided.m_Renderer, "SkinnedMeshRenderer"));
    ExpectSame(*guided.m_Renderer);

    // The same data in the other byte order, through the byte-swapping reader.
    dynamic_array<uint8_t> swapped = bytes;
    // The walk has to end at the data's size, which shows that the tree accounts for the whole
    // stream.
    EXPECT_EQ(bytes.size(), SwapByTree(stored.m_Tree.Root(), swapped, 0));
    // Rules out a swap that changed nothing, which would leave the next read without a real test.
    ASSERT_NE(ToVector(swapped), ToVector(bytes));
    ScopedSkinned bigEndian;
    ASSERT_TRUE(ReadPlain<SwappedBinaryStreamReader>(swapped, *bigEndian.m_Renderer, kTransferNoFlags));
    ExpectSame(*bigEndian.m_Renderer);
    EXPECT_EQ(2468, bigEndian.m_Renderer->GetBones()[0].GetInstanceID());
}

TEST(SkinnedMeshRendererTransfer, OlderDataKeepsItsMeshReference)
{
    // The class is set up between making the handler and building the message table, and the end
    // of the test undoes this in reverse.
    CreateMessageHandler();
    SkinnedMeshRenderer::InitializeClass();
    BuildMessageTable();
    OlderSkinnedFields older;
    older.m_LodMesh.SetInstanceID(2468);
    // The root takes the renderer's type name although the one field inside is the older mesh
    // reference.
    const StoredData stored = StoreWithTree(older, "SkinnedMeshRenderer");
    ScopedSkinned read;
    // EXPECT and not ASSERT, so a failed read still reaches the class and handler cleanup below.
    EXPECT_TRUE(ReadGuided(stored, *read.m_Renderer, "SkinnedMeshRenderer"));
    EXPECT_EQ(2468, read.m_Renderer->GetMeshInstanceID());
    SkinnedMeshRenderer::CleanupClass();
    DestroyMessageHandler();
}
} // namespace
} // namespace Nuvra
