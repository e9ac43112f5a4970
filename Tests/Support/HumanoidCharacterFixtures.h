#pragma once
// A humanoid character for the animator's end-to-end tests and the crowd
// benchmark: an Avatar asset of the whole generated body (HumanRig's, with
// fingers), a game-object hierarchy of the same names under a root that
// carries the Animator, a walk clip of muscle curves and a controller whose
// one state plays it with IK on the feet (mirrored if asked).
//
//   Avatar* avatar = MakeHumanoidAvatar("Body");
//   AnimationClip* walk = MakeWalkMuscleClip();
//   AnimatorController* controller = MakeWalkController(*walk);
//   HumanoidCharacter character(*avatar, *controller);
//   character.m_Animator->Update(1.0f / 30.0f);
//   Transform& spine = character.Bone(kSpine);

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Support/HumanRigFixtures.h"

#include <cstdint>
#include <vector>

namespace Nuvra::Testing
{
// The walk's length and the muscles it animates, each a sine of its own
// amplitude and phase: value(t) = amplitude x sin(2 pi t / length + phase).
constexpr float kWalkLength = 1.0f;
struct WalkMuscle
{
    int32_t muscle;
    float amplitude;
    float phase;
};
const std::vector<WalkMuscle>& WalkMuscles();
// The walk's value of a muscle at time t (0 for one it leaves alone), as
// its dense curve gives it between two samples.
float WalkMuscleValue(int32_t muscle, float time);

// Where the walk holds a foot's goal (goal 0 left, 1 right), relative to
// its root, which stands at (0, 1, 0) facing +z.
Vector3f WalkFootGoal(int32_t goal);

// An avatar asset made from BuildHumanoidAvatar; destroyed by the caller.
Avatar* MakeHumanoidAvatar(const char* name, const Motivo::Testing::HumanRigOptions& options = {});
AnimationClip* MakeWalkMuscleClip();
// A mirrored state plays the walk half a cycle on, its sides exchanged.
AnimatorController* MakeWalkController(AnimationClip& walk, bool mirrored = false);

class HumanoidCharacter
{
public:
    HumanoidCharacter(const Avatar& avatar, AnimatorController& controller);
    ~HumanoidCharacter();
    HumanoidCharacter(const HumanoidCharacter&) = delete;
    HumanoidCharacter& operator=(const HumanoidCharacter&) = delete;

    // The transform of a human bone (its avatar node's).
    Transform& Bone(int32_t humanBone) const;
    // Every node's local transform now, as a skeleton pose of the avatar.
    void ReadLocalPose(Motivo::SkeletonPose& pose) const;

    const Avatar& m_Avatar;
    GameObject* m_Root = nullptr;
    Animator* m_Animator = nullptr;
    std::vector<Transform*> m_Nodes; // per avatar node; node 0 is the root's
};
} // namespace Nuvra::Testing
