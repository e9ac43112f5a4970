// The thrown weapon in the running arena, from the test prefab: one hit
// per enemy and flight whatever touches it again, a kill that leaves the
// freeze, slow and burn off, the kill statistics, a point flight that ends
// at 95 % of its plain share in unscaled time at any time scale, and a
// chain that tethers two enemies or, with no neighbour in reach, does
// nothing while the weapon still goes.

#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"
#include "Game/World/Upgrades/ThrownWeapon.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

std::string Effects(EnemyCharacter* enemy)
{
    std::string names;
    for (int32_t at = 0; at < enemy->effects->list->GetCount(); ++at)
        names += (names.empty() ? "" : " ") + Utf8((*enemy->effects->list)[at]->name);
    return names.empty() ? "none" : names;
}

ThrownWeapon* MakeWeapon(Vector3 at, int32_t damage)
{
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Upgrades/WorldObjects/ThrownWeapon"));
    auto* clone = NuvraEngine::CheckedCast<GameObject>(
        Object::Instantiate(prefab, at, NuvraEngine::Quaternion::get_identity()));
    ThrownWeapon* weapon = clone->GetComponent<ThrownWeapon>();
    ThrowUpgrade* base = Nuvra::Vorpex::New<ThrowUpgrade>();
    base->damage = damage;
    weapon->ConfigureDamage(base);
    return weapon;
}

void WithEveryEffect(ThrownWeapon* weapon)
{
    ThrowFreezeUpgrade* freeze = Nuvra::Vorpex::New<ThrowFreezeUpgrade>();
    freeze->extraDamage = 1;
    freeze->freezeDuration = 3.0f;
    weapon->ConfigureFreeze(freeze);
    ThrowSlowUpgrade* slow = Nuvra::Vorpex::New<ThrowSlowUpgrade>();
    slow->extraDamage = 1;
    slow->slowStrength = 0.5f;
    slow->slowDuration = 3.0f;
    weapon->ConfigureSlow(slow);
    ThrowBurnUpgrade* burn = Nuvra::Vorpex::New<ThrowBurnUpgrade>();
    burn->extraDamage = 1;
    burn->burnDamage = 1.0f;
    burn->burnInterval = 1.0f;
    burn->burnDuration = 3.0f;
    weapon->ConfigureBurn(burn);
}

int32_t Stat(const char* id) { return ProgressTracker::ReadStatValue(NewString(id), 1, -1); }

void Hits(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    for (const char* id : {ThrownWeapon::kKillStat, ThrownWeapon::kThrowKillsStat, ThrownWeapon::kBurnStat})
        tracker->definitions->Add(Definition(id, kRun));
    tracker->ResetCategory(1);

    // Base 10 and 1 from each add-on: 13 a hit.
    ThrownWeapon* weapon = MakeWeapon(Vector3(0, 0, 20), 10);
    WithEveryEffect(weapon);
    EnemyCharacter* sturdy = MakeArenaEnemy("Sturdy", Vector3(3, 0, 20), 0.5f, 100.0f);
    EnemyCharacter* weak = MakeArenaEnemy("Weak", Vector3(6, 0, 20), 0.5f, 10.0f);
    weapon->Launch(nullptr, true, Vector3(10, 0, 20));
    arena.StepFrames(90);
    // The same enemy touched again in the same flight.
    Trace("sturdy %g [%s], weak %g dead %d [%s]", sturdy->health->current, Effects(sturdy).c_str(), weak->health->current,
          weak->get_IsDead(), Effects(weak).c_str());
    Trace("kills %d, this throw %d, burns %d; weapon left %d", Stat(ThrownWeapon::kKillStat),
          Stat(ThrownWeapon::kThrowKillsStat), Stat(ThrownWeapon::kBurnStat), Object::op_Implicit(weapon));

    ThrownWeapon* again = MakeWeapon(Vector3(0, 0, 40), 10);
    EnemyCharacter* twice = MakeArenaEnemy("Twice", Vector3(0, 0, 40), 0.5f, 100.0f);
    arena.StepFrames(1);
    NuvraEngine::Collider* body = twice->GetComponent<NuvraEngine::Collider>();
    again->OnTriggerEnter(body);
    again->OnTriggerEnter(body);
    Trace("touched twice: health %g, hit list %d; without the burn add-on [%s]", twice->health->current,
          again->hitEnemies->GetCount(), Effects(twice).c_str());
}

