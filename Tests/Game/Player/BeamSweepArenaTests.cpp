// The beam and the sweep in the running arena: the beam's ticks over a
// long frame, its layout against a wall (stopped by the centre ray, inside
// the wall at its front, lengthened by god mode), a target leaving it; the
// sweep striking an object found by two spheres once, skipping an enemy
// whose only collider there is solid, and reaching further with the range
// bonus; each character's attack at the shooting range on a fixed seed.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Player/ShotLaunchLog.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Enemies/Character/EnemyCharacterBase.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/Characters/Leveling/LevelingWeaponSet.h"
#include "Game/Player/Characters/Volley/VolleyWeaponSet.h"
#include "Game/Player/Shots/PlayerShotPool.h"
#include "Game/World/Props/BreakableProp.h"
#include "Game/Player/Characters/Overcharge/OverchargeWeaponSet.h"
#include "Game/Progression/Shots/BeamShot.h"
#include "Game/Progression/Shots/SweepShot.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/RangeBonusUpgrade.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Math/Random.h"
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

// What a stand-in enemy of the shooting range holds: it logs each hit with the frame
// and its damage into the scenario's trace buffer.
class ArenaRangeTarget : public EnemyCharacterBase
{
    VORPEX_CLASS(ArenaRangeTarget, EnemyCharacterBase)
public:
    bool TakeHit(HitData hit) override;
};
std::string& RangeLog()
{
    static std::string log;
    return log;
}
int& RangeFrame()
{
    static int frame = 0;
    return frame;
}
bool ArenaRangeTarget::TakeHit(HitData hit)
{
    char line[96];
    std::snprintf(line, sizeof line, " %d:%s:%.2f", RangeFrame(),
                  Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str() + 12, hit.damage);
    RangeLog() += line;
    return true;
}
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::ArenaRangeTarget, "Game", "ArenaRangeTarget", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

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
    capsule->set_enabled(false);
    // The volume along the beam: scaled with the body to its length.
    auto* volume = body->AddComponent<NuvraEngine::BoxCollider>();
    volume->set_center(Vector3(0.0f, 0.0f, 0.5f));
    volume->set_size(Vector3(2.0f * r, 2.0f * r, 1.0f));
    volume->set_isTrigger(true);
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
    // A boost zone the beam leaves ends its boost.
    GameObject* zoneObject = MakeBox("Zone", ShotTagNames::kBoostTag, 0, Vector3(-30.0f, 1.0f, 0.0f),
                                     Vector3(1.0f, 1.0f, 1.0f), true);
    auto* zone = zoneObject->AddComponent<BoostZone>();
    zone->DamageFactor = 1.5f;
    beam->OnBoostContact(zoneObject->GetComponent<NuvraEngine::Collider>());
    const float boosted = beam->DamageFactor;
    beam->OnTriggerExit(zoneObject->GetComponent<NuvraEngine::Collider>());
    Trace("a zone: factor %.2f inside, %.2f once left, boosted %d", boosted, beam->DamageFactor, beam->Boosted);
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
        "5 a zone: factor 1.50 inside, 1.00 once left, boosted 0",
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

    // A range bonus of 1.5 moves the spheres and the effect along the
    // anchor's forward: a target 2.4 ahead is reached only with it.
    GameObject* far = MakeBox("Far Enemy", ShotTagNames::kEnemyTag, enemyLayer, Vector3(0.0f, 1.0f, 2.4f),
                              Vector3(0.5f, 0.5f, 0.5f), true);
    auto* reached = far->AddComponent<CountingBeamTarget>();
    GameObject* effect = GameObject::New(NewString("Sweep Effect"));
    effect->SetActive(false);
    sweep->SweepEffect = effect;
    sweep->EffectAnchor = sweep->get_transform();
    arena.StepFrames(1);
    NuvraEngine::GameObject* plain = sweep->Sweep();
    Trace("without the bonus: far target %d hits, effect at z %.1f", reached->hits,
          plain->get_transform()->get_position().z);
    auto* set = Nuvra::Vorpex::New<Kind4UpgradeCollection>();
    set->RangeBonus = Nuvra::Vorpex::New<RangeBonusUpgrade>();
    set->RangeBonus->set_State(3);
    set->RangeBonus->ValueA = set->RangeBonus->ValueB = set->RangeBonus->ValueC = set->RangeBonus->ValueD = 1.5f;
    PlayerShot::set_Upgrades(set);
    NuvraEngine::GameObject* moved = sweep->Sweep();
    Trace("with 1.5: far target %d hits, effect at z %.1f", reached->hits, moved->get_transform()->get_position().z);
    PlayerShot::set_Upgrades(nullptr);
}

