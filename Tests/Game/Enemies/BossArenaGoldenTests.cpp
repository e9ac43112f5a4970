// The slice's boss fight on the game's main scene, driven by the enemies'
// own loops and clips: the boss casts its ring twice and keeps six minions
// circling at its cap while they (and its own lob volley) shoot at the
// standing player; the summoner mini-boss raises an enemy from the remains
// of one the test killed, using them up; the boss's death leaves no minion.
// Its trace is a golden list, the same on two runs.

#include "Tests/Game/Enemies/Boss/BossFixtures.h"

#include "Game/Enemies/Behaviours/Boss/EnemyOrbitBehaviour.h"
#include "Game/Enemies/Behaviours/Boss/EnemySwarmSummonBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Projectiles/ArcingProjectile.h"
#include "Game/World/Projectiles/LobbedHomingProjectile.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Tests/Support/Game/GoldenList.h"

#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <set>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

constexpr const char* kBossGolden = NUVRA_GAME_TEST_SOURCE "/Enemies/BossArenaGolden.txt";

HitData Blow(float damage, Vector3 from)
{
    return HitData::Make(false, false, false, true, nullptr, nullptr, false, damage, from);
}

void BossFight(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(179);
    // The fight is on level 2, where the registry offers the tracked remains
    // of the dead to summoners.
    GameFlowController::set_CurrentLevel(2);
    arena.StepFrames(1);
    const Vector3 centre(0.0f, 0.0f, -4.0f);
    PlayerCharacter* player = ArenaPlayer(centre + Vector3(0.0f, 0.0f, 6.0f));
    Waypath::WaypathCore* core = InactivePathCore({FloorGrid(centre)});
    core->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    TakeNewShots();

    GameObject* bossObject = InstantiatePrefab("Prefabs/Enemies/SwarmBoss", centre + Vector3(-2.0f, 0.0f, -2.0f));
    auto* swarm = bossObject->GetComponent<EnemySwarmSummonBehaviour>();
    EnemyCharacter* boss = bossObject->GetComponent<EnemyCharacter>();
    // Drops are not this fight's concern.
    boss->death->noDrops = true;
    std::set<EnemyCharacter*> known;
    known.insert(boss);
    int casts = 0;
    int minionsSeen = 0;
    bool wasFinished = true;
    size_t shotsAtPlayer = 0;
    auto watch = [&](int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            arena.StepFrames(1);
            if (Obj<EnemySwarmSummonBehaviour>(swarm))
            {
                if (swarm->get_IsRunning() && wasFinished && !swarm->finished)
                    Trace("cast %d begins with %d minions", ++casts, swarm->minions->GetCount());
                wasFinished = swarm->finished || !swarm->get_IsRunning();
                for (int32_t at = 0; at < swarm->minions->GetCount(); ++at)
                {
                    EnemyCharacter* minion = (*swarm->minions)[at];
                    if (!known.insert(minion).second)
                        continue;
                    OrbitTuning* orbit = minion->GetComponent<EnemyOrbitBehaviour>()->orbit;
                    Trace("minion %d: radius %.2f, speed %.1f, height %.2f", ++minionsSeen,
                          static_cast<double>(orbit->radius), static_cast<double>(orbit->angularSpeed),
                          static_cast<double>(orbit->currentHeight));
                }
            }
            for (Projectile* shot : TakeNewShots())
                shotsAtPlayer += shot->get_Target() == player->get_gameObject();
            System::Collections::Generic::List<EnemyCharacter*>* enemies = EntityRegistry::get_Instance()->GetEnemies();
            for (int32_t at = 0; at < enemies->GetCount(); ++at)
            {
                EnemyCharacter* enemy = (*enemies)[at];
                if (enemy->GetComponent<EnemyOrbitBehaviour>() != nullptr || !known.insert(enemy).second)
                    continue;
                const Vector3 p = enemy->get_transform()->get_position();
                Trace("enemy in: %s at %s, health %.0f of %.0f", Utf8(enemy->get_name()).c_str(), XZ(p).c_str(),
                      static_cast<double>(enemy->health->current), static_cast<double>(enemy->get_MaxHealth()));
            }
        }
    };
    watch(600);
    int circling = 0;
    for (int32_t at = 0; at < swarm->minions->GetCount(); ++at)
    {
        auto* orbiting = (*swarm->minions)[at]->GetComponent<EnemyOrbitBehaviour>();
        circling += orbiting->orbit->center == bossObject && orbiting->DistanceToCenter() < 5.5f;
    }
    Trace("after 10 s: %d casts, %d minions, %d circling the boss, %zu shots at the player", casts,
          swarm->minions->GetCount(), circling, shotsAtPlayer);

    // The mini-boss, and an enemy the test kills: its remains are raised.
    GameObject* minibossObject = InstantiatePrefab("Prefabs/Enemies/SummonerMiniBoss", centre + Vector3(3.0f, 0.0f, -5.0f));
    known.insert(minibossObject->GetComponent<EnemyCharacter>());
    GameObject* victimObject = InstantiatePrefab("Prefabs/Enemies/MeleeChaser", centre + Vector3(2.5f, 0.0f, -2.5f));
    EnemyCharacter* victim = victimObject->GetComponent<EnemyCharacter>();
    known.insert(victim);
    victim->death->noDrops = true;
    // The chaser dies into a ragdoll, which leaves no target point of its
    // own: the summoner finds it through its remains, tracked here.
    victim->death->ragdollControl->body->level2Tracked = true;
    watch(5);
    victim->isEnabled = true;
    for (int blow = 0; blow < 5 && !victim->get_IsDead(); ++blow)
        victim->TakeHit(Blow(100.0f, centre));
    Trace("the victim is dead %s", YesNo(victim->get_IsDead()));
    watch(600);
    Trace("the victim's remains are used up %s", YesNo(!Obj<GameObject>(victimObject)));

    boss->isEnabled = true;
    for (int blow = 0; blow < 40 && !boss->get_IsDead(); ++blow)
        boss->TakeHit(Blow(100.0f, centre));
    Trace("the boss is dead %s", YesNo(boss->get_IsDead()));
    watch(60);
    int minionsLeft = 0;
    System::ArrayOf<EnemyOrbitBehaviour*>* flyers = NuvraEngine::Object::FindObjectsOfType<EnemyOrbitBehaviour>();
    for (int32_t at = 0; flyers != nullptr && at < flyers->GetLength(); ++at)
        minionsLeft += Obj<EnemyOrbitBehaviour>((*flyers)[at]) ? 1 : 0;
    Trace("a second after the boss's death: %d minions", minionsLeft);
}

