// Renderer components: scene membership, sorting keys, lightmap indices,
// material slots and the static-batch remap; the mesh renderer's mesh and
// bounds; the mesh filter's hand-over and per-filter instances.

#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/RendererBounds.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra::Testing
{
namespace
{
using RendererBaseTest = RendererTest;

// Creating the parts of a renderer is not enough to put it in the scene: while its game object is
// inactive, even a full PrepareRendering adds no node. Membership is checked after activation and
// one UpdateRenderers call.
TEST_F(RendererBaseTest, AnInactiveRendererJoinsTheSceneOnceActivatedAndUpdated)
{
    Mesh& cube = MakeCube();
    GameObject* gameObject =
        CreateGameObjectWithHideFlags("Inactive", false, 0, "Transform", "MeshFilter", "MeshRenderer", nullptr);
    // This object does not come from MakeRenderer, so it is registered by hand. TearDown then
    // destroys it before checking that the scene is empty.
    Track(gameObject);
    gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(&cube);
    MeshRenderer& renderer = *gameObject->QueryComponent<MeshRenderer>();

    PrepareRendering();
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_EQ(GetRendererScene().GetNodeCount(), 0u);

    gameObject->SetActive(true);
    UpdateRenderers(false);
    ASSERT_TRUE(renderer.IsInScene());
    // The scene handle is the index of the renderer's node, and the node points back to the
    // renderer.
    EXPECT_EQ(GetRendererScene().GetNodes()[renderer.GetSceneHandle()].m_Renderer, &renderer);
}

// Disabling acts at once, without an UpdateRenderers call in between, and the invisible event is
// sent along with the removal.
TEST_F(RendererBaseTest, DisablingAVisibleRendererRemovesItsNodeAndReportsInvisibleOnce)
{
    MeshRenderer& renderer = MakeRenderer("Seen", &MakeCube());
    MeshRenderer& other = MakeRenderer("Other", &MakeCube());
    VisibilityEvents events;
    AddObjectEventCallback(&renderer, &VisibilityEvents::OnEvent, &events);

    const int32_t handle = renderer.GetSceneHandle();
    // Passing the handle as a culling result marks the renderer visible, which sends the visible
    // event. The local copy of the handle is no longer valid once the node is removed below.
    GetRendererScene().OnCulled(&handle, 1);
    ASSERT_TRUE(renderer.IsVisibleInScene());
    EXPECT_EQ(events.m_Visible, 1);

    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_EQ(events.m_Invisible, 1);
    ASSERT_EQ(GetRendererScene().GetNodeCount(), 1u);
    EXPECT_EQ(GetRendererScene().GetNodes()[0].m_Renderer, &other);
    // The nodes stay packed, so the one that remains has handle 0. A removal can change the
    // handles of other renderers; ask the renderer again instead of keeping one.
    EXPECT_EQ(other.GetSceneHandle(), 0);
    // The events live on this test's stack while the renderer lives until TearDown. A callback
    // left registered could write to them after they are gone.
    RemoveObjectEventCallback(&renderer, &VisibilityEvents::OnEvent, &events);
}

// The key packs the layer value into the high 16 bits and the order into the low 16, each with
// 0x8000 added. The offset lets signed values sort correctly as one unsigned number.
TEST_F(RendererBaseTest, SortingKeyOrdersByLayerValueThenOrder)
{
    MeshRenderer& renderer = MakeRenderer("Sorted", &MakeCube());
    const uint32_t base = renderer.GetSortingKey();
    // Layer 0 and order 0 give 0x8000 in both halves. Order -1 lowers the key by one to
    // 0x80007FFF, without any other change to the layer half.
    EXPECT_EQ(base, 0x80008000u);
    renderer.SetSortingOrder(-1);
    EXPECT_EQ(renderer.GetSortingKey(), base - 1);
    renderer.SetSortingOrder(5);
    EXPECT_EQ(renderer.GetSortingKey(), base + 5);
    // The layer value fills the high half; a lower layer sorts first whatever the order.
    renderer.SetSortingLayerValueForTesting(1);
    // Layer 1 with the order still at 5 gives 0x80018005.
    EXPECT_EQ(renderer.GetSortingKey(), 0x80010000u | 0x8005u);
    renderer.SetSortingLayerValueForTesting(-1);
    // Layer -1 gives 0x7FFF8005, below the base key although the order is 5.
    EXPECT_LT(renderer.GetSortingKey(), base);
}

// Indices are stored in 16 bits with 0xFFFF meaning none. Both -1 and 65535 select none silently;
// other values outside the range are also stored as none, but with an error.
TEST_F(RendererBaseTest, LightmapIndicesOutOfRangeBecomeNoneWithAnError)
{
    struct Case
    {
        int32_t m_Index;
        uint16_t m_Stored;
        bool m_Error;
    };
    const Case cases[] = {{3, 3, false}, {65535, 0xFFFF, false}, {-1, 0xFFFF, false},
                          {65536, 0xFFFF, true}, {-2, 0xFFFF, true}};
    MeshRenderer& renderer = MakeRenderer("Lightmapped", &MakeCube());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Index);
        LogCapture log;
        renderer.SetLightmapIndex(c.m_Index, false);
        // The flag chooses between the baked and the realtime index. Both go through the same
        // range check, so a bad value logs two errors.
        renderer.SetLightmapIndex(c.m_Index, true);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.m_Stored);
        EXPECT_EQ(renderer.GetRealtimeLightmapIndex(), c.m_Stored);
        if (c.m_Error)
        {
            ASSERT_EQ(log.Entries().size(), 2u);
            EXPECT_EQ(log.Entries()[0].m_Message, "Lightmap index must be less than 65535");
        }
        else
        {
            EXPECT_TRUE(log.Entries().empty());
        }
    }
}

