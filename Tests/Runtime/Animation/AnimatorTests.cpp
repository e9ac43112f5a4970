// The Animator component over a generic character: binding to its
// controller, the update and pose passes (by hand and from the director's
// phases), parameters and state control, and the stored form.

#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Bindings/AnimatorScripting.h"
#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Animation/Motivo/StateMachineMemory.h"
#include "Tests/Runtime/Animation/AnimatorStoredData.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"
#include "Tests/Runtime/Animation/AnimationSetTestSupport.h"
#include "Tests/Runtime/Animation/IKHandlerScript.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/AnimatorMoveRecord.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"
#include "Tests/Support/AvatarFixtures.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/FakeHumanEvaluation.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
const int32_t kSpeed = AnimatorStringToHash("Speed");
const int32_t kAttack = AnimatorStringToHash("Attack");
const int32_t kGrounded = AnimatorStringToHash("Grounded");
const uint32_t kLocomotionState = uint32_t(AnimatorStringToHash("Locomotion"));
const uint32_t kAttackState = uint32_t(AnimatorStringToHash("Attack"));

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

using AnimatorComponent = AnimatedCharacter;

TEST_F(AnimatorComponent, BindsToItsControllerAndRebindsAfterEachSourceChange)
{
    MakeCharacter();
    // Setting the controller binds and makes the own playable.
    ASSERT_TRUE(m_Animator->IsBound());
    ASSERT_NE(m_Animator->GetControllerPlayable(), nullptr);
    EXPECT_EQ(m_Animator->GetPlayable(), m_Animator->GetControllerPlayable());
    m_Animator->Update(0.25f);
    ExpectNear(HipsPosition(), At(kIdleClip, 0.25f));
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NameHash, kLocomotionState);

    const MessageIdentifier* messages[] = {&kOnDidModifyAnimatorController, &kOnDidModifyMotion,
                                           &kOnDidDeleteMotion, &kOnDidModifyAvatar};
    for (const MessageIdentifier* message : messages)
    {
        SCOPED_TRACE(message->m_Name);
        SendMessageToObject(*m_Animator, *message, MessageData{});
        EXPECT_FALSE(m_Animator->IsBound());
        m_Animator->Update(0.0f);
        EXPECT_TRUE(m_Animator->IsBound());
    }
    // Rebinding restarted the controller; a zero step writes its first pose.
    ExpectNear(HipsPosition(), At(kIdleClip, 0.0f));
}

} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
class AnimatorInTheLoop : public AnimatedCharacter
{
protected:
    // One player-loop frame: the graph's clock, then the two phases.
    void Frame(float delta)
    {
        DirectorGraph* graph = m_Animator->GetGraph();
        ASSERT_NE(graph, nullptr);
        graph->Advance(delta, 1.0f);
        GetDirectorManager()->RunPhase(kDirectorBeforeAnimation);
        GetDirectorManager()->RunPhase(kDirectorAfterAnimation);
    }
};

TEST_F(AnimatorInTheLoop, ParametersDriveTheStatesAndEveryFramesPose)
{
    MakeCharacter();
    // 120 frames of 1/32 s: idle, then half run, an attack at frame 81.
    const float dt = 1.0f / 32.0f;
    int attackFrames = 0;
    int attackEntries = 0;
    float attackLength = 0.0f;
    bool wasAttacking = false;
    for (int frame = 1; frame <= 120; ++frame)
    {
        SCOPED_TRACE(frame);
        const float speed = frame <= 40 ? 0.0f : 0.5f;
        ASSERT_EQ(m_Animator->SetFloat(kSpeed, speed), kParameterDone);
        if (frame == 81)
        {
            ASSERT_EQ(m_Animator->SetTrigger(kAttack), kParameterDone);
        }
        Frame(dt);
        const AnimatorStateInfo state = m_Animator->GetCurrentAnimatorStateInfo(0);
        const bool attacking = state.m_NameHash == kAttackState;
        attackEntries += attacking && !wasAttacking ? 1 : 0;
        attackFrames += attacking ? 1 : 0;
        wasAttacking = attacking;
        if (attacking)
            attackLength = state.m_Length;
        // The pose the state's clip time gives, worked out by hand.
        const float time = state.m_NormalizedTime - std::floor(state.m_NormalizedTime);
        Vector3f expected;
        if (attacking)
            expected = At(kAttackClip, std::min(state.m_NormalizedTime, 1.0f) * kAttackClip.m_Length);
        else
        {
            ASSERT_EQ(state.m_NameHash, kLocomotionState);
            expected = At(kIdleClip, time) * (1.0f - speed) + At(kRunClip, time) * speed;
        }
        ExpectNear(HipsPosition(), expected);
        if (frame == 40)
        {
            EXPECT_FLOAT_EQ(state.m_NormalizedTime, 40 * dt);
        }
    }
    // One attack, played to its end once, and the trigger was consumed by it.
    EXPECT_EQ(attackEntries, 1);
    // Regression: the single-leaf state of a 0.5 s clip reported 0.25.
    EXPECT_FLOAT_EQ(attackLength, kAttackClip.m_Length);
    EXPECT_EQ(attackFrames, int(std::lround(attackLength / dt)));
    bool trigger = true;
    EXPECT_EQ(m_Animator->GetBool(kAttack, trigger), kParameterDone);
    EXPECT_FALSE(trigger);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// --- Parameters and state control -------------------------------------------

TEST_F(AnimatorComponent, ScriptsAndNativeCallersReachTheSameParameters)
{
    MakeCharacter();
    AnimatorScripting& scripting = GetAnimatorScripting();
    // The script face hashes "Attack" with the same function native callers use.
    ASSERT_EQ(scripting.SetTrigger(*m_Animator, AnimatorStringToHash("Attack")), kAnimatorSuccess);
    bool value = false;
    EXPECT_EQ(m_Animator->GetBool(Animator::StringToHash("Attack"), value), kParameterDone);
    EXPECT_TRUE(value);
    EXPECT_EQ(Animator::StringToHash(nullptr), 0);
    EXPECT_EQ(Animator::StringToHash(""), 0);

    m_Animator->Update(0.1f);
    AnimatorStateInfo managed;
    ASSERT_EQ(scripting.GetCurrentStateInfo(*m_Animator, 0, managed), kAnimatorSuccess);
    const AnimatorStateInfo native = m_Animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(managed.m_NameHash, kAttackState);
    EXPECT_EQ(std::memcmp(&managed, &native, sizeof(native)), 0);
}

TEST_F(AnimatorComponent, FailedRequestsAnswerTheirCodeAndLogTheNamedWarnings)
{
    MakeCharacter();
    struct Case
    {
        const char* m_Name;
        int32_t m_Code;
        const char* m_Message; // null: nothing logged
    };
    int32_t dummy = 0;
    const Case cases[] = {
        {"Grounded", m_Animator->SetInteger(kGrounded, 3), "Parameter type 'Grounded' does not match."},
        {"Jump", m_Animator->SetBool(AnimatorStringToHash("Jump"), true), "Parameter 'Jump' does not exist."},
        {"Speed", kParameterCurveDriven, "Parameter 'Speed' is controlled by a curve."},
        {"Speed", m_Animator->GetInteger(kSpeed, dummy), "Parameter type 'Speed' does not match."},
        {"Both", kParameterDone | kParameterNotFound, nullptr},
        {"Nothing", Animator::kNoPlayable, nullptr},
    };
    EXPECT_EQ(cases[0].m_Code, kParameterTypeMismatch);
    EXPECT_EQ(cases[1].m_Code, kParameterNotFound);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        LogCapture log;
        m_Animator->ReportParameterError(c.m_Code, c.m_Name);
        const auto entries = log.Entries();
        if (c.m_Message == nullptr)
        {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].m_Message, c.m_Message);
        EXPECT_EQ(entries[0].m_Mode & 0x200u, 0x200u);
        EXPECT_EQ(entries[0].m_InstanceID, m_Animator->GetInstanceID());
    }
}

