// The passive upgrades as the game's content holds them: the upgrade
// manager prefab's typed records of the primary and the kind-2 collections
// with their tuning and their placeholder prefabs in place.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Progression/Upgrades/ChargedBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"
#include "Game/Progression/Upgrades/Kinds/DropChanceRelic.h"
#include "Game/Progression/Upgrades/Kinds/FloorBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitBurstUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitShieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/LowHealthHealUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/PlayerDataUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/PlayerStatUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/TimeWarpUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/TimedBonusUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"

#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using Nuvra::Vorpex::NewString;

// The scenario loads the upgrade manager prefab from the game's content, follows its two
// collections down to single upgrade records and writes their tuning out as trace lines. The test
// runs that scenario through this fixture and compares the whole trace with the expected text.
// Nothing is acquired or ticked, so the numbers are the values the prefab holds and not results of
// play. A retuned prefab therefore has to be matched by a change to the expected lines.
class PassiveUpgradeContentTest : public GameContentArenaTest<PassiveUpgradeContentTest>
{
public:
    // Public, since a base template can read a member of the class derived from it only if that
    // member is accessible to it.
    static constexpr const char* kBundleName = "passive-upgrades-main";
};

void ReadsTheRecords(GameArena& arena)
{
    // Declared first, so the fakes are in place before the frame runs and outlive every read
    // below.
    FakeServices fakes;
    // This one frame is the 1 that starts each expected line: the trace puts the frame number in
    // front of its text.
    arena.StepFrames(1);
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Upgrades/UpgradeManager"));
    // A failed load becomes a null manager here, so it is reported by the expectation below and
    // not by a null dereference.
    UpgradeManager* manager = prefab != nullptr ? prefab->GetComponent<UpgradeManager>() : nullptr;
    arena.Expect(manager != nullptr && manager->kind3Upgrades != nullptr && manager->kind2Upgrades != nullptr,
                 "the upgrade manager prefab holds its collections");
    // Repeats the expectation's condition, because the reads below go straight through both
    // collections.
    if (manager == nullptr || manager->kind3Upgrades == nullptr || manager->kind2Upgrades == nullptr)
        return;
    Kind3UpgradeCollection* k3 = manager->kind3Upgrades;
    // The two health records differ on purpose in the expected text: 1 without full heal, 2 with
    // it. Object references are reduced to 0 or 1, so the line tells whether a prefab is assigned,
    // not which one.
    Trace("health %d %d full %d %d, speed %g, shield %g effect %d", k3->upgrade04->maxHealthBonus,
          k3->upgrade05->maxHealthBonus, k3->upgrade04->fullHeal, k3->upgrade05->fullHeal,
          static_cast<double>(k3->upgrade08->speedBonus), static_cast<double>(k3->upgrade15->cooldown),
          Object::op_Implicit(k3->upgrade15->shieldEffect));
    // The expected flags 1 0 mean that the content lets the first source burst and keeps the
    // second one silent.
    Trace("burst radius %g freeze %g flags %d %d, effect %d mark %d", static_cast<double>(k3->upgrade21->radius),
          static_cast<double>(k3->upgrade21->freezeTime), k3->upgrade21->burstOnFirstSource,
          k3->upgrade21->burstOnSecondSource, Object::op_Implicit(k3->upgrade21->burstEffect),
          Object::op_Implicit(k3->upgrade21->freezeMark));
    Trace("window %g bonus %g, heal at %d by %d after %g", static_cast<double>(k3->upgrade22->window),
          static_cast<double>(k3->upgrade22->bonus), k3->upgrade24->threshold, k3->upgrade24->heal,
          static_cast<double>(k3->upgrade24->delay));
    Trace("discount %g cost %g, drop chances %g %g amount %d, charged bonus %d, floor bonus %d once %d",
          static_cast<double>(k3->discountRelic->discountFraction), static_cast<double>(k3->discountRelic->costFraction),
          static_cast<double>(k3->dropChanceRelic->chanceA), static_cast<double>(k3->dropChanceRelic->chanceB),
          k3->dropChanceRelic->dropAmount, k3->chargedBonusUpgrade->bonus, k3->floorBonusUpgrade->bonus,
          k3->floorBonusUpgrade->oncePerFloor);
    Kind2UpgradeCollection* k2 = manager->kind2Upgrades;
    // The temporary string from Utf8 lives until the end of the full expression, so its c_str()
    // stays valid for the whole Trace call.
    Trace("time warp %g for %g, boost %g plus %g, held prefab %d, attack %s damage %d effects %d %d",
          static_cast<double>(k2->upgrade21->timeFactor), static_cast<double>(k2->upgrade21->duration),
          static_cast<double>(k2->upgrade23->timeFactor), static_cast<double>(k2->upgrade23->extraDuration),
          Object::op_Implicit(k2->upgrade09->prefab), Utf8(k2->upgrade17->hitSource).c_str(), k2->upgrade17->damage,
          Object::op_Implicit(k2->upgrade17->effectPrefabA), Object::op_Implicit(k2->upgrade17->effectPrefabB));
}
} // namespace

TEST_F(PassiveUpgradeContentTest, TheGamesUpgradeManagerHoldsThePassiveUpgradesWithTheirTuning)
{
    // The exit code is asserted before the trace is compared, so a scenario that broke off shows
    // its log and not a confusing list of missing lines.
    const ArenaRun run = Run(&ReadsTheRecords);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // %g prints six significant digits, which is why a float such as 0.3f reads as 0.3 here even
    // after its conversion to double.
    const std::vector<std::string> expected = {
        "1 health 1 2 full 0 1, speed 0.5, shield 1 effect 1",
        "1 burst radius 3 freeze 2 flags 1 0, effect 1 mark 1",
        "1 window 5 bonus 2, heal at 1 by 1 after 1",
        "1 discount 0.25 cost 0.25, drop chances 0.01 0.05 amount 1, charged bonus 1, floor bonus 1 once 1",
        "1 time warp 0.3 for 3, boost 0.2 plus 0.066, held prefab 1, attack SpecialAttack damage 20 effects 1 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The scenario must also leave its log empty: a message logged while the prefab loads fails
    // the test even if the tuning matches.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}
} // namespace Game::Testing
