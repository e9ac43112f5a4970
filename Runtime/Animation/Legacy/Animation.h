#pragma once
// Animation: the legacy animation component. It owns one AnimationState
// per clip of its list and lets scripts play a state by name, cross-fade
// to it or queue it behind the playing ones. Once per frame (or per fixed
// step, when it animates physics) the AnimationManager advances it: the
// states' times and fades move, clip events fire, finished queued clones
// go, queued plays start, and the states are blended onto the transforms
// and properties of the game object's hierarchy.
//
//   Animation* animation = gameObject->QueryComponent<Animation>();
//   animation->CrossFade("Run", 0.3f, Animation::kPlayStopSameLayer);
//   animation->Play("Jump", Animation::kPlayQueued);   // starts when "Run" has no time left
//
// With culling type 1 the component only advances while a renderer of its
// hierarchy is visible. Main thread only.

#include "Runtime/Animation/PropertyBindings/LegacyCurveBinding.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

#include <climits>
#include <cstdint>

namespace Nuvra
{
class AnimationClip;
class AnimationState;
class LegacyBindingMap;
class Renderer;
class Transform;

class Animation : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(Animation, Behaviour)
public:
    static constexpr int kVersion = 3;
    static constexpr int32_t kMaxActiveStates = 32;
    // Play modes scripts pass; a value with kPlayStopAllBit stops every layer.
    enum PlayMode : int32_t
    {
        kPlayStopSameLayer = 0,
        kPlayQueued = 1,
        kPlayStopAll = 4,
    };
    static constexpr int32_t kPlayStopAllBit = 4;
    enum CullingType : int32_t
    {
        kCullAlwaysAnimate = 0,
        kCullBasedOnRenderers = 1,
    };
    // AddClip's frame arguments for "no limit".
    static constexpr int32_t kNoFirstFrame = INT32_MIN;
    static constexpr int32_t kNoLastFrame = INT32_MAX;

    struct QueuedAnimation
    {
        int32_t m_PlayMode;
        float m_FadeLength;
        AnimationState* m_State;
    };

    Animation(MemLabel label, ObjectCreationMode mode);

    // Class start-up: the clip-changed callback, the manager and its loop
    // hook, the renamed stored fields; clean-up undoes them.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void CleanupBeforeDestroy() override;

    // Script-facing operations.
    bool PlayDefaultAnimation(int32_t playMode);
    bool Play(const char* name, int32_t playMode);
    void CrossFade(const char* name, float fadeLength, int32_t playMode);
    bool IsPlaying(const char* name);
    bool get_isPlaying() const;
    AnimationState* GetState(const char* name);
    int32_t GetStateCount();
    AnimationState* GetStateAtIndex(int32_t index);
    void AddClip(AnimationClip* clip, const char* name, int32_t firstFrame = kNoFirstFrame,
                 int32_t lastFrame = kNoLastFrame, bool addLoopFrame = false);
    void Sample();

    // The operations behind them.
    void BuildStatesIfNeeded();
    AnimationClip* CheckLegacyClip(AnimationClip* clip);
    AnimationState* FindStateByClip(const AnimationClip* clip);
    void PlayState(AnimationState& state, int32_t playMode);
    void CrossFadeState(AnimationState& state, int32_t playMode, bool dropQueued, float fadeLength);
    AnimationState* QueueState(AnimationState& state, bool playNow, int32_t playMode, float fadeLength);
    AnimationState* CloneStateForQueue(AnimationState& state);
    void UpdateAnimation(double time);
    void UpdateQueue(bool& started);
    // (time left in all layers, time left in the layer).
    void ComputeRemainingTimes(int32_t layer, float& allLayers, float& inLayer) const;
    void SortStates();
    void DestroyStates();
    void StopAllStates();

    // Culling by renderers.
    void SetupRendererCallbacks();
    void RemoveRendererCallbacks();
    void CollectRenderers(Transform& transform);
    void RecomputeVisibility();
    void SetVisible(bool visible);
    void OnRendererEvent(Object* renderer, int32_t kind);
    void RemoveRenderer(Object* renderer);

    // Binding and blending.
    void SampleAndBlend();
    void ValidateBoundTargets();
    void ClearBoundCurves();
    void RebuildBindings();
    bool PrepareActiveStates();

    // The two Behaviour slots: join and leave the manager's lists.
    void AddToManager() override;
    void RemoveFromManager() override;

    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool physics) { m_AnimatePhysics = physics; }
    int32_t GetCullingType() const { return m_CullingType; }
    void SetCullingType(int32_t type) { m_CullingType = type; }
    bool IsVisible() const { return m_Visible; }
    AnimationClip* GetClip() const;
    void SetClip(AnimationClip* clip);
    const dynamic_array<PPtr<AnimationClip>>& GetClips() const { return m_Animations; }
    void SetClips(const dynamic_array<PPtr<AnimationClip>>& clips);
    const dynamic_array<AnimationState*>& GetStates() const { return m_States; }
    const dynamic_array<QueuedAnimation>& GetQueue() const { return m_Queue; }
    const dynamic_array<LegacyBoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const dynamic_array<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    bool IsInManagerList() const { return m_ManagerNode.IsLinked(); }
    IntrusiveListNode<Animation>& GetManagerNode() { return m_ManagerNode; }

protected:
    ~Animation() override;

private:
    template <class TransferFunction> void TransferCullingType(TransferFunction& transfer);
    void LogCouldNotBeFound(const char* name);
    void LogNotAttached(const AnimationState& state);
    // Removes the state from m_States (and any queue entry naming it) and
    // deletes it; during an update it is only marked, and the update's
    // walk deletes it.
    void DestroyState(AnimationState* state);
    void DropQueueEntriesOf(const AnimationState* state);
    AnimationClip* CopyClipForAddClip(AnimationClip& source, const char* name, bool rangeAsked, int32_t firstFrame,
                                      int32_t lastFrame, bool addLoopFrame);

    // Binding helpers.
    void RegisterClipCurves(LegacyBindingMap& map, AnimationClip& clip);
    void BindStateCurves(const LegacyBindingMap& map, AnimationState& state);
    void BlendMasked();
    void BlendGeneral();
    void BlendAdditive();
    void NotifyAnimatedTransforms();

    static void OnRendererEventCallback(void* userData, Object* object, ObjectEventKind kind);

    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_Visible = false;
    int32_t m_CullingType = kCullAlwaysAnimate;
    dynamic_array<Transform*> m_AnimatedTransforms;
    uint32_t m_AnimatedTransformParts = 0;
    dynamic_array<Renderer*> m_Renderers;
    dynamic_array<LegacyBoundCurve> m_BoundCurves;
    dynamic_array<AnimationState*> m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int32_t m_ActiveStateCount = 0;
    uint32_t m_DirtyMask = 0;
    IntrusiveListNode<Animation> m_ManagerNode;
    PPtr<AnimationClip> m_Animation;
    dynamic_array<PPtr<AnimationClip>> m_Animations;
    dynamic_array<QueuedAnimation> m_Queue;
    // Nonzero while UpdateAnimation runs (event handlers call back in).
    int32_t m_UpdateDepth = 0;
    // The object free count when every bound target was last found alive.
    uint64_t m_BoundTargetsVerifiedAt = BoundProperty::kNeverVerified;
};
} // namespace Nuvra
