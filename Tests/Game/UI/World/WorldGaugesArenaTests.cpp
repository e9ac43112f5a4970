// The enemies' bars and the player's bomb in the running arena, on the test
// content's grunt and its balance settings: three grunts at 90 %, 50 % and
// 10 % health at three heights, their bars turned to the camera rig, a
// frame of them rendered, then a burning bomb thrown among them.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyPrefabs.h"
#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/HitData.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/GaugeBar.h"
#include "Game/UI/World/LingeringCloud.h"
#include "Game/UI/World/PlayerBomb.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

// Adds nothing to CoreArenaTest; the separate name gives these checks a suite of their own in the
// test report.
class WorldGaugesArenaTest : public CoreArenaTest
{
};

// Joined from string literals at compile time, so NUVRA_GAME_TEST_SOURCE has to be a quoted
// literal and not a variable.
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/UI/World/WorldGaugesArena.txt";
// Six up and six back are equal, so a camera placed at this offset and aimed at its base point
// looks down at 45 degrees.
const Vector3 kRigOffset(0.0f, 6.0f, -6.0f);

// Filled by the spawn loop in BarsAndBomb and read by each later loop there without a null check.
// That is why the scenario returns as soon as one grunt fails to load.
EnemyCharacter* s_Grunts[3];

// Formats a rotation coarsely enough that small float differences don't change the golden trace.
// An angle of 359.7 rounds to 360 and prints 0; -90 has remainder -90, becomes 270 after adding
// 360, and prints 270.
std::string Euler(NuvraEngine::Transform* transform)
{
    const Vector3 e = transform->get_rotation().get_eulerAngles();
    // Whole degrees in 0..359, so -0 and 360 read as 0.
    const auto degrees = [](float angle) { return static_cast<int>(((std::lround(angle) % 360) + 360) % 360); };
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", degrees(e.x), degrees(e.y), degrees(e.z));
    return text;
}

// Describes an enemy's bar by the x scale of its inner bar object, which serves as the fill: a
// scale of 0.5 prints "fill 0.50". The engine's own liveness test is used because a destroyed
// object can leave a pointer that isn't null, and the function is also called for grunts the bomb
// may have killed.
std::string BarOf(EnemyCharacter* enemy)
{
    GaugeBar* bar = enemy->health->bar;
    if (!Object::op_Implicit(bar))
        return "no bar";
    char text[96];
    std::snprintf(text, sizeof text, "fill %.2f band %d", static_cast<double>(bar->bar->get_transform()->get_localScale().x),
                  bar->band);
    return text;
}

// Defines the two statistics that are read at the end of the scenario. Both definitions are in the
// list before Load runs, and this has to happen before the bomb goes off. The tracker pointer
// isn't returned, since Stat reads through a static method.
void Tracker()
{
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    for (const char* id : {PlayerBomb::kKillStatistic, PlayerBomb::kExplosionKillsStatistic})
        tracker->definitions->Add(Definition(id, kRun));
    tracker->Load();
    tracker->ResetCategory(1);
}

int32_t Stat(const char* id) { return ProgressTracker::ReadStatValue(NewString(id), 1, -1); }

// A bomb object with its two shown parts, as the prefab carries them.
PlayerBomb* Bomb(Vector3 at)
{
    GameObject* object = GameObject::New(NewString("Bomb"));
    object->get_transform()->set_position(at);
    PlayerBomb* bomb = object->AddComponent<PlayerBomb>();
    // Walks over the addresses of the two fields, not their values, so that the assignment in the
    // loop fills the bomb's own fields. Comparing the address with that of fireObject picks the
    // name. Both parts become children of the bomb and so belong to its hierarchy.
    for (GameObject** part : {&bomb->explosionObject, &bomb->fireObject})
    {
        *part = GameObject::New(NewString(part == &bomb->fireObject ? "Fire" : "Explosion"));
        (*part)->get_transform()->set_parent(object->get_transform());
    }
    return bomb;
}

