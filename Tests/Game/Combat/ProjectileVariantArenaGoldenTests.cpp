// The "variant fire" arena scenario, in the game's main scene: each enemy
// shot variant flies at the standing player (the status shots, an arcing
// shell, a bursting shell, a ground-mark shot and a stop-and-turn shot
// fired past the player), and each player shot variant at stand-in enemies
// (a stunning bolt, an explosive bolt, an exploding thrown weapon and a
// tether on a boss), then the area weapons among them (a lobbed bomb, a
// proximity mine, a slow zone and a pulse emitter). Frame by frame the trace lists each hit on the player
// and on an enemy, each status and timed effect that starts or ends, each
// shot that ends (where and after how long), each burst, each ground
// mark, each area weapon gone and each pulse; the run is made twice and both traces must be the same, and equal
// to the golden list in ProjectileVariantArenaGolden.txt beside this file.
//
// To write the list anew after a deliberate change of the variants, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='*VariantFire*'
//
// and read the file's diff before committing it.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/Area/AreaPulseEmitter.h"
#include "Game/Combat/Area/LobbedBomb.h"
#include "Game/Combat/Area/ProximityMine.h"
#include "Game/Combat/Area/SlowZone.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Projectiles/ArcingShellProjectile.h"
#include "Game/Combat/Projectiles/BurstShellProjectile.h"
#include "Game/Combat/Projectiles/GroundMarkShotProjectile.h"
#include "Game/Combat/Projectiles/PlayerBoltProjectile.h"
#include "Game/Combat/Projectiles/PlayerWeaponRecords.h"
#include "Game/Combat/Projectiles/StopAndTurnProjectile.h"
#include "Game/Combat/Projectiles/TetherProjectile.h"
#include "Game/Combat/Projectiles/ThrownWeaponProjectile.h"
#include "Game/Combat/Skills/CappedPlacementSkill.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Combat/Skills/TetherSkill.h"
#include "Game/Player/InputController.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"

#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Combat/ProjectileVariantArenaGolden.txt";
constexpr int kEnemies = 4;

struct Watched
{
    Projectile* m_Shot;
    std::string m_Name;
    bool m_Out;
    int32_t m_Turns;
    // Where and how old it was when last seen in flight (a shot that is
    // not pooled is gone once it ends).
    Vector3 m_Last;
    float m_Age;
};

struct EnemyState
{
    EnemyCharacter* m_Enemy = nullptr;
    float m_Health = 0.0f;
    std::map<std::string, TimedEffect*> m_Effects;
    // Each effect's clock as last seen: one that went back was restarted.
    std::map<std::string, float> m_Elapsed;
};

PlayerCharacter* s_Player;
int32_t s_PlayerHealth;
float s_PlayerSpeed;
bool s_PlayerAttached;
EnemyState s_Enemies[kEnemies];
// The area weapons out, as last seen.
GameObject* s_Bomb;
GameObject* s_Mine;
AreaPulseEmitter* s_Emitter;
float s_EmitterTimer;
std::vector<Watched> s_Shots;
int s_Shards;
int s_Marks;

std::map<std::string, TimedEffect*> EffectsOf(EnemyCharacter* enemy)
{
    std::map<std::string, TimedEffect*> effects;
    System::Collections::Generic::List<TimedEffect*>* list = enemy->effects->list;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        effects[Utf8((*list)[at]->name)] = (*list)[at];
    return effects;
}

std::string Where(Vector3 at)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(at.x - kArenaCentre.x),
                  static_cast<double>(at.y), static_cast<double>(at.z - kArenaCentre.z));
    return text;
}