TEST_F(AnimatorComponent, WithoutAGraphRequestsAnswer64AndChangeNothing)
{
    MakeCharacter(false);
    bool value = true;
    EXPECT_EQ(m_Animator->SetBool(kGrounded, true), Animator::kNoPlayable);
    EXPECT_EQ(m_Animator->SetTrigger(kAttack), Animator::kNoPlayable);
    EXPECT_EQ(m_Animator->GetBool(kGrounded, value), Animator::kNoPlayable);
    EXPECT_FALSE(value);
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NameHash, 0u);
    m_Animator->Update(0.5f);
    EXPECT_FALSE(m_Animator->IsBound());
    ExpectNear(HipsPosition(), Vector3f(0.0f, 0.0f, 0.0f));
}

// An outside tree over a character without controller: a mixer playing
// the idle clip. Swapping the clip for one that animates nothing is a new
// connection below the root: the animator writes the defaults of what it
// had bound, then binds the tree's clips again, so the hips, which nothing
// animates now, stand where they stood before any clip played.
TEST_F(AnimatorInTheLoop, AConnectionBelowAnOutsideRootRebindsAfterWritingTheDefaults)
{
    MakeCharacter(false);
    const Vector3f rest = HipsPosition();
    AnimationClip* idle = MakeClip(kIdleClip);
    AnimationClip* still = MakeAnimatorClip(AnimatorClipRecipe());
    m_Clips.push_back(still);
    Motivo::memory::MotivoAllocator heap(kMemAnimation);
    auto* mixer = CreateAnimationPlayable<AnimationMixerPlayable>(heap);
    auto* moving = CreateAnimationPlayable<AnimationClipPlayable>(heap);
    auto* resting = CreateAnimationPlayable<AnimationClipPlayable>(heap);
    moving->m_Clip = idle;
    resting->m_Clip = still;
    Playable::Connect(moving, mixer, -1, -1);
    mixer->SetInputWeight(0, 1.0f);
    m_Animator->Play(mixer, nullptr);
    Frame(0.25f);
    Frame(0.25f);
    ASSERT_TRUE(m_Animator->IsBound());
    ExpectNear(HipsPosition(), At(kIdleClip, 0.5f));

    Playable::Disconnect(mixer, 0);
    Playable::Connect(resting, mixer, -1, 0);
    mixer->SetInputWeight(0, 1.0f);
    Frame(0.25f);
    EXPECT_TRUE(m_Animator->IsBound());
    ExpectNear(HipsPosition(), rest);
    Frame(0.25f);
    ExpectNear(HipsPosition(), rest);

    DestroyObjectChecked(m_Character, true);
    m_Character = nullptr;
    DeallocateTree(*mixer);
    Playable::Disconnect(mixer, 0);
    for (AnimationPlayable* node : {static_cast<AnimationPlayable*>(moving), static_cast<AnimationPlayable*>(resting),
                                    static_cast<AnimationPlayable*>(mixer)})
        node->DestroyTree(heap);
}

TEST_F(AnimatorComponent, SpeedIsNeverNegativeAndReachesTheController)
{
    MakeCharacter();
    const float values[] = {-1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f};
    for (float value : values)
    {
        m_Animator->SetSpeed(value);
        EXPECT_EQ(m_Animator->GetSpeed(), 0.0f);
    }
    m_Animator->SetSpeed(2.0f);
    EXPECT_EQ(m_Animator->GetControllerPlayable()->GetMemory().m_ControllerInput->m_TimeScale, 2.0f);
    m_Animator->Update(0.125f);
    ExpectNear(HipsPosition(), At(kIdleClip, 0.25f));
}

