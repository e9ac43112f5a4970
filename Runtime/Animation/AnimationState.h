#pragma once
// AnimationState: one clip slot of a legacy Animation component. It keeps
// the clip, an unwrapped play time and its wrapped form (the time curves
// are sampled at), speed, layer, wrap and blend mode, a weight with an
// optional running fade, the cursor of the next clip event, and the table
// of clip curves the component's blend samples.
//
//   state.Init("Walk", clip, AnimationState::kWrapLoop, false, now);
//   state.SetEnabled(true);
//   state.FadeTo(1.0f, 0.3f, false);
//   bool stopped = state.UpdateTime(component, now + dt);   // advances, fires events, fades
//
// Scripts reach a state through one managed AnimationState object, made
// on first use and bound to this record; the handle is weak, and releasing
// it (at the latest in Cleanup) clears the live object's record address,
// so the object then reports a missing native state. Main thread only.

#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
class AnimationClip;
class Component;

class AnimationState
{
public:
    enum WrapMode : int32_t
    {
        kWrapDefault = 0,
        kWrapOnce = 1,
        kWrapLoop = 2,
        kWrapPingPong = 4,
        kWrapClampForever = 8,
    };
    enum BlendMode : int32_t
    {
        kBlend = 0,
        kAdditive = 1,
    };
    enum EventCursor : uint8_t
    {
        kEventCursorValid = 0,
        kEventCursorResync = 1,
        kEventCursorNoneAhead = 2,
        kEventCursorPaused = 3,
    };
    // m_DirtyMask bits, collected by the component's update.
    static constexpr uint32_t kDirtyBindings = 1;
    static constexpr uint32_t kDirtySort = 2;
    // Weights at or below this take no part in blending.
    static constexpr float kMinBlendWeight = 0.0001f;
    // The weight a stopped state is sampled with once more: just above kMinBlendWeight.
    static constexpr float kFinalSampleWeight = 0.0001001f;

    AnimationState() { m_ClipNode.m_Owner = this; }
    ~AnimationState() { Cleanup(); }
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const char* name, AnimationClip* clip, int32_t wrapMode, bool isClone, double globalTime);
    void Cleanup();

    // Null when the scripting API has no AnimationState class.
    ScriptingObjectPtr GetOrCreateManagedWrapper();
    void ReleaseManagedWrapper();

    // The global time the legacy animation runs on: the time manager's
    // current time, 0 without one.
    static double CurrentGlobalTime();
    // The time brought into [start, stop] by the wrap mode.
    static float WrapTime(float start, float stop, int32_t wrapMode, float time);

    void SetWrapMode(int32_t mode);
    void SetEnabled(bool enabled);
    void SetTime(double time);
    void SetSpeed(float speed);
    // What a script's weight setter does: a running fade continues from it.
    void SetWeight(float weight) { m_Weight = weight; }
    void SetLayer(int32_t layer)
    {
        m_Layer = layer;
        m_DirtyMask |= kDirtySort;
    }
    void SetBlendMode(int32_t mode) { m_BlendMode = mode; }

    // Advances to the global time: time, wrap, events, fades. True when the
    // state stopped in this call.
    bool UpdateTime(Component& owner, double globalTime);
    bool UpdateFading(float globalStep);
    bool FadeStep(bool jumpToTarget, float step);
    void FadeTo(float target, float length, bool stopWhenFadedOut);
    void SetWeightImmediate(float weight, bool stopWhenFadedOut);
    void Stop();

    // Around the sample of a state that stopped in this update: sampled
    // where it stopped, with a weight the blend normalises to its share.
    void PrepareFinalSample();
    void RestoreAfterFinalSample();

    // Fires the events from the cursor up to end in one direction; false
    // when a handler moved the time (no more events in this advance).
    bool FireEvents(Component& owner, bool forward, float end, bool mirrored, float referenceTime, double baseTime);

    // Told by a clip that changed (clip given) or is being destroyed (null).
    static void OnLegacyClipChanged(AnimationClip* clip, IntrusiveList<AnimationState>& states);

    // The curve table: one slot per bound curve of the owning component.
    void** GetCurveTable() const { return m_CurveTable; }
    void SetOwnedCurveTable(void** table);
    void BorrowCurveTable(void** table);
    void ClearCurveTable();

    AnimationClip* GetClip() const { return m_Clip; }
    const EngineString& GetName() const { return m_Name; }
    const EngineString& GetParentName() const { return m_ParentName; }
    void SetParentName(const EngineString& name) { m_ParentName = name; }
    bool IsEnabled() const { return m_Enabled; }
    bool IsFading() const { return m_Fading; }
    bool IsClone() const { return m_IsClone; }
    bool IsPendingDestroy() const { return m_PendingDestroy; }
    void SetPendingDestroy() { m_PendingDestroy = true; }
    bool GetAutoCleanup() const { return m_AutoCleanup; }
    void SetAutoCleanup(bool cleanup) { m_AutoCleanup = cleanup; }
    bool HasEvents() const { return m_HasEvents; }
    EventCursor GetEventCursor() const { return m_EventCursor; }
    int32_t GetEventIndex() const { return m_EventIndex; }
    float GetWeight() const { return m_Weight; }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    float GetWrappedTime() const { return m_WrappedTime; }
    double GetTime() const { return m_Time; }
    float GetSpeed() const { return m_Speed; }
    int32_t GetLayer() const { return m_Layer; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    int32_t GetBlendMode() const { return m_BlendMode; }
    float GetStopTime() const { return m_StopTime; }
    float GetClipStart() const { return m_ClipStart; }
    float GetClipStop() const { return m_ClipStop; }
    float GetLength() const { return m_ClipStop; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    double GetLastGlobalTime() const { return m_LastGlobalTime; }
    uint32_t TakeDirtyMask()
    {
        const uint32_t mask = m_DirtyMask;
        m_DirtyMask = 0;
        return mask;
    }
    void ClearDirtyMask() { m_DirtyMask = 0; }
    // Enabled, with a clip and a weight that counts.
    bool ContributesToSample() const { return m_Clip != nullptr && m_Enabled && m_Weight > kMinBlendWeight; }

private:
    void RecomputeStopTime();
    void ReadClipRange();
    // Fires what the advance from t0 to t passed, per wrap mode; w0 is the
    // wrapped time before, w the new one.
    void FireEventsOfAdvance(Component& owner, double t0, double t, float w0, float w);
    // The half period of ping-pong play that time x lies in.
    int32_t HalfPeriod(double x) const;

    ScriptingGCHandle m_ManagedWrapper = 0;
    void** m_CurveTable = nullptr;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_TargetWeight = 0.0f;
    bool m_Fading = false;
    bool m_Enabled = false;
    bool m_StopWhenFadedOut = false;
    bool m_AutoCleanup = false;
    bool m_OwnsCurveTable = false;
    bool m_FadeOutStarted = false;
    bool m_PendingDestroy = false;
    bool m_HasEvents = false;
    bool m_IsClone = false;
    EventCursor m_EventCursor = kEventCursorResync;
    int32_t m_EventIndex = -1;
    uint32_t m_DirtyMask = 0;
    int32_t m_WrapMode = kWrapDefault;
    int32_t m_BlendMode = kBlend;
    float m_FadeSpeed = 0.0f;
    float m_StoppedWrappedTime = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_ClipStart = 0.0f;
    float m_ClipStop = 0.0f;
    AnimationClip* m_Clip = nullptr;
    IntrusiveListNode<AnimationState> m_ClipNode;
    EngineString m_Name;
    EngineString m_ParentName;
};
} // namespace Nuvra
