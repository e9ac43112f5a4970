// The two summoners on the game's main scene: the swarm summoner's ring
// (its counts, free slots, sectors, centre and one-hit flag), its one
// summon sound across summoners, its cap, its minions' end with the boss;
// and the summon at a target point (where, with what, into which lists,
// the remains used up, the live-enemy cap and the alert look).

#include "Tests/Game/Enemies/Boss/BossFixtures.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Behaviours/Boss/EnemyOrbitBehaviour.h"
#include "Game/Enemies/Behaviours/Boss/EnemySummonBehaviour.h"
#include "Game/Enemies/Behaviours/Boss/EnemySwarmSummonBehaviour.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Run/Room.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/World/Spawning/EnemySpawner.h"
#include "Game/Core/Support/ListEdits.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

// The path is what the fake presentation's call log carries: "boss summon" appears there as "event
// boss summon" when played and as "end boss summon" when stopped.
SoundEvent* Sound(const char* path)
{
    auto* sound = Nuvra::Vorpex::New<SoundEvent>();
    sound->path = Nuvra::Vorpex::NewString(path);
    return sound;
}

// A boss with paused selection casting the game's flying minion.
EnemySwarmSummonBehaviour* Boss(const char* name, Vector3 at, const std::function<void(EnemySwarmSummonBehaviour*)>& tune = {})
{
    EnemySwarmSummonBehaviour* boss = SpawnWith<EnemySwarmSummonBehaviour>(
        name, at,
        [&](EnemySwarmSummonBehaviour* s, EnemyCharacter* enemy)
        {
            s->minionPrefab = LoadPrefab("Prefabs/Enemies/FlyingMinion");
            // High enough that the cap does not cut a cast short unless a test lowers it.
            s->maxAlive = 100;
            s->summonSound = Sound("boss summon");
            // One entry of 500 for each of the three difficulties, so the boss has the same health
            // at any of them.
            enemy->health->healthByDifficulty->Add(500.0f);
            enemy->health->healthByDifficulty->Add(500.0f);
            enemy->health->healthByDifficulty->Add(500.0f);
            if (tune)
                tune(s);
        });
    // Keeps the boss's own selection from starting a cast, so the minions and sounds counted come
    // from the tests' direct calls to Summon.
    boss->get_Owner()->behavioursPaused = true;
    return boss;
}

// Counts log entries equal to the whole text. The log grows until a test clears it, so these are
// running totals and not the calls since the last check.
int Count(FakeServices& fakes, const std::string& call)
{
    return static_cast<int>(std::count(fakes.m_Presentation.m_Calls.begin(), fakes.m_Presentation.m_Calls.end(), call));
}

// Casts and removes the minions it made; how many it made.
int32_t CastAndClear(GameArena& arena, EnemySwarmSummonBehaviour* boss)
{
    boss->Summon();
    arena.StepFrames(1);
    // Read before the loop, which destroys the objects but leaves the list alone, so the index
    // stays valid throughout.
    const int32_t made = boss->minions->GetCount();
    for (int32_t at = 0; at < made; ++at)
        Object::Destroy((*boss->minions)[at]->get_gameObject());
    // Emptied by hand so that the next cast starts with every slot free, whether or not a
    // destroyed minion would leave the list by itself.
    boss->minions->Clear();
    arena.StepFrames(1);
    return made;
}