TEST_F(RendererBaseTest, MaterialSlotsAndTheSubMeshRemapGrowTogether)
{
    MeshRenderer& renderer = MakeRenderer("Batched", &MakeCube());
    renderer.SetMaterialCount(2);
    const uint32_t subsets[] = {4, 7};
    renderer.SetSubsetIndices(subsets, 2);
    // Growing the material list extends the remap as well, and the new slot gets its own number:
    // {4, 7} becomes {4, 7, 2}. The cube has one sub-mesh, so the stored numbers are kept as given
    // and not checked against the mesh here.
    renderer.SetMaterialCount(3);
    ASSERT_EQ(renderer.GetSubsetIndices().size(), 3u);
    EXPECT_EQ(renderer.GetSubsetIndices()[0], 4u);
    EXPECT_EQ(renderer.GetSubsetIndices()[1], 7u);
    EXPECT_EQ(renderer.GetSubsetIndices()[2], 2u);
    EXPECT_EQ(renderer.GetSubsetIndex(2), 2);

    // Outside a batch slot i draws sub-mesh i, and writing one entry fills the rest.
    MeshRenderer& plain = MakeRenderer("Plain", &MakeCube());
    plain.SetMaterialCount(3);
    EXPECT_EQ(plain.GetSubsetIndex(2), 2);
    // The remap is still empty, so it is first filled with each slot's own number and then entry 1
    // is replaced, giving {0, 9, 2}. Leaving the other entries at 0 would make slot 2 draw the
    // wrong sub-mesh.
    plain.SetSubsetIndex(1, 9);
    plain.SetSubsetIndex(5, 9); // outside: ignored
    ASSERT_EQ(plain.GetSubsetIndices().size(), 3u);
    EXPECT_EQ(plain.GetSubsetIndices()[0], 0u);
    EXPECT_EQ(plain.GetSubsetIndices()[1], 9u);
    EXPECT_EQ(plain.GetSubsetIndices()[2], 2u);
}

