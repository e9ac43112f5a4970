// The sweep against the game's own enemies: a strike finds them only
// through their hit volumes (their bodies' solid colliders lie outside the
// sweep's layers), strikes each once, and every kill shakes the game camera
// once; a strike that kills nothing adds no shake. A capsule a script adds
// to the part of a game enemy that draws it is found by sphere casts at
// once, fitted to what that part draws.

#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Player/ShotLaunchLog.h"

#include "Game/Core/GameNames.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Shots/SweepShot.h"
#include "Game/World/Camera/CamShake.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

class SweepKillTest : public GameContentArenaTest<SweepKillTest>
{
public:
    static constexpr const char* kBundleName = "sweep-kills";
};

// Away from the main scene's own objects.
const Vector3 kAt(60.0f, 0.0f, 60.0f);

// Kept in static data, where the collector sees it while the test runs.
ShakeProfile* s_Shake = nullptr;

SweepShot* MakeSweep(Vector3 at)
{
    GameObject* object = GameObject::New(NewString("Sweep"));
    object->get_transform()->set_position(at + Vector3(0.0f, 1.0f, 1.0f));
    auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(1.5f);
    sphere->set_enabled(false);
    SweepShot* sweep = object->AddComponent<SweepShot>();
    sweep->HitSpheres = Nuvra::Vorpex::NewArray<NuvraEngine::SphereCollider*>(1);
    (*sweep->HitSpheres)[0] = sphere;
    s_Shake = NuvraEngine::ScriptableObject::CreateInstance<ShakeProfile>();
    s_Shake->startAmplitude = s_Shake->endAmplitude = 0.2f;
    s_Shake->duration = 5.0f;
    sweep->KillShake = s_Shake;
    return sweep;
}

EnemyCharacter* Chaser(Vector3 at)
{
    GameObject* object = InstantiatePrefab("Prefabs/Enemies/MeleeChaser", at);
    EnemyCharacter* enemy = NuvraEngine::Obj<GameObject>(object) ? object->GetComponent<EnemyCharacter>() : nullptr;
    if (enemy != nullptr)
        enemy->isEnabled = true;
    return enemy;
}

// The camera's running shakes of the sweep's own kill profile (a dying
// enemy starts a shake of its own as well).
int32_t Shakes(GameCamera* camera)
{
    int32_t count = 0;
    for (int32_t at = 0; at < camera->get_Shakes()->GetCount(); ++at)
        count += (*camera->get_Shakes())[at]->_Script == s_Shake;
    return count;
}

void SweepKills(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* cameraObject = GameObject::Find(NewString(Names::kCameraObject));
    GameCamera* camera = cameraObject != nullptr ? cameraObject->GetComponent<GameCamera>() : nullptr;
    if (camera == nullptr)
    {
        Trace("no game camera");
        return;
    }
    EnsureShotPlayer();
    WeaponSet* stats = Nuvra::Vorpex::New<WeaponSet>();
    stats->Damage = 2.0f;
    PlayerShot::set_Stats(stats);
    SweepShot* sweep = MakeSweep(kAt);
    EnemyCharacter* near = Chaser(kAt + Vector3(-0.6f, 0.0f, 1.2f));
    EnemyCharacter* other = Chaser(kAt + Vector3(0.6f, 0.0f, 1.2f));
    EnemyCharacter* away = Chaser(kAt + Vector3(0.0f, 0.0f, 6.0f));
    if (near == nullptr || other == nullptr || away == nullptr)
    {
        Trace("no chaser");
        return;
    }
    arena.StepFrames(2);
    const float full = near->health->current;
    const float awayFull = away->health->current;
    int32_t shakes = Shakes(camera);
    sweep->Strike();
    Trace("weak strike: lost %.1f and %.1f, the far one %.1f, kills %d, shakes +%d", full - near->health->current,
          full - other->health->current, awayFull - away->health->current, sweep->Kills, Shakes(camera) - shakes);

    stats->Damage = 100.0f;
    shakes = Shakes(camera);
    sweep->Strike();
    Trace("strong strike: dead %d %d, far one dead %d, kills %d, shakes +%d", near->get_IsDead(), other->get_IsDead(),
          away->get_IsDead(), sweep->Kills, Shakes(camera) - shakes);
    shakes = Shakes(camera);
    sweep->Strike();
    Trace("on the dead: kills %d, shakes +%d", sweep->Kills, Shakes(camera) - shakes);
    PlayerShot::set_Stats(nullptr);
}

