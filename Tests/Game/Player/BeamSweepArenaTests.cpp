// The beam and the sweep in the running arena: the beam's ticks over a
// long frame, its layout against a wall (stopped by the centre ray, inside
// the wall at its front, lengthened by god mode), a target leaving it; the
// sweep striking an object found by two spheres once, skipping an enemy
// whose only collider there is solid, and shaking the camera per kill.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Player/ShotLaunchLog.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Enemies/Character/EnemyCharacterBase.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/Characters/Overcharge/OverchargeWeaponSet.h"
#include "Game/Progression/Shots/BeamShot.h"
#include "Game/Progression/Shots/SweepShot.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// A hit target that counts the hits it takes and can report itself dead.
class CountingBeamTarget : public EnemyCharacterBase
{
    VORPEX_CLASS(CountingBeamTarget, EnemyCharacterBase)
public:
    bool TakeHit(HitData hit) override
    {
        ++hits;
        damage += hit.damage;
        return true;
    }
    int hits = 0;
    float damage = 0.0f;
};
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::CountingBeamTarget, "Game", "ArenaCountingBeamTarget",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

OverchargeWeaponSet* BeamRecord(float interval, float length)
{
    auto* record = Nuvra::Vorpex::New<OverchargeWeaponSet>();
    record->stage1Value = interval;
    record->stage2Value = interval;
    record->stage1Power = length;
    record->stage2Power = length;
    record->TickDamage = 2.0f;
    record->TickDamageAlt = 3.0f;
    return record;
}

// A beam at the origin facing +z, its capsule of radius r on a child body.
BeamShot* MakeBeam(float r)
{
    GameObject* root = GameObject::New(NewString("Beam"));
    root->get_transform()->set_position(Vector3(0.0f, 1.0f, 0.0f));
    root->AddComponent<NuvraEngine::Rigidbody>()->set_isKinematic(true);
    GameObject* body = GameObject::New(NewString("Beam Body"));
    body->get_transform()->set_parent(root->get_transform());
    auto* capsule = body->AddComponent<NuvraEngine::CapsuleCollider>();
    capsule->set_radius(r);
    capsule->set_isTrigger(true);
    GameObject* tip = GameObject::New(NewString("Beam Tip"));
    tip->get_transform()->set_parent(root->get_transform());
    BeamShot* beam = root->AddComponent<BeamShot>();
    beam->BeamBody = body;
    beam->BeamTip = tip;
    beam->TipExtraLength = 0.4f;
    beam->Mode = 1;
    beam->Capsule = capsule;
    return beam;
}

GameObject* MakeBox(const char* name, const char* tag, int32_t layer, Vector3 at, Vector3 size, bool trigger)
{
    GameObject* box = GameObject::New(NewString(name));
    box->set_tag(NewString(tag));
    box->set_layer(layer);
    box->get_transform()->set_position(at);
    auto* collider = box->AddComponent<NuvraEngine::BoxCollider>();
    collider->set_size(size);
    collider->set_isTrigger(trigger);
    return box;
}

void BeamTicksAndLayout(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    CountingBeamTarget::VorpexClass();
    arena.StepFrames(1);
    EnsureShotPlayer();
    PlayerShot::get_Player()->timeFactor = 1.0f;
    PlayerShot::set_Stats(BeamRecord(0.1f, 10.0f));

    // Ticks: a listed target is struck once per interval, three times in a
    // frame of 0.35 s, with 0.05 s carried over.
    BeamShot* beam = MakeBeam(0.5f);
    GameObject* enemy = MakeBox("Enemy", ShotTagNames::kEnemyTag, 0, Vector3(30.0f, 1.0f, 0.0f),
                                Vector3(1.0f, 1.0f, 1.0f), true);
    auto* target = enemy->AddComponent<CountingBeamTarget>();
    beam->Activate(BeamRecord(0.1f, 10.0f));
    beam->EnemyContacts->Add(enemy->GetComponent<NuvraEngine::Collider>());
    arena.StepFramesOf(1, 0.35);
    Trace("a frame of 0.35 s at 0.1: %d ticks, damage %.1f", target->hits, target->damage);
    arena.StepFramesOf(1, 0.35);
    Trace("the next: %d ticks in all", target->hits);

    // The enemy leaves: no more strikes from the next tick on.
    beam->OnTriggerExit(enemy->GetComponent<NuvraEngine::Collider>());
    arena.StepFramesOf(2, 0.35);
    Trace("after it left: %d ticks in all, listed %d", target->hits, beam->EnemyContacts->GetCount());
    beam->Deactivate();

    // Layout: with r = 0.5 a wall 3 ahead stops the centre ray after 2.
    const int32_t wallLayer = GameUtil::get_Layer9();
    GameObject* wall = MakeBox("Wall", ShotTagNames::kObstacleTagB, wallLayer, Vector3(0.0f, 1.0f, 3.5f),
                               Vector3(6.0f, 4.0f, 1.0f), false);
    arena.StepFrames(1);
    beam->Layout();
    Trace("wall 3 ahead: length %.2f, body z-scale %.2f, tip z-scale %.2f", beam->Travelled,
          beam->BeamBody->get_transform()->get_localScale().z, beam->BeamTip->get_transform()->get_localScale().z);
    wall->get_transform()->set_position(Vector3(0.0f, 1.0f, 0.6f));
    arena.StepFrames(1);
    beam->Layout();
    Trace("front inside the wall: length %.2f", beam->Travelled);
    wall->SetActive(false);
    arena.StepFrames(1);
    beam->Layout();
    Trace("wall gone: length %.2f", beam->Travelled);
    DevConsole::get_Instance()->set_GodMode(true);
    beam->Activate(BeamRecord(0.1f, 10.0f));
    Trace("god mode: length %.2f, pierces %d, passes %d", beam->Travelled, beam->PiercesEnemies,
          beam->BeamPassesObstacles);
    DevConsole::get_Instance()->set_GodMode(false);
    beam->Deactivate();
    beam->Steer(Vector3(0.0f, 0.0f, 5.0f));
    Trace("steered: overridden %d", beam->SpeedOverridden);
}