// Assigning a single material makes sure that there is a first slot and leaves the later ones
// alone. Here an empty list grows to one slot, and a list of three keeps its length and its third
// material.
TEST_F(RendererBaseTest, TheMaterialSetterKeepsExtraSlots)
{
    MeshRenderer& empty = MakeRenderer("Empty", &MakeCube());
    empty.SetMaterialCount(0); // added renderers start with one slot
    empty.SetMaterialForScripting(nullptr);
    EXPECT_EQ(empty.GetMaterialCount(), 1);

    MeshRenderer& three = MakeRenderer("Three", &MakeCube());
    three.SetMaterialCount(3);
    // Slots hold instance IDs, and the check below compares only the ID, so no material with this
    // number has to be loaded.
    three.SetMaterialAt(1234, 2);
    three.SetMaterialForScripting(nullptr);
    EXPECT_EQ(three.GetMaterialCount(), 3);
    EXPECT_EQ(three.GetMaterial(2).GetInstanceID(), 1234);
}

TEST_F(RendererBaseTest, AResetLeavesOneMaterialSlot)
{
    // Adding a renderer by hand runs the user reset: one empty slot, drawn
    // as sub-mesh 0, and nothing else changes about scene membership.
    MeshRenderer& added = MakeRenderer("Added", &MakeCube());
    ASSERT_EQ(added.GetMaterialCount(), 1);
    EXPECT_EQ(added.GetMaterial(0).GetInstanceID(), 0);
    EXPECT_TRUE(added.IsInScene());

    // Resetting a batched renderer with three slots keeps the first slot and
    // its remap entry and drops the rest, so the remap stays as long as the
    // material list; the bounds follow the one remaining sub-mesh.
    Mesh& mesh = MakeMesh({AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(10, 0, 0), Vector3f(1, 1, 1))});
    MeshRenderer& batched = MakeRenderer("Batched", &mesh);
    batched.SetMaterialCount(3);
    batched.SetMaterialAt(1234, 0);
    batched.SetMaterialAt(5678, 2);
    const uint32_t subsets[] = {1, 0, 1};
    batched.SetSubsetIndices(subsets, 3);
    AABB bounds;
    batched.GetUpdatedBounds(bounds);
    // The remap uses both boxes, so x runs from -1 to 11 with its centre at 5. After the reset
    // only the first entry, sub-mesh 1, is left: centre 10, extent 1.
    EXPECT_EQ(bounds.m_Center.x, 5.0f);

    batched.ResetWithCallbacks();
    ASSERT_EQ(batched.GetMaterialCount(), 1);
    EXPECT_EQ(batched.GetMaterial(0).GetInstanceID(), 1234);
    ASSERT_EQ(batched.GetSubsetIndices().size(), 1u);
    EXPECT_EQ(batched.GetSubsetIndex(0), 1);
    batched.GetUpdatedBounds(bounds);
    EXPECT_EQ(bounds.m_Center.x, 10.0f);
    EXPECT_EQ(bounds.m_Extent.x, 1.0f);
}

TEST_F(RendererBaseTest, ABatchedRendererWithoutRootIsPlacedByTheIdentity)
{
    MeshRenderer& renderer = MakeRenderer("Batched", &MakeCube(), Vector3f(10, 20, 30));
    AABB bounds;
    renderer.GetUpdatedBounds(bounds);
    EXPECT_EQ(bounds.m_Center.x, 10.0f);

    const uint32_t subsets[] = {0};
    renderer.SetMaterialCount(1);
    // Storing a remap is what makes the renderer batched. From here on its own position (10, 20,
    // 30) no longer counts, and the bounds fall back to those of the mesh itself.
    renderer.SetSubsetIndices(subsets, 1);
    renderer.GetUpdatedBounds(bounds);
    Matrix4x4f identity;
    identity.SetIdentity();
    // This compares all 16 elements bit for bit, so even a tiny error from a matrix calculation
    // would fail.
    EXPECT_EQ(std::memcmp(renderer.GetWorldMatrix().m_Data, identity.m_Data, sizeof(identity.m_Data)), 0);
    EXPECT_EQ(renderer.GetTransformType(), 0u);
    EXPECT_EQ(bounds, AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));

    // A root places the batch where the root is.
    GameObject* root = CreateGameObject("Root", "Transform", nullptr);
    Track(root);
    root->GetTransform().SetPosition(Vector3f(0, 5, 0));
    // With a root set, the root's transform takes the place of the identity, so the centre moves
    // to y = 5.
    renderer.SetStaticBatchRoot(root->QueryTransform());
    renderer.GetUpdatedBounds(bounds);
    EXPECT_EQ(bounds.m_Center.y, 5.0f);
}

