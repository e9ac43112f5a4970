#pragma once
// Animator: the component that animates a game object's hierarchy from an
// animator controller (and an avatar). It is a director player: it plays
// its own controller playable, or a root given from outside, and the
// DirectorManager calls its two passes at the phases its update mode picks.
// The update pass advances and evaluates the tree, fires events and
// behaviour messages and applies root motion; the pose pass runs the
// humanoid steps and writes the pose to transforms and properties, only
// while a tracked renderer is visible (or culling is off).
//
//   Animator* animator = gameObject->QueryComponent<Animator>();
//   animator->SetController(controller);          // binds lazily on next use
//   animator->SetBool(Animator::StringToHash("Run"), true);
//   animator->Update(0.0f);                       // evaluates and writes now
//
// Bindings are built on first use and dropped whenever a source changes
// (controller, clip, avatar, a new root, deactivation). Main thread only;
// the evaluation and write-back steps run as jobs over all animators of a
// pass, everything that calls scripts stays on the main thread.

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Animation/Director/Playables/AnimationEventWindow.h"
#include "Runtime/Animation/Director/Playables/EvaluationConstant.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/UserList.h"

#include <cstdint>

namespace Nuvra
{
class AnimationClip;
class AnimationPlayable;
class AnimatorControllerPlayable;
class Avatar;
class RuntimeAnimatorController;
class Transform;
struct AnimationSetBindings;
struct AvatarTransformBindings;
struct ControllerBindings;

namespace Motivo
{
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct SkeletonMatrixPose;
struct AnimationSetMemory;
struct ControllerConstant;
} // namespace Motivo

class Animator : public DirectorPlayer
{
    NUVRA_DECLARE_OBJECT_CLASS(Animator, DirectorPlayer)
public:
    static constexpr int kVersion = 3;

    enum CullingMode : int32_t
    {
        kAlwaysAnimate = 0,
        kCullEvaluation = 1,
        kCullCompletely = 2,
    };
    enum UpdateMode : int32_t
    {
        kUpdateNormal = 0,
        kUpdateAnimatePhysics = 1,
        kUpdateUnscaledTime = 2,
    };
    // Re-entry guards: each step does nothing while its own bit is set.
    enum RecursionBit : uint32_t
    {
        kApplyingRootMotion = 2,
        kSendingIK = 4,
        kFiringEvents = 8,
        kSendingBehaviourMessages = 16,
    };
    // The parameter requests' extra answers (the others are the controller
    // playable's AnimatorParameterResult bits).
    static constexpr int32_t kNoControllerPlayable = 0;
    static constexpr int32_t kNoPlayable = 64;

    struct AvatarDataSet
    {
        const Motivo::AvatarConstant* m_AvatarConstant = nullptr;
        Motivo::AvatarInput* m_AvatarInput = nullptr;
        Motivo::AvatarWorkspace* m_AvatarWorkspace = nullptr;
        Motivo::AvatarMemory* m_AvatarMemory = nullptr;
        Motivo::AvatarOutput* m_AvatarOutput = nullptr;
        AvatarTransformBindings* m_TransformBindings = nullptr;
        bool m_OwnsAvatarConstant = false;
        bool m_IsReady = false;
        Motivo::memory::MotivoAllocator m_Allocator{kMemAnimation};
    };
    struct ControllerDataSet
    {
        ControllerBindings* m_ControllerBindings = nullptr;
        const AnimationSetBindings* m_AnimationSetBindings = nullptr;
        Motivo::AnimationSetMemory* m_AnimationSetMemory = nullptr;
        Motivo::memory::MotivoAllocator m_Allocator{kMemAnimation};
    };

    Animator(MemLabel label, ObjectCreationMode mode);

    // Message handlers, renamed stored fields, the clear-all hook.
    static void InitializeClass();
    static void CleanupClass();
    // The handlers of the six engine messages (part of InitializeClass).
    static void RegisterMessageHandlers();
    // The CRC-32 of the name's bytes; 0 for null. One hash for native and
    // managed callers.
    static int32_t StringToHash(const char* name);

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    void Deactivate(DeactivateOperation operation) override;

