// Projectile tuning and flight in the running arena, on the flow
// controller's difficulty and the arena's fixed step: which per-difficulty
// entry a record answers, what a store appends, clones that share nothing
// and records never built; shots flying through an enemy's two colliders,
// a homing turn that ramps up from nothing, enemy fire on a player-tagged
// object, the silent impact, the unset lifetime, a deflected pooled shot
// re-armed and its trail held back, and a shot switched off and on.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/ShotFixtures.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/ProjectileBasicData.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Pool/PoolEntry.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Projectiles/ProjectileReflector.h"
#include "Tests/Game/World/Projectiles/ReflectingPlayer.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Game::Testing
{
// An enemy-like receiver that is no enemy character: it takes hits through
// the base entry only, and counts them.
class BaseHitReceiver : public EnemyCharacterBase
{
    // The class answers class tests as its base and not as EnemyCharacter, which is what
    // OtherReceiver checks. An object of it can be added to a scene only once its class is known
    // to the runtime, see RegisterReceiverScripts.
    VORPEX_CLASS(BaseHitReceiver, EnemyCharacterBase)
public:
    bool TakeHit(HitData hit) override
    {
        ++hits;
        lastDamage = hit.damage;
        return true;
    }
    // Neither field has an initializer here, so the expected count of 1 after one hit rests on a
    // new component starting out zeroed.
    int32_t hits;
    float lastDamage;
};
} // namespace Game::Testing

