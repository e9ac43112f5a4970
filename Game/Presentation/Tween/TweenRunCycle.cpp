// The run cycle: from the start of a pass through its frames to its end,
// with the callbacks, the conflicts between tweens of one object, the
// repetitions and the removal of a finished tween.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ManagedArrayList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstring>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using namespace TweenArgRead;

bool SameText(System::String* a, System::String* b)
{
    return Nuvra::Vorpex::ValueEquals(a, b);
}

// The receiver and parameter entries of a callback key.
struct CallbackEntries
{
    const char* m_Target;
    const char* m_Params;
};

// The key is compared by its characters, not by its address. Any key other than the start and
// update ones gets the completion entries, so a new kind of callback needs its own branch here.
CallbackEntries EntriesOf(const char* key)
{
    const std::string text(key);
    if (text == TweenArgKey::OnStart)
        return {TweenArgKey::OnStartTarget, TweenArgKey::OnStartParams};
    if (text == TweenArgKey::OnUpdate)
        return {TweenArgKey::OnUpdateTarget, TweenArgKey::UpdateParams};
    return {TweenArgKey::OnCompleteTarget, TweenArgKey::OnCompleteParams};
}
} // namespace

// Conflicts are resolved and targets built on the first pass only; a repeated pass reuses the
// targets it has. The start message goes out first, so it is sent even if this tween then gives
// way to an equal one. isRunning is set last, because ResolveConflicts looks only at running
// tweens and this one must not meet itself.
void TweenEngine::BeginTween()
{
    InvokeCallback(TweenArgKey::OnStart);
    if (!isRestarting)
    {
        ResolveConflicts();
        BuildTargets();
    }
    // Placed outside the first-pass block, so a repeating sound tween plays its clip again on each
    // pass.
    if (Nuvra::Vorpex::TextEquals(kind, TweenKind::OneShotSound) && audioSource != nullptr)
        audioSource->PlayOneShot(audioSource->get_clip(), 1.0f);
    isRunning = true;
}

// Looks for a running tween of the same kind on this object. A different variant ends the search
// and both go on. With the same variant, any difference in the entries discards the older tween,
// so a move to a new position replaces the move under way. If the entries are equal, this tween is
// discarded instead.
void TweenEngine::ResolveConflicts()
{
    System::ArrayOf<TweenEngine*>* components = get_gameObject()->GetComponents<TweenEngine>();
    for (int32_t c = 0; c < components->GetLength(); ++c)
    {
        TweenEngine* other = (*components)[c];
        if (Nuvra::Vorpex::TextEquals(other->kind, TweenKind::Value))
            return;
        if (!other->isRunning || !SameText(other->kind, kind))
            continue;
        if (!SameText(other->variant, variant))
            return;
        Hashtable* theirs = other->arguments;
        if (theirs->get_Count() != arguments->get_Count())
        {
            other->Discard();
            return;
        }
        // The counts are equal at this point, so finding each of our keys in the other table
        // proves that both have the same keys. The id must be present, but its value is not
        // compared, because generated ids differ between two otherwise equal requests.
        bool same = true;
        for (int32_t i = 0; i < arguments->get_Count() && same; ++i)
        {
            System::Object* key = arguments->KeyAt(i);
            if (!theirs->ContainsKey(key))
                same = false;
            else if (!Nuvra::Vorpex::TextEquals(Text(key), TweenArgKey::Id) &&
                     !Nuvra::Vorpex::ValueEquals(arguments->ValueAt(i), theirs->get_Item(key)))
                same = false;
        }
        if (!same)
        {
            other->Discard();
            return;
        }
        // The running tween already does what this one asks: this one goes.
        Discard();
    }
}

// The step comes before the message because a value step writes the parameters that the update
// message carries. Progress advances last, so a pass shows its starting state on its first frame.
void TweenEngine::StepTween()
{
    // Null when no row fits the kind and variant or when the builder has unbound the step;
    // callbacks and timing still run.
    if (applyStep != nullptr)
        (this->*applyStep)();
    InvokeCallback(TweenArgKey::OnUpdate);
    AdvanceProgress();
}

// With a duration of 2 and 0.5 elapsed, progress is 0.25 forward and 0.75 reversed. The result is
// not clamped and can pass 1 or fall below 0 on the last frame; FinishTween brings it back to the
// exact end.
void TweenEngine::AdvanceProgress()
{
    // The real-time clock is read only by the tweens that run on it.
    const float now = useRealTime ? NuvraEngine::Time::get_realtimeSinceStartup() : lastRealTime;
    elapsed += useRealTime ? now - lastRealTime : NuvraEngine::Time::get_deltaTime();
    if (duration == 0.0f)
    {
        // A zero duration ends the pass on the next frame; dividing would
        // give NaN on a frame that advanced no time, and NaN snaps to the
        // wrong end.
        progress = isReversed ? 0.0f : 1.0f;
    }
    else
    {
        progress = isReversed ? 1.0f - elapsed / duration : elapsed / duration;
    }
    // On scaled time, now is a copy of lastRealTime, so this stores the value it already had.
    lastRealTime = now;
}

