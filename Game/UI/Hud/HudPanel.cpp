// The HUD panel's life cycle, ability slots and feedback, upgrade panel
// reveal, drawers, effects and quit button. Layout, sections and tints are
// in HudPanelLayout.cpp, the prompt set and timed gauge in
// HudPanelPrompts.cpp.

#include "Game/UI/Hud/HudPanel.h"

#include "Game/Run/Shop/UpgradeModelDisplay.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/ChargedBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Hud/AbilitySlotWidget.h"
#include "Game/UI/Hud/HudNames.h"
#include "Game/UI/Hud/HudPromptSet.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Hud/HudVisibility.h"
#include "Game/UI/Manager/AspectFrame.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/PauseNames.h"
#include "Game/World/Hold/DualHoldInput.h"
#include "Game/World/Hold/HoldProgressBar.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using HudVisibility::Alive;
using HudVisibility::Show;
using Kite::ToolkitWidget;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;

// Smoothstep, the reveal's ease.
constexpr int32_t kRevealEase = 6;

// A component that is not alive counts as inactive, so the release path can ask about an
// unassigned hint without a check of its own.
bool ActiveSelf(NuvraEngine::Component* component)
{
    return Alive(component) && component->get_gameObject()->get_activeSelf();
}

// Folds a player that is no longer alive into nullptr, so callers need one null test before they
// use the pointer.
PlayerCharacter* Player()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    return Alive(player) ? player : nullptr;
}

// Ability 0 reads the first hold and any other number the second. Without a player nothing counts
// as held, which also lets a waiting feedback fade go on.
bool AbilityHeld(int32_t ability)
{
    PlayerCharacter* player = Player();
    if (player == nullptr)
        return false;
    return ability == 0 ? player->get_FirstAbilityHold() : player->get_SecondAbilityHold();
}

// The bonus that reveals the upgrade panel, while it is charged.
bool RevealCharged()
{
    // A missing manager, collection or bonus, or a bonus of another type, reads as not charged.
    // RevealUpgradePanel asks again after each wait, so losing any of these links stops the
    // reveal.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind3UpgradeCollection* primary = manager != nullptr ? manager->kind3Upgrades : nullptr;
    auto* bonus = primary != nullptr ? dynamic_cast<ChargedBonusUpgrade*>(primary->chargedBonusUpgrade) : nullptr;
    return bonus != nullptr && bonus->get_Charged();
}
} // namespace

// The records and lists are created here because the other methods dereference elements,
// controlLayout, promptSet and upgradePanel without a null check. The widgets inside them may
// still be unassigned and are tested where they are used.
void HudPanel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    elements = Nuvra::Vorpex::New<HudElements>();
    controlLayout = Nuvra::Vorpex::New<HudControlLayout>();
    playViewObjects = Nuvra::Vorpex::New<ObjectList>();
    tintedWidgets = Nuvra::Vorpex::New<WidgetList>();
    promptSet = Nuvra::Vorpex::New<HudPromptSet>();
    upgradePanel = Nuvra::Vorpex::New<HudUpgradePanel>();
    levelTints = Nuvra::Vorpex::New<HudLevelTints>();
    // Starting values only: both tints are serialized fields.
    readyTint = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    refusedTint = NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f);
}

bool HudPanel::IsTouchMode()
{
    return UiManager::TouchMode() && !UiManager::ControllerMode();
}

