// The installed root-bone query reads the mesh of a game object's skinned
// mesh renderer.

#include "Runtime/Animation/PropertyBindings/SkinnedRendererRootBone.h"

#include "Runtime/Animation/PropertyBindings/SkinnedMeshRootBone.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
TEST(SkinnedRendererRootBone, AnswersTheRendererMeshRootBoneHash)
{
    // The query is a global slot, so it is installed here and cleared again at the end for the
    // tests that follow.
    InstallSkinnedRendererRootBoneQuery();
    Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetRootBoneNameHash(0xBEEF);
    GameObject* skinned = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
    // An object without a skinned mesh renderer, for the case where the query has no mesh to read.
    GameObject* plain = CreateGameObject("Plain", "Transform", nullptr);
    SkinnedMeshRenderer& renderer = *skinned->QueryComponent<SkinnedMeshRenderer>();

    EXPECT_EQ(0u, GetSkinnedMeshRootBoneQuery().GetRootBoneNameHash(*skinned)); // no mesh yet
    // The mesh is given by instance ID. The same query now answers 0xBEEF where it gave 0 before,
    // so the hash is read at the time of the call.
    renderer.SetSharedMesh(mesh->GetInstanceID());
    EXPECT_EQ(0xBEEFu, GetSkinnedMeshRootBoneQuery().GetRootBoneNameHash(*skinned));
    EXPECT_EQ(0u, GetSkinnedMeshRootBoneQuery().GetRootBoneNameHash(*plain));

    DestroyGameObjectHierarchy(*skinned);
    DestroyGameObjectHierarchy(*plain);
    // The mesh is an object of its own and does not go with the hierarchy, so it is destroyed
    // separately, after the renderer that refers to it.
    DestroySingleObject(mesh);
    SetSkinnedMeshRootBoneQuery(nullptr);
}
} // namespace
} // namespace Nuvra
