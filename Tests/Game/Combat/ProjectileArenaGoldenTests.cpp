// The "pooled fire" arena scenario: pooled bullets and homing missiles of
// the test content fired from the player's spot at three stand-in enemies
// that carry stacked timed effects, past a prop crate, with an enemy shot
// turned by a guard shield and a bullet sent off into nothing. Frame by
// frame the trace lists each hit on an enemy, each change of an enemy's
// effect list (starts, stacks, ends), each shot handed back to the pool and
// each impact and expiry effect that comes out; the run is made twice and
// both traces must be the same, and equal to the golden list in
// ProjectileArenaGolden.txt beside this file.
//
// To write the list anew after a deliberate change of flight, hits or
// effects, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='ProjectileArenaGolden*'
//
// and read the file's diff before committing it.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/ShotFixtures.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Pool/PoolEntry.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

class ProjectileArenaGoldenTests : public CoreArenaTest
{
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Combat/ProjectileArenaGolden.txt";

enum Prefab
{
    kBullet,
    kMissile,
    kEnemyShot,
    kPrefabCount
};
constexpr const char* kPrefabs[kPrefabCount] = {"PooledBullet", "HomingMissile", "EnemyShot"};
constexpr int kEnemies = 3;
const Vector3 kPlayerSpot(0.0f, 1.5f, -6.0f);
const Vector3 kEnemySpots[kEnemies] = {Vector3(-4.0f, 0, 4.0f), Vector3(0.0f, 0, 5.0f), Vector3(4.0f, 0, 4.0f)};

struct Watched
{
    Projectile* m_Shot = nullptr;
    bool m_Out = false;
    int32_t m_Side = 0;
};

// An effect as last seen: the object and its clock.
struct SeenEffect
{
    TimedEffect* m_Effect;
    float m_Elapsed;
};

struct EnemyState
{
    EnemyCharacter* m_Enemy = nullptr;
    float m_Health = 0.0f;
    std::map<std::string, SeenEffect> m_Effects;
};

GameObject* s_Prefabs[kPrefabCount];
EnemyState s_Enemies[kEnemies];
std::vector<Watched> s_Shots;
int s_ImpactsOut;
int s_ExpiriesOut;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

std::string Name(NuvraEngine::Object* object) { return Utf8(object->get_name()); }

// The stacks an enemy carries into the fight: a mark put on twice (one
// effect, its clock restarted), a burn that hits every half second, and
// on the side enemies a stun of their own length.
void ApplyStackedEffects(EnemyCharacter* enemy, int index)
{
    enemy->RegisterHitEffect(MarkerEffect::New(NewString("Marked"), 3.0f), true, true);
    HitData burn{};
    burn.damage = 1.0f;
    enemy->RegisterHitEffect(PeriodicHitEffect::New(NewString("Burn"), burn, 0.5f, 1.2f), true, true);
    if (index != 1)
        enemy->RegisterHitEffect(StunEffect::New(NewString("Shock"), false, 0.5f + 0.5f * static_cast<float>(index)),
                                 true, true);
}

std::map<std::string, SeenEffect> EffectsOf(EnemyCharacter* enemy)
{
    std::map<std::string, SeenEffect> effects;
    if (!Alive(enemy))
        return effects;
    System::Collections::Generic::List<TimedEffect*>* list = enemy->effects->list;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        effects[Utf8((*list)[at]->name)] = {(*list)[at], (*list)[at]->elapsed};
    return effects;
}

// Active objects of the name (the effect pool names its copies after the
// prefab).
int ActiveCopies(const char* name)
{
    int count = 0;
    System::ArrayOf<GameObject*>* all = NuvraEngine::Object::FindObjectsOfType<GameObject>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        count += (*all)[at]->get_activeInHierarchy() && Name((*all)[at]) == name ? 1 : 0;
    return count;
}

// What changed since the last frame, one line each.
void Collect()
{
    for (int index = 0; index < kEnemies; ++index)
    {
        EnemyState& state = s_Enemies[index];
        const float health = state.m_Enemy->health->current;
        if (health != state.m_Health)
            Trace("enemy %d hit: health %.0f%s", index, static_cast<double>(health),
                  state.m_Enemy->get_IsDead() ? " (dead)" : "");
        state.m_Health = health;
        const auto effects = EffectsOf(state.m_Enemy);
        for (const auto& [name, seen] : effects)
        {
            const auto before = state.m_Effects.find(name);
            if (before == state.m_Effects.end() || before->second.m_Effect != seen.m_Effect)
                Trace("enemy %d effect %s starts: %.1f s", index, name.c_str(),
                      static_cast<double>(seen.m_Effect->get_RemainingTime()));
            else if (seen.m_Elapsed < before->second.m_Elapsed)
                Trace("enemy %d effect %s restarts: %.1f s", index, name.c_str(),
                      static_cast<double>(seen.m_Effect->get_RemainingTime()));
        }
        for (const auto& [name, seen] : state.m_Effects)
        {
            const auto after = effects.find(name);
            if (after == effects.end() || after->second.m_Effect != seen.m_Effect)
                Trace("enemy %d effect %s ends", index, name.c_str());
        }
        state.m_Effects = effects;
    }
    for (Watched& watched : s_Shots)
    {
        Projectile* shot = watched.m_Shot;
        if (!watched.m_Out)
            continue;
        if (shot->side != watched.m_Side)
            Trace("%s deflected: side %d", Name(shot->get_gameObject()).c_str(), shot->side);
        watched.m_Side = shot->side;
        if (shot->get_gameObject()->get_activeSelf())
            continue;
        watched.m_Out = false;
        const Vector3 where = shot->get_transform()->get_position();
        Trace("%s back in the pool from (%.1f, %.1f) after %.2f s: dealt %.0f", Name(shot->get_gameObject()).c_str(),
              static_cast<double>(where.x), static_cast<double>(where.z), static_cast<double>(shot->get_Age()),
              static_cast<double>(shot->get_DamageDealt()));
    }
    const int impacts = ActiveCopies("Impact Puff(Clone)");
    const int expiries = ActiveCopies("Expiry Puff(Clone)");
    if (impacts != s_ImpactsOut || expiries != s_ExpiriesOut)
        Trace("effects out: impact %d, expiry %d", impacts, expiries);
    s_ImpactsOut = impacts;
    s_ExpiriesOut = expiries;
}

void Step(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        Collect();
    }
}