void HudPanel::Start()
{
    // Recorded before the first Update, which would otherwise compare against an unset value and
    // could lay the HUD out a second time.
    lastControllerActive = UiManager::ControllerMode();
    // With pressed false the slot number is not read; both slots are cleared.
    SetAbilityPressed(false, 1);
    if (!IsTouchMode())
    {
        Show(controlLayout->touchOnlyA0, false);
        Show(controlLayout->touchOnlyC0, false);
        Show(controlLayout->touchOnlyB1, false);
        Show(controlLayout->touchOnlyD1, false);
    }
    RefreshUpgradeMarkers();
    RefreshCharacterSections();
    // A panel marked as already revealed goes straight to full alpha, without the delay, fade and
    // sound of RevealUpgradePanel. The flag is used up here.
    if (upgradePanel->startRevealed)
    {
        if (Alive(upgradePanel->panel))
            upgradePanel->panel->set_Alpha(1.0f);
        Show(upgradePanel->revealedStateObject, true);
        upgradePanel->startRevealed = false;
    }
    // Stays above the player check below: a scene without a player or portrait sprite leaves this
    // method early but still needs its layout.
    ApplyControlLayout();

    PlayerCharacter* player = Player();
    if (player == nullptr || !Alive(elements->portraitSprite))
        return;
    // Character 2 gives "Portrait2", which has to match a sprite name in the atlas.
    const std::string wanted = std::string(HudNames::kPortraitPrefix) + std::to_string(player->characterIndex);
    System::String* current = elements->portraitSprite->get_SpriteName();
    // The name is set only when it differs; a sprite without a name counts as different.
    if (current == nullptr || std::string(Nuvra::Vorpex::StringToUtf8(current).c_str()) != wanted)
        elements->portraitSprite->set_SpriteName(NewString(wanted.c_str()));
}

void HudPanel::Update()
{
    // A one-shot request: the flag is cleared before the coroutine starts, so one request starts
    // one reveal and not another on each frame of the delay.
    if (upgradePanel->revealRequested)
    {
        upgradePanel->revealRequested = false;
        StartCoroutine(RevealUpgradePanel());
    }
    UpdateTimedGauge();
    // ApplyLevelTint stores the index it tinted for. Outside state kind 0 that is the current
    // level, so the test then stays quiet until the level changes or set_LevelIndex stores another
    // value, which forces a new tint on the next frame.
    if (levelIndex != GameFlowController::get_CurrentLevel())
        ApplyLevelTint();
    UiManager* ui = UiManager::get_Instance();
    // The request is cleared even if SpawnGainEffect finds no prefab or anchor, so it is dropped
    // instead of being tried again every frame.
    if (Alive(ui) && ui->get_GainEffectRequested())
    {
        SpawnGainEffect();
        ui->set_GainEffectRequested(false);
    }
    promptSet->Tick();
    UpdateHoldBar();
    if (NuvraEngine::Input::GetKeyDownInt(kRelayoutKey))
        ApplyControlLayout();
    // Controller mode is polled, because IsTouchMode, and with it the heights and touch-only
    // parts, depends on it.
    const bool controllerActive = UiManager::ControllerMode();
    if (controllerActive != lastControllerActive)
    {
        lastControllerActive = controllerActive;
        ApplyControlLayout();
    }
}

void HudPanel::OnDestroy()
{
    SetAbilityPressed(false, 1);
    // SpawnModifierEffect leaves its copy without a parent, so it does not go away together with
    // the panel's own object.
    if (Alive(modifierEffect))
        Object::Destroy(modifierEffect);
}

// --- Ability slots and feedback ---------------------------------------------------

void HudPanel::SetAbilityPressed(bool pressed, int32_t slot)
{
    // Destroying the HUD at shutdown must touch no slot widget.
    if (GameFlowController::IsQuitting || (pressed && CurrentGameMode() == 1))
        return;
    // Asks for touch mode alone and not IsTouchMode, so the hints also appear while a controller
    // is active.
    const bool hints = UiManager::TouchMode();
    if (pressed)
    {
        AbilitySlotWidget* widget = slot == 1 ? slotOne : slot == 0 ? slotZero : nullptr;
        // A slot other than 0 or 1 would pick slot zero's hint here, but its widget is null and
        // the check below returns before the hint is used. A known slot without a widget shows no
        // hint either.
        NuvraEngine::Component* hint = slot == 1 ? slotOneHint : slotZeroHint;
        if (widget == nullptr)
            return;
        if (Alive(widget))
            widget->SetPressed(true);
        if (hints && Alive(hint) && !hint->get_gameObject()->get_activeSelf())
            Show(hint, true);
        return;
    }
    if (Alive(slotOne))
        slotOne->SetPressed(false);
    if (Alive(slotZero))
        slotZero->SetPressed(false);
    // Outside touch mode a release leaves the hints as they are; SetSlotHintVisible switches the
    // same two objects for the two-button hold.
    if (!hints)
        return;
    if (ActiveSelf(slotOneHint))
        Show(slotOneHint, false);
    if (ActiveSelf(slotZeroHint))
        Show(slotZeroHint, false);
}

