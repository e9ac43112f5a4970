/*
 * Puts marks on an enemy. Three of the four kinds are bare timed effects that other code can find
 * by kind or name. The marked target also mirrors itself on the player: its OnStart raises a flag
 * in the slot table and in the upgrade collection, then switches on the indicator and the HUD
 * widgets. Its OnEnd takes this back, partly through PlayerCharacter::ClearMarkedTarget, which is
 * defined here.
 */
#include "Game/Combat/Effects/MarkEffects.h"

#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Manager/UiServices.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{

// Shared by the four creators. A duration of 0 gives an untimed effect: the marked target and the
// tag pass 0 and so stay until something ends them, while a kill mark of 5 seconds runs out by
// itself.
template <class Effect> Effect* Make(System::String* name, int32_t kind, float duration)
{
    auto* effect = Nuvra::Vorpex::New<Effect>();
    effect->Init(name, kind, duration != 0.0f ? 1 : 0, false, duration);
    return effect;
}

// Turns a missing registry or a player that no longer exists into a plain null, so callers can
// test the result with a simple if.
PlayerCharacter* CurrentPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = NuvraEngine::Object::op_Implicit(registry) ? registry->GetPlayer() : nullptr;
    return NuvraEngine::Object::op_Implicit(player) ? player : nullptr;
}
} // namespace

// The player's side of the mark lives here with the effect that sets it.
void PlayerCharacter::ClearMarkedTarget()
{
    // The mark is stored twice, and either holder may be absent, so each is checked and cleared on
    // its own.
    if (UpgradeSlotTable* slots = get_UpgradeSlots(); slots != nullptr && slots->markedTarget)
        slots->markedTarget = false;
    if (UpgradeCollection* tuning = GetCharacterTuning(); tuning != nullptr && tuning->markedTarget)
        tuning->markedTarget = false;
    GetUiServices().HideMarkedTargetWidgets();
}

MarkedTargetEffect* MarkedTargetEffect::New(System::String* name) { return Make<MarkedTargetEffect>(name, kMarkedTarget, 0.0f); }

void MarkedTargetEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    // Without a player just the two flags are skipped; statistic, sound, indicator and widgets
    // below don't depend on one.
    if (PlayerCharacter* player = CurrentPlayer())
    {
        if (UpgradeSlotTable* slots = player->get_UpgradeSlots())
            slots->markedTarget = true;
        if (UpgradeCollection* tuning = player->GetCharacterTuning())
            tuning->markedTarget = true;
    }
    // Counts markings, not current marks: OnEnd doesn't lower it.
    ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(EffectNames::kMarkedTargetStat), 1);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(EffectNames::kMarkingSound));
    TargetIndicatorManager::SetMarked(true, target->get_gameObject());
    GetUiServices().ShowMarkedTargetWidgets(target->get_gameObject());
}

void MarkedTargetEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    // ClearMarkedTarget also hides the widgets OnStart showed, which is why there is no UI call
    // here.
    if (PlayerCharacter* player = CurrentPlayer())
        player->ClearMarkedTarget();
    TargetIndicatorManager::SetMarked(false, target->get_gameObject());
}

TagEffect* TagEffect::New(System::String* name) { return Make<TagEffect>(name, kTag, 0.0f); }

// The caller sets the duration; with 0 the mark stays until it is ended from outside.
KillMarkEffect* KillMarkEffect::New(System::String* name, float duration)
{
    return Make<KillMarkEffect>(name, kKillMark, duration);
}

MarkerEffect* MarkerEffect::New(System::String* name, float duration) { return Make<MarkerEffect>(name, kMarker, duration); }
} // namespace Game

// The four classes declare no fields of their own, so their registrations are empty.
VORPEX_BEGIN_CLASS(Game::MarkedTargetEffect, "Game", "MarkedTargetEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TagEffect, "Game", "TagEffect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::KillMarkEffect, "Game", "KillMarkEffect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::MarkerEffect, "Game", "MarkerEffect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
