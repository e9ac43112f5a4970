// What enemies put into the world, in the running arena on the dash
// course's player and stand-in enemies: the hazards that hurt the player
// (zone, contact hazard, strike hitbox, pulsing blob, body hitbox), the
// turret, tendril and vortex, and the buff burst, carrier and spawner.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyBehaviourProbes.h"
#include "Tests/Game/Player/DashCourse.h"
#include "Tests/Game/World/ShotFixtures.h"

#include "Game/Combat/Effects/ModifierEffects.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Abilities/EnemyTurret.h"
#include "Game/Enemies/Abilities/GrabbingTendril.h"
#include "Game/Enemies/Abilities/PullVortex.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Hazards/EnemyContactHitbox.h"
#include "Game/Enemies/Hazards/PlayerContactHazard.h"
#include "Game/Enemies/Hazards/PlayerDamageZone.h"
#include "Game/Enemies/Hazards/PulsingHazard.h"
#include "Game/Enemies/Hazards/TimedPlayerHitbox.h"
#include "Game/Enemies/World/EnemyWorldComponents.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Progression/Pickups/PhysicsCollectible.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Collider;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

// Checks the hazards and abilities by running scenario functions inside the arena and comparing
// the text they trace. A scenario builds the course, steps frames of a sixtieth of a second, often
// calls trigger callbacks by hand in place of real contact, and passes what it reads to Trace. The
// test function then checks the exit code, the errors logged after start-up and the traced lines.
// An expected line opens with the number of frames stepped so far, so adding or removing a step in
// a scenario shifts the lines after it. Sounds are read from the call log in FakeServices, and
// damage calls from the static list RecordingPlayer::s_Hits, which the scenarios clear before they
// count.
class EnemyHazardsArenaTest : public CoreArenaTest
{
};

// Places a point relative to the course's own x origin, at height 0. The traces take kCourseX off
// again, so Course(2, 3) is read back as 2.0 3.0 wherever the course stands.
Vector3 Course(float x, float z) { return Vector3(kCourseX + x, 0.0f, z); }

// The course's player with a tagged body; every hit lands (no invulnerable
// time after one) and it has health to spare.
PlayerCharacter* TaggedPlayer(const DashCourse& course, bool controlled = false)
{
    PlayerCharacter* player = course.m_Player;
    // The controller is added when the player has none yet; op_Implicit is the engine's test for a
    // live object, which a plain null check would not replace. The vortex and the walk ask for
    // one.
    if (controlled && !Object::op_Implicit(player->controller))
        player->controller = player->get_gameObject()->AddComponent<NuvraEngine::CharacterController>();
    TagPlayerBody(course);
    // With a wait after each hit, a second hit in the same scenario could be swallowed, and the
    // health differences would no longer show what one hazard did.
    player->hitInvulnerabilityTime = 0.0f;
    // The maximum goes up together with the health, so that 1000 is not above the player's limit.
    // The expected lines count down from this number.
    player->maxHealth = player->health = 1000;
    return player;
}

// Builds a sound event with nothing but a path. The fake presentation logs that path as "event
// <path>" when it starts and "end <path>" when it stops, so a scenario gives each hazard a path of
// its own to tell them apart.
SoundEvent* Sound(const char* path)
{
    auto* sound = Nuvra::Vorpex::New<SoundEvent>();
    sound->path = NewString(path);
    return sound;
}

// How often the fake presentation saw that call since `from`.
int Calls(const FakeServices& fakes, const std::string& call, size_t from = 0)
{
    const auto& calls = fakes.m_Presentation.m_Calls;
    // The start is clamped to the size of the log, since an iterator moved past the end is
    // undefined. Calls are compared as whole strings: "event loop-a" does not count "event loop-b"
    // or "end loop-a".
    return static_cast<int>(std::count(calls.begin() + static_cast<long>(std::min(from, calls.size())), calls.end(), call));
}

// Makes an object with a box trigger and one component T at the given place. Pass active = false
// when T needs fields set before it starts; the caller must then call SetActive(true) itself, or
// the component stays asleep.
template <class T>
T* Trigger(const char* name, Vector3 at, bool active = true)
{
    GameObject* object = GameObject::New(NewString(name));
    // Switched off before anything is added, so the component does not start on a half-built
    // object and the position is already right when it does.
    object->SetActive(false);
    object->get_transform()->set_position(at);
    object->AddComponent<NuvraEngine::BoxCollider>()->set_isTrigger(true);
    T* component = object->AddComponent<T>();
    if (active)
        object->SetActive(true);
    return component;
}

// --- Hazards that hurt the player ----------------------------------------------

PlayerDamageZone* Zone(Vector3 at, float delay, float lifetime, const char* loop)
{
    GameObject* object = GameObject::New(NewString("Zone"));
    // Same order as in Trigger: the zone must have its collider, delay and lifetime before it is
    // switched on, because it starts to work from those values.
    object->SetActive(false);
    object->get_transform()->set_position(at);
    auto* area = object->AddComponent<NuvraEngine::CapsuleCollider>();
    area->set_isTrigger(true);
    area->set_radius(1.5f);
    auto* zone = object->AddComponent<PlayerDamageZone>();
    // The zone is handed the collider it switches. Reading zoneCollider->get_enabled() is
    // therefore how the scenario sees whether the zone is armed.
    zone->zoneCollider = area;
    zone->damageByDifficulty = DifficultyInt(2);
    zone->colliderDelay = delay;
    zone->zoneLifetime = lifetime;
    zone->hurtLoopSound = Sound(loop);
    zone->damageSourceId = NewString("AcidPool");
    object->SetActive(true);
    return zone;
}

