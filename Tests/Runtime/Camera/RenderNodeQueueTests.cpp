// Render nodes: what a node copies from its renderer, and the counted
// references that keep a recorded node's mesh data and property overrides
// alive.

#include "Runtime/Camera/DrawState.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Meshes/MeshVertexFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
using RenderNodeQueueTest = RendererTest;

TEST_F(RenderNodeQueueTest, ANodeCopiesItsRendererAndOutlivesTheMesh)
{
    Mesh& mesh = MakeMesh({AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(4, 0, 0), Vector3f(1, 1, 1))});
    MeshRenderer& renderer = MakeRenderer("Node", &mesh, Vector3f(0, 3, 0));
    renderer.SetMaterialCount(2);
    // Two real materials: a null slot would draw with the process-wide default material.
    Material* materials[2];
    for (int slot = 0; slot < 2; ++slot)
    {
        materials[slot] = static_cast<Material*>(ProduceObject(ClassIDs::Material, 0, kMemBaseObject, kCreateObjectDefault));
        renderer.SetMaterialAt(materials[slot]->GetInstanceID(), slot);
    }
    const uint32_t subsets[] = {1, 0};
    renderer.SetSubsetIndices(subsets, 2);
    renderer.SetLightmapIndex(7, false);
    renderer.SetCastShadows(2);

    RenderNodeQueue queue;
    ASSERT_EQ(renderer.AddAsRenderNode(queue, 11, 12, -1), 0);
    const RenderNode& node = queue.GetNode(0);
    EXPECT_EQ(node.m_CallerValues[0], 11);
    EXPECT_EQ(node.m_CallerValues[1], 12);
    EXPECT_EQ(node.m_MaterialCount, 2);
    EXPECT_EQ(queue.GetSubMeshIndices(node)[0], 1);
    EXPECT_EQ(queue.GetSubMeshIndices(node)[1], 0);
    EXPECT_EQ(node.m_LightmapIndices, 7u | (0xFFFFu << 16));
    // A batch without a root is placed by the identity, not the game object.
    EXPECT_EQ(node.m_WorldAABB, AABB(Vector3f(2, 0, 0), Vector3f(3, 1, 1)));
    EXPECT_EQ(node.m_Flags, kRenderNodeCanRenderMultiple | kRenderNodeTwoSidedShadows | kRenderNodeReceiveShadows);
    EXPECT_EQ(node.m_RendererValues[1], mesh.GetInstanceID()); // statically batched
    EXPECT_EQ(node.m_Renderer, static_cast<BaseRenderer*>(&renderer));
    // Each slot holds a reference to its material's shared data.
    ASSERT_NE(queue.GetMaterials(node)[1].m_SharedData, nullptr);
    EXPECT_EQ(queue.GetMaterials(node)[1].m_SharedData, materials[1]->GetSharedDataIfAny());
    EXPECT_EQ(queue.GetMaterials(node)[1].m_SharedData->GetRefCount(), 2);

    // The node holds the mesh's geometry after the mesh is gone.
    const auto& data = *static_cast<const MeshRenderNodeData*>(queue.GetData(node.m_DataOffset));
    ASSERT_NE(data.meshData, nullptr);
    EXPECT_EQ(data.rendererInstanceID, renderer.GetInstanceID());
    DestroySingleObject(&mesh);
    EXPECT_EQ(data.meshData->m_VertexData.GetVertexCount(), 16u);
    // Without a mesh there is no node.
    EXPECT_EQ(renderer.AddAsRenderNode(queue, 0, 0, -1), -1);
    EXPECT_EQ(queue.GetNodeCount(), 1u);
    queue.Clear();
    EXPECT_EQ(queue.GetNodeCount(), 0u);
    EXPECT_EQ(materials[1]->GetSharedDataIfAny()->GetRefCount(), 1);
    for (Material* material : materials)
        DestroySingleObject(material);
}

TEST_F(RenderNodeQueueTest, PropertyOverridesAreSharedWithNodesAndCopiedOnWrite)
{
    Mesh& mesh = MakeMesh({AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1))});
    MeshRenderer& renderer = MakeRenderer("Overrides", &mesh);
    // No slots: a null one would make the process-wide default material.
    renderer.SetMaterialCount(0);
    const int32_t tint = GetShaderPropertyId("_Color");
    const Vector4f green(0, 1, 0, 1), blue(0, 0, 1, 1);

    // Without overrides: no sheet, hash 0, a node without a sheet.
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0u);
    RenderNodeQueue queue;
    ASSERT_EQ(renderer.AddAsRenderNode(queue, 0, 0, -1), 0);
    EXPECT_EQ(queue.GetNode(0).m_CustomProperties, nullptr);
    EXPECT_EQ(queue.GetNode(0).m_CustomPropertiesID, 0);

    // A sheet only the renderer holds is written in place.
    ShaderPropertySheet& first = renderer.GetCustomPropertiesForWrite();
    first.SetVector(tint, green, 0);
    EXPECT_EQ(&renderer.GetCustomPropertiesForWrite(), &first);
    const uint32_t greenHash = renderer.GetCustomPropertiesHash();
    EXPECT_NE(greenHash, 0u);

    // A node shares it and carries its hash.
    ASSERT_EQ(renderer.AddAsRenderNode(queue, 0, 0, -1), 1);
    const RenderNode& node = queue.GetNode(1);
    ASSERT_EQ(node.m_CustomProperties, &first);
    EXPECT_EQ(first.GetRefCount(), 2);
    EXPECT_EQ(node.m_CustomPropertiesID, static_cast<int32_t>(greenHash));

    // The draw state key of the renderer's objects follows the overrides.
    VisibleNode visible;
    visible.m_Renderer = &renderer;
    RenderObjectData object;
    object.m_VisibleNode = &visible;
    EXPECT_EQ(MakeDrawStateKey(object).m_CustomPropertiesHash, greenHash);

    // Writing while the node shares the sheet goes to a copy: the node keeps
    // the values it was recorded with.
    ShaderPropertySheet& second = renderer.GetCustomPropertiesForWrite();
    ASSERT_NE(&second, &first);
    EXPECT_EQ(first.GetRefCount(), 1);
    second.SetVector(tint, blue, 0);
    EXPECT_EQ(second.GetVectorAtOffset(second.FindVector(tint)), blue);
    EXPECT_EQ(node.m_CustomProperties->GetVectorAtOffset(node.m_CustomProperties->FindVector(tint)), green);
    EXPECT_NE(renderer.GetCustomPropertiesHash(), greenHash);
    EXPECT_EQ(MakeDrawStateKey(object).m_CustomPropertiesHash, renderer.GetCustomPropertiesHash());

    // Clearing drops the renderer's reference; the node's copy outlives the
    // renderer until the queue is cleared (the address sanitizer run sees
    // a leak or a double release here).
    ASSERT_EQ(renderer.AddAsRenderNode(queue, 0, 0, -1), 2);
    renderer.ClearCustomProperties();
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0u);
    EXPECT_EQ(MakeDrawStateKey(object).m_CustomPropertiesHash, 0u);
    EXPECT_EQ(queue.GetNode(2).m_CustomProperties->GetRefCount(), 1);
    renderer.GetCustomPropertiesForWrite().SetVector(tint, green, 0);
    DestroyGameObjectHierarchy(renderer.GetGameObject());
    EXPECT_EQ(queue.GetNode(2).m_CustomProperties->GetVectorAtOffset(
                  queue.GetNode(2).m_CustomProperties->FindVector(tint)),
              blue);
    queue.Clear();
}
} // namespace
} // namespace Nuvra::Testing
