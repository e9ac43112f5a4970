// The objective entry: binding and texts, progress on both displays, the
// result states with their effects, the fade between shown and hidden, and
// the presentation steps the owning panel drives.

#include "Game/UI/Objectives/ObjectiveEntry.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/Widgets/ResourceCounter.h"
#include "Game/UI/Objectives/ObjectiveNames.h"
#include "Game/UI/Objectives/ObjectivePanelLink.h"
#include "Game/UI/Objectives/ObjectiveProgressView.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Kits/Kite/Controls/KiteLayout.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;

// The slot starts with this default link, so entries can call the panel link before a panel has
// installed its own.
ObjectivePanelLink s_NoPanel;
constinit Nuvra::ServiceSlot<ObjectivePanelLink> s_PanelLink(s_NoPanel);

// The engine's own object test: false for null and also for an object that has been destroyed
// while a reference to it remains. The small helpers below rely on it, which lets an entry leave
// optional labels, objects and tweens unset.
bool Alive(Object* object)
{
    return Object::op_Implicit(object);
}

void SetActive(GameObject* object, bool active)
{
    if (Alive(object))
        object->SetActive(active);
}

void SetLabel(UILabel* label, System::String* text)
{
    if (Alive(label))
        label->SetText(text);
}

void RefreshLabel(UILabel* label)
{
    if (Alive(label))
        label->Refresh();
}

// The suffix lets the compact counter carry its separator in the number label itself.
System::String* NumberText(int32_t value, const char* suffix = "")
{
    return NewString((std::to_string(value) + suffix).c_str());
}

std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

// The current flow state's kind; without a flow or a state the entry acts
// as between levels (kind 0), where results play at once.
int32_t FlowStateKind()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Alive(flow) || flow->get_CurrentState() == nullptr)
        return 0;
    return flow->get_CurrentState()->kind;
}

// Fades run on unscaled time, which ignores the game's time scale; this factor lets the developer
// console still speed them up or slow them down. Without a console it is 1.
float ConsoleSpeedFactor()
{
    DevConsole* console = DevConsole::get_Instance();
    return Alive(console) ? console->TimeScale : 1.0f;
}

void PlaySound(const char* name)
{
    GameAudioManager::PlaySound(NewString(name));
}

