#pragma once
// NuvraEngine.Animation: the legacy animation component as scripts see it.
// It plays, cross-fades, samples and enumerates its named states; the
// playback is the engine's. AnimationClip exposes only its length here.
//
//   Animation* animation = GetComponent<Animation>();
//   animation->CrossFade(NewString("Run"));            // 0.3 seconds, stopping the layer's others
//   for (Animation::Enumerator* states = animation->GetEnumerator(); states->MoveNext();)
//       AnimationState* state = states->get_Current();
//
// A destroyed component or clip raises NullReferenceException with an
// empty message.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Component.h"

#include <climits>
#include <cstdint>

namespace NuvraEngine
{
// Passed through to the engine: 0 stops the other states of the layer,
// 4 those of every layer.
enum class PlayMode : int32_t
{
    StopSameLayer = 0,
    StopAll = 4,
};
VORPEX_ENUM(PlayMode, "NuvraEngine", "PlayMode", kEngineImageName)
VORPEX_MANAGED_NAME(PlayMode, "NuvraEngine.PlayMode")

class AnimationClip : public Object
{
    VORPEX_CLASS(AnimationClip, NuvraEngine::Object)

    // Internal call: seconds.
    float get_length();
};
VORPEX_MANAGED_NAME(AnimationClip, "NuvraEngine.AnimationClip")

class Animation : public Behaviour
{
    VORPEX_CLASS(Animation, Behaviour)

    // Walks the states by index, asking the component for the count at
    // every step: states added or removed meanwhile do not invalidate it.
    class Enumerator : public System::Object, public System::Collections::IEnumerator
    {
        VORPEX_CLASS(Enumerator, System::Object)

        void Construct(Animation* outer);
        // Raises NuvraException before the first MoveNext and after the last state.
        System::Object* get_Current() override;
        bool MoveNext() override;
        void Reset() { m_CurrentIndex = -1; }

        Animation* m_Outer;
        int32_t m_CurrentIndex;
    };

    void Sample() { INTERNAL_CALL_Sample(this); }
    AnimationState* get_Item(System::String* name) { return GetState(name); }
    bool Play() { return PlayDefaultAnimation(PlayMode::StopSameLayer); }
    bool Play(PlayMode mode) { return PlayDefaultAnimation(mode); }
    bool Play(System::String* name) { return Play(name, PlayMode::StopSameLayer); }
    void CrossFade(System::String* name) { CrossFade(name, 0.3f, PlayMode::StopSameLayer); }
    // The extreme frame numbers stand for the whole clip.
    void AddClip(AnimationClip* clip, System::String* newName)
    {
        AddClip(clip, newName, INT32_MIN, INT32_MAX, false);
    }
    void AddClip(AnimationClip* clip, System::String* newName, int32_t firstFrame, int32_t lastFrame)
    {
        AddClip(clip, newName, firstFrame, lastFrame, false);
    }
    Enumerator* GetEnumerator();

    // Internal calls.
    static void INTERNAL_CALL_Sample(Animation* self);
    bool get_isPlaying();
    bool IsPlaying(System::String* name);
    // False when no state has the name.
    bool Play(System::String* name, PlayMode mode);
    void CrossFade(System::String* name, float fadeLength, PlayMode mode);
    void AddClip(AnimationClip* clip, System::String* newName, int32_t firstFrame, int32_t lastFrame,
                 bool addLoopFrame);
    bool PlayDefaultAnimation(PlayMode mode);
    // Null when no state has the name.
    AnimationState* GetState(System::String* name);
    // Raises NuvraException "Animation State out of bounds!" outside 0..count-1.
    AnimationState* GetStateAtIndex(int32_t index);
    int32_t GetStateCount();
};
VORPEX_MANAGED_NAME(Animation, "NuvraEngine.Animation")
VORPEX_MANAGED_NAME(Animation::Enumerator, "NuvraEngine.Animation/Enumerator")
} // namespace NuvraEngine