TEST_F(CoreArenaTest, ASweepStrikesWhatTwoSpheresFindOnceAndSkipsAnEnemyWithOnlyASolidColliderInReach)
{
    const ArenaRun run = Run(&SweepStrikes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 one strike: trigger enemy 1 hits (4.0), solid one 0",
        "2 two strikes: 2 hits",
        "3 without the bonus: far target 0 hits, effect at z 0.0",
        "3 with 1.5: far target 1 hits, effect at z 1.5",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The shooting range far from the arena's own walls: the firing point is
// its origin, facing +z.
const Vector3 kRangeAt(40.0f, 0.0f, 40.0f);

void RangeReady(PlayerShot* shot)
{
    GameObject* object = shot->get_gameObject();
    shot->Body = object->AddComponent<NuvraEngine::Rigidbody>();
    shot->Body->set_useGravity(false);
    shot->Capsule = object->AddComponent<NuvraEngine::CapsuleCollider>();
    shot->Capsule->set_radius(0.2f);
    shot->BaseColliderRadius = 0.2f;
    shot->BoostedColliderRadius = 0.4f;
}

// Five seconds of one character's attack at the range on a fixed seed: the
// spawns, every hit with its frame and damage, the frames shots despawned
// on, the crate's end and the shots still listed.
std::string RangeRun(GameArena& arena, int character)
{
    RangeLog().clear();
    NuvraEngine::Random::set_seed(208);
    auto* range = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
        NuvraEngine::Resources::Load<GameObject>(NewString("Range/ShootingRange")), kRangeAt,
        NuvraEngine::Quaternion::get_identity()));
    BreakableProp* crate = range->GetComponentInChildren<BreakableProp>();
    for (int32_t child = 0; child < range->get_transform()->get_childCount(); ++child)
    {
        GameObject* part = range->get_transform()->GetChild(child)->get_gameObject();
        if (Nuvra::Vorpex::StringToUtf8(part->get_tag()) == ShotTagNames::kEnemyTag)
            part->AddComponent<ArenaRangeTarget>();
    }
    const Vector3 muzzle = kRangeAt + Vector3(0.0f, 1.0f, 0.0f);
    const NuvraEngine::Quaternion facing = NuvraEngine::Quaternion::get_identity();
    PlayerShotPool* pool = PlayerShotPool::get_Instance();
    BeamShot* beam = nullptr;
    SweepShot* sweep = nullptr;
    WeaponSet* stats = nullptr;
    if (character == 0)
    {
        auto* set = Nuvra::Vorpex::New<VolleyWeaponSet>();
        set->shotCount = 3;
        set->spreadWidth = 1.0f;
        set->arcAngle = 60.0f;
        set->muzzles = Nuvra::Vorpex::New<System::Collections::Generic::List<GameObject*>>();
        stats = set;
    }
    else if (character == 3)
    {
        auto* set = Nuvra::Vorpex::New<LevelingWeaponSet>();
        set->RangeSpread = 0.25f;
        stats = set;
    }
    else if (character == 1)
        stats = BeamRecord(0.2f, 16.0f);
    else
        stats = Nuvra::Vorpex::New<WeaponSet>();
    stats->Range = 12.0f;
    stats->Speed = 15.0f;
    stats->Damage = 3.0f;
    stats->DamageMultiplier = 1.0f;
    PlayerShot::set_Stats(stats);
    if (character == 1)
    {
        // The second mode pierces: the beam reaches the far wall through
        // both stand-ins.
        beam = MakeBeam(0.3f);
        beam->Mode = 2;
        beam->get_transform()->set_position(muzzle);

        beam->Activate(static_cast<OverchargeWeaponSet*>(stats));
    }
    if (character == 2)
    {
        sweep = MakeSweep();
        sweep->get_transform()->set_position(muzzle + Vector3(0.0f, 0.0f, 5.0f));
    }
    // The pool's test shots are bare: here each flies by a body of its own,
    // its capsule swelling to 0.4 (not the default, wider than the lanes)
    // while boosted.
    for (int32_t child = 0; child < pool->get_transform()->get_childCount(); ++child)
        if (auto* shot = pool->get_transform()->GetChild(child)->GetComponent<PlayerShot>();
            shot != nullptr && !NuvraEngine::Object::op_Implicit(shot->Body))
            RangeReady(shot);
    int spawned = 0;
    std::string despawns;
    size_t listed = ShotMark();
    for (int frame = 1; frame <= 300; ++frame)
    {
        RangeFrame() = frame;
        if (frame % 30 == 1)
        {
            if (character == 0)
                pool->ShootVolley(static_cast<VolleyWeaponSet*>(stats), muzzle, facing);
            else if (character == 3)
                frame % 60 == 1 ? pool->ShootCharged(muzzle, facing) : pool->ShootSpread(stats, muzzle, facing);
            else if (character == 2)
                sweep->Strike();
            if (character == 0 || character == 3)
                spawned += static_cast<int>(ShotMark() - listed);
            for (size_t at = listed; at < ShotMark(); ++at)
                if (auto* shot = dynamic_cast<PlayerShot*>((*EntityRegistry::get_Instance()->get_Projectiles())[at]);
                    shot != nullptr && !NuvraEngine::Object::op_Implicit(shot->Body))
                {
                    RangeReady(shot);
                    shot->ApplyPhysicsMode();
                }
            listed = ShotMark();
        }
        arena.StepFramesOf(1, 1.0 / 60.0);
        if (ShotMark() < listed)
            despawns += " " + std::to_string(frame) + "x" + std::to_string(listed - ShotMark());
        listed = ShotMark();
    }
    if (beam != nullptr)
    {
        Trace("beam: %d enemies listed at the end", beam->EnemyContacts->GetCount());
        beam->Deactivate();
    }
    const size_t listedAtEnd = ShotMark();
    // The shots still flying land before the next run starts.
    RangeFrame() = -1;
    for (int frame = 0; frame < 120 && ShotMark() > 0; ++frame)
        arena.StepFrames(1);
    char line[160];
    std::snprintf(line, sizeof line, "spawned %d, crate %s, listed at the end %zu", spawned,
                  NuvraEngine::Object::op_Implicit(crate) && crate->health > 0.0f ? "standing" : "broken", listedAtEnd);
    std::string trace = std::string(line) + "|hits" + RangeLog() + "|despawns" + despawns;
    range->SetActive(false);
    NuvraEngine::Object::Destroy(range);
    arena.StepFrames(1);
    return trace;
}

