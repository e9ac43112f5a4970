// The shooter on the game's main scene, driven step by step: the shapes of
// its volleys (single, fan, burst, jitter, offset, drawn counts) with each
// shot's delay in owner time, what each shot carries, the shot sound's
// spacing, a missing projectile prefab, and the states it answers with and
// without a companion.

#include "Tests/Game/Enemies/Movement/MovementFixtures.h"
#include "Tests/Game/Enemies/Ranged/RangedFixtures.h"

#include "Game/Enemies/Behaviours/Movement/EnemyWanderBehaviour.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyShootBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/World/Projectiles/BurstProjectile.h"
#include "Game/World/Tuning/DifficultyTables.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

struct Volley
{
    const char* m_What;
    std::function<void(EnemyShootBehaviour*)> m_Tune;
    float m_SpeedFactor;
};

// One volley of each shape fired by the event; every shot as
// "<yaw offset>@<seconds after the volley>", and when the behaviour ended.
// Times are read to a tenth: summed frame times may land a frame late.
void VolleyShapes(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(777);
    arena.StepFrames(1);
    const Volley volleys[] = {
        {"multi-shot without fan or burst", [](auto* s) { s->multiShot = true; s->shotCount = 3; }, 1.0f},
        {"fan of 3 at 10", [](auto* s) { s->multiShot = s->fan = true; s->shotCount = 3; s->fanAngle = 10.0f; }, 1.0f},
        {"fan of 0 at 10", [](auto* s) { s->multiShot = s->fan = true; s->shotCount = 0; s->fanAngle = 10.0f; }, 1.0f},
        {"burst of 4 at 0.2, ending",
         [](auto* s) { s->multiShot = s->burst = s->endAfterVolley = true; s->shotCount = 4; s->burstInterval = 0.2f; },
         1.0f},
        {"the same at speed factor 0.5",
         [](auto* s) { s->multiShot = s->burst = s->endAfterVolley = true; s->shotCount = 4; s->burstInterval = 0.2f; },
         0.5f},
        {"single, ending", [](auto* s) { s->endAfterVolley = true; }, 1.0f},
        {"fan of 2 at 20 with offset 5",
         [](auto* s) { s->multiShot = s->fan = s->fixedYawOffset = true; s->shotCount = 2; s->fanAngle = 20.0f; s->yawOffset = 5.0f; },
         1.0f},
    };
    int index = 0;
    for (const Volley& volley : volleys)
    {
        const std::string name = "Shooter " + std::to_string(index++);
        EnemyShootBehaviour* shooter = SpawnRanged<EnemyShootBehaviour>(
            name.c_str(), kRangedCentre + Vector3(static_cast<float>(index) * 3.0f, 0.0f, 0.0f),
            [&](EnemyShootBehaviour* s, EnemyCharacter*) { volley.m_Tune(s); });
        arena.StepFrames(1);
        shooter->get_Owner()->ScalePace(volley.m_SpeedFactor);
        shooter->Begin();
        shooter->FireFromMuzzle();
        GameObject* object = shooter->get_gameObject();
        std::string shots;
        std::string ended = "runs on";
        for (int frame = 0; frame <= 120; ++frame)
        {
            for (const SeenShot& shot : TakeShots(object))
            {
                char one[32];
                std::snprintf(one, sizeof one, "%+.0f@%.1f", static_cast<double>(shot.yawOffset),
                              static_cast<double>(frame * kFrame));
                shots += (shots.empty() ? "" : " ") + std::string(one);
            }
            if (ended == "runs on" && !shooter->get_Running())
            {
                char when[32];
                std::snprintf(when, sizeof when, "ended at %.1f (state %d)", static_cast<double>(frame * kFrame),
                              shooter->state);
                ended = when;
            }
            arena.StepFrames(1);
        }
        Trace("%s: %s; %s", volley.m_What, shots.c_str(), ended.c_str());
        object->SetActive(false);
    }
}