// A pooled copy of the prefab from `from`, facing `at` turned by
// `yawOffset` degrees; a homing one gets `target`.
Projectile* Fire(Prefab prefab, Vector3 from, Vector3 at, float yawOffset, GameObject* target)
{
    Vector3 toward = at - from;
    toward.y = 0.0f;
    const Quaternion facing =
        Quaternion::AngleAxis(yawOffset, Vector3(0.0f, 1.0f, 0.0f)) * Quaternion::LookRotation(toward);
    GameObject* copy = EffectSpawner::get_Instance()->InstantiatePooled(s_Prefabs[prefab], from, facing);
    Projectile* shot = copy->GetComponent<Projectile>();
    if (target != nullptr)
        shot->set_Target(target);
    // The pool keeps a shot's running total; this launcher counts each
    // flight from zero.
    shot->set_DamageDealt(0.0f);
    bool known = false;
    for (Watched& watched : s_Shots)
        if (watched.m_Shot == shot)
        {
            watched.m_Out = true;
            watched.m_Side = shot->side;
            known = true;
        }
    if (!known)
        s_Shots.push_back({shot, true, shot->side});
    Trace("%s fired, yaw offset %.0f%s", Name(copy).c_str(), static_cast<double>(yawOffset),
          target != nullptr ? (", homing on " + Name(target)).c_str() : "");
    return shot;
}

GameObject* Place(const char* resource, Vector3 at)
{
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(resource));
    if (!Alive(prefab))
        return nullptr;
    GameObject* copy = NuvraEngine::Object::Instantiate(prefab);
    copy->get_transform()->set_position(at);
    return copy;
}

