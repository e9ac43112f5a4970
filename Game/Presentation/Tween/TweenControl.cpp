// Tween control: pausing, resuming, stopping and counting the tweens of one
// object (optionally with its descendants) or of every object the registry
// names, chosen by all, by a kind prefix or by name.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ManagedArrayList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using namespace TweenArgRead;

// Funnels the pause, resume and stop calls, and the per-object counts, through ForEachTween, which
// hands an object's tween components to a small action. Calls without an object first drop
// registry tables with destroyed targets, then find objects through the remaining tables.
// Discarding shrinks that shared registry, so stopping works from a gathered array of targets,
// while pausing or resuming everything walks the registry live. Registry-wide counts read the
// tables; per-object counts read the components. Prefix matching folds only the letters A to Z.
char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// Whether the first characters of kind + variant, lower-cased, are the
// prefix lower-cased; a shorter kind-and-variant text does not match.
bool MatchesPrefix(System::String* kind, System::String* variant, System::String* prefix)
{
    // A null prefix is an error here, whereas ForEachTween treats null as "no filter" and never
    // calls this with it. An empty prefix matches everything, since the loop below then has
    // nothing to compare.
    if (prefix == nullptr)
        RaiseNullReference();
    const int32_t kindLength = kind != nullptr ? kind->GetLength() : 0;
    const int32_t variantLength = variant != nullptr ? variant->GetLength() : 0;
    const int32_t length = prefix->GetLength();
    // This length check also keeps the variant index below in range, and means a null kind or
    // variant, counted as length 0, is never dereferenced.
    if (kindLength + variantLength < length)
        return false;
    for (int32_t i = 0; i < length; ++i)
    {
        // Reads kind and variant as one joined text without allocating it. With kind "move",
        // variant "to" and prefix "MoveT", indexes 0 to 3 come from kind and index 4 reads
        // variant[0], so the prefix matches.
        const char16_t c = i < kindLength ? kind->GetChars()[i] : variant->GetChars()[i - kindLength];
        if (Lower(c) != Lower(prefix->GetChars()[i]))
            return false;
    }
    return true;
}

// Tables whose target object has been destroyed can never be discarded by
// their component (it went with the object), so the registry-wide
// operations drop them instead of failing on them halfway.
void DropDestroyedTargets()
{
    System::Collections::ArrayList* tables = TweenEngine::GetRegistry();
    // The index moves on only when nothing was removed: RemoveAt shifts the next table into slot
    // i, and stepping past it would leave that table unchecked.
    for (int32_t i = 0; i < tables->get_Count();)
    {
        Hashtable* table = AsReference<Hashtable>(tables->get_Item(i));
        System::Object* target = table->GetText(TweenArgKey::Target);
        // The order of the tests matters: the class check must pass before the cast, and the
        // engine's implicit bool conversion is what reports a destroyed object behind a non-null
        // reference. A table with a null target is not counted as destroyed and stays in the
        // registry.
        const bool destroyed = target != nullptr && target->GetScriptingClass()->IsSubclassOf(GameObject::VorpexClass()) &&
                               !NuvraEngine::Object::op_Implicit(static_cast<GameObject*>(target));
        if (destroyed)
            tables->RemoveAt(i);
        else
            ++i;
    }
}

// Raises the null-reference error for a table without a target, so a registry walk ends there;
// tables before it have already been handled in a live walk.
GameObject* TargetOf(Hashtable* table)
{
    GameObject* target = AsReference<GameObject>(table->GetText(TweenArgKey::Target));
    if (target == nullptr)
        RaiseNullReference();
    return target;
}

// One game object per registry table, in registry order, so that
// discarding (which removes tables) does not disturb the walk.
System::ArrayOf<GameObject*>* GatherTargets()
{
    // Must run before the array is sized, because it can shorten the registry.
    DropDestroyedTargets();
    System::Collections::ArrayList* tables = TweenEngine::GetRegistry();
    System::ArrayOf<GameObject*>* targets = Nuvra::Vorpex::NewArray<GameObject*>(tables->get_Count());
    // There is no merging of duplicates: an object named by two tables fills two slots.
    for (int32_t i = 0; i < tables->get_Count(); ++i)
        (*targets)[i] = TargetOf(AsReference<Hashtable>(tables->get_Item(i)));
    return targets;
}

