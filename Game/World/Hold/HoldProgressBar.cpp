/*
 * Adds up the player's scaled time while it is ticked and shows it as a fill on its own bar and on
 * the HUD's hold sprite. When the fill reaches 1, the same Tick empties the bar, sets the
 * achievement flag, completes the player's held action and hides the object. ResetBar clears both
 * the time and the completed mark for a new hold.
 */
#include "Game/World/Hold/HoldProgressBar.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// The selected player while it lives.
PlayerCharacter* LivePlayer()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    return Obj<PlayerCharacter>(player) ? player : nullptr;
}

// Each step of the chain is checked, so the result is null when the UI manager or the HUD panel is
// absent; callers must test it.
HudElements* HudRecord()
{
    UiManager* ui = UiManager::get_Instance();
    HudPanel* hud = Obj<UiManager>(ui) ? ui->get_HudPanel() : nullptr;
    return Obj<HudPanel>(hud) ? hud->elements : nullptr;
}
} // namespace

void HoldProgressBar::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // With `kRate` 3, this default of 3 fills the bar in one second.
    duration = 3.0f;
}

void HoldProgressBar::Awake()
{
    if (Obj<Kite::KiteProgressBar>(bar))
        bar->set_Value(0.0f);
    // Starts hidden. Tick never activates this object, so its user has to.
    get_gameObject()->SetActive(false);
}

float HoldProgressBar::get_Value() { return Obj<Kite::KiteProgressBar>(bar) ? bar->get_Value() : 0.0f; }

void HoldProgressBar::Tick()
{
    UiManager* ui = UiManager::get_Instance();
    // A busy UI pauses the fill; `elapsed` is kept and goes on from there.
    if (Obj<UiManager>(ui) && ui->get_IsBusy())
        return;
    PlayerCharacter* player = LivePlayer();
    const float factor = player != nullptr ? player->get_TimeFactor() : 1.0f;
    // A time factor of 0.5 makes the fill take twice as long. Without a player the factor is 1.
    elapsed += NuvraEngine::Time::get_deltaTime() * factor;
    // A duration of 0 or less completes at once rather than dividing by it.
    const float v = duration > 0.0f ? elapsed / duration * kRate : 1.0f;
    if (Obj<Kite::KiteProgressBar>(bar))
        bar->set_Value(v);
    // The value can overshoot on the last frame, for example 1.02. The HUD sprite and the tests
    // below use the clamped 1.
    const float shown = std::clamp(v, 0.0f, 1.0f);
    HudElements* record = HudRecord();
    GameObject* holdElement = record != nullptr ? record->holdElement : nullptr;
    if (record != nullptr && Obj<Kite::KiteSprite>(record->holdFill))
        record->holdFill->set_FillAmount(shown);
    if (Obj<GameObject>(holdElement))
    {
        // The hold element shows only while there is some fill, and SetActive is called only on a
        // change.
        if (shown != 0.0f && !holdElement->get_activeSelf())
            holdElement->SetActive(true);
        else if (shown == 0.0f && holdElement->get_activeSelf())
            holdElement->SetActive(false);
    }
    if (shown < 1.0f)
        return;
    elapsed = 0.0f;
    // Tick does not test this mark itself: ticked again without ResetBar, it would fill and
    // complete once more.
    completed = true;
    if (Obj<Kite::KiteProgressBar>(bar))
        bar->set_Value(0.0f);
    if (Obj<GameObject>(holdElement))
        holdElement->SetActive(false);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    AchievementManager* achievements = Obj<EntityRegistry>(registry) ? registry->get_AchievementManager() : nullptr;
    if (Obj<AchievementManager>(achievements))
        achievements->holdFlag = true;
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Hold bar: complete"));
    // Without a live player the bar still empties and hides, but no held action completes.
    if (player != nullptr)
    {
        player->heldRigFlag = false;
        player->HideHeldItem(0);
        player->HideHeldItem(1);
        player->CompleteHeldAction();
    }
    get_gameObject()->SetActive(false);
}

// Leaves visibility alone: neither this object nor the HUD's hold element is hidden here.
void HoldProgressBar::ResetBar()
{
    elapsed = 0.0f;
    completed = false;
    if (Obj<Kite::KiteProgressBar>(bar))
        bar->set_Value(0.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HoldProgressBar, "Game", "HoldProgressBar", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(bar, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(completed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Tick)
    VORPEX_METHOD(ResetBar)
VORPEX_END_CLASS()
