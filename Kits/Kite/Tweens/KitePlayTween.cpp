/*
 * Turns the five UI events into a play of one tween group and follows that play to its end. Each
 * event handler filters by the enabled state and the configured trigger, then calls Play, which
 * picks the target, starts the matching tweens and counts them. Every tween started carries a
 * one-shot callback to OnTweenFinished, which counts down. At zero it may disable the target and
 * then runs the finished list. activeCount and lastForward are the state shared between these two
 * halves.
 */
#include "Kits/Kite/Tweens/KitePlayTween.h"

#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Kite
{
KitePlayTween* KitePlayTween::current;

void KitePlayTween::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // Zero would mean Toggle here, so Forward has to be set explicitly.
    playDirection = static_cast<int32_t>(PlayTweenDirection::Forward);
    onFinished = EventDelegate::NewList();
}

System::ArrayOf<KiteTweener*>* KitePlayTween::GetTweens()
{
    // Without a live tweenTarget the component's own object is the target; Play uses the same
    // fallback, so both must change together.
    NuvraEngine::GameObject* target = NuvraEngine::Object::op_Implicit(tweenTarget) ? tweenTarget : get_gameObject();
    return includeChildren ? target->GetComponentsInChildren<KiteTweener>(true) : target->GetComponents<KiteTweener>();
}

void KitePlayTween::Play(bool forward)
{
    NuvraEngine::GameObject* target = NuvraEngine::Object::op_Implicit(tweenTarget) ? tweenTarget : get_gameObject();
    if (!KiteTools::GetActive(target))
    {
        // Leaving here keeps activeCount and lastForward of the previous play untouched.
        if (static_cast<PlayTweenEnable>(ifDisabledOnPlay) != PlayTweenEnable::EnableThenPlay)
            return;
        KiteTools::SetActive(target, true);
    }
    const PlayTweenDirection direction = static_cast<PlayTweenDirection>(playDirection);
    // Reverse flips the request: with OnHover, pointer in (true) plays backwards, so lastForward
    // is false and DisableAfterReverse applies to that play.
    const bool playForward = direction == PlayTweenDirection::Reverse ? !forward : forward;
    lastForward = playForward;
    activeCount = 0;
    System::ArrayOf<KiteTweener*>* tweens = GetTweens();
    for (int32_t i = 0; i < tweens->GetLength(); ++i)
    {
        KiteTweener* tween = (*tweens)[i];
        if (tween == nullptr || tween->tweenGroup != tweenGroup)
            continue;
        // A tween on an inactive object is neither started nor counted, so the finish does not
        // wait for it.
        if (!KiteTools::GetActive(tween->get_gameObject()))
            continue;
        if (direction == PlayTweenDirection::Toggle)
        {
            tween->Toggle();
            // Each tween flips by its own direction, so the last one toggled decides which way the
            // play counts for disableWhenFinished.
            lastForward = tween->get_Direction() > 0;
        }
        else
        {
            tween->Play(playForward);
            if (resetOnPlay)
                tween->ResetToBeginning();
        }
        // With two matching tweens the count ends at 2. With none it stays 0, no callback is added
        // and the finished list does not run.
        ++activeCount;
        // One-shot: it fires for this play only and goes.
        EventDelegate::Add(tween->onFinished, &KitePlayTween::OnTweenFinished, this, true);
    }
}

void KitePlayTween::OnTweenFinished(System::Object* context)
{
    auto* self = static_cast<KitePlayTween*>(context);
    // A tween can outlive this component, and a callback beyond the count must not take it below
    // zero.
    if (self == nullptr || !NuvraEngine::Object::op_Implicit(self) || self->activeCount <= 0)
        return;
    if (--self->activeCount > 0)
        return;
    const PlayTweenDisable disable = static_cast<PlayTweenDisable>(self->disableWhenFinished);
    if ((disable == PlayTweenDisable::DisableAfterForward && self->lastForward) ||
        (disable == PlayTweenDisable::DisableAfterReverse && !self->lastForward))
    {
        // Disabled before the finished list runs, so a listener that shows the target again has
        // the last word.
        NuvraEngine::GameObject* target =
            NuvraEngine::Object::op_Implicit(self->tweenTarget) ? self->tweenTarget : self->get_gameObject();
        KiteTools::SetActive(target, false);
    }
    // Saved and restored because a listener may lead to another play-tween's finished list running
    // inside this one.
    KitePlayTween* previous = current;
    current = self;
    EventDelegate::ExecuteList(self->onFinished);
    current = previous;
}

void KitePlayTween::OnClick()
{
    // A click has no opposite state, so it always asks for forward; playDirection alone can turn
    // it into reverse or toggle.
    if (get_enabled() && static_cast<PlayTweenTrigger>(trigger) == PlayTweenTrigger::OnClick)
        Play(true);
}

void KitePlayTween::OnHover(bool isOver)
{
    if (get_enabled() && static_cast<PlayTweenTrigger>(trigger) == PlayTweenTrigger::OnHover)
        Play(isOver);
}

void KitePlayTween::OnPress(bool isPressed)
{
    if (get_enabled() && static_cast<PlayTweenTrigger>(trigger) == PlayTweenTrigger::OnPress)
        Play(isPressed);
}

void KitePlayTween::OnSelect(bool isSelected)
{
    if (get_enabled() && static_cast<PlayTweenTrigger>(trigger) == PlayTweenTrigger::OnSelect)
        Play(isSelected);
}

void KitePlayTween::OnActivate(bool isActive)
{
    if (get_enabled() && static_cast<PlayTweenTrigger>(trigger) == PlayTweenTrigger::OnActivate)
        Play(isActive);
}
} // namespace Kite

// The serialized fields follow the order declared in the header; the two run-time fields are
// excluded, as they describe a play in progress.
VORPEX_BEGIN_CLASS(Kite::KitePlayTween, "Kite", "KitePlayTween", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(current, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(tweenTarget, kFieldPublic)
    VORPEX_FIELD(tweenGroup, kFieldPublic)
    VORPEX_FIELD(trigger, kFieldPublic)
    VORPEX_FIELD(playDirection, kFieldPublic)
    VORPEX_FIELD(resetOnPlay, kFieldPublic)
    VORPEX_FIELD(includeChildren, kFieldPublic)
    VORPEX_FIELD(ifDisabledOnPlay, kFieldPublic)
    VORPEX_FIELD(disableWhenFinished, kFieldPublic)
    VORPEX_FIELD(onFinished, kFieldPublic)
    VORPEX_FIELD(activeCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastForward, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(OnHover)
    VORPEX_METHOD(OnPress)
    VORPEX_METHOD(OnSelect)
    VORPEX_METHOD(OnActivate)
    VORPEX_METHOD_EX("Play", &Self::Play, kMethodPublic)
VORPEX_END_CLASS()