void ShootingRange(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    CountingBeamTarget::VorpexClass();
    ArenaRangeTarget::VorpexClass();
    arena.StepFrames(1);
    EnsureShotPlayer();
    PlayerShot::get_Player()->timeFactor = 1.0f;
    for (int character = 0; character < 4; ++character)
    {
        const std::string first = RangeRun(arena, character);
        size_t from = 0;
        for (size_t bar = first.find('|'); from != std::string::npos;
             from = bar == std::string::npos ? bar : bar + 1, bar = first.find('|', from))
            Trace("character %d %s", character, first.substr(from, bar == std::string::npos ? bar : bar - from).c_str());
    }
}

TEST_F(CoreArenaTest, EachCharacterFiringAtTheShootingRangeForFiveSecondsOnAFixedSeedGivesTheSameTrace)
{
    const ArenaRun run = Run(&ShootingRange);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The volley's boosted shots (3 x 1.5) end on stand-in A or fly past it
    // to the pillar and the wall; the beam strikes A every 0.2 s through
    // the second mode's pierce, B being outside its width; the sweep
    // strikes A once a strike; the stream's drawn ranges and the charged
    // shot's boost show in the leveling character's hits.
    const std::vector<std::string> expected = {
        "319 character 0 spawned 30, crate standing, listed at the end 1",
        "319 character 0 hits 20:A:4.50 22:A:4.50 22:A:4.50 50:A:4.50 52:A:4.50 52:A:4.50 80:A:4.50"
        " 82:A:4.50 82:A:4.50 110:A:4.50 111:A:4.50 111:A:4.50 140:A:4.50 141:A:4.50 141:A:4.50 170:A:4.50"
        " 171:A:4.50 171:A:4.50 201:A:4.50 201:A:4.50 231:A:4.50 231:A:4.50 260:A:4.50 261:A:4.50 290:A:4.50"
        " 291:A:4.50",
        "319 character 0 despawns 20x1 22x2 50x1 52x2 80x1 82x2 110x1 111x2 140x1 141x2 170x1 171x2 201x2"
        " 231x2 239x1 260x1 261x1 269x1 290x1 291x1 299x1",
        "619 beam: 1 enemies listed at the end",
        "620 character 1 spawned 0, crate standing, listed at the end 0",
        "620 character 1 hits 13:A:3.00 25:A:3.00 37:A:3.00 49:A:3.00 61:A:3.00 73:A:3.00 85:A:3.00"
        " 97:A:3.00 109:A:3.00 121:A:3.00 133:A:3.00 145:A:3.00 157:A:3.00 169:A:3.00 181:A:3.00 193:A:3.00"
        " 205:A:3.00 217:A:3.00 229:A:3.00 241:A:3.00 253:A:3.00 265:A:3.00 277:A:3.00 289:A:3.00",
        "620 character 1 despawns",
        "921 character 2 spawned 0, crate standing, listed at the end 0",
        "921 character 2 hits 1:A:3.00 31:A:3.00 61:A:3.00 91:A:3.00 121:A:3.00 151:A:3.00 181:A:3.00"
        " 211:A:3.00 241:A:3.00 271:A:3.00",
        "921 character 2 despawns",
        "1222 character 3 spawned 10, crate standing, listed at the end 0",
        "1222 character 3 hits 24:A:3.00 51:A:4.50 84:A:3.00 111:A:4.50 144:A:3.00 171:A:4.50 204:A:3.00"
        " 231:A:4.50 264:A:3.00 291:A:4.50",
        "1222 character 3 despawns 48x1 51x1 108x1 111x1 168x1 171x1 228x1 231x1 288x1 291x1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