// A move only marks the node; its stored bounds stay old until the scene applies the pending
// updates.
TEST_F(RendererBaseTest, MovingTheGameObjectQueuesTheNodesBoundsOnce)
{
    MeshRenderer& renderer = MakeRenderer("Moving", &MakeCube());
    RendererScene& scene = GetRendererScene();
    renderer.GetGameObject().GetTransform().SetPosition(Vector3f(3, 0, 0));
    // The second move comes before the updates are applied. The node is already marked, and the
    // later update reads the position as it is then, so the result is 4 and not 3.
    renderer.GetGameObject().GetTransform().SetPosition(Vector3f(4, 0, 0));
    EXPECT_EQ(scene.GetBounds()[renderer.GetSceneHandle()].m_Center.x, 0.0f);
    EXPECT_EQ(scene.GetNodes()[renderer.GetSceneHandle()].m_BoundsDirty, 1);
    scene.ApplyPendingBoundsUpdates();
    EXPECT_EQ(scene.GetBounds()[renderer.GetSceneHandle()].m_Center.x, 4.0f);
    EXPECT_EQ(scene.GetNodes()[renderer.GetSceneHandle()].m_BoundsDirty, 0);
}

using MeshRendererTest = RendererTest;

TEST_F(MeshRendererTest, ChangingTheMeshLeavesTheStaticBatchButLoadingKeepsIt)
{
    Mesh& first = MakeCube();
    Mesh& second = MakeCube();
    // There is no mesh filter here, so the mesh reaches the renderer only through the
    // SetSharedMesh calls below.
    GameObject* gameObject = CreateGameObject("Batched", "Transform", "MeshRenderer", nullptr);
    Track(gameObject);
    MeshRenderer& renderer = *gameObject->QueryComponent<MeshRenderer>();
    renderer.SetMaterialCount(1);
    const uint32_t subsets[] = {0};
    renderer.SetSubsetIndices(subsets, 1);

    // As at load: no mesh cached yet, the batch data stays.
    renderer.SetSharedMesh(first.GetInstanceID());
    EXPECT_EQ(renderer.GetSubsetIndices().size(), 1u);
    EXPECT_EQ(renderer.GetStaticBatchMeshID(), first.GetInstanceID());

    // A different mesh now replaces a cached one. The old sub-mesh numbers mean nothing for it, so
    // the remap and the batch mesh ID are both cleared.
    renderer.SetSharedMesh(second.GetInstanceID());
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(renderer.GetStaticBatchMeshID(), 0);
    EXPECT_EQ(renderer.GetCachedMesh(), &second);
}

// Box i is centred at x = 10 * i and reaches 1 + i up and down, so each sub-mesh can be told apart
// by its bounds.
TEST_F(MeshRendererTest, BatchedBoundsAreTheUnionOfTheRemappedSubMeshes)
{
    std::vector<AABB> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.push_back(AABB(Vector3f(float(i) * 10.0f, 0, 0), Vector3f(1, 1 + float(i), 1)));
    Mesh& mesh = MakeMesh(boxes);
    MeshRenderer& renderer = MakeRenderer("Union", &mesh);
    renderer.SetMaterialCount(2);
    const uint32_t subsets[] = {3, 5};
    renderer.SetSubsetIndices(subsets, 2);
    renderer.UpdateLocalAABB();
    // x from 29 to 51, y from -6 to 6.
    EXPECT_EQ(renderer.GetLocalAABB(), AABB(Vector3f(40, 0, 0), Vector3f(11, 6, 1)));

    // One slot: that sub-mesh alone.
    renderer.SetMaterialCount(1);
    renderer.UpdateLocalAABB();
    EXPECT_EQ(renderer.GetLocalAABB(), boxes[3]);
}