TEST_F(AnimatorComponent, AnOutsideGraphReplacesTheOwnControllerOnce)
{
    MakeCharacter();
    // Two controller playables: one over the character's controller, one
    // over a controller that knows only "Speed".
    Motivo::memory::MotivoAllocator heap(kMemAnimation);
    auto* other = static_cast<AnimatorController*>(
        ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    m_Extra.push_back(other);
    {
        ControllerBuilder builder(other->GetBlobAllocator());
        StateMachineBuilder machine(other->GetBlobAllocator());
        machine.State(1, {nullptr});
        builder.Float(uint32_t(kSpeed), 0.0f);
        builder.Layer(builder.Machine(machine.Build()));
        other->SetControllerConstant(builder.Build(), 0);
        other->AwakeAfterLoad(kAwakeLoadedFromFile);
    }
    auto* layers = CreateAnimationPlayable<AnimationLayerMixerPlayable>(heap);
    auto* first = CreateAnimationPlayable<AnimatorControllerPlayable>(heap);
    auto* second = CreateAnimationPlayable<AnimatorControllerPlayable>(heap);
    first->SetController(m_Controller);
    second->SetController(other);
    Playable::Connect(first, layers, -1, -1);
    Playable::Connect(second, layers, -1, -1);

    m_Animator->Play(layers, nullptr);
    EXPECT_EQ(m_Animator->GetController(), nullptr);
    EXPECT_EQ(m_Animator->GetControllerPlayable(), nullptr);
    EXPECT_EQ(m_Animator->GetPlayable(), layers);
    m_Animator->Play(layers, nullptr);
    EXPECT_EQ(m_Animator->GetPlayable(), layers);

    // One playable knows the parameter, the other does not: 1 | 4, no log.
    LogCapture log;
    const int32_t code = m_Animator->SetBool(kGrounded, false);
    EXPECT_EQ(code, kParameterDone | kParameterNotFound);
    m_Animator->ReportParameterError(code, "Grounded");
    EXPECT_EQ(m_Animator->SetFloat(kSpeed, 1.0f), kParameterDone);
    EXPECT_TRUE(log.Entries().empty());
    // A jump needs the animator's own controller.
    m_Animator->Play(int32_t(kAttackState), 0, 0.0f);
    m_Animator->Update(0.1f);
    EXPECT_EQ(first->GetStateMachineMemory(0)->m_CurrentStateIndex, 0u);

    // The graph's controllers are sources of the animator as its own one
    // was: a change to either unbinds it, and the next pass binds again.
    for (AnimatorController* changed : {other, m_Controller})
    {
        ASSERT_TRUE(m_Animator->IsBound());
        changed->NotifyUsers(kOnDidModifyAnimatorController);
        EXPECT_FALSE(m_Animator->IsBound());
        m_Animator->Update(0.0f);
    }
    EXPECT_TRUE(m_Animator->IsBound());

    DestroyObjectChecked(m_Character, true);
    m_Character = nullptr;
    for (AnimatorControllerPlayable* playable : {first, second})
    {
        playable->DestroyBehaviours();
        playable->SetController(nullptr);
    }
    DeallocateTree(*layers);
    Playable::Disconnect(layers, 1);
    Playable::Disconnect(layers, 0);
    first->DestroyTree(heap);
    second->DestroyTree(heap);
    layers->DestroyTree(heap);
}

// --- The component --------------------------------------------------------------

TEST_F(AnimatorComponent, UpdateModesPickTheClockAndThePhases)
{
    MakeCharacter();
    struct Case
    {
        int32_t m_Mode;
        DirectorTimeMode m_Time;
        DirectorUpdatePhase m_Update;
        DirectorUpdatePhase m_Pose;
    };
    const Case cases[] = {
        {Animator::kUpdateNormal, kDirectorTimeGame, kDirectorBeforeAnimation, kDirectorAfterAnimation},
        {Animator::kUpdateAnimatePhysics, kDirectorTimeGame, kDirectorFixedUpdate, kDirectorFixedEnd},
        {Animator::kUpdateUnscaledTime, kDirectorTimeUnscaled, kDirectorBeforeAnimation, kDirectorAfterAnimation},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Mode);
        m_Animator->SetUpdateMode(c.m_Mode);
        EXPECT_EQ(m_Animator->GetTimeMode(), c.m_Time);
        dynamic_array<DirectorUpdateCallback> callbacks(kMemTempAlloc);
        m_Animator->GetUpdateCallbacks(callbacks);
        ASSERT_EQ(callbacks.size(), 2u);
        EXPECT_EQ(callbacks[0].m_Phase, c.m_Update);
        EXPECT_EQ(callbacks[1].m_Phase, c.m_Pose);
        ASSERT_NE(m_Animator->GetGraph(), nullptr);
        EXPECT_EQ(m_Animator->GetGraph()->GetUpdatePhase(), c.m_Update);
    }
}

