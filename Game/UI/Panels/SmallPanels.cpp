// The panel closer, the timed notice and the particle stop timer.

#include "Game/UI/Panels/SmallPanels.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Panels/Guidance/GuidanceSupport.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"


namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

constexpr const char* kPanelOpenSound = "ui_panel_open";

// Goes through the engine's own bool conversion instead of comparing the pointer with null, so
// every "is it there" test in this file follows the engine's rule for objects.
template <class T> bool Live(T* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

UiManager* Ui()
{
    UiManager* ui = UiManager::get_Instance();
    return Live(ui) ? ui : nullptr;
}
} // namespace

void PanelCloser::DestroyNow()
{
    if (UiManager* ui = Ui())
        ui->DestroyPanel(panelName, 1);
}

// Looks the panel up by name and keeps its tweener in the tween field. With no usable tweener the
// panel is destroyed at once; otherwise removal waits for OnTweenFinished, which the reversed
// tween calls at its end.
void PanelCloser::CloseWithTween()
{
    UiManager* ui = Ui();
    if (ui == nullptr)
        return;
    if (Kite::ToolkitPanel* panel = ui->FindAndActivatePanel(panelName); Live(panel))
        tween = panel->get_gameObject()->GetComponent<Kite::KiteTweener>();
    if (!Live(tween))
    {
        ui->DestroyPanel(panelName, 1);
        return;
    }
    // The finished list holds this one entry: a second close replays the
    // tween and still removes the panel once.
    tween->SetOnFinished(Kite::EventDelegate::New(this, NewString("OnTweenFinished")));
    tween->PlayReverse();
    closing = true;
}

void PanelCloser::OnTweenFinished()
{
    // Only a finish that follows CloseWithTween counts. The flag is cleared before the panel is
    // destroyed, so a repeated finish call does nothing.
    if (!closing)
        return;
    closing = false;
    DestroyNow();
}

void TimedNotice::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    minTime = 5.0f;
    startsVisible = true;
}

void TimedNotice::Begin()
{
    // A notice that does not start visible hides its content and plays the panel sound here; one
    // that does start visible skips both.
    if (!startsVisible)
    {
        if (Live(content))
            content->SetActive(false);
        GameAudioManager::PlaySound(NewString(kPanelOpenSound));
    }
    // The rect to fade is taken from this component's own object, not from content.
    fadeRect = get_gameObject()->GetComponent<Kite::ToolkitRect>();
}

// Two conditions must meet before the fade: a dismissal, set from outside or by the countdown, and
// the minimum time. With countdown 3 and minTime 5 the notice is dismissed after about 3 seconds
// but starts to fade only at 5.
void TimedNotice::Update()
{
    const float delta = NuvraEngine::Time::get_deltaTime();
    elapsed += delta;
    if (elapsed >= minTime)
        minTimeReached = true;
    if (mode != kDismissOnly)
    {
        countdown -= delta;
        if (countdown <= 0.0f)
            dismissed = true;
    }
    if (dismissed && minTimeReached)
        FadeStep();
}

void TimedNotice::FadeStep()
{
    if (!Live(fadeRect))
    {
        Finish();
        return;
    }
    // Uses the unscaled delta, unlike the clocks in Update, so a fade under way does not slow with
    // the game's time scale. At fadeSpeed 2 an alpha of 1 is gone in about half a second.
    fadeRect->set_Alpha(fadeRect->get_Alpha() - fadeSpeed * NuvraEngine::Time::get_unscaledDeltaTime());
    if (fadeRect->get_Alpha() <= 0.0f)
        Finish();
}

void TimedNotice::Finish()
{
    if (keepAfterFade)
    {
        if (Live(content))
            content->SetActive(false);
        // In dismiss-only mode this stops the fade steps until the next dismissal.
        dismissed = false;
        return;
    }
    Guidance::RemoveOwnPanel(this);
}

// Only the minimum time starts over. The countdown and an earlier dismissal are kept, so a notice
// already dismissed waits out minTime again and then fades.
void TimedNotice::Restart()
{
    elapsed = 0.0f;
    minTimeReached = false;
}

void ParticleStopTimer::Begin()
{
    // An absolute time: started at 12 with a lifetime of 3, the particles stop once the clock
    // passes 15.
    stopTime = NuvraEngine::Time::get_time() + lifetime;
}

void ParticleStopTimer::Update()
{
    if (NuvraEngine::Time::get_time() > stopTime && Live(particles))
        particles->Stop(false);
}
} // namespace Game

// CloseWithTween names OnTweenFinished by string, so a rename must change that string and this
// entry together.
VORPEX_BEGIN_CLASS(Game::PanelCloser, "Game", "PanelCloser", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(panelName, kFieldPublic)
VORPEX_FIELD(closing, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(tween, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(DestroyNow)
VORPEX_METHOD(CloseWithTween)
VORPEX_METHOD(OnTweenFinished)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TimedNotice, "Game", "TimedNotice", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(mode, kFieldPublic)
VORPEX_FIELD(countdown, kFieldPublic)
VORPEX_FIELD(fadeSpeed, kFieldPublic)
VORPEX_FIELD(minTime, kFieldPublic)
VORPEX_FIELD(startsVisible, kFieldPublic)
VORPEX_FIELD(content, kFieldPublic)
VORPEX_FIELD(keepAfterFade, kFieldPublic)
VORPEX_FIELD(fadeRect, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(dismissed, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(minTimeReached, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(ManagedConstructor)
VORPEX_METHOD(Start)
VORPEX_METHOD(Update)
VORPEX_METHOD(get_Dismissed)
VORPEX_METHOD(set_Dismissed)
VORPEX_METHOD(Restart)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ParticleStopTimer, "Game", "ParticleStopTimer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(particles, kFieldPublic)
VORPEX_FIELD(lifetime, kFieldPublic)
VORPEX_FIELD(stopTime, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(Start)
VORPEX_METHOD(Update)
VORPEX_END_CLASS()
