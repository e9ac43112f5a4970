#pragma once
// A generic character for the animator tests: a root game object with a
// Transform and an Animator and a chain of 19 bones below it ("Hips",
// "Hips/B1", ...), three clips that move the hips in a straight line
// (idle, run, attack) and a controller over them:
//
//   state "Locomotion": a 1D tree on float "Speed" between idle (0) and run (1)
//   state "Attack": the attack clip, reached from Locomotion by trigger
//   "Attack", back to Locomotion at its end (exit time 1, no blend)
//
// Clips last 1 s (attack 0.5 s); each moves the hips' position linearly
// from its start to its end value, so every pose is a number the test can
// work out by hand.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
struct LinearClip
{
    Vector3f m_From;
    Vector3f m_To;
    float m_Length = 1.0f;
    bool m_Loop = true;
    // Root motion: the motion curves move linearly from the origin to this
    // over the clip; none when zero.
    Vector3f m_Motion = Vector3f(0.0f, 0.0f, 0.0f);
};

// The character's parts, for fixtures of any base.
class AnimatedCharacterParts
{
public:
    static constexpr int kBoneCount = 19;
    static const LinearClip kIdleClip;
    static const LinearClip kRunClip;
    static const LinearClip kAttackClip;

    // Message handlers of class 95 may have been replaced by another
    // suite's stand-ins: the real ones are registered again, in a table of
    // their own. The table that stood before the first call comes back with
    // RestoreMessageTable, at the end of the suite.
    static void RegisterAnimatorMessages();
    static void RestoreMessageTable();
    void ReleaseCharacter();

    // Builds the character; with a controller unless told otherwise. With
    // onto, the animator and the bones go on that game object instead.
    void MakeCharacter(bool withController = true, GameObject* onto = nullptr);
    AnimationClip* MakeClip(const LinearClip& recipe);
    // An avatar read from a stored humanoid rig (not yet awake), released
    // with the character; null when the stored data does not read back.
    Avatar* MakeHumanoidAvatar();
    // A controller with the two states above over clips idle, run, attack.
    AnimatorController* MakeController();
    // The locomotion's idle clip; a test may swap it before MakeCharacter.
    LinearClip m_IdleRecipe = kIdleClip;
    // A clip of the test's own in the idle clip's place (released with the
    // character), made before MakeCharacter; null plays the recipe.
    AnimationClip* m_IdleClip = nullptr;

    Transform& Hips() const { return *m_Hips; }
    Vector3f HipsPosition() const { return m_Hips->GetLocalPosition(); }
    static Vector3f At(const LinearClip& clip, float time);

    GameObject* m_Character = nullptr;
    Animator* m_Animator = nullptr;
    Transform* m_Hips = nullptr;
    AnimatorController* m_Controller = nullptr;
    std::vector<AnimationClip*> m_Clips;
    std::vector<Object*> m_Extra;
    bool m_OwnsCharacter = true;
};

class AnimatedCharacter : public ::testing::Test, public AnimatedCharacterParts
{
protected:
    static void SetUpTestSuite() { RegisterAnimatorMessages(); }
    static void TearDownTestSuite() { RestoreMessageTable(); }
    void TearDown() override { ReleaseCharacter(); }
};
} // namespace Nuvra::Testing
