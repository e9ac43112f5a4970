// The area weapons as the game's content holds them: the bomb and mine
// skills' per-level records in the upgrade manager's slot table, and the
// prefabs of the bomb, mine, slow zone and pulse emitter with their
// references in place; a mine from its prefab set up by the record.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Area/AreaPulseEmitter.h"
#include "Game/Combat/Area/LobbedBomb.h"
#include "Game/Combat/Area/ProximityMine.h"
#include "Game/Combat/Area/SlowZone.h"
#include "Game/Combat/Skills/CappedPlacementSkill.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// The class passes itself to its base as a template argument, which lets the base read kBundleName
// from it at compile time.
class AreaContentTest : public GameContentArenaTest<AreaContentTest>
{
public:
    static constexpr const char* kBundleName = "area-main";
};

// Returns the component on the loaded prefab itself, not on a copy, so writing to it changes what
// later users of that prefab see. The result is null when the prefab is missing or lacks the
// component.
template <class T>
T* FromPrefab(const char* resource)
{
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(resource));
    return prefab != nullptr ? prefab->GetComponent<T>() : nullptr;
}

void ReadsTheContent(GameArena& arena)
{
    FakeServices fakes;
    // After this single step no more frames run, so each expected trace line starts with 1.
    arena.StepFrames(1);
    UpgradeManager* manager = FromPrefab<UpgradeManager>("Upgrades/UpgradeManager");
    arena.Expect(manager != nullptr && manager->slotTable != nullptr, "the upgrade manager prefab holds its table");
    // Both pointers are tested again after Expect, since the reads below need them whatever Expect
    // reported.
    if (manager == nullptr || manager->slotTable == nullptr)
        return;
    LobbedShotSkill* bombSkill = manager->slotTable->lobbedShotSkill;
    CappedPlacementSkill* mineSkill = manager->slotTable->cappedPlacementSkill;
    arena.Expect(bombSkill != nullptr && mineSkill != nullptr, "the table holds the bomb and mine skills");
    if (bombSkill == nullptr || mineSkill == nullptr)
        return;
    std::string damages;
    for (int32_t level = 1; level <= 3; ++level)
    {
        // The damage getters choose their numbers by this field. Each pass writes it into the
        // loaded record, and after the loop it stays at 3, so GetCharges below is read at level 3.
        bombSkill->level = level;
        damages += " " + std::to_string(bombSkill->FullDamage()) + "/" + std::to_string(bombSkill->MinDamage());
    }
    Trace("%s: charges %d, damage full/min by level%s, bomb prefab %d, marker %d", Utf8(bombSkill->id).c_str(),
          bombSkill->GetCharges(), damages.c_str(), Object::op_Implicit(bombSkill->bombPrefab),
          Object::op_Implicit(bombSkill->aimMarkerPrefab));

    LobbedBomb* bomb = FromPrefab<LobbedBomb>("Area/LobbedBomb");
    SlowZone* zone = FromPrefab<SlowZone>("Area/SlowZone");
    AreaPulseEmitter* emitter = FromPrefab<AreaPulseEmitter>("Area/AreaPulseEmitter");
    // Missing prefabs are traced as 0 or -1 instead of being followed, so the comparison fails
    // with a readable line rather than a crash.
    Trace("prefabs: bomb blast %d, zone %g %g %g, emitter every %g in %g", bomb != nullptr && Object::op_Implicit(bomb->explosionEffect),
          zone != nullptr ? zone->slowFactor : -1.0f, zone != nullptr ? zone->bossSlowFactor : -1.0f,
          zone != nullptr ? zone->slowDuration : -1.0f, emitter != nullptr ? emitter->interval : -1.0f,
          emitter != nullptr ? emitter->radius : -1.0f);

    // A level-2 mine from its prefab, set up by the record.
    mineSkill->level = 2;
    // Setup is to work on a placed copy, not on the prefab. Instantiate gives back a general
    // object, so it is cast, and the null test below covers a cast or a component that failed.
    auto* placed = NuvraEngine::CheckedCast<GameObject>(
        Object::Instantiate(mineSkill->minePrefabLevel2, Vector3(0.0f, 0.0f, 0.0f), NuvraEngine::Quaternion::get_identity()));
    ProximityMine* mine = placed != nullptr ? placed->GetComponent<ProximityMine>() : nullptr;
    arena.Expect(mine != nullptr, "the mine prefab carries its mine");
    if (mine == nullptr)
        return;
    // The skill's level was set to 2 above and has to be set before this call, as the mine takes
    // its radii, damage and fuse from the record at that level: 1.2 and 3.5, 40 and 12.
    mine->Setup(mineSkill);
    // Read right after Setup with no frame in between, so the fuse still shows its full 8. The
    // value -1 marks a missing trigger, indicator or renderer list.
    Trace("%s level 2: radii %g %g, damage %d %d, fuse %g, trigger %g, range %g, blast %d, lure %d, renderers %d",
          Utf8(mineSkill->id).c_str(), mine->innerRadius, mine->outerRadius, mine->fullDamage, mine->minDamage,
          mine->fuseTime, mine->triggerCollider != nullptr ? mine->triggerCollider->get_radius() : -1.0f,
          mine->rangeIndicator != nullptr ? mine->rangeIndicator->get_transform()->get_localScale().x : -1.0f,
          Object::op_Implicit(mine->explosionEffect), Object::op_Implicit(mine->lurePrefab),
          mine->renderers != nullptr ? mine->renderers->GetCount() : -1);
}
} // namespace

TEST_F(AreaContentTest, TheGamesContentHoldsTheAreaSkillsRecordsAndTheirWeaponsPrefabs)
{
    const ArenaRun run = Run(&ReadsTheContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // From level 3 on the bomb's damage no longer falls off.
        "1 lobbedShot: charges 2, damage full/min by level 30/10 40/15 50/50, bomb prefab 1, marker 1",
        "1 prefabs: bomb blast 1, zone 0.5 0.8 2, emitter every 1 in 3",
        "1 proximityMine level 2: radii 1.2 3.5, damage 40 12, fuse 8, trigger 1, range 1, blast 1, lure 1, renderers 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The trace alone could match while loading still reported trouble, so the scenario's log must
    // be empty as well.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}
} // namespace Game::Testing