    // DirectorPlayer.
    void GetUpdateCallbacks(dynamic_array<DirectorUpdateCallback>& callbacks) override;
    void OnGraphTopologyChanged(const PlayableFrameInfo& info, Playable* root, uint32_t outputIndex) override;
    DirectorTimeMode GetTimeMode() const override;
    void Play(Playable* root, ScriptingObjectPtr userData) override;
    void OnDirectorShutdown() override;
    void ApplyUpdatePhase() override;

    virtual void OnTransformChanged(int32_t mask);
    const dynamic_array<int32_t>* GetStateMachineBehaviours() const;

    // Binding (built lazily, dropped when a source changes).
    bool EnsureBound();
    void InitializeBindings();
    void ClearBindings();
    void ClearControllerDataSet();
    void SetPlayable(Playable* root);
    void WriteDefaultValues();
    bool IsBound() const;

    // Visibility of the renderers below the animator.
    void SetupVisibilityTracking();
    void ClearVisibilityTracking();
    void OnRendererEvent(Object* renderer, int32_t kind);
    void SetVisible(bool visible);
    void ClearPropertyRenderers();

    // The two passes and the routine behind them.
    static void UpdatePass(dynamic_array<DirectorTask>& tasks);
    static void PosePass(dynamic_array<DirectorTask>& tasks);
    static void UpdateAnimators(dynamic_array<DirectorTask>& tasks, bool updatePass, bool posePass, bool manual);
    // Evaluates and writes now; refused (with a warning) from inside the
    // animator's own callbacks. The behaviour's per-frame hook stays visible
    // beside it.
    using Behaviour::Update;
    void Update(float deltaTime);

    // Parameters and state control by name hash; the answers are the
    // controller playables' result bits, kNoPlayable or kNoControllerPlayable.
    int32_t SetFloat(int32_t hash, float value);
    int32_t GetFloat(int32_t hash, float& value);
    int32_t SetBool(int32_t hash, bool value);
    int32_t GetBool(int32_t hash, bool& value);
    int32_t SetInteger(int32_t hash, int32_t value);
    int32_t GetInteger(int32_t hash, int32_t& value);
    int32_t SetTrigger(int32_t hash);
    void SetLayerWeight(int32_t layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer);
    void Play(int32_t stateHash, int32_t layer, float normalizedTime);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    // Logs the failure of a request on the named parameter as a warning.
    void ReportParameterError(int32_t code, const char* name) const;

    // Settings and sources.
    void SetController(RuntimeAnimatorController* controller);
    RuntimeAnimatorController* GetController() const;
    void SetAvatar(Avatar* avatar);
    Avatar* GetAvatar() const;
    int32_t GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int32_t mode);
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int32_t mode);
    bool GetLinearVelocityBlending() const { return m_LinearVelocityBlending; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }

    // State for the module interface, scripts and tests.
    bool IsVisible() const { return m_Visible != 0; }
    const AvatarDataSet& GetAvatarDataSet() const { return m_AvatarDataSet; }
    const ControllerDataSet& GetControllerDataSet() const { return m_ControllerDataSet; }
    AnimatorControllerPlayable* GetControllerPlayable() const { return m_ControllerPlayable; }
    Playable* GetPlayable() const { return m_Playable; }
    const dynamic_array<int32_t>& GetRendererIDs() const { return m_RendererIDs; }
    const dynamic_array<int32_t>& GetPropertyRendererIDs() const { return m_PropertyRendererIDs; }
    Vector3f GetDeltaPosition() const { return m_DeltaPosition; }
    Vector3f GetVelocity() const { return m_WorldVelocity; }
    JobFence& GetJobFence() { return m_JobFence; }
    // The skeleton-global pose of an optimised animator (null without one):
    // the last optimised write when this frame wrote it, otherwise (culled)
    // the default pose placed at the avatar root, made in temporary from
    // allocator; the caller frees temporary (when set) with that allocator.
    // Safe on a job worker once the animator's fence has passed.
    const Motivo::SkeletonMatrixPose* GetGlobalSkeletonPose(Motivo::memory::Allocator& allocator,
                                                            Motivo::SkeletonMatrixPose*& temporary) const;
    const EvaluationConstant& GetEvaluationConstant() const { return m_EvaluationConstant; }

