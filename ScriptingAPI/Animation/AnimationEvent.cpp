#include "ScriptingAPI/Animation/AnimationEvent.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Debug.h"

#include <cstring>

namespace NuvraEngine
{
namespace
{
void LogWrongSource(const char* text)
{
    Debug::LogError(Nuvra::Vorpex::NewString(text));
}
} // namespace

void AnimationEvent::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    m_Time = 0.0f;
    m_FunctionName = Nuvra::Vorpex::NewString("");
    m_StringParameter = Nuvra::Vorpex::NewString("");
    m_ObjectReferenceParameter = nullptr;
    m_FloatParameter = 0.0f;
    m_IntParameter = 0;
    m_MessageOptions = 0;
    m_Source = kNotFired;
    m_StateSender = nullptr;
    m_AnimatorStateInfo = AnimatorStateInfo{};
    m_AnimatorClipInfo = AnimatorClipInfo{};
}

AnimationState* AnimationEvent::get_animationState()
{
    if (m_Source != kFiredByLegacy)
        LogWrongSource("AnimationEvent.animationState is only set for events fired by a legacy Animation component.");
    return m_StateSender;
}

AnimatorStateInfo AnimationEvent::get_animatorStateInfo()
{
    if (m_Source != kFiredByAnimator)
        LogWrongSource("AnimationEvent.animatorStateInfo is only set for events fired by an Animator.");
    return m_AnimatorStateInfo;
}

AnimatorClipInfo AnimationEvent::get_animatorClipInfo()
{
    if (m_Source != kFiredByAnimator)
        LogWrongSource("AnimationEvent.animatorClipInfo is only set for events fired by an Animator.");
    return m_AnimatorClipInfo;
}

int32_t AnimationEvent::GetHash()
{
    if (m_FunctionName == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    const uint32_t h = static_cast<uint32_t>(Nuvra::Vorpex::StringHashCode(m_FunctionName));
    uint32_t t = 0;
    std::memcpy(&t, &m_Time, sizeof(t));
    // h * 33 + t, wrapping in 32 bits.
    return static_cast<int32_t>(h + (h << 5) + t);
}

VORPEX_BEGIN_VALUE_TYPE(AnimatorStateInfo, "NuvraEngine", "AnimatorStateInfo", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_ShortNameHash, kFieldPrivate)
    VORPEX_FIELD(m_PathHash, kFieldPrivate)
    VORPEX_FIELD(m_FullPathHash, kFieldPrivate)
    VORPEX_FIELD(m_NormalizedTime, kFieldPrivate)
    VORPEX_FIELD(m_Length, kFieldPrivate)
    VORPEX_FIELD(m_Speed, kFieldPrivate)
    VORPEX_FIELD(m_SpeedMultiplier, kFieldPrivate)
    VORPEX_FIELD(m_TagHash, kFieldPrivate)
    VORPEX_FIELD(m_Loop, kFieldPrivate)
    VORPEX_METHOD(get_fullPathHash)
    VORPEX_METHOD(get_pathHash)
    VORPEX_METHOD(get_shortNameHash)
    VORPEX_METHOD(get_normalizedTime)
    VORPEX_METHOD(get_length)
    VORPEX_METHOD(get_speed)
    VORPEX_METHOD(get_speedMultiplier)
    VORPEX_METHOD(get_tagHash)
    VORPEX_METHOD(get_loop)
    VORPEX_METHOD(IsName)
    VORPEX_METHOD(IsTag)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(AnimatorClipInfo, "NuvraEngine", "AnimatorClipInfo", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_ClipInstanceId, kFieldPrivate)
    VORPEX_FIELD(m_Weight, kFieldPrivate)
    VORPEX_METHOD(get_weight)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AnimationEvent, "NuvraEngine", "AnimationEvent", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Time, kFieldPrivate)
    VORPEX_FIELD(m_FunctionName, kFieldPrivate)
    VORPEX_FIELD(m_StringParameter, kFieldPrivate)
    VORPEX_FIELD(m_ObjectReferenceParameter, kFieldPrivate)
    VORPEX_FIELD(m_FloatParameter, kFieldPrivate)
    VORPEX_FIELD(m_IntParameter, kFieldPrivate)
    VORPEX_FIELD(m_MessageOptions, kFieldPrivate)
    VORPEX_FIELD(m_Source, kFieldPrivate)
    VORPEX_FIELD(m_StateSender, kFieldPrivate)
    VORPEX_FIELD(m_AnimatorStateInfo, kFieldPrivate)
    VORPEX_FIELD(m_AnimatorClipInfo, kFieldPrivate)
    VORPEX_METHOD(get_data)
    VORPEX_METHOD(set_data)
    VORPEX_METHOD(get_stringParameter)
    VORPEX_METHOD(set_stringParameter)
    VORPEX_METHOD(get_floatParameter)
    VORPEX_METHOD(set_floatParameter)
    VORPEX_METHOD(get_intParameter)
    VORPEX_METHOD(set_intParameter)
    VORPEX_METHOD(get_objectReferenceParameter)
    VORPEX_METHOD(set_objectReferenceParameter)
    VORPEX_METHOD(get_functionName)
    VORPEX_METHOD(set_functionName)
    VORPEX_METHOD(get_time)
    VORPEX_METHOD(set_time)
    VORPEX_METHOD(get_messageOptions)
    VORPEX_METHOD(set_messageOptions)
    VORPEX_METHOD(get_firedByLegacyAnimation)
    VORPEX_METHOD(get_firedByAnimator)
    VORPEX_METHOD(get_animationState)
    VORPEX_METHOD(get_animatorStateInfo)
    VORPEX_METHOD(get_animatorClipInfo)
    VORPEX_METHOD(GetHash)
VORPEX_END_CLASS()

} // namespace NuvraEngine
