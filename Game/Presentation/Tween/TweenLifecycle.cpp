// The component on its own: reading its table on wake-up, waiting out the
// delay, the per-frame and fixed-step calls, the wait before each
// repetition, and picking up again after a pause.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ManagedArrayList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cctype>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using namespace TweenArgRead;

// StartCoroutine finds the routine by this text, so the compiler does not check the spelling. It
// must stay equal to the DelayRoutine entry in the method table of the class.
constexpr const char* kDelayRoutineName = "DelayRoutine";

// The index of the name the text spells, ignoring letter case; -1 for none.
int32_t NameIndex(const System::String* text, const char* const* names, int32_t count)
{
    // The first matching name wins. With the loop names, "restart" gives 1, while "Rest" and
    // "Restarted" give -1 because both strings must end at the same place.
    for (int32_t n = 0; n < count; ++n)
    {
        const char* name = names[n];
        const int32_t length = text->GetLength();
        int32_t i = 0;
        for (; i < length && name[i] != '\0'; ++i)
        {
            const char16_t c = text->GetChars()[i];
            // A character above 0x7F ends the comparison before the cast to unsigned char could
            // cut it down to an unrelated ASCII letter.
            if (c > 0x7F || std::tolower(static_cast<unsigned char>(c)) != std::tolower(static_cast<unsigned char>(name[i])))
                break;
        }
        if (i == length && name[i] == '\0')
            return n;
    }
    return -1;
}

// The enumeration entry rule: a value of the enumeration's own type is taken
// as is; a text naming a member (any letter case) gives that member; anything
// else logs the entry's warning and gives the fallback.
template <class Enum>
int32_t ReadEnumEntry(Hashtable* table, const char* key, const char* const* names, int32_t count, int32_t fallback,
                      int32_t absent, const char* warning)
{
    // A missing key gives absent without a warning. A key that is present with a null or unusable
    // value gives fallback and does warn, so the two results can differ.
    const int32_t index = table->IndexOfText(key);
    if (index < 0)
        return absent;
    System::Object* value = table->ValueAt(index);
    if (IsBoxed<Enum>(value))
        return static_cast<int32_t>(Unbox<Enum>(value));
    if (value != nullptr && value->GetScriptingClass() == System::String::VorpexClass())
    {
        // The position in the names array is returned as the enumeration value, so the array must
        // list the members in the order of their numbers, from 0 up without gaps.
        const int32_t member = NameIndex(static_cast<System::String*>(value), names, count);
        if (member >= 0)
            return member;
    }
    NuvraEngine::Debug::LogWarning(NewString(warning));
    return fallback;
}

const char* const kLoopKindNames[] = {"None", "Restart", "Reverse"};
const char* const kSpaceNames[] = {"World", "Self"};

// Only a missing key gives the fallback. A value that is present is unboxed as float with no
// conversion here, so the table has to hold a boxed float and not an integer.
float ReadFloatOr(Hashtable* table, const char* key, float fallback)
{
    const int32_t index = table->IndexOfText(key);
    return index >= 0 ? Unbox<float>(table->ValueAt(index)) : fallback;
}

bool ReadBoolOr(Hashtable* table, const char* key, bool fallback)
{
    const int32_t index = table->IndexOfText(key);
    return index >= 0 ? Unbox<bool>(table->ValueAt(index)) : fallback;
}
} // namespace

// The order must follow TweenColorProperty, because ReadEnumEntry turns a matching text into its
// index here: "_emission" becomes 2.
const char* const kTweenColorPropertyNames[kTweenColorPropertyCount] = {"_Color", "_SpecColor", "_Emission",
                                                                        "_ReflectColor"};

// The arguments are read here so that StartRoutine already finds the delay and the table in place.
void TweenEngine::Awake()
{
    ReadArguments();
    lastRealTime = NuvraEngine::Time::get_realtimeSinceStartup();
}