void HudPanel::ShowFirstAbilityFeedback(bool accepted)
{
    ShowAbilityFeedback(accepted, 0);
}

void HudPanel::ShowSecondAbilityFeedback(bool accepted)
{
    ShowAbilityFeedback(accepted, 1);
}

void HudPanel::ShowAbilityFeedback(bool accepted, int32_t ability)
{
    const bool gamepad = !IsTouchMode();
    // On a gamepad a refusal is not shown while that ability's button is still held. Accepted
    // feedback and touch mode pass this test.
    if (!accepted && gamepad && AbilityHeld(ability))
        return;
    HudUpgradePanel* panel = upgradePanel;
    ToolkitWidget* widget = nullptr;
    if (gamepad)
        widget = ability == 0 ? panel->feedbackFirstGamepad : panel->feedbackSecondGamepad;
    else if (TouchScheme() == 1)
        widget = ability == 0 ? panel->feedbackFirstScheme1 : panel->feedbackSecondScheme1;
    else
        widget = ability == 0 ? panel->feedbackFirstScheme0 : panel->feedbackSecondScheme0;
    // Without a feedback widget for this mode and scheme the refusal mark is skipped too.
    if (!Alive(widget))
        return;
    Show(widget, true);
    // The previous fade left the alpha at 0 or below, so it has to be restored on each showing.
    widget->set_Alpha(1.0f);
    NuvraEngine::Color tint = accepted ? readyTint : refusedTint;
    // The alpha was just set to 1; the tint must not take it back.
    tint.a = 1.0f;
    widget->set_Color(tint);
    if (!accepted)
    {
        // The refusal mark is chosen by ability alone, the same one for gamepad and both touch
        // schemes. It fades in its own coroutine, and at once, since a refusal is never gated.
        ToolkitWidget* refusal = ability == 0 ? panel->refusalFirst : panel->refusalSecond;
        if (Alive(refusal))
        {
            refusal->set_Alpha(1.0f);
            Show(refusal, true);
            StartCoroutine(FadeOutWidget(refusal, false, ability));
        }
    }
    // Only accepted feedback on a gamepad waits for the other ability to be released; in touch
    // mode it starts fading immediately.
    StartCoroutine(FadeOutWidget(widget, accepted && gamepad, ability));
}

Nuvra::Vorpex::ManagedEnumerator HudPanel::FadeOutWidget(ToolkitWidget* widget, bool gated, int32_t ability)
{
    // An accepted ability keeps its feedback while the other one is held.
    if (gated)
        while (AbilityHeld(ability == 0 ? 1 : 0))
            co_yield nullptr;
    // The widget is tested again after each wait, since it can be destroyed between two frames;
    // the coroutine then simply ends.
    while (Alive(widget))
    {
        if (widget->get_Alpha() > 0.0f)
        {
            // The rate is alpha per second of unscaled time: at a rate of 2, full alpha is gone
            // after about half a second, even with the time scale at 0. The value may drop
            // slightly below 0, and the next pass then hides the widget.
            widget->set_Alpha(widget->get_Alpha() -
                              upgradePanel->feedbackFadeRate * NuvraEngine::Time::get_unscaledDeltaTime());
            co_yield nullptr;
            continue;
        }
        Show(widget, false);
        co_return;
    }
}

