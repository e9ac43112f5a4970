// The projectile base in the running arena: a pooled shot taken twice
// starts from its saved state, Finished handlers run while the shot is
// still out, a shot that is not pooled registers once, a shot without a
// body is refused; flight on the arena's steps (lifetime, homing, turn
// budget, lost targets, expiry, slow effects, time scaling, impulses);
// every hit kind of the tag table; the line test against a thin wall and a
// shot launched inside an enemy.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Game/World/ShotFixtures.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Pool/PoolEntry.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Projectiles/ProjectileReflector.h"
#include "Tests/Game/World/Projectiles/ReflectingPlayer.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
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
// Writes into the trace what a Finished handler sees: whether the shot is
// still active and still listed in the registry.
class FinishWatcher : public System::Object
{
    VORPEX_CLASS(FinishWatcher, System::Object)
public:
    // Called synchronously from Finish, so it sees the registry and the object as they stand at
    // that moment. The trace of the first flight shows this: Finish is called in frame 7 and the
    // line carries a 7, with the shot still active and listed.
    void OnFinished(Projectile* shot)
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        int listed = 0;
        // Entries are compared by identity and counted to the end of the list, so a shot
        // registered twice would read "listed 2" instead of passing as present.
        for (int32_t at = 0; at < registry->projectileObjects->GetCount(); ++at)
            listed += (*registry->projectileObjects)[at] == shot->get_gameObject() ? 1 : 0;
        Trace("finished %s: active %d, listed %d", Utf8(shot->get_gameObject()->get_name()).c_str(),
              shot->get_gameObject()->get_activeSelf(), listed);
    }
};
} // namespace Game::Testing

// Watch looks OnFinished up by its name and argument count, so the method has to be named in this
// block, and renaming it means changing the string in Watch too.
VORPEX_BEGIN_CLASS(Game::Testing::FinishWatcher, "Game", "ProjectileFinishWatcher", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnFinished)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

// VorpexClass is called here for its effect alone; its result is dropped. It makes the watcher's
// class known along with the arena's scripts, before a scenario creates a FinishWatcher.
void RegisterProjectileScripts()
{
    RegisterArenaScripts();
    FinishWatcher::VorpexClass();
}

class ProjectileTests : public CoreArenaTest
{
protected:
    // Scenarios make no assertions themselves. They write trace lines in the arena run, and the
    // test body compares the returned trace, exit code and log afterwards.
    static ArenaRun RunShots(GameArena::Scenario scenario) { return Run(scenario, &RegisterProjectileScripts); }
};

// The engine's conversion to bool is false for null and also for an object that has been destroyed
// while the pointer to it is still set. A plain null check would report a finished, destroyed shot
// as alive.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Adds a handler to those already on the shot instead of replacing them. Calling it twice on one
// object would therefore give two "finished" lines for each Finish.
void Watch(Projectile* shot)
{
    Nuvra::Vorpex::CombineHandler(
        shot->Finished, Nuvra::Vorpex::NewDelegate(ProjectileFinishedHandler::VorpexClass(),
                                                   Nuvra::Vorpex::New<FinishWatcher>(),
                                                   Nuvra::ScriptingClassFindMethod(FinishWatcher::VorpexClass(),
                                                                                   "OnFinished", 1)));
}

// Returns a count and not a yes or no: 0 after a flight, 1 during it, and 2 would reveal a double
// registration.
int Listed(GameObject* object)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    int count = 0;
    for (int32_t at = 0; at < registry->projectileObjects->GetCount(); ++at)
        count += (*registry->projectileObjects)[at] == object ? 1 : 0;
    return count;
}

// A live enemy with a tagged trigger sphere on its own object.
EnemyCharacter* AddEnemy(const char* name, Vector3 at, float health)
{
    GameObject* object = GameObject::New(NewString(name));
    // Kept inactive while it is put together, so the enemy script wakes up with its collider,
    // root, body transform and radius already in place.
    object->SetActive(false);
    object->get_transform()->set_position(at);
    object->set_tag(NewString("Enemy"));
    auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(0.5f);
    sphere->set_isTrigger(true);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = 0.5f;
    object->SetActive(true);
    // Set after activation, so that the health the caller asked for stands whatever activation
    // itself puts there.
    enemy->health->current = health;
    return enemy;
}

