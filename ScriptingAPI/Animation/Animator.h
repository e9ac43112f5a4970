#pragma once
// NuvraEngine.Animator: the state-machine animator as scripts drive it:
// parameters by name, states by name or hash, layer weights, speed and a
// manual update. Names travel as the animator's CRC-32 hash; the engine
// reports a parameter that is missing, of another type or driven by a
// curve in the log with its name.
//
//   Animator* animator = GetComponent<Animator>();
//   animator->SetBool(NewString("Grounded"), true);
//   animator->PlayByName(NewString("Idle"));           // every frame: keeps playing, no restart
//   if (animator->GetCurrentAnimatorStateInfo(0).IsName(NewString("Base.Idle"))) ...
//
// Also the records it reports (transition info) and the humanoid bone
// records. A destroyed animator raises NullReferenceException with an
// empty message.

#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator : public Behaviour
{
    VORPEX_CLASS(Animator, Behaviour)

    bool GetBool(System::String* name) { return GetBoolString(name); }
    void SetBool(System::String* name, bool value) { SetBoolString(name, value); }
    void SetInteger(System::String* name, int32_t value) { SetIntegerString(name, value); }
    void SetTrigger(System::String* name) { SetTriggerString(name); }
    // Layer -1: the layer holding the state; without a time the state
    // starts from the beginning unless its layer is in it already.
    void PlayByName(System::String* stateName);
    void PlayByName(System::String* stateName, int32_t layer);
    void PlayByName(System::String* stateName, int32_t layer, float normalizedTime);

    // Internal calls.
    bool GetBoolString(System::String* name);
    void SetBoolString(System::String* name, bool value);
    void SetIntegerString(System::String* name, int32_t value);
    void SetTriggerString(System::String* name);
    void set_applyRootMotion(bool value);
    void SetLayerWeight(int32_t layerIndex, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layerIndex);
    float get_speed();
    void set_speed(float value);
    void Play(int32_t stateNameHash, int32_t layer, float normalizedTime);
    // 0 for null and the empty text.
    static int32_t StringToHash(System::String* name);
    void Update(float deltaTime);
};
VORPEX_MANAGED_NAME(Animator, "NuvraEngine.Animator")

// A transition in progress: m_AnyState is one byte here (a four-byte
// integer natively); m_TransitionType bit 1 marks a transition to an entry
// node, bit 2 one to an exit node.
struct AnimatorTransitionInfo
{
    VORPEX_VALUE_TYPE(AnimatorTransitionInfo)

    static constexpr int32_t kToEntryNode = 1 << 1;
    static constexpr int32_t kToExitNode = 1 << 2;

    int32_t m_FullPathHash;
    int32_t m_UserNameHash;
    int32_t m_NameHash;
    float m_NormalizedTime;
    bool m_AnyState;
    int32_t m_TransitionType;

    bool IsName(System::String* name) const;
    bool IsUserName(System::String* name) const;
    int32_t get_fullPathHash() const { return m_FullPathHash; }
    int32_t get_nameHash() const { return m_NameHash; }
    int32_t get_userNameHash() const { return m_UserNameHash; }
    float get_normalizedTime() const { return m_NormalizedTime; }
    bool get_anyState() const { return m_AnyState; }
    bool get_isEntry() const { return (m_TransitionType & kToEntryNode) != 0; }
    bool get_isExit() const { return (m_TransitionType & kToExitNode) != 0; }
};
VORPEX_MANAGED_NAME(AnimatorTransitionInfo, "NuvraEngine.AnimatorTransitionInfo")
static_assert(sizeof(AnimatorTransitionInfo) == 24, "a transition info is 24 bytes");

struct HumanLimit
{
    VORPEX_VALUE_TYPE(HumanLimit)

    Vector3 m_Min;
    Vector3 m_Max;
    Vector3 m_Center;
    float m_AxisLength;
    int32_t m_UseDefaultValues;
};
VORPEX_MANAGED_NAME(HumanLimit, "NuvraEngine.HumanLimit")
static_assert(sizeof(HumanLimit) == 44, "a human limit is 44 bytes");

struct HumanBone
{
    VORPEX_VALUE_TYPE(HumanBone)

    System::String* get_boneName() const { return m_BoneName; }
    void set_boneName(System::String* value) { m_BoneName = value; }
    System::String* get_humanName() const { return m_HumanName; }
    void set_humanName(System::String* value) { m_HumanName = value; }

    System::String* m_BoneName;
    System::String* m_HumanName;
    HumanLimit m_Limit;
};
VORPEX_MANAGED_NAME(HumanBone, "NuvraEngine.HumanBone")

struct SkeletonBone
{
    VORPEX_VALUE_TYPE(SkeletonBone)

    System::String* m_Name;
    Vector3 m_Position;
    Quaternion m_Rotation;
    Vector3 m_Scale;
    int32_t m_TransformModified;
};
VORPEX_MANAGED_NAME(SkeletonBone, "NuvraEngine.SkeletonBone")
} // namespace NuvraEngine
