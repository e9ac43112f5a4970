/*
 * Builds in memory the animated character that the animator tests run on, so that expected poses
 * can be computed instead of loaded. MakeCharacter creates or takes over a game object and hangs
 * the bone chain below it, then MakeController assembles clips, blend trees and states and hands
 * them to the animator. The objects made on the way are recorded in members, and ReleaseCharacter
 * destroys them from there. The message table is shared by a whole suite, so it is registered and
 * restored outside the life of a single character.
 */
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"

#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/HumanCurveNames.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Tests/Runtime/Animation/AnimationSetTestSupport.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Runtime/Animation/PropertyBindings/AvatarBindingsTestSupport.h"
#include "Tests/Runtime/Animation/SavedMessageTable.h"
#include "Tests/Support/AvatarFixtures.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <optional>

namespace Nuvra::Testing
{
using namespace Motivo;

// Each clip leaves its own trace in the hips' position: z stays 0 in idle and run but is 2 to 3 in
// attack, and x moves only in run.
const LinearClip AnimatedCharacterParts::kIdleClip{Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 1.2f, 0.0f), 1.0f, true};
const LinearClip AnimatedCharacterParts::kRunClip{Vector3f(0.0f, 0.8f, 0.0f), Vector3f(1.0f, 0.8f, 0.0f), 1.0f, true};
const LinearClip AnimatedCharacterParts::kAttackClip{Vector3f(0.0f, 1.0f, 2.0f), Vector3f(0.0f, 1.0f, 3.0f), 0.5f, false};

namespace
{
std::optional<SavedMessageTable> s_SavedTable;
}

void AnimatedCharacterParts::RegisterAnimatorMessages()
{
    // Only the first call saves the table. A repeated call would otherwise save the one already
    // changed here.
    if (!s_SavedTable.has_value())
        s_SavedTable.emplace();
    Animator::RegisterMessageHandlers();
    BuildMessageTable();
}

void AnimatedCharacterParts::RestoreMessageTable()
{
    s_SavedTable.reset();
}

// Pointers and lists are cleared as they are released, so a test may call this itself and TearDown
// can call it again. An object passed in as onto is not destroyed and stays with its caller.
void AnimatedCharacterParts::ReleaseCharacter()
{
    if (m_Character != nullptr && m_OwnsCharacter)
        DestroyObjectChecked(m_Character, true);
    m_Character = nullptr;
    if (m_Controller != nullptr)
        DestroySingleObject(m_Controller);
    m_Controller = nullptr;
    for (AnimationClip* clip : m_Clips)
        DestroySingleObject(clip);
    m_Clips.clear();
    for (Object* object : m_Extra)
        DestroyObjectChecked(object, true);
    m_Extra.clear();
}

Avatar* AnimatedCharacterParts::MakeHumanoidAvatar()
{
    StoredAvatar* stored = MakeStoredAvatar();
    stored->m_Constant = BuildHumanoidRig(stored->m_Allocator, stored->m_TOS);
    const dynamic_array<uint8_t> bytes = WriteObjectData(*stored);
    DestroySingleObject(stored);
    auto* avatar = static_cast<Avatar*>(ProduceObject(ClassIDs::Avatar, 0, kMemBaseObject, kCreateObjectDefault));
    // Recorded before the read, so the avatar is released even when the read fails and null is
    // returned.
    m_Extra.push_back(avatar);
    Motivo::memory::ChainedAllocator unused;
    return Motivo::Testing::ReadBlob<BinaryStreamReader>(bytes, *avatar, unused) ? avatar : nullptr;
}

// The time is in seconds and is neither wrapped nor clamped, so callers keep it within the clip.
// For attack at 0.25 s, t is 0.25 / 0.5 = 0.5 and z is 2.5.
Vector3f AnimatedCharacterParts::At(const LinearClip& clip, float time)
{
    const float t = time / clip.m_Length;
    return clip.m_From + (clip.m_To - clip.m_From) * t;
}