// Calls act on every tween component of the target (those the prefix
// selects, when given), then on its descendants when asked.
template <class Act>
void ForEachTween(GameObject* target, System::String* prefix, bool includeChildren, Act act)
{
    if (target == nullptr)
        RaiseNullReference();
    // The components are fetched into an array first, so act may discard a tween without upsetting
    // this loop.
    System::ArrayOf<TweenEngine*>* tweens = target->GetComponents<TweenEngine>();
    for (int32_t i = 0; i < tweens->GetLength(); ++i)
    {
        TweenEngine* tween = (*tweens)[i];
        if (prefix == nullptr || MatchesPrefix(tween->kind, tween->variant, prefix))
            act(tween);
    }
    if (!includeChildren)
        return;
    // Descendants are visited depth first, after the object's own tweens. The recursion passes
    // true, so the whole subtree is covered with the same prefix and action.
    NuvraEngine::Transform* transform = target->get_transform();
    const int32_t children = transform->get_childCount();
    for (int32_t i = 0; i < children; ++i)
        ForEachTween(transform->GetChild(i)->get_gameObject(), prefix, true, act);
}

// Disables the component so its frame updates stop, after banking whatever is left of a start
// delay.
void Pause(TweenEngine* tween)
{
    if (tween->delay > 0.0f)
    {
        // Keeps only the unserved part of the delay: a delay of 2 seconds that started at time 10
        // and is paused at 10.5 becomes 1.5. The coroutine is then stopped by name, so this text
        // has to stay equal to the routine's method name.
        tween->delay -= NuvraEngine::Time::get_time() - tween->delayStartTime;
        tween->StopCoroutine(NewString("DelayRoutine"));
    }
    tween->isPaused = true;
    tween->set_enabled(false);
}

// Only re-enables the component; isPaused and the shortened delay are left here as Pause set them.
void Resume(TweenEngine* tween)
{
    tween->set_enabled(true);
}

void Stop(TweenEngine* tween)
{
    tween->Discard();
}

// Pause-all and resume-all walk the registry itself (they remove nothing).
template <class Act>
void ForEachRegistryTarget(System::String* prefix, Act act)
{
    DropDestroyedTargets();
    System::Collections::ArrayList* tables = TweenEngine::GetRegistry();
    for (int32_t i = 0; i < tables->get_Count(); ++i)
        ForEachTween(TargetOf(AsReference<Hashtable>(tables->get_Item(i))), prefix, false, act);
}

// Used where act may discard tweens, and for the registry-wide forms that take a prefix. A null
// prefix selects every tween of the gathered targets.
template <class Act>
void ForEachGatheredTarget(System::String* prefix, Act act)
{
    System::ArrayOf<GameObject*>* targets = GatherTargets();
    for (int32_t i = 0; i < targets->GetLength(); ++i)
        ForEachTween((*targets)[i], prefix, false, act);
}

// Builds an action that discards only tweens with an equal name. The lambda holds its own copy of
// the name pointer, so it stays usable after this function returns.
auto Named(System::String* name)
{
    return [name](TweenEngine* tween) {
        if (Nuvra::Vorpex::ValueEquals(tween->tweenName, name))
            tween->Discard();
    };
}
} // namespace

void TweenEngine::PauseTweens(GameObject* target) { ForEachTween(target, nullptr, false, &Pause); }
void TweenEngine::PauseTweens(GameObject* target, bool includeChildren) { ForEachTween(target, nullptr, includeChildren, &Pause); }
void TweenEngine::PauseTweens(GameObject* target, System::String* kindPrefix) { ForEachTween(target, kindPrefix, false, &Pause); }
void TweenEngine::PauseTweens(GameObject* target, System::String* kindPrefix, bool includeChildren)
{
    ForEachTween(target, kindPrefix, includeChildren, &Pause);
}
void TweenEngine::PauseTweens() { ForEachRegistryTarget(nullptr, &Pause); }
void TweenEngine::PauseTweens(System::String* kindPrefix) { ForEachGatheredTarget(kindPrefix, &Pause); }

