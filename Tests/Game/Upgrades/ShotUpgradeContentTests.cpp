// The kind-4 set as the game's own content holds it: every reference
// filled with its effect class and tuning, the per-level and per-character
// lists read whole, and the placeholder prefabs carrying the components
// the effects look for, all loaded without a log error.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Progression/Upgrades/DroneUpgrade.h"
#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/AttackCountShotUpgrade.h"
#include "Game/Progression/Upgrades/Shot/AutoStrikeUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChainHitUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChargeBlastUpgrade.h"
#include "Game/World/Upgrades/OrbitGuard.h"
#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"
#include "Game/Progression/Upgrades/Shot/CounterStrikeUpgrade.h"
#include "Game/Progression/Upgrades/Shot/FullHealthAuraUpgrade.h"
#include "Game/Progression/Upgrades/Shot/OrbitingDrone.h"
#include "Game/Progression/Upgrades/Shot/StunOnHitUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/World/DeathBlastZone.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;

class ShotUpgradeContentTest : public GameContentArenaTest<ShotUpgradeContentTest>
{
public:
    static constexpr const char* kBundleName = "shot-upgrades-main";
};

// Joins the ids with single spaces in list order, so one traced string pins both the order and the
// number of entries. An empty list gives empty text; the list and its entries are dereferenced
// unchecked and must exist.
std::string Listed(UpgradeCollection::UpgradeList* list)
{
    std::string text;
    for (int32_t index = 0; index < list->GetCount(); ++index)
        text += (index == 0 ? "" : " ") + std::string(Nuvra::Vorpex::StringToUtf8((*list)[index]->id).c_str());
    return text;
}

// Runs inside the arena and reports through Trace, so the test body compares plain text. An early
// return leaves a single trace line that names what was missing and cannot match the expected
// lines.
void LoadsTheSet(GameArena& arena)
{
    FakeServices fakes;
    // This step moves the arena to frame 1 before the load, which is why the expected trace lines
    // start with 1.
    arena.StepFrames(1);
    auto* prefab = NuvraEngine::Resources::Load<GameObject>(Nuvra::Vorpex::NewString("Upgrades/UpgradeManager"));
    if (prefab == nullptr)
    {
        Trace("no prefab");
        return;
    }
    // The component is read from the loaded prefab itself, with no instance made, so the values
    // traced below are the stored ones.
    UpgradeManager* manager = prefab->GetComponent<UpgradeManager>();
    // A missing manager becomes a null set here, so both cases end in the same trace line.
    Kind4UpgradeCollection* set = manager != nullptr ? manager->kind4Upgrades : nullptr;
    if (set == nullptr)
    {
        Trace("no kind-4 set");
        return;
    }
    Trace("listed: %s", Listed(set->GetAllUpgrades()).c_str());
    Trace("exclusive: %d %d %d", set->ChargeBlast != nullptr, set->Deflect != nullptr, set->ChargeShockwave != nullptr);
    AttackCountShotUpgrade* counted = set->CountedShot;
    // Index 3 needs at least four thresholds. With the expected count of 4 it is the last one, so
    // 10 and 12 are the two ends of the list.
    Trace("counted shot thresholds %d (%d %d), divisor %d", counted->Thresholds->GetCount(), (*counted->Thresholds)[0],
          (*counted->Thresholds)[3], counted->ChargeDivisor);
    ChargeBlastUpgrade* blast = set->ChargeBlast;
    // Samples opposite ends of the two lists: index 0 of the normal values (8.0) and index 5, the
    // last of six, of the hard ones (22.5).
    Trace("charge blast level values %d/%d, first %.1f, last hard %.1f", blast->LevelValues->GetCount(),
          blast->HardLevelValues->GetCount(), (*blast->LevelValues)[0], (*blast->HardLevelValues)[5]);
    Trace("stun boss chance %.2f", set->StunOnHit->BossChance);
    // Drone, companion and zone must carry the named component on the prefab's own object; for the
    // other five it is enough that the reference is filled.
    Trace("prefabs: drone %d, companion %d, zone %d, aura %d, beam %d, strike %d, rising %d, blast %d",
          set->Orbiters->OrbiterPrefab->GetComponent<OrbitingDrone>() != nullptr,
          set->Companions->CompanionPrefab->GetComponent<OrbitGuard>() != nullptr,
          set->DeathBlast->ZonePrefab->GetComponent<DeathBlastZone>() != nullptr,
          set->FullHealthAura->AuraPrefab != nullptr, set->ChainHit->BeamPrefab != nullptr,
          set->AutoStrike->StrikePrefab != nullptr, set->CounterStrike->RisingPrefab != nullptr,
          blast->BlastEffectPrefab != nullptr);
}

TEST_F(ShotUpgradeContentTest, TheUpgradeManagerPrefabHoldsTheTunedKind4SetAndItsPrefabs)
{
    const ArenaRun run = Run(&LoadsTheSet);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Start-up's own entries (frame -1) aside, loading logs nothing.
    std::vector<std::string> errors;
    // rfind with position 0 tests the prefix alone: a line starting with "-1 " is dropped, while
    // "1 ..." is kept even if "-1 " occurs later in it.
    for (const std::string& line : run.m_Log)
        if (line.rfind("-1 ", 0) != 0)
            errors.push_back(line);
    EXPECT_EQ(errors, std::vector<std::string>{});
    // The adjacent literals of the id list join into one element, so the space ending each piece
    // keeps two ids from running together.
    const std::vector<std::string> expected = {
        "1 listed: thrownWeapon thrownWeaponFreeze thrownWeaponSlow thrownWeaponChain thrownWeaponBurn damageZone "
        "targetMarking chainHit powerStat fullHealthAura deathBlast orbiters extraOrbiters extraCharges bonusDamageA "
        "bonusDamageB rangeBonus counterStrike autoStrike powerScaledDamage lastStand pierce countedShot rangeBlast "
        "attackBoost phase stunOnHit companions extraHitDamage shieldRelic clearSight",
        "1 exclusive: 1 1 1",
        "1 counted shot thresholds 4 (10 12), divisor 4",
        "1 charge blast level values 6/6, first 8.0, last hard 22.5",
        "1 stun boss chance 0.02",
        "1 prefabs: drone 1, companion 1, zone 1, aura 1, beam 1, strike 1, rising 1, blast 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
