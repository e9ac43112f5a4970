// The player's resources as the level database reads and changes them:
// where each kind lives, its cap, and the popups, sounds and statistics a
// change brings.

#include "Game/Run/LevelDatabase.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/CounterRecord.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/ChargedBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
namespace
{
// Reads and changes resources by kind number, and reports each accepted change to statistics,
// popups and sounds. Keys, power and money are plain counters on the current player, changed
// through AddCapped; health goes through the player's own methods, and meta currency and character
// charge through ResourceNeighbours. In ApplyResourceChange a return means the change was refused
// and leaves no gain or loss statistic, while a break leads on to that statistic. The closing
// ResourceNeighbours methods are the defaults, forwarding to the achievement counter, progress
// tracker and presentation services.
System::String* Text(const std::string& text)
{
    return Nuvra::Vorpex::NewString(text.c_str());
}

// Builds one statistic name per kind by appending the number, so kind 7 gives the prefix followed
// by "7".
System::String* KindStat(const char* prefix, int32_t kind)
{
    return Text(prefix + std::to_string(kind));
}

void LogError(const std::string& text)
{
    NuvraEngine::Debug::LogError(Text("LevelDatabase: " + text));
}

// The current player; a missing one is said once per call in the log.
PlayerCharacter* Player(int32_t kind)
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!NuvraEngine::Object::op_Implicit(player))
    {
        NuvraEngine::Debug::LogWarning(Text("LevelDatabase: no player holds resource kind " + std::to_string(kind)));
        return nullptr;
    }
    return player;
}

void Popup(int32_t style, int32_t amount, float x, float y)
{
    // The position is a flat x and y pair; z stays 0.
    GetResourceNeighbours().ShowResourceChange(style, amount, NuvraEngine::Vector3(x, y, 0.0f));
}

// Stores the value a kind holds now, replacing the former one, unlike the gain and loss
// statistics, which accumulate.
void SetValueStat(int32_t kind, int32_t value)
{
    GetResourceNeighbours().SetStat(KindStat(LevelDatabase::kValueStatPrefix, kind), value);
}

// Adds to a capped counter; false (nothing changed) without a player.
bool AddCapped(int32_t kind, int32_t PlayerCharacter::*counter, int32_t amount, int32_t cap)
{
    PlayerCharacter* player = Player(kind);
    if (player == nullptr)
        return false;
    // The sum is taken in 64 bits so that a very large amount cannot overflow before the clamp.
    const int64_t sum = static_cast<int64_t>(player->*counter) + amount;
    // With a cap of 99, 95 plus 10 stores 99, and 3 minus 5 stores 0. The excess is dropped, and
    // the caller is not told of it.
    player->*counter = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, cap));
    SetValueStat(kind, player->*counter);
    return true;
}

void ChargeBurstBonus()
{
    // Each link may be absent, the manager, its kind-3 collection or the upgrade itself; the
    // charge is then silently skipped.
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (NuvraEngine::Obj<UpgradeManager>(upgrades) && upgrades->kind3Upgrades != nullptr &&
        upgrades->kind3Upgrades->chargedBonusUpgrade != nullptr)
        upgrades->kind3Upgrades->chargedBonusUpgrade->Charge();
}
} // namespace

int32_t LevelDatabase::SelectedCharacterIndex()
{
    return SelectedCharacterKind();
}

// Asks the run services for the amount; the direct read of the counters is ReadResourceAmount.
int32_t LevelDatabase::GetResourceAmount(int32_t kind)
{
    return GetRunServices().GetResourceAmount(kind);
}

void LevelDatabase::AddResource(int32_t kind, int32_t amount, bool showFeedback, float x, float y)
{
    GetRunServices().AddResource(kind, amount, showFeedback, x, y);
}

