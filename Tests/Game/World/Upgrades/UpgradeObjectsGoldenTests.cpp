// The objects upgrades put into the world together in one arena, as a
// golden trace: six enemies and a wall; a pull gathers four of them, a line
// charge goes off down a corridor after it, two guards circle the player
// and a sentry with three satellites hunts the two beside it, each through
// its whole life. Positions at fixed frames, hits and kills; the same seed
// gives the same trace on every run.

#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Combat/Skills/Placed/TurretTotemSkill.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Upgrades/LineBlast.h"
#include "Game/World/Upgrades/OrbitGuard.h"
#include "Game/World/Upgrades/PullField.h"
#include "Game/World/Upgrades/Sentry.h"
#include "Game/World/Upgrades/SentrySatellite.h"
#include "Tests/Support/Game/GoldenList.h"
#include "Tests/Support/Game/PlottedRuns.h"
#include "Tests/Support/Game/TopDownPlot.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cstdio>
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

// Stages the whole scene in Arena, then steps it frame by frame and turns every change it sees
// into trace lines. The objects come first, then each gets its settings, and only then does the
// loop start, polling health, sounds and the charge's fuse after each step and comparing them with
// the previous frame. Cast holds the objects in static storage, and s_PlotPath carries the
// picture's path into the run. The test at the end runs Arena twice, then compares the first run's
// trace with this golden list, so a changed number, position or creation order can change the
// expected lines.
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/World/Upgrades/UpgradeObjectsGolden.txt";

// Kept across frames where the collector sees them.
struct Cast
{
    // Entries stay set after their objects are destroyed, so each use in the frame loop tests
    // op_Implicit before reading through the pointer.
    EnemyCharacter* m_Enemies[6];
    OrbitGuard* m_Guards[2];
    Sentry* m_Sentry;
    SentrySatellite* m_Satellite;
    LineBlast* m_Charge;
    PullField* m_Pull;
    PlayerCharacter* m_Player;
};
Cast* s_Cast = nullptr;
// Where the child writes its picture; set before each run.
std::string s_PlotPath;

std::string Flat(NuvraEngine::Component* component)
{
    // A destroyed object has no position to ask for, so this test must come before get_transform.
    // The word "gone" keeps its place in the line, which makes a removal visible in the golden
    // text.
    if (!Object::op_Implicit(component))
        return "gone";
    // Height is left out, and two decimals hide movement smaller than the trace needs: x 1.234 and
    // z -4 give "1.23 -4.00".
    const Vector3 p = component->get_transform()->get_position();
    char text[48];
    std::snprintf(text, sizeof text, "%.2f %.2f", p.x, p.z);
    return text;
}

GameObject* Shot()
{
    // Each call builds a separate template, so the sentry and its satellites do not share one. It
    // is parked 50 units below the arena.
    GameObject* prefab = GameObject::New(NewString("SentryShot"));
    prefab->get_transform()->set_position(Vector3(0, -50, 0));
    prefab->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    prefab->AddComponent<NuvraEngine::SphereCollider>()->set_radius(0.2f);
    prefab->AddComponent<Projectile>();
    // The shots are counted, not flown: their flight is the projectiles' own.
    prefab->SetActive(false);
    return prefab;
}