TEST_F(AnimatorComponent, ATransformChangeOfScaleOnlyMovesOnlyTheAvatarScale)
{
    MakeCharacter();
    Transform& root = m_Character->GetTransform();
    root.SetLocalScale(Vector3f(2.0f, 3.0f, 4.0f));
    root.SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    const Motivo::xform before = m_Animator->GetAvatarDataSet().m_AvatarMemory->m_AvatarX;
    m_Animator->OnTransformChanged(8);
    const Motivo::xform& after = m_Animator->GetAvatarDataSet().m_AvatarMemory->m_AvatarX;
    EXPECT_EQ(after.t, before.t);
    EXPECT_EQ(after.q, before.q);
    EXPECT_EQ(after.s, Motivo::float4(2.0f, 3.0f, 4.0f, 1.0f));
    m_Animator->OnTransformChanged(1);
    EXPECT_EQ(after.t, Motivo::float4(5.0f, 0.0f, 0.0f, 0.0f));
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// --- Visibility -------------------------------------------------------------------

class AnimatorVisibility : public AnimatorInTheLoop
{
protected:
    // Mesh renderers on the hips and the next two bones.
    void AddRenderers()
    {
        Transform* bone = m_Hips;
        for (int i = 0; i < 3; ++i)
        {
            EngineString error;
            m_Renderers.push_back(
                static_cast<Renderer*>(bone->GetGameObject().AddComponent(ClassIDs::MeshRenderer, nullptr, &error)));
            bone = &bone->GetChild(0);
        }
    }
    std::vector<Renderer*> m_Renderers;
};

TEST_F(AnimatorVisibility, WithoutRenderersOnlyCullingModeZeroIsVisible)
{
    MakeCharacter();
    const int32_t modes[] = {Animator::kAlwaysAnimate, Animator::kCullEvaluation, Animator::kCullCompletely};
    for (int32_t mode : modes)
    {
        m_Animator->SetCullingMode(mode);
        EXPECT_EQ(m_Animator->IsVisible(), mode == Animator::kAlwaysAnimate) << mode;
    }
}

TEST_F(AnimatorVisibility, AddedRenderersAreTrackedAndADestroyedOneLeavesTheLastInItsPlace)
{
    MakeCharacter();
    AddRenderers();
    m_Animator->SetCullingMode(Animator::kCullEvaluation);
    ASSERT_EQ(m_Animator->GetRendererIDs().size(), 3u);
    EXPECT_FALSE(m_Animator->IsVisible());
    m_Renderers[1]->RendererBecameVisible();
    EXPECT_TRUE(m_Animator->IsVisible());
    const int32_t last = m_Renderers[2]->GetInstanceID();
    const int32_t second = m_Renderers[1]->GetInstanceID();
    DestroyObjectChecked(m_Renderers[0], true);
    ASSERT_EQ(m_Animator->GetRendererIDs().size(), 2u);
    EXPECT_EQ(m_Animator->GetRendererIDs()[0], last);
    EXPECT_EQ(m_Animator->GetRendererIDs()[1], second);
    // The visible one goes: nothing tracked is visible any more.
    DestroyObjectChecked(m_Renderers[1], true);
    EXPECT_FALSE(m_Animator->IsVisible());

    // A renderer added beside the animator is tracked from then on.
    EngineString error;
    auto* own = static_cast<Renderer*>(m_Character->AddComponent(ClassIDs::MeshRenderer, nullptr, &error));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(m_Animator->GetRendererIDs()[0], own->GetInstanceID());
    own->RendererBecameVisible();
    EXPECT_TRUE(m_Animator->IsVisible());
}

TEST_F(AnimatorVisibility, CullingEvaluationAdvancesUnseenAndWritesOnlyOnceSeen)
{
    MakeCharacter();
    AddRenderers();
    m_Animator->SetCullingMode(Animator::kCullEvaluation);
    const Vector3f start = HipsPosition();
    for (int i = 0; i < 4; ++i)
        Frame(0.125f);
    // The state machine ran, the pose stayed where it was.
    EXPECT_FLOAT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime, 0.5f);
    ExpectNear(HipsPosition(), start);
    // Seen with a zero frame delta: no catch-up; the next frame writes.
    m_Renderers[0]->RendererBecameVisible();
    ExpectNear(HipsPosition(), start);
    Frame(0.125f);
    ExpectNear(HipsPosition(), At(kIdleClip, 0.625f));
}

// A time manager whose frame delta is a chosen value, for the catch-up on
// becoming visible; gone again with the test.
class FrameDeltaScope
{
public:
    explicit FrameDeltaScope(double delta)
    {
        m_Previous = SetPlayerClock(&m_Clock);
        m_Time = MakeManager<TimeManager>();
        m_Time->ResetToDefaults();
        m_Time->ResetTime(true);
        m_Time->SetMaximumDeltaTime(10.0f);
        SetManagerInTable(kTimeManagerIndex, m_Time);
        // Past the first frame and the nominal one after it.
        m_Time->Update();
        m_Clock.Advance(1.0);
        m_Time->Update();
        m_Clock.Advance(delta);
        m_Time->Update();
    }
    ~FrameDeltaScope()
    {
        SetManagerInTable(kTimeManagerIndex, nullptr);
        DestroySingleObject(m_Time);
        SetPlayerClock(m_Previous);
    }
    float Delta() const { return m_Time->GetDeltaTime(); }

private:
    ManualPlayerClock m_Clock;
    PlayerClock* m_Previous = nullptr;
    TimeManager* m_Time = nullptr;
};

TEST_F(AnimatorVisibility, BecomingVisibleWithAFrameDeltaCatchesUpAtOnce)
{
    FrameDeltaScope time(0.25);
    ASSERT_FLOAT_EQ(time.Delta(), 0.25f);
    MakeCharacter();
    AddRenderers();
    m_Animator->SetCullingMode(Animator::kCullEvaluation);
    const Vector3f start = HipsPosition();
    for (int i = 0; i < 4; ++i)
        Frame(0.125f);
    ExpectNear(HipsPosition(), start);
    // Seen between frames: advanced by the frame delta and written at once,
    // without waiting for the next frame.
    m_Renderers[1]->RendererBecameVisible();
    EXPECT_FLOAT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime, 0.75f);
    ExpectNear(HipsPosition(), At(kIdleClip, 0.75f));
    // Seen again while still visible: nothing more happens.
    m_Renderers[2]->RendererBecameVisible();
    EXPECT_FLOAT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime, 0.75f);
}

