// The HUD's room prompt set (its button, its six icon parents and the
// played character's icons) and the timed gauge kept in step with its two
// sounds.

#include "Game/UI/Hud/HudPanel.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Hud/HudNames.h"
#include "Game/UI/Hud/HudPromptSet.h"
#include "Game/UI/Hud/HudVisibility.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/World/Gauges/TimedGauge.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Object.h"

namespace Game
{
namespace
{
using HudVisibility::Alive;
using HudVisibility::Show;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;

// Playback states of a named sound that count as sounding.
constexpr int32_t kPlaying = 0;
// State 3 counts as sounding as well, so a sound still in that state is not started a second time.
constexpr int32_t kStarting = 3;

// Each helper here takes a plain C name and makes a new managed string from it for the audio
// manager's call.
int32_t SoundState(const char* name)
{
    return GameAudioManager::GetSoundPlaybackState(NewString(name));
}

// One reading is compared with both constants, so the answer cannot mix two moments. State 1, for
// example, gives false.
bool Sounding(const char* name)
{
    const int32_t state = SoundState(name);
    return state == kPlaying || state == kStarting;
}

void Play(const char* name)
{
    GameAudioManager::PlaySound(NewString(name));
}

void Stop(const char* name)
{
    GameAudioManager::StopSound(NewString(name));
}
} // namespace

// Touch mode is read at the moment of the call, so passing true outside it hides the button, and a
// later change of mode shows only after another call. As in the other prompt methods, promptSet
// must already be set.
void HudPanel::SetPromptButtonShown(bool shown)
{
    Show(promptSet->promptButton, shown && UiManager::TouchMode());
}

void HudPanel::SetPromptSuppressed(bool suppressed)
{
    promptSet->SetSuppressed(suppressed);
}

void HudPanel::HidePromptIcons()
{
    // The icon parents are numbered from 1, so the loop includes its upper bound.
    for (int32_t number = 1; number <= HudPromptSet::kIconParents; ++number)
        Show(promptSet->GetIconParent(number), false);
}

void HudPanel::HidePromptSet()
{
    for (int32_t number : {3, 6, 2, 5, 1, 4})
        Show(promptSet->GetIconParent(number), false);
    // Only the panel's alpha changes here. gaugeState->shown keeps its value, so UpdateTimedGauge
    // still treats a shown gauge as shown.
    if (Alive(promptSet->gaugePanel))
        promptSet->gaugePanel->set_Alpha(0.0f);
}

// Kind 0 switches parent 3 and kind 1 switches parent 6. Any other kind changes nothing.
void HudPanel::SetPromptIconActive(int32_t kind, bool active)
{
    if (kind == 0)
        Show(promptSet->icon3Parent, active);
    else if (kind == 1)
        Show(promptSet->icon6Parent, active);
}

void HudPanel::BindPromptSet()
{
    SpawnCharacterIcons();
    // The wide-frame update applies the aspect to the HUD's frames again.
    UiManager* ui = UiManager::get_Instance();
    if (Alive(ui))
        ui->set_HudWideFrameApplied(false);
}

// Finds the played character's entry by characterIndex and puts each of its three prefabs under
// two icon parents. Without a live player, a list or a matching entry it returns early, leaving
// the earlier icons and the parents' visibility as they were.
void HudPanel::SpawnCharacterIcons()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!Alive(player) || promptSet->characterIcons == nullptr)
        return;
    HudCharacterIcons* entry = nullptr;
    // The search stops at the first match, so a later entry with the same index is never used.
    // Null entries are passed over.
    for (int32_t index = 0; index < promptSet->characterIcons->GetCount() && entry == nullptr; ++index)
    {
        HudCharacterIcons* candidate = (*promptSet->characterIcons)[index];
        if (candidate != nullptr && candidate->characterIndex == player->characterIndex)
            entry = candidate;
    }
    if (entry == nullptr)
        return;

    // Second prefab under parents 2 and 5, first under 1 and 4, third under 3 and 6.
    const struct
    {
        GameObject* m_Prefab;
        int32_t m_Parents[2];
    } placements[] = {
        {entry->secondPrefab, {2, 5}},
        {entry->firstPrefab, {1, 4}},
        {entry->thirdPrefab, {3, 6}},
    };
    for (const auto& placement : placements)
    {
        // A missing prefab skips both of its parents, which keep the icons they already have.
        if (!Alive(placement.m_Prefab))
            continue;
        for (int32_t number : placement.m_Parents)
        {
            GameObject* parent = promptSet->GetIconParent(number);
            if (!Alive(parent))
                continue;
            // The previous icon goes first, so binding again replaces icons instead of stacking
            // them.
            if (GameObject* old = promptSet->GetSpawnedIcon(number); Alive(old))
                Object::Destroy(old);
            auto* icon = dynamic_cast<GameObject*>(Object::Instantiate(
                placement.m_Prefab, parent->get_transform()->get_position(), NuvraEngine::Quaternion::get_identity()));
            // The result is stored even when it is null, so the slot does not go on pointing at
            // the icon just destroyed.
            promptSet->SetSpawnedIcon(number, icon);
            if (icon == nullptr)
                continue;
            icon->get_transform()->set_parent(parent->get_transform());
            // The scale is written after the parenting, so the icon ends at local scale 1 under
            // its new parent.
            icon->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
        }
    }

    // Rooms hand their completion to the run services and keep no flag of
    // it yet, so no room counts as cleared and the shown icons wait.
    const bool cleared = false;
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    const bool visible = Alive(overlay) && overlay->DeviceMode && cleared;
    // Parents 2 and 5 are hidden whatever the value of visible; the other four follow it.
    Show(promptSet->icon2Parent, false);
    Show(promptSet->icon5Parent, false);
    for (int32_t number : {1, 4, 3, 6})
        Show(promptSet->GetIconParent(number), visible);
    if (visible && Alive(UiManager::get_Instance()))
        UiManager::get_Instance()->ShowHudExtras(false);
}

