// A humanoid walking through the animator with the real human kernels: a
// controller whose state plays a muscle clip with IK on the feet, over 60
// frames. The bones' rotations are the muscles' (worked out here with the
// muscle conversion), the feet stay on their goals while the legs swing,
// the forearm keeps the avatar's share of its twist, "OnAnimatorIK" comes
// once a frame after the bones were written, a second body of other
// proportions reads back the same muscles, and a mirrored state plays the
// walk half a cycle on with the sides exchanged.

#include "Runtime/Animation/Motivo/Human/MuscleSpace.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Tests/Runtime/Animation/IKHandlerScript.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"
#include "Tests/Support/HumanoidCharacterFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using namespace Motivo;

constexpr float kFrame = 1.0f / 30.0f;

int32_t AvatarNode(const AvatarConstant& constant, int32_t humanBone)
{
    return constant.m_HumanSkeletonIndexArray[size_t(constant.m_Human->m_HumanBoneIndex[size_t(humanBone)])];
}

class HumanoidWalk : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        AnimatedCharacterParts::RegisterAnimatorMessages();
        RegisterMessageHandler(ClassIDs::CharacterController, kOnAnimatorIK, &IKHandlerScript::OnIK,
                               kMessageParameterInt);
        BuildMessageTable();
    }
    static void TearDownTestSuite() { AnimatedCharacterParts::RestoreMessageTable(); }
    void SetUp() override
    {
        m_Avatar = MakeHumanoidAvatar("Walker");
        Motivo::Testing::HumanRigOptions tall;
        tall.proportion = 1.3f;
        m_TallAvatar = MakeHumanoidAvatar("Tall", tall);
        m_Walk = MakeWalkMuscleClip();
        m_Controller = MakeWalkController(*m_Walk);
        m_MirroredController = MakeWalkController(*m_Walk, true);
        ASSERT_TRUE(m_Avatar->IsHuman());
        ASSERT_EQ(m_Avatar->GetHumanFault(), nullptr);
        m_Walker = std::make_unique<HumanoidCharacter>(*m_Avatar, *m_Controller);
        m_Tall = std::make_unique<HumanoidCharacter>(*m_TallAvatar, *m_Controller);
        m_Mirrored = std::make_unique<HumanoidCharacter>(*m_Avatar, *m_MirroredController);
        m_Script = static_cast<IKHandlerScript*>(IKHandlerScript::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Script);
        m_Walker->m_Root->AddComponentInternal(m_Script);
    }
    void TearDown() override
    {
        m_Walker.reset();
        m_Tall.reset();
        m_Mirrored.reset();
        for (Object* object : {static_cast<Object*>(m_Controller), static_cast<Object*>(m_MirroredController),
                               static_cast<Object*>(m_Walk), static_cast<Object*>(m_Avatar),
                               static_cast<Object*>(m_TallAvatar)})
            if (object != nullptr)
                DestroySingleObject(object);
    }

    // The muscle values a character's bone shows now, read back from its
    // transforms through the bone's axes.
    static float4 BoneMuscles(const HumanoidCharacter& character, int32_t humanBone)
    {
        const AvatarConstant& constant = *character.m_Avatar.GetAvatarConstant();
        const Skeleton& skeleton = *constant.m_AvatarSkeleton;
        SkeletonPose* pose = CreateSkeletonPose(skeleton, s_Allocator);
        character.ReadLocalPose(*pose);
        const int32_t node = AvatarNode(constant, humanBone);
        const float4 muscles = SkeletonGetDoF(skeleton, *pose, node);
        DestroySkeletonPose(pose, s_Allocator);
        return muscles;
    }

    static memory::MotivoAllocator s_Allocator;
    Avatar* m_Avatar = nullptr;
    Avatar* m_TallAvatar = nullptr;
    AnimationClip* m_Walk = nullptr;
    AnimatorController* m_Controller = nullptr;
    AnimatorController* m_MirroredController = nullptr;
    std::unique_ptr<HumanoidCharacter> m_Walker, m_Tall, m_Mirrored;
    IKHandlerScript* m_Script = nullptr; // destroyed with the walker
};
memory::MotivoAllocator HumanoidWalk::s_Allocator{kMemAnimation};

float Dot4(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float4 Rotation(const Transform& transform)
{
    const Quaternionf q = transform.GetLocalRotation();
    return float4(q.x, q.y, q.z, q.w);
}

// The walk's muscles of the left side, each with its right-side twin.
std::vector<std::pair<int32_t, int32_t>> SidePairs()
{
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const WalkMuscle& walk : WalkMuscles())
    {
        const std::string name = GetMuscleName(walk.muscle);
        if (name.rfind("Left ", 0) != 0)
            continue;
        for (int32_t m = 0; m < kMuscleCount; ++m)
            if (GetMuscleName(m) == "Right " + name.substr(5))
                pairs.emplace_back(walk.muscle, m);
    }
    return pairs;
}