// What changed since the last frame, one line each.
void Collect()
{
    if (s_Player->health != s_PlayerHealth)
        Trace("player hit: health %d", s_Player->health);
    s_PlayerHealth = s_Player->health;
    if (s_Player->GetSpeedModifier() != s_PlayerSpeed)
        Trace("player speed factor %.2f", static_cast<double>(s_Player->GetSpeedModifier()));
    s_PlayerSpeed = s_Player->GetSpeedModifier();
    if (s_Player->get_HasAttachedStatus() != s_PlayerAttached)
        Trace("player attached status %s", s_Player->get_HasAttachedStatus() ? "starts" : "ends");
    s_PlayerAttached = s_Player->get_HasAttachedStatus();
    for (int index = 0; index < kEnemies; ++index)
    {
        EnemyState& state = s_Enemies[index];
        if (state.m_Enemy->health->current != state.m_Health)
            Trace("%s hit: health %.0f", Utf8(state.m_Enemy->get_gameObject()->get_name()).c_str(),
                  static_cast<double>(state.m_Enemy->health->current));
        state.m_Health = state.m_Enemy->health->current;
        const auto effects = EffectsOf(state.m_Enemy);
        for (const auto& [name, effect] : effects)
            if (state.m_Effects.find(name) == state.m_Effects.end() || state.m_Effects[name] != effect)
                Trace("%s effect %s starts: %.2f s", Utf8(state.m_Enemy->get_gameObject()->get_name()).c_str(),
                      name.c_str(), static_cast<double>(effect->get_RemainingTime()));
            else if (effect->elapsed < state.m_Elapsed[name])
                Trace("%s effect %s restarts: %.2f s", Utf8(state.m_Enemy->get_gameObject()->get_name()).c_str(),
                      name.c_str(), static_cast<double>(effect->get_RemainingTime()));
        state.m_Elapsed.clear();
        for (const auto& [name, effect] : effects)
            state.m_Elapsed[name] = effect->elapsed;
        for (const auto& [name, effect] : state.m_Effects)
            if (effects.find(name) == effects.end() || effects.at(name) != effect)
                Trace("%s effect %s ends", Utf8(state.m_Enemy->get_gameObject()->get_name()).c_str(), name.c_str());
        state.m_Effects = effects;
    }
    for (Watched& watched : s_Shots)
    {
        if (!watched.m_Out)
            continue;
        if (auto* turning = dynamic_cast<StopAndTurnProjectile*>(watched.m_Shot);
            Alive(turning) && turning->turnCount != watched.m_Turns)
        {
            Trace("%s turns toward the player at %s", watched.m_Name.c_str(),
                  Where(turning->get_transform()->get_position()).c_str());
            watched.m_Turns = turning->turnCount;
        }
        const bool alive = Alive(watched.m_Shot);
        if (alive)
        {
            watched.m_Last = watched.m_Shot->get_transform()->get_position();
            // A tether keeps its own clock.
            auto* tether = dynamic_cast<TetherProjectile*>(watched.m_Shot);
            watched.m_Age = tether != nullptr ? tether->tetherTime : watched.m_Shot->get_Age();
        }
        if (alive && watched.m_Shot->get_gameObject()->get_activeSelf() && !watched.m_Shot->get_IsFinished())
            continue;
        watched.m_Out = false;
        Trace("%s ends at %s after %.2f s", watched.m_Name.c_str(), Where(watched.m_Last).c_str(),
              static_cast<double>(watched.m_Age));
    }
    if (s_Bomb != nullptr && !Alive(s_Bomb))
    {
        Trace("lobbed bomb gone");
        s_Bomb = nullptr;
    }
    if (s_Mine != nullptr && !Alive(s_Mine))
    {
        Trace("proximity mine gone");
        s_Mine = nullptr;
    }
    if (s_Emitter != nullptr && s_Emitter->timer < s_EmitterTimer)
        Trace("pulse emitter pulses");
    if (s_Emitter != nullptr)
        s_EmitterTimer = s_Emitter->timer;
    const int shards = ActiveNamed(BurstShellProjectile::kBurstNamePrefix);
    if (shards != s_Shards)
        Trace("burst shards out: %d", shards);
    s_Shards = shards;
    const int marks = ActiveNamed("Ground Mark");
    if (marks != s_Marks)
        Trace("ground marks: %d", marks);
    s_Marks = marks;
}

void Step(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        Collect();
    }
}

template <class Shot>
Shot* Fire(const char* prefab, const char* name, Vector3 from, Vector3 toward, GameObject* target,
           const std::function<void(Shot*)>& tune = nullptr)
{
    Shot* shot = Launch<Shot>(prefab, kArenaCentre + from, toward, target, tune);
    if (shot == nullptr)
        return nullptr;
    shot->get_gameObject()->set_name(NewString(name));
    s_Shots.push_back({shot, name, true, 0, shot->get_transform()->get_position(), 0.0f});
    Trace("%s fired from %s", name, Where(kArenaCentre + from).c_str());
    return shot;
}