// Takes one boss through open, limited and full slots, then a second through the ring's layout.
// The steps depend on their order, since each inherits the minions, the cap and the playing sound
// left by the one before.
void Swarm(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(2207);
    arena.StepFrames(1);
    ArenaPlayer(kBossCentre + Vector3(0.0f, 0.0f, 40.0f));

    EnemySwarmSummonBehaviour* boss = Boss("Boss", kBossCentre);
    // An ordered set drops repeats and sorts, so 40 casts print as "3 4 5" whatever order the
    // counts came in. How often each came is not checked.
    std::set<int32_t> counts;
    for (int cast = 0; cast < 40; ++cast)
        counts.insert(CastAndClear(arena, boss));
    std::string seen;
    for (int32_t count : counts)
        seen += (seen.empty() ? "" : " ") + std::to_string(count);
    Trace("default casts made: %s", seen.c_str());
    // Default casts make at least 3, so getting 2 here shows that the free slots limit the cast: 2
    // allowed less 0 alive.
    boss->currentMaxAlive = 2;
    Trace("with 2 free slots: %d", CastAndClear(arena, boss));

    // No free slot: nothing comes, but the cast is still heard and seen.
    boss->Summon();
    arena.StepFrames(1);
    const int32_t standing = boss->minions->GetCount();
    // One summon sound plays at a time across summoners, so the sound of the cast that filled the
    // slots is stopped before the next is tested. The log is then cleared, and the single play
    // counted below belongs to the cast with no free slot.
    boss->StopSummonSound();
    fakes.m_Presentation.m_Calls.clear();
    boss->castEffect = true;
    boss->castEffectPrefab = LoadPrefab("Prefabs/Enemies/SummonCastEffect");
    // Long enough for the effect still to exist one frame later, when its instance is looked for.
    boss->castEffectLifetime = 5.0f;
    boss->Summon();
    arena.StepFrames(1);
    // The difference from the standing two must be 0, while the sound and the effect show that the
    // cast itself went through. Wrapping the instance in Obj asks whether the object is still
    // alive.
    Trace("cap full: %d more (of %d), summon sound %d, cast effect %s", boss->minions->GetCount() - standing, standing,
          Count(fakes, "event boss summon"), YesNo(static_cast<bool>(Obj<GameObject>(boss->castEffectInstance))));
    Trace("start test while the cap is held: %s", YesNo(boss->CanStart()));
    // Every minion killed: their links free the slots.
    for (int32_t at = 0; at < boss->minions->GetCount(); ++at)
    {
        EnemyCharacter* minion = (*boss->minions)[at];
        minion->isEnabled = true;
        minion->TakeHit(HitData::Make(false, false, false, false, nullptr, nullptr, false, 1000.0f, kBossCentre));
    }
    arena.StepFrames(2);
    Trace("all killed: %d left, start test %s", boss->minions->GetCount(), YesNo(boss->CanStart()));

    // Sectors without random angles, each minion round the boss with its flag.
    EnemySwarmSummonBehaviour* ringer = Boss("Ringer", kBossCentre + Vector3(20.0f, 0.0f, 0.0f),
                                             [](EnemySwarmSummonBehaviour* s)
                                             {
                                                 // The upper bound is left out of the draw: 4 to 5
                                                 // makes exactly 4 minions, which gives four quarters
                                                 // of 90 degrees.
                                                 s->spawnCountMin = 4;
                                                 s->spawnCountMax = 5;
                                             });
    // Set before the cast, because the minions are checked for this flag straight after Summon.
    ringer->get_Owner()->health->set_OneHit(true);
    ringer->Summon();
    std::string sectors;
    int circling = 0;
    int oneHit = 0;
    for (int32_t at = 0; at < ringer->minions->GetCount(); ++at)
    {
        EnemyCharacter* minion = (*ringer->minions)[at];
        const float yaw = minion->get_transform()->get_localEulerAngles().y;
        // Minion number at must lie between 90 * at and 90 degrees beyond it: the third, at index
        // 2, between 180 and 270. The 0.01 allows for rounding. No frame has been stepped since
        // the cast, so the yaw is the one it was placed with.
        const float low = 90.0f * static_cast<float>(at);
        sectors += (sectors.empty() ? "" : " ") + std::string(YesNo(yaw >= low - 0.01f && yaw <= low + 90.01f));
        // The comparison adds 1 when true, so the sum is the number of minions whose centre is
        // this boss and not the first one.
        circling += minion->GetComponent<EnemyOrbitBehaviour>()->orbit->center == ringer->get_gameObject();
        oneHit += minion->health->get_OneHit();
    }
    Trace("4 minions in their quarters: %s; circling the boss %d, one-hit %d", sectors.c_str(), circling, oneHit);
    arena.StepFrames(30);
    const float distance = (*ringer->minions)[0]->GetComponent<EnemyOrbitBehaviour>()->DistanceToCenter();
    const float drawn = (*ringer->minions)[0]->GetComponent<EnemyOrbitBehaviour>()->orbit->radius;
    // The drawn radius must lie in 2.5 to 4.5. The measured distance gets 1 more on both sides, as
    // the minion may still be moving toward its radius.
    Trace("a minion a second later: within its radius range %s",
          YesNo(distance > 1.5f && distance < 5.5f && drawn >= 2.5f && drawn <= 4.5f));
}

