/*
 * Carries script calls on an animator to the engine as internal calls keyed by name, and registers
 * the animator and its records with the script runtime. State names go through StringToHash before
 * Play, while parameter names are handed over as strings. The record queries hash the given name
 * the same way and compare it with hashes stored in the record, without asking an animator. In the
 * class tables at the end, an overloaded method needs a cast to its exact signature.
 */
#include "ScriptingAPI/Animation/Animator.h"

#include "Platform/Vorpex/InternalCallSlot.h"

#include <limits>

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// Starts the state from its beginning unless its layer is in it already.
constexpr float kFromTheStart = -std::numeric_limits<float>::infinity();
// Layer indexes count from 0, so -1 cannot be mistaken for a real layer.
constexpr int32_t kLayerHoldingTheState = -1;
} // namespace

// The call's key is built from the method name: get_speed gives "NuvraEngine.Animator::get_speed",
// so another Name reaches another engine call. The object is passed first, which is why each
// Signature begins with Animator*. __VA_OPT__ drops the comma when a call such as get_speed has no
// further arguments, and the parentheses of a Signature keep its commas from splitting the macro
// argument.
#define NUVRA_ANIMATOR_CALL(Name, Signature, ...)                                                               \
    InstanceInternalCall<"NuvraEngine.Animator::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)

void Animator::PlayByName(System::String* stateName)
{
    // Negative infinity differs from every finite time a caller can pass, so an explicit time of 0
    // still reaches Play as a request of its own.
    Play(StringToHash(stateName), kLayerHoldingTheState, kFromTheStart);
}
void Animator::PlayByName(System::String* stateName, int32_t layer)
{
    Play(StringToHash(stateName), layer, kFromTheStart);
}
void Animator::PlayByName(System::String* stateName, int32_t layer, float normalizedTime)
{
    // Layer and time go through as given; neither is range-checked here.
    Play(StringToHash(stateName), layer, normalizedTime);
}

// GetBool forwards here, and the class table registers GetBool, not this name. SetBool, SetInteger
// and SetTrigger are paired with their String forms in the same way.
bool Animator::GetBoolString(System::String* name)
{
    return NUVRA_ANIMATOR_CALL(GetBoolString, bool(Animator*, System::String*), name);
}
void Animator::SetBoolString(System::String* name, bool value)
{
    NUVRA_ANIMATOR_CALL(SetBoolString, void(Animator*, System::String*, bool), name, value);
}
void Animator::SetIntegerString(System::String* name, int32_t value)
{
    NUVRA_ANIMATOR_CALL(SetIntegerString, void(Animator*, System::String*, int32_t), name, value);
}
void Animator::SetTriggerString(System::String* name)
{
    NUVRA_ANIMATOR_CALL(SetTriggerString, void(Animator*, System::String*), name);
}
void Animator::set_applyRootMotion(bool value) { NUVRA_ANIMATOR_CALL(set_applyRootMotion, void(Animator*, bool), value); }
void Animator::SetLayerWeight(int32_t layerIndex, float weight)
{
    NUVRA_ANIMATOR_CALL(SetLayerWeight, void(Animator*, int32_t, float), layerIndex, weight);
}
// The record comes back by value: it is a snapshot, and later changes of state show only in a new
// call.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layerIndex)
{
    return NUVRA_ANIMATOR_CALL(GetCurrentAnimatorStateInfo, AnimatorStateInfo(Animator*, int32_t), layerIndex);
}
float Animator::get_speed() { return NUVRA_ANIMATOR_CALL(get_speed, float(Animator*)); }
void Animator::set_speed(float value) { NUVRA_ANIMATOR_CALL(set_speed, void(Animator*, float), value); }
void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    NUVRA_ANIMATOR_CALL(Play, void(Animator*, int32_t, int32_t, float), stateNameHash, layer, normalizedTime);
}
// Static, so no object is passed and the plain InternalCall is used. That lets the records below
// hash a name without holding an animator.
int32_t Animator::StringToHash(System::String* name)
{
    return InternalCall<"NuvraEngine.Animator::StringToHash", int32_t(System::String*)>::Invoke(name);
}
void Animator::Update(float deltaTime) { NUVRA_ANIMATOR_CALL(Update, void(Animator*, float), deltaTime); }

#undef NUVRA_ANIMATOR_CALL

