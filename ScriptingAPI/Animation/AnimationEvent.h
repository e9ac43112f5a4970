#pragma once
// What an animation event hands to a script function that takes the event
// itself, and the records it carries from the player that fired it:
//
//   void OnStep(AnimationEvent* event)                   // an event function
//   {
//       if (event->get_firedByAnimator())
//           float weight = event->get_animatorClipInfo().m_Weight;
//       AnimationState* state = event->get_animationState();   // legacy players only
//   }
//
// The engine allocates the event without running its constructor and
// writes fields m_Time to m_AnimatorClipInfo as one 100-byte block, so
// their order and widths are fixed (checked below).

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstddef>
#include <cstdint>

namespace NuvraEngine
{
// The animator layer's state when it fired the event; all zero otherwise.
struct AnimatorStateInfo
{
    VORPEX_VALUE_TYPE(AnimatorStateInfo)

    int32_t m_ShortNameHash;
    int32_t m_PathHash;
    int32_t m_FullPathHash;
    float m_NormalizedTime;
    float m_Length;
    float m_Speed;
    float m_SpeedMultiplier;
    int32_t m_TagHash;
    int32_t m_Loop;

    int32_t get_fullPathHash() const { return m_FullPathHash; }
    int32_t get_pathHash() const { return m_PathHash; }
    int32_t get_shortNameHash() const { return m_ShortNameHash; }
    float get_normalizedTime() const { return m_NormalizedTime; }
    float get_length() const { return m_Length; }
    float get_speed() const { return m_Speed; }
    float get_speedMultiplier() const { return m_SpeedMultiplier; }
    int32_t get_tagHash() const { return m_TagHash; }
    bool get_loop() const { return m_Loop != 0; }
    // The name's hash against the full path, the short name and the path.
    bool IsName(System::String* name) const;
    bool IsTag(System::String* tag) const;
};
VORPEX_MANAGED_NAME(AnimatorStateInfo, "NuvraEngine.AnimatorStateInfo")
static_assert(sizeof(AnimatorStateInfo) == 36, "a state info is 36 bytes");

// The clip that fired the event (0 when it no longer exists) and its weight.
struct AnimatorClipInfo
{
    VORPEX_VALUE_TYPE(AnimatorClipInfo)

    int32_t m_ClipInstanceId;
    float m_Weight;

    float get_weight() const { return m_Weight; }
};
VORPEX_MANAGED_NAME(AnimatorClipInfo, "NuvraEngine.AnimatorClipInfo")
static_assert(sizeof(AnimatorClipInfo) == 8, "a clip info is 8 bytes");

class AnimationEvent : public System::Object
{
    VORPEX_CLASS(AnimationEvent, System::Object)

    // Who fired the event (m_Source).
    static constexpr int32_t kNotFired = 0;
    static constexpr int32_t kFiredByLegacy = 1;
    static constexpr int32_t kFiredByAnimator = 2;

    void ManagedConstructor() override;

    System::String* get_data() const { return m_StringParameter; }
    void set_data(System::String* value) { m_StringParameter = value; }
    System::String* get_stringParameter() const { return m_StringParameter; }
    void set_stringParameter(System::String* value) { m_StringParameter = value; }
    float get_floatParameter() const { return m_FloatParameter; }
    void set_floatParameter(float value) { m_FloatParameter = value; }
    int32_t get_intParameter() const { return m_IntParameter; }
    void set_intParameter(int32_t value) { m_IntParameter = value; }
    Object* get_objectReferenceParameter() const { return m_ObjectReferenceParameter; }
    void set_objectReferenceParameter(Object* value) { m_ObjectReferenceParameter = value; }
    System::String* get_functionName() const { return m_FunctionName; }
    void set_functionName(System::String* value) { m_FunctionName = value; }
    float get_time() const { return m_Time; }
    void set_time(float value) { m_Time = value; }
    int32_t get_messageOptions() const { return m_MessageOptions; }
    void set_messageOptions(int32_t value) { m_MessageOptions = value; }
    bool get_firedByLegacyAnimation() const { return m_Source == kFiredByLegacy; }
    bool get_firedByAnimator() const { return m_Source == kFiredByAnimator; }
    // The three below log an error when another kind of player fired the
    // event, and return the stored value in any case.
    AnimationState* get_animationState();
    AnimatorStateInfo get_animatorStateInfo();
    AnimatorClipInfo get_animatorClipInfo();
    // The function name's hash combined with the bits of the time; a null
    // name raises NullReferenceException.
    int32_t GetHash();

    float m_Time;
    System::String* m_FunctionName;
    System::String* m_StringParameter;
    Object* m_ObjectReferenceParameter;
    float m_FloatParameter;
    int32_t m_IntParameter;
    int32_t m_MessageOptions;
    int32_t m_Source;
    AnimationState* m_StateSender;
    AnimatorStateInfo m_AnimatorStateInfo;
    AnimatorClipInfo m_AnimatorClipInfo;
};
VORPEX_MANAGED_NAME(AnimationEvent, "NuvraEngine.AnimationEvent")

// The engine's block: from m_Time to the end of m_AnimatorClipInfo. The
// class is not standard-layout (the managed root has virtual members), but
// single inheritance without virtual bases keeps offsetof well defined here.
constexpr size_t kAnimationEventBlockSize = 100;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(AnimationEvent, m_AnimatorClipInfo) + sizeof(AnimatorClipInfo) -
                      offsetof(AnimationEvent, m_Time) ==
                  kAnimationEventBlockSize,
              "the engine writes the event's fields as one 100-byte block");
#pragma GCC diagnostic pop

} // namespace NuvraEngine
