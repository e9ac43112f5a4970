#include "ScriptingAPI/Animation/Animation.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;
} // namespace

#define NUVRA_STATE_CALL(Name, Signature, ...)                                                                  \
    InstanceInternalCall<"NuvraEngine.AnimationState::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)

void AnimationState::set_enabled(bool value) { NUVRA_STATE_CALL(set_enabled, void(AnimationState*, bool), value); }
void AnimationState::set_weight(float value) { NUVRA_STATE_CALL(set_weight, void(AnimationState*, float), value); }
float AnimationState::get_time() { return NUVRA_STATE_CALL(get_time, float(AnimationState*)); }
void AnimationState::set_time(float value) { NUVRA_STATE_CALL(set_time, void(AnimationState*, float), value); }
void AnimationState::set_normalizedTime(float value)
{
    NUVRA_STATE_CALL(set_normalizedTime, void(AnimationState*, float), value);
}
float AnimationState::get_speed() { return NUVRA_STATE_CALL(get_speed, float(AnimationState*)); }
void AnimationState::set_speed(float value) { NUVRA_STATE_CALL(set_speed, void(AnimationState*, float), value); }
float AnimationState::get_length() { return NUVRA_STATE_CALL(get_length, float(AnimationState*)); }
void AnimationState::set_layer(int32_t value) { NUVRA_STATE_CALL(set_layer, void(AnimationState*, int32_t), value); }
AnimationClip* AnimationState::get_clip() { return NUVRA_STATE_CALL(get_clip, AnimationClip*(AnimationState*)); }
System::String* AnimationState::get_name() { return NUVRA_STATE_CALL(get_name, System::String*(AnimationState*)); }

#undef NUVRA_STATE_CALL

float AnimationClip::get_length()
{
    return InstanceInternalCall<"NuvraEngine.AnimationClip::get_length", float(AnimationClip*)>::Invoke(this);
}

#define NUVRA_ANIMATION_CALL(Name, Signature, ...)                                                              \
    InstanceInternalCall<"NuvraEngine.Animation::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)

void Animation::INTERNAL_CALL_Sample(Animation* self)
{
    InternalCall<"NuvraEngine.Animation::INTERNAL_CALL_Sample", void(Animation*)>::Invoke(self);
}
bool Animation::get_isPlaying() { return NUVRA_ANIMATION_CALL(get_isPlaying, bool(Animation*)); }
bool Animation::IsPlaying(System::String* name)
{
    return NUVRA_ANIMATION_CALL(IsPlaying, bool(Animation*, System::String*), name);
}
bool Animation::Play(System::String* name, PlayMode mode)
{
    return NUVRA_ANIMATION_CALL(Play, bool(Animation*, System::String*, PlayMode), name, mode);
}
void Animation::CrossFade(System::String* name, float fadeLength, PlayMode mode)
{
    NUVRA_ANIMATION_CALL(CrossFade, void(Animation*, System::String*, float, PlayMode), name, fadeLength, mode);
}
void Animation::AddClip(AnimationClip* clip, System::String* newName, int32_t firstFrame, int32_t lastFrame,
                        bool addLoopFrame)
{
    NUVRA_ANIMATION_CALL(AddClip, void(Animation*, AnimationClip*, System::String*, int32_t, int32_t, bool), clip,
                         newName, firstFrame, lastFrame, addLoopFrame);
}
bool Animation::PlayDefaultAnimation(PlayMode mode)
{
    return NUVRA_ANIMATION_CALL(PlayDefaultAnimation, bool(Animation*, PlayMode), mode);
}
AnimationState* Animation::GetState(System::String* name)
{
    return NUVRA_ANIMATION_CALL(GetState, AnimationState*(Animation*, System::String*), name);
}
AnimationState* Animation::GetStateAtIndex(int32_t index)
{
    return NUVRA_ANIMATION_CALL(GetStateAtIndex, AnimationState*(Animation*, int32_t), index);
}
int32_t Animation::GetStateCount() { return NUVRA_ANIMATION_CALL(GetStateCount, int32_t(Animation*)); }