// The scenario that runs inside the arena. Its phases build on each other: the hits that set up
// the three fill levels also decide who survives the bomb, so a change to the fractions or to the
// bomb's damage changes the second half of the trace. It reports through Trace, and the test
// compares those lines with the golden list afterwards.
void BarsAndBomb(GameArena& arena)
{
    // Declared first, so it exists before the core is made and is destroyed after every other
    // local of the scenario.
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    // Needs the flow controller that MakeCore was asked for in the line above, so the two can't be
    // swapped.
    GameFlowController::get_Instance()->set_Difficulty(1);
    Tracker();
    // Comes before the first grunt is spawned; BalanceSettings::get_Instance() is dereferenced
    // further down for the small life bar.
    Object::Instantiate(NuvraEngine::Resources::Load<GameObject>(NewString("Enemies/Balance")));

    // The rig looks down on the arena from its base offset.
    NuvraEngine::Camera* view = NuvraEngine::Camera::get_main();
    GameObject* cameraObject = view->get_gameObject();
    GameCamera* rig = cameraObject->AddComponent<GameCamera>();
    // The component stays on the camera for its offset only. The camera's pose is set by hand
    // below and shouldn't depend on the rig's own updates.
    rig->set_enabled(false);
    rig->set_Offset(kRigOffset);
    // Aimed at the bars' height (2.4 over the grunts' bodies).
    const Vector3 aim(0.0f, 2.0f, 0.0f);
    // Puts the camera at (0, 8, -6), from where the aim point lies 6 down and 6 ahead.
    cameraObject->get_transform()->set_position(aim + kRigOffset);
    cameraObject->get_transform()->LookAt(aim, Vector3(0.0f, 1.0f, 0.0f));

    const float fractions[3] = {0.9f, 0.5f, 0.1f};
    for (int at = 0; at < 3; ++at)
    {
        s_Grunts[at] = SpawnEnemyPrefab("Grunt");
        arena.Expect(s_Grunts[at] != nullptr, "the grunt prefab loads");
        if (s_Grunts[at] == nullptr)
            return;
        s_Grunts[at]->movement->contactDamage = false;
        // Gives (-2, 0, 0), (0, 0.5, 0) and (2, 1, 0), so the bars are seen from the same camera
        // at three different heights and sides.
        s_Grunts[at]->get_transform()->set_position(Vector3(-2.0f + 2.0f * at, 0.5f * at, 0.0f));
        s_Grunts[at]->get_gameObject()->set_name(NewString(("Grunt " + std::to_string(at + 1)).c_str()));
    }
    // The scenario never creates the grunts' bars itself, yet the next loop dereferences them, so
    // the spawned prefabs get two frames to start first.
    arena.StepFrames(2);
    for (int at = 0; at < 3; ++at)
    {
        EnemyCharacter* grunt = s_Grunts[at];
        // The test grunt's bar sits in its capsule's top: lifted clear of
        // it for the frame.
        NuvraEngine::Transform* hung = grunt->health->bar->get_transform();
        hung->set_position(hung->get_position() + Vector3(0.0f, 1.2f, 0.0f));
        // Worked out from the prefab's own maximum, so the fractions hold whatever that is. With a
        // maximum of 200 the hits would be 20, 100 and 180 and leave 180, 100 and 20.
        const float damage = grunt->maxHealth * (1.0f - fractions[at]);
        grunt->TakeHit(HitData::Make(false, false, false, false, nullptr, NewString("Test"), false, damage,
                                     grunt->get_transform()->get_position()));
    }
    // A bar that keeps its own orientation, turned its own way.
    auto* fixedBar = static_cast<GameObject*>(Object::Instantiate(BalanceSettings::get_Instance()->LifeBarSmall));
    // Set before any frame is stepped with this bar. The inner bar is the part that gets turned
    // because its rotation is what the trace prints: a kept orientation reads (0, 30, 0).
    fixedBar->GetComponent<GaugeBar>()->fixedOrientation = true;
    fixedBar->GetComponent<GaugeBar>()->bar->get_transform()->set_rotation(
        NuvraEngine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
    arena.StepFrames(2);

    // The rotation is read without the liveness test that BarOf makes, so this loop has to stay
    // ahead of the bomb, while all three bars exist.
    for (EnemyCharacter* grunt : s_Grunts)
        Trace("%s: health %.0f of %.0f, %s, bar turned %s", Utf8(grunt->get_gameObject()->get_name()).c_str(),
              static_cast<double>(grunt->health->current), static_cast<double>(grunt->maxHealth), BarOf(grunt).c_str(),
              Euler(grunt->health->bar->bar->get_transform()).c_str());
    Trace("fixed bar %s", Euler(fixedBar->GetComponent<GaugeBar>()->bar->get_transform()).c_str());
    // The counterpart of the loop above: the bars are meant to turn without turning the grunts
    // that carry them.
    for (EnemyCharacter* grunt : s_Grunts)
        Trace("%s body stays %s", Utf8(grunt->get_gameObject()->get_name()).c_str(),
              Euler(grunt->get_transform()).c_str());

    // The first call's variant decides: the strong marker, then kept.
    GaugeBar* first = s_Grunts[0]->health->bar;
    first->SetMarkerShown(true, true);
    // Remembers the object from the first call, so the trace can tell a marker that was kept from
    // one that was replaced by the later calls with other arguments.
    GameObject* made = first->marker;
    first->SetMarkerShown(false, false);
    first->SetMarkerShown(false, true);
    Trace("marker %s, same object %d, parent %s, shown %d", Utf8(made->get_name()).c_str(), made == first->marker,
          Utf8(made->get_transform()->get_parent()->get_gameObject()->get_name()).c_str(), made->get_activeSelf());

    // Taken before the bomb changes the fills. The test itself compares the trace and not this
    // picture.
    arena.CaptureFrame(std::string(NUVRA_GAME_TEST_ROOT) + "/WorldGaugesThreeBars.png");

    // The bomb: half the grunt's health, with fire, no fuse bonus.
    PlayerBomb* bomb = Bomb(Vector3(0.0f, 0.0f, 0.0f));
    // Half the maximum splits the group: 90 % drops to 40 %, 50 % to nothing, and 10 % is
    // overshot, which gives two kills and one survivor to burn. The cast cuts off fractions, so a
    // maximum of 25 would deal 12 against 12.5 left, and the middle grunt would live.
    bomb->Setup(static_cast<int32_t>(s_Grunts[0]->maxHealth * 0.5f), 4.0f, false, false, false, nullptr);
    bomb->AddFire(3.0f, nullptr, 0);
    Trace("bomb fuse %.2f", static_cast<double>(bomb->fuseTime));
    arena.StepFrames(1);
    Trace("bomb exploded %d, explosion shown %d, fire shown %d, damage total %d", bomb->exploded,
          bomb->explosionObject->get_activeSelf(), bomb->fireObject->get_activeSelf(), bomb->damageTotal);
    // Reads names and health from grunts that may be dead, so it follows the explosion directly
    // and doesn't wait for the 80 frames below.
    for (EnemyCharacter* grunt : s_Grunts)
        Trace("%s: health %.0f, dead %d, burning %d, %s", Utf8(grunt->get_gameObject()->get_name()).c_str(),
              static_cast<double>(grunt->health->current), grunt->get_IsDead(),
              grunt->FindTimedEffect(NewString(PlayerBomb::kBurnEffect)) != nullptr, BarOf(grunt).c_str());
    Trace("kills %d, explosion kills %d", Stat(PlayerBomb::kKillStatistic),
          Stat(PlayerBomb::kExplosionKillsStatistic));
    arena.StepFrames(80);
    // The raw pointer is only handed to the engine's liveness test here; after those frames its
    // fields are no longer read.
    Trace("bomb gone %d", !Object::op_Implicit(bomb));
    arena.CaptureFrame(std::string(NUVRA_GAME_TEST_ROOT) + "/WorldGaugesAfterBomb.png");
}

TEST_F(WorldGaugesArenaTest, ThreeBarsFaceTheRigAndABurningBombKillsTwoAndSetsTheSurvivorOnFire)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &BarsAndBomb, 320, 240, &RegisterArenaScripts);
    // Stops the test at once, with the log printed, because the trace of a run that ended badly
    // would only add misleading differences.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    ExpectGoldenList(kGoldenPath,
                     "# The world gauges' arena trace (\"<frame> <line>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see WorldGaugesArenaTests.cpp.\n",
                     run.m_Trace);
}
} // namespace
} // namespace Game::Testing