AnimationClip* AnimatedCharacterParts::MakeClip(const LinearClip& recipe)
{
    // Hips position, then with root motion the seven motion curves
    // (position x, y, z, rotation x, y, z, w) after it.
    const bool moves = !(recipe.m_Motion == Vector3f(0.0f, 0.0f, 0.0f));
    const uint32_t curveCount = moves ? 10u : 3u;
    AnimatorClipRecipe shape;
    shape.m_Dense = curveCount;
    shape.m_Bindings = {TransformBinding(PathHashOf("Hips"), GenericBinding::kPosition)};
    // Values 0 to 2 belong to the hips binding, so the motion curves read from value 3 on.
    if (moves)
        for (int32_t i = 0; i < kCurvesPerTransform; ++i)
            shape.m_HumanCurves.push_back({kMotionCurveStart + i, 3 + i});
    AnimationClip* clip = MakeAnimatorClip(shape);
    auto& muscle = const_cast<ClipMuscleConstant&>(*clip->GetMuscleClip());
    muscle.m_StopTime = recipe.m_Length;
    muscle.m_LoopTime = recipe.m_Loop;
    DenseClip& dense = const_cast<Motivo::Clip&>(*muscle.m_Clip).m_DenseClip;
    dense.m_FrameCount = 2;
    // Two frames at this rate span the clip exactly: attack gets 1 / 0.5 = 2 frames per second,
    // which puts its second frame at 0.5 s.
    dense.m_SampleRate = 1.0f / recipe.m_Length;
    // Samples are stored frame by frame, with all curves of the first frame before those of the
    // second: 6 floats without motion, 20 with it. Motion starts at the origin, and its rotation
    // is the identity (w = 1) in both frames.
    std::vector<float> samples = {recipe.m_From.x, recipe.m_From.y, recipe.m_From.z};
    if (moves)
        samples.insert(samples.end(), {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    samples.insert(samples.end(), {recipe.m_To.x, recipe.m_To.y, recipe.m_To.z});
    if (moves)
        samples.insert(samples.end(), {recipe.m_Motion.x, recipe.m_Motion.y, recipe.m_Motion.z, 0.0f, 0.0f, 0.0f, 1.0f});
    AllocateBlobArray(dense.m_SampleArray.m_Count, dense.m_SampleArray.m_Data, samples.size(), &clip->GetClipAllocator());
    for (size_t i = 0; i < samples.size(); ++i)
        dense.m_SampleArray[i] = samples[i];
    m_Clips.push_back(clip);
    return clip;
}

AnimatorController* AnimatedCharacterParts::MakeController()
{
    auto* controller = static_cast<AnimatorController*>(
        ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    // The list order fixes the clip indices the leaves use below: 0 idle, 1 run, 2 attack.
    for (const LinearClip* recipe : {static_cast<const LinearClip*>(&m_IdleRecipe), &kRunClip, &kAttackClip})
    {
        AnimationClip* clip = recipe == &m_IdleRecipe && m_IdleClip != nullptr ? m_IdleClip : MakeClip(*recipe);
        // MakeClip has already recorded the clips it made; only the test's own clip is added here,
        // so each is destroyed once. Set m_IdleClip back to null after a release, before building
        // another character.
        if (clip == m_IdleClip)
            m_Clips.push_back(clip);
        controller->GetAnimationClipList().push_back(PPtr<AnimationClip>::FromInstanceID(clip->GetInstanceID()));
    }
    memory::Allocator& blob = controller->GetBlobAllocator();
    const uint32_t speed = uint32_t(AnimatorStringToHash("Speed"));
    const uint32_t attack = uint32_t(AnimatorStringToHash("Attack"));
    BlendTreeBuilder locomotion(blob);
    // Speed 0.5 weighs both clips equally: at 0.25 s the hips are at x 0.125 and y (1.05 + 0.8) /
    // 2 = 0.925.
    locomotion.Node1D(speed, {1, 2}, {0.0f, 1.0f});
    // Leaves play their clips as they are: a leaf's factor scales the
    // clip's length, it is not the length (which squared it).
    locomotion.Leaf(0);
    locomotion.Leaf(1);
    BlendTreeBuilder strike(blob);
    strike.Leaf(2);
    StateMachineBuilder machine(blob);
    machine.State(uint32_t(AnimatorStringToHash("Locomotion")), {locomotion.Build()});
    machine.State(uint32_t(AnimatorStringToHash("Attack")), {strike.Build()});
    // States are addressed in the order they were added: 0 is Locomotion, 1 is Attack.
    TransitionConstant& toAttack = machine.Transition(0, 1);
    machine.Condition(toAttack, kConditionIf, attack);
    TransitionConstant& back = machine.Transition(1, 0);
    back.m_HasExitTime = true;
    back.m_ExitTime = 1.0f;
    ControllerBuilder builder(blob);
    builder.Float(speed, 0.0f);
    builder.Trigger(attack);
    // No transition reads this parameter; tests use it to set, read and mismatch a bool without
    // changing state.
    builder.Bool(uint32_t(AnimatorStringToHash("Grounded")), true);
    builder.Layer(builder.Machine(machine.Build()));
    controller->SetControllerConstant(builder.Build(), 0);
    // As a loaded asset: bindings and clip dependencies are built now.
    controller->AwakeAfterLoad(kAwakeLoadedFromFile);
    return controller;
}

// A second call overwrites the members, so release the first character before it.
void AnimatedCharacterParts::MakeCharacter(bool withController, GameObject* onto)
{
    m_OwnsCharacter = onto == nullptr;
    if (onto != nullptr)
    {
        EngineString error;
        onto->AddComponent(ClassIDs::Animator, nullptr, &error);
        m_Character = onto;
    }
    else
        m_Character = CreateGameObject("Character", "Transform", "Animator", nullptr);
    m_Animator = m_Character->QueryComponent<Animator>();
    Transform* parent = &m_Character->GetTransform();
    for (int i = 0; i < kBoneCount; ++i)
    {
        const std::string name = i == 0 ? std::string("Hips") : "B" + std::to_string(i);
        GameObject* bone = CreateGameObject(name.c_str(), "Transform", nullptr);
        bone->GetTransform().SetParent(parent);
        parent = &bone->GetTransform();
        if (i == 0)
            m_Hips = parent;
    }
    // The controller comes last because setting it binds the animator, and the clips' "Hips" path
    // needs the bones to be there by then.
    if (withController)
    {
        m_Controller = MakeController();
        m_Animator->SetController(m_Controller);
    }
}
} // namespace Nuvra::Testing