TEST_F(CoreArenaTest, AThrownWeaponHitsEachEnemyOnceAndAKillTakesNoEffect)
{
    const ArenaRun run = Run(&Hits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        // 13 from the weapon (10 and 1 from each add-on) and the burn's
        // first landing of 1; the kill took none of the three.
        "91 sturdy 86 [ThrownWeaponSlow ThrownWeaponSlow_SlowVisual ThrownWeaponSlow_SlowIcon ThrownWeaponFreeze "
        "ThrownWeaponFreezeHold ThrownWeaponBurn ThrownWeaponBurnVisual], weak 0 dead 1 [none]",
        "91 kills 1, this throw 1, burns 1; weapon left 0",
        // Two touches, one hit of 10.
        "92 touched twice: health 90, hit list 1; without the burn add-on [none]",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The frame the weapon is gone, with the game's time scale at the value.
int FrameGone(GameArena& arena, float scale, float z)
{
    NuvraEngine::Time::set_timeScale(scale);
    ThrownWeapon* weapon = MakeWeapon(Vector3(0, 0, z), 1);
    weapon->Launch(nullptr, true, Vector3(10, 0, z));
    for (int frame = 1; frame <= 200; ++frame)
    {
        arena.StepFrames(1);
        if (!Object::op_Implicit(weapon))
        {
            NuvraEngine::Time::set_timeScale(1.0f);
            return frame;
        }
    }
    NuvraEngine::Time::set_timeScale(1.0f);
    return -1;
}

void Timing(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    // Point speed 8 over 10 units: 0.95 × 10 / 8 = 1.1875 s, past in the
    // 72nd frame of 1/60 s (the eased position would be at 0.90 there).
    for (const float scale : {1.0f, 0.25f})
        Trace("time scale %g: gone after frame %d", scale, FrameGone(arena, scale, scale * 100.0f));
}

TEST_F(CoreArenaTest, APointFlightEndsAtItsPlainShareInUnscaledTime)
{
    const ArenaRun run = Run(&Timing);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "73 time scale 1: gone after frame 72",
        "145 time scale 0.25: gone after frame 72",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Chains(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    ThrowChainUpgrade* chain = Nuvra::Vorpex::New<ThrowChainUpgrade>();
    chain->chainRadius = 3.0f;
    chain->chainDuration = 2.0f;
    // The weapon flies through the first enemy only; the second stands 6
    // away (out of reach), then 2 away (in reach).
    const struct
    {
        const char* m_Hit;
        const char* m_Other;
        float m_Apart;
    } rows[] = {{"Alone", "Far", 6.0f}, {"Hit", "Near", 2.0f}};
    float z = 0.0f;
    for (const auto& row : rows)
    {
        ThrownWeapon* weapon = MakeWeapon(Vector3(0, 0, z), 1);
        weapon->ConfigureChain(chain);
        EnemyCharacter* hit = MakeArenaEnemy(row.m_Hit, Vector3(3, 0, z), 0.5f, 100.0f);
        EnemyCharacter* other = MakeArenaEnemy(row.m_Other, Vector3(3, 0, z + row.m_Apart), 0.5f, 100.0f);
        weapon->Launch(nullptr, true, Vector3(6, 0, z));
        arena.StepFrames(80);
        Trace("%s [%s], %s [%s]; weapon left %d", row.m_Hit, Effects(hit).c_str(), row.m_Other, Effects(other).c_str(),
              Object::op_Implicit(weapon));
        z += 30.0f;
    }
}

TEST_F(CoreArenaTest, AChainTethersAHitEnemyToItsNeighbourOrDoesNothing)
{
    const ArenaRun run = Run(&Chains);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "81 Alone [none], Far [none]; weapon left 0",
        "161 Hit [ThrownWeaponChain ThrownWeaponChainVisual], Near [ThrownWeaponChain ThrownWeaponChainVisual]; "
        "weapon left 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