TEST_F(RangedArenaTest, AVolleyTakesItsShapeAndItsDelaysRunInTheOwnersTime)
{
    const ArenaRun run = Run(&VolleyShapes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "multi-shot without fan or burst: +0@0.0; runs on",
        "fan of 3 at 10: +10@0.0 +0@0.0 -10@0.0; runs on",
        "fan of 0 at 10: +0@0.0; runs on",
        "burst of 4 at 0.2, ending: +0@0.0 +0@0.2 +0@0.4 +0@0.6; ended at 0.8 (state 3)",
        "the same at speed factor 0.5: +0@0.0 +0@0.4 +0@0.8 +0@1.2; ended at 1.6 (state 3)",
        "single, ending: +0@0.0; ended at 0.1 (state 3)",
        "fan of 2 at 20 with offset 5: +15@0.0 -5@0.0; runs on",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// Drawn counts and jitter: many volleys in one frame, each read at once.
void Draws(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(4321);
    arena.StepFrames(1);
    EnemyShootBehaviour* shooter = SpawnRanged<EnemyShootBehaviour>(
        "Drawer", kRangedCentre,
        [](EnemyShootBehaviour* s, EnemyCharacter*)
        {
            s->multiShot = s->fan = s->randomShotCount = true;
            s->shotCountMin = 1;
            s->shotCountMax = 3;
        });
    arena.StepFrames(1);
    shooter->Begin();
    std::set<size_t> counts;
    for (int volley = 0; volley < 60; ++volley)
    {
        shooter->FireFromMuzzle();
        counts.insert(TakeShots(shooter->get_gameObject()).size());
    }
    std::string drawn;
    for (size_t count : counts)
        drawn += (drawn.empty() ? "" : " ") + std::to_string(count);
    Trace("counts drawn: %s", drawn.c_str());

    // Jitter of 4..6 degrees either way round a zero offset.
    shooter->randomShotCount = shooter->fan = false;
    shooter->yawJitter = true;
    shooter->yawJitterMin = 4.0f;
    shooter->yawJitterMax = 6.0f;
    int left = 0;
    int right = 0;
    int outside = 0;
    for (int volley = 0; volley < 60; ++volley)
    {
        shooter->FireFromMuzzle();
        for (const SeenShot& shot : TakeShots(shooter->get_gameObject()))
        {
            const float size = shot.yawOffset < 0.0f ? -shot.yawOffset : shot.yawOffset;
            (shot.yawOffset < 0.0f ? left : right) += 1;
            outside += size < 3.99f || size > 6.01f;
        }
    }
    Trace("jitter: both signs %d, outside the range %d, shots %d", left > 0 && right > 0, outside, left + right);
}

TEST_F(RangedArenaTest, DrawnShotCountsReachTheirMaximumAndJitterTakesEitherSign)
{
    const ArenaRun run = Run(&Draws);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"counts drawn: 1 2 3", "jitter: both signs 1, outside the range 0, shots 60"};
    EXPECT_EQ(WithoutFrames(run), expected);
}

std::string TakeSounds(FakeServices& fakes)
{
    int count = 0;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        count += call == "event shot";
    fakes.m_Presentation.m_Calls.clear();
    return std::to_string(count);
}

// What a shot carries, the sound's spacing and a missing prefab.
void Shots(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->set_enabled(false);
    player->get_transform()->set_position(kRangedCentre + Vector3(0.0f, 0.0f, 30.0f));
    EnemyShootBehaviour* shooter = SpawnRanged<EnemyShootBehaviour>(
        "Carrier", kRangedCentre,
        [](EnemyShootBehaviour* s, EnemyCharacter* enemy)
        {
            s->multiShot = s->fan = true;
            s->shotCount = 2;
            enemy->set_BonusDamage(3);
            SoundEvent* shot = Nuvra::Vorpex::New<SoundEvent>();
            shot->path = Nuvra::Vorpex::NewString("shot");
            enemy->sounds->sound1 = shot;
        });
    arena.StepFrames(1);
    shooter->get_Owner()->ScalePace(0.5f);
    shooter->Begin();
    shooter->FireFromMuzzle();
    const std::string playerName = Utf8(player->get_gameObject()->get_name());
    for (const SeenShot& shot : TakeShots(shooter->get_gameObject()))
        Trace("shot by %s at %s: damage %d, speed factor %.2f", shot.owner.c_str(),
              shot.target == playerName ? "the player" : shot.target.c_str(), shot.damage,
              static_cast<double>(shot.speedFactor));
    Trace("sounds for a fan of 2: %s", TakeSounds(fakes).c_str());
    // Within the 0.1 s spacing the next volley is silent; past it, it sounds.
    arena.StepFrames(3);
    shooter->FireFromMuzzle();
    Trace("sounds 0.05 s later: %s", TakeSounds(fakes).c_str());
    arena.StepFrames(4);
    shooter->FireFromMuzzle();
    Trace("sounds 0.12 s later: %s", TakeSounds(fakes).c_str());
    TakeShots(shooter->get_gameObject());

    // A burst whose prefab is missing at the first shot: that shot is
    // skipped with an error, the later ones fire once it is back.
    // Back to the normal pace.
    shooter->get_Owner()->ScalePace(2.0f);
    shooter->fan = false;
    shooter->burst = true;
    shooter->shotCount = 3;
    shooter->burstInterval = 0.2f;
    GameObject* prefab = shooter->movement->projectilePrefab;
    shooter->movement->projectilePrefab = nullptr;
    shooter->FireFromMuzzle();
    shooter->movement->projectilePrefab = prefab;
    arena.StepFrames(30);
    Trace("burst after a missing prefab: %zu shots", TakeShots(shooter->get_gameObject()).size());
}

TEST_F(RangedArenaTest, EachShotCarriesOwnerTargetDamageAndSpeedAndOneSoundPlaysPerInterval)
{
    const ArenaRun run = Run(&Shots);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "shot by Carrier at the player: damage 5, speed factor 0.50",
        "shot by Carrier at the player: damage 5, speed factor 0.50",
        "sounds for a fan of 2: 1",
        "sounds 0.05 s later: 0",
        "sounds 0.12 s later: 1",
        "burst after a missing prefab: 2 shots",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
    const std::vector<std::string> log = LogWithoutEmptySounds(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("Carrier"), std::string::npos) << log[0];
}

// The answers of the update, the state and whether it runs, step by step.
void States(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    const auto show = [](EnemyShootBehaviour* s, const char* step, int32_t answer)
    { Trace("%s: answers %d, state %d, firing %d, running %d", step, answer, s->state, s->firing, s->get_Running()); };

    EnemyShootBehaviour* alone = SpawnRanged<EnemyShootBehaviour>("Alone", kRangedCentre);
    arena.StepFrames(1);
    alone->Begin();
    show(alone, "alone, begun", alone->UpdateBehaviour());
    alone->FireFromMuzzle();
    show(alone, "alone, fired", alone->UpdateBehaviour());
    alone->OnVolleyEnd();
    show(alone, "alone, volley ended", alone->state);

    for (const float cooldown : {0.5f, 0.0f})
    {
        EnemyShootBehaviour* paired = SpawnRanged<EnemyShootBehaviour>(
            "Paired", kRangedCentre + Vector3(4.0f, 0.0f, 0.0f),
            [cooldown](EnemyShootBehaviour* s, EnemyCharacter*)
            {
                s->companion = s->get_gameObject()->AddComponent<EnemyWanderBehaviour>();
                s->cooldownMin = DifficultyTables::CreateFloatEntries(cooldown);
            });
        arena.StepFrames(1);
        Trace("cooldown %.1f", static_cast<double>(cooldown));
        paired->Begin();
        show(paired, "begun", -1);
        Trace("companion running %d", paired->companion->get_Running());
        show(paired, "first update", paired->UpdateBehaviour());
        show(paired, "second update", paired->UpdateBehaviour());
        paired->OnVolleyEnd();
        // An ended behaviour is no longer updated by its owner.
        const auto update = [paired] { return paired->get_Running() ? paired->UpdateBehaviour() : -1; };
        show(paired, "volley ended", update());
        arena.StepFrames(36);
        show(paired, "0.6 s later", update());
        Trace("companion running %d", paired->companion->get_Running());
        paired->get_gameObject()->SetActive(false);
    }
}

TEST_F(RangedArenaTest, WithoutACompanionItIsBusyUntilTheVolleyEndsWithOneItRunsBetweenVolleys)
{
    const ArenaRun run = Run(&States);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "alone, begun: answers 2, state 0, firing 1, running 1",
        "alone, fired: answers 2, state 0, firing 1, running 1",
        "alone, volley ended: answers 3, state 3, firing 1, running 1",
        "cooldown 0.5",
        "begun: answers -1, state 0, firing 0, running 1",
        "companion running 1",
        "first update: answers 1, state 0, firing 1, running 1",
        "second update: answers 2, state 0, firing 1, running 1",
        "volley ended: answers 1, state 0, firing 0, running 1",
        "0.6 s later: answers 1, state 0, firing 1, running 1",
        "companion running 1",
        "cooldown 0.0",
        "begun: answers -1, state 0, firing 0, running 1",
        "companion running 1",
        "first update: answers 1, state 0, firing 1, running 1",
        "second update: answers 2, state 0, firing 1, running 1",
        "volley ended: answers -1, state 3, firing 1, running 0",
        "0.6 s later: answers -1, state 3, firing 1, running 0",
        "companion running 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
constexpr const char* kShooterGolden = NUVRA_GAME_TEST_SOURCE "/Enemies/Ranged/RangedShooterGolden.txt";

// The game's ranged shooter beside a standing player on a floor grid for
// ten seconds: it grows in, wanders on its companion and fires a fan of
// three whenever its cooldown (2 to 3 s on the default difficulty) has
// passed after the volley's end; its shell timer (0.6 s first, then 6 s)
// puts one single burst shell before the first fan and one between fans.
void ShooterWandersAndFires(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(9090);
    arena.StepFrames(1);
    // On the main scene's own floor round its centre, where the grid's nodes are walkable.
    const Vector3 centre(0.0f, 0.0f, -4.0f);
    PlayerCharacter* player = ArenaPlayer(centre + Vector3(0.0f, 0.0f, 6.0f));
    Waypath::WaypathCore* core = InactivePathCore({FloorGrid(centre)});
    core->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    GameObject* shooterObject = InstantiatePrefab("Prefabs/Enemies/RangedShooter", centre);
    auto* shooter = shooterObject->GetComponent<EnemyShootBehaviour>();
    arena.Expect(shooter != nullptr, "the ranged shooter has its shooting behaviour");
    if (shooter == nullptr)
        return;
    bool firing = false;
    int volleys = 0;
    // The shooter's attack clip ends each volley 20 frames after its shots,
    // as its "OnVolleyEnd" event would.
    int volleyEndFrame = -1;
    for (int frame = 1; frame <= 600; ++frame)
    {
        arena.StepFrames(1);
        if (frame == volleyEndFrame)
            shooter->OnVolleyEnd();
        if (shooter->firing && !firing)
            Trace("volley %d starts, shooter at %s, player at %s", ++volleys,
                  XZ(shooterObject->get_transform()->get_position()).c_str(),
                  XZ(player->get_transform()->get_position()).c_str());
        firing = shooter->firing;
        for (const SeenShot& shot : TakeShots(shooterObject))
        {
            // Each copy's tuning names its own muzzle, not the prefab's.
            const Vector3 muzzle = shooter->movement->muzzle->get_transform()->get_position();
            arena.Expect(shooter->movement->muzzle->get_transform()->get_parent() == shooterObject->get_transform() &&
                             (shot.position - muzzle).get_magnitude() < 1.0f,
                         "the shot leaves from the shooter's own muzzle");
            Trace("shot yaw offset %+.1f, damage %d", static_cast<double>(shot.yawOffset), shot.damage);
            volleyEndFrame = frame + 20;
        }
    }
}

TEST_F(RangedArenaTest, TheRangedShooterWandersAndFiresFansAtItsCooldown)
{
    const ArenaRun first = Run(&ShooterWandersAndFires);
    const ArenaRun second = Run(&ShooterWandersAndFires);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(first).empty()) << ::testing::PrintToString(ScenarioLog(first));
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kShooterGolden,
                     "# The game's ranged shooter beside a standing player for 600 frames: each\n"
                     "# volley's start with both positions, and each shot's yaw offset and damage.\n",
                     first.m_Trace);
}

