/*
 * Counts a label toward a resource's current amount and raises a highlight for gains. Update
 * compares the amount with shown and either jumps or starts CountSequenceRoutine, which runs the
 * font and counting routines one after another. The highlight has a routine of its own that
 * watches pendingPops, which the count clears when it is done. These routines share shown, busy
 * and pendingPops with Update, so they are stopped before the label is put back to rest.
 */
#include "Game/World/Display/ResourceCounterLabel.h"

#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace Game
{
using NuvraEngine::Object;

// The whole text must be a number: "250" gives 250, while "250x", "1,250" or a value beyond 32
// bits gives 0. errno is cleared first because strtol sets it on overflow but never resets it.
int32_t ResourceCounterLabel::ParseShown(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value > INT32_MAX || value < INT32_MIN)
        return 0;
    return static_cast<int32_t>(value);
}

int32_t ResourceCounterLabel::Amount() const { return LevelDatabase::GetResourceAmount(resourceKind); }

void ResourceCounterLabel::Display()
{
    if (Object::op_Implicit(label))
        label->SetText(Nuvra::Vorpex::NewString(std::to_string(shown).c_str()));
}

void ResourceCounterLabel::SetFont(int32_t size)
{
    if (Object::op_Implicit(label))
        label->SetFontSize(size);
}

void ResourceCounterLabel::Awake() { label = get_gameObject()->GetComponent<UILabel>(); }

void ResourceCounterLabel::Start()
{
    shown = Amount();
    Display();
}

void ResourceCounterLabel::Update()
{
    if (!busy)
    {
        const int32_t amount = Amount();
        // A gated label ignores a difference until allowUpdate is set. The counting sequence
        // clears allowUpdate when it ends, so one permission covers one counted run.
        if (amount != shown && (!gated || allowUpdate))
        {
            if (instant)
            {
                shown = amount;
                Display();
            }
            else
            {
                // Only gains are announced; a loss counts down quietly.
                if (shown < amount)
                    ++pendingPops;
                StartCoroutine(CountSequenceRoutine());
            }
        }
    }
    // This stands outside the busy check, so the highlight can come up while a count is running,
    // and AddPop can raise it without a change in the amount.
    if (!highlightShown && pendingPops > 0)
        ShowHighlight();
}

Nuvra::Vorpex::ManagedEnumerator ResourceCounterLabel::CountSequenceRoutine()
{
    busy = true;
    // The count goes on from what the player sees; a text other code
    // replaced with something that is no number reads as 0.
    shown = Object::op_Implicit(label) ? ParseShown(Nuvra::Vorpex::StringToUtf8(label->get_text()).c_str()) : shown;
    co_yield StartCoroutine(FontPopRoutine(true));
    // The amount can change during a count, so it is read again after each routine and counting
    // goes on until the two agree.
    while (shown != Amount())
    {
        if (timedCount)
            co_yield StartCoroutine(TimedCountRoutine());
        else
            co_yield StartCoroutine(SteppedCountRoutine());
    }
    if (shown == Amount())
    {
        co_yield StartCoroutine(FontPopRoutine(false));
        if (pendingPops > 0)
            pendingPops = 0;
    }
    allowUpdate = false;
    busy = false;
}

// Steps by whole numbers that grow with n. From 0 to 10, seven steps of 1 give 7 and the eighth,
// of 3, lands on 10.
Nuvra::Vorpex::ManagedEnumerator ResourceCounterLabel::SteppedCountRoutine()
{
    SetFont(countingFontSize);
    int32_t n = 0;
    float timer = 0.0f;
    int32_t target = Amount();
    while (true)
    {
        timer -= UnscaledClock::GetDeltaTime();
        // A long frame can owe several steps: with an interval of 0.1 and the timer at -0.25,
        // three steps bring it to 0.05. An interval of 0 adds nothing to the timer, so the count
        // then reaches its target within this frame.
        while (timer < 0.0f)
        {
            target = Amount();
            ++n;
            const int32_t step = StepSize(n);
            shown = shown < target ? std::min(target, shown + step) : std::max(target, shown - step);
            Display();
            timer += stepInterval > 0.0f ? stepInterval : 0.0f;
            if (shown == target)
                break;
        }
        if (shown == target)
            break;
        co_yield nullptr;
    }
    SetFont(popFontSize);
    co_yield nullptr;
}