// Builds a new delegate for one of this entry's one-parameter methods, found by its name as text.
// A method renamed in the code must be renamed in the class table and in Subscribe as well, or the
// lookup no longer finds it.
GoalEvent* Handler(ObjectiveEntry* entry, const char* method)
{
    return static_cast<GoalEvent*>(Nuvra::Vorpex::NewDelegate(
        GoalEvent::VorpexClass(), entry,
        ObjectiveEntry::VorpexClass()->FindMethod(method, 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
}

// Delegates are immutable: Combine and Remove return the changed list and leave the old one as it
// was, so the caller has to store the result. Remove compares target and method, not identity, so
// a freshly built handler takes off one added earlier. Removing the last handler gives null.
GoalEvent* Change(GoalEvent* event, GoalEvent* handler, bool add)
{
    System::Delegate* changed = add ? System::Delegate::Combine(event, handler) : System::Delegate::Remove(event, handler);
    return static_cast<GoalEvent*>(changed);
}

void ScaleCounter(ResourceCounter* counter, float scale)
{
    if (Alive(counter))
        counter->get_transform()->set_localScale(NuvraEngine::Vector3(scale, scale, scale));
}

// Rewinds before playing, so a tween that has already run to its end plays again from the start.
void Restart(Kite::KiteTweener* tween)
{
    if (!Alive(tween))
        return;
    tween->ResetToBeginning();
    tween->PlayForward();
}
} // namespace

ObjectivePanelLink& GetObjectivePanelLink()
{
    return s_PanelLink.Get();
}

ObjectivePanelLink* SetObjectivePanelLink(ObjectivePanelLink* link)
{
    return s_PanelLink.Install(link);
}

void ObjectiveEntry::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Starting values for the serialized settings. The pulse enlarges the counter by a fifth, from
    // 1.0 to 1.2.
    fadeDuration = 0.5f;
    normalScale = 1.0f;
    pulseScale = 1.2f;
    pulseDuration = 0.5f;
    highlightLifetime = 1.0f;
    completedLifetime = 1.0f;
    failedLifetime = 1.0f;
}

// --- Messages ------------------------------------------------------------------------

void ObjectiveEntry::Awake()
{
    // The size the label starts with is kept because RefreshTexts overwrites it. Scaling from this
    // base each time keeps repeated refreshes from adding up: size 20 with a factor of 0.8 gives
    // 16 on each refresh, not 16 and then 12.
    baseFontSize = Checked(subtitleLabel)->get_fontSize();
}

void ObjectiveEntry::OnEnable()
{
    // Deactivation ends the coroutine but not the flag, so the pulse is started again.
    // pulseElapsed is not reset here, so it goes on from the time already spent.
    if (pulsing)
        pulse = StartCoroutine(PulseRoutine());
    // A fade cut short by the deactivation ends where it was heading.
    if (fade != nullptr)
        SetShown(!hidden, true);
    ShowMarker();
}

void ObjectiveEntry::Update()
{
    // Fades start only here; SetShown just records the wanted state. A handle that is still set
    // means a fade is running, and a second one would write the same alpha against it.
    if (fade != nullptr || !NeedsFade())
        return;
    fade = StartCoroutine(FadeRoutine());
    // A fade that had nothing to do ended inside the start; no handle of a
    // finished fade stays behind to block the next one.
    if (!NeedsFade())
        fade = nullptr;
}

void ObjectiveEntry::OnDestroy()
{
    // An entry bound without an owner, or a mirror, put no handlers on the goal, so there is
    // nothing to take off. For the others the goal would keep calling an entry that is gone.
    if (objective != nullptr && Alive(owner) && !mirror)
        Subscribe(objective, false);
}

// --- Binding and display -----------------------------------------------------------------

void ObjectiveEntry::Subscribe(ProgressGoal* goal, bool add)
{
    // The three names are looked up as text and must match methods in the class table. Each result
    // is written back to the goal, since Change does not alter the delegate it is given.
    goal->OnCompleted = Change(goal->OnCompleted, Handler(this, "OnObjectiveCompleted"), add);
    goal->OnProgress = Change(goal->OnProgress, Handler(this, "OnObjectiveProgress"), add);
    goal->OnFailed = Change(goal->OnFailed, Handler(this, "OnObjectiveFailed"), add);
}

void ObjectiveEntry::Bind(ProgressGoal* goal, NuvraEngine::ScriptBehaviour* newOwner)
{
    // The old goal is released while objective and owner still hold their old values. Binding the
    // same goal again therefore does not leave two sets of handlers on it.
    if (objective != nullptr && Alive(owner) && !mirror)
        Subscribe(objective, false);
    owner = newOwner;
    // Must be set before Refresh: on an entry that is not a mirror, the refresh ends in
    // WriteSecondaryProgress, which reads objective and not the goal passed in.
    objective = goal;
    Refresh(goal);
    if (Alive(owner) && !mirror)
        Subscribe(Checked(goal), true);
}

void ObjectiveEntry::Refresh(ProgressGoal* goal)
{
    // Hiding comes first, because the two steps after it switch the level label and the fitting
    // progress display on again. In the other order they would be hidden at once.
    HideAllStates();
    RefreshTexts(goal);
    RefreshProgress(goal);
}

void ObjectiveEntry::HideAllStates()
{
    if (Alive(levelLabel))
        levelLabel->get_gameObject()->SetActive(false);
    SetActive(progressRoot, false);
    SetActive(Checked(main)->root, false);
    SetActive(counterRoot, false);
    SetActive(completedObject, false);
    SetActive(failedObject, false);
    SetActive(newMarker, false);
    // A mirror stops before the secondary display is touched, so that reference may be left unset
    // on it, while main is needed on every entry.
    if (mirror)
        return;
    SetActive(Checked(secondary)->root, false);
    SetActive(counterRoot2, false);
    SetActive(completedObject2, false);
    SetActive(failedObject2, false);
}

// Splits the goal's display name at its first bar into title and subtitle. For "Hunt | Win" the
// bar is at index 5, the title is "Hunt" and the subtitle is " Win", since only the spaces before
// the bar are trimmed. A further bar would stay in the subtitle.
void ObjectiveEntry::RefreshTexts(ProgressGoal* goal)
{
    System::String* text = Checked(goal)->GetDisplayName();
    const char16_t* chars = text != nullptr ? text->GetChars() : u"";
    const int32_t length = text != nullptr ? text->GetLength() : 0;
    int32_t bar = -1;
    for (int32_t index = 0; index < length && bar < 0; ++index)
        if (chars[index] == u'|')
            bar = index;

    // With no bar, which includes a null or empty name, the whole text is the title and the
    // subtitle is emptied.
    if (bar < 0)
    {
        SetLabel(titleLabel, text);
        SetLabel(subtitleLabel, NewString(""));
        if (Alive(subtitleLabel))
        {
            NuvraEngine::Transform* transform = subtitleLabel->get_transform();
            NuvraEngine::Vector3 position = transform->get_localPosition();
            position.y = kNoSubtitleY;
            transform->set_localPosition(position);
        }
    }
    else
    {
        // Stops at 0, so a name that starts with spaces and a bar gives an empty title instead of
        // reading before the text.
        int32_t titleEnd = bar;
        while (titleEnd > 0 && chars[titleEnd - 1] == u' ')
            --titleEnd;
        SetLabel(titleLabel, Nuvra::Vorpex::NewStringFromUtf16(chars, static_cast<size_t>(titleEnd)));
        SetLabel(subtitleLabel, Nuvra::Vorpex::NewStringFromUtf16(chars + bar + 1, static_cast<size_t>(length - bar - 1)));
        // Starts from the base size, so a change to any other language brings the normal size
        // back. The cast drops the fraction: 18 with a factor of 0.9 is 16.2 and becomes 16.
        int32_t size = baseFontSize;
        BalanceSettings* balance = BalanceSettings::get_Instance();
        if (Utf8(Localization::GetLanguage()) == Names::kScaledSubtitleLanguage && Alive(balance))
            size = static_cast<int32_t>(static_cast<float>(baseFontSize) * balance->SubtitleFontFactor);
        if (Alive(subtitleLabel))
            subtitleLabel->SetFontSize(size);
    }

    if (Alive(levelLabel))
    {
        levelLabel->get_gameObject()->SetActive(true);
        // The level number is part of the localization key: level 3 looks up the prefix followed
        // by 3. Each level the goals can show therefore needs its own text.
        const std::string key = std::string(Names::kObjectiveLevelKeyPrefix) + std::to_string(goal->GetDisplayLevel());
        levelLabel->SetText(Localization::Get(NewString(key.c_str())));
    }
}

void ObjectiveEntry::RefreshProgress(ProgressGoal* goal)
{
    // The progress displays stay off, as HideAllStates left them. This also skips ApplyProgress,
    // so a refresh of such a goal plays no pending effect.
    if (Checked(goal)->NoProgress)
        return;
    SetActive(progressRoot, true);
    ObjectiveProgressView* view = Checked(main);
    const int32_t progress = goal->GetCurrentValueAbs();
    // Two layouts share the progress area: a goal with a counter shows a running number and its
    // unit, the others show current value and target. Each is written to the main display and,
    // except on a mirror, to the secondary one.
    if (goal->HasCounter)
    {
        System::String* unit = Localization::Get(goal->UnitKey);
        SetActive(counterRoot, true);
        SetLabel(view->counterLabel, NumberText(progress));
        // Here the separator leads the unit, while the compact display puts it behind the number.
        // For 12 and the unit "m", main holds "12" and separator plus "m"; compact holds "12" plus
        // separator and "m".
        SetLabel(view->unitLabel, NewString((std::string(Names::kObjectiveCounterSeparator) + Utf8(unit)).c_str()));
        RefreshLabel(view->counterLabel);
        RefreshLabel(view->unitLabel);
        // Placed after the label refreshes, so the layout arranges the new texts and not the
        // previous ones.
        if (Alive(view->layout))
            view->layout->Reposition();
        // Leaving here also passes over ApplyProgress, so a mirror's refresh does not play pending
        // effects.
        if (mirror)
            return;
        ObjectiveProgressView* compact = Checked(secondary);
        SetActive(counterRoot2, true);
        SetLabel(compact->counterLabel, NumberText(progress, Names::kObjectiveCounterSeparator));
        SetLabel(compact->unitLabel, unit);
        RefreshLabel(compact->counterLabel);
        RefreshLabel(compact->unitLabel);
        ApplyProgress();
        return;
    }
    SetActive(view->root, true);
    SetLabel(view->currentLabel, NumberText(progress));
    SetLabel(view->targetLabel, NumberText(goal->GetTarget()));
    RefreshLabel(view->currentLabel);
    RefreshLabel(view->targetLabel);
    if (mirror)
        return;
    ObjectiveProgressView* compact = Checked(secondary);
    SetActive(compact->root, true);
    SetLabel(compact->currentLabel, NumberText(progress));
    SetLabel(compact->targetLabel, NumberText(goal->GetTarget()));
    RefreshLabel(compact->currentLabel);
    RefreshLabel(compact->targetLabel);
    ApplyProgress();
}

// Brings the secondary display up to the goal's present value. It is separate from the main
// display because OnObjectiveProgress updates main at once, while this one may wait until the
// entry is presented or its pulse is under way.
void ObjectiveEntry::WriteSecondaryProgress()
{
    ProgressGoal* goal = Checked(objective);
    if (goal->HasCounter)
        SetLabel(Checked(secondary)->counterLabel, NumberText(goal->GetCurrentValueAbs(), Names::kObjectiveCounterSeparator));
    else if (Alive(counter))
        counter->SetValueNow(goal->GetCurrentValueAbs());
}

void ObjectiveEntry::ApplyProgress()
{
    WriteSecondaryProgress();
    // effectPending says that some effect is due, the second flag says which. A completed effect
    // that plays clears effectPending, so the failed one cannot follow in the same call.
    if (effectPending && completedEffectPending)
        PlayPendingCompletedEffect();
    if (effectPending && failedEffectPending)
        PlayPendingFailedEffect();
}

// Leaves the other states as they are, unlike ShowFailedState, which hides them itself.
// OnObjectiveCompleted therefore calls HideAllStates first.
void ObjectiveEntry::ShowCompletedState()
{
    SetActive(completedObject, true);
    if (!mirror)
        SetActive(completedObject2, true);
}

void ObjectiveEntry::ShowFailedState()
{
    HideAllStates();
    SetActive(failedObject, true);
    if (!mirror)
        SetActive(failedObject2, true);
}

void ObjectiveEntry::SetNewMarker(bool on)
{
    SetActive(newMarker, on);
}

// --- Visibility ----------------------------------------------------------------------------

void ObjectiveEntry::SetShown(bool shown, bool instant)
{
    SetNewMarker(false);
    // The running fade is stopped where it is. Unless the change is instant, the next Update
    // starts a new fade from the present alpha, so a reversal halfway does not jump.
    if (fade != nullptr)
        StopCoroutine(fade);
    fade = nullptr;
    hidden = !shown;
    // Writing the end value directly makes NeedsFade false, so Update has no fade to start.
    if (instant)
        SetAlpha(shown ? 1.0f : 0.0f);
}

bool ObjectiveEntry::NeedsFade()
{
    // Exact comparison works here because FadeRoutine and an instant SetShown finish by writing
    // exactly 0 or 1. An end value that was merely close would start fades again and again.
    const float alpha = Checked(widget)->get_Alpha();
    return hidden ? alpha != 0.0f : alpha != 1.0f;
}

void ObjectiveEntry::SetAlpha(float alpha)
{
    Checked(widget)->set_Alpha(alpha);
    if (!Alive(rendererA))
        return;
    // The colour of rendererA's material is the pattern for both renderers: their materials
    // receive its red, green and blue as well as the new alpha. Without a live rendererA,
    // rendererB is not touched either.
    NuvraEngine::Color colour = rendererA->get_material()->get_color();
    colour.a = alpha;
    for (NuvraEngine::Renderer* renderer : {rendererA, rendererB})
    {
        if (!Alive(renderer))
            continue;
        System::ArrayOf<NuvraEngine::Material*>* materials = renderer->get_materials();
        for (int32_t index = 0; materials != nullptr && index < materials->GetLength(); ++index)
            if (Alive((*materials)[index]))
                (*materials)[index]->set_color(colour);
    }
}

Nuvra::Vorpex::ManagedEnumerator ObjectiveEntry::FadeRoutine()
{
    const float target = hidden ? 0.0f : 1.0f;
    const float start = Checked(widget)->get_Alpha();
    // The time shrinks with the distance left, which keeps the speed constant: with a duration of
    // 0.5, going from alpha 0.4 to 0 takes 0.2 seconds.
    const float span = fadeDuration * std::fabs(target - start);
    // Nothing to cross (or no time to cross it in): the target at once, so
    // the rate below never divides by zero.
    if (span > 0.0f)
    {
        const float rate = 1.0f / span;
        float t = 0.0f;
        while (t < 1.0f)
        {
            SetAlpha(start + (target - start) * t);
            // t is the share of the way covered, so a span of 0.2 s gives a rate of 5 per second.
            // Unscaled time lets the fade run while the game is paused.
            t += rate * NuvraEngine::Time::get_unscaledDeltaTime() * ConsoleSpeedFactor();
            co_yield nullptr;
        }
    }
    // The loop ends once t reaches 1 without drawing that step. Writing the target itself avoids
    // both a last step short of it and a rounded value that NeedsFade would reject.
    SetAlpha(target);
    // Frees Update to start the next fade.
    fade = nullptr;
}

// --- Presentation --------------------------------------------------------------------------

void ObjectiveEntry::Present(bool in)
{
    if (in)
    {
        // Without an objective nothing changes, not even the flag, because the choice of sound
        // depends on the goal.
        if (objective == nullptr)
            return;
        presenting = true;
        Restart(presentInTween);
        PlaySound(objective->HasCounter ? Names::kObjectivePresentCounterSound : Names::kObjectivePresentSound);
        return;
    }
    presenting = false;
    // Stays set after the tween has ended; ResetPresentation uses it to know that there is
    // something to put back.
    leaving = true;
    Restart(presentOutTween);
}

void ObjectiveEntry::ResetPresentation()
{
    if (!leaving)
        return;
    // The flags are cleared before the tween test, so an entry without an out tween is also ready
    // to be presented again.
    pulsing = false;
    leaving = false;
    if (!Alive(presentOutTween))
        return;
    presentOutTween->ResetToBeginning();
    // Rewinding alone would leave an enabled tween free to move the entry out again.
    presentOutTween->set_enabled(false);
    // Only a position tween has a start position to go back to.
    if (presentOutTween->GetScriptingClass()->IsSubclassOf(Kite::KiteTweenPosition::VorpexClass()))
    {
        Kite::KiteTweenPosition* move = static_cast<Kite::KiteTweenPosition*>(presentOutTween);
        move->get_transform()->set_localPosition(move->from);
    }
}

void ObjectiveEntry::TogglePulse()
{
    if (pulsing)
    {
        pulseElapsed = 0.0f;
        pulsing = false;
        leaving = false;
        ScaleCounter(counter, normalScale);
        return;
    }
    pulsing = true;
    if (pulse != nullptr)
    {
        // A routine that is still running is stopped first. Two of them would both add to
        // pulseElapsed, and the pulse would end in about half its time.
        StopCoroutine(pulse);
        pulseElapsed = 0.0f;
    }
    pulse = StartCoroutine(PulseRoutine());
}

Nuvra::Vorpex::ManagedEnumerator ObjectiveEntry::PulseRoutine()
{
    ScaleCounter(counter, pulseScale);
    // The elapsed time is a field and is not reset here, so OnEnable can resume a pulse and a new
    // progress event can extend it. With the default 0.5 s the secondary display is written on
    // each frame after about 0.17 s.
    while (pulseElapsed < pulseDuration)
    {
        co_yield nullptr;
        pulseElapsed += NuvraEngine::Time::get_unscaledDeltaTime();
        // The secondary display catches up once the pulse is under way.
        if (pulseElapsed > pulseDuration / 3.0f && objective != nullptr)
            WriteSecondaryProgress();
    }
    // Cleared before the entry is sent out, so a later TogglePulse does not try to stop a finished
    // routine.
    pulse = nullptr;
    Present(false);
}

Nuvra::Vorpex::ManagedEnumerator ObjectiveEntry::CompletionSequenceRoutine()
{
    pulseElapsed = 0.0f;
    // The flags are set here as well because StartCompletionSequence can run this routine without
    // OnObjectiveCompleted having gone before.
    effectPending = true;
    completedEffectPending = true;
    ShowCompletedState();
    // A scaled wait, so the effect is held back while the game's time scale is 0.
    co_yield NuvraEngine::WaitForSeconds::New(kCompletionDelay);
    PlayCompletedEffect();
}

void ObjectiveEntry::StartCompletionSequence()
{
    StartCoroutine(CompletionSequenceRoutine());
}

// --- Objective events ------------------------------------------------------------------------

bool ObjectiveEntry::DefersResult()
{
    // More than a test: when the result has to wait, this also queues the entry with its owner's
    // panel. Results play at once only in flow kind 0 and up to the last immediate level. Without
    // an owner the answer is still true but nothing is queued, and the pending flags wait for a
    // later ApplyProgress.
    if (FlowStateKind() == 0 && GameFlowController::get_CurrentLevel() <= kLastImmediateLevel)
        return false;
    if (Alive(owner))
        GetObjectivePanelLink().QueueEntryPresentation(owner, this);
    return true;
}

void ObjectiveEntry::OnObjectiveProgress(ProgressGoal* goal)
{
    // Gives a pulse that is already running its full duration again, so quick successive steps
    // share one pulse.
    pulseElapsed = 0.0f;
    effectPending = true;
    ObjectiveProgressView* view = Checked(main);
    const int32_t progress = Checked(goal)->GetCurrentValueAbs();
    if (goal->HasCounter)
    {
        SetLabel(view->counterLabel, NumberText(progress));
        if (Alive(view->layout))
            view->layout->Reposition();
    }
    else
    {
        SetLabel(view->currentLabel, NumberText(progress));
    }
    // The main display is already up to date. During any other flow kind the secondary display and
    // the effects are left for the queued presentation. Unlike DefersResult, this does not look at
    // the level.
    if (FlowStateKind() != 0)
    {
        if (Alive(owner))
            GetObjectivePanelLink().QueueEntryPresentation(owner, this);
        return;
    }
    ApplyProgress();
}

void ObjectiveEntry::OnObjectiveCompleted(ProgressGoal*)
{
    // Takes away progress and any earlier result, so the completed mark stands without them.
    HideAllStates();
    pulseElapsed = 0.0f;
    effectPending = true;
    completedEffectPending = true;
    ShowCompletedState();
    // Mode 2 has its own delayed effect and does not ask DefersResult, so nothing is queued there.
    // In other modes the effect plays now or stays pending.
    if (CurrentGameMode() == 2)
        StartCoroutine(CompletionSequenceRoutine());
    else if (!DefersResult())
        PlayCompletedEffect();
    // Reported last, when the entry already shows its completed state, and in every mode.
    if (Alive(owner))
        GetObjectivePanelLink().OnEntryCompleted(owner, this);
}

void ObjectiveEntry::OnObjectiveFailed(ProgressGoal*)
{
    effectPending = true;
    failedEffectPending = true;
    // No HideAllStates is needed before this call, since ShowFailedState begins with it.
    ShowFailedState();
    if (!DefersResult())
        PlayFailedEffect();
}

// --- Result effects --------------------------------------------------------------------------

GameObject* ObjectiveEntry::Respawn(GameObject* prefab, GameObject*& instance, GameObject* at, float lifetime)
{
    // A missing prefab leaves an earlier instance alone; from here on the old one is replaced, so
    // each effect has at most one tracked instance.
    if (!Alive(prefab))
        return nullptr;
    if (Alive(instance))
        Object::Destroy(instance);
    // instance refers to the caller's field. Clearing it now means that a missing spawner or place
    // does not leave the field pointing at the destroyed object.
    instance = nullptr;
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Alive(spawner) || !Alive(at))
        return nullptr;
    instance = spawner->SpawnAt(prefab, at->get_transform(), true, lifetime);
    return instance;
}