TEST_F(BossArenaTest, ASwarmCastFillsFreeSlotsInQuartersUpToItsCap)
{
    const ArenaRun run = Run(&Swarm);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "default casts made: 3 4 5",
        "with 2 free slots: 2",
        "cap full: 0 more (of 2), summon sound 1, cast effect yes",
        "start test while the cap is held: no",
        "all killed: 0 left, start test yes",
        "4 minions in their quarters: yes yes yes yes; circling the boss 4, one-hit 4",
        "a minion a second later: within its radius range yes",
    };
    // The four "yes" answers also fix the number of minions, since a fifth would add a word to the
    // line.
    EXPECT_EQ(WithoutFrames(run), expected);
}

// One summon sound across summoners; the owner alone stops it, and gives
// it up when it goes.
void SummonSound(GameArena& arena)
{
    // The traces print running totals of one shared log. Both bosses use the same sound path, so
    // ownership shows only through whose call changes a total.
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(31);
    arena.StepFrames(1);
    ArenaPlayer(kBossCentre + Vector3(0.0f, 0.0f, 40.0f));
    EnemySwarmSummonBehaviour* first = Boss("First", kBossCentre);
    EnemySwarmSummonBehaviour* second = Boss("Second", kBossCentre + Vector3(10.0f, 0.0f, 0.0f));
    // The first to cast becomes the sound's owner; the second's cast finds it playing and adds no
    // play, which leaves the total at 1.
    first->Summon();
    second->Summon();
    Trace("both cast: played %d", Count(fakes, "event boss summon"));
    second->StopSummonSound();
    Trace("the other stops it: stopped %d", Count(fakes, "end boss summon"));
    first->StopSummonSound();
    Trace("its owner stops it: stopped %d", Count(fakes, "end boss summon"));
    // The sound is free again, so this cast plays it and makes the second boss its owner. That is
    // the second play, though no trace reports it here.
    second->Summon();
    // No StopSummonSound is called before the destroy, so the second stop in the log comes from
    // the owner going away.
    Object::Destroy(second->get_gameObject());
    arena.StepFrames(1);
    Trace("its owner destroyed: stopped %d, still playing %s", Count(fakes, "end boss summon"),
          YesNo(EnemySwarmSummonBehaviour::get_SoundPlaying()));
    // The third play: the first boss's opening cast, the second boss's later one, and this. It
    // would be missing if the destroyed owner still held the sound.
    first->Summon();
    Trace("the next cast: played %d", Count(fakes, "event boss summon"));
}