// Snaps progress to the nearer end, so 1.03 becomes 1 and a reversed -0.02 becomes 0, then applies
// the step once more so that the exact end value is reached. The completion message goes out after
// each pass, repeated ones included. Discard leaves the arguments field alone, so the message can
// still be read from it afterwards.
void TweenEngine::FinishTween()
{
    isRunning = false;
    progress = progress > 0.5f ? 1.0f : 0.0f;
    if (applyStep != nullptr)
        (this->*applyStep)();
    // The step has just written the end value into the update parameters; without this extra
    // message the receiver would not get it. Other kinds change their object directly and need
    // none.
    if (Nuvra::Vorpex::TextEquals(kind, TweenKind::Value))
        InvokeCallback(TweenArgKey::OnUpdate);
    if (loopKind != LoopKind::None)
        RepeatTween();
    else
        Discard();
    InvokeCallback(TweenArgKey::OnComplete);
}

void TweenEngine::RepeatTween()
{
    if (loopKind == LoopKind::Reverse)
    {
        // Progress stays at the end just reached. After a forward pass it is 1, and the reversed
        // formula with zero elapsed also gives 1 - 0 = 1, so the value does not jump.
        isReversed = !isReversed;
        elapsed = 0.0f;
    }
    else if (loopKind == LoopKind::Restart)
    {
        // The step is applied at once with progress 0, so the object is back at its start before
        // the coroutine takes over.
        elapsed = 0.0f;
        progress = 0.0f;
        if (applyStep != nullptr)
            (this->*applyStep)();
    }
    else
    {
        return;
    }
    // The routine is named by a text, so renaming it means changing this line too; the compiler
    // will not notice a mismatch.
    StartCoroutine(NewString("RestartRoutine"));
}

// The update message is sent every frame and uses cached entry positions, while the rarer start
// and completion messages look theirs up on each call. A table with the child entry sends no
// callbacks at all.
void TweenEngine::InvokeCallback(const char* key)
{
    if (arguments == nullptr)
        return;
    if (std::strcmp(key, TweenArgKey::OnUpdate) == 0)
    {
        // The cached positions hold only for the layout they were taken from, so they are read
        // again when the table's layout differs.
        if (updateEntriesLayout != arguments->GetLayout())
            RefreshUpdateEntries();
        if (!updateIsChild)
            SendCallback(key, updateMessageIndex, updateTargetIndex, updateParamsIndex);
        return;
    }
    if (arguments->ContainsText(TweenArgKey::IsChild))
        return;
    const CallbackEntries entries = EntriesOf(key);
    SendCallback(key, arguments->IndexOfText(key), arguments->IndexOfText(entries.m_Target),
                 arguments->IndexOfText(entries.m_Params));
}

// Stores the layout together with the positions found in it. A negative position means that the
// entry is missing. InvokeCallback and WriteUpdateParams both compare this layout before they use
// a position.
void TweenEngine::RefreshUpdateEntries()
{
    updateEntriesLayout = arguments->GetLayout();
    updateIsChild = arguments->ContainsText(TweenArgKey::IsChild);
    updateMessageIndex = arguments->IndexOfText(TweenArgKey::OnUpdate);
    updateTargetIndex = arguments->IndexOfText(TweenArgKey::OnUpdateTarget);
    updateParamsIndex = arguments->IndexOfText(TweenArgKey::UpdateParams);
}

// Overwrites the parameter entry by position, which spares a key lookup on each frame. If the
// table has no such entry yet, the value is added under its key.
void TweenEngine::WriteUpdateParams(System::Object* value)
{
    if (updateEntriesLayout != arguments->GetLayout())
        RefreshUpdateEntries();
    if (updateParamsIndex >= 0)
        arguments->SetValueAt(updateParamsIndex, value);
    else
        arguments->SetText(TweenArgKey::UpdateParams, value);
}

// A missing message entry means that no callback was asked for, and nothing happens. Without a
// target entry the message goes to the tween's own host. Without a parameter entry it carries
// null.
void TweenEngine::SendCallback(const char* key, int32_t messageIndex, int32_t targetIndex, int32_t paramsIndex)
{
    if (messageIndex < 0)
        return;
    NuvraEngine::GameObject* receiver = host;
    if (targetIndex >= 0)
        receiver = AsReference<NuvraEngine::GameObject>(arguments->ValueAt(targetIndex));
    if (receiver == nullptr)
        RaiseNullReference();
    System::Object* message = arguments->ValueAt(messageIndex);
    // The class is checked before the static_cast below, which does no check of its own. A value
    // of another type is reported and the tween component destroyed, so the error is not logged
    // again on every frame.
    if (message == nullptr || message->GetScriptingClass() != System::String::VorpexClass())
    {
        const std::string text = "Tween Error: the callback under '" + std::string(key) +
                                 "' must be the name of a message (a text).";
        NuvraEngine::Debug::LogError(NewString(text.c_str()));
        NuvraEngine::Object::Destroy(this);
        return;
    }
    receiver->SendMessage(static_cast<System::String*>(message),
                          paramsIndex >= 0 ? arguments->ValueAt(paramsIndex) : nullptr,
                          NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

// Finds the table by the tween's id and removes the first match; the loop must stop there, because
// the removal shifts the later positions. The component is destroyed even if no table was found.
void TweenEngine::Discard()
{
    System::Collections::ArrayList* tables = GetRegistry();
    for (int32_t i = 0; i < tables->get_Count(); ++i)
    {
        Hashtable* table = AsReference<Hashtable>(tables->get_Item(i));
        if (SameText(Text(table->GetText(TweenArgKey::Id)), tweenId))
        {
            tables->RemoveAt(i);
            break;
        }
    }
    NuvraEngine::Object::Destroy(this);
}
} // namespace Game