// Each frame closes a share of the gap that is left, not of the first gap. For 0 to 100 over 1
// second, a frame at 0.5 adds 50 and one at 0.75 then adds 37 of the remaining 50, giving 87.
Nuvra::Vorpex::ManagedEnumerator ResourceCounterLabel::TimedCountRoutine()
{
    SetFont(countingFontSize);
    int32_t target = Amount();
    float elapsed = 0.0f;
    while (elapsed <= countDuration)
    {
        const float fraction = countDuration > 0.0f ? elapsed / countDuration : 1.0f;
        const int32_t d = static_cast<int32_t>(static_cast<float>(target - shown) * fraction);
        shown = shown < target ? std::min(target, shown + d) : std::max(target, shown + d);
        Display();
        target = Amount();
        elapsed += UnscaledClock::GetDeltaTime();
        co_yield nullptr;
    }
    // Cutting each share to a whole number can leave a remainder, so the last target read is set
    // outright.
    shown = target;
    Display();
    SetFont(popFontSize);
    co_yield nullptr;
}

Nuvra::Vorpex::ManagedEnumerator ResourceCounterLabel::FontPopRoutine(bool big)
{
    SetFont(big ? popFontSize : normalFontSize);
    co_yield nullptr;
}

void ResourceCounterLabel::ShowHighlight()
{
    if (Object::op_Implicit(highlight) && !highlight->get_activeSelf())
        highlight->SetActive(true);
    highlightShown = true;
    StartCoroutine(HighlightRoutine());
}

// pendingPops is looked at only after each full interval, so the highlight can outlast the count
// by about one interval.
Nuvra::Vorpex::ManagedEnumerator ResourceCounterLabel::HighlightRoutine()
{
    while (true)
    {
        for (float waited = 0.0f; waited < highlightCheckInterval; waited += UnscaledClock::GetDeltaTime())
            co_yield nullptr;
        if (pendingPops <= 0)
        {
            HideHighlight();
            co_return;
        }
    }
}

void ResourceCounterLabel::HideHighlight()
{
    if (Object::op_Implicit(highlight) && highlight->get_activeSelf())
        highlight->SetActive(false);
    highlightShown = false;
    pendingPops = 0;
}

void ResourceCounterLabel::Reset()
{
    // The routines are stopped first; a count still running would write its own font and text over
    // the values set below.
    StopAllCoroutines();
    SetFont(normalFontSize);
    shown = Amount();
    Display();
    HideHighlight();
}

void ResourceCounterLabel::ResetUnlessFrozen()
{
    if (frozen)
        return;
    // A stopped sequence never gets to clear its own flags, and busy left true would keep Update
    // from counting again.
    Reset();
    allowUpdate = false;
    busy = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ResourceCounterLabel, "Game", "ResourceCounterLabel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(resourceKind, kFieldPublic)
    VORPEX_FIELD(stepInterval, kFieldPublic)
    VORPEX_FIELD(normalFontSize, kFieldPublic)
    VORPEX_FIELD(popFontSize, kFieldPublic)
    VORPEX_FIELD(countingFontSize, kFieldPublic)
    VORPEX_FIELD(highlight, kFieldPublic)
    VORPEX_FIELD(highlightCheckInterval, kFieldPublic)
    VORPEX_FIELD(pendingPops, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(highlightShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(label, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(instant, kFieldPublic)
    VORPEX_FIELD(gated, kFieldPublic)
    VORPEX_FIELD(timedCount, kFieldPublic)
    VORPEX_FIELD(countDuration, kFieldPublic)
    VORPEX_FIELD(frozen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(allowUpdate, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(busy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(ResetUnlessFrozen)
    VORPEX_METHOD(get_AllowUpdate)
    VORPEX_METHOD(set_AllowUpdate)
    VORPEX_METHOD(get_Busy)
    VORPEX_METHOD(set_Busy)
    VORPEX_METHOD(AddPop)
    VORPEX_METHOD(ClearPops)
    VORPEX_METHOD(Freeze)
    VORPEX_METHOD(Reset)
    VORPEX_METHOD(ShowHighlight)
    VORPEX_METHOD(HideHighlight)
VORPEX_END_CLASS()
