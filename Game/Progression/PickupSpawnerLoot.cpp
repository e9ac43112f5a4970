// The spawner's loot rolls: money and charge from the tier's pickup row,
// a killed enemy's loot, the pickup table's entries and a broken prop's
// drops, with the upgrades that change them.

#include "Game/Progression/PickupSpawner.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Progression/PickupSpawnerNeighbours.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Random;
using NuvraEngine::Vector3;

namespace
{
// Statistics of the money and charge the game has paid out.
constexpr const char* kMoneyStat = "moneyDropped";
constexpr const char* kExtraMoneyStat = "bossMoneyDropped";
constexpr const char* kChargeStat = "chargeDropped";

// In this mode SpawnEnemyLoot returns before any roll; the other loot methods here do not test for
// it.
constexpr int32_t kGameModeNoLoot = 1;
constexpr int32_t kGameModeCoinsOnly = 2;
// Tier 3 enemies leave extras; class-3 ones health instead of coins on
// every difficulty but the hardest.
constexpr int32_t kEliteTier = 3;
constexpr int32_t kHardestDifficulty = 2;
// Inclusive: level 3 still counts as early.
constexpr int32_t kLastEarlyLevel = 3;
// Without a tuning object the bonus kills pay as the defaults say.
constexpr float kDefaultBonusMoneyFactor = 3.0f;
constexpr float kDefaultBonusMoneyFactorCharge = 2.0f;
// In percent points, since it is added to a chance compared with a roll scaled to 100.
constexpr float kDefaultBonusItemChance = 15.0f;
// A prop's drops land half a unit beyond the navigation point, away from
// the prop.
constexpr float kPropDropPush = 0.5f;

// Gives null for a missing table object, a missing row or a row shorter than five values, so
// callers need only one null check before indexing 0 to 4. Values 0 and 1 are the money range, 2
// the item chance in percent, 3 and 4 the charge range.
LevelDatabase::FloatArray* PickupRow(bool tableFlag, int32_t tier)
{
    LevelDatabase* tables = LevelDatabase::get_Instance();
    if (!Obj<LevelDatabase>(tables))
        return nullptr;
    LevelDatabase::FloatArray* row = tables->GetPickupFloatRow(tableFlag, tier);
    return row != nullptr && row->GetLength() >= 5 ? row : nullptr;
}

// Both limits are cut to whole numbers, and the 1 is added because the integer Range leaves out
// its upper bound: limits 2 and 4 become Range(2, 5), which yields 2, 3 or 4.
int32_t RandomInclusive(float minimum, float maximum)
{
    return Random::Range(static_cast<int32_t>(minimum), static_cast<int32_t>(maximum) + 1);
}

bool IsChargeCharacter()
{
    return SelectedCharacterKind() == PickupSpawner::kChargeCharacter;
}

// The comparison is strict, so an amount equal to the threshold stays silent.
void PlayShowerWhenAbove(float amount)
{
    PickupSpawnerNeighbours& neighbours = GetPickupSpawnerNeighbours();
    if (amount > static_cast<float>(neighbours.GetShowerThreshold()))
        neighbours.PlayShowerSound();
}
} // namespace

int32_t PickupSpawner::GetCoinValue()
{
    PickupSpawnerNeighbours& neighbours = GetPickupSpawnerNeighbours();
    // A coin is worth at least 1 before the bonus is added; with the upgrade active and a bonus of
    // 2 it is worth 1 + 1 + 2 = 4.
    return 1 + (neighbours.IsCoinUpgradeActive() ? 1 : 0) + neighbours.GetCoinBonus();
}

// Gives the plain mean of the row, with no drop upgrade or kill factor applied: a range of 2 to 5
// gives 3.5.
float PickupSpawner::AverageMoneyRoll(int32_t tier)
{
    LevelDatabase::FloatArray* row = PickupRow(true, tier);
    return row != nullptr ? ((*row)[0] + (*row)[1]) / 2.0f : 0.0f;
}