// Makes an object with a tag and a box collider but no script that could take damage. Callers that
// need a receiver or a reflector add it or set a parent, and the scenario then tests what the tag
// alone leads to.
GameObject* Tagged(const char* name, const char* tag, Vector3 at, bool trigger = true)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    object->set_tag(NewString(tag));
    object->AddComponent<NuvraEngine::BoxCollider>()->set_isTrigger(trigger);
    return object;
}

// A raw angle in degrees, with no handling of the wrap at 360. The difference of two readings is
// the turn only as long as the shot does not pass through 0 between them, which holds for the few
// degrees measured in Flight.
float Yaw(Projectile* shot) { return shot->get_transform()->get_eulerAngles().y; }

// An empty list, or a start index past its end, gives "none", so a trace line without sounds still
// has a readable value in that place.
std::string Joined(const std::vector<std::string>& items, size_t from = 0)
{
    std::string text;
    for (size_t at = from; at < items.size(); ++at)
        text += (text.empty() ? "" : ", ") + items[at];
    return text.empty() ? "none" : text;
}

// ---------------------------------------------------------------------------

GameObject* s_Prefab;
Projectile* s_Taken;
Projectile* s_Plain;

// The text is compared word for word with the expected traces, so a change in the format has to be
// made there as well. Output beyond 200 characters would be cut off by snprintf.
std::string State(Projectile* shot)
{
    char text[200];
    std::snprintf(text, sizeof(text), "side %d, speed %.1f, mode %d, layer %d, hits %d, age %.2f, lifetime %.0f, listed %d",
                  shot->side, shot->data.GetSpeed(), shot->steeringMode, shot->get_gameObject()->get_layer(),
                  shot->hitObjects->GetCount(), shot->age, shot->data.lifetime, Listed(shot->get_gameObject()));
    return text;
}

// Flies one pooled object twice with its state altered in between, then checks a shot that is
// destroyed instead of returned, and last one that is refused. The frame steps are part of the
// expected trace, so changing a step count shifts the frame numbers of the lines after it.
void LifeCycle(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    EffectSpawner* pool = EffectSpawner::get_Instance();
    s_Prefab = MakeShot("Pooled Shot", Vector3(0, 0, 0), 4.0f,
                        [](Projectile* shot) {
                            shot->isPooled = true;
                            shot->side = 1;
                            shot->steeringMode = Projectile::kSteerDirection;
                            shot->pierce = true;
                            // The layer number this yields shows up in the trace as "layer 24",
                            // which must come back on the second take although the flight moves
                            // the shot to another layer.
                            shot->get_gameObject()->set_layer(GameUtil::get_Layer14());
                        },
                        false)
                   ->get_gameObject();
    AddProjectilePool(s_Prefab);

    for (int take = 1; take <= 2; ++take)
    {
        GameObject* copy = pool->InstantiatePooled(s_Prefab, Vector3(0, 0, 20.0f), Quaternion::get_identity());
        Projectile* shot = copy->GetComponent<Projectile>();
        // The comparison must come before s_Taken is assigned below. In take 2 it still holds the
        // shot of take 1; assigned earlier, it would match itself and the reuse of the object
        // would go unproved.
        Trace("take %d%s: %s", take, take == 2 && shot == s_Taken ? " (same object)" : "", State(shot).c_str());
        s_Taken = shot;
        // What a flight changes.
        shot->side = 0;
        // The saved speed is 4.0, so a second take that reported 9.0 would show that the flight's
        // value had leaked into the next one.
        shot->data.SetSpeed(9.0f);
        shot->steeringMode = Projectile::kSteerForward;
        shot->SetLayer(GameUtil::get_Layer15());
        // Called for what it leaves in hitObjects; the result is not used. Take 2 expects "hits
        // 0", so the list must have been emptied by then.
        shot->AlreadyHit(shot);
        // Lets the age grow above zero, so that "age 0.00" on the second take proves a reset and
        // not merely an untouched field.
        arena.StepFrames(6);
        // Handlers stay with the object across flights.
        if (take == 1)
            Watch(shot);
        // With the watcher added in take 1 only, one "finished" line per take shows both that the
        // handler survived the return to the pool and that it was not doubled.
        shot->Finish();
        arena.StepFrames(2);
        Trace("after take %d: active %d, listed %d", take, copy->get_activeSelf(), Listed(copy));
    }

    // Not pooled: activation and Start both begin it; it is listed once.
    s_Plain = MakeShot("Plain Shot", Vector3(5.0f, 0, 20.0f), 4.0f, {});
    // Two frames leave time for Start to run after activation, so a second registration would
    // already be in the lists when they are counted.
    arena.StepFrames(2);
    int components = 0;
    // This list holds the Projectile components, while Listed walks the one that holds their game
    // objects. Both are checked, since a shot could be right in one and doubled in the other.
    System::Collections::Generic::List<NuvraEngine::Component*>* all = EntityRegistry::get_Instance()->get_Projectiles();
    for (int32_t at = 0; at < all->GetCount(); ++at)
        components += (*all)[at] == s_Plain ? 1 : 0;
    Trace("plain: listed %d, components %d", Listed(s_Plain->get_gameObject()), components);
    Watch(s_Plain);
    s_Plain->Finish();
    arena.StepFrames(1);
    // The pointer is still set here; the 0 comes from the object having been destroyed. A pooled
    // shot is only deactivated at this point, as the "after take" lines show.
    Trace("plain after finish: alive %d", Alive(s_Plain));

    // No body: refused on activation.
    GameObject* bodiless = GameObject::New(NewString("Bodiless Shot"));
    // Activation must come after the component is added, because the refusal is expected when the
    // object wakes up with a Projectile and no Rigidbody.
    bodiless->SetActive(false);
    bodiless->AddComponent<Projectile>();
    bodiless->SetActive(true);
    arena.StepFrames(1);
    Trace("bodiless: alive %d", Alive(bodiless));
}