void VariantFire(GameArena& arena)
{
    arena.StepFrames(1);
    // Burst angles and stunned enemies' turns are drawn at random.
    NuvraEngine::Random::set_seed(20261220);
    BurstShellProjectile::set_LandingCount(0);
    s_Shots.clear();
    s_Bomb = nullptr;
    s_Mine = nullptr;
    s_Emitter = nullptr;
    s_EmitterTimer = 0.0f;
    s_Shards = 0;
    s_Marks = 0;
    s_Player = ArenaPlayer(kArenaCentre);
    s_PlayerHealth = s_Player->health;
    s_PlayerSpeed = 1.0f;
    s_PlayerAttached = false;
    const struct
    {
        const char* m_Name;
        Vector3 m_At;
        int32_t m_Kind;
    } enemies[kEnemies] = {{"Enemy 0", Vector3(12.0f, 0.0f, 0.0f), 0},
                           {"Enemy 1", Vector3(12.0f, 0.0f, 4.0f), 0},
                           {"Enemy 2", Vector3(14.0f, 0.0f, 2.0f), 0},
                           {"Boss", Vector3(-12.0f, 1.0f, 0.0f), 3}};
    for (int index = 0; index < kEnemies; ++index)
    {
        EnemyCharacter* enemy = StandInEnemy(enemies[index].m_Name, kArenaCentre + enemies[index].m_At, 60.0f,
                                             enemies[index].m_Kind);
        s_Enemies[index] = {enemy, enemy->health->current, {}, {}};
        Trace("%s at %s, health %.0f", enemies[index].m_Name, Where(kArenaCentre + enemies[index].m_At).c_str(),
              static_cast<double>(enemy->health->current));
    }
    auto* manager = GameObject::New(NewString("Upgrades"))->AddComponent<UpgradeManager>();
    manager->slotTable = New<UpgradeSlotTable>();
    auto* tetherSkill = New<TetherSkill>();
    tetherSkill->level = 1;
    manager->slotTable->defaultEntry2 = tetherSkill;
    GameObject* playerObject = s_Player->get_gameObject();
    // A wall piece beyond the player, where the ground-mark shot ends.
    GameObject* wall = GameObject::New(NewString("Wall Piece"));
    wall->set_tag(NewString("Wall"));
    wall->get_transform()->set_position(kArenaCentre + Vector3(-3.0f, 1.0f, -3.0f));
    wall->AddComponent<NuvraEngine::BoxCollider>();
    GameObject* spot = GameObject::New(NewString("Shell Spot"));
    spot->get_transform()->set_position(kArenaCentre + Vector3(0.5f, 0.0f, 0.5f));

    // The enemies' fire at the player.
    const Vector3 north(0.0f, 0.0f, -1.0f);
    Fire<Projectile>("StatusHitShot", "status hit shot", Vector3(0.0f, 0.0f, 5.0f), north, nullptr);
    Step(arena, 60);
    Fire<Projectile>("StatusOnlyShot", "status only shot", Vector3(-5.0f, 0.0f, 0.0f), Vector3(1, 0, 0), nullptr);
    Step(arena, 60);
    Fire<ArcingShellProjectile>("ArcingShell", "arcing shell", Vector3(0.0f, 1.0f, 8.0f), north, spot);
    Step(arena, 130);
    Fire<BurstShellProjectile>("BurstShell", "burst shell", Vector3(0.0f, 1.0f, -8.0f), Vector3(0, 0, 1), spot,
                               [](BurstShellProjectile* shell) {
                                   shell->burstEvery = -1;
                                   shell->burstSpread = 2;
                                   shell->flightDuration = 1.0f;
                               });
    Step(arena, 90);
    auto* marking = Fire<GroundMarkShotProjectile>("GroundMarkShot", "ground-mark shot", Vector3(6.0f, 1.0f, 6.0f),
                                                   Vector3(-1, 0, 0), nullptr);
    if (marking != nullptr)
        marking->AimAt(kArenaCentre + Vector3(0.0f, 1.0f, 0.0f));
    Step(arena, 50);
    Fire<StopAndTurnProjectile>("StopAndTurnShot", "stop-and-turn shot", Vector3(-6.0f, 0.0f, -6.0f),
                                Vector3(1, 0, 0), playerObject);
    Step(arena, 200);

    // The player's fire at the stand-ins.
    auto* bolts = New<BoltWeaponRecord>();
    bolts->damage = 6.0f;
    bolts->speed = 12.0f;
    bolts->turnRate = 720.0f;
    auto* stun = New<BoltStunUpgrade>();
    stun->bonusDamage = 2.0f;
    stun->stunDuration = 1.5f;
    auto* explosion = New<BoltExplosionUpgrade>();
    explosion->bonusDamage = 4.0f;
    explosion->radius = 3.0f;
    const Vector3 east(1.0f, 0.0f, 0.0f);
    Fire<PlayerBoltProjectile>("PlayerBolt", "stunning bolt", Vector3(2.0f, 0.0f, 0.0f), east,
                               s_Enemies[0].m_Enemy->get_gameObject(), [&](PlayerBoltProjectile* bolt) {
                                   bolt->Launch(bolts, s_Enemies[0].m_Enemy->get_gameObject());
                                   bolt->EnableStun(stun);
                               });
    Step(arena, 60);
    Fire<PlayerBoltProjectile>("PlayerBolt", "explosive bolt", Vector3(2.0f, 0.0f, 4.0f), east,
                               s_Enemies[1].m_Enemy->get_gameObject(), [&](PlayerBoltProjectile* bolt) {
                                   bolt->Launch(bolts, s_Enemies[1].m_Enemy->get_gameObject());
                                   bolt->EnableExplosion(explosion);
                               });
    Step(arena, 60);
    auto* weapon = New<ThrownWeaponRecord>();
    weapon->damage = 5;
    weapon->range = 18.0f;
    weapon->speed = 14.0f;
    auto* blast = New<ThrownExplosionUpgrade>();
    blast->explosionDamage = 7;
    blast->explosionRadius = 2.5f;
    blast->weapon = weapon;
    Fire<ThrownWeaponProjectile>("ThrownWeapon", "exploding thrown weapon", Vector3(2.0f, 0.0f, 2.0f), east, nullptr,
                                 [&](ThrownWeaponProjectile* thrown) { thrown->LaunchExploding(blast); });
    Step(arena, 90);
    s_Enemies[3].m_Enemy->effectDurationFactor = 2.0f;
    GameObject* anchor = GameObject::New(NewString("Tether Anchor"));
    anchor->get_transform()->set_position(kArenaCentre + Vector3(-2.0f, 1.0f, 0.0f));
    Fire<TetherProjectile>("Tether", "tether", Vector3(-2.0f, 1.0f, 0.0f), Vector3(-1, 0, 0), nullptr,
                           [&](TetherProjectile* tether) { tether->set_Anchor(anchor->get_transform()); });
    Step(arena, 660);

    // The area weapons among the stand-ins, tuned by the content's own
    // skill records: a bomb lobbed between them, a mine beside them, a slow
    // zone one of them enters twice and a pulse emitter in their midst.
    UpgradeManager* records = NuvraEngine::Resources::Load<GameObject>(NewString("Upgrades/UpgradeManager"))
                                  ->GetComponent<UpgradeManager>();
    LobbedShotSkill* bombSkill = records->slotTable->lobbedShotSkill;
    bombSkill->level = 1;
    auto* aim = New<System::Collections::Generic::List<Vector3>>();
    aim->Add(kArenaCentre + Vector3(12.5f, 0.0f, 2.0f));
    InputController::get_Instance()->set_TargetPoints(aim);
    s_Bomb = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
        bombSkill->bombPrefab, kArenaCentre + Vector3(2.0f, 0.0f, 2.0f), NuvraEngine::Quaternion::get_identity()));
    s_Bomb->GetComponent<LobbedBomb>()->Launch(bombSkill);
    Trace("lobbed bomb launched at (12.5, 0.0, 2.0)");
    Step(arena, 150);
    CappedPlacementSkill* mineSkill = records->slotTable->cappedPlacementSkill;
    mineSkill->level = 1;
    s_Mine = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
        mineSkill->minePrefabLevel1, kArenaCentre + Vector3(13.0f, 0.0f, 1.0f), NuvraEngine::Quaternion::get_identity()));
    s_Mine->GetComponent<ProximityMine>()->Setup(mineSkill);
    Trace("proximity mine placed at (13.0, 0.0, 1.0)");
    // The mine's trigger and the stand-ins' never meet: its fuse runs out.
    Step(arena, 60);
    auto* zone = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
                     NuvraEngine::Resources::Load<GameObject>(NewString("Area/SlowZone")),
                     kArenaCentre + Vector3(12.0f, 0.0f, 4.0f), NuvraEngine::Quaternion::get_identity()))
                     ->GetComponent<SlowZone>();
    Trace("slow zone placed at (12.0, 0.0, 4.0)");
    NuvraEngine::Collider* entering = s_Enemies[1].m_Enemy->GetComponent<NuvraEngine::SphereCollider>();
    zone->OnTriggerEnter(entering);
    Step(arena, 30);
    zone->OnTriggerEnter(entering);
    Step(arena, 30);
    s_Emitter = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
                    NuvraEngine::Resources::Load<GameObject>(NewString("Area/AreaPulseEmitter")),
                    kArenaCentre + Vector3(13.0f, 0.0f, 2.0f), NuvraEngine::Quaternion::get_identity()))
                    ->GetComponent<AreaPulseEmitter>();
    Trace("pulse emitter placed at (13.0, 0.0, 2.0)");
    Step(arena, 600);
}

std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines = run.m_Trace;
    for (const std::string& line : ScenarioLog(run))
        lines.push_back("log " + line);
    return lines;
}

TEST_F(ShotVariantTest, VariantFireAtThePlayerAndTheStandInsRunsTheSameTwiceAsTheGoldenListSays)
{
    // The two plays run side by side, each on its own copy of the root.
    const auto [first, second] = RunTwice(&VariantFire);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(second.m_Log);
    EXPECT_EQ(Lines(first), Lines(second));
    ExpectGoldenList(kGoldenPath,
                     "# The variant fire scenario's golden trace (\"<frame> <line>\") and its log (\"log <frame> <kind> "
                     "<message>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see ProjectileVariantArenaGoldenTests.cpp.\n",
                     Lines(first));
}
} // namespace
} // namespace Game::Testing