// Plays at the main display without testing the flags, then clears them so that a later
// ApplyProgress does not repeat the effect. The sound plays even when no effect prefab is set.
void ObjectiveEntry::PlayCompletedEffect()
{
    effectPending = false;
    completedEffectPending = false;
    PlaySound(Names::kObjectiveCompletedSound);
    Respawn(completedEffect, completedInstance, completedObject, completedLifetime);
}

// The deferred form, placed at the secondary display. Without a live prefab it returns before the
// sound and leaves the flags set.
void ObjectiveEntry::PlayPendingCompletedEffect()
{
    if (!effectPending || !Alive(completedEffect) || !completedEffectPending)
        return;
    effectPending = false;
    completedEffectPending = false;
    PlaySound(Names::kObjectiveCompletedSound);
    Respawn(completedEffect, completedInstance, completedObject2, completedLifetime);
}

// The failed counterpart of PlayCompletedEffect: main display, no test of the flags, and the sound
// does not depend on the prefab.
void ObjectiveEntry::PlayFailedEffect()
{
    effectPending = false;
    failedEffectPending = false;
    PlaySound(Names::kObjectiveFailedSound);
    Respawn(failedEffect, failedInstance, failedObject, failedLifetime);
}

// Clearing both flags makes this a one-time effect: a second ApplyProgress finds nothing pending
// until another failure is reported.
void ObjectiveEntry::PlayPendingFailedEffect()
{
    if (!effectPending || !Alive(failedEffect) || !failedEffectPending)
        return;
    effectPending = false;
    failedEffectPending = false;
    PlaySound(Names::kObjectiveFailedSound);
    Respawn(failedEffect, failedInstance, failedObject2, failedLifetime);
}