// The chaser's "Look" part draws the built-in capsule mesh (half extents
// 0.5, 1, 0.5) raised 0.9 and scaled 0.9 below the chaser's body: the capsule
// added to it fits radius 0.5 and height 2, which the scale makes 0.45 about
// the part's origin. The casts come from the player's side, level with it,
// and list what they pass by name and distance, the chaser's own solid
// capsule (radius 0.4 around 1 up) behind the added one.
void CastAtAnAddedCapsule(GameArena& arena)
{
    arena.StepFrames(1);
    const Vector3 at = kAt + Vector3(0.0f, 0.0f, 5.0f);
    GameObject* chaser = InstantiatePrefab("Prefabs/Enemies/MeleeChaser", at);
    NuvraEngine::Transform* look = NuvraEngine::Obj<GameObject>(chaser) ? ChildNamed(chaser, "Look") : nullptr;
    if (look == nullptr)
    {
        Trace("no chaser look");
        return;
    }
    auto* capsule = look->get_gameObject()->AddComponent<NuvraEngine::CapsuleCollider>();
    Trace("added: radius %.2f", capsule->get_radius());
    // Level with the part's origin at the chaser's current scale.
    auto cast = [&](const char* when) {
        const float scale = chaser->get_transform()->get_localScale().y;
        System::ArrayOf<NuvraEngine::RaycastHit>* hits = NuvraEngine::Physics::SphereCastAll(
            kAt + Vector3(0.0f, 0.9f * scale, 0.0f), 0.25f, Vector3(0.0f, 0.0f, 1.0f), 20.0f, ~0,
            NuvraEngine::QueryTriggerInteraction::IgnoreTriggers);
        std::vector<std::string> found;
        for (int32_t i = 0; i < hits->GetLength(); ++i)
        {
            const NuvraEngine::RaycastHit& hit = (*hits)[i];
            char line[96];
            std::snprintf(line, sizeof line, "%s%s %.3f", Utf8(hit.get_collider()->get_gameObject()->get_name()).c_str(),
                          hit.get_collider() == capsule ? " (added)" : "", hit.get_distance());
            found.push_back(line);
        }
        std::sort(found.begin(), found.end());
        std::string text;
        for (const std::string& one : found)
            text += (text.empty() ? "" : ", ") + one;
        Trace("%s, scale %.2f: %s", when, scale, text.c_str());
    };
    cast("at once");
    // The chaser's grow-in shrinks it on its first frame; the added capsule
    // shrinks with it.
    arena.StepFrames(1);
    cast("a frame on");
}

TEST_F(SweepKillTest, ACapsuleAddedToAGameEnemysDrawnPartIsFoundBySphereCasts)
{
    const ArenaRun run = Run(&CastAtAnAddedCapsule);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 added: radius 0.50",
        "1 at once, scale 1.00: Look (added) 4.300, Solid 4.350",
        "2 a frame on, scale 0.10: Look (added) 4.705, Solid 4.710",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(SweepKillTest, TheSweepFindsTheGameEnemiesByTheirHitVolumesAndShakesOncePerKill)
{
    const ArenaRun run = Run(&SweepKills);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 weak strike: lost 2.0 and 2.0, the far one 0.0, kills 0, shakes +0",
        "3 strong strike: dead 1 1, far one dead 0, kills 2, shakes +2",
        "3 on the dead: kills 2, shakes +0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