// Regression: a stored sub-mesh index past the mesh's sub-meshes read
// outside the sub-mesh array; it takes the last sub-mesh, as drawing does.
TEST_F(MeshRendererTest, ARemappedIndexPastTheSubMeshesTakesTheLast)
{
    Mesh& mesh = MakeMesh({AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(5, 0, 0), Vector3f(2, 2, 2))});
    MeshRenderer& renderer = MakeRenderer("Past", &mesh);
    renderer.SetMaterialCount(2);
    const uint32_t subsets[] = {0, 40};
    renderer.SetSubsetIndices(subsets, 2);
    renderer.UpdateLocalAABB();
    // Index 40 is taken as sub-mesh 1, the last one. That box spans x from 3 to 7 and the first
    // from -1 to 1, so the union runs from -1 to 7: centre 3, extent 4.
    EXPECT_EQ(renderer.GetLocalAABB(), AABB(Vector3f(3, 0, 0), Vector3f(4, 2, 2)));
}

TEST_F(MeshRendererTest, DeletingTheMeshLeavesNoCachedMeshAndEmptyBounds)
{
    Mesh& mesh = MakeMesh({AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1))});
    MeshRenderer& renderer = MakeRenderer("Orphan", &mesh);
    ASSERT_EQ(renderer.GetCachedMesh(), &mesh);
    EXPECT_NE(renderer.GetMeshRuntimeID(), -1);

    // The renderer outlives its mesh. Its cached pointer has to be cleared by the deletion, or the
    // next bounds update would read a destroyed object.
    DestroySingleObject(&mesh);
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    EXPECT_EQ(renderer.GetMeshRuntimeID(), 0);
    renderer.UpdateLocalAABB();
    // Without a mesh the bounds become the default box instead of keeping the old one around (1,
    // 2, 3).
    EXPECT_EQ(renderer.GetLocalAABB(), AABB());
}

TEST_F(MeshRendererTest, MeshEditsRefreshTheRendererBounds)
{
    Mesh& mesh = MakeCube();
    MeshRenderer& renderer = MakeRenderer("Edited", &mesh);
    AABB bounds;
    renderer.GetUpdatedBounds(bounds);
    EXPECT_EQ(bounds.m_Extent.x, 0.5f);
    const Vector3f big[8] = {{-3, -3, -3}, {3, -3, -3}, {-3, 3, -3}, {3, 3, -3},
                             {-3, -3, 3},  {3, -3, 3},  {-3, 3, 3},  {3, 3, 3}};
    // The cube also had 8 vertices, so its existing indices stay valid for the new positions.
    mesh.SetVertices(big, 8);
    mesh.RecalculateBounds(); // tells the users
    renderer.GetUpdatedBounds(bounds);
    EXPECT_EQ(bounds.m_Extent.x, 3.0f);
}

using MeshFilterTest = RendererTest;

// The filter already holds the mesh when the renderer is added, so adding the component has to
// pass the mesh on; no later call on the filter does it.
TEST_F(MeshFilterTest, ARendererAddedAfterTheFilterGetsItsMesh)
{
    Mesh& mesh = MakeCube();
    GameObject* gameObject = CreateGameObject("Late", "Transform", "MeshFilter", nullptr);
    Track(gameObject);
    gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(&mesh);
    EngineString error;
    Component* added = gameObject->AddComponent(ClassIDs::MeshRenderer, nullptr, &error);
    ASSERT_NE(added, nullptr) << error.c_str();
    EXPECT_EQ(static_cast<MeshRenderer*>(added)->GetCachedMesh(), &mesh);
}