TEST_F(ProjectileTests, APooledShotStartsFromItsSavedStateHandlersRunFirstAndEveryShotIsListedOncePerFlight)
{
    const ArenaRun run = RunShots(&LifeCycle);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number in front of each line is the arena's frame count. The first take is in frame 1,
    // six steps later the shot finishes in 7, two more lead to 9, where the second take begins.
    const std::vector<std::string> expected = {
        "1 take 1: side 1, speed 4.0, mode 1, layer 24, hits 0, age 0.00, lifetime 10800, listed 1",
        "7 finished Pooled Shot(Clone): active 1, listed 1",
        "9 after take 1: active 0, listed 0",
        "9 take 2 (same object): side 1, speed 4.0, mode 1, layer 24, hits 0, age 0.00, lifetime 10800, listed 1",
        "15 finished Pooled Shot(Clone): active 1, listed 1",
        "17 after take 2: active 0, listed 0",
        "19 plain: listed 1, components 1",
        "19 finished Plain Shot: active 1, listed 1",
        "20 plain after finish: alive 0",
        "21 bodiless: alive 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    // Exactly one entry is wanted, the refusal of the shot without a body. The assertion also
    // guards the accesses to log[0] below, which would be out of range on an empty log.
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("error"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("Bodiless Shot"), std::string::npos) << log[0];
}

// ---------------------------------------------------------------------------

Projectile* s_Homing;
Projectile* s_Straight;
Projectile* s_Lost;
Projectile* s_Ending;
Projectile* s_Expiring;
GameObject* s_Target;
GameObject* s_Spark;

// Runs several independent flights in one arena, spread along z. Later parts rely on earlier ones:
// s_Straight is used again for the slow effects, and the frame numbers in the trace add up over
// all the steps.
void Flight(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);

    // turnRate 0 and no growth: it could never turn, so it flies straight.
    s_Target = GameObject::New(NewString("Target"));
    s_Target->get_transform()->set_position(Vector3(10.0f, 0, 50.0f));
    s_Straight = MakeShot("Straight", Vector3(0, 0, 50.0f), 3.0f, [](Projectile* shot) {
        shot->steeringMode = Projectile::kSteerHoming;
        shot->limitedTurning = true;
        shot->target = s_Target;
    });
    // Traced without a step in between, so the switch from homing to mode 0 has to happen while
    // MakeShot launches the shot.
    Trace("never turning: mode %d", s_Straight->steeringMode);

    // The turn budget per frame: turnRate x dt x time factor x speed multiplier.
    s_Homing = MakeShot("Homing", Vector3(0, 0, 50.0f), 3.0f, [](Projectile* shot) {
        shot->steeringMode = Projectile::kSteerHoming;
        shot->limitedTurning = true;
        shot->side = 1;
        shot->turnRate = 90.0f;
        shot->speedMultiplier = 0.5f;
        shot->target = s_Target;
    });
    float before = Yaw(s_Homing);
    arena.StepFrames(1);
    // At 60 frames a second this is 90 x 1/60 x 0.5 = 0.75 degrees. The target stands far to the
    // side, so the shot wants to turn by much more than that and the limit is what decides.
    const float budget = 90.0f * NuvraEngine::Time::get_deltaTime() * 0.5f;
    Trace("limited turn in one frame: the budget %d", std::fabs(Yaw(s_Homing) - before - budget) < 1e-3f);
    before = Yaw(s_Homing);
    arena.StepFrames(10);
    const float turned = Yaw(s_Homing) - before;
    // Ten frames allow 10 x 0.75 = 7.5 degrees. The upper bound catches a shot that turns too
    // fast, the lower one a shot that hardly turns; the small extra absorbs rounding.
    Trace("limited turn in ten frames: within the budget %d", turned > 7.0f && turned <= 7.5f + 1e-3f);

    // A lost target: straight on, or the end of the flight when asked.
    s_Lost = MakeShot("Lost", Vector3(0, 0, 60.0f), 3.0f, [](Projectile* shot) {
        shot->steeringMode = Projectile::kSteerHoming;
        shot->target = GameObject::New(NewString("Gone"));
    });
    s_Ending = MakeShot("Ending", Vector3(0, 0, 70.0f), 3.0f, [](Projectile* shot) {
        shot->steeringMode = Projectile::kSteerHoming;
        shot->finishWhenTargetLost = true;
        // Both shots share one target object, so the single Destroy below takes it from both, and
        // finishWhenTargetLost is what makes their outcomes differ.
        shot->target = s_Lost->target;
    });
    // Gives both shots a frame of flight with a living target, so what follows tests losing a
    // target and not starting without one.
    arena.StepFrames(1);
    NuvraEngine::Object::Destroy(s_Lost->target);
    arena.StepFrames(2);
    Trace("target lost: mode %d, flying %d; the other alive %d", s_Lost->steeringMode, !s_Lost->finished,
          Alive(s_Ending));

    // The expire effect at the end of the lifetime.
    s_Spark = GameObject::New(NewString("Expire Spark"));
    // The original is parked far below the flight, so a spark found near the shot cannot be this
    // one by accident. The search further down asks for the "(Clone)" name for the same reason.
    s_Spark->get_transform()->set_position(Vector3(0, -50.0f, 0));
    s_Expiring = MakeShot("Expiring", Vector3(0, 0, 80.0f), 3.0f, [](Projectile* shot) {
        shot->data.lifetime = 0.25f;
        shot->expireEffect = s_Spark;
    });
    int frames = 0;
    Vector3 last;
    // The limit of 60 frames ends the loop if the shot never expires; the trace would then differ
    // from the expected 16.
    while (Alive(s_Expiring) && frames < 60)
    {
        // Read before the step, because the shot may be gone after it. The position can thus be
        // one frame old: at speed 3 that is 0.05 units, which the tolerance of 0.1 below covers.
        last = s_Expiring->get_transform()->get_position();
        arena.StepFrames(1);
        ++frames;
    }
    GameObject* spark = GameObject::Find(NewString("Expire Spark(Clone)"));
    Trace("expired after %d frames; spark at the shot %d", frames,
          spark != nullptr && (spark->get_transform()->get_position() - last).get_magnitude() < 0.1f);

    // Slow effects through the balance settings' factor.
    BalanceSettings* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    // The factor sets how much of the slowdown applies: 1 - (1 - 0.4) x factor. That gives 0.40
    // for factor 1, 0.70 for 0.5 and 1.00, no slowdown, for 0.
    for (float factor : {1.0f, 0.5f, 0.0f})
    {
        balance->SlowEffectFactor = factor;
        s_Straight->SetSpeedMultiplier(0.4f);
        Trace("slow 0.4 with factor %.1f: multiplier %.2f", factor, s_Straight->get_SpeedMultiplier());
    }
    s_Straight->speedMultiplier = 1.0f;

    // Time scaling and its undo, the trail included.
    GameObject* trailed = GameObject::New(NewString("Trailed"));
    // The trail is a child object and scaled->trail is not assigned here; the projectile has to
    // find it itself. Body, trail and data are therefore all in place before activation.
    trailed->SetActive(false);
    trailed->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    GameObject* trailObject = GameObject::New(NewString("Trail"));
    trailObject->get_transform()->set_parent(trailed->get_transform());
    trailObject->AddComponent<NuvraEngine::TrailRenderer>()->set_time(0.4f);
    Projectile* scaled = trailed->AddComponent<Projectile>();
    // The last two arguments are speed 6 and lifetime 3, as the "unscaled" line shows. After four
    // frames of flight the lifetime still reads 3.00, since the elapsed time is kept apart in age.
    scaled->data = ProjectileBasicData(1, false, false, false, false, false, 6.0f, 3.0f);
    scaled->turnRate = 30.0f;
    trailed->SetActive(true);
    arena.StepFrames(4);
    const auto values = [&](const char* when) {
        Trace("%s: speed %.2f, lifetime %.2f, turn rate %.2f, trail %.2f", when, scaled->data.GetSpeed(),
              scaled->data.lifetime, scaled->turnRate, scaled->trail->get_time());
    };
    values("unscaled");
    // Speed and turn rate are multiplied by the factor, lifetime and trail time divided by it. The
    // reach stays the same: 6 x 3 = 18 units before, 3 x 6 = 18 after, and 1.5 x 12 = 18 after the
    // second scaling.
    scaled->ScaleTime(0.5f);
    values("scaled 0.5");
    scaled->ScaleTime(0.5f);
    values("scaled again");
    scaled->UndoScaleTime();
    values("undone");

    // An impulse in fixed-direction flight keeps the direction a unit vector.
    Projectile* pushed = MakeShot("Pushed", Vector3(0, 0, 90.0f), 4.0f, [](Projectile* shot) {
        shot->steeringMode = Projectile::kSteerDirection;
        shot->side = 1;
        shot->direction = Vector3(1.0f, 0, 0);
        // Written to the field directly. The loop above leaves the slow factor at 0, and the
        // expected velocity still needs the full 0.5.
        shot->speedMultiplier = 0.5f;
    });
    // The impulse joins the speed before the multiplier: (4, 0, 0) + (0, 0, 3) has length 5, which
    // becomes the speed, and direction (0.8, 0, 0.6). The velocity is then 5 x 0.5 along it, (2,
    // 0, 1.5).
    pushed->AddImpulse(Vector3(0, 0, 3.0f));
    arena.StepFrames(1);
    const Vector3 d = pushed->get_Direction();
    const Vector3 v = pushed->get_Velocity();
    Trace("impulse: speed %.2f, direction %.2f %.2f %.2f (length %.3f), velocity %.2f %.2f %.2f", pushed->data.GetSpeed(),
          d.x, d.y, d.z, d.get_magnitude(), v.x, v.y, v.z);
}