void HudPanel::ShowLeveledUpgrade(System::String* upgradeId, int32_t level)
{
    // Leveled upgrades are drawn in slot one; slot zero is never touched here.
    if (Alive(slotOne))
        slotOne->ShowUpgrade(upgradeId, level);
}

// --- Upgrade panel -------------------------------------------------------------

void HudPanel::UpdateHoldBar()
{
    if (!Alive(holdBar))
        return;
    const bool a = DualHoldInput::get_HeldA();
    const bool b = DualHoldInput::get_HeldB();
    if (a && b)
    {
        // Once the bar has completed, holding on does not tick it again. This method clears the
        // flag itself only in the last branch, with neither button held, so a new hold starts from
        // a full release.
        if (holdBar->completed)
            return;
        if (!holdBar->get_gameObject()->get_activeSelf())
            holdBar->get_gameObject()->SetActive(true);
        holdBar->Tick();
    }
    else if (a || b)
    {
        // Letting go of one button discards the progress, so the two-button hold cannot be
        // collected in pieces.
        holdBar->ResetBar();
        if (holdBar->get_gameObject()->get_activeSelf())
            holdBar->get_gameObject()->SetActive(false);
    }
    else
        holdBar->completed = false;
}

void HudPanel::SetSlotHintVisible(int32_t slot, bool visible)
{
    NuvraEngine::Component* hint = slot == 0 ? slotZeroHint : slot == 1 ? slotOneHint : nullptr;
    if (Alive(hint))
        hint->get_gameObject()->SetActive(visible);
}

bool HudPanel::IsSlotHintVisible(int32_t slot)
{
    NuvraEngine::Component* hint = slot == 0 ? slotZeroHint : slot == 1 ? slotOneHint : nullptr;
    return Alive(hint) && hint->get_gameObject()->get_activeSelf();
}

Nuvra::Vorpex::ManagedEnumerator HudPanel::RevealUpgradePanel()
{
    HudUpgradePanel* panel = upgradePanel;
    float elapsed = 0.0f;
    // Time is added after each wait, so the delay is rounded up to whole frames: 0.25 seconds at
    // 0.1 a frame ends after the third frame. Losing the charge in this loop cancels the reveal
    // before its sound.
    while (elapsed < panel->revealDelay)
    {
        co_yield nullptr;
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime();
        if (!RevealCharged())
            co_return;
    }
    GameAudioManager::PlaySound(NewString(HudNames::kRevealSound));
    float progress = 0.0f;
    // A duration of 0 reaches full alpha at the first step.
    const float rate = panel->revealDuration > 0.0f ? 1.0f / panel->revealDuration : 0.0f;
    co_yield nullptr;
    for (;;)
    {
        if (!RevealCharged())
            co_return;
        // A duration of 0.5 gives a rate of 2, so a frame of 0.1 seconds adds 0.2 and full alpha
        // takes about five frames. The last step can pass 1, which is why the value is clamped
        // before the ease.
        progress = rate > 0.0f ? progress + NuvraEngine::Time::get_unscaledDeltaTime() * rate : 1.0f;
        if (Alive(panel->panel))
            panel->panel->set_Alpha(
                NuvraEngine::Mathf::Lerp(0.0f, 1.0f, GameUtil::Ease(kRevealEase, NuvraEngine::Mathf::Clamp01(progress))));
        if (progress >= 1.0f)
            break;
        co_yield nullptr;
    }
    panel->startRevealed = false;
    // Reached only by a completed reveal; one that loses its charge on the way returns above and
    // leaves both state objects as they were.
    Show(panel->revealedStateObject, true);
    Show(panel->hiddenStateObject, false);
}

// --- Drawers -------------------------------------------------------------------

namespace
{
void PlayDrawer(Kite::KiteTweener* tween, bool forward)
{
    if (!Alive(tween))
        return;
    // Played, reset and played again: a drawer caught mid-way starts over.
    tween->Play(forward);
    tween->ResetToBeginning();
    tween->Play(forward);
}
} // namespace

