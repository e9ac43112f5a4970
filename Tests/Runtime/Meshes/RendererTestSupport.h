#pragma once
// A fixture for renderer tests: game objects with a Transform, a MeshFilter
// and a MeshRenderer, made on a recording device and destroyed at the end
// of the test, leaving the renderer scene and update lists empty; and cube
// meshes of a given size and place.

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectEventCallbacks.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Meshes/IntermediateRendererTestSupport.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
class RendererTest : public ::testing::Test
{
protected:
    // The binary's environment builds no message table; the renderers'
    // messages need one, as the player builds it at start-up.
    void SetUp() override
    {
        GameObject::InitializeClass();
        CreateMessageHandler();
        Renderer::InitializeClass();
        MeshRenderer::InitializeClass();
        MeshFilter::InitializeClass();
        RegisterTestHandlers();
        BuildMessageTable();
    }
    // Extra handlers a test registers before the table is built.
    virtual void RegisterTestHandlers() {}

    void TearDown() override
    {
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference())
                DestroyGameObjectHierarchy(*gameObject);
        for (int32_t id : m_Meshes)
            if (Mesh* mesh = PPtr<Mesh>::FromInstanceID(id).Dereference())
                DestroySingleObject(mesh);
        UpdateRenderers(true);
        GetRendererScene().ApplyDeferredRemovals();
        EXPECT_EQ(GetRendererScene().GetNodeCount(), 0u);
    }

    // An active game object with a Transform, a MeshFilter showing mesh and a
    // MeshRenderer, settled into the scene.
    MeshRenderer& MakeRenderer(const char* name, Mesh* mesh, const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform().SetPosition(position);
        gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
        UpdateRenderers(true);
        return *gameObject->QueryComponent<MeshRenderer>();
    }
    // Destroyed with the test (game objects with their subtree).
    void Track(Object* object)
    {
        (object->GetClassID() == ClassIDs::Mesh ? m_Meshes : m_GameObjects).push_back(object->GetInstanceID());
    }

    // A closed box mesh centred on centre with half sizes extent, one
    // sub-mesh per requested entry of boxes (each its own box).
    Mesh& MakeMesh(const std::vector<AABB>& boxes)
    {
        Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        m_Meshes.push_back(mesh->GetInstanceID());
        std::vector<Vector3f> positions;
        for (const AABB& box : boxes)
            for (int corner = 0; corner < 8; ++corner)
                positions.push_back(Vector3f(box.m_Center.x + ((corner & 1) ? box.m_Extent.x : -box.m_Extent.x),
                                             box.m_Center.y + ((corner & 2) ? box.m_Extent.y : -box.m_Extent.y),
                                             box.m_Center.z + ((corner & 4) ? box.m_Extent.z : -box.m_Extent.z)));
        mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        mesh->SetSubMeshCount(static_cast<uint32_t>(boxes.size()));
        static const uint16_t kCube[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        for (size_t box = 0; box < boxes.size(); ++box)
        {
            uint16_t indices[36];
            for (int i = 0; i < 36; ++i)
                indices[i] = static_cast<uint16_t>(kCube[i] + box * 8);
            mesh->SetIndices(indices, 36, static_cast<uint32_t>(box), kMeshTopologyTriangles, Mesh::kIndices16Bit);
        }
        mesh->RecalculateBounds();
        return *mesh;
    }
    Mesh& MakeCube(float halfSize = 0.5f) { return MakeMesh({AABB(Vector3f(0, 0, 0), Vector3f(halfSize, halfSize, halfSize))}); }

    // Counts the visible and invisible events of renderers.
    struct VisibilityEvents
    {
        int m_Visible = 0;
        int m_Invisible = 0;
        static void OnEvent(void* userData, Object*, ObjectEventKind kind)
        {
            auto* events = static_cast<VisibilityEvents*>(userData);
            if (kind == kObjectEventBecameVisible)
                ++events->m_Visible;
            else if (kind == kObjectEventBecameInvisible)
                ++events->m_Invisible;
        }
    };

    ScopedRecordingDevice m_Device;
    // Instance IDs: a test may destroy what it made.
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Meshes;
};
} // namespace Nuvra::Testing