TEST_F(ProjectileTests, FlightFollowsItsSteeringLifetimeSlowEffectsTimeScalingAndImpulses)
{
    const ArenaRun run = RunShots(&Flight);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 never turning: mode 0",
        "2 limited turn in one frame: the budget 1",
        "12 limited turn in ten frames: within the budget 1",
        "15 target lost: mode 0, flying 1; the other alive 0",
        // 0.25 s is 15 frames; the age passes it in the 16th.
        "31 expired after 16 frames; spark at the shot 1",
        "31 slow 0.4 with factor 1.0: multiplier 0.40",
        "31 slow 0.4 with factor 0.5: multiplier 0.70",
        "31 slow 0.4 with factor 0.0: multiplier 1.00",
        "35 unscaled: speed 6.00, lifetime 3.00, turn rate 30.00, trail 0.40",
        "35 scaled 0.5: speed 3.00, lifetime 6.00, turn rate 15.00, trail 0.80",
        // A second scaling compounds, and the undo still restores the first values.
        "35 scaled again: speed 1.50, lifetime 12.00, turn rate 7.50, trail 1.60",
        "35 undone: speed 6.00, lifetime 3.00, turn rate 30.00, trail 0.40",
        "36 impulse: speed 5.00, direction 0.80 0.00 0.60 (length 1.000), velocity 2.00 0.00 1.50",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// ---------------------------------------------------------------------------

constexpr const char* kKills = "shotKills";
int s_Warnings = 0;

// Filters by type and by the shot's name, so other messages logged while it is registered do not
// count. A null message is skipped before it is turned into a string, which would be undefined.
void CountWarnings(const char* message, const char*, Nuvra::LogType type, bool)
{
    if (type == Nuvra::kLogTypeWarning && message != nullptr && std::string(message).find("Quiet Shot") != std::string::npos)
        ++s_Warnings;
}

// Drives HandleHit directly from a table, one row per kind of hit. The tracker is shared by the
// rows, so the kill scored in the fifth row stays in the count of those that follow.
void Hits(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(kKills, kRun));
    tracker->ResetCategory(1);
    BalanceSettings* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    // Only the prop row shows this factor: its 10 damage becomes 30 and empties the crate's
    // health. The enemy rows lose the plain 10, so the unit must not reach them.
    balance->DamageUnit = 3.0f;

    float x = 0.0f;
    struct Row
    {
        const char* m_What;
        // May be left empty; the loop tests it before the call, since calling an empty
        // std::function throws.
        std::function<void(Projectile*)> m_Tune;
        // The struck object, made at the shot's spot + 1 in z.
        std::function<NuvraEngine::Collider*(Vector3)> m_Target;
        // How many times HandleHit is called with the same collider, to tell a repeated touch from
        // a first one.
        int m_Touches;
    };
    EnemyCharacter* last = nullptr;
    const auto enemy = [&](Vector3 at) {
        last = AddEnemy("Enemy", at, 30.0f);
        return last->GetComponent<NuvraEngine::Collider>();
    };
    const auto tagged = [](const char* tag) {
        // Captures the tag as a bare pointer, which is fine for the string literals in the table
        // but would dangle for a temporary string.
        return [tag](Vector3 at) { return Tagged("Struck", tag, at)->GetComponent<NuvraEngine::Collider>(); };
    };
    // The expected trace lists the rows in this order, one frame apart. A row inserted in the
    // middle shifts the numbers of those after it, and a row that kills an enemy changes their
    // kill count.
    const Row rows[] = {
        {"player shot on an enemy", {}, enemy, 1},
        {"pierce, two touches", [](Projectile* s) { s->pierce = true; }, enemy, 2},
        {"enemy shot with hitsEnemies", [](Projectile* s) { s->side = 1; s->hitsEnemies = true; s->enemyDamage = 4; },
         enemy, 1},
        {"enemy shot without hitsEnemies", [](Projectile* s) { s->side = 1; s->enemyDamage = 4; }, enemy, 1},
        {"kill counted once", [](Projectile* s) { s->pierce = true; s->data = ProjectileBasicData(40, false, false,
                                  false, false, false, 0.0f, 0.0f); s->killStatistic = NewString(kKills); },
         enemy, 2},
        {"player shot on the player tag", {}, tagged("Player"), 1},
        {"enemy shot on the player tag without receiver", [](Projectile* s) { s->side = 1; }, tagged("Player"), 1},
        {"enemy shot on a reflector", [](Projectile* s) { s->side = 1; ArmForReflection(s); },
         [](Vector3 at) {
             // The reflected shot flies on instead of finishing: its side goes from 1 to 0, and
             // the reflection sound takes the place of the numbered hit sound.
             GameObject* guard = Tagged("Shield", "Guard", at);
             guard->AddComponent<ProjectileReflector>();
             return guard->GetComponent<NuvraEngine::Collider>();
         },
         1},
        {"unreflectable on a reflector", [](Projectile* s) { s->side = 1; s->unreflectable = true; },
         [](Vector3 at) {
             GameObject* guard = Tagged("Shield", "Guard", at);
             guard->AddComponent<ProjectileReflector>();
             return guard->GetComponent<NuvraEngine::Collider>();
         },
         1},
        {"enemy shot on an enemy's own guard", [](Projectile* s) { s->side = 1; },
         [](Vector3 at) {
             // The guard sits below an object tagged Enemy, so an enemy's shot meets a shield of
             // its own side. It neither reflects nor finishes.
             GameObject* owner = Tagged("Guarded", "Enemy", at, true);
             GameObject* guard = Tagged("Shield", "Guard", at);
             guard->get_transform()->set_parent(owner->get_transform());
             guard->AddComponent<ProjectileReflector>();
             return guard->GetComponent<NuvraEngine::Collider>();
         },
         1},
        {"player shot on a guarded enemy",  {},
         [&](Vector3 at) {
             last = AddEnemy("Guarded Enemy", at, 30.0f);
             // With a guard set, the hit ends the shot but costs no health, and its sound is
             // expected at 1.0 instead of the 2.0 of an unguarded hit.
             last->guard = Nuvra::Vorpex::New<EnemyGuard>();
             GameObject* guard = Tagged("Guard Plate", "Guard", at);
             guard->get_transform()->set_parent(last->get_transform());
             return guard->GetComponent<NuvraEngine::Collider>();
         },
         1},
        {"prop with a receiver", {},
         [&](Vector3 at) {
             // An EnemyCharacter serves as the damage receiver here. The struck collider belongs
             // to the child tagged Prop, so the prop rule applies while the damage lands on the
             // parent, and none of it counts as dealt.
             last = AddEnemy("Crate", at, 30.0f);
             GameObject* part = Tagged("Crate Side", "Prop", at);
             part->get_transform()->set_parent(last->get_transform());
             return part->GetComponent<NuvraEngine::Collider>();
         },
         1},
        {"passThrough on a prop", [](Projectile* s) { s->passThrough = true; }, tagged("Prop"), 1},
        {"untagged", {}, tagged("Untagged"), 1},
        {"enemy tag without receiver", {}, tagged("Enemy"), 1},
    };
    for (const Row& row : rows)
    {
        // Struck objects are not removed between rows, so each row gets its own place ten units
        // further on.
        x += 10.0f;
        const Vector3 at(x, 0, -40.0f);
        NuvraEngine::Collider* struck = row.m_Target(at + Vector3(0, 0, 1.0f));
        // The search starts at the collider's own object and goes up, which finds the enemy behind
        // a guard plate or a crate side. Rows without any receiver give null and trace "-" as
        // health.
        EnemyCharacter* hitEnemy = NuvraEngine::Object::op_Implicit(struck) ? struck->GetComponentInParent<EnemyCharacter>() : nullptr;
        // Speed 0 and a target one unit away keep the shot from reaching it by flight, so the
        // touches counted are the HandleHit calls below.
        Projectile* shot = MakeShot("Shot", at, 0.0f, [&](Projectile* s) {
            s->hitSoundId = 7;
            if (row.m_Tune)
                row.m_Tune(s);
        });
        // Cleared after the launch and before the first touch, so the trace lists just the sounds
        // caused by the hits.
        fakes.m_Presentation.m_Calls.clear();
        const bool trigger = struck->get_isTrigger();
        for (int touch = 0; touch < row.m_Touches; ++touch)
            shot->HandleHit(struck);
        // Read before the next step, while a finished shot and a killed enemy can still be
        // inspected. In the kill row 40 damage meets 30 health: the health stops at 0, the full 40
        // count as dealt, and the second touch adds no second kill.
        Trace("%s: health %s, dealt %.0f, finished %d, side %d, reflected %d, sounds %s, kills %d, trigger kept %d",
              row.m_What,
              hitEnemy != nullptr ? std::to_string(static_cast<int>(hitEnemy->health->current)).c_str() : "-",
              shot->get_DamageDealt(), shot->finished, shot->side, shot->get_Reflected(),
              Joined(fakes.m_Presentation.m_Calls).c_str(), ProgressTracker::ReadStatValue(NewString(kKills), 1, -1),
              struck->get_isTrigger() == trigger);
        arena.StepFrames(1);
    }

    // No sound event and no id: one warning naming the shot; volume 0 stays quiet.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&CountWarnings);
    Projectile* quiet = MakeShot("Quiet Shot", Vector3(0, 0, -80.0f), 0.0f, {});
    // The silent call comes first and must add nothing; the total of 1 is then owed to the second
    // call at volume 1.
    quiet->Impact(false, false, 0.0f);
    quiet->Impact(false, false, 1.0f);
    // Unregistered before the scenario ends, so the global callback list does not keep calling
    // into this counter.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&CountWarnings);
    Trace("impact without sound: %d warning", s_Warnings);
}