void PickupSpawner::ApplyDropUpgrade(float& value, bool tableFlag, bool forCharge)
{
    const PickupSpawnerNeighbours::DropUpgrade upgrade = GetPickupSpawnerNeighbours().GetDropUpgrade();
    // On this early return the value is left as it was, so callers can apply the upgrade without
    // checking for it first.
    if (!upgrade.active || !upgrade.enabled || (!tableFlag && upgrade.restricted))
        return;
    const int32_t factor = forCharge ? upgrade.chargeFactor : upgrade.moneyFactor;
    const int32_t addend = forCharge ? upgrade.chargeAddend : upgrade.moneyAddend;
    // The addend comes after the multiplication and is not scaled by this factor: 4 with factor 2
    // and addend 3 becomes 11.
    value = value * static_cast<float>(factor) + static_cast<float>(addend);
}

// Takes one of three paths: charge for the charge character, the HUD's count in the guided mode,
// or a money roll. All of them need the tier's row, even the HUD path, which reads nothing from
// it.
void PickupSpawner::SpawnMoney(int32_t tier, bool tableFlag, bool extraStat, float x, float y, float z, float factor)
{
    LevelDatabase::FloatArray* row = PickupRow(tableFlag, tier);
    if (row == nullptr)
    {
        NuvraEngine::Debug::LogError(
            NewString(("PickupSpawner: no pickup row for tier " + std::to_string(tier)).c_str()), this);
        return;
    }
    PickupSpawnerNeighbours& neighbours = GetPickupSpawnerNeighbours();
    if (IsChargeCharacter())
    {
        // The caller's factor is applied before the upgrade here, while the money path applies it
        // after. A roll of 4 with factor 2 and an upgrade of ×2 + 3 gives 19 as charge but 22 as
        // money.
        float count = static_cast<float>(RandomInclusive((*row)[3], (*row)[4])) * factor;
        ApplyDropUpgrade(count, tableFlag, true);
        const PickupSpawnerNeighbours::ChargeBonus bonus = neighbours.GetChargeBonus();
        // The bonus only tops up a payout of at least 1, so a roll that came to nothing stays at
        // nothing.
        if (count >= 1.0f && bonus.active && Random::get_value() < bonus.chance)
            count += static_cast<float>(bonus.bonus);
        Vector3 point(x, y, z);
        if (count > 0.0f)
        {
            point = ScreenTimeUtil::SnapToNavGraph(point);
            neighbours.PlayShowerSound();
        }
        // The fraction is cut off, so 2.5 pays 2 pickups; the money path below rounds its bursts
        // up instead.
        const int32_t n = static_cast<int32_t>(count);
        for (int32_t i = 0; i < n; ++i)
            SpawnDrop(extraStat ? 29 : 24, 0, 2, true, false, point.x, point.y, point.z);
        ProgressTracker::AddToStat(NewString(kChargeStat), n);
        return;
    }
    // The guided mode's rewards pay what the HUD counts, not a roll.
    if (CurrentGameMode() == kGameModeCoinsOnly && tableFlag && neighbours.GetUiModeFlag())
    {
        // This count is paid as it stands, without the factor or the drop upgrade.
        const int32_t count = neighbours.GetHudMoneyCount();
        PlayShowerWhenAbove(static_cast<float>(count));
        ProgressTracker::AddToStat(NewString(kMoneyStat), count);
        for (int32_t i = 0; i < count; ++i)
            SpawnDrop(3, 0, 2, true, false, x, y, z);
        return;
    }
    float v = static_cast<float>(RandomInclusive((*row)[0], (*row)[1]));
    ApplyDropUpgrade(v, tableFlag, false);
    const float scaled = v * factor;
    if (tableFlag)
        PlayShowerWhenAbove(scaled);
    ProgressTracker::AddToStat(NewString(kMoneyStat), static_cast<int32_t>(scaled));
    // One burst per started unit: a roll of 2 scaled by 1.25 still pays 3 bursts.
    for (int32_t bursts = 0; static_cast<float>(bursts) < scaled; ++bursts)
        SpawnDrop(3, 0, 2, true, false, x, y, z);
    // The same amount goes into the second statistic on top of the general one, not in place of
    // it.
    if (extraStat)
        ProgressTracker::AddToStat(NewString(kExtraMoneyStat), static_cast<int32_t>(scaled));
}