TEST_F(AnimatorVisibility, CullingCompletelyRunsOnlyTheFirstEvaluationUnseen)
{
    MakeCharacter();
    AddRenderers();
    m_Animator->SetCullingMode(Animator::kCullCompletely);
    Frame(0.125f);
    // The first evaluation is still pending, so the update pass ran.
    EXPECT_FLOAT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime, 0.125f);
    EXPECT_TRUE(m_Animator->GetAvatarDataSet().m_AvatarMemory->m_FirstEval);
    m_Renderers[2]->RendererBecameVisible();
    Frame(0.125f);
    ExpectNear(HipsPosition(), At(kIdleClip, 0.25f));
    EXPECT_FALSE(m_Animator->GetAvatarDataSet().m_AvatarMemory->m_FirstEval);
}

// The idle clip animates the hips renderer's material: the animator tracks
// that renderer's sheet and releases it when it stops, touching a renderer
// destroyed meanwhile not at all.
TEST_F(AnimatorVisibility, TheSheetsOfRenderersHoldingAnimatedPropertiesAreReleasedOnDeactivation)
{
    for (const bool destroyFirst : {false, true})
    {
        SCOPED_TRACE(destroyFirst ? "renderer destroyed first" : "renderer alive");
        GenericBinding glossiness;
        PropertyBindingCache::Get()->CreateGenericBinding("Hips", ClassIDs::MeshRenderer, 0, "material._Glossiness",
                                                          false, glossiness);
        ASSERT_NE(glossiness.customType, 0);
        AnimatorClipRecipe recipe;
        recipe.m_Constants = {0.25f};
        recipe.m_Bindings = {glossiness};
        m_IdleClip = MakeAnimatorClip(recipe);
        MakeCharacter();
        AddRenderers();
        // Bound again now that the renderers exist.
        m_Controller->NotifyUsers(kOnDidModifyAnimatorController);
        Frame(0.125f);
        ASSERT_EQ(m_Animator->GetPropertyRendererIDs().size(), 1u);
        EXPECT_EQ(m_Animator->GetPropertyRendererIDs()[0], m_Renderers[0]->GetInstanceID());
        ASSERT_NE(m_Renderers[0]->GetCustomProperties(), nullptr);
        EXPECT_EQ(m_Renderers[1]->GetCustomProperties(), nullptr);
        if (destroyFirst)
            DestroyObjectChecked(m_Renderers[0], true);
        m_Character->Deactivate(kNormalDeactivate);
        EXPECT_TRUE(m_Animator->GetPropertyRendererIDs().empty());
        if (!destroyFirst)
        {
            EXPECT_EQ(m_Renderers[0]->GetCustomProperties(), nullptr);
        }
        ReleaseCharacter();
        m_Renderers.clear();
        m_IdleClip = nullptr;
    }
}

