/*
 * Lets scripts drive the legacy animation component, its states and its clips through free
 * functions that take the managed object first. A call resolves that object to its native
 * counterpart, converts strings, enums and times, forwards to it and, where a state or clip comes
 * back, answers its managed wrapper. Components and clips are resolved as engine objects, states
 * through the record address in their wrapper. RegisterLegacyAnimationBindings ties the functions
 * to their managed names, so it has to run before scripts make these calls.
 */
#include "Runtime/Animation/Bindings/LegacyAnimationBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Animation/Animation.h"

namespace Nuvra
{
namespace
{
using ManagedAnimation = NuvraEngine::Animation;
using ManagedState = NuvraEngine::AnimationState;
using ManagedClip = NuvraEngine::AnimationClip;
using NuvraEngine::PlayMode;

Animation& ComponentOf(ManagedAnimation* self)
{
    return NativeReceiver<Animation>(self);
}

// A state is not an engine object: its wrapper holds the record's address,
// cleared when the record goes.
AnimationState& StateOf(ManagedState* self)
{
    // A null wrapper and a cleared handle both end up as null here, so the one check below covers
    // both.
    AnimationState* state = self != nullptr ? static_cast<AnimationState*>(self->m_NativeHandle) : nullptr;
    if (state == nullptr)
        RaiseNullReferenceException("GetRef");
    // Relies on the raise above not returning.
    return *state;
}

// Null stays null, which is how a script learns that a state does not exist; otherwise the state
// supplies its own wrapper, made on first use.
ManagedState* WrapperOf(AnimationState* state)
{
    return state != nullptr ? static_cast<ManagedState*>(state->GetOrCreateManagedWrapper()) : nullptr;
}

// --- AnimationClip ------------------------------------------------------------

float AnimationClip_get_length(ManagedClip* self)
{
    return NativeReceiver<AnimationClip>(self).GetLength();
}

// --- Animation ----------------------------------------------------------------

void Animation_INTERNAL_CALL_Sample(ManagedAnimation* self)
{
    ComponentOf(self).Sample();
}
bool Animation_get_isPlaying(ManagedAnimation* self)
{
    return ComponentOf(self).get_isPlaying();
}

bool Animation_IsPlaying(ManagedAnimation* self, System::String* name)
{
    // The receiver is resolved before the name is converted, so a destroyed component raises
    // whatever the name is. The other calls that take a name keep this order.
    Animation& animation = ComponentOf(self);
    return animation.IsPlaying(ToEngineString(name).c_str());
}

bool Animation_Play(ManagedAnimation* self, System::String* name, PlayMode mode)
{
    Animation& animation = ComponentOf(self);
    // Held in a local because both the lookup and Play need the text; the pointer from c_str() is
    // valid only as long as this string lives.
    const EngineString text = ToEngineString(name);
    // The component logs a name it lacks and answers true regardless; a
    // script asking whether the state played is told it did not.
    const bool found = animation.GetState(text.c_str()) != nullptr;
    // Called even when the lookup failed, so that the component still logs the missing name. The
    // mode crosses as its number, so the managed PlayMode values and the component's mode numbers
    // have to stay in step.
    animation.Play(text.c_str(), static_cast<int32_t>(mode));
    return found;
}

void Animation_CrossFade(ManagedAnimation* self, System::String* name, float fadeLength, PlayMode mode)
{
    Animation& animation = ComponentOf(self);
    animation.CrossFade(ToEngineString(name).c_str(), fadeLength, static_cast<int32_t>(mode));
}

void Animation_AddClip(ManagedAnimation* self, ManagedClip* clip, System::String* newName, int32_t firstFrame,
                       int32_t lastFrame, bool addLoopFrame)
{
    Animation& animation = ComponentOf(self);
    // The clip goes through the same check as the receiver, so a null or destroyed clip raises
    // here and AddClip gets a valid address.
    AnimationClip& source = NativeReceiver<AnimationClip>(clip);
    // The temporary string lives until the end of this statement, long enough for the call.
    animation.AddClip(&source, ToEngineString(newName).c_str(), firstFrame, lastFrame, addLoopFrame);
}

bool Animation_PlayDefaultAnimation(ManagedAnimation* self, PlayMode mode)
{
    return ComponentOf(self).PlayDefaultAnimation(static_cast<int32_t>(mode));
}

// An unknown name answers null to the script, whereas an index outside the range raises in
// Animation_GetStateAtIndex.
ManagedState* Animation_GetState(ManagedAnimation* self, System::String* name)
{
    Animation& animation = ComponentOf(self);
    return WrapperOf(animation.GetState(ToEngineString(name).c_str()));
}

ManagedState* Animation_GetStateAtIndex(ManagedAnimation* self, int32_t index)
{
    Animation& animation = ComponentOf(self);
    const int32_t count = animation.GetStateCount();
    // Valid indices run from 0 to count - 1: with three states, 3 and -1 both raise, and with no
    // states every index does.
    if (index < 0 || index >= count)
        RaiseNuvraException("Animation State out of bounds!");
    return WrapperOf(animation.GetStateAtIndex(index));
}

int32_t Animation_GetStateCount(ManagedAnimation* self)
{
    return ComponentOf(self).GetStateCount();
}

// --- AnimationState -----------------------------------------------------------

void AnimationState_set_enabled(ManagedState* self, bool value)
{
    StateOf(self).SetEnabled(value);
}
void AnimationState_set_weight(ManagedState* self, float value)
{
    StateOf(self).SetWeight(value);
}
float AnimationState_get_time(ManagedState* self)
{
    // The record's time is narrowed to the float the managed property has, so a very long running
    // time loses precision on the way out.
    return static_cast<float>(StateOf(self).GetTime());
}
void AnimationState_set_time(ManagedState* self, float value)
{
    StateOf(self).SetTime(value);
}

void AnimationState_set_normalizedTime(ManagedState* self, float value)
{
    AnimationState& state = StateOf(self);
    // Normalised time counts in lengths of the state: 0.5 on a state of 2 seconds sets 1 second,
    // and 1.5 sets 3 seconds, as nothing is clamped here. The product is formed in double, which
    // SetTime is given unrounded.
    state.SetTime(static_cast<double>(value) * static_cast<double>(state.GetLength()));
}

float AnimationState_get_speed(ManagedState* self)
{
    return StateOf(self).GetSpeed();
}
void AnimationState_set_speed(ManagedState* self, float value)
{
    StateOf(self).SetSpeed(value);
}
float AnimationState_get_length(ManagedState* self)
{
    return StateOf(self).GetLength();
}
void AnimationState_set_layer(ManagedState* self, int32_t value)
{
    StateOf(self).SetLayer(value);
}

ManagedClip* AnimationState_get_clip(ManagedState* self)
{
    // The wrapper is fetched or created for the state's clip, then cast without a run-time check,
    // which holds because GetClip yields an animation clip.
    return static_cast<ManagedClip*>(GetOrCreateScriptingWrapper(StateOf(self).GetClip()));
}

System::String* AnimationState_get_name(ManagedState* self)
{
    return Vorpex::NewString(StateOf(self).GetName().c_str());
}
} // namespace

void RegisterLegacyAnimationBindings()
{
    RegisterInternalCall("NuvraEngine.AnimationClip::get_length", &AnimationClip_get_length);

// Expands to two arguments, the managed name and the function: Play becomes
// "NuvraEngine.Animation::Play" and &Animation_Play. Renaming a function therefore changes the
// name it is registered under, which has to match the managed declaration.
#define NUVRA_ANIMATION_CALL(name) "NuvraEngine.Animation::" #name, &Animation_##name
    RegisterInternalCall(NUVRA_ANIMATION_CALL(INTERNAL_CALL_Sample));
    RegisterInternalCall(NUVRA_ANIMATION_CALL(get_isPlaying));
    RegisterInternalCall(NUVRA_ANIMATION_CALL(IsPlaying));
    RegisterInternalCall(NUVRA_ANIMATION_CALL(Play));
    RegisterInternalCall(NUVRA_ANIMATION_CALL(CrossFade));
    RegisterInternalCall(NUVRA_ANIMATION_CALL(AddClip));
    RegisterInternalCall(NUVRA_ANIMATION_CALL(PlayDefaultAnimation));
    RegisterInternalCall(NUVRA_ANIMATION_CALL(GetState));
    RegisterInternalCall(NUVRA_ANIMATION_CALL(GetStateAtIndex));
    RegisterInternalCall(NUVRA_ANIMATION_CALL(GetStateCount));
#undef NUVRA_ANIMATION_CALL

// The same pairing for states: get_time registers AnimationState_get_time under
// "NuvraEngine.AnimationState::get_time".
#define NUVRA_STATE_CALL(name) "NuvraEngine.AnimationState::" #name, &AnimationState_##name
    RegisterInternalCall(NUVRA_STATE_CALL(set_enabled));
    RegisterInternalCall(NUVRA_STATE_CALL(set_weight));
    RegisterInternalCall(NUVRA_STATE_CALL(get_time));
    RegisterInternalCall(NUVRA_STATE_CALL(set_time));
    RegisterInternalCall(NUVRA_STATE_CALL(set_normalizedTime));
    RegisterInternalCall(NUVRA_STATE_CALL(get_speed));
    RegisterInternalCall(NUVRA_STATE_CALL(set_speed));
    RegisterInternalCall(NUVRA_STATE_CALL(get_length));
    RegisterInternalCall(NUVRA_STATE_CALL(set_layer));
    RegisterInternalCall(NUVRA_STATE_CALL(get_clip));
    RegisterInternalCall(NUVRA_STATE_CALL(get_name));
#undef NUVRA_STATE_CALL
}
} // namespace Nuvra