// The shooter's second volley kind: when its shell timer comes round it
// fires one burst shell from its muzzle at the player; the shell falls
// short, bursts as it comes down to the ground and throws its ring of
// enemy-side child shots.
void ShooterLobsABurstShell(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(9090);
    arena.StepFrames(1);
    const Vector3 centre(0.0f, 0.0f, -4.0f);
    ArenaPlayer(centre + Vector3(0.0f, 0.0f, 6.0f));
    Waypath::WaypathCore* core = InactivePathCore({FloorGrid(centre)});
    core->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    GameObject* shooterObject = InstantiatePrefab("Prefabs/Enemies/RangedShooter", centre);
    // Its shell timer comes round once it has grown in, before the first
    // fan: nothing here ends a fan volley.
    auto* fan = shooterObject->GetComponent<EnemyShootBehaviour>();
    BurstProjectile* shell = nullptr;
    for (int frame = 0; frame < 300 && shell == nullptr; ++frame)
    {
        arena.StepFrames(1);
        System::ArrayOf<Projectile*>* shots = NuvraEngine::Object::FindObjectsOfType<Projectile>();
        for (int32_t at = 0; shots != nullptr && at < shots->GetLength(); ++at)
            if ((*shots)[at]->get_Owner() == shooterObject)
                if (auto* found = (*shots)[at]->get_gameObject()->GetComponent<BurstProjectile>())
                    shell = found;
    }
    arena.Expect(shell != nullptr, "the shooter fires a burst shell within 5 seconds");
    if (shell == nullptr)
        return;
    Trace("shell fired: side %d, children %d, from the muzzle %d", shell->side, shell->childCount,
          (shell->get_transform()->get_position() -
           fan->movement->muzzle->get_transform()->get_position())
                  .get_magnitude() < 1.0f);
    // The shell goes away once it has burst: its height is read each
    // frame until then.
    int flight = 0;
    float burstY = shell->get_transform()->get_position().y;
    while (!shell->burstDone && flight < 240)
    {
        arena.StepFrames(1);
        ++flight;
        if (NuvraEngine::Object::op_Implicit(shell))
            burstY = shell->get_transform()->get_position().y;
    }
    int children = 0, hostile = 0;
    System::ArrayOf<GameObject*>* all = NuvraEngine::Object::FindObjectsOfType<GameObject>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
    {
        GameObject* child = (*all)[at];
        if (!child->get_activeInHierarchy() ||
            Utf8(child->get_name()).rfind(BurstProjectile::kChildNamePrefix, 0) != 0)
            continue;
        ++children;
        Projectile* shot = child->GetComponent<Projectile>();
        hostile += NuvraEngine::Object::op_Implicit(shot) && shot->side == 1;
    }
    Trace("burst within 2 seconds %d, at the ground %d, children %d, enemy-side %d", flight < 120,
          burstY <= 0.15f && burstY > -0.05f, children, hostile);
}

TEST_F(RangedArenaTest, TheRangedShooterFiresABurstShellOnItsShellTimer)
{
    const ArenaRun run = Run(&ShooterLobsABurstShell);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "shell fired: side 1, children 8, from the muzzle 1",
        "burst within 2 seconds 1, at the ground 1, children 8, enemy-side 8",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