void ObjectiveEntry::PlayHighlightEffect()
{
    // Meant for plain progress: a pending completion keeps effectPending for its own effect, which
    // the highlight would otherwise use up.
    if (!effectPending || !Alive(highlightEffect) || completedEffectPending)
        return;
    effectPending = false;
    Respawn(highlightEffect, highlightInstance, completedObject2, highlightLifetime);
}

// OnEnable calls this, so a marker taken away by HideMarker comes back when the entry is activated
// again.
void ObjectiveEntry::ShowMarker()
{
    SetActive(marker, true);
}

void ObjectiveEntry::HideMarker()
{
    SetActive(marker, false);
}
} // namespace Game

// OnObjectiveCompleted, OnObjectiveProgress and OnObjectiveFailed must stay in this table with one
// parameter each, because Handler finds them here by name. The fields marked as not serialized
// hold run-time state such as coroutine handles, pending flags and spawned instances.
VORPEX_BEGIN_CLASS(Game::ObjectiveEntry, "Game", "ObjectiveEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(widget, kFieldPublic)
    VORPEX_FIELD(titleLabel, kFieldPublic)
    VORPEX_FIELD(subtitleLabel, kFieldPublic)
    VORPEX_FIELD(main, kFieldPublic)
    VORPEX_FIELD(rendererA, kFieldPublic)
    VORPEX_FIELD(rendererB, kFieldPublic)
    VORPEX_FIELD(swapAnimator, kFieldPublic)
    VORPEX_FIELD(fadeDuration, kFieldPublic)
    VORPEX_FIELD(levelLabel, kFieldPublic)
    VORPEX_FIELD(marker, kFieldPublic)
    VORPEX_FIELD(completedObject, kFieldPublic)
    VORPEX_FIELD(failedObject, kFieldPublic)
    VORPEX_FIELD(counterRoot, kFieldPublic)
    VORPEX_FIELD(progressRoot, kFieldPublic)
    VORPEX_FIELD(newMarker, kFieldPublic)
    VORPEX_FIELD(leaveTween, kFieldPublic)
    VORPEX_FIELD(secondary, kFieldPublic)
    VORPEX_FIELD(completedObject2, kFieldPublic)
    VORPEX_FIELD(failedObject2, kFieldPublic)
    VORPEX_FIELD(counterRoot2, kFieldPublic)
    VORPEX_FIELD(presentInTween, kFieldPublic)
    VORPEX_FIELD(presentOutTween, kFieldPublic)
    VORPEX_FIELD(counter, kFieldPublic)
    VORPEX_FIELD(normalScale, kFieldPublic)
    VORPEX_FIELD(pulseScale, kFieldPublic)
    VORPEX_FIELD(pulseDuration, kFieldPublic)
    VORPEX_FIELD(highlightLifetime, kFieldPublic)
    VORPEX_FIELD(highlightEffect, kFieldPublic)
    VORPEX_FIELD(highlightInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(completedLifetime, kFieldPublic)
    VORPEX_FIELD(completedEffect, kFieldPublic)
    VORPEX_FIELD(completedInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(failedLifetime, kFieldPublic)
    VORPEX_FIELD(failedEffect, kFieldPublic)
    VORPEX_FIELD(failedInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mirror, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectPending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pulsing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(completedEffectPending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(failedEffectPending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pulseElapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(owner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pulse, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(baseFontSize, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(objective, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(presenting, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(leaving, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Bind)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(RefreshTexts)
    VORPEX_METHOD(RefreshProgress)
    VORPEX_METHOD(HideAllStates)
    VORPEX_METHOD(ShowCompletedState)
    VORPEX_METHOD(ShowFailedState)
    VORPEX_METHOD(ApplyProgress)
    VORPEX_METHOD(SetNewMarker)
    VORPEX_METHOD(MarkAsMirror)
    VORPEX_METHOD(SetShown)
    VORPEX_METHOD(NeedsFade)
    VORPEX_METHOD(SetAlpha)
    VORPEX_METHOD(Present)
    VORPEX_METHOD(ResetPresentation)
    VORPEX_METHOD(OnObjectiveCompleted)
    VORPEX_METHOD(OnObjectiveProgress)
    VORPEX_METHOD(OnObjectiveFailed)
    VORPEX_METHOD(PlayCompletedEffect)
    VORPEX_METHOD(PlayPendingCompletedEffect)
    VORPEX_METHOD(PlayFailedEffect)
    VORPEX_METHOD(PlayPendingFailedEffect)
    VORPEX_METHOD(TogglePulse)
    VORPEX_METHOD(PlayHighlightEffect)
    VORPEX_METHOD(StartCompletionSequence)
    VORPEX_METHOD(ShowMarker)
    VORPEX_METHOD(HideMarker)
    VORPEX_METHOD(get_Objective)
    VORPEX_METHOD(get_IsPresenting)
    VORPEX_METHOD(get_IsLeaving)
    VORPEX_METHOD(BaseFontSize)
VORPEX_END_CLASS()