TEST_F(BossArenaTest, TheBossKeepsItsRingTheSummonerRaisesRemainsAndTheRingEndsWithTheBoss)
{
    const ArenaRun first = Run(&BossFight);
    const ArenaRun second = Run(&BossFight);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(first).empty()) << ::testing::PrintToString(ScenarioLog(first));
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kBossGolden,
                     "# The swarm boss, the summoner mini-boss and a victim beside a standing\n"
                     "# player: each cast with the minions it found, each minion's drawn radius,\n"
                     "# speed and height, each enemy that came in with its position and health,\n"
                     "# whether the raise used up the victim's remains, and the minions left\n"
                     "# after the boss's death.\n",
                     first.m_Trace);
}

// The boss's lob volley: on its timer it throws a fan of three lobbed
// homing shots at the standing player; each arcs, boosts at its boost age
// and then homes, so it ends nearer the player than a straight flight
// along its fanned heading would.
void BossLobs(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(181);
    arena.StepFrames(1);
    const Vector3 centre(0.0f, 0.0f, -4.0f);
    PlayerCharacter* player = ArenaPlayer(centre + Vector3(0.0f, 0.0f, 6.0f));
    Waypath::WaypathCore* core = InactivePathCore({FloorGrid(centre)});
    core->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    TakeNewShots();
    GameObject* bossObject = InstantiatePrefab("Prefabs/Enemies/SwarmBoss", centre + Vector3(-2.0f, 0.0f, -2.0f));
    std::vector<LobbedHomingProjectile*> lobs;
    int frame = 0;
    for (; frame < 900 && lobs.size() < 3; ++frame)
    {
        arena.StepFrames(1);
        System::ArrayOf<LobbedHomingProjectile*>* all = NuvraEngine::Object::FindObjectsOfType<LobbedHomingProjectile>();
        for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
            if ((*all)[at]->get_Owner() == bossObject &&
                std::find(lobs.begin(), lobs.end(), (*all)[at]) == lobs.end())
                lobs.push_back((*all)[at]);
    }
    arena.Expect(lobs.size() == 3, "the boss throws a fan of three lobbed shots within 15 seconds");
    if (lobs.size() != 3)
        return;
    Trace("lob volley: %zu shots, aimed at the player %d %d %d", lobs.size(),
          lobs[0]->get_Target() == player->get_gameObject(), lobs[1]->get_Target() == player->get_gameObject(),
          lobs[2]->get_Target() == player->get_gameObject());
    // Each shot's heading off the player, in degrees on the ground plane.
    const auto offPlayer = [&](LobbedHomingProjectile* shot)
    {
        Vector3 to = player->get_transform()->get_position() - shot->get_transform()->get_position();
        Vector3 nose = shot->get_transform()->get_forward();
        to.y = nose.y = 0.0f;
        return Vector3::Angle(nose, to);
    };
    struct Seen
    {
        float launchY = 0.0f, topY = -99.0f, atBoost = -1.0f, later = -1.0f;
        int boostFrame = -1;
    };
    std::vector<Seen> seen(lobs.size());
    for (size_t i = 0; i < lobs.size(); ++i)
        seen[i].launchY = seen[i].topY = lobs[i]->get_transform()->get_position().y;
    for (int step = 1; step <= 150; ++step)
    {
        arena.StepFrames(1);
        for (size_t i = 0; i < lobs.size(); ++i)
        {
            LobbedHomingProjectile* shot = lobs[i];
            if (!Obj<LobbedHomingProjectile>(shot) || !shot->get_gameObject()->get_activeInHierarchy() ||
                shot->get_IsFinished())
                continue;
            Seen& one = seen[i];
            if (!shot->boosted)
                one.topY = std::max(one.topY, shot->get_transform()->get_position().y);
            if (shot->boosted && one.boostFrame < 0)
            {
                one.boostFrame = step;
                one.atBoost = offPlayer(shot);
            }
            if (one.boostFrame > 0 && step == one.boostFrame + 15)
                one.later = offPlayer(shot);
        }
    }
    for (size_t i = 0; i < lobs.size(); ++i)
    {
        const Seen& one = seen[i];
        // Boosted at 1.2 s of age, give or take the frame it was read.
        Trace("shot %zu: arced %d, boosted at its boost age %d, homing a quarter second later %d", i,
              one.topY > one.launchY + 0.5f, one.boostFrame >= 70 && one.boostFrame <= 74,
              one.later >= 0.0f && (one.later < one.atBoost - 5.0f || one.later < 5.0f));
    }
}