// The registration stands outside the Game::Testing namespaces and so spells the class out in
// full. The managed name differs from the C++ one: scripts would see ArenaBaseHitReceiver.
VORPEX_BEGIN_CLASS(Game::Testing::BaseHitReceiver, "Game", "ArenaBaseHitReceiver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

// Adds nothing to the arena fixture; it gives these tests a suite name of their own.
class ProjectileFlightArenaTests : public CoreArenaTest
{
};

// Answers false for a destroyed object as well as for null. A plain pointer test would not do:
// Pierce and Ends keep pointers to shots that are destroyed while the frames run.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// "difficulty:value" per entry, in list order.
template <class List>
std::string Entries(List* list)
{
    std::string text;
    for (int32_t at = 0; at < list->GetCount(); ++at)
    {
        // 32 characters are enough: a space, up to 11 for the difficulty, the colon, up to 13 for
        // %g and the closing null make 27.
        char entry[32];
        // The cast to double lets the one template print both the float and the int lists, and %g
        // leaves whole numbers bare, so a speed of 4 on difficulty 0 reads "0:4".
        std::snprintf(entry, sizeof entry, "%s%d:%g", at > 0 ? " " : "", (*list)[at]->difficulty,
                      static_cast<double>((*list)[at]->value));
        text += entry;
    }
    return text;
}

// Reads and writes of a record go by the flow controller's current difficulty, so each step here
// sets the difficulty first and then touches the record. One frame is stepped and no more, hence
// the 1 in front of each expected line.
void Tuning(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(1);
    GameFlowController* flow = GameFlowController::get_Instance();

    ProjectileBasicData record(3, true, false, true, false, true, 7.0f, 0.0f);
    // The write below must land on difficulty 2 alone. The loop then shows the built speed 7 still
    // standing on 0 and 1, and 9 on 2, while damage stays 3 throughout.
    flow->set_Difficulty(2);
    record.SetSpeed(9.0f);
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty)
    {
        flow->set_Difficulty(difficulty);
        Trace("built 7 and 3, speed 9 set on 2; difficulty %d: speed %g, damage %d", difficulty,
              static_cast<double>(record.GetSpeed()), record.GetDamage());
    }

    // Lists with no entry for the current difficulty.
    ProjectileBasicData sparse;
    // A default-made record has no lists, so both are made by hand. Leaving them out would raise,
    // as the never-built record at the end shows.
    sparse.speedByDifficulty = New<DifficultyFloatList>();
    sparse.damageByDifficulty = New<DifficultyIntList>();
    DifficultyFloatEntry* easy = New<DifficultyFloatEntry>();
    easy->difficulty = 0;
    easy->value = 4.0f;
    sparse.speedByDifficulty->Add(easy);
    // The only speed entry is for difficulty 0 and the damage list is empty, so on 1 both reads
    // find nothing. They answer the fallbacks, speed 2 and damage 1, and not the entry of another
    // difficulty.
    flow->set_Difficulty(1);
    Trace("no entry: speed %.1f, damage %d", static_cast<double>(sparse.GetSpeed()), sparse.GetDamage());
    // The first store on difficulty 1 appends an entry and the second must overwrite it. The
    // speeds therefore end as "0:4 1:8"; a store that appended each time would leave "0:4 1:5
    // 1:8".
    sparse.SetSpeed(5.0f);
    sparse.SetIntForCurrentDifficulty(6);
    sparse.SetSpeed(8.0f);
    sparse.SetIntForCurrentDifficulty(2);
    Trace("set twice: speeds %s; damages %s; speed %g, damage %d", Entries(sparse.speedByDifficulty).c_str(),
          Entries(sparse.damageByDifficulty).c_str(), static_cast<double>(sparse.GetSpeed()), sparse.GetDamage());

    // A clone and its source change apart, both ways.
    ProjectileBasicData source(3, false, true, false, true, false, 7.0f, 1.5f);
    // The clone is taken before either side changes. Source then goes to 11 and 12 and the copy's
    // speed to 13, while the copy's damage is left alone: its 3 proves that the source's 12 did
    // not reach it through a shared list.
    ProjectileBasicData copy = source.Clone();
    source.SetSpeed(11.0f);
    source.SetIntForCurrentDifficulty(12);
    copy.SetSpeed(13.0f);
    // The source's flags alternate, so a clone that mixed up two neighbouring flags would not
    // print 01010. The lifetime of 1.5 shows that the plain fields come across too.
    Trace("clone: source %g/%d, copy %g/%d, copy flags %d%d%d%d%d lifetime %.1f", static_cast<double>(source.GetSpeed()),
          source.GetDamage(), static_cast<double>(copy.GetSpeed()), copy.GetDamage(), copy.heavy, copy.bigShake,
          copy.knockback, copy.guardBreak, copy.areaHit, static_cast<double>(copy.lifetime));
    ProjectileBasicData half;
    // Only the damage list exists. Cloning must leave the missing speed list null rather than
    // raise or invent one, and still make a separate damage list.
    half.damageByDifficulty = New<DifficultyIntList>();
    const ProjectileBasicData halfCopy = half.Clone();
    Trace("clone of a half-built record: speeds null %d, damages new %d", halfCopy.speedByDifficulty == nullptr,
          halfCopy.damageByDifficulty != nullptr && halfCopy.damageByDifficulty != half.damageByDifficulty);

    // A record never built is the caller's fault: the checked lists raise.
    ProjectileBasicData unbuilt;
    // Each call gets its own Raised, so one that stopped raising would show by itself in the line
    // and not hide the calls after it.
    Trace("never built: get speed %s, get damage %s, set speed %s, set damage %s",
          Raised([&] { unbuilt.GetSpeed(); }).c_str(), Raised([&] { unbuilt.GetDamage(); }).c_str(),
          Raised([&] { unbuilt.SetSpeed(1.0f); }).c_str(),
          Raised([&] { unbuilt.SetIntForCurrentDifficulty(1); }).c_str());
}