// Special cases answer inside the switch. A case that breaks out is read from the current player,
// and the result is 0 without one.
int32_t LevelDatabase::ReadResourceAmount(int32_t kind)
{
    ResourceNeighbours& neighbours = GetResourceNeighbours();
    const int32_t character = SelectedCharacterIndex();
    switch (kind)
    {
    case kKeys:
        // Checked before the player is looked up, so unlimited keys read as a full counter even
        // when no player exists.
        if (neighbours.IsUnlimitedKeysActive())
            return kKeysCap;
        break;
    case kMoney:
        // This character's money always reads as full, which matches ApplyResourceChange refusing
        // to change it.
        if (character == kChargeCharacter)
            return kMoneyCap;
        break;
    case kMetaCurrency:
        return neighbours.GetMetaCurrency();
    case kScore:
    {
        ScoreKeeper* score = ScoreKeeper::get_Instance();
        // Halves go to the even neighbour.
        return NuvraEngine::Obj<ScoreKeeper>(score) ? static_cast<int32_t>(std::nearbyint(score->score)) : 0;
    }
    case kCharacterCharge:
        if (character == kChargeCharacter)
            return neighbours.GetCharacterCharge();
        LogError("resource kind 7 belongs to character 3, not to character " + std::to_string(character));
        return 0;
    case kHealth:
    case kPower:
        break;
    default:
        NuvraEngine::Debug::Log(Text("LevelDatabase: no amount for resource kind " + std::to_string(kind)));
        return 0;
    }
    PlayerCharacter* player = Player(kind);
    if (player == nullptr)
        return 0;
    // Only keys, health, power and money get this far, so the last branch is money. A new kind
    // that breaks out of the switch needs its own test here, or it would return resource3.
    return kind == kKeys ? player->resource0 : kind == kHealth ? player->get_Health()
                                           : kind == kPower    ? player->resource2
                                                               : player->resource3;
}

// Applies a signed amount to one kind: the checks that can refuse it come first, then the counter,
// then feedback, and last the gain or loss statistic.
void LevelDatabase::ApplyResourceChange(int32_t kind, int32_t amount, bool showFeedback, float x, float y)
{
    ResourceNeighbours& neighbours = GetResourceNeighbours();
    const int32_t character = SelectedCharacterIndex();
    if (kind == kMoney && character == kChargeCharacter)
    {
        LogError("character 3's money does not change");
        return;
    }
    // Meta currency is handled apart from the other kinds because it needs neither the score
    // keeper nor a player.
    if (kind == kMetaCurrency)
    {
        neighbours.AddMetaCurrency(amount, showFeedback);
        // Read back after the add, so the statistic holds the new total rather than the amount.
        SetValueStat(kind, neighbours.GetMetaCurrency());
        if (amount < 0)
        {
            Popup(kMetaCurrency, amount, x, y);
            neighbours.PlaySound(Text(kMetaLossSound));
        }
    }
    else
    {
        // Tested before the switch, so without a score keeper no counter, popup or statistic
        // moves.
        if (!NuvraEngine::Obj<ScoreKeeper>(ScoreKeeper::get_Instance()))
        {
            LogError("resource kind " + std::to_string(kind) + " changes only while the score keeper exists");
            return;
        }
        switch (kind)
        {
        case kKeys:
            // While keys are unlimited, gains and losses alike are ignored and leave no statistic.
            if (neighbours.IsUnlimitedKeysActive())
                return;
            if (!AddCapped(kind, &PlayerCharacter::resource0, amount, kKeysCap))
                return;
            // A loss of keys or power shows its popup whatever showFeedback says, and a gain shows
            // none here. Health and money instead follow showFeedback in both directions.
            if (amount < 0)
                Popup(kKeys, amount, x, y);
            break;
        case kHealth:
        {
            PlayerCharacter* player = Player(kind);
            if (player == nullptr)
                return;
            player->ChangeHealth(amount);
            if (showFeedback)
                Popup(kHealth, amount, x, y);
            // The sound and the damage upgrade depend on the sign of the amount alone, so they
            // also run when showFeedback is false.
            if (amount < 0)
            {
                neighbours.PlaySound(Text(kHealthLossSound));
                if (character == kChargeCharacter)
                    neighbours.TriggerChargeCharacterDamageUpgrade();
            }
            break;
        }
        case kPower:
            if (!AddCapped(kind, &PlayerCharacter::resource2, amount, kPowerCap))
                return;
            if (amount < 0)
                Popup(kPower, amount, x, y);
            break;
        case kMoney:
            if (!AddCapped(kind, &PlayerCharacter::resource3, amount, kMoneyCap))
                return;
            if (showFeedback)
            {
                Popup(kMoney, amount, x, y);
                neighbours.PlaySound(Text(kMoneySound));
            }
            break;
        case kCharacterCharge:
            if (character != kChargeCharacter)
            {
                LogError("resource kind 7 belongs to character 3, not to character " + std::to_string(character));
                return;
            }
            // Called for gains and losses alike; only a gain goes on to the burst bonus below.
            neighbours.AddCharacterCharge(amount);
            // A pickup of this kind also charges the one-shot burst bonus.
            if (amount > 0)
                ChargeBurstBonus();
            break;
        default:
            NuvraEngine::Debug::Log(Text("LevelDatabase: resource kind " + std::to_string(kind) + " is not stored"));
            break;
        }
    }
    // The amount recorded is the one asked for, not what the cap let through: 5 keys added at 97
    // under a cap of 99 store 99 but count 5 as gained. Losses are passed on as negative numbers,
    // and an amount of 0 goes to the loss statistic.
    if (amount >= 1)
        neighbours.AddToStat(KindStat(kGainStatPrefix, kind), amount);
    else
        neighbours.AddToStat(KindStat(kLossStatPrefix, kind), amount);
}