TEST_F(BossArenaTest, TheBossThrowsAFanOfLobbedHomingShotsOnItsLobTimer)
{
    const ArenaRun run = Run(&BossLobs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "lob volley: 3 shots, aimed at the player 1 1 1",
        "shot 0: arced 1, boosted at its boost age 1, homing a quarter second later 1",
        "shot 1: arced 1, boosted at its boost age 1, homing a quarter second later 1",
        "shot 2: arced 1, boosted at its boost age 1, homing a quarter second later 1",
    };
    EXPECT_EQ(lines, expected);
}
// The boss's arc volley: on its own timer it lobs one arcing shot from its
// cast anchor; the shot turns onto the player, climbs harmless to enemies,
// pitches over and comes down on the player rather than past it (its
// levelling into homing is the projectile's own tests').
void BossArcs(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(181);
    arena.StepFrames(1);
    const Vector3 centre(0.0f, 0.0f, -4.0f);
    PlayerCharacter* player = ArenaPlayer(centre + Vector3(0.0f, 0.0f, 6.0f));
    Waypath::WaypathCore* core = InactivePathCore({FloorGrid(centre)});
    core->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    TakeNewShots();
    GameObject* bossObject = InstantiatePrefab("Prefabs/Enemies/SwarmBoss", centre + Vector3(-2.0f, 0.0f, -2.0f));
    ArcingProjectile* shot = nullptr;
    for (int frame = 0; frame < 900 && shot == nullptr; ++frame)
    {
        arena.StepFrames(1);
        System::ArrayOf<ArcingProjectile*>* all = NuvraEngine::Object::FindObjectsOfType<ArcingProjectile>();
        for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
            if ((*all)[at]->get_Owner() == bossObject)
                shot = (*all)[at];
    }
    arena.Expect(shot != nullptr, "the boss lobs an arcing shot within 15 seconds");
    if (shot == nullptr)
        return;
    const Vector3 launch = shot->get_transform()->get_position();
    Trace("arc volley: aimed at the player %d, side %d", shot->get_Target() == player->get_gameObject(), shot->side);
    float topY = launch.y;
    bool harmlessClimb = true, pitchedOver = false;
    int endFrame = -1;
    float endDistance = -1.0f;
    for (int step = 1; step <= 300 && endFrame < 0; ++step)
    {
        arena.StepFrames(1);
        if (!Obj<ArcingProjectile>(shot) || !shot->get_gameObject()->get_activeInHierarchy() || shot->get_IsFinished())
        {
            endFrame = step;
            break;
        }
        const Vector3 at = shot->get_transform()->get_position();
        Vector3 off = player->get_transform()->get_position() - at;
        off.y = 0.0f;
        endDistance = off.get_magnitude();
        topY = std::max(topY, at.y);
        pitchedOver = pitchedOver || shot->get_transform()->get_forward().y < 0.0f;
        if (shot->climbing)
            harmlessClimb = harmlessClimb && !shot->hitsEnemies;
    }
    // Where it ended, read on its last frame in flight: over the player,
    // not past it against whatever stands behind.
    Trace("climbed %d, harmless while climbing %d, pitched over %d, ended over the player %d", topY > launch.y + 0.5f,
          harmlessClimb, pitchedOver, endFrame > 0 && endDistance >= 0.0f && endDistance < 1.0f);
}

TEST_F(BossArenaTest, TheBossLobsAnArcingShotThatComesDownOnThePlayer)
{
    const ArenaRun run = Run(&BossArcs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "arc volley: aimed at the player 1, side 1",
        "climbed 1, harmless while climbing 1, pitched over 1, ended over the player 1",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