// --- Timed gauge -----------------------------------------------------------------

void HudPanel::UpdateTimedGauge()
{
    // The two switches choose the outcome: both on shows the gauge, exactly one plays the loop
    // sound without the gauge, and none silences both.
    const bool first = TimedGauge::get_FirstSwitch();
    const bool second = TimedGauge::get_SecondSwitch();
    if (first && second)
    {
        ShowTimedGauge();
        return;
    }
    if (first != second)
    {
        // HideTimedGauge stops the gauge sound but not the loop, so the loop started here goes on.
        PlayHudLoopSound();
        HideTimedGauge();
        return;
    }
    // Both switches are off. If HideTimedGauge puts the gauge away it clears this flag, and the
    // next call goes on to the checks below. In a state where the gauge stays, the flag stays set
    // and this branch runs again.
    if (promptSet->gaugeState != nullptr && promptSet->gaugeState->shown)
    {
        HideTimedGauge();
        Stop(HudNames::kLoopSound);
        return;
    }
    if (Sounding(HudNames::kLoopSound))
        Stop(HudNames::kLoopSound);
    if (Sounding(HudNames::kGaugeSound))
        Stop(HudNames::kGaugeSound);
}

void HudPanel::ShowTimedGauge()
{
    // Repeated calls are expected while both switches are on: each one ticks the gauge. The sounds
    // are handled even without a live gauge.
    TimedGauge* gauge = promptSet->timedGauge;
    if (Alive(gauge))
    {
        gauge->get_gameObject()->SetActive(true);
        if (promptSet->gaugeState != nullptr)
            promptSet->gaugeState->shown = true;
        gauge->Tick();
    }
    // A gauge sound already under way is left alone, so repeated calls do not restart it. The loop
    // is stopped only when the gauge sound has to be started.
    if (Sounding(HudNames::kGaugeSound))
        return;
    Stop(HudNames::kLoopSound);
    Play(HudNames::kGaugeSound);
}

void HudPanel::PlayHudLoopSound()
{
    if (!Sounding(HudNames::kLoopSound))
        Play(HudNames::kLoopSound);
}

void HudPanel::HideTimedGauge()
{
    // The sound is stopped in any game state; the object itself is put away only further down,
    // after the state is checked.
    if (SoundState(HudNames::kGaugeSound) == kPlaying)
        Stop(HudNames::kGaugeSound);
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Alive(flow) ? flow->get_CurrentState() : nullptr;
    TimedGauge* gauge = promptSet->timedGauge;
    // Only a level state puts the gauge away.
    if (state == nullptr || state->runTag != 1 || !Alive(gauge))
        return;
    // The flag is cleared together with the object, so UpdateTimedGauge does not try to hide the
    // gauge again.
    gauge->get_gameObject()->SetActive(false);
    if (promptSet->gaugeState != nullptr)
        promptSet->gaugeState->shown = false;
    gauge->ResetGauge();
    if (Alive(promptSet->gaugePanel))
        promptSet->gaugePanel->set_Alpha(0.0f);
    Show(promptSet->gaugeMarker, false);
}
} // namespace Game