TEST_F(MeshFilterTest, TheInstantiatedMeshIsMadeOnceAndNamedAsAnInstance)
{
    // Two sub-meshes with different boxes make the checks on sub-mesh count and bounds meaningful
    // for the copy.
    Mesh& shared = MakeMesh({AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(0, 4, 0), Vector3f(1, 1, 1))});
    shared.SetName("Rock");
    MeshRenderer& renderer = MakeRenderer("Holder", &shared);
    MeshFilter& filter = *renderer.GetGameObject().QueryComponent<MeshFilter>();

    // The first call copies the shared mesh and switches both the filter and its renderer to the
    // copy. Later calls return that same copy, so neither a second mesh nor a doubled name suffix
    // appears.
    Mesh* first = filter.GetInstantiatedMesh();
    // The copy is an object of its own, so the test registers it to be destroyed in TearDown along
    // with the meshes from MakeMesh.
    Track(first);
    ASSERT_NE(first, &shared);
    EXPECT_STREQ(first->GetName(), "Rock Instance");
    EXPECT_EQ(first->GetVertexCount(), shared.GetVertexCount());
    EXPECT_EQ(first->GetSubMeshCount(), 2u);
    EXPECT_EQ(first->GetLocalAABB(), shared.GetLocalAABB());
    EXPECT_EQ(filter.GetSharedMesh(), first);
    EXPECT_EQ(renderer.GetCachedMesh(), first);
    EXPECT_EQ(filter.GetInstantiatedMesh(), first);
    EXPECT_EQ(std::string(shared.GetName()), "Rock");

    // Without a mesh the filter gets a new empty one named after its game object.
    GameObject* bare = CreateGameObject("Bare", "Transform", "MeshFilter", nullptr);
    Track(bare);
    Mesh* made = bare->QueryComponent<MeshFilter>()->GetInstantiatedMesh();
    ASSERT_NE(made, nullptr);
    Track(made);
    EXPECT_STREQ(made->GetName(), "Bare");
    EXPECT_EQ(bare->QueryComponent<MeshFilter>()->GetInstantiatedMesh(), made);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
using RendererBoundsTest = RendererTest;

TEST_F(RendererBoundsTest, WithoutARendererBothQueriesGiveFalseAndZeros)
{
    GameObject* bare = CreateGameObject("Bare", "Transform", nullptr);
    Track(bare);
    // The box starts with non-zero values, so the check shows that a failed query clears its
    // output and does not merely leave it alone. It is filled again before the second query for
    // the same reason.
    AABB box(Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    EXPECT_FALSE(GetRendererWorldAABB(*bare, box));
    EXPECT_EQ(box, AABB());
    box = AABB(Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    EXPECT_FALSE(GetRendererLocalSpaceAABB(*bare, box));
    EXPECT_EQ(box, AABB());
}

TEST_F(RendererBoundsTest, AMeshRendererGivesItsWorldAndLocalSpaceBoxes)
{
    Mesh& mesh = MakeMesh({AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3))});
    MeshRenderer& renderer = MakeRenderer("Scaled", &mesh, Vector3f(10, 0, 0));
    // The scale changes after the renderer has settled into the scene and no update follows, so
    // the queries have to work from the current transform.
    renderer.GetGameObject().GetTransform().SetLocalScale(Vector3f(2, 2, 2));

    AABB world;
    ASSERT_TRUE(GetRendererWorldAABB(renderer.GetGameObject(), world));
    // World centre x is 10 + 2 * 1 = 12, and the scale doubles the extents (1, 2, 3) to (2, 4, 6).
    EXPECT_EQ(world, AABB(Vector3f(12, 0, 0), Vector3f(2, 4, 6)));
    EXPECT_EQ(GetRendererWorldAABB(renderer.GetGameObject()), world);
    AABB local;
    ASSERT_TRUE(GetRendererLocalSpaceAABB(renderer.GetGameObject(), local));
    // The local box leaves out both the position and the scale, so it equals the mesh's own box.
    EXPECT_EQ(local, AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3)));
}
} // namespace
} // namespace Nuvra::Testing
