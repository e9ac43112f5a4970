/*
 * Gives a player the reward that one level entry describes. Apply chooses by kind, and kind 3 goes
 * on to UnlockUpgrade, which chooses by upgradeType. Rewards add to the player's track totals, set
 * an upgrade's state, raise a flag or switch an object on; a missing upgrade, flag entry or object
 * is logged instead of raised. An entry does not remember that it was applied, so a second Apply
 * adds the numeric bonuses again and the caller decides how often it runs.
 */
#include "Game/World/Tracks/LevelEntry.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/ChargeUpgrades.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/ShieldRelicUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/UiManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

constexpr int32_t kPowerResource = 2;
// The registry's reward flag that upgrade type 4 raises.
constexpr int32_t kType4Flag = 1;
// Upgrade types 7-15 turn on the primary collection's declared upgrades
// 1-9, in order.
constexpr int32_t kFirstPrimaryType = 7;
constexpr int32_t kLastPrimaryType = 15;

void LogError(const std::string& text) { NuvraEngine::Debug::LogError(NewString(text.c_str())); }

// Takes null on purpose: callers pass whatever their lookup gave, and the type is there to name
// the missing upgrade in the log.
void Activate(UpgradeEffect* upgrade, int32_t type)
{
    if (upgrade == nullptr)
    {
        LogError("Level track: the upgrade of reward type " + std::to_string(type) + " is missing");
        return;
    }
    upgrade->set_State(3);
}

// Gives -1 without a live flow controller or a current state. That differs from kHealingStateKind
// (0), so a health reward then raises the maximum but does not heal.
int32_t CurrentStateKind()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Obj<GameFlowController>(flow) ? flow->get_CurrentState() : nullptr;
    return state != nullptr ? state->kind : -1;
}

// Without a live UI manager the notice is dropped, while the reward itself stands.
void ShowNotice(System::String* text, int32_t value)
{
    UiManager* ui = UiManager::get_Instance();
    if (Obj<UiManager>(ui))
        ui->ShowUpgradeNotice(LevelEntry::kNoticeKind, text, NewString(std::to_string(value).c_str()), false, false);
}
} // namespace

// Both amounts start at 2. Kinds 2 and 4 read the integer amount and kind 1 reads amountF, so
// setting one does not change what the other kinds give.
void LevelEntry::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    amount = 2;
    amountF = 2.0f;
}

System::String* LevelEntry::GetPayloadName()
{
    if (kind == 0 && Obj<NuvraEngine::Object>(rewardObject))
        return rewardObject->get_name();
    return NewString("");
}

// The player must not be null, since kinds 1, 2 and 4 write to it directly; TrackLevelManager
// tests for this before calling. An unknown kind does nothing.
void LevelEntry::Apply(PlayerCharacter* player)
{
    switch (kind)
    {
    case 0:
        // A reward object is switched on; nothing else can be activated.
        if (auto* object = dynamic_cast<NuvraEngine::GameObject*>(rewardObject); Obj<NuvraEngine::GameObject>(object))
            object->SetActive(true);
        else
            LogError("Level track: a reward of kind 0 has no reward object to activate");
        return;
    case 1:
        player->trackBonus += amountF;
        ShowNotice(NewString(kBonusNotice), displayValue);
        return;
    case 2:
        // The bonus is stored before the maximum is recomputed, and the heal comes after both.
        player->trackHealthBonus += amount;
        player->RecomputeMaxHealth();
        if (CurrentStateKind() == kHealingStateKind)
            player->ChangeHealth(amount);
        ShowNotice(NewString(kHealthNotice), displayValue);
        return;
    case 3:
        UnlockUpgrade(player);
        {
            UpgradeEffect* named = nullptr;
            // Types 7 to 15 become declared numbers 1 to 9: type 9 gives 9 - 7 + 1 = 3. The lookup
            // here just finds a name for the notice; for other types, or an upgrade without an id,
            // the notice shows the type number as text.
            if (upgradeType >= kFirstPrimaryType && upgradeType <= kLastPrimaryType && player->GetPrimaryUpgrades())
                named = player->GetPrimaryUpgrades()->GetDeclared(upgradeType - kFirstPrimaryType + 1);
            ShowNotice(named != nullptr && named->id != nullptr ? named->id
                                                                : NewString(std::to_string(upgradeType).c_str()),
                       displayValue);
        }
        return;
    case 4:
        player->trackResourceBonus += amount;
        LevelDatabase::AddResource(kPowerResource, amount, false, 0.0f, 0.0f);
        ShowNotice(NewString(kResourceNotice), displayValue);
        return;
    default:
        return;
    }
}

void LevelEntry::UnlockUpgrade(PlayerCharacter* player)
{
    switch (upgradeType)
    {
    case 1:
        player->trackRewardFlag = true;
        return;
    case 2:
    {
        UpgradeCollection* tuning = player->GetCharacterTuning();
        Activate(tuning != nullptr ? tuning->GetAt(0) : nullptr, upgradeType);
        return;
    }
    case 3:
    case 5:
    case 6:
    {
        Kind4UpgradeCollection* kind4 = player->get_Kind4Upgrades();
        UpgradeEffect* upgrade = nullptr;
        if (kind4 != nullptr)
        {
            // Built inside the null check because filling the array reads through kind4.
            UpgradeEffect* const held[] = {kind4->extraCharges, kind4->powerStat, kind4->shieldRelic};
            // Types 3, 5 and 6 pick entries 0, 1 and 2. Type 4 sits between them but has its own
            // case, so the index cannot be a plain subtraction.
            upgrade = held[upgradeType == 3 ? 0 : upgradeType == 5 ? 1 : 2];
        }
        Activate(upgrade, upgradeType);
        return;
    }
    case 4:
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        auto* flags = Obj<EntityRegistry>(registry) ? registry->get_RewardFlags() : nullptr;
        // The flag is at index 1, so the list needs at least two entries before it can be written.
        if (flags == nullptr || flags->GetCount() <= kType4Flag)
        {
            LogError("Level track: the reward flag of type 4 has no entry to set");
            return;
        }
        (*flags)[kType4Flag] = true;
        return;
    }
    default:
        break;
    }
    // Reached through the default case. Types 7 to 15 are handled here as a range, and other
    // numbers, such as 0 or 16, fall through to the error below.
    if (upgradeType >= kFirstPrimaryType && upgradeType <= kLastPrimaryType)
    {
        Kind3UpgradeCollection* primary = player->GetPrimaryUpgrades();
        Activate(primary != nullptr ? primary->GetDeclared(upgradeType - kFirstPrimaryType + 1) : nullptr, upgradeType);
        return;
    }
    LogError("Level track: no upgrade reward of type " + std::to_string(upgradeType));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LevelEntry, "Game", "LevelEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(displayValue, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(upgradeType, kFieldPublic)
    VORPEX_FIELD(rewardObject, kFieldPublic)
    VORPEX_FIELD(amount, kFieldPublic)
    VORPEX_FIELD(amountF, kFieldPublic)
    VORPEX_METHOD(Apply)
    VORPEX_METHOD(UnlockUpgrade)
VORPEX_END_CLASS()