TEST_F(ProjectileFlightArenaTests, TuningAnswersTheCurrentDifficultyAppendsMissingEntriesAndClonesShareNothing)
{
    const ArenaRun run = Run(&Tuning);
    // The exit code is checked first and ends the test on failure, printing the run's log; a
    // scenario that broke off would otherwise show up only as a puzzling difference between
    // traces.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 built 7 and 3, speed 9 set on 2; difficulty 0: speed 7, damage 3",
        "1 built 7 and 3, speed 9 set on 2; difficulty 1: speed 7, damage 3",
        "1 built 7 and 3, speed 9 set on 2; difficulty 2: speed 9, damage 3",
        "1 no entry: speed 2.0, damage 1",
        "1 set twice: speeds 0:4 1:8; damages 1:2; speed 8, damage 2",
        "1 clone: source 11/12, copy 13/3, copy flags 01010 lifetime 1.5",
        "1 clone of a half-built record: speeds null 1, damages new 1",
        "1 never built: get speed System.NullReferenceException, get damage System.NullReferenceException, "
        "set speed System.NullReferenceException, set damage System.NullReferenceException",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

NuvraEngine::SphereCollider* EnemySphere(GameObject* object, float radius)
{
    object->set_tag(NewString("Enemy"));
    auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(radius);
    // A trigger reports the touch without blocking the shot, which the piercing flight needs to
    // get on to the second sphere.
    sphere->set_isTrigger(true);
    return sphere;
}

// An enemy with two tagged trigger spheres 1.5 apart along z: its own and
// a child's.
EnemyCharacter* TwoColliderEnemy(const char* name, Vector3 at)
{
    GameObject* object = GameObject::New(NewString(name));
    // The object is put together while inactive and switched on only after its colliders, settings
    // root, body transform and radius are in place, so activation finds a complete enemy.
    object->SetActive(false);
    object->get_transform()->set_position(at);
    EnemySphere(object, 0.4f);
    GameObject* limb = GameObject::New(NewString("Limb"));
    limb->get_transform()->set_parent(object->get_transform());
    // The position is set after the parent and in world space, so the limb stands 1.5 behind the
    // body along z wherever the enemy is placed.
    limb->get_transform()->set_position(at + Vector3(0, 0, 1.5f));
    EnemySphere(limb, 0.4f);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = 0.4f;
    object->SetActive(true);
    // Set after activation, so this is the health the shots meet. The tests' numbers count down
    // from it: 30 less a hit of 10 is 20, less a hit of 5 is 25.
    enemy->health->current = 30.0f;
    return enemy;
}

// These four are filled in by Pierce before it reads them, and no other function uses them.
EnemyCharacter* s_Pierced;
EnemyCharacter* s_Stopped;
Projectile* s_Piercing;
Projectile* s_Plain;

// The two enemies stand 10 apart in x with one shot for each, so both flights run side by side in
// the same frames without meeting the other's target.
void Pierce(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    s_Pierced = TwoColliderEnemy("Pierced", Vector3(20.0f, 0, 0));
    s_Stopped = TwoColliderEnemy("Stopped", Vector3(30.0f, 0, 0));
    const auto fly = [](Projectile* shot) {
        shot->hitSoundId = 4;
        // The lifetime must outlast the 0.6 s flown below; otherwise the piercing shot would run
        // out and "flying 1" could not hold.
        shot->data.lifetime = 1.0f;
    };
    s_Piercing = MakeShot("Piercing", Vector3(20.0f, 0, -2.0f), 8.0f, [&](Projectile* shot) {
        fly(shot);
        shot->pierce = true;
    }, true, ShotSphere::Solid);
    s_Plain = MakeShot("Plain", Vector3(30.0f, 0, -2.0f), 8.0f, fly, true, ShotSphere::Solid);
    // 0.6 s at 8 units a second: both limbs lie on the way.
    arena.StepFrames(36);
    // One listed hit for two touched colliders shows that the list goes by enemy and not by
    // collider; the second touch takes no further 10 from the health.
    Trace("piercing through two colliders: health %.0f, dealt %.0f, flying %d, hits listed %d",
          s_Pierced->health->current, s_Piercing->get_DamageDealt(), Alive(s_Piercing) && !s_Piercing->finished,
          s_Piercing->hitObjects->GetCount());
    // The plain shot is destroyed at its first hit, so its total is read only if it is still
    // alive. The expected -1 marks a shot that is gone, not a damage value.
    Trace("plain: health %.0f, dealt %.0f, ended %d", s_Stopped->health->current,
          Alive(s_Plain) ? s_Plain->get_DamageDealt() : -1.0f, !Alive(s_Plain));
}

TEST_F(ProjectileFlightArenaTests, APiercingShotHitsAnEnemyOnceThroughTwoCollidersAndAPlainShotEndsAtTheFirst)
{
    const ArenaRun run = Run(&Pierce);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "37 piercing through two colliders: health 20, dealt 10, flying 1, hits listed 1",
        "37 plain: health 20, dealt -1, ended 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// ---------------------------------------------------------------------------

void RegisterReceiverScripts()
{
    // The arena's own scripts are registered as well, because this function is handed to Run as
    // its registration step and the scenario still needs EnemyCharacter and Projectile.
    RegisterArenaScripts();
    BaseHitReceiver::VorpexClass();
}

// A receiver of another class than the enemy character's: the class test
// once was a plain cast that called every receiver an enemy.
void OtherReceiver(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    // AddComponent is reached only after RegisterReceiverScripts has made the class known, so this
    // scenario must be run with that function.
    BaseHitReceiver* receiver = GameObject::New(NewString("Crate"))->AddComponent<BaseHitReceiver>();
    EnemyCharacter* enemy = TwoColliderEnemy("Enemy", Vector3(20.0f, 0, 0));
    Trace("class tests: receiver is enemy %d, is base %d; enemy is enemy %d; null is enemy %d",
          NuvraEngine::InstanceAs<EnemyCharacter>(receiver) != nullptr,
          NuvraEngine::InstanceAs<EnemyCharacterBase>(receiver) == receiver,
          NuvraEngine::InstanceAs<EnemyCharacter>(enemy) == enemy,
          NuvraEngine::InstanceAs<EnemyCharacter>(nullptr) != nullptr);
    // The shot has speed 0 and ApplyHit is called by hand, so the result depends on the receiver's
    // class and not on physics or flight.
    Projectile* shot = MakeShot("Shot", Vector3(0, 0, -2.0f), 0.0f, {});
    shot->ApplyHit(receiver, 7, Vector3(0, 0, 0));
    Trace("other receiver: hits %d, damage %.0f, dealt %.0f", receiver->hits, static_cast<double>(receiver->lastDamage),
          static_cast<double>(shot->get_DamageDealt()));
    // The same shot strikes again, so its dealt total runs on: 7 from the receiver and 5 from the
    // enemy make 12.
    shot->ApplyHit(enemy, 5, Vector3(20.0f, 0, 0));
    Trace("enemy: health %.0f, dealt %.0f", static_cast<double>(enemy->health->current),
          static_cast<double>(shot->get_DamageDealt()));
}

TEST_F(ProjectileFlightArenaTests, AHitOnAReceiverThatIsNoEnemyCharacterGoesThroughTheBaseEntry)
{
    const ArenaRun run = Run(&OtherReceiver, &RegisterReceiverScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 class tests: receiver is enemy 0, is base 1; enemy is enemy 1; null is enemy 0",
        "1 other receiver: hits 1, damage 7, dealt 7",
        "1 enemy: health 25, dealt 12",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Degrees about the vertical axis. Differences of two yaws are good only while the heading does
// not pass the wrap at 360; in Turning the shot turns right from 0 by a quarter of a degree in
// all.
float Yaw(Projectile* shot) { return shot->get_transform()->get_eulerAngles().y; }

void Turning(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    GameObject* target = GameObject::New(NewString("Target"));
    target->get_transform()->set_position(Vector3(10.0f, 0, 40.0f));
    // The same settings are used twice, before activation for one shot and after it for the other;
    // that order is the whole difference between them.
    const auto homing = [target](Projectile* shot) {
        shot->side = 1;
        shot->steeringMode = Projectile::kSteerHoming;
        shot->limitedTurning = true;
        shot->turnAcceleration = 90.0f;
        shot->target = target;
    };
    // Here the settings are in place when the shot activates. With limited turning and a turn rate
    // of 0 activation drops homing for mode 0, so the shot keeps flying straight although its
    // target lies square to its right.
    Projectile* atStart = MakeShot("Never Turning", Vector3(0, 0, 40.0f), 3.0f, homing);
    Trace("turn rate 0 at activation: mode %d", atStart->steeringMode);

    // Homing set after activation: the turn rate grows from 0 by 90 a
    // second, and each frame turns by the rate it has grown to times the
    // frame's time (the arena's frames differ a little).
    Projectile* ramping = MakeShot("Ramping", Vector3(0, 0, 30.0f), 3.0f, {});
    // The shot is already active, so the check made at activation has passed and homing stays on
    // with the rate still at 0.
    homing(ramping);
    std::string matches;
    float first = 0.0f;
    float last = 0.0f;
    bool growing = true;
    for (int frame = 1; frame <= 4; ++frame)
    {
        // Yaw and rate are taken before the frame and the frame time after it, so the time belongs
        // to the step that made the turn.
        const float before = Yaw(ramping);
        const float rate = ramping->turnRate;
        arena.StepFrames(1);
        const float dt = NuvraEngine::Time::get_deltaTime();
        const float turn = Yaw(ramping) - before;
        // The rate must grow before it is used. At about 1/60 s the first frame gives a rate of
        // 1.5 and a turn of 1.5 / 60 = 0.025 degrees; turning by the old rate would give 0.
        const bool rateGrew = std::fabs(ramping->turnRate - rate - 90.0f * dt) < 1e-4f;
        matches += std::string(frame > 1 ? " " : "") +
                   (rateGrew && std::fabs(turn - ramping->turnRate * dt) < 1e-4f ? "1" : "0");
        // last starts at 0, so the first turn must be above zero too. The aim is 45 degrees off
        // and four frames turn about 0.25, so reaching the target cannot cut a turn short.
        growing = growing && turn > last;
        if (frame == 1)
            first = turn;
        last = turn;
    }
    Trace("ramping: turn = grown rate x frame time %s; each turn larger %d; first %.3f degrees",
          matches.c_str(), growing, static_cast<double>(first));
    Trace("the other still forward: mode %d, yaw %.1f", atStart->steeringMode, static_cast<double>(Yaw(atStart)));
}

TEST_F(ProjectileFlightArenaTests, ALimitedHomingTurnRampsUpFromNothingAndAShotThatCouldNeverTurnFliesForward)
{
    const ArenaRun run = Run(&Turning);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 turn rate 0 at activation: mode 0",
        "5 ramping: turn = grown rate x frame time 1 1 1 1; each turn larger 1; first 0.025 degrees",
        "5 the other still forward: mode 0, yaw 0.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// ---------------------------------------------------------------------------

// Whether a copy of the impact effect is out (the pool names copies so).
bool ImpactShown() { return Alive(GameObject::Find(NewString("Impact Puff(Clone)"))); }

// Empties the list it reads, so each trace line tells only the calls made since the one before.
// The text is built first and outlives the clearing.
std::string Calls(std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += (text.empty() ? "" : ", ") + call;
    calls.clear();
    return text.empty() ? "none" : text;
}

void Ends(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    // The original lacks the "(Clone)" ending that ImpactShown looks for, so only a spawned copy
    // counts as shown.
    GameObject* impact = GameObject::New(NewString("Impact Puff"));
    impact->get_transform()->set_position(Vector3(0, -50.0f, 0));

    // Enemy fire on objects tagged as the player's: only what takes the hit
    // shows an impact.
    struct Row
    {
        const char* m_What;
        bool m_Dropper;
    };
    // The bare object goes first on purpose of the check: ImpactShown searches by name across the
    // scene, so a puff left by the decoy's row could be taken for one of the bare object's.
    const Row rows[] = {{"bare player-tagged object", false}, {"decoy with a loot dropper", true}};
    float x = 0.0f;
    for (const Row& row : rows)
    {
        x += 10.0f;
        GameObject* struck = GameObject::New(NewString("Struck"));
        struck->get_transform()->set_position(Vector3(x, 0, -30.0f));
        struck->set_tag(NewString("Player"));
        struck->AddComponent<NuvraEngine::BoxCollider>()->set_isTrigger(true);
        if (row.m_Dropper)
            struck->AddComponent<LootDropper>();
        Projectile* shot = MakeShot("Enemy Fire", Vector3(x, 0, -31.0f), 0.0f, [&](Projectile* s) {
            s->side = 1;
            s->hitSoundId = 5;
            s->impactEffect = impact;
        });
        // Called directly on a shot that stands still, so the hit does not wait for a physics
        // step. Both rows end the shot and play the hit sound; only the impact effect differs.
        shot->HandleHit(struck->GetComponent<NuvraEngine::Collider>());
        Trace("enemy fire on a %s: ended %d, impact shown %d, sounds %s", row.m_What, shot->finished, ImpactShown(),
              Calls(fakes.m_Presentation.m_Calls).c_str());
        arena.StepFrames(1);
    }

    // Sound value 0 is silence whatever the shot has to play.
    fakes.m_Presentation.m_Calls.clear();
    Projectile* loud = MakeShot("Loud", Vector3(0, 0, -60.0f), 0.0f, [](Projectile* s) {
        s->hitSoundId = 5;
        // The shot has both a numbered sound and an event. The expected line names the event
        // alone, so the event takes precedence when both are set.
        s->hitSound = New<SoundEvent>();
        s->hitSound->path = NewString("event:/impact");
    });
    // The silent call comes first: the sound heard at 2 then also shows that the call at 0 did not
    // use up the shot's sound.
    for (float value : {0.0f, 2.0f})
    {
        loud->Impact(false, false, value);
        Trace("impact at sound value %.0f: %s", static_cast<double>(value), Calls(fakes.m_Presentation.m_Calls).c_str());
    }

    // Lifetime 0 is three hours of flight.
    Projectile* lasting = MakeShot("Lasting", Vector3(0, 0, -70.0f), 0.0f, {});
    const float dt = NuvraEngine::Time::get_deltaTime();
    // Read after activation, which has turned the unset 0 into 3 x 3600 = 10800 seconds.
    const float lifetime = lasting->data.lifetime;
    // Half a frame of margin on each side: one step brings the age to about half a frame below the
    // limit, the next to half a frame above. That outweighs the small differences in frame time
    // and the float's step of about 0.001 at this size.
    lasting->age = 10800.0f - 1.5f * dt;
    arena.StepFrames(1);
    // The result is kept before the second step, because by the time the line is traced the shot
    // is destroyed.
    const bool flying = Alive(lasting) && !lasting->finished;
    arena.StepFrames(1);
    Trace("lifetime 0: lifetime %.0f, flying a frame before 10800 s %d, gone after %d",
          static_cast<double>(lifetime), flying, !Alive(lasting));
}

TEST_F(ProjectileFlightArenaTests, EnemyFireOnABarePlayerTagEndsWithoutImpactSoundValueZeroIsSilentAndLifetimeZeroIsThreeHours)
{
    const ArenaRun run = Run(&Ends);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 enemy fire on a bare player-tagged object: ended 1, impact shown 0, sounds numbered 5 at 2.0",
        "2 enemy fire on a decoy with a loot dropper: ended 1, impact shown 1, sounds numbered 5 at 2.0",
        "3 impact at sound value 0: none",
        "3 impact at sound value 2: event event:/impact",
        "5 lifetime 0: lifetime 10800, flying a frame before 10800 s 1, gone after 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// ---------------------------------------------------------------------------

GameObject* s_PooledPrefab;
Projectile* s_Rearmed;

// Gathers the fields that a deflection or a launcher changes and re-arming must bring back. The
// shot must have a trail, since its time is read without a check.
std::string State(Projectile* shot)
{
    char text[160];
    std::snprintf(text, sizeof text, "side %d, speed %.1f, mode %d, layer %d, reflected %d, trail %.2f",
                  shot->side, static_cast<double>(shot->data.GetSpeed()), shot->steeringMode,
                  shot->get_gameObject()->get_layer(), shot->get_Reflected(),
                  static_cast<double>(shot->trail->get_time()));
    return text;
}

void Rearm(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    EffectSpawner* pool = EffectSpawner::get_Instance();
    s_PooledPrefab = MakeShot("Pooled Enemy Shot", Vector3(0, 0, 0), 4.0f,
                              [](Projectile* shot) {
                                  // All settings, the streak child included, must be on the prefab
                                  // before its pool is made below, so that the copies carry them.
                                  // They are also the values expected after the second take: side
                                  // 1, speed 4, mode 1, trail 0.30.
                                  shot->isPooled = true;
                                  shot->side = 1;
                                  shot->steeringMode = Projectile::kSteerDirection;
                                  shot->direction = Vector3(0, 0, 1.0f);
                                  shot->get_gameObject()->set_layer(GameUtil::get_Layer14());
                                  GameObject* streak = GameObject::New(NewString("Streak"));
                                  streak->get_transform()->set_parent(shot->get_transform());
                                  streak->AddComponent<NuvraEngine::TrailRenderer>()->set_time(0.3f);
                              },
                              false)
                         ->get_gameObject();
    AddProjectilePool(s_PooledPrefab);

    GameObject* shield = GameObject::New(NewString("Shield"));
    shield->get_transform()->set_position(Vector3(0, 0, -40.0f));
    shield->set_tag(NewString("Guard"));
    shield->AddComponent<NuvraEngine::BoxCollider>()->set_isTrigger(true);
    shield->AddComponent<ProjectileReflector>();

    Projectile* shot =
        pool->InstantiatePooled(s_PooledPrefab, Vector3(0, 0, -41.0f), Quaternion::get_identity())->GetComponent<Projectile>();
    // Four frames are enough for the trail's three-frame wait to end, which is why the deflected
    // line already shows 0.30.
    arena.StepFrames(4);
    // Speed and steering mode are spoiled by hand and the deflection changes side, layer and the
    // reflected flag, so the next take has something to undo in each of them.
    shot->data.SetSpeed(9.0f);
    shot->steeringMode = Projectile::kSteerForward;
    ArmForReflection(shot);
    shot->HandleHit(shield->GetComponent<NuvraEngine::Collider>());
    Trace("deflected: %s", State(shot).c_str());
    shot->Finish();
    // The frame after Finish is part of the return: the pooled line is traced once it has passed,
    // with the object inactive and its trail hidden at time -1.
    arena.StepFrames(1);
    Trace("back in the pool: active %d, stopped %d, trail %.2f, trail shown %d", shot->get_gameObject()->get_activeSelf(),
          shot->stopped, static_cast<double>(shot->trail->get_time()), shot->trail->get_enabled());

    s_Rearmed =
        pool->InstantiatePooled(s_PooledPrefab, Vector3(0, 0, 20.0f), Quaternion::get_identity())->GetComponent<Projectile>();
    s_Rearmed->set_Direction(Vector3(0, 0, 1.0f));
    // Traced before any frame is stepped, so the reset must be complete when the shot is handed
    // out. "(same object)" matters as well: a fresh copy would match the prefab without any
    // re-arming.
    Trace("taken again%s: %s", s_Rearmed == shot ? " (same object)" : "", State(s_Rearmed).c_str());
    for (int frame = 1; frame <= 3; ++frame)
    {
        arena.StepFrames(1);
        Trace("frame %d after the take: trail %.2f, shown %d", frame, static_cast<double>(s_Rearmed->trail->get_time()),
              s_Rearmed->trail->get_enabled());
    }

    // Switched off in flight: stopped, out of the registry, trail cleared;
    // switched on again: re-armed and flying.
    GameObject* object = s_Rearmed->get_gameObject();
    object->SetActive(false);
    // Read in the same frame as the switch, so stopping, leaving the registry and clearing the
    // trail must happen within SetActive and not at the next update.
    const int listedOff = ListContains(EntityRegistry::get_Instance()->projectileObjects, object);
    Trace("switched off: stopped %d, listed %d, trail %.2f", s_Rearmed->stopped, listedOff,
          static_cast<double>(s_Rearmed->trail->get_time()));
    arena.StepFrames(1);
    object->SetActive(true);
    // Taken after the object is switched on and before a frame runs, so the distance covers only
    // the flight after re-arming.
    const Vector3 from = object->get_transform()->get_position();
    arena.StepFrames(3);
    Trace("switched on: stopped %d, listed %d, moved %.2f", s_Rearmed->stopped,
          ListContains(EntityRegistry::get_Instance()->projectileObjects, object),
          static_cast<double>((object->get_transform()->get_position() - from).get_magnitude()));
}

TEST_F(ProjectileFlightArenaTests, ADeflectedPooledShotIsReArmedToItsPrefabStateAndItsTrailWaitsThreeFrames)
{
    const ArenaRun run = Run(&Rearm);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "5 deflected: side 0, speed 9.0, mode 0, layer 25, reflected 1, trail 0.30",
        "6 back in the pool: active 0, stopped 1, trail -1.00, trail shown 0",
        "6 taken again (same object): side 1, speed 4.0, mode 1, layer 24, reflected 0, trail -1.00",
        "7 frame 1 after the take: trail -1.00, shown 0",
        "8 frame 2 after the take: trail -1.00, shown 0",
        "9 frame 3 after the take: trail 0.30, shown 1",
        "9 switched off: stopped 1, listed 0, trail -1.00",
        // Speed 4 over the two physics steps of 0.02 s the three frames hold.
        "13 switched on: stopped 0, listed 1, moved 0.16",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