void Arena(GameArena& arena)
{
    FakeServices fakes;
    // Seeded before any player, enemy or upgrade object is made, so that whatever they draw while
    // starting comes from the same sequence in both runs.
    NuvraEngine::Random::set_seed(20261220);
    static Cast cast;
    s_Cast = &cast;
    cast.m_Player = MakeArenaPlayer(arena);
    HoldPlayerTime(cast.m_Player, 1.0f);
    // Centred on x -2 and 0.2 thick, 4 long in z, the wall stands between the origin and E2 at x
    // -4.
    MakeArenaWall(Vector3(-2.0f, 1.0f, 0.0f), Vector3(0.2f, 4.0f, 4.0f));
    // The first four stand 4 units from the origin, inside the pull's radius of 5. The last two
    // are about 11.4 away from it, but only about 3.2 from the sentry at x 10, within its reach of
    // 6.
    const Vector3 places[6] = {{4, 0, 0}, {-4, 0, 0}, {0, 0, 4}, {0, 0, -4}, {11, 0, 3}, {11, 0, -3}};
    for (int at = 0; at < 6; ++at)
        cast.m_Enemies[at] = MakeArenaEnemy(("E" + std::to_string(at + 1)).c_str(), places[at], 0.5f, 50.0f);

    // The object is never moved, so the pull works from the origin, in the middle of the first
    // four enemies.
    GameObject* pullObject = GameObject::New(NewString("Pull"));
    cast.m_Pull = pullObject->AddComponent<PullField>();
    PullSettings* settings = Nuvra::Vorpex::New<PullSettings>();
    settings->duration = 1.0f;
    settings->radius = 5.0f;
    settings->speedFactor = 1.0f;
    cast.m_Pull->Setup(settings);

    GameObject* chargeObject = GameObject::New(NewString("Charge"));
    chargeObject->get_transform()->set_position(Vector3(0, 0, -6));
    cast.m_Charge = chargeObject->AddComponent<LineBlast>();
    cast.m_Charge->length = 6.0f;
    cast.m_Charge->radius = 1.0f;
    cast.m_Charge->damage = 30;
    // Longer than the pull's duration of 1 second, so the pull is over before the charge goes off.
    cast.m_Charge->fuse = 1.5f;
    // Twice the fuse, which leaves the charge in the world after its detonation, so the loop below
    // can still read its fuse and kill count.
    cast.m_Charge->lifetime = 3.0f;

    CompanionUpgrade* companions = Nuvra::Vorpex::New<CompanionUpgrade>();
    companions->OrbitSpeed = 30.0f;
    companions->OrbitRadius = 2.5f;
    companions->OrbitHeight = 1.0f;
    companions->HitInterval = 0.5f;
    companions->Damage = 5;
    for (int at = 0; at < 2; ++at)
    {
        cast.m_Guards[at] = GameObject::New(NewString("Guard"))->AddComponent<OrbitGuard>();
        cast.m_Guards[at]->Init(companions);
        // Written after Init so that this value stands whatever Init sets: 0 for the first guard
        // and 180 for the second, on opposite sides of the circle.
        cast.m_Guards[at]->angle = 180.0f * static_cast<float>(at);
        companions->CompanionList->Add(cast.m_Guards[at]);
    }

    TurretTotemSkill* skill = Nuvra::Vorpex::New<TurretTotemSkill>();
    // Both levels are 2 because the fields filled in below are the level 2 ones; another level
    // would need its own values.
    skill->level = 2;
    skill->satelliteLevel = 2;
    skill->satelliteCount = 3;
    skill->totemStartDelay = 0.5f;
    skill->totemLifetimeLevel2 = 4.0f;
    skill->fireInterval = 0.8f;
    skill->searchReach = 6.0f;
    skill->fireRangeLevel2 = 6.0f;
    skill->shotSpacing = 0.1f;
    skill->volleyShotsLevel2 = 2;
    skill->totemDamageLevel2 = 4;
    skill->totemValueB = 8.0f;
    skill->totemAux = Shot();
    GameObject* satellite = GameObject::New(NewString("Satellite"));
    // Unlike the shots, this template stays active, so its place far below the arena is what keeps
    // it away from the enemies.
    satellite->get_transform()->set_position(Vector3(0, -50, 0));
    satellite->AddComponent<SentrySatellite>();
    skill->satellitePrefab = satellite;
    skill->satelliteProjectile = Shot();
    skill->satelliteFireInterval = 0.6f;
    skill->satelliteSearchRange = 5.0f;
    skill->satelliteAngularSpeed = 2.0f;
    skill->satelliteRadiusGrowth = 0.6f;
    skill->satelliteMaxRadius = 2.0f;
    GameObject* sentryObject = GameObject::New(NewString("Sentry"));
    sentryObject->get_transform()->set_position(Vector3(10, 0, 0));
    cast.m_Sentry = sentryObject->AddComponent<Sentry>();
    cast.m_Sentry->volleyInterval = 0.8f;
    // The skill must be complete by now, since the sentry is set up from it here.
    cast.m_Sentry->Initialise(skill);
    // Relies on Initialise having filled the list already. This one pointer is kept separately so
    // the trace can still report the satellite once the sentry is gone.
    cast.m_Satellite = (*cast.m_Sentry->satellites)[0];

    // Seen from above: the wall, the two guards' circles (tracks 0 and 1),
    // the satellites' spirals (2 to 4) and the enemies pulled in (5 to 10).
    TopDownPlot plot(-6.0f, -7.0f, 14.0f, 7.0f, 24);
    // The same footprint as the wall made above: x from -2.1 to -1.9 and z from -2 to 2. Moving
    // the wall means changing both.
    plot.Box(-2.1f, -2.0f, -1.9f, 2.0f);
    // A destroyed object adds no point, so its track simply ends where it was last seen.
    const auto mark = [&plot](size_t track, NuvraEngine::Component* component) {
        if (!Object::op_Implicit(component))
            return;
        const Vector3 p = component->get_transform()->get_position();
        plot.Track(track).push_back({p.x, p.z});
    };
    // Read before the first step, so that the loop compares against each enemy's real starting
    // health.
    float health[6];
    for (int at = 0; at < 6; ++at)
        health[at] = cast.m_Enemies[at]->health->current;
    int shots = 0;
    bool detonated = false;
    // Counting from 1 puts the position lines on frames 30, 60 and so on up to 330, eleven samples
    // in all.
    for (int frame = 1; frame <= 330; ++frame)
    {
        arena.StepFrames(1);
        for (int at = 0; at < 6; ++at)
        {
            EnemyCharacter* enemy = cast.m_Enemies[at];
            // A destroyed enemy counts as 0 health. One removed with health left is therefore
            // traced as killed, while one that had already reached 0 adds no second line.
            const float now = Object::op_Implicit(enemy) ? enemy->health->current : 0.0f;
            // Exact comparison is right here because the old value is a plain copy. Several hits
            // within one frame appear as a single line with their sum.
            if (now != health[at])
                Trace("E%d hit: %g -> %g%s", at + 1, health[at], now, now <= 0.0f ? ", killed" : "");
            health[at] = now;
        }
        for (int at = 0; at < 2; ++at)
            mark(static_cast<size_t>(at), cast.m_Guards[at]);
        // The sentry is tested again on each pass, before its list is read. Tracks 2 to 4 fit
        // three satellites; a larger satelliteCount would run into the enemies' tracks from 5.
        for (int at = 0; Object::op_Implicit(cast.m_Sentry) && at < cast.m_Sentry->satellites->GetCount(); ++at)
            mark(static_cast<size_t>(2 + at), (*cast.m_Sentry->satellites)[at]);
        // The order matters: the object must exist before get_IsDead is called. A dead enemy still
        // in the world is no longer drawn.
        for (int at = 0; at < 6; ++at)
            if (Object::op_Implicit(cast.m_Enemies[at]) && !cast.m_Enemies[at]->get_IsDead())
                mark(static_cast<size_t>(5 + at), cast.m_Enemies[at]);
        // Counted afresh over the whole list of recorded calls, so this is the total since the
        // start and not the shots of one frame. A line appears only when that total moves.
        int heard = 0;
        for (const std::string& call : fakes.m_Presentation.m_Calls)
            heard += call == std::string("sound ") + Sentry::kShotSound ? 1 : 0;
        if (heard != shots)
            Trace("sentry shots %d", heard);
        shots = heard;
        // The fuse stays at or below zero afterwards, so the flag limits this to the first frame
        // on which it is seen spent.
        if (!detonated && Object::op_Implicit(cast.m_Charge) && cast.m_Charge->fuse <= 0.0f)
        {
            detonated = true;
            Trace("charge detonated: kills %d", cast.m_Charge->killCount);
        }
        if (frame % 30 == 0)
        {
            std::string enemies;
            for (int at = 0; at < 6; ++at)
                enemies += (at == 0 ? "" : ", ") + Flat(cast.m_Enemies[at]);
            Trace("enemies %s", enemies.c_str());
            // The last three values print as 1 while the object exists and 0 once it has been
            // destroyed.
            Trace("guards %s, %s; satellite %s; pull %d, charge %d, sentry %d", Flat(cast.m_Guards[0]).c_str(),
                  Flat(cast.m_Guards[1]).c_str(), Flat(cast.m_Satellite).c_str(), Object::op_Implicit(cast.m_Pull),
                  Object::op_Implicit(cast.m_Charge), Object::op_Implicit(cast.m_Sentry));
        }
    }
    arena.Expect(plot.WritePNG(s_PlotPath), "the plot is written");
}

TEST_F(CoreArenaTest, TheUpgradeObjectsArenaRunsTheSameEveryTimeAsItsGoldenTrace)
{
    // Both runs trace the same lines and draw the same picture, kept as
    // UpgradeObjects.png beside the test output.
    const std::string root = std::string(NUVRA_GAME_TEST_ROOT) + "/UpgradeObjects";
    // The path is handed over as a variable and Arena reads it only when it writes the picture, so
    // each run can be given its own file.
    const std::vector<ArenaRun> runs = RunTwiceWithEqualPlots(root, s_PlotPath, [] { return Run(&Arena); });
    // Stops the test here if a run is lacking, because runs[0] is read next.
    ASSERT_EQ(runs.size(), 2u);
    const ArenaRun& first = runs[0];
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(first), std::vector<std::string>{});
    ExpectGoldenList(kGoldenPath,
                     "# The upgrade objects' arena (\"<frame> <line>\"): a pull, a line charge, two orbit\n"
                     "# guards and a sentry with three satellites among six enemies and a wall; hits and\n"
                     "# kills as they land, positions (x z) every 30 frames.\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see UpgradeObjectsGoldenTests.cpp.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