protected:
    ~Animator() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    static void OnTransformChangedMessage(Object& receiver, int32_t, const MessageData& data);
    static void OnSourceChangedMessage(Object& receiver, int32_t, const MessageData& data);
    static void OnDidAddComponentMessage(Object& receiver, int32_t, const MessageData& data);
    static void OnRendererEventCallback(void* userData, Object* object, ObjectEventKind kind);
    static void ClearAllControllerData();

    void BuildAvatarDataSet(const Motivo::AvatarConstant* constant);
    void DestroyAvatarDataSet();
    void BuildControllerDataSet();
    void CollectClips();
    void CreateControllerPlayable();
    void BindLayerData();
    void FillEvaluationConstant();
    void CollectPropertyRenderers();
    void ReleaseControllerPlayables();
    bool CollectControllerPlayables();
    void DestroyOwnPlayable();
    bool AnyRendererVisible() const;
    void RemoveRendererCallbacks();
    void TrackRenderers(Transform& transform);
    Transform* GetTransformPtr() const;
    Transform& GetBindingRoot() const;
    AnimationPlayable* GetEvaluatedPlayable() const;

    // Pass steps (Animator/AnimatorUpdate.cpp).
    static void EvaluateJob(void* userData, unsigned index);
    static void WriteJob(void* userData, unsigned index);
    void Evaluate();
    void WritePose();
    static void WriteSkeletonPose(const AvatarTransformBindings& transforms, const uint8_t* scaleFlags,
                                  const Motivo::SkeletonMatrixPose& pose);
    void FireAnimationEvents();
    bool SendStateMachineBehaviourMessages(uint32_t mask);
    void ApplyRootMotion();
    void ApplyBuiltinRootMotion();
    void SendIK(int32_t layer);
    float PassDelta(float frameDelta) const;

    EvaluationConstant m_EvaluationConstant;
    uint8_t m_Visible = 1;
    int32_t m_CullingMode = kAlwaysAnimate;
    int32_t m_UpdateMode = kUpdateNormal;
    uint32_t m_RecursionFlags = 0;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    Motivo::memory::MotivoAllocator m_Allocator{kMemAnimation};
    AvatarDataSet m_AvatarDataSet;
    ControllerDataSet m_ControllerDataSet;
    JobFence m_JobFence;
    Vector3f m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_WorldVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_WorldAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    float m_Speed = 1.0f;
    dynamic_array<int32_t> m_RendererIDs{kMemDynamicArray};
    dynamic_array<int32_t> m_PropertyRendererIDs{kMemDynamicArray};
    UserListNode m_UserNode{this};
    UserList m_UserList{this};
    bool m_AllowConstantClipSamplingOptimization = true;
    bool m_HasTransformHierarchy = true;
    dynamic_array<AnimationEventWindow> m_PendingEvents{kMemTempJobAlloc};
    dynamic_array<AnimationPlayable*> m_ControllerPlayables{kMemAnimation};
    dynamic_array<AnimationClip*> m_Clips{kMemDynamicArray};
    AnimatorControllerPlayable* m_ControllerPlayable = nullptr;
    Playable* m_Playable = nullptr;
    // Animation set bindings built from a clip list (no controller).
    AnimationSetBindings* m_OwnSetBindings = nullptr;
    // An own playable replaced by an outside root, freed once the
    // director no longer walks the graph it was the root of.
    AnimatorControllerPlayable* m_RetiredPlayable = nullptr;
};

// Puts the component behind the script face's animator calls.
void InstallAnimatorScripting();
} // namespace Nuvra