// Takes three zones through arming, hurting, refused hits, leaving and running out of lifetime.
// Entering and leaving are direct calls, so the player does not have to stand inside, and the
// zones can lie far up the course.
void DamageZones(GameArena& arena)
{
    FakeServices fakes;
    // Puts the recording player in place of the usual character, so that damage calls are listed
    // even when the player's own rules refuse them. Scenarios that do this are run with
    // RegisterBehaviourProbes.
    fakes.m_Progression.m_AddCharacter = &AddRecordingPlayer;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = TaggedPlayer(course);
    arena.StepFrames(2);

    // Unarmed for its delay, then every frame in it costs the damage; the
    // loop starts once.
    PlayerDamageZone* zone = Zone(Course(0.0f, 20.0f), 0.5f, 3.0f, "loop-a");
    // One frame is well short of the 0.5 s delay. With the 35 that follow it makes 36 frames, or
    // 0.6 s, so the two readings fall on either side of the arming.
    arena.StepFrames(1);
    const bool armedEarly = zone->zoneCollider->get_enabled();
    arena.StepFrames(35);
    Trace("armed: at start %d, after the delay %d", armedEarly, zone->zoneCollider->get_enabled());
    const int32_t before = player->get_Health();
    // Cleared just before entering, so the size of the list after five frames is the number of
    // calls the zone made in those frames.
    RecordingPlayer::s_Hits.clear();
    zone->OnTriggerEnter(BodyOf(player));
    arena.StepFrames(5);
    // Calls and health are traced side by side because they differ: five calls reach the player,
    // three land, and 3 x 2 takes 1000 down to 994. The guard on the empty list keeps the trace
    // from reading a first hit that is not there.
    Trace("five frames inside: health %d -> %d, loop plays %d (started %d), entry calls %zu, first \"%s\"", before,
          player->get_Health(), zone->hurtLoopPlaying, Calls(fakes, "event loop-a"), RecordingPlayer::s_Hits.size(),
          RecordingPlayer::s_Hits.empty() ? "" : RecordingPlayer::s_Hits[0].c_str());

    // Refused hits (god mode): no health, the loop goes on, nothing new.
    DevConsole::get_Instance()->set_GodMode(true);
    // A mark in the call log. Counting from here shows what happened during the refused hits
    // alone, without the loop's start from before.
    const size_t mark = fakes.m_Presentation.m_Calls.size();
    const int32_t guarded = player->get_Health();
    RecordingPlayer::s_Hits.clear();
    arena.StepFrames(5);
    // Five entry calls with unchanged health show that the zone goes on trying while the player
    // refuses. No new "event" and no "end" shows that the loop already playing was left as it was.
    Trace("refused: health %d -> %d, entry calls %zu, new loop plays %d, stops %d", guarded, player->get_Health(),
          RecordingPlayer::s_Hits.size(), Calls(fakes, "event loop-a", mark), Calls(fakes, "end loop-a", mark));
    DevConsole::get_Instance()->set_GodMode(false);
    // God mode is off again before the player leaves, so the stop of the loop is down to the exit
    // and not to a refused hit.
    zone->OnTriggerExit(BodyOf(player));
    arena.StepFrames(1);
    Trace("left: loop plays %d, stopped %d", zone->hurtLoopPlaying, Calls(fakes, "end loop-a"));

    // A zone that only meets refused hits never starts its loop.
    DevConsole::get_Instance()->set_GodMode(true);
    // No delay here, so the zone can act within the three frames that follow. It has a loop path
    // of its own, which keeps the first zone's calls out of the count.
    PlayerDamageZone* quiet = Zone(Course(0.0f, 25.0f), 0.0f, 3.0f, "loop-b");
    quiet->OnTriggerEnter(BodyOf(player));
    arena.StepFrames(3);
    Trace("refused from the start: loop started %d", Calls(fakes, "event loop-b"));
    // Entering and leaving within one frame leaves it outside.
    quiet->OnTriggerExit(BodyOf(player));
    // The player was inside, so this runs exit, enter, exit with no frame between. The last call
    // has to win: a zone that put off the entry but not the exit would show the player inside
    // after the next frame.
    quiet->OnTriggerEnter(BodyOf(player));
    quiet->OnTriggerExit(BodyOf(player));
    arena.StepFrames(1);
    // Read while god mode is still on, so the player loses nothing to this zone and the next one
    // starts from a clean state.
    Trace("in and out in one frame: inside %d", quiet->playerInside);
    DevConsole::get_Instance()->set_GodMode(false);

    // A zone that ends while hurting stops its loop on the way out.
    PlayerDamageZone* brief = Zone(Course(0.0f, 30.0f), 0.0f, 0.5f, "loop-c");
    // Nobody calls OnTriggerExit for this zone. Its loop has to be stopped by the zone's own end,
    // or the sound would play on with nothing left to stop it.
    brief->OnTriggerEnter(BodyOf(player));
    arena.StepFrames(2);
    const bool playing = brief->hurtLoopPlaying;
    // The object is fetched while the zone is alive, since the component cannot be asked for it
    // once destroyed. Afterwards op_Implicit on the kept pointer answers false if the object is
    // gone.
    GameObject* briefObject = brief->get_gameObject();
    // Together with the two frames above this makes 37 frames, about 0.62 s, past the lifetime of
    // 0.5 s.
    arena.StepFrames(35);
    Trace("lifetime: was playing %d, gone %d, loop stopped %d", playing, !Object::op_Implicit(briefObject),
          Calls(fakes, "end loop-c"));
}