TEST_F(CoreArenaTest, ABeamTicksPerIntervalStopsAtTheFirstWallAndForgetsAnEnemyThatLeftIt)
{
    const ArenaRun run = Run(&BeamTicksAndLayout);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The first resume is at the end of the activation frame.
        "2 a frame of 0.35 s at 0.1: 3 ticks, damage 6.0",
        // 0.05 carried + 0.35 = 0.40: three more and 0.10, not yet past.
        "3 the next: 6 ticks in all",
        "5 after it left: 6 ticks in all, listed 0",
        // 2r + 2 + 0.05; the body 0.1 shorter, the tip 0.4 longer.
        "6 wall 3 ahead: length 3.05, body z-scale 2.95, tip z-scale 3.45",
        "7 front inside the wall: length 0.90",
        // The arena's north wall is 9.5 ahead: the centre ray from 1 ahead
        // hits it after 8.5.
        "8 wall gone: length 9.55",
        "8 god mode: length 25.00, pierces 1, passes 1",
        "8 steered: overridden 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

SweepShot* MakeSweep()
{
    GameObject* object = GameObject::New(NewString("Sweep"));
    object->get_transform()->set_position(Vector3(0.0f, 1.0f, 0.0f));
    auto* first = object->AddComponent<NuvraEngine::SphereCollider>();
    first->set_radius(1.0f);
    first->set_enabled(false);
    auto* second = object->AddComponent<NuvraEngine::SphereCollider>();
    second->set_radius(1.0f);
    second->set_enabled(false);
    SweepShot* sweep = object->AddComponent<SweepShot>();
    sweep->HitSpheres = Nuvra::Vorpex::NewArray<NuvraEngine::SphereCollider*>(2);
    (*sweep->HitSpheres)[0] = first;
    (*sweep->HitSpheres)[1] = second;
    return sweep;
}

void SweepStrikes(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    CountingBeamTarget::VorpexClass();
    arena.StepFrames(1);
    EnsureShotPlayer();
    WeaponSet* stats = Nuvra::Vorpex::New<WeaponSet>();
    stats->Damage = 4.0f;
    PlayerShot::set_Stats(stats);
    SweepShot* sweep = MakeSweep();
    const int32_t enemyLayer = GameUtil::GetLayer(0);
    // In both spheres (they overlap at the origin): a trigger enemy.
    GameObject* enemy = MakeBox("Enemy", ShotTagNames::kEnemyTag, enemyLayer, Vector3(0.0f, 1.0f, 0.5f),
                                Vector3(1.0f, 1.0f, 1.0f), true);
    auto* struck = enemy->AddComponent<CountingBeamTarget>();
    // Only a solid collider in reach: never struck.
    GameObject* solid = MakeBox("Solid Enemy", ShotTagNames::kEnemyTag, enemyLayer, Vector3(0.5f, 1.0f, 0.0f),
                                Vector3(0.5f, 0.5f, 0.5f), false);
    auto* untouched = solid->AddComponent<CountingBeamTarget>();
    arena.StepFrames(1);
    sweep->Strike();
    Trace("one strike: trigger enemy %d hits (%.1f), solid one %d", struck->hits, struck->damage, untouched->hits);
    sweep->Strike();
    Trace("two strikes: %d hits", struck->hits);
}

TEST_F(CoreArenaTest, ASweepStrikesWhatTwoSpheresFindOnceAndSkipsAnEnemyWithOnlyASolidColliderInReach)
{
    const ArenaRun run = Run(&SweepStrikes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 one strike: trigger enemy 1 hits (4.0), solid one 0",
        "2 two strikes: 2 hits",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