TEST_F(AnimatorVisibility, DeactivationStopsTrackingAndReleasesAnimatedSheets)
{
    MakeCharacter();
    m_Animator->SetCullingMode(Animator::kCullEvaluation);
    AddRenderers();
    m_Character->Deactivate(kNormalDeactivate);
    EXPECT_TRUE(m_Animator->GetRendererIDs().empty());
    EXPECT_TRUE(m_Animator->GetPropertyRendererIDs().empty());
    EXPECT_FALSE(m_Animator->IsBound());
    m_Renderers[0]->RendererBecameVisible();
    EXPECT_FALSE(m_Animator->IsVisible());
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
// --- Root motion and re-entry -----------------------------------------------------

// A body that receives the built-in move: it records the record and, when
// told, moves the object itself and marks the record handled.
class MoveRecordBody : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(MoveRecordBody, ClassIDs::Rigidbody, Component)
public:
    MoveRecordBody(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void OnMove(Object& receiver, int32_t, const MessageData& data)
    {
        auto& body = static_cast<MoveRecordBody&>(receiver);
        AnimatorMoveRecord& record = *data.GetPointer<AnimatorMoveRecord>();
        ++body.m_Moves;
        body.m_Last = record;
        if (body.m_Handle)
        {
            body.GetGameObject().GetTransform().SetPosition(body.m_MoveTo);
            record.m_Handled = 1;
        }
    }
    int m_Moves = 0;
    AnimatorMoveRecord m_Last;
    bool m_Handle = false;
    Vector3f m_MoveTo;
};

// Stands for a script with "OnAnimatorMove": it moves the object and may
// try to update the animator from inside the callback.
class MoveHandlerScript : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(MoveHandlerScript, ClassIDs::Rigidbody2D, Component)
public:
    MoveHandlerScript(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void OnMove(Object& receiver, int32_t, const MessageData&)
    {
        auto& script = static_cast<MoveHandlerScript&>(receiver);
        ++script.m_Moves;
        script.GetGameObject().GetTransform().SetPosition(script.m_MoveTo);
        if (script.m_UpdateInside)
            script.GetGameObject().QueryComponent<Animator>()->Update(0.1f);
        if (script.m_DestroyOwnObject)
            DestroyObjectChecked(&script.GetGameObject(), false);
    }
    int m_Moves = 0;
    Vector3f m_MoveTo;
    bool m_UpdateInside = false;
    bool m_DestroyOwnObject = false;
};

template <class TransferFunction> void MoveRecordBody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
template <class TransferFunction> void MoveHandlerScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

namespace
{
class AnimatorRootMotion : public AnimatedCharacter
{
protected:
    static void SetUpTestSuite()
    {
        AnimatedCharacter::SetUpTestSuite();
        RegisterMessageHandler(ClassIDs::Rigidbody, kOnAnimatorMoveBuiltin, &MoveRecordBody::OnMove,
                               kMessageParameterAnimatorMove);
        RegisterMessageHandler(ClassIDs::Rigidbody2D, kOnAnimatorMove, &MoveHandlerScript::OnMove,
                               kMessageParameterNone);
        RegisterMessageHandler(ClassIDs::CharacterController, kOnAnimatorIK, &IKHandlerScript::OnIK,
                               kMessageParameterInt);
        BuildMessageTable();
    }
    template <class T> T& Attach()
    {
        auto* component = static_cast<T*>(T::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(component);
        m_Character->AddComponentInternal(component);
        return *component;
    }
    const Motivo::xform& AvatarX() const { return m_Animator->GetAvatarDataSet().m_AvatarMemory->m_AvatarX; }
    // A humanoid over the fake human evaluation and a controller of three
    // layers, the middle one without an IK pass, with an "OnAnimatorIK" script.
    IKHandlerScript& MakeLayeredHumanoid(FakeHumanEvaluation& human)
    {
        MakeCharacter();
        Avatar* avatar = MakeHumanoidAvatar();
        EXPECT_TRUE(avatar != nullptr && avatar->IsHuman());

        auto* layered = static_cast<AnimatorController*>(
            ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
        m_Extra.push_back(layered);
        layered->GetAnimationClipList().push_back(PPtr<AnimationClip>::FromInstanceID(m_Clips[0]->GetInstanceID()));
        {
            Motivo::memory::Allocator& blob = layered->GetBlobAllocator();
            ControllerBuilder builder(blob);
            for (const bool ikPass : {true, false, true})
            {
                BlendTreeBuilder tree(blob);
                tree.Leaf(0);
                StateMachineBuilder machine(blob);
                machine.State(kLocomotionState, {tree.Build()});
                builder.Layer(builder.Machine(machine.Build())).m_IKPass = ikPass;
            }
            layered->SetControllerConstant(builder.Build(), 0);
            layered->AwakeAfterLoad(kAwakeLoadedFromFile);
        }
        m_Animator->SetAvatar(avatar);
        m_Animator->SetController(layered);
        IKHandlerScript& script = Attach<IKHandlerScript>();
        script.m_Human = &human;
        return script;
    }
    // Immediate destruction of the character from inside a root-motion or IK
    // callback is refused (each time it is tried); the object stays whole.
    void ExpectRefusedAndIntact(const LogCapture& log, size_t tries)
    {
        size_t refused = 0;
        for (const LogCapture::Entry& entry : log.Entries())
            if (entry.m_Message == "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.")
                ++refused;
        EXPECT_EQ(refused, tries);
        EXPECT_FALSE(IsImmediateDestroyForbidden()) << "the setting comes back after the pass";
        EXPECT_EQ(FindInObjectIDMap(m_Character->GetInstanceID()), m_Character);
        EXPECT_EQ(FindInObjectIDMap(m_Animator->GetInstanceID()), m_Animator);
        EXPECT_TRUE(m_Animator->IsBound());
    }
};

// A humanoid over the fake human evaluation and a controller of three
// layers, the middle one without an IK pass: "OnAnimatorIK" comes once per
// IK layer in layer order, each after the skeleton write before it (the
// first after the pass's first humanoid write-back), and each is followed
// by a write of its own.
TEST_F(AnimatorRootMotion, OnAnimatorIKComesOncePerIKLayerInOrderAfterTheFirstHumanoidWrite)
{
    FakeHumanEvaluation human;
    IKHandlerScript& script = MakeLayeredHumanoid(human);

    m_Animator->Update(0.1f);
    ASSERT_TRUE(m_Animator->IsBound());
    EXPECT_EQ(script.m_Layers, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(script.m_WritesBefore, (std::vector<int>{1, 2}));
    EXPECT_EQ(script.CountWrites(), 3);
    // Each update's pose pass sends them again, once each.
    m_Animator->Update(0.1f);
    EXPECT_EQ(script.m_Layers, (std::vector<int32_t>{0, 2, 0, 2}));
}

TEST_F(AnimatorRootMotion, ABodyGetsTheMoveAndAHandledMoveStopsTheBuiltInWrite)
{
    MakeCharacter();
    m_Animator->SetApplyRootMotion(true);
    MoveRecordBody& body = Attach<MoveRecordBody>();
    Transform& root = m_Character->GetTransform();
    root.SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    m_Animator->OnTransformChanged(3);

    // Not handled: the built-in write puts the object at the avatar root.
    m_Animator->Update(0.1f);
    EXPECT_EQ(body.m_Moves, 1);
    EXPECT_EQ(body.m_Last.m_Handled, 0);
    EXPECT_EQ(body.m_Last.m_TargetRotation, Quaternionf::Identity());
    ExpectNear(root.GetPosition(), Vector3f(1.0f, 0.0f, 0.0f));

    // Handled: the body's own move stands and the avatar root follows it.
    body.m_Handle = true;
    body.m_MoveTo = Vector3f(4.0f, 0.0f, 0.0f);
    m_Animator->Update(0.1f);
    EXPECT_EQ(body.m_Moves, 2);
    ExpectNear(root.GetPosition(), Vector3f(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(AvatarX().t, Motivo::float4(4.0f, 0.0f, 0.0f, 0.0f));

    // Without root motion applied nothing is sent.
    m_Animator->SetApplyRootMotion(false);
    m_Animator->Update(0.1f);
    EXPECT_EQ(body.m_Moves, 2);
}

TEST_F(AnimatorRootMotion, TheClipsMotionMovesTheObjectOnlyWhileRootMotionIsApplied)
{
    // Idle carries 2 m of forward motion over its second (not looping, so
    // the frames below stay inside it).
    m_IdleRecipe.m_Motion = Vector3f(0.0f, 0.0f, 2.0f);
    m_IdleRecipe.m_Loop = false;
    MakeCharacter();
    Transform& root = m_Character->GetTransform();
    root.SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    root.SetRotation(EulerToQuaternion(Vector3f(0.0f, 1.5707964f, 0.0f), kRotationOrderZXY));
    m_Animator->OnTransformChanged(3);
    MoveRecordBody& body = Attach<MoveRecordBody>();

    // Not applied: the motion is computed but the object stays.
    m_Animator->Update(0.25f);
    EXPECT_EQ(body.m_Moves, 0);
    ExpectNear(root.GetPosition(), Vector3f(1.0f, 0.0f, 0.0f));

    // Applied: each frame moves the object by the clip's motion over the
    // frame, turned into the object's facing (forward is +x after the turn).
    m_Animator->SetApplyRootMotion(true);
    m_Animator->Update(0.25f);
    ASSERT_EQ(body.m_Moves, 1);
    ExpectNear(body.m_Last.m_DeltaPosition, Vector3f(0.5f, 0.0f, 0.0f));
    ExpectNear(root.GetPosition(), Vector3f(1.5f, 0.0f, 0.0f));
    m_Animator->Update(0.25f);
    ExpectNear(root.GetPosition(), Vector3f(2.0f, 0.0f, 0.0f));
    ExpectNear(m_Animator->GetDeltaPosition(), Vector3f(0.5f, 0.0f, 0.0f));
    // The hips still take their own curve, independent of the motion.
    ExpectNear(HipsPosition(), At(m_IdleRecipe, 0.75f));
}

TEST_F(AnimatorRootMotion, AScriptMoveTakesOverAndCannotUpdateTheAnimatorFromInside)
{
    MakeCharacter();
    m_Animator->SetApplyRootMotion(true);
    MoveRecordBody& body = Attach<MoveRecordBody>();
    MoveHandlerScript& script = Attach<MoveHandlerScript>();
    script.m_MoveTo = Vector3f(0.0f, 0.0f, 7.0f);
    m_Animator->Update(0.1f);
    EXPECT_EQ(script.m_Moves, 1);
    EXPECT_EQ(body.m_Moves, 0) << "no built-in move once a script moves";
    EXPECT_EQ(AvatarX().t, Motivo::float4(0.0f, 0.0f, 7.0f, 0.0f));

    // Re-entry from the callback is refused with a warning, once.
    script.m_UpdateInside = true;
    LogCapture log;
    m_Animator->Update(0.1f);
    EXPECT_EQ(script.m_Moves, 2);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Mode & 0x200u, 0x200u);
    // The pose pass after the refusal still ran: idle at 0.2 s.
    ExpectNear(HipsPosition(), At(kIdleClip, 0.2f));
}
// Regression: a root-motion or IK handler that destroyed the animator's
// object at once left the pass reading the freed animator (a fault under
// "-debugallocator 2"); immediate destruction is refused there.
TEST_F(AnimatorRootMotion, OnAnimatorMoveCannotDestroyTheAnimatorsObjectAtOnce)
{
    MakeCharacter();
    Attach<MoveHandlerScript>().m_DestroyOwnObject = true;
    LogCapture log;
    m_Animator->Update(0.1f);
    ExpectRefusedAndIntact(log, 1);
    // The pose pass after the callback still ran: idle at 0.1 s.
    ExpectNear(HipsPosition(), At(kIdleClip, 0.1f));
}

TEST_F(AnimatorRootMotion, OnAnimatorIKCannotDestroyTheAnimatorsObjectAtOnce)
{
    FakeHumanEvaluation human;
    IKHandlerScript& script = MakeLayeredHumanoid(human);
    GameObject* character = m_Character;
    script.m_Observe = [character](int32_t) { DestroyObjectChecked(character, false); };
    LogCapture log;
    m_Animator->Update(0.1f);
    ExpectRefusedAndIntact(log, 2);
    // Both IK layers were still called, and the pass wrote its last pose.
    EXPECT_EQ(script.m_Layers, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(script.CountWrites(), 3);
}
} // namespace

NUVRA_IMPLEMENT_OBJECT_CLASS(MoveRecordBody)
NUVRA_IMPLEMENT_OBJECT_CLASS(MoveHandlerScript)
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// --- The stored form ----------------------------------------------------------------

// An Animator as version 2 stored it: a physics switch after the two modes.
struct OldAnimatorLayout
{
    static constexpr const char* kTypeName = "Animator";
    int32_t m_CullingMode = 1;
    int32_t m_UpdateMode = 2;
    bool m_WriteAnimatePhysics = true;
    bool m_AnimatePhysics = false;
    bool m_LinearVelocityBlending = true;
    bool m_AllowConstantClipSamplingOptimization = false;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_CullingMode, "m_CullingMode");
        transfer.Transfer(m_UpdateMode, "m_UpdateMode");
        if (m_WriteAnimatePhysics)
            transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
        transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending");
        transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
    }
};


TEST_F(AnimatorComponent, OldDataTurnsThePhysicsSwitchIntoTheUpdateModeAndResetKeepsTwoFields)
{
    MakeCharacter(false);
    struct Case
    {
        const char* m_Name;
        bool m_Written;
        bool m_Physics;
        int32_t m_Mode;
    };
    const Case cases[] = {
        {"physics on", true, true, Animator::kUpdateAnimatePhysics},
        {"physics off", true, false, Animator::kUpdateNormal},
        {"no switch stored", false, false, Animator::kUpdateNormal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        OldAnimatorLayout old;
        old.m_WriteAnimatePhysics = c.m_Written;
        old.m_AnimatePhysics = c.m_Physics;
        ReadOld(*m_Animator, old);
        EXPECT_EQ(m_Animator->GetUpdateMode(), c.m_Mode);
        EXPECT_EQ(m_Animator->GetCullingMode(), 1);
    }
    m_Animator->SetApplyRootMotion(true);
    m_Animator->ResetToDefaults();
    EXPECT_EQ(m_Animator->GetCullingMode(), Animator::kAlwaysAnimate);
    EXPECT_EQ(m_Animator->GetUpdateMode(), Animator::kUpdateNormal);
    EXPECT_FALSE(m_Animator->GetApplyRootMotion());
    EXPECT_TRUE(m_Animator->GetHasTransformHierarchy());
    EXPECT_TRUE(m_Animator->GetLinearVelocityBlending());
    EXPECT_FALSE(m_Animator->GetAllowConstantClipSamplingOptimization());
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{

TEST_F(AnimatorComponent, TheOptimisedRigBuildsTheGlobalPoseAndWritesItsExposedChild)
{
    MakeCharacter();
    ReadOld(*m_Animator, OptimisedAnimatorLayout{});
    ASSERT_FALSE(m_Animator->GetHasTransformHierarchy());
    // A rig of the root and "Hips": the hips' default pose is node 1 of the
    // numbered pose, t (1, 2, 3), a turn of 0.1 rad about x, scale z 1.1.
    StoredAvatar* stored = MakeStoredAvatar();
    stored->m_Constant = BuildGenericRig(stored->m_Allocator, stored->m_TOS, std::vector<std::string>{"Hips"}, -1);
    const dynamic_array<uint8_t> bytes = WriteObjectData(*stored);
    DestroySingleObject(stored);
    auto* avatar = static_cast<Avatar*>(ProduceObject(ClassIDs::Avatar, 0, kMemBaseObject, kCreateObjectDefault));
    m_Extra.push_back(avatar);
    Motivo::memory::ChainedAllocator unused;
    ASSERT_TRUE(Motivo::Testing::ReadBlob<BinaryStreamReader>(bytes, *avatar, unused));

    // The root stands away from the origin and turned, so that the pose is
    // global and the child's is relative to the root node.
    Transform& root = *m_Character->QueryComponent<Transform>();
    root.SetPosition(Vector3f(5.0f, 0.0f, -2.0f));
    const Quaternionf yaw = EulerToQuaternion(Vector3f(0.0f, 1.5707964f, 0.0f), kRotationOrderZXY);
    root.SetRotation(yaw);
    m_Animator->SetAvatar(avatar);
    m_Animator->Update(0.25f);

    const Animator::AvatarDataSet& set = m_Animator->GetAvatarDataSet();
    ASSERT_NE(set.m_AvatarWorkspace, nullptr);
    ASSERT_NE(set.m_AvatarWorkspace->m_AvatarPoseAffine, nullptr);
    EXPECT_TRUE(set.m_AvatarMemory->m_SkeletonPoseOutputReady);
    // The clip drives the position; the rotation no value drives comes
    // from the avatar's pose; no scale value animates the node, so the
    // child's scale is left as it was.
    const Vector3f animated = At(kIdleClip, 0.25f);
    ExpectNear(HipsPosition(), animated);
    const Quaternionf rotation = Hips().GetLocalRotation();
    EXPECT_NEAR(rotation.x, std::sin(0.05f), 1e-5f);
    EXPECT_NEAR(rotation.w, std::cos(0.05f), 1e-5f);
    EXPECT_NEAR(rotation.y, 0.0f, 1e-5f);
    ExpectNear(Hips().GetLocalScale(), Vector3f(1.0f, 1.0f, 1.0f));
    // The global pose of node 1: the root's place and turn applied to the
    // animated position.
    const Motivo::float4& global = set.m_AvatarWorkspace->m_AvatarPoseAffine->m_X[1].m_T;
    const Vector3f expected = Vector3f(5.0f, 0.0f, -2.0f) + RotateVectorByQuaternion(yaw, animated);
    ExpectNear(Vector3f(global.x, global.y, global.z), expected);
}

TEST_F(AnimatorComponent, AZeroManualUpdateWritesTheNewBlendWithoutAdvancing)
{
    MakeCharacter();
    m_Animator->Update(0.25f);
    ASSERT_EQ(m_Animator->SetFloat(kSpeed, 1.0f), kParameterDone);
    m_Animator->Update(0.0f);
    EXPECT_FLOAT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime, 0.25f);
    ExpectNear(HipsPosition(), At(kRunClip, 0.25f));
}

TEST_F(AnimatorComponent, PlayJumpsToTheStateAtTheNextUpdate)
{
    MakeCharacter();
    m_Animator->Update(0.1f);
    m_Animator->Play(int32_t(kAttackState), 0, 0.5f);
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NameHash, kLocomotionState);
    m_Animator->Update(0.0f);
    const AnimatorStateInfo state = m_Animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(state.m_NameHash, kAttackState);
    ExpectNear(HipsPosition(), At(kAttackClip, state.m_NormalizedTime * kAttackClip.m_Length));
}

TEST_F(AnimatorComponent, TheClearAllHookUnbindsEveryAnimatorUntilItsNextUse)
{
    MakeCharacter();
    m_Animator->Update(0.1f);
    ASSERT_TRUE(m_Animator->IsBound());
    GetGlobalCallbacks().m_ModuleHook1.Invoke();
    EXPECT_FALSE(m_Animator->IsBound());
    m_Animator->Update(0.1f);
    EXPECT_TRUE(m_Animator->IsBound());
}
} // namespace
} // namespace Nuvra::Testing