TEST_F(HumanoidWalk, MusclesReachTheBonesBeforeOnAnimatorIKOnBothBodiesAndMirroredToo)
{
    const AvatarConstant& constant = *m_Avatar->GetAvatarConstant();
    const Skeleton& skeleton = *constant.m_AvatarSkeleton;
    const int32_t trunk[] = {kSpine, kChest, kHead};
    // "OnAnimatorIK" of the one IK layer comes after the pass's first
    // write-back: the bones already show this frame's muscles.
    std::vector<float4> expected(std::size(trunk));
    int ikCalls = 0, ikCallsAfterTheWrite = 0;
    m_Script->m_Observe = [&](int32_t) {
        ++ikCalls;
        ikCallsAfterTheWrite += std::fabs(Dot4(Rotation(m_Walker->Bone(kSpine)), expected[0])) > 1.0f - 1e-5f ? 1 : 0;
    };
    Vector3f firstLeft, firstRight;
    float lowestKnee = 1e9f, highestKnee = -1e9f;
    for (int frame = 1; frame <= 60; ++frame)
    {
        const float time = kFrame * float(frame);
        for (size_t b = 0; b < std::size(trunk); ++b)
        {
            // The rotation the bone's muscles give it, worked out from the clip:
            // twist, then the two swings (the bone's muscle columns 2, 1, 0).
            const int32_t bone = trunk[b];
            float values[3];
            for (int c = 0; c < 3; ++c)
            {
                const int32_t muscle = kBoneMuscleMap[bone][2 - c];
                values[c] = muscle >= 0 ? WalkMuscleValue(muscle, time) : 0.0f;
            }
            SkeletonPose* pose = CreateSkeletonPose(skeleton, s_Allocator);
            SkeletonPoseCopy(*constant.m_DefaultPose, *pose);
            const int32_t node = AvatarNode(constant, bone);
            SkeletonSetDoF(skeleton, *pose, float4(values[0], values[1], values[2], 0.0f), node);
            expected[b] = pose->m_X[uint32_t(node)].q;
            DestroySkeletonPose(pose, s_Allocator);
        }
        for (HumanoidCharacter* character : {m_Walker.get(), m_Tall.get(), m_Mirrored.get()})
            character->m_Animator->Update(kFrame);
        // The feet stay on their goals while the legs' muscles swing: the
        // same place every frame, as far apart as the goals.
        const Vector3f left = m_Walker->Bone(kLeftFoot).GetPosition(), right = m_Walker->Bone(kRightFoot).GetPosition();
        if (frame == 1)
        {
            firstLeft = left;
            firstRight = right;
        }
        EXPECT_LT(Magnitude(left - firstLeft), 1e-3f) << "frame " << frame;
        EXPECT_LT(Magnitude(right - firstRight), 1e-3f) << "frame " << frame;
        EXPECT_LT(Magnitude((right - left) - (WalkFootGoal(kRightFootGoal) - WalkFootGoal(kLeftFootGoal))), 1e-3f)
            << "frame " << frame;
        const Vector3f knee = m_Walker->Bone(kLeftLowerLeg).GetPosition();
        lowestKnee = std::min(lowestKnee, knee.z);
        highestKnee = std::max(highestKnee, knee.z);
        for (size_t b = 0; b < std::size(trunk); ++b)
            EXPECT_GT(std::fabs(Dot4(Rotation(m_Walker->Bone(trunk[b])), expected[b])), 1.0f - 1e-5f)
                << GetBoneName(trunk[b]) << " frame " << frame;
        // The forearm keeps the avatar's share of its twist (the hand takes
        // the rest); its swing stays as the muscle set it.
        const float4 forearm = BoneMuscles(*m_Walker, kLeftLowerArm);
        const int32_t* forearmMuscles = kBoneMuscleMap[kLeftLowerArm];
        EXPECT_NEAR(forearm.x, constant.m_Human->m_ForeArmTwist * WalkMuscleValue(forearmMuscles[2], time), 1e-3f)
            << "frame " << frame;
        EXPECT_NEAR(forearm.z, WalkMuscleValue(forearmMuscles[0], time), 1e-3f) << "frame " << frame;
        for (const int32_t bone : {kSpine, kChest, kHead, kLeftUpperArm, kRightUpperArm, kLeftLowerArm})
        {
            const float4 walker = BoneMuscles(*m_Walker, bone), tall = BoneMuscles(*m_Tall, bone);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR((&tall.x)[c], (&walker.x)[c], 1e-3f) << GetBoneName(bone) << " frame " << frame;
        }
        // The mirrored state: half a cycle on, each side with the other's muscles.
        const HumanPose& mirrored = *m_Mirrored->m_Animator->GetAvatarDataSet().m_AvatarWorkspace->m_HumanPose;
        const float halfCycleOn = time + 0.5f * kWalkLength;
        for (const auto& [leftMuscle, rightMuscle] : SidePairs())
        {
            EXPECT_NEAR(mirrored.m_DoFArray[size_t(leftMuscle)], WalkMuscleValue(rightMuscle, halfCycleOn), 1e-5f)
                << GetMuscleName(leftMuscle) << " frame " << frame;
            EXPECT_NEAR(mirrored.m_DoFArray[size_t(rightMuscle)], WalkMuscleValue(leftMuscle, halfCycleOn), 1e-5f)
                << GetMuscleName(rightMuscle) << " frame " << frame;
        }
    }
    EXPECT_GT(highestKnee - lowestKnee, 0.01f) << "the knee follows the swinging leg";
    EXPECT_EQ(m_Script->m_Layers, std::vector<int32_t>(60, 0));
    EXPECT_EQ(ikCalls, 60);
    EXPECT_EQ(ikCallsAfterTheWrite, 60);
}
} // namespace
} // namespace Nuvra::Testing