bool AnimatorStateInfo::IsName(System::String* name) const
{
    const int32_t hash = Animator::StringToHash(name);
    // A name matches in any of the three spellings whose hashes the record keeps. Only hashes are
    // compared, so two names with the same 32-bit hash cannot be told apart.
    return hash == m_FullPathHash || hash == m_ShortNameHash || hash == m_PathHash;
}

bool AnimatorStateInfo::IsTag(System::String* tag) const
{
    // StringToHash is declared to give 0 for null, so a null tag matches a record whose m_TagHash
    // is 0.
    return Animator::StringToHash(tag) == m_TagHash;
}

bool AnimatorTransitionInfo::IsName(System::String* name) const
{
    // The user name is left out here; a transition known by that name is found with IsUserName.
    return Animator::StringToHash(name) == m_NameHash || Animator::StringToHash(name) == m_FullPathHash;
}

bool AnimatorTransitionInfo::IsUserName(System::String* name) const
{
    return Animator::StringToHash(name) == m_UserNameHash;
}

VORPEX_BEGIN_CLASS(Animator, "NuvraEngine", "Animator", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(GetBool)
    VORPEX_METHOD(SetBool)
    VORPEX_METHOD(SetInteger)
    VORPEX_METHOD(SetTrigger)
    VORPEX_METHOD_EX("PlayByName", static_cast<void (Animator::*)(System::String*)>(&Self::PlayByName),
                     kMethodPublic)
    VORPEX_METHOD_EX("PlayByName", static_cast<void (Animator::*)(System::String*, int32_t)>(&Self::PlayByName),
                     kMethodPublic)
    VORPEX_METHOD_EX("PlayByName",
                     static_cast<void (Animator::*)(System::String*, int32_t, float)>(&Self::PlayByName),
                     kMethodPublic)
    VORPEX_METHOD_EX("Play", static_cast<void (Animator::*)(int32_t, int32_t, float)>(&Self::Play), kMethodPublic)
    VORPEX_METHOD(set_applyRootMotion)
    VORPEX_METHOD(SetLayerWeight)
    VORPEX_METHOD(GetCurrentAnimatorStateInfo)
    VORPEX_METHOD(get_speed)
    VORPEX_METHOD(set_speed)
    VORPEX_METHOD(StringToHash)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(AnimatorTransitionInfo, "NuvraEngine", "AnimatorTransitionInfo", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_FullPathHash, kFieldPrivate)
    VORPEX_FIELD(m_UserNameHash, kFieldPrivate)
    VORPEX_FIELD(m_NameHash, kFieldPrivate)
    VORPEX_FIELD(m_NormalizedTime, kFieldPrivate)
    VORPEX_FIELD(m_AnyState, kFieldPrivate)
    VORPEX_FIELD(m_TransitionType, kFieldPrivate)
    VORPEX_METHOD(IsName)
    VORPEX_METHOD(IsUserName)
    VORPEX_METHOD(get_fullPathHash)
    VORPEX_METHOD(get_nameHash)
    VORPEX_METHOD(get_userNameHash)
    VORPEX_METHOD(get_normalizedTime)
    VORPEX_METHOD(get_anyState)
    VORPEX_METHOD(get_isEntry)
    VORPEX_METHOD(get_isExit)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(HumanLimit, "NuvraEngine", "HumanLimit", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Min, kFieldPrivate)
    VORPEX_FIELD(m_Max, kFieldPrivate)
    VORPEX_FIELD(m_Center, kFieldPrivate)
    VORPEX_FIELD(m_AxisLength, kFieldPrivate)
    VORPEX_FIELD(m_UseDefaultValues, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(HumanBone, "NuvraEngine", "HumanBone", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_BoneName, kFieldPrivate)
    VORPEX_FIELD(m_HumanName, kFieldPrivate)
    VORPEX_FIELD(m_Limit, kFieldPublic)
    VORPEX_METHOD(get_boneName)
    VORPEX_METHOD(set_boneName)
    VORPEX_METHOD(get_humanName)
    VORPEX_METHOD(set_humanName)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(SkeletonBone, "NuvraEngine", "SkeletonBone", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Name, kFieldPublic)
    VORPEX_FIELD(m_Position, kFieldPublic)
    VORPEX_FIELD(m_Rotation, kFieldPublic)
    VORPEX_FIELD(m_Scale, kFieldPublic)
    VORPEX_FIELD(m_TransformModified, kFieldPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
