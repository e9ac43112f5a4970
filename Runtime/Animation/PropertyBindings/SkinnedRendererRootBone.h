#pragma once
// The root-bone query over skinned mesh renderers: the root bone name hash
// of the mesh that a game object's SkinnedMeshRenderer draws.
//
//   InstallSkinnedRendererRootBoneQuery();   // from RegisterAnimationClasses()
//
// Main thread only.

namespace Nuvra
{
void InstallSkinnedRendererRootBoneQuery();
} // namespace Nuvra
