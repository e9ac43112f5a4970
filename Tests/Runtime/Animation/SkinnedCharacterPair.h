#pragma once
// Two copies of the test character skinned by one mesh of 20 bones (the
// root and its chain of 19): one animator writes the bone transforms that
// its renderer reads, the other is optimised (no transform per skeleton
// node) and its renderer has no bones, so it binds to that animator's
// skeleton. Both play a clip that bends the chain over one second, so their
// skinned vertices must agree at every frame.
//
//   SkinnedCharacterPair pair;
//   pair.Make();                 // the animation module and a job queue run
//   pair.Step(1.0f / 30.0f);
//   ... compare pair.m_RealRenderer with pair.m_OptimisedRenderer ...
//   pair.Release();

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"

#include <vector>

namespace Nuvra
{
class Avatar;
}

namespace Nuvra::Testing
{
class SkinnedCharacterPair
{
public:
    static constexpr int kBones = AnimatedCharacterParts::kBoneCount + 1;
    static constexpr int kRingVertices = 4;
    static constexpr float kSegment = 0.25f;

    // Both characters at place, turned by yaw radians about y.
    void Make(const Vector3f& place = Vector3f(5.0f, 0.0f, -2.0f), float yaw = 1.2f);
    void Release();
    void Step(float deltaTime);

    // An avatar of the character's skeleton whose rest pose stands the
    // chain up in kSegment steps; the caller owns it.
    static Avatar* MakeAvatar();
    // The bending clip (quaternion curves on every chain bone), and a
    // controller whose one state plays it.
    static AnimationClip* MakeBendClip();
    static AnimatorController* MakeBendController(AnimationClip& clip);
    // A tube (radius 0.2) of rings of kRingVertices around the standing chain, ring i
    // on bone i (0.7) and bone i - 1 (0.3), with bind poses and the bone
    // name hashes of the avatar's skeleton; the caller owns it.
    static Mesh* MakeTube(const Avatar& avatar);

    AnimatedCharacterParts m_Real;
    AnimatedCharacterParts m_Optimised;
    Avatar* m_Avatar = nullptr;
    Mesh* m_Mesh = nullptr;
    SkinnedMeshRenderer* m_RealRenderer = nullptr;
    SkinnedMeshRenderer* m_OptimisedRenderer = nullptr;
};
} // namespace Nuvra::Testing