TEST_F(BossArenaTest, OneSummonSoundPlaysAndOnlyItsOwnerStopsOrFreesIt)
{
    const ArenaRun run = Run(&SummonSound);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "both cast: played 1",
        "the other stops it: stopped 0",
        "its owner stops it: stopped 1",
        "its owner destroyed: stopped 2, still playing no",
        "the next cast: played 3",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// The boss dies: a minion that takes 100 dies, a sturdier one is removed,
// and one destroyed earlier without dying does not stop the walk.
void BossDeath(GameArena& arena)
{
    // Builds a minion list with a destroyed entry in the middle, kills the boss and reads what
    // became of the minions on either side of it.
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(77);
    arena.StepFrames(1);
    ArenaPlayer(kBossCentre + Vector3(0.0f, 0.0f, 40.0f));
    EnemySwarmSummonBehaviour* boss = Boss("Doomed Boss", kBossCentre,
                                           [](EnemySwarmSummonBehaviour* s)
                                           {
                                               // A range of 2 to 3 makes exactly 2 minions, which
                                               // the reads of index 0 and 1 below rely on.
                                               s->spawnCountMin = 2;
                                               s->spawnCountMax = 3;
                                           });
    boss->Summon();
    // Both pointers are taken before the insertion below, which moves the second minion from index
    // 1 to 2.
    EnemyCharacter* weak = (*boss->minions)[0];
    EnemyCharacter* sturdy = (*boss->minions)[1];
    // A plain enemy in the list that goes without dying or telling the boss.
    EnemyCharacter* fallen = PlaceInactive("Fallen", kBossCentre, 0.4f);
    // The order is now weak, fallen, sturdy. A walk that stopped at the destroyed entry would
    // leave the sturdy one at 500 health, while one that passes it brings it to 400.
    ListInsertAt(boss->minions, 1, fallen);
    Object::Destroy(fallen->get_gameObject());
    arena.StepFrames(1);
    weak->isEnabled = sturdy->isEnabled = true;
    // The boss's death strikes for 100, so 50 health falls to it and 500 keeps 400. The sturdy
    // minion therefore shows the strike and the removal as separate steps.
    weak->health->current = 50.0f;
    sturdy->health->current = 500.0f;
    sturdy->set_MaxHealth(500.0f);
    EnemyCharacter* owner = boss->get_Owner();
    owner->isEnabled = true;
    // Far more than the boss's 500 health, so this one hit is enough to kill it.
    owner->TakeHit(HitData::Make(false, false, false, false, nullptr, nullptr, false, 10000.0f, kBossCentre));
    Trace("boss dead %s", YesNo(owner->get_IsDead()));
    boss->get_gameObject()->SetActive(false);
    // Read with no frame between, so the strike must have landed by now; the sturdy minion's
    // removal is looked for a frame later.
    Trace("weak minion dead %s; sturdy minion health %.0f, alive %s", YesNo(weak->get_IsDead()),
          static_cast<double>(sturdy->health->current), YesNo(!sturdy->get_IsDead()));
    arena.StepFrames(1);
    // The raw pointer stays non-null after the object is destroyed, so it goes through Obj, which
    // answers whether the object still lives.
    Trace("sturdy minion gone %s", YesNo(!static_cast<bool>(Obj<EnemyCharacter>(sturdy))));
}

TEST_F(BossArenaTest, TheBossesDeathStrikesEachSurvivingMinionPastDestroyedOnes)
{
    const ArenaRun run = Run(&BossDeath);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "boss dead yes",
        "weak minion dead yes; sturdy minion health 400, alive yes",
        "sturdy minion gone yes",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
// The summoner beside the floor grid on the main scene, at remains that
// lie just past the grid's edge: over a ground-tagged patch, then over
// plain floor.
void SummonAtPoint(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(404);
    arena.StepFrames(1);
    const Vector3 centre(0.0f, 0.0f, -4.0f);
    ArenaPlayer(centre + Vector3(0.0f, 0.0f, 12.0f));
    Waypath::WaypathCore* core = InactivePathCore({FloorGrid(centre)});
    // The path core is made inactive, switched on and given a frame before the scan, which goes
    // through the static active pointer and so needs one to be set.
    core->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();

    GameObject* patch = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Ground Patch"));
    patch->set_layer(GameUtil::get_Layer7());
    patch->set_tag(Nuvra::Vorpex::NewString(Names::kGroundTag));
    // The patch covers x from -6 to -4 and z from -5 to -3. The first point, (-4.4, -3.7), lies on
    // it; the second, (4.4, -6.3), is far outside.
    patch->get_transform()->set_position(centre + Vector3(-5.0f, 0.0f, 0.0f));
    patch->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(2.0f, 0.1f, 2.0f));

    GameObject* roomObject = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Room"));
    Room* room = roomObject->AddComponent<Room>();
    // Set before any summon, as the summoned enemy is looked up in this room's list.
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    EnemySpawner* spawner =
        NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Spawner"))->AddComponent<EnemySpawner>();

    GameFlowController* flow = GameFlowController::get_Instance();
    // Traced beside the health so the two can be checked against each other; -1 stands for no live
    // flow controller.
    const int32_t difficulty = Obj<GameFlowController>(flow) ? flow->get_Difficulty() : -1;
    struct Case
    {
        const char* m_What;
        Vector3 m_Point;
        bool m_OneHit;
    };
    // The cases also differ in the one-hit flag, so it is seen both passed on and left off. The
    // tagged point is kept as it is, at x -4.40, while the plain one is pulled back to x 4.00.
    const Case cases[] = {{"over tagged ground past the grid's edge", centre + Vector3(-4.4f, 0.0f, 0.3f), false},
                          {"over plain floor past the grid's edge", centre + Vector3(4.4f, 0.0f, -2.3f), true}};
    for (const Case& one : cases)
    {
        EnemySummonBehaviour* summoner = SpawnWith<EnemySummonBehaviour>(
            "Summoner", centre + Vector3(0.0f, 0.5f, 3.0f),
            [&](EnemySummonBehaviour* s, EnemyCharacter* enemy)
            {
                s->enemyPrefab = LoadPrefab("Prefabs/Enemies/MeleeChaser");
                s->movement = Turning(360.0f);
                // Three different values let the health name the entry used: difficulty 1 must
                // give 6.
                const int32_t values[] = {4, 6, 8};
                for (int32_t d = 0; d < 3; ++d)
                {
                    auto* entry = Nuvra::Vorpex::New<DifficultyIntEntry>();
                    entry->difficulty = d;
                    entry->value = values[d];
                    s->summonedHealth->Add(entry);
                }
                enemy->health->set_OneHit(one.m_OneHit);
                enemy->set_Spawner(spawner);
            });
        EnemyCharacter* caster = summoner->get_Owner();
        caster->behavioursPaused = true;
        EnemyRemains* remains = MakeRemains("Remains", one.m_Point, 0.0f, [](EnemyRemains*) {});
        // The summon takes its place and its remains from the caster's target point, so this has
        // to be set before SummonAtTargetPoint.
        caster->targetPoint = TargetPoint::New(remains);
        arena.StepFrames(1);
        // Selection is paused, so the behaviour is updated by hand around the summon; its answer
        // must go from 2 to 3.
        const int32_t before = summoner->UpdateBehaviour();
        summoner->SummonAtTargetPoint();
        const int32_t after = summoner->UpdateBehaviour();
        // The newest enemy is the last in the list. The one from the first case is still there
        // during the second, so taking the first entry would check the wrong enemy.
        EnemyCharacter* summoned = room->enemies != nullptr && room->enemies->GetCount() > 0
                                       ? (*room->enemies)[room->enemies->GetCount() - 1]
                                       : nullptr;
        if (!Obj<EnemyCharacter>(summoned))
        {
            Trace("%s: nothing summoned", one.m_What);
            continue;
        }
        // Read before another frame runs, so this is where the enemy was put and not where it has
        // walked to.
        const Vector3 at = summoned->get_transform()->get_position();
        Trace("%s: at (%.2f, %.2f, %.2f), states %d then %d", one.m_What, static_cast<double>(at.x),
              static_cast<double>(at.y), static_cast<double>(at.z), before, after);
        Trace("health %.0f of %.0f for difficulty %d, no drops %s, spawned %s, one-hit %s, spawner's %s, room's %s",
              static_cast<double>(summoned->health->current), static_cast<double>(summoned->get_MaxHealth()), difficulty,
              YesNo(summoned->death->noDrops), YesNo(summoned->spawnedByRoom),
              YesNo(summoned->health->get_OneHit()),
              YesNo(summoned->get_Spawner() == spawner &&
                    ListContains(spawner->spawnedObjects, summoned->get_gameObject())),
              YesNo(ListContains(room->enemies, summoned)));
        // Gives the destroy of the remains a frame to take hold before they are looked for.
        arena.StepFrames(1);
        Trace("remains used up %s, target point cleared %s", YesNo(!static_cast<bool>(Obj<EnemyRemains>(remains))),
              YesNo(caster->targetPoint == nullptr));
        caster->get_gameObject()->SetActive(false);
    }
}

TEST_F(BossArenaTest, ASummonAtATargetPointTakesTheFloorTheHealthAndTheListsAndUsesUpTheRemains)
{
    const ArenaRun run = Run(&SummonAtPoint);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Beyond the trace lines, this test also wants the run's scenario log empty, which the others
    // here do not ask.
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "over tagged ground past the grid's edge: at (-4.40, 0.50, -3.70), states 2 then 3",
        "health 6 of 6 for difficulty 1, no drops yes, spawned yes, one-hit no, spawner's yes, room's yes",
        "remains used up yes, target point cleared yes",
        "over plain floor past the grid's edge: at (4.00, 0.50, -6.30), states 2 then 3",
        "health 6 of 6 for difficulty 1, no drops yes, spawned yes, one-hit yes, spawner's yes, room's yes",
        "remains used up yes, target point cleared yes",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// The live-enemy cap and the alert look while the summoner runs.
void SummonCapAndAlert(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    ArenaPlayer(kBossCentre + Vector3(0.0f, 0.0f, 40.0f));
    EnemySummonBehaviour* summoner = SpawnWith<EnemySummonBehaviour>("Caller", kBossCentre);
    summoner->get_Owner()->behavioursPaused = true;
    arena.StepFrames(1);
    int32_t placed = 0;
    // Counts what the registry holds and not what was placed, so enemies already there, whatever
    // their number, are included in the 14. The loop ends because each placement raises the count.
    while (EnemyCount() < 14)
        PlaceInRegistry(("Filler " + std::to_string(++placed)).c_str(), kBossCentre + Vector3(0.0f, 0.0f, 10.0f), 0.4f);
    Trace("14 live enemies: start test %s", YesNo(summoner->CanStart()));
    PlaceInRegistry("Fifteenth", kBossCentre + Vector3(0.0f, 0.0f, 10.0f), 0.4f);
    // One enemy more turns the answer, which fixes the cap at 15: starting is allowed below it and
    // refused on reaching it.
    Trace("15 live enemies: start test %s", YesNo(summoner->CanStart()));

    TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
    // SpawnWith made the enemy's own object its root, and the marks are looked up under that
    // object.
    GameObject* root = summoner->get_Owner()->settings->root;
    auto alert = [&]() {
        // Looks the mark up afresh on every call; no manager or no entry for this root reads as no
        // alert.
        return Obj<TargetIndicatorManager>(indicators) && indicators->get_BehaviourMarks()->GetValueOrDefault(root, false);
    };
    summoner->Begin();
    // Kept in a variable because the trace is made after End, when the mark has already gone.
    const bool during = alert();
    summoner->End(false);
    Trace("alert while running %s, after %s", YesNo(during), YesNo(alert()));
}

TEST_F(BossArenaTest, TheSummonerHoldsAtFifteenLiveEnemiesAndShowsItsAlertWhileItRuns)
{
    const ArenaRun run = Run(&SummonCapAndAlert);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "14 live enemies: start test yes",
        "15 live enemies: start test no",
        "alert while running yes, after no",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