#undef NUVRA_ANIMATION_CALL

Animation::Enumerator* Animation::GetEnumerator()
{
    Enumerator* enumerator = Nuvra::Vorpex::New<Enumerator>();
    enumerator->Construct(this);
    return enumerator;
}

void Animation::Enumerator::Construct(Animation* outer)
{
    m_Outer = outer;
    m_CurrentIndex = -1;
}

System::Object* Animation::Enumerator::get_Current()
{
    return m_Outer->GetStateAtIndex(m_CurrentIndex);
}

bool Animation::Enumerator::MoveNext()
{
    const int32_t count = m_Outer->GetStateCount();
    ++m_CurrentIndex;
    return m_CurrentIndex < count;
}

VORPEX_BEGIN_CLASS(AnimationState, "NuvraEngine", "AnimationState", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(set_enabled)
    VORPEX_METHOD(set_weight)
    VORPEX_METHOD(get_time)
    VORPEX_METHOD(set_time)
    VORPEX_METHOD(set_normalizedTime)
    VORPEX_METHOD(get_speed)
    VORPEX_METHOD(set_speed)
    VORPEX_METHOD(get_length)
    VORPEX_METHOD(set_layer)
    VORPEX_METHOD(get_clip)
    VORPEX_METHOD(get_name)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AnimationClip, "NuvraEngine", "AnimationClip", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_length)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Animation, "NuvraEngine", "Animation", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Sample)
    VORPEX_METHOD(get_Item)
    VORPEX_METHOD(get_isPlaying)
    VORPEX_METHOD(IsPlaying)
    VORPEX_METHOD_EX("Play", static_cast<bool (Animation::*)()>(&Self::Play), kMethodPublic)
    VORPEX_METHOD_EX("Play", static_cast<bool (Animation::*)(PlayMode)>(&Self::Play), kMethodPublic)
    VORPEX_METHOD_EX("Play", static_cast<bool (Animation::*)(System::String*)>(&Self::Play), kMethodPublic)
    VORPEX_METHOD_EX("Play", static_cast<bool (Animation::*)(System::String*, PlayMode)>(&Self::Play),
                     kMethodPublic)
    VORPEX_METHOD_EX("CrossFade", static_cast<void (Animation::*)(System::String*)>(&Self::CrossFade),
                     kMethodPublic)
    VORPEX_METHOD_EX("CrossFade",
                     static_cast<void (Animation::*)(System::String*, float, PlayMode)>(&Self::CrossFade),
                     kMethodPublic)
    VORPEX_METHOD_EX("AddClip", static_cast<void (Animation::*)(AnimationClip*, System::String*)>(&Self::AddClip),
                     kMethodPublic)
    VORPEX_METHOD_EX("AddClip",
                     static_cast<void (Animation::*)(AnimationClip*, System::String*, int32_t, int32_t)>(
                         &Self::AddClip),
                     kMethodPublic)
    VORPEX_METHOD_EX("AddClip",
                     static_cast<void (Animation::*)(AnimationClip*, System::String*, int32_t, int32_t, bool)>(
                         &Self::AddClip),
                     kMethodPublic)
    VORPEX_METHOD(GetState)
    VORPEX_METHOD(GetStateAtIndex)
    VORPEX_METHOD(GetStateCount)
    VORPEX_METHOD(GetEnumerator)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Animation::Enumerator, "NuvraEngine", "Enumerator", kEngineImageName, 0)
    VORPEX_FIELD(m_Outer, kFieldPrivate)
    VORPEX_FIELD(m_CurrentIndex, kFieldPrivate)
    VORPEX_IMPLEMENTS(System::Collections::IEnumerator)
    VORPEX_DECLARED_IN(Animation)
    VORPEX_METHOD(Reset)
VORPEX_END_CLASS()
} // namespace NuvraEngine