// Writes the current totals under their own statistic names. Without a player the three player
// counters keep their last recorded values and no warning is logged, while the meta total is still
// written.
void LevelDatabase::RecordResourceTotals()
{
    ResourceNeighbours& neighbours = GetResourceNeighbours();
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (NuvraEngine::Object::op_Implicit(player))
    {
        neighbours.SetStat(Text(kMoneyTotalStat), player->resource3);
        neighbours.SetStat(Text(kKeysTotalStat), player->resource0);
        neighbours.SetStat(Text(kPowerTotalStat), player->resource2);
    }
    neighbours.SetStat(Text(kMetaTotalStat), neighbours.GetMetaCurrency());
}

namespace
{
// Walks from the registry to the achievement manager to its goal counter, and gives null as soon
// as the registry or the manager is absent. GetMetaCurrency then reads 0, and AddMetaCurrency
// drops the amount.
CounterRecord* MetaCounter()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Obj<EntityRegistry>(registry))
        return nullptr;
    AchievementManager* manager = registry->get_AchievementManager();
    return NuvraEngine::Obj<AchievementManager>(manager) ? manager->get_GoalCounter() : nullptr;
}
} // namespace

int32_t ResourceNeighbours::GetMetaCurrency()
{
    CounterRecord* counter = MetaCounter();
    return counter != nullptr ? counter->get_Count() : 0;
}

void ResourceNeighbours::AddMetaCurrency(int32_t amount, bool)
{
    // The level database shows its own popup at the change's HUD position.
    if (CounterRecord* counter = MetaCounter())
        counter->Add(amount, false);
}

void ResourceNeighbours::AddToStat(System::String* statistic, int32_t amount)
{
    ProgressTracker::AddToStat(statistic, amount);
}

void ResourceNeighbours::SetStat(System::String* statistic, int32_t value)
{
    ProgressTracker::SetStat(statistic, value, 0);
}

void ResourceNeighbours::PlaySound(System::String* name)
{
    GetPresentationServices().PlaySound(name);
}
} // namespace Game