// Opening shows the drawer before its tween plays, so the movement is visible. Closing only marks
// it and plays the tween backwards; OnDrawerTweenFinished hides the object at the end, since
// hiding it here would cut the animation off.
void HudPanel::SetDrawerShown(bool shown)
{
    if (shown)
        Show(drawer, true);
    else
        drawerClosing = true;
    PlayDrawer(drawerTween, shown);
}

// Works as SetDrawerShown does, but with a flag of its own, so the drawer and the badge can close
// at the same time without mixing up their finish handlers.
void HudPanel::SetBadgeDrawerShown(bool shown)
{
    if (shown)
        Show(elements->difficultyBadge, true);
    else
        badgeDrawerClosing = true;
    PlayDrawer(elements->difficultyBadgeTween, shown);
}

void HudPanel::OnDrawerTweenFinished()
{
    // The tween also finishes after opening. With no close pending the handler returns here and
    // the drawer stays visible.
    if (!drawerClosing)
        return;
    drawerClosing = false;
    Show(drawer, false);
}

void HudPanel::OnBadgeTweenFinished()
{
    // The same test as for the drawer: only a pending close may hide the badge.
    if (!badgeDrawerClosing)
        return;
    badgeDrawerClosing = false;
    Show(elements->difficultyBadge, false);
}

// Switches the badge at once, without the tween. ApplyControlLayout sets the same object from the
// difficulty, so the next layout replaces what is set here.
void HudPanel::SetBadgeActive(bool active)
{
    Show(elements->difficultyBadge, active);
}

void HudPanel::SetUpgradeBadgeActive(bool active)
{
    Show(upgradePanel->upgradeBadge, active);
}

// --- Effects and the quit button -------------------------------------------------

void HudPanel::SpawnGainEffect()
{
    HudUpgradePanel* panel = upgradePanel;
    if (!Alive(panel->gainEffectPrefab) || !Alive(panel->effectAnchor))
        return;
    // The copy is created at the anchor's position and then parented to it, so it follows the
    // anchor as the HUD moves.
    Object* copy = Object::Instantiate(panel->gainEffectPrefab, panel->effectAnchor->get_transform()->get_position(),
                                       NuvraEngine::Quaternion::get_identity());
    auto* effect = dynamic_cast<GameObject*>(copy);
    if (effect == nullptr)
        return;
    effect->get_transform()->set_parent(panel->effectAnchor->get_transform());
    // No reference is kept; the timed destroy is what removes the copy, so several gain effects
    // can overlap.
    Object::Destroy(effect, panel->gainEffectLifetime);
}

// Unlike the gain effect, this one gets neither a parent nor a lifetime. It lasts until OnDestroy
// removes it through modifierEffect.
void HudPanel::SpawnModifierEffect()
{
    HudUpgradePanel* panel = upgradePanel;
    if (!Alive(panel->modifierEffectPrefab) || !Alive(panel->modifierEffectAnchor))
        return;
    // An earlier instance stays in the scene; only the last one is the
    // panel's to destroy.
    Object* copy = Object::Instantiate(panel->modifierEffectPrefab, panel->modifierEffectAnchor->get_position(),
                                       NuvraEngine::Quaternion::get_identity());
    modifierEffect = dynamic_cast<GameObject*>(copy);
}

void HudPanel::OnQuitPressed()
{
    UiManager* ui = UiManager::get_Instance();
    // The transition is the gate for the whole quit: if it does not start, nothing is reported,
    // closed or played. Past it, a missing analytics reporter skips only the report.
    if (!Alive(ui) || !ui->TryStartScreenTransition(-1.0f))
        return;
    // The quit button sits on the pause's panel: the player gives up the run.
    if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance())
        reporter->ReportRunAbandoned();
    ui->DestroyPanel(NewString(PauseNames::kPausePanel), 1);
    ui->HideHud(false);
    GameAudioManager::PlaySound(NewString(HudNames::kQuitSound));
    GameAudioManager::PlayMusicWithParameter(HudNames::kQuitMusicTrack, NewString(HudNames::kQuitMusicParameter),
                                             HudNames::kQuitMusicValue);
}
} // namespace Game