TEST_F(EnemyHazardsArenaTest, ADamageZoneArmsLateHurtsEveryFrameInsideAndEndsWithItsLoopStopped)
{
    const ArenaRun run = Run(&DamageZones, &RegisterBehaviourProbes);
    // A failed exit code ends the test here and prints the log, since a trace from a run that
    // broke off would only add noise. The check for errors below lets the test go on to the trace.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // Five frames, five calls: the player's own hit rules let three land.
    const std::vector<std::string> expected = {
        "38 armed: at start 0, after the delay 1",
        "43 five frames inside: health 1000 -> 994, loop plays 1 (started 1), entry calls 5, first \"2 from AcidPool by nobody\"",
        "48 refused: health 994 -> 994, entry calls 5, new loop plays 0, stops 0",
        "49 left: loop plays 0, stopped 1",
        "52 refused from the start: loop started 0",
        "53 in and out in one frame: inside 0",
        "90 lifetime: was playing 1, gone 1, loop stopped 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Runs four kinds of hit against one player, so health carries over from each part to the next:
// two body hits of 4, one strike of 1 and one touch of the spikes for 1 take 1000 down to 990.
// Changing the damage of an early part changes the later expected lines too.
void HitVolumes(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = TaggedPlayer(course);

    // The body hitbox: the first contact counts however early in the game.
    EnemyCharacter* brute = AddTriggerEnemy("Brute", Course(3.0f, 0.0f));
    // The body hitbox has no damage of its own set here. The 4 lost per contact is the enemy's
    // settings value, reached through box->enemy.
    brute->settings->set_Damage(4);
    auto* box = Trigger<EnemyContactHitbox>("Brute Hitbox", Course(3.0f, 0.0f), false);
    box->enemy = brute;
    box->recoilForce = 50.0f;
    GameObject* rock = GameObject::New(NewString("Rock"));
    rock->get_transform()->set_position(Course(4.0f, 0.0f));
    box->recoilBody = rock->AddComponent<NuvraEngine::Rigidbody>();
    // Without gravity the rock stays at rest until something pushes it, so a speed above 0 later
    // on shows the recoil.
    box->recoilBody->set_useGravity(false);
    box->get_gameObject()->SetActive(true);
    // No frame has been stepped by the scenario yet, and the game clock stands at about 0.02 s. A
    // hitbox that took time 0 as its last hit would refuse this contact.
    const float start = NuvraEngine::Time::get_time();
    int32_t health = player->get_Health();
    box->Contact(BodyOf(player));
    Trace("first contact at %.2f s: health %d -> %d", static_cast<double>(start), health, player->get_Health());
    // 12 frames are 0.20 s, and the 4 further down make it 16, or about 0.27 s. The first contact
    // is refused and the second lands, which puts the hitbox's own wait between the two times. The
    // player's wait was set to 0 and plays no part.
    arena.StepFrames(12);
    health = player->get_Health();
    box->Contact(BodyOf(player));
    Trace("0.20 s later: health %d -> %d", health, player->get_Health());
    arena.StepFrames(4);
    health = player->get_Health();
    box->Contact(BodyOf(player));
    Trace("0.27 s after the first: health %d -> %d, the rock pushed %d", health, player->get_Health(),
          box->recoilBody->get_velocity().get_magnitude() > 0.0f);
    brute->isDead = true;
    // 20 frames are 0.33 s, longer than the gap that was enough for the last hit. What keeps this
    // contact from hurting is the enemy being dead, not the wait.
    arena.StepFrames(20);
    health = player->get_Health();
    box->Contact(BodyOf(player));
    Trace("dead enemy: health %d -> %d", health, player->get_Health());

    // The strike: off until 0.066 s after it starts, then it hurts, except
    // a player with its collisions off.
    auto* strike = Trigger<TimedPlayerHitbox>("Strike", Course(0.0f, -10.0f), false);
    // The strike switches its own trigger box, so the enabled flag of hitCollider tells whether it
    // is armed. The destroyDelay of 1 s leaves it alive through the frames below.
    strike->hitCollider = BodyOf(strike);
    strike->destroyDelay = 1.0f;
    strike->hitSound = Sound("strike");
    strike->get_gameObject()->SetActive(true);
    // 2 frames are about 0.033 s and the 4 after them bring it to 0.1 s, on either side of the
    // 0.066 s at which the strike arms.
    arena.StepFrames(2);
    const bool early = strike->hitCollider->get_enabled();
    arena.StepFrames(4);
    Trace("strike armed: after 2 frames %d, after 6 %d", early, strike->hitCollider->get_enabled());
    // The flag is set by hand around a single touch to stand for a dash. Health is read between
    // the two touches, so the refused one and the one that lands can be told apart.
    player->collisionsIgnored = true;
    health = player->get_Health();
    strike->OnTriggerEnter(BodyOf(player));
    player->collisionsIgnored = false;
    const int32_t dashing = player->get_Health();
    strike->OnTriggerEnter(BodyOf(player));
    // Both counts cover the two touches together. One stop and one play means that the sound went
    // once, not once per touch.
    Trace("strike: dashing %d -> %d, walking -> %d; sound stopped then played %d %d", health, dashing,
          player->get_Health(), Calls(fakes, "end strike"), Calls(fakes, "event strike"));

    // A strike that goes before 0.066 s never arms.
    auto* quick = Trigger<TimedPlayerHitbox>("Quick Strike", Course(0.0f, 2.0f), false);
    quick->hitCollider = BodyOf(quick);
    quick->destroyDelay = 0.03f;
    quick->get_gameObject()->SetActive(true);
    // Kept apart from the component because the loop asks about the object after it may have been
    // destroyed.
    GameObject* quickObject = quick->get_gameObject();
    bool everArmed = false;
    for (int frame = 0; frame < 8 && Object::op_Implicit(quickObject); ++frame)
    {
        // The collider is read before the frame is stepped, right after the loop has checked that
        // the strike still exists. Stepping first could leave this line reading a component that
        // is gone. With 0.03 s to live the strike lasts two frames.
        everArmed = everArmed || quick->hitCollider->get_enabled();
        arena.StepFrames(1);
    }
    Trace("quick strike: gone %d, ever armed %d", !Object::op_Implicit(quickObject), everArmed);

    // The contact hazard: one hit per touch, then gone at its lifetime.
    auto* spikes = Trigger<PlayerContactHazard>("Spikes", Course(0.0f, 4.0f));
    spikes->selfDestruct = true;
    spikes->hazardLifetime = 0.5f;
    spikes->hitSound = Sound("spikes");
    health = player->get_Health();
    spikes->OnTriggerEnter(BodyOf(player));
    Trace("spikes: health %d -> %d, sound %d", health, player->get_Health(), Calls(fakes, "event spikes"));
    GameObject* spikesObject = spikes->get_gameObject();
    // 27 frames are 0.45 s and 5 more make 32, or about 0.53 s, on either side of the lifetime of
    // 0.5 s.
    arena.StepFrames(27);
    const bool stillThere = Object::op_Implicit(spikesObject);
    arena.StepFrames(5);
    Trace("spikes: there at 0.45 s %d, gone after 0.5 s %d", stillThere, !Object::op_Implicit(spikesObject));
}

TEST_F(EnemyHazardsArenaTest, BodyHitboxesStrikesAndContactHazardsHurtThePlayerByTheirRules)
{
    const ArenaRun run = Run(&HitVolumes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> expected = {
        "0 first contact at 0.02 s: health 1000 -> 996",
        "12 0.20 s later: health 996 -> 996",
        "16 0.27 s after the first: health 996 -> 992, the rock pushed 1",
        "36 dead enemy: health 992 -> 992",
        "42 strike armed: after 2 frames 0, after 6 1",
        "42 strike: dashing 992 -> 992, walking -> 991; sound stopped then played 1 1",
        "44 quick strike: gone 1, ever armed 0",
        "44 spikes: health 991 -> 990, sound 1",
        "76 spikes: there at 0.45 s 1, gone after 0.5 s 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Follows one blob from its start to its owner's death. The sizes are steered from outside frame
// by frame, so that the gap between grow sounds depends on the blob's own limit and not on chance.
void Blobs(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = TaggedPlayer(course);
    GameObject* group = GameObject::New(NewString("Group"));
    EnemyCharacter* owner = AddTriggerEnemy("Blob Owner", Course(6.0f, -6.0f));
    // The owner is given a parent so that the blob's move can be seen: it starts under the owner
    // and must end up under the owner's parent. From there it no longer moves or dies with the
    // owner through the hierarchy, and has to do both by itself.
    owner->get_transform()->set_parent(group->get_transform());
    owner->bonusDamage = 2;
    auto* blob = Trigger<PulsingHazard>("Blob", Course(6.0f, -6.0f), false);
    blob->get_transform()->set_parent(owner->get_transform());
    // One size, so each pick is decided by sizeFactor: the scenario flips it
    // so the blob grows by 2 and shrinks by turns, reaching each at once.
    blob->sizeRange = NuvraEngine::Vector2(1.0f, 1.0f);
    blob->sizeFactor = 3.0f;
    // At 60 frames a second this allows about 16.7 units a frame, far more than the 2 units
    // between sizes 1 and 3.
    blob->growSpeed = 1000.0f;
    blob->growSound = Sound("grow");
    // Switched on after it was put under the owner, because the blob looks for its owner and
    // changes its parent when it starts.
    blob->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    Trace("blob: under the group %d, owner found %d, first pick's sound %d",
          blob->get_transform()->get_parent() == group->get_transform(), blob->owner == owner,
          Calls(fakes, "event grow"));
    std::vector<int> soundFrames;
    for (int frame = 1; frame <= 600; ++frame)
    {
        const size_t mark = fakes.m_Presentation.m_Calls.size();
        // Below 2 the next pick is 3, otherwise 1. The threshold lies halfway between the two
        // sizes, so a blob that has reached one is sent to the other.
        blob->sizeFactor = blob->get_transform()->get_localScale().x < 2.0f ? 3.0f : 1.0f;
        arena.StepFrames(1);
        // Counted from this frame's mark, so a frame is listed when the sound started in it. The
        // loop covers 600 frames, or 10 s, long enough for two more sounds after the first pick's.
        if (Calls(fakes, "event grow", mark) > 0)
            soundFrames.push_back(frame);
    }
    std::string frames;
    for (int frame : soundFrames)
        frames += " " + std::to_string(frame);
    Trace("grow sounds at frames%s", frames.c_str());
    const int32_t health = player->get_Health();
    // The expected loss is 3, which includes the owner's bonusDamage of 2. A blob that lost sight
    // of its owner would take less.
    blob->OnTriggerEnter(BodyOf(player));
    Trace("blob touch: health %d -> %d", health, player->get_Health());
    // The blob is no longer a child of the owner, so arriving at 2.0 3.0 within one frame shows
    // that it copies the position itself.
    owner->get_transform()->set_position(Course(2.0f, 3.0f));
    arena.StepFrames(1);
    const Vector3 at = blob->get_transform()->get_position();
    Trace("follows the body: %.1f %.1f", static_cast<double>(at.x - kCourseX), static_cast<double>(at.z));
    GameObject* blobObject = blob->get_gameObject();
    // Setting the flag does not destroy the owner. The blob must notice it on its own, go within
    // two frames and stop its grow sound.
    owner->isDead = true;
    arena.StepFrames(2);
    Trace("owner dead: blob gone %d, grow sound stopped %d", !Object::op_Implicit(blobObject),
          Calls(fakes, "end grow"));
}

TEST_F(EnemyHazardsArenaTest, APulsingBlobFollowsItsOwnerGrowsWithASoundAtMostEveryFourSecondsAndGoesWithIt)
{
    const ArenaRun run = Run(&Blobs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // The first sound came in the frame before the loop, and the next ones are 244 frames apart,
    // about 4.07 s. That is the first growth after the four seconds are over; the growths in
    // between stay silent.
    const std::vector<std::string> expected = {
        "1 blob: under the group 1, owner found 1, first pick's sound 1",
        "601 grow sounds at frames 244 488",
        "601 blob touch: health 1000 -> 997",
        "602 follows the body: 2.0 3.0",
        "604 owner dead: blob gone 1, grow sound stopped 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Turret, tendril, vortex ---------------------------------------------------

float Yaw(NuvraEngine::Transform* transform) { return transform->get_eulerAngles().y; }

// The smaller angle between two headings, from 0 to 180 degrees. A turn from 359 to 0.5 gives
// 358.5 by subtraction, which becomes 1.5; without that, a turret crossing north would seem to
// spin almost all the way round.
float TurnBetween(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// Every live object of that name, switched on or not.
std::vector<GameObject*> Named(const char* name)
{
    std::vector<GameObject*> found;
    // The engine answers an array of the found type (as the managed
    // runtime's arrays are covariant): read it through its typed view.
    System::Array* untyped = reinterpret_cast<System::Array*>(
        Object::FindObjectsOfTypeIncludingAssets(NuvraEngine::TypeOf(GameObject::VorpexClass())));
    System::ArrayOf<GameObject*>::VorpexClass();
    auto* all = reinterpret_cast<System::ArrayOf<GameObject*>*>(
        NuvraEngine::CastObjectArray(untyped, GameObject::VorpexClass()));
    // A null array gives an empty result, so Count answers 0 and does not fail.
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
    {
        GameObject* object = (*all)[at];
        // Whether the object is alive is tested before its name is read. The name must match in
        // full: copies carry "(Clone)" at the end, so counting "Turret Shot(Clone)" leaves the
        // prefab itself out.
        if (Object::op_Implicit(object) && std::string(Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str()) == name)
            found.push_back(object);
    }
    return found;
}

// Counts what is in the world now, not what was ever made: a shot that has been destroyed drops
// out. Switched-off copies count too, which the scenarios with inactive prefabs rely on.
int Count(const char* name) { return static_cast<int>(Named(name).size()); }

// Moves the player around a turret at rest, so that distance decides what it does: 12 units is
// inside the aim range of 20 but outside the fire range of 6, and 4 units is inside both.
void Turrets(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = TaggedPlayer(course);
    NuvraEngine::Transform* body = player->get_BodyTransform();
    body->set_position(Course(0.0f, 12.0f));
    EnemyCharacter* enemy = AddTriggerEnemy("Gunner", Course(0.0f, 0.0f));
    // The template is made 50 units down the course, away from the player and the turret, and is
    // looked up by name only through its copies.
    GameObject* shotPrefab = MakeShot("Turret Shot", Course(0.0f, -50.0f), 5.0f, nullptr, false)->get_gameObject();
    GameObject* muzzle = GameObject::New(NewString("Muzzle"));
    auto* turret = Trigger<EnemyTurret>("Turret", Course(0.0f, 0.0f), false);
    muzzle->get_transform()->set_parent(turret->get_transform());
    turret->enemy = enemy;
    turret->aimRange = 20.0f;
    turret->turnSpeed = 90.0f;
    turret->fireRange = 6.0f;
    turret->fireInterval = 0.5f;
    turret->projectilePrefab = shotPrefab;
    turret->muzzle = muzzle;
    turret->get_gameObject()->SetActive(true);
    arena.StepFrames(1);

    // The player steps aside: the turret turns at most 1.5 degrees a frame.
    body->set_position(Course(12.0f, 0.0f));
    float worst = 0.0f;
    for (int frame = 0; frame < 30; ++frame)
    {
        const float yaw = Yaw(turret->get_transform());
        arena.StepFrames(1);
        // Keeps the largest single step. A turret that snapped to its target once would show here
        // even if its other frames were right.
        worst = std::max(worst, TurnBetween(yaw, Yaw(turret->get_transform())));
    }
    Trace("turning: at most %.2f degrees a frame, shots out of range %d", static_cast<double>(worst),
          Count("Turret Shot(Clone)"));
    // Out of range the timer ran on: the first shot on entering comes at once.
    body->set_position(Course(4.0f, 0.0f));
    arena.StepFrames(1);
    Projectile* shot = nullptr;
    // One shot exists at this point, so it does not matter that the loop keeps the last one found.
    // If there were none, shot stays null and the trace prints 0 for owner and target.
    for (GameObject* made : Named("Turret Shot(Clone)"))
        shot = made->GetComponent<Projectile>();
    Trace("in range: shots %d, owner is the turret %d, target the player %d", Count("Turret Shot(Clone)"),
          shot != nullptr && shot->get_Owner() == turret->get_gameObject(),
          shot != nullptr && shot->get_Target() == player->get_gameObject());
    // 60 frames are two fire intervals of 0.5 s. The expected total of 2 is the shot on entering
    // and one more, with the next not yet out when the second ends.
    arena.StepFrames(60);
    Trace("a second later: shots %d", Count("Turret Shot(Clone)"));
    // A dead enemy's turret neither fires nor turns.
    enemy->isDead = true;
    // The player goes to the opposite side but stays within fire range, so a working turret would
    // have both to turn and to shoot in these 60 frames.
    body->set_position(Course(-4.0f, 0.0f));
    const float deadYaw = Yaw(turret->get_transform());
    arena.StepFrames(60);
    Trace("dead: shots %d, turned %d", Count("Turret Shot(Clone)"), TurnBetween(deadYaw, Yaw(turret->get_transform())) > 0.01f);
    // A prefab that is no projectile is made and left alone.
    enemy->isDead = false;
    GameObject* rock = GameObject::New(NewString("Rock Shot"));
    rock->SetActive(false);
    turret->projectilePrefab = rock;
    // Alive again, the turret shoots at once and then 30 frames later, which gives 2 in 40 frames.
    // The second copy matters: it shows that the first one, without a Projectile, did not upset
    // the turret. The prefab is inactive, and so are its copies.
    arena.StepFrames(40);
    Trace("non-projectile shots made %d", Count("Rock Shot(Clone)"));
}

TEST_F(EnemyHazardsArenaTest, ATurretTurnsAtItsSpeedFiresAtOnceOnEnteringRangeAndNeverWhileItsEnemyIsDead)
{
    const ArenaRun run = Run(&Turrets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> expected = {
        "31 turning: at most 1.50 degrees a frame, shots out of range 0",
        "32 in range: shots 1, owner is the turret 1, target the player 1",
        "92 a second later: shots 2",
        "152 dead: shots 2, turned 0",
        "192 non-projectile shots made 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Checks what a tendril does to the things it touches and that it undoes it, first when the player
// leaves and then when the owner dies with the player, a shot and an item still held.
void Tendrils(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = TaggedPlayer(course);
    EnemyCharacter* owner = AddTriggerEnemy("Tendril Owner", Course(0.0f, 0.0f));
    auto* tendril = Trigger<GrabbingTendril>("Tendril", Course(0.0f, 2.0f), false);
    tendril->owner = owner;
    tendril->playerStatusValue = 0.7f;
    // Far longer than the few frames of the scenario, so the tendril stays where it is and the
    // touches made by hand are not mixed with real ones.
    tendril->idleTime = 100.0f;
    tendril->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    // Speed factors are traced as a difference from this count, so whatever the player already has
    // does not matter.
    const int32_t factors = player->speedFactorCount;

    // Two touches, one hold.
    tendril->OnTriggerEnter(BodyOf(player));
    tendril->OnTriggerEnter(BodyOf(player));
    Trace("held twice: speed factors +%d, statuses %d", player->speedFactorCount - factors, player->get_StatusCount());
    // One exit answers two entries and must free the player fully. A tendril that counted touches
    // would still hold on here.
    tendril->OnTriggerExit(BodyOf(player));
    arena.StepFrames(1);
    Trace("let go: speed factors +%d, statuses %d", player->speedFactorCount - factors, player->get_StatusCount());

    // The player's shot is slowed, an enemy's is not; a thrown item slows.
    Projectile* mine = MakeShot("Player Shot", Course(0.0f, 2.0f), 10.0f, [](Projectile* p) { p->side = 0; });
    Projectile* theirs = MakeShot("Enemy Shot", Course(0.0f, 2.0f), 10.0f, [](Projectile* p) { p->side = 1; });
    GameObject* thrown = GameObject::New(NewString("Thrown"));
    thrown->set_tag(NewString(GrabbingTendril::kCatchableTag));
    thrown->AddComponent<NuvraEngine::SphereCollider>();
    auto* itemBody = thrown->AddComponent<NuvraEngine::Rigidbody>();
    // With no gravity, the item keeps its x speed of 10 unless the tendril changes it. The
    // expected 2.0 is 10 x 0.2, and letting go must bring back 10.0 from it.
    itemBody->set_useGravity(false);
    itemBody->set_velocity(Vector3(10.0f, 0.0f, 0.0f));
    auto* item = thrown->AddComponent<PhysicsCollectible>();
    tendril->OnTriggerEnter(BodyOf(mine));
    tendril->OnTriggerEnter(BodyOf(theirs));
    tendril->OnTriggerEnter(BodyOf(item));
    // Read right after the touches with no frame between, so the slowing has to happen in the
    // callback itself.
    Trace("caught: shots listed %d (mine scaled %d, theirs %d), item factor %.1f speed %.1f",
          tendril->slowedProjectiles->GetCount(), mine->timeScaled, theirs->timeScaled,
          static_cast<double>(item->get_SpeedFactor()), static_cast<double>(itemBody->get_velocity().x));

    // Held when the owner dies: the tendril goes and lets everything go.
    mine->SetSpeedMultiplier(0.2f);
    tendril->OnTriggerEnter(BodyOf(player));
    GameObject* tendrilObject = tendril->get_gameObject();
    // The owner dies by its own KillSelf here, not through the bare isDead flag as in the other
    // scenarios. None of the held things gets an exit call, so the release has to come from the
    // tendril as it goes.
    owner->KillSelf();
    arena.StepFrames(2);
    Trace("owner died while holding: tendril gone %d, speed factors +%d, statuses %d, item factor %.1f speed %.1f, "
          "shot multiplier %.1f",
          !Object::op_Implicit(tendrilObject), player->speedFactorCount - factors, player->get_StatusCount(),
          static_cast<double>(item->get_SpeedFactor()), static_cast<double>(itemBody->get_velocity().x),
          static_cast<double>(mine->get_SpeedMultiplier()));
}

TEST_F(EnemyHazardsArenaTest, ATendrilHoldsThePlayerOnceSlowsOnlyThePlayersShotsAndLetsAllGoWhenItsOwnerDies)
{
    const ArenaRun run = Run(&Tendrils);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> expected = {
        "1 held twice: speed factors +1, statuses 1",
        "2 let go: speed factors +0, statuses 0",
        "2 caught: shots listed 1 (mine scaled 1, theirs 0), item factor 0.2 speed 2.0",
        "4 owner died while holding: tendril gone 1, speed factors +0, statuses 0, item factor 1.0 speed 10.0, shot "
        "multiplier 1.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Times the first pull, then kills the enemy during it and follows the player's z to see when the
// pulling ends. The player needs a controller here.
void Vortices(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = TaggedPlayer(course, true);
    NuvraEngine::Transform* body = player->get_BodyTransform();
    body->set_position(Course(0.0f, 0.0f));
    EnemyCharacter* enemy = AddTriggerEnemy("Vortex Enemy", Course(0.0f, 8.0f));
    auto* vortex = enemy->get_gameObject()->AddComponent<PullVortex>();
    vortex->firstDelay = 1.0f;
    // Equal ends leave nothing to chance: the first pull is due at 1 + 0.5 = 1.5 s on every run.
    vortex->intervalRange = NuvraEngine::Vector2(0.5f, 0.5f);
    vortex->pullDuration = 1.0f;
    vortex->pullSpeed = 3.0f;
    arena.StepFrames(1);
    const float started = NuvraEngine::Time::get_time();
    int firstPull = -1;
    // Bounded at 120 frames, or 2 s, so a vortex that never pulls ends the loop and shows up as a
    // wrong time in the trace instead of hanging the run.
    for (int frame = 1; frame <= 120 && firstPull < 0; ++frame)
    {
        arena.StepFrames(1);
        if (vortex->pulling)
            firstPull = frame;
    }
    Trace("first pull after %.2f s (first delay 1 + interval 0.5)", static_cast<double>(NuvraEngine::Time::get_time() - started));
    // The enemy dies mid-pull: the player is pulled on to the end, no new one.
    arena.StepFrames(20);
    enemy->isDead = true;
    const float z0 = body->get_position().z;
    // At 3 units a second these 20 frames move the player about 1 unit towards the enemy at z = 8.
    // The trace asks for more than 0.5, so it does not depend on the exact frame.
    arena.StepFrames(20);
    const float z1 = body->get_position().z;
    // 80 frames after the pull began it is over, so z2 is a resting place. The 120 frames that
    // follow are four times the 0.5 s interval, enough for another pull to start and move the
    // player away from it.
    arena.StepFrames(40);
    const float z2 = body->get_position().z;
    arena.StepFrames(120);
    const float z3 = body->get_position().z;
    // An infinite nextTime is how the vortex says that nothing more is due. It is checked besides
    // the position, since a late pull could still lie beyond the frames watched.
    Trace("enemy dead mid-pull: pulled on %d, then still %d, next pull %s", z1 > z0 + 0.5f, std::fabs(z3 - z2) < 0.001f,
          std::isinf(vortex->nextTime) ? "never" : "scheduled");
}

TEST_F(EnemyHazardsArenaTest, AVortexPullsAfterItsFirstDelayAndADeadEnemysPullRunsToItsEndWithNoneAfter)
{
    const ArenaRun run = Run(&Vortices);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> expected = {
        "92 first pull after 1.50 s (first delay 1 + interval 0.5)",
        "292 enemy dead mid-pull: pulled on 1, then still 1, next pull never",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Buff burst, carrier, spawner ----------------------------------------------

void WorldPieces(GameArena& arena)
{
    FakeServices fakes;
    MakeCourse(fakes);
    EnemyCharacter* buffed = AddTriggerEnemy("Buffed", Course(0.0f, 0.0f));
    EnemyCharacter* fresh = AddTriggerEnemy("Fresh", Course(1.0f, 0.0f));
    // The first already carries the burst's buff, half run out.
    buffed->RegisterHitEffect(DamageBonusEffect::New(NewString(EnemyDamageBuffBurst::kBonusEffectName),
                                                     EnemyDamageBuffBurst::kTimed, 3, 4.0f),
                              true, true);
    // 120 frames are 2 s of the 4 s buff. The time left then differs clearly between a buff that
    // was renewed and one that simply ran on.
    arena.StepFrames(120);
    auto* burst = Trigger<EnemyDamageBuffBurst>("Burst", Course(0.0f, 0.0f), false);
    burst->buffDuration = 4.0f;
    burst->bonusByDifficulty = DifficultyInt(3);
    burst->buffRadius = 2.0f;
    burst->buffDelay = 0.5f;
    burst->get_gameObject()->SetActive(true);
    // The burst goes off 0.5 s, or 30 frames, after it starts, so 40 frames see it through. The
    // late enemy is added afterwards, well inside the radius of 2, and must get nothing.
    arena.StepFrames(40);
    EnemyCharacter* late = AddTriggerEnemy("Late", Course(0.5f, 0.0f));
    arena.StepFrames(5);
    // About a quarter of a second has passed since the burst, so a renewed buff has 4 - 0.25 =
    // 3.75 s left, printed as 3.8. Without renewal about 1.25 s would be left. The bonus stays 3
    // and not 6, as the two buffs are merged and not added.
    TimedEffect* effect = buffed->FindTimedEffect(NewString(EnemyDamageBuffBurst::kBonusEffectName));
    Trace("burst: bonus buffed %d fresh %d late %d; the buffed one's remaining %.1f s, aura on fresh %d",
          buffed->get_BonusDamage(), fresh->get_BonusDamage(), late->get_BonusDamage(),
          static_cast<double>(effect != nullptr ? effect->get_RemainingTime() : -1.0f),
          fresh->FindTimedEffect(NewString(EnemyDamageBuffBurst::kAuraEffectName)) != nullptr);

    // The carrier: a rider with a former parent goes to the root on leaving.
    GameObject* leader = GameObject::New(NewString("Leader"));
    leader->get_transform()->set_position(Course(5.0f, 5.0f));
    auto* carrier = Trigger<TaggedRiderCarrier>("Carrier", Course(0.0f, 5.0f), false);
    carrier->followTarget = leader;
    carrier->get_gameObject()->SetActive(true);
    GameObject* home = GameObject::New(NewString("Home"));
    GameObject* rider = GameObject::New(NewString("Rider"));
    rider->set_tag(NewString(TaggedRiderCarrier::kRiderTag));
    // The rider starts under another object, so its parent after leaving tells two outcomes apart:
    // none, which is expected, or back under Home.
    rider->get_transform()->set_parent(home->get_transform());
    Collider* riderBody = rider->AddComponent<NuvraEngine::BoxCollider>();
    GameObject* stranger = GameObject::New(NewString("Stranger"));
    Collider* strangerBody = stranger->AddComponent<NuvraEngine::BoxCollider>();
    arena.StepFrames(1);
    carrier->OnTriggerEnter(riderBody);
    carrier->OnTriggerEnter(strangerBody);
    // Both parents are read before the exit call, which changes them again.
    const bool carried = rider->get_transform()->get_parent() == carrier->get_transform();
    const bool strangerCarried = stranger->get_transform()->get_parent() == carrier->get_transform();
    carrier->OnTriggerExit(riderBody);
    // The carrier started 5 units from its leader and must stand on it after one frame. The
    // stranger went through the same entry call but has no rider tag, so it is not picked up.
    Trace("carrier: at the leader %d, rider carried %d, stranger %d, after leaving parent none %d",
          Vector3::Distance(carrier->get_transform()->get_position(), leader->get_transform()->get_position()) < 0.001f,
          carried, strangerCarried, !Object::op_Implicit(rider->get_transform()->get_parent()));

    // The spawner: with (0, 0) one per frame; with a range at most one a frame.
    GameObject* seed = GameObject::New(NewString("Seedling"));
    seed->SetActive(false);
    // Its intervalRange is left as it comes, which is the (0, 0) case. The prefab is inactive, so
    // the copies do nothing but can still be counted.
    auto* everyFrame = Trigger<RandomIntervalSpawner>("Every Frame", Course(0.0f, 10.0f), false);
    everyFrame->spawnPrefab = seed;
    everyFrame->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    // Taken as a baseline after the first frame, so the ten frames that follow are counted without
    // anything from the start.
    const int first = Count("Seedling(Clone)");
    arena.StepFrames(10);
    const int ten = Count("Seedling(Clone)") - first;
    // Removed before the next spawner is tried. That one also makes a prefab of another name, so
    // the counts cannot mix.
    Object::Destroy(everyFrame->get_gameObject());
    GameObject* spore = GameObject::New(NewString("Spore"));
    spore->SetActive(false);
    auto* ranged = Trigger<RandomIntervalSpawner>("Ranged", Course(0.0f, 12.0f), false);
    ranged->spawnPrefab = spore;
    // A frame is about 0.017 s, so an interval of 0.01 s can be over more than once before the
    // next frame. The spawner must still make one copy at most and not catch up.
    ranged->intervalRange = NuvraEngine::Vector2(0.01f, 0.02f);
    ranged->get_gameObject()->SetActive(true);
    int most = 0;
    for (int frame = 0; frame < 20; ++frame)
    {
        const int before = Count("Spore(Clone)");
        arena.StepFrames(1);
        // Measured frame by frame, because a total over 20 frames would not show two copies made
        // in one of them.
        most = std::max(most, Count("Spore(Clone)") - before);
    }
    // A 0.01 to 0.02 s interval is due on most frames: more than one a frame
    // would show as 2 here, none as 0.
    Trace("spawner: (0, 0) made %d in 10 frames; a short range made at most %d in a frame, more than 5 in 20 %d", ten,
          most, Count("Spore(Clone)") > 5);
}

TEST_F(EnemyHazardsArenaTest, ABurstMergesBuffsOnceACarrierDropsRidersToTheRootAndASpawnerMakesOneAFrameAtMost)
{
    const ArenaRun run = Run(&WorldPieces);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> expected = {
        "165 burst: bonus buffed 3 fresh 3 late 0; the buffed one's remaining 3.8 s, aura on fresh 1",
        "166 carrier: at the leader 1, rider carried 1, stranger 0, after leaving parent none 1",
        "197 spawner: (0, 0) made 10 in 10 frames; a short range made at most 1 in a frame, more than 5 in 20 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The walk: a zone, a turret, a tendril, a vortex ---------------------------

// The player walks up the course through a zone, past a turret and into a
// tendril, then a vortex further on drags it; every frame's damage calls,
// speed factors, statuses and position go into the trace.
void Walk(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_AddCharacter = &AddRecordingPlayer;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = TaggedPlayer(course, true);
    // Unlike the other scenarios, the walk gives the player a wait of 0.5 s after a hit, so
    // standing in the zone does not cost health in every frame.
    player->hitInvulnerabilityTime = 0.5f;
    NuvraEngine::Transform* body = player->get_BodyTransform();
    // Course gives height 0, so the body's own height is added back; otherwise the player would be
    // moved to the ground plane before the walk.
    body->set_position(Course(0.0f, -6.0f) + Vector3(0.0f, body->get_position().y, 0.0f));
    RecordingPlayer::s_Hits.clear();

    // The zone reaches 1.5 units around z = -3, so the player walks through it from about -4.5 to
    // -1.5. Its 60 s lifetime outlasts the 6 s walk. The damage is set to 1 after it is switched
    // on but before the first frame.
    PlayerDamageZone* zone = Zone(Course(0.0f, -3.0f), 0.0f, 60.0f, "walk-zone");
    zone->damageByDifficulty = DifficultyInt(1);
    EnemyCharacter* gunner = AddTriggerEnemy("Gunner", Course(5.0f, 0.0f));
    GameObject* muzzle = GameObject::New(NewString("Muzzle"));
    auto* turret = Trigger<EnemyTurret>("Turret", Course(5.0f, 0.0f), false);
    muzzle->get_transform()->set_parent(turret->get_transform());
    turret->enemy = gunner;
    turret->aimRange = 12.0f;
    turret->turnSpeed = 120.0f;
    // The turret stands 5 units to the side, so a range of 6 covers about 3.3 units of the path on
    // either side of z = 0.
    turret->fireRange = 6.0f;
    turret->fireInterval = 1.0f;
    turret->projectilePrefab =
        MakeShot("Walk Shot", Course(0.0f, -50.0f), 5.0f, [](Projectile* p) { p->side = 1; }, false)->get_gameObject();
    turret->muzzle = muzzle;
    turret->get_gameObject()->SetActive(true);
    EnemyCharacter* grabber = AddTriggerEnemy("Grabber", Course(-3.0f, 4.0f));
    auto* tendril = Trigger<GrabbingTendril>("Tendril", Course(0.0f, 3.0f), false);
    tendril->owner = grabber;
    tendril->idleTime = 0.5f;
    tendril->roamRadius = 1.0f;
    tendril->moveSpeed = 1.0f;
    tendril->chaseRangeByDifficulty = DifficultyFloat(10.0f);
    tendril->get_gameObject()->SetActive(true);
    EnemyCharacter* puller = AddTriggerEnemy("Puller", Course(0.0f, 12.0f));
    auto* vortex = puller->get_gameObject()->AddComponent<PullVortex>();
    // The first pull is due after 3 s plus an interval of 1 to 2 s, so between 4 and 5 s. The 360
    // frames are 6 s, which leaves room for the whole pull of 1 s.
    vortex->firstDelay = 3.0f;
    vortex->intervalRange = NuvraEngine::Vector2(1.0f, 2.0f);
    vortex->pullDuration = 1.0f;
    vortex->pullSpeed = 2.0f;

    NuvraEngine::CharacterController* controller = player->get_CharacterController();
    // How many of the recorded hits have been printed already. It lives outside the loop, so each
    // call appears in the line of the frame in which it came.
    size_t hits = 0;
    for (int frame = 0; frame < 360; ++frame)
    {
        // Walking up the course at 3 units a second, half that while held.
        if (body->get_position().z < 7.0f)
            controller->Move(Vector3(0.0f, 0.0f, (player->speedFactorCount > 0 ? 1.5f : 3.0f) / 60.0f));
        arena.StepFrames(1);
        std::string calls;
        for (; hits < RecordingPlayer::s_Hits.size(); ++hits)
            calls += (calls.empty() ? "" : "; ") + RecordingPlayer::s_Hits[hits];
        const Vector3 at = body->get_position();
        // The string built for the hits lives until the end of this statement, so its c_str() is
        // valid during the call. It must not be moved into a pointer kept from an earlier line.
        Trace("at %.2f %.2f health %d factors %d statuses %d shots %d%s%s", static_cast<double>(at.x - kCourseX),
              static_cast<double>(at.z), player->get_Health(), player->speedFactorCount, player->get_StatusCount(),
              Count("Walk Shot(Clone)"), vortex->pulling ? " pulled" : "",
              calls.empty() ? "" : (" hits: " + calls).c_str());
    }
}

TEST_F(EnemyHazardsArenaTest, AWalkThroughAZonePastATurretIntoATendrilAndAVortexTracesTheSameOnEveryRun)
{
    // The whole trace is not pinned to fixed text, as the vortex picks its interval from a range.
    // What is required is that a second run gives the same lines, positions included, so the picks
    // have to repeat.
    const ArenaRun first = Run(&Walk, &RegisterBehaviourProbes);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(first).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(first));
    const ArenaRun second = Run(&Walk, &RegisterBehaviourProbes);
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    // Looks for a piece of text anywhere in a line. The four checks below make sure that the zone,
    // the tendril, the vortex and the turret each had their part, since two runs in which nothing
    // happened would be equal as well.
    const auto has = [&](const std::string& text)
    {
        return std::any_of(first.m_Trace.begin(), first.m_Trace.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("from AcidPool by nobody")) << ::testing::PrintToString(first.m_Trace);
    EXPECT_TRUE(has("statuses 1")) << ::testing::PrintToString(first.m_Trace);
    EXPECT_TRUE(has("pulled")) << ::testing::PrintToString(first.m_Trace);
    EXPECT_TRUE(has("shots 1")) << ::testing::PrintToString(first.m_Trace);
}
} // namespace
} // namespace Game::Testing