void TweenEngine::ReadArguments()
{
    System::Collections::ArrayList* tables = GetRegistry();
    NuvraEngine::GameObject* self = get_gameObject();
    host = self;
    updateEntriesLayout = -1;
    // The search stops at the first table whose target is this object. If several tables name the
    // same object, the one with the lowest index in the registry is used.
    for (int32_t i = 0; i < tables->get_Count(); ++i)
    {
        Hashtable* table = AsReference<Hashtable>(tables->get_Item(i));
        NuvraEngine::GameObject* target = AsReference<NuvraEngine::GameObject>(table->GetText(TweenArgKey::Target));
        if (NuvraEngine::Object::op_Equality(target, self))
        {
            arguments = table;
            break;
        }
    }
    // No table names this object: the component stays idle.
    if (arguments == nullptr)
        return;
    tweenId = Text(arguments->GetText(TweenArgKey::Id));
    kind = Text(arguments->GetText(TweenArgKey::Kind));
    tweenName = Text(arguments->GetText(TweenArgKey::Name));
    variant = Text(arguments->GetText(TweenArgKey::Variant));
    duration = ReadFloatOr(arguments, TweenArgKey::Duration, TweenDefaults::duration);
    // Decides which callback drives the tween: FixedUpdate if the object has a Rigidbody,
    // otherwise Update. Both test this flag, so a running tween is not stepped by the two of them.
    usesPhysics = GetComponent<NuvraEngine::Rigidbody>() != nullptr;
    delay = ReadFloatOr(arguments, TweenArgKey::Delay, TweenDefaults::delay);
    // An unusable entry falls back to index 0, "_Color", while a missing entry takes the value
    // from TweenDefaults.
    colorProperty = ReadEnumEntry<TweenColorProperty>(
        arguments, TweenArgKey::ColorProperty, kTweenColorPropertyNames, kTweenColorPropertyCount, 0,
        TweenDefaults::colorProperty, "Tween: the colour property names no material colour; the main colour is used.");
    loopKind = static_cast<LoopKind>(ReadEnumEntry<LoopKind>(arguments, TweenArgKey::LoopKind, kLoopKindNames, 3, 0, 0,
                                                             "Tween: the loop kind names no loop; the tween plays once."));
    easeKind = ReadEnumEntry<EaseKind>(arguments, TweenArgKey::EaseKind, kEaseKindNames, kEaseKindCount,
                                       TweenDefaults::easeKind, TweenDefaults::easeKind,
                                       "Tween: the easing names no curve; the default curve is used.");
    space = ReadEnumEntry<NuvraEngine::Space>(arguments, TweenArgKey::Space, kSpaceNames, 2, TweenDefaults::space,
                                              TweenDefaults::space, "Tween: the space names no space; self is used.");
    isLocal = ReadBoolOr(arguments, TweenArgKey::IsLocal, TweenDefaults::isLocal);
    useRealTime = ReadBoolOr(arguments, TweenArgKey::RealTime, TweenDefaults::realTime);
    // Comes after easeKind has been read, as the curve is a native function value that has to be
    // chosen anew on waking.
    ChooseEaseCurve();
}

// Without a table the routine ends at once. A delay of zero or less skips the wait and begins the
// tween directly.
Nuvra::Vorpex::ManagedEnumerator TweenEngine::StartRoutine()
{
    if (arguments == nullptr)
        co_return;
    if (delay > 0.0f)
    {
        // Cleared before the wait so that only a delay routine that ran to its normal end can set
        // it again.
        delayRanOut = false;
        co_yield StartCoroutine(NewString(kDelayRoutineName));
        // A pause stopped the routine: the resumed delay begins the tween.
        if (!delayRanOut)
            co_return;
    }
    BeginTween();
}

Nuvra::Vorpex::ManagedEnumerator TweenEngine::DelayRoutineBody()
{
    // Stored before the yield, because the code after it does not run until the wait is over.
    delayStartTime = NuvraEngine::Time::get_time();
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    // A resumed delay was started by OnEnable, so it begins the tween itself. It leaves
    // delayRanOut false, which makes a StartRoutine still waiting stop instead of beginning the
    // tween a second time.
    if (resumeAfterPause)
    {
        resumeAfterPause = false;
        BeginTween();
        co_return;
    }
    delayRanOut = true;
}

// Waits the full delay again before the repetition; with no delay it goes straight to BeginTween
// without yielding.
Nuvra::Vorpex::ManagedEnumerator TweenEngine::RestartRoutineBody()
{
    if (delay > 0.0f)
    {
        delayStartTime = NuvraEngine::Time::get_time();
        co_yield NuvraEngine::WaitForSeconds::New(delay);
    }
    // Set before BeginTween so that the flag already marks a repetition when the tween begins.
    isRestarting = true;
    BeginTween();
}

bool TweenEngine::HasReachedEnd() const
{
    // Forward, 0.98 goes on and 1.0 ends; reversed, 0.02 goes on and 0.0 ends. The negated
    // comparisons also count a progress that is not a number as ended, so such a tween does not
    // step forever.
    return isReversed ? !(progress > 0.0f) : !(progress < 1.0f);
}

// The end is tested before stepping, so a step that brings progress to 1.0 is followed by
// FinishTween on the next call, not in the same one.
void TweenEngine::Update()
{
    if (!isRunning || usesPhysics)
        return;
    if (!HasReachedEnd())
        StepTween();
    else
        FinishTween();
}

void TweenEngine::FixedUpdate()
{
    if (!isRunning || !usesPhysics)
        return;
    if (!HasReachedEnd())
        StepTween();
    else
        FinishTween();
}

void TweenEngine::LateUpdate()
{
    // After the frame's step: a move, shake or punch with a look target
    // turns toward it from where the step put it.
    if (!isRunning || arguments == nullptr || !arguments->ContainsText(TweenArgKey::LookTarget))
        return;
    // For other kinds a look target in the table has no effect here.
    if (Nuvra::Vorpex::TextEquals(kind, TweenKind::Move) || Nuvra::Vorpex::TextEquals(kind, TweenKind::Shake) ||
        Nuvra::Vorpex::TextEquals(kind, TweenKind::Punch))
        LookStep(get_gameObject(), arguments);
}

void TweenEngine::OnEnable()
{
    // Enabling a component that was not paused changes nothing, so the first enable does not start
    // a second delay.
    if (!isPaused)
        return;
    isPaused = false;
    if (delay > 0.0f)
    {
        resumeAfterPause = true;
        ContinueDelay();
    }
}

// Nothing waits on the routine started here, unlike in StartRoutine, which yields on it.
void TweenEngine::ContinueDelay()
{
    StartCoroutine(NewString(kDelayRoutineName));
}
} // namespace Game
