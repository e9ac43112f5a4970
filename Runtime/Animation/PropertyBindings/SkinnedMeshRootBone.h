#pragma once
// The root bone of the skinned mesh a game object draws, as the optimised
// animator needs it to choose the skeleton node that drives an exposed
// transform. Skinned meshes are another module's; until it installs its
// query the null one answers 0 (no skinned mesh).
//
//   const uint32_t rootBone = GetSkinnedMeshRootBoneQuery().GetRootBoneNameHash(gameObject);
//
// Installed at start-up or in a test's set-up; main thread.

#include <cstdint>

namespace Nuvra
{
class GameObject;

class SkinnedMeshRootBoneQuery
{
public:
    virtual ~SkinnedMeshRootBoneQuery() = default;
    // The root bone name hash of the mesh of the game object's skinned mesh
    // renderer; 0 without a renderer, a mesh or a root bone.
    virtual uint32_t GetRootBoneNameHash(GameObject& gameObject) = 0;
};

SkinnedMeshRootBoneQuery& GetSkinnedMeshRootBoneQuery();
// Null puts the null query back; answers the one replaced.
SkinnedMeshRootBoneQuery* SetSkinnedMeshRootBoneQuery(SkinnedMeshRootBoneQuery* query);
} // namespace Nuvra