void PooledFire(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    // Stunned enemies turn at random.
    NuvraEngine::Random::set_seed(20261220);
    arena.StepFrames(1);
    s_Shots.clear();
    s_ImpactsOut = 0;
    s_ExpiriesOut = 0;

    // The bullet and the missile puff where they hit and where they run out.
    // Content under the tests' Resources is read by the game's own project
    // too, where paths between its documents would not resolve; so the
    // launcher puts the effects on the prefabs before their pools copy them.
    GameObject* impact = NuvraEngine::Resources::Load<GameObject>(NewString("Projectiles/ImpactPuff"));
    GameObject* expiry = NuvraEngine::Resources::Load<GameObject>(NewString("Projectiles/ExpiryPuff"));
    arena.Expect(Alive(impact) && Alive(expiry), "the impact and expiry effects load");
    for (int at = 0; at < kPrefabCount; ++at)
    {
        s_Prefabs[at] =
            NuvraEngine::Resources::Load<GameObject>(NewString((std::string("Projectiles/") + kPrefabs[at]).c_str()));
        arena.Expect(Alive(s_Prefabs[at]), "every projectile prefab loads");
        if (!Alive(s_Prefabs[at]))
            return;
        if (at != kEnemyShot)
        {
            Projectile* shot = s_Prefabs[at]->GetComponent<Projectile>();
            shot->impactEffect = impact;
            shot->expireEffect = expiry;
        }
        AddProjectilePool(s_Prefabs[at]);
    }
    for (int index = 0; index < kEnemies; ++index)
    {
        GameObject* enemy = Place("Projectiles/TargetDummy", kEnemySpots[index]);
        arena.Expect(enemy != nullptr, "the stand-in enemy loads");
        if (enemy == nullptr)
            return;
        enemy->set_name(NewString(("Enemy " + std::to_string(index)).c_str()));
        s_Enemies[index] = {enemy->GetComponent<EnemyCharacter>(), 0.0f, {}};
        s_Enemies[index].m_Health = s_Enemies[index].m_Enemy->health->current;
        Trace("enemy %d at (%.0f, %.0f), health %.0f", index, static_cast<double>(kEnemySpots[index].x),
              static_cast<double>(kEnemySpots[index].z), static_cast<double>(s_Enemies[index].m_Health));
    }
    GameObject* crate = Place("Projectiles/PropCrate", Vector3(6.0f, 1.5f, -2.0f));
    GameObject* shield = Place("Projectiles/GuardShield", Vector3(-6.0f, 1.5f, -3.0f));
    arena.Expect(crate != nullptr && shield != nullptr, "the crate and the shield load");
    if (crate == nullptr || shield == nullptr)
        return;
    // The arena's box falls to the floor first, below the shots' height.
    arena.StepFrames(90);
    for (int index = 0; index < kEnemies; ++index)
        ApplyStackedEffects(s_Enemies[index].m_Enemy, index);
    Step(arena, 1);

    const auto enemy = [](int index) { return s_Enemies[index].m_Enemy->get_gameObject(); };
    // The mark again on the middle enemy: the same effect, its clock
    // restarted.
    Step(arena, 30);
    s_Enemies[1].m_Enemy->RegisterHitEffect(MarkerEffect::New(NewString("Marked"), 3.0f), true, true);
    Step(arena, 1);
    // A bullet at the middle enemy, one at the west enemy and one the
    // crate stops; then two missiles leave far off their aims and curl in.
    Fire(kBullet, kPlayerSpot, kEnemySpots[1], 0.0f, nullptr);
    Step(arena, 6);
    Fire(kBullet, kPlayerSpot, kEnemySpots[0], 0.0f, nullptr);
    Step(arena, 6);
    Fire(kBullet, kPlayerSpot, Vector3(6.0f, 1.5f, -2.0f), 0.0f, nullptr);
    Step(arena, 6);
    Fire(kMissile, kPlayerSpot, kEnemySpots[2], -70.0f, enemy(2));
    Step(arena, 6);
    Fire(kMissile, kPlayerSpot, kEnemySpots[0], 60.0f, enemy(0));
    // An enemy's shot from the far side meets the guard shield and comes
    // back as the player's.
    Fire(kEnemyShot, Vector3(-6.0f, 1.5f, 3.0f), Vector3(-6.0f, 1.5f, -3.0f), 0.0f, nullptr);
    Step(arena, 6);
    // Slowed by its launcher to 3 a second, a bullet's lifetime runs out
    // before it reaches the west wall.
    Fire(kBullet, kPlayerSpot, kPlayerSpot + Vector3(-10.0f, 0, 0), 0.0f, nullptr)->data.SetSpeed(3.0f);
    Step(arena, 40);
    // The pool hands the same bullets out again, at their own speed.
    Fire(kBullet, kPlayerSpot, kEnemySpots[1], 0.0f, nullptr);
    Step(arena, 6);
    Fire(kBullet, kPlayerSpot, kEnemySpots[1], 0.0f, nullptr);
    Step(arena, 100);
}

std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines = run.m_Trace;
    for (const std::string& line : ScenarioLog(run))
        lines.push_back("log " + line);
    return lines;
}

TEST_F(ProjectileArenaGoldenTests, PooledBulletsAndMissilesAtEnemiesWithStackedEffectsRunTheSameTwiceAsTheGoldenListSays)
{
    const ArenaRun first = Run(&PooledFire);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    const ArenaRun second = Run(&PooledFire);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(second.m_Log);
    EXPECT_EQ(Lines(first), Lines(second));
    ExpectGoldenList(kGoldenPath,
                     "# The pooled fire scenario's golden trace (\"<frame> <line>\") and its log (\"log <frame> <kind> "
                     "<message>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see ProjectileArenaGoldenTests.cpp.\n",
                     Lines(first));
}
} // namespace
} // namespace Game::Testing