TEST_F(ProjectileTests, EachHitKindOfTheTagTableDoesWhatItsKindAsks)
{
    const ArenaRun run = RunShots(&Hits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 player shot on an enemy: health 20, dealt 10, finished 1, side 0, reflected 0, sounds numbered 7 at 2.0, kills 0, trigger kept 1",
        "2 pierce, two touches: health 20, dealt 10, finished 0, side 0, reflected 0, sounds numbered 7 at 2.0, numbered 7 at 2.0, kills 0, trigger kept 1",
        "3 enemy shot with hitsEnemies: health 26, dealt 4, finished 1, side 1, reflected 0, sounds numbered 7 at 2.0, kills 0, trigger kept 1",
        "4 enemy shot without hitsEnemies: health 30, dealt 0, finished 0, side 1, reflected 0, sounds none, kills 0, trigger kept 1",
        "5 kill counted once: health 0, dealt 40, finished 0, side 0, reflected 0, sounds numbered 7 at 2.0, numbered 7 at 2.0, kills 1, trigger kept 1",
        "6 player shot on the player tag: health -, dealt 0, finished 0, side 0, reflected 0, sounds none, kills 1, trigger kept 1",
        "7 enemy shot on the player tag without receiver: health -, dealt 0, finished 1, side 1, reflected 0, sounds numbered 7 at 2.0, kills 1, trigger kept 1",
        "8 enemy shot on a reflector: health -, dealt 0, finished 0, side 0, reflected 1, sounds reflection, kills 1, trigger kept 1",
        "9 unreflectable on a reflector: health -, dealt 0, finished 0, side 1, reflected 0, sounds none, kills 1, trigger kept 1",
        "10 enemy shot on an enemy's own guard: health -, dealt 0, finished 0, side 1, reflected 0, sounds none, kills 1, trigger kept 1",
        "11 player shot on a guarded enemy: health 30, dealt 0, finished 1, side 0, reflected 0, sounds numbered 7 at 1.0, kills 1, trigger kept 1",
        // The balance settings' damage unit 3 scales the prop's hit: 10 x 3.
        "12 prop with a receiver: health 0, dealt 0, finished 1, side 0, reflected 0, sounds none, kills 1, trigger kept 1",
        "13 passThrough on a prop: health -, dealt 0, finished 0, side 0, reflected 0, sounds none, kills 1, trigger kept 1",
        "14 untagged: health -, dealt 0, finished 0, side 0, reflected 0, sounds none, kills 1, trigger kept 1",
        "15 enemy tag without receiver: health -, dealt 0, finished 1, side 0, reflected 0, sounds numbered 7 at 2.0, kills 1, trigger kept 1",
        "16 impact without sound: 1 warning",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// ---------------------------------------------------------------------------

Projectile* s_Fast[2];

// Fires two equal shots at equal walls, one with the line test and one without, so the difference
// in outcome can only come from that setting.
void ThinWall(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    // A wall 0.1 thick just ahead of two fast shots, 1.2 units a physics
    // step: the step's end lies beyond it, and the shots' spheres never
    // touch it.
    for (int line = 0; line < 2; ++line)
    {
        // The lanes lie at x = 50 and 40 and the walls are 4 wide, so neither shot can meet the
        // other's wall.
        const float x = 50.0f - 10.0f * line;
        GameObject* wall = Tagged(line == 0 ? "Wall With Line Test" : "Wall Without", "Wall", Vector3(x, 0, 0), false);
        wall->set_layer(GameUtil::get_Layer9());
        wall->GetComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(4.0f, 4.0f, 0.1f));
        // Starting at z = -0.6 with steps of 1.2, the shot stands at 0.6 after the first one. The
        // wall fills -0.05 to 0.05, so it lies in the gap between two positions.
        s_Fast[line] = MakeShot("Fast", Vector3(x, 0, -0.6f), 60.0f, [line](Projectile* shot) {
            shot->side = 1;
            shot->continuousCollision = line == 0;
        });
    }
    arena.StepFrames(3);
    for (int line = 0; line < 2; ++line)
        Trace("%s line test: stopped at the wall %d", line == 0 ? "with" : "without",
              !Alive(s_Fast[line]) || s_Fast[line]->finished);

    // Launched inside an enemy: the overlap test at the start hits it.
    EnemyCharacter* enemy = AddEnemy("Enemy", Vector3(30.0f, 0, 0), 30.0f);
    // No frame is stepped between the launch and the trace, so the 10 damage must be dealt during
    // the launch itself and not by a later physics contact.
    Projectile* inside = MakeShot("Inside", Vector3(30.0f, 0, 0), 1.0f, {});
    Trace("launched inside: health %.0f, finished %d", enemy->health->current, inside->finished);
}

TEST_F(ProjectileTests, TheLineTestCatchesAThinWallBetweenStepsAndAShotLaunchedInsideAnEnemyHitsIt)
{
    const ArenaRun run = RunShots(&ThinWall);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "4 with line test: stopped at the wall 1",
        "4 without line test: stopped at the wall 0",
        "4 launched inside: health 20, finished 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