void TweenEngine::ResumeTweens(GameObject* target) { ForEachTween(target, nullptr, false, &Resume); }
void TweenEngine::ResumeTweens(GameObject* target, bool includeChildren) { ForEachTween(target, nullptr, includeChildren, &Resume); }
void TweenEngine::ResumeTweens(GameObject* target, System::String* kindPrefix) { ForEachTween(target, kindPrefix, false, &Resume); }
void TweenEngine::ResumeTweens(GameObject* target, System::String* kindPrefix, bool includeChildren)
{
    ForEachTween(target, kindPrefix, includeChildren, &Resume);
}
void TweenEngine::ResumeTweens() { ForEachRegistryTarget(nullptr, &Resume); }
void TweenEngine::ResumeTweens(System::String* kindPrefix) { ForEachGatheredTarget(kindPrefix, &Resume); }

void TweenEngine::StopTweens(GameObject* target) { ForEachTween(target, nullptr, false, &Stop); }
void TweenEngine::StopTweens(GameObject* target, bool includeChildren) { ForEachTween(target, nullptr, includeChildren, &Stop); }
void TweenEngine::StopTweens(GameObject* target, System::String* kindPrefix) { ForEachTween(target, kindPrefix, false, &Stop); }
void TweenEngine::StopTweens(GameObject* target, System::String* kindPrefix, bool includeChildren)
{
    ForEachTween(target, kindPrefix, includeChildren, &Stop);
}
void TweenEngine::StopTweens()
{
    // Targets are discarded first, while their tables still lead to them; Clear then empties the
    // registry of anything the discards left behind.
    ForEachGatheredTarget(nullptr, &Stop);
    GetRegistry()->Clear();
}
void TweenEngine::StopTweens(System::String* kindPrefix) { ForEachGatheredTarget(kindPrefix, &Stop); }

void TweenEngine::StopTweensNamed(GameObject* target, System::String* name) { ForEachTween(target, nullptr, false, Named(name)); }
void TweenEngine::StopTweensNamed(GameObject* target, System::String* name, bool includeChildren)
{
    ForEachTween(target, nullptr, includeChildren, Named(name));
}
void TweenEngine::StopTweensNamed(System::String* name) { ForEachGatheredTarget(nullptr, Named(name)); }

int32_t TweenEngine::CountTweens()
{
    // Dropping dead tables first keeps them out of the total, which is a count of tables, not of
    // components.
    DropDestroyedTargets();
    return GetRegistry()->get_Count();
}

int32_t TweenEngine::CountTweens(System::String* kindPrefix)
{
    DropDestroyedTargets();
    System::Collections::ArrayList* tables = GetRegistry();
    int32_t count = 0;
    for (int32_t i = 0; i < tables->get_Count(); ++i)
    {
        Hashtable* table = AsReference<Hashtable>(tables->get_Item(i));
        // Matches on the kind and variant stored in the table, so no component is needed for a
        // tween to count. A null prefix raises an error once there is a table to compare; with an
        // empty registry the result is 0.
        if (MatchesPrefix(Text(table->GetText(TweenArgKey::Kind)), Text(table->GetText(TweenArgKey::Variant)), kindPrefix))
            ++count;
    }
    return count;
}

int32_t TweenEngine::CountTweens(GameObject* target)
{
    int32_t count = 0;
    // Counts the components on this object alone, without looking at its children or at the
    // registry. The lambda captures count by reference, which works because ForEachTween finishes
    // before count is returned.
    ForEachTween(target, nullptr, false, [&count](TweenEngine*) { ++count; });
    return count;
}

int32_t TweenEngine::CountTweens(GameObject* target, System::String* kindPrefix)
{
    int32_t count = 0;
    ForEachTween(target, kindPrefix, false, [&count](TweenEngine*) { ++count; });
    return count;
}
} // namespace Game
