// The slice's boss fight on the game's main scene, driven by the enemies'
// own loops and clips: the boss casts its ring twice and keeps six minions
// circling at its cap while they shoot at the standing player; the
// summoner mini-boss raises an enemy from the remains of one the test
// killed; the boss's death leaves no minion. Its trace is a golden list,
// the same on two runs.

#include "Tests/Game/Enemies/Boss/BossFixtures.h"

#include "Game/Enemies/Behaviours/Boss/EnemyOrbitBehaviour.h"
#include "Game/Enemies/Behaviours/Boss/EnemySwarmSummonBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Player/PlayerCharacter.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Tests/Support/Game/GoldenList.h"

#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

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
    watch(5);
    victim->isEnabled = true;
    for (int blow = 0; blow < 5 && !victim->get_IsDead(); ++blow)
        victim->TakeHit(Blow(100.0f, centre));
    Trace("the victim is dead %s", YesNo(victim->get_IsDead()));
    watch(600);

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
                     "# and the minions left after the boss's death.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