// Money is rolled first at the raw position; the item, the upgrade loot and the tier-3 extras
// follow at the navigation point. The rolls are independent, so one kill can pay out all of them.
void PickupSpawner::SpawnEnemyLoot(int32_t tier, bool callerBonus, bool isClass3, bool enemyBonus, float x, float y,
                                   float z)
{
    if (CurrentGameMode() == kGameModeNoLoot)
        return;
    // One flag alone switches to the bonus table but keeps the factor at 1; the raised factor, the
    // extra item chance and the doubled extras need both.
    const bool bonus = callerBonus && enemyBonus;
    const bool tableFlag = callerBonus || enemyBonus;
    RunTuning* tuning = RunTuning::get_Instance();
    const bool tuned = static_cast<bool>(Obj<RunTuning>(tuning));
    float factor = 1.0f;
    if (bonus && IsChargeCharacter())
        factor = tuned ? tuning->goldenDropFactorKind3 : kDefaultBonusMoneyFactorCharge;
    else if (bonus)
        factor = tuned ? tuning->goldenDropFactor : kDefaultBonusMoneyFactor;
    SpawnMoney(tier, tableFlag, false, x, y, z, factor);

    const Vector3 p = ScreenTimeUtil::SnapToNavGraph(Vector3(x, y, z));
    PickupSpawnerNeighbours& neighbours = GetPickupSpawnerNeighbours();
    // Without its row (logged by the money roll) the tier has no item chance
    // of its own; the bonuses still count.
    LevelDatabase::FloatArray* row = PickupRow(tableFlag, tier);
    // The parts add up in percent: without a tuning object, a bonus kill with 5 from upgrades and
    // 10 from the row has 15 + 5 + 10 = 30, so a roll below 30 drops an item.
    const float chance = (bonus ? (tuned ? tuning->goldenExtraDropChance : kDefaultBonusItemChance) : 0.0f) +
                         neighbours.GetItemChanceBonus() + (row != nullptr ? (*row)[2] : 0.0f);
    if (Random::get_value() * 100.0f < chance)
        SpawnTableItem(tableFlag, p.x, p.y, p.z);
    if (neighbours.IsLootUpgradeActive())
        neighbours.SpawnUpgradeLoot(tableFlag, p);

    if (tier != kEliteTier)
        return;
    const int32_t repeats = bonus ? 2 : 1;
    const bool earlyLevel = GameFlowController::get_CurrentLevel() <= kLastEarlyLevel;
    // On the hardest difficulty class-3 enemies fall through to the coin bursts below like other
    // tier-3 enemies.
    if (isClass3 && CurrentDifficulty() != kHardestDifficulty)
    {
        for (int32_t i = 0; i < repeats; ++i)
            SpawnDrop(10, 0, 2, true, false, p.x, p.y, p.z);
        if (earlyLevel)
        {
            for (int32_t i = 0; i < repeats; ++i)
                SpawnDrop(0, 0, 2, true, true, p.x, p.y, p.z);
        }
        // Leaving here keeps the elite coin bursts from being added to the class-3 extras.
        return;
    }
    // The difficulty's value is doubled for a full bonus kill, so 4 becomes 8 bursts. They are
    // requested with the allowance bypass, unlike the coins of the item table.
    const int32_t bursts = (earlyLevel ? EliteCoinBurstsEarly : EliteCoinBurstsLate).GetValue() * repeats;
    for (int32_t i = 0; i < bursts; ++i)
        SpawnDrop(0, 0, 2, true, true, p.x, p.y, p.z);
}

void PickupSpawner::SpawnTableItem(bool tableFlag, float x, float y, float z)
{
    LevelDatabase* tables = LevelDatabase::get_Instance();
    LevelDatabase::RowList* rows = Obj<LevelDatabase>(tables) ? tables->GetPickupObject(tableFlag) : nullptr;
    if (rows == nullptr || rows->GetCount() == 0)
    {
        NuvraEngine::Debug::LogError(NewString("PickupSpawner: the pickup table has no rows"), this);
        return;
    }
    const Vector3 p = ScreenTimeUtil::SnapToNavGraph(Vector3(x, y, z));
    // The picked row's index is itself the entry number, so the order of the table's rows must
    // match the cases of SpawnTableEntry.
    SpawnTableEntry(ChanceUtil::PickWeightedRow(rows, 0), p.x, p.y, p.z);
}

