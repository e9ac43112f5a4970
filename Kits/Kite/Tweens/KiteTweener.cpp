/*
 * Moves a factor between 0 and 1 frame by frame and hands the curved value to OnUpdate. Play and
 * Toggle only pick a direction and enable the component; Update then waits out the delay, steps
 * the factor, and wraps, turns or finishes it by style. The sign of amountPerDelta holds the
 * direction between calls. Sample is the one path to OnUpdate, shared by Start, Update,
 * ResetToBeginning and set_TweenFactor.
 */
#include "Kits/Kite/Tweens/KiteTweener.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Kite
{
KiteTweener* KiteTweener::current;

namespace
{
float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace

void KiteTweener::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    duration = 1.0f;
    amountPerDelta = 1.0f;
    onFinished = EventDelegate::NewList();
}

float KiteTweener::StepPerSecond() const
{
    // No duration (or a nonsense one from data): the tween jumps to its end.
    return duration > 0.0f && std::isfinite(duration) ? 1.0f / duration : 1000.0f;
}

void KiteTweener::Play(bool forward)
{
    amountPerDelta = forward ? StepPerSecond() : -StepPerSecond();
    set_enabled(true);
}

void KiteTweener::ResetToBeginning()
{
    // Update loads the delay only while this is false.
    started = false;
    factor = amountPerDelta < 0.0f ? 1.0f : 0.0f;
    Sample(factor, false);
}

void KiteTweener::Toggle()
{
    // At 0 the direction is forced forward, since there is nothing left to run back through; above
    // 0 it flips.
    amountPerDelta = factor > 0.0f ? -amountPerDelta : std::fabs(amountPerDelta);
    set_enabled(true);
}

void KiteTweener::set_TweenFactor(float value)
{
    // Clamp01 lets NaN through, as both its comparisons are false, so NaN is turned into 0 here.
    factor = std::isnan(value) ? 0.0f : Clamp01(value);
    Sample(factor, false);
}

void KiteTweener::Sample(float value, bool isFinished)
{
    float shown = Clamp01(value);
    if (animationCurve != nullptr && animationCurve->get_length() > 0)
        shown = animationCurve->Evaluate(shown);
    OnUpdate(shown, isFinished);
}

void KiteTweener::Start()
{
    // Shows where it stands before the first step, so a delayed tween holds
    // its start value from the first frame.
    Sample(factor, false);
}

void KiteTweener::Update()
{
    float delta = ignoreTimeScale ? NuvraEngine::Time::get_unscaledDeltaTime() : NuvraEngine::Time::get_deltaTime();
    if (!started)
    {
        started = true;
        delayLeft = delay > 0.0f ? delay : 0.0f;
    }
    if (delayLeft > 0.0f)
    {
        // With a delay of 0.1 and frames of 0.06, the first frame leaves 0.04 and only holds the
        // value; the second leaves -0.02, so 0.02 of it moves the tween.
        delayLeft -= delta;
        if (delayLeft > 0.0f)
        {
            Sample(factor, false);
            return;
        }
        // The part of this frame past the delay moves the tween.
        delta = -delayLeft;
        delayLeft = 0.0f;
    }

    // Only the sign is kept from before, so a duration changed during play counts from the next
    // step: 0.25 gives 4 per second.
    amountPerDelta = amountPerDelta < 0.0f ? -StepPerSecond() : StepPerSecond();
    factor += amountPerDelta * delta;
    const TweenStyle kind = static_cast<TweenStyle>(style);
    if (kind == TweenStyle::Loop)
    {
        // 1.25 wraps to 0.25, and in reverse -0.25 wraps to 0.75.
        if (factor > 1.0f || factor < 0.0f)
            factor -= std::floor(factor);
    }
    else if (kind == TweenStyle::PingPong)
    {
        if (factor > 1.0f)
        {
            // The overshoot is reflected: 1.2 becomes 0.8, now moving down.
            factor = 1.0f - (factor - std::floor(factor));
            amountPerDelta = -amountPerDelta;
        }
        else if (factor < 0.0f)
        {
            factor = -factor;
            factor -= std::floor(factor);
            amountPerDelta = -amountPerDelta;
        }
    }

    if (kind == TweenStyle::Once && (factor >= 1.0f || factor <= 0.0f) && delta != 0.0f)
    {
        // The direction tells which bound is the end: a reverse tween still at 1 has just begun,
        // while one at 0 is done.
        const bool atEnd = amountPerDelta > 0.0f ? factor >= 1.0f : factor <= 0.0f;
        if (atEnd)
        {
            factor = Clamp01(factor);
            Sample(factor, true);
            // Disabled before the finished list runs, so an entry that plays this tween again
            // leaves it enabled.
            set_enabled(false);
            Finish();
            return;
        }
    }
    Sample(factor, false);
}

void KiteTweener::Finish()
{
    // Put back afterwards, so a finished list run inside another returns current to the outer
    // tween.
    KiteTweener* previous = current;
    current = this;
    EventDelegate::ExecuteList(onFinished);
    current = previous;
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::KiteTweener, "Kite", "KiteTweener", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(current, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(style, kFieldPublic)
    VORPEX_FIELD(animationCurve, kFieldPublic)
    VORPEX_FIELD(ignoreTimeScale, kFieldPublic)
    VORPEX_FIELD(delay, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(tweenGroup, kFieldPublic)
    VORPEX_FIELD(onFinished, kFieldPublic)
    VORPEX_FIELD(started, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(delayLeft, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(factor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(amountPerDelta, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD_EX("Play", &Self::Play, kMethodPublic)
    VORPEX_METHOD(PlayForward)
    VORPEX_METHOD(PlayReverse)
    VORPEX_METHOD(ResetToBeginning)
    VORPEX_METHOD(Toggle)
    VORPEX_METHOD(SetOnFinished)
    VORPEX_METHOD(get_TweenFactor)
    VORPEX_METHOD(set_TweenFactor)
VORPEX_END_CLASS()