// The fields stand in the header's order, the serialized ones first and the run-time ones marked
// as not serialized. A field added to the class belongs at the same place in both lists.
VORPEX_BEGIN_CLASS(Game::HudPanel, "Game", "HudPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(elements, kFieldPublic)
    VORPEX_FIELD(controlLayout, kFieldPublic)
    VORPEX_FIELD(playViewObjects, kFieldPublic)
    VORPEX_FIELD(tintedWidgets, kFieldPublic)
    VORPEX_FIELD(promptSet, kFieldPublic)
    VORPEX_FIELD(upgradePanel, kFieldPublic)
    VORPEX_FIELD(levelTints, kFieldPublic)
    VORPEX_FIELD(slotOne, kFieldPublic)
    VORPEX_FIELD(slotZero, kFieldPublic)
    VORPEX_FIELD(wideFrameA, kFieldPublic)
    VORPEX_FIELD(wideFrameB, kFieldPublic)
    VORPEX_FIELD(slotOneHint, kFieldPublic)
    VORPEX_FIELD(slotZeroHint, kFieldPublic)
    VORPEX_FIELD(drawer, kFieldPublic)
    VORPEX_FIELD(drawerTween, kFieldPublic)
    VORPEX_FIELD(readyTint, kFieldPublic)
    VORPEX_FIELD(refusedTint, kFieldPublic)
    VORPEX_FIELD(upgradeModels, kFieldPublic)
    VORPEX_FIELD(holdBar, kFieldPublic)
    VORPEX_FIELD(lastControllerActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(drawerClosing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(badgeDrawerClosing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(modifierEffect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(levelIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sectionHidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(SetAbilityPressed)
    VORPEX_METHOD(ShowFirstAbilityFeedback)
    VORPEX_METHOD(ShowSecondAbilityFeedback)
    VORPEX_METHOD(ShowLeveledUpgrade)
    VORPEX_METHOD(ApplyControlLayout)
    VORPEX_METHOD(ApplyLevelTint)
    VORPEX_METHOD(RefreshSections)
    VORPEX_METHOD(RefreshCharacterSections)
    VORPEX_METHOD(RefreshUpgradeMarkers)
    VORPEX_METHOD(SetSectionHidden)
    VORPEX_METHOD(ApplySectionHidden)
    VORPEX_METHOD(SetDrawerShown)
    VORPEX_METHOD(SetBadgeDrawerShown)
    VORPEX_METHOD(SetBadgeActive)
    VORPEX_METHOD(SetUpgradeBadgeActive)
    VORPEX_METHOD(OnDrawerTweenFinished)
    VORPEX_METHOD(OnBadgeTweenFinished)
    VORPEX_METHOD(OnQuitPressed)
    VORPEX_METHOD(HidePromptSet)
    VORPEX_METHOD(SetPromptButtonShown)
    VORPEX_METHOD(SetPromptSuppressed)
    VORPEX_METHOD(HidePromptIcons)
    VORPEX_METHOD(SetPromptIconActive)
    VORPEX_METHOD(BindPromptSet)
    VORPEX_METHOD(SpawnCharacterIcons)
    VORPEX_METHOD(ShowTimedGauge)
    VORPEX_METHOD(HideTimedGauge)
    VORPEX_METHOD(SpawnGainEffect)
    VORPEX_METHOD(SpawnModifierEffect)
    VORPEX_METHOD(get_LevelIndex)
    VORPEX_METHOD(set_LevelIndex)
    VORPEX_METHOD(get_SectionHidden)
    VORPEX_METHOD(set_SectionHidden)
VORPEX_END_CLASS()