// An entry is a table index, not a drop kind: entry 1 spawns kind 2 and entry 2 spawns kind 1.
// Numbers outside the cases drop nothing, without a log.
void PickupSpawner::SpawnTableEntry(int32_t entry, float x, float y, float z)
{
    // Replacing the entry before the switch turns item pickups and the empty entry 3 into coins as
    // well.
    if (CurrentGameMode() == kGameModeCoinsOnly)
        entry = 0;
    switch (entry)
    {
    case 0: SpawnDrop(0, 0, 2, true, false, x, y, z); break;
    case 1: SpawnDrop(2, 0, 2, true, false, x, y, z); break;
    case 2: SpawnDrop(1, 0, 2, true, false, x, y, z); break;
    // Entry 3 names kind 4, which has no pickup: a roll of the shipped
    // table is no fault of the run, so it drops nothing with a warning
    // instead of the burst's error for a caller asking for that kind.
    case 3:
        NuvraEngine::Debug::LogWarning(
            NewString("PickupSpawner: item table entry 3 names drop kind 4, which has no pickup; nothing drops"), this);
        break;
    case 4: SpawnItemPickup(3, false, false, x, y, z); break;
    case 5: SpawnDrop(9, 0, 2, true, false, x, y, z); break;
    case 6: SpawnDrop(19, 0, 2, true, false, x, y, z); break;
    default: break;
    }
}

void PickupSpawner::SpawnPropDrops(float x, float y, float z)
{
    const PickupSpawnerNeighbours::PropLoot loot = GetPickupSpawnerNeighbours().GetPropLoot();
    const bool chargeCharacter = IsChargeCharacter();
    // The chance is a fraction of 1 here, not a percentage as for enemy loot.
    if (!loot.active || Random::get_value() > (chargeCharacter ? loot.chargeCharacterChance : loot.chance))
        return;
    LevelDatabase* tables = LevelDatabase::get_Instance();
    LevelDatabase::RowList* rows = Obj<LevelDatabase>(tables) ? tables->GetPickupObjectC() : nullptr;
    if (rows == nullptr || rows->GetCount() == 0)
    {
        NuvraEngine::Debug::LogError(NewString("PickupSpawner: the prop drop table has no rows"), this);
        return;
    }

    // Money rows do not fit the charge character and charge rows fit only
    // it; the draw is repeated, but not forever on a table without a row
    // for this character.
    int32_t kind = -1;
    int32_t count = 0;
    for (int32_t pick = 0; pick < kMaxPropDropPicks && kind < 0; ++pick)
    {
        // Value 0 of a row is the drop kind, values 1 and 2 the inclusive range of the count.
        LevelDatabase::IntArray* row = (*rows)[ChanceUtil::PickWeightedRow(rows, 3)];
        const int32_t drawn = Random::Range((*row)[1], (*row)[2] + 1);
        if ((*row)[0] == 24)
        {
            // Skipping leaves kind at -1, which is what makes the loop draw again.
            if (!chargeCharacter)
                continue;
            GetPickupSpawnerNeighbours().PlayShowerSound();
        }
        else if ((*row)[0] == 3)
        {
            if (chargeCharacter)
                continue;
            // Counted only once the row is known to fit, so rejected draws never reach the
            // statistic.
            ProgressTracker::AddToStat(NewString(kMoneyStat), drawn);
            PlayShowerWhenAbove(static_cast<float>(drawn));
        }
        kind = (*row)[0];
        count = drawn;
    }
    if (kind < 0)
    {
        NuvraEngine::Debug::LogError(
            NewString(("PickupSpawner: no prop drop row fits character " + std::to_string(SelectedCharacterKind()) +
                       " after " + std::to_string(kMaxPropDropPicks) + " draws")
                          .c_str()),
            this);
        return;
    }
    const Vector3 from(x, y, z);
    const Vector3 snapped = ScreenTimeUtil::SnapToNavGraph(from);
    // The push follows the line from the prop to its navigation point: a prop at x 0 with its
    // point at x 2 drops at x 2.5.
    const Vector3 point = snapped + (snapped - from).get_normalized() * kPropDropPush;
    for (int32_t i = 0; i < count; ++i)
        SpawnDrop(kind, 0, 2, true, false, point.x, point.y, point.z);
}
} // namespace Game
