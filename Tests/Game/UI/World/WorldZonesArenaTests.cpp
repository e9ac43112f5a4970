// The world's zones and small pieces in the running arena, on stand-in
// enemies with trigger bodies and the dash course's player: the damage
// zone's sweep, player tracking and destroyables, the ground hazard's arming
// and cooldown, the summon pod's rise, the plain bar's colours, the dual
// image effect's switches and the curve mover taking the rig's camera.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Player/DashCourse.h"

#include "Game/Core/GameNames.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/World/CrossBurstEmitter.h"
#include "Game/UI/World/DualMaterialEffect.h"
#include "Game/UI/World/GroundHazard.h"
#include "Game/UI/World/LingeringCloud.h"
#include "Game/UI/World/PlayerBomb.h"
#include "Game/UI/World/SimpleHealthBar.h"
#include "Game/UI/World/EnemySummonPod.h"
#include "Game/UI/World/WorldDamageZone.h"
#include "Game/World/WorldObject.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <limits>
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

// Each test hands one scenario function to Run, which plays it in an arena and returns the exit
// code, the log and the collected Trace lines. The scenario only reports what it sees; the
// expectations are checked afterwards against the whole trace. A line starts with the number of
// frames stepped so far, so adding, removing or resizing a StepFrames call shifts the expected
// text of the lines after it.
class WorldZonesArenaTest : public CoreArenaTest
{
};

// Positions are offsets from the course origin on the ground plane, with the height fixed at 0.
Vector3 Course(float x, float z) { return Vector3(kCourseX + x, 0.0f, z); }

// A zone of radius 2, configured before it is enabled.
WorldDamageZone* Zone(Vector3 at)
{
    GameObject* object = GameObject::New(NewString("Zone"));
    // Inactive while it is built, because the sweep runs on enabling: a damage value or flag set
    // after SetActive(true) would come too late for it. Callers fill in the fields and then
    // activate the object themselves.
    object->SetActive(false);
    object->get_transform()->set_position(at);
    auto* area = object->AddComponent<NuvraEngine::SphereCollider>();
    area->set_isTrigger(true);
    area->set_radius(2.0f);
    return object->AddComponent<WorldDamageZone>();
}

// The cast cuts off any fraction, so the trace shows whole points of health.
std::string Health(EnemyCharacter* enemy) { return std::to_string(static_cast<int>(enemy->health->current)); }

// Plays five zones one after another in the same arena. Their centres lie 10 apart along z while
// each has a radius of 2, so a zone cannot reach the enemies set up for another one.
void Zones(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = TagPlayerBody(course);
    arena.StepFrames(2);

    // One sweep on enabling: both enemies inside once, then inactive.
    EnemyCharacter* a = AddTriggerEnemy("A", Course(0.5f, 0.0f));
    // About 0.71 from the zone's centre, inside the radius of 2; the third enemy, 6 away, is
    // clearly beyond it.
    EnemyCharacter* b = AddTriggerEnemy("B", Course(-0.5f, 0.5f));
    EnemyCharacter* outside = AddTriggerEnemy("Outside", Course(6.0f, 0.0f));
    arena.StepFrames(1);
    WorldDamageZone* pulse = Zone(Course(0.0f, 0.0f));
    pulse->enemyDamage = 10;
    pulse->singlePulse = true;
    pulse->get_gameObject()->SetActive(true);
    // Three frames rather than one, so that a zone hitting on every frame would show: a single
    // pulse of 10 leaves 90, repeated ones would leave less.
    arena.StepFrames(3);
    Trace("single pulse: A %s, B %s, outside %s, active %d", Health(a).c_str(), Health(b).c_str(),
          Health(outside).c_str(), pulse->active);
    // The entry is delivered by a direct call and does not depend on the physics step. The zone
    // has gone inactive, so A stays at 90 and does not drop to 80.
    pulse->OnTriggerEnter(BodyOf(a));
    Trace("an entry after the pulse: A %s", Health(a).c_str());

    // The periodic effect zone keeps its enemies; one destroyed inside is
    // dropped when the zone goes, the live one has its effect restarted.
    WorldDamageZone* lasting = Zone(Course(0.0f, 10.0f));
    lasting->enemyDamage = 5;
    lasting->applyEffect = true;
    lasting->effectDuration = 3.0f;
    EnemyCharacter* stays = AddTriggerEnemy("Stays", Course(0.0f, 10.0f));
    EnemyCharacter* goes = AddTriggerEnemy("Goes", Course(0.5f, 10.0f));
    arena.StepFrames(1);
    lasting->get_gameObject()->SetActive(true);
    // Read before any frame is stepped: the sweep, the tracking and the timed effect all happen
    // inside the enabling call, which is why two enemies are already counted here.
    const int tracked = lasting->trackedEnemies->GetCount();
    const bool effect = stays->FindTimedEffect(NewString("ZoneDamage")) != nullptr;
    Object::Destroy(goes->get_gameObject());
    // This frame finishes the destruction while the zone is still on, so the disabling that
    // follows has to cope with a tracked enemy that no longer exists. The count then goes from 2
    // to 0.
    arena.StepFrames(1);
    lasting->get_gameObject()->SetActive(false);
    Trace("effect zone: tracked %d, effect on the stayer %d; after one went and the zone ended: tracked %d", tracked,
          effect, lasting->trackedEnemies->GetCount());

    // The player: hit and tracked while inside, cleared on leaving; a zone
    // dealing the player 0 neither hits nor tracks.
    WorldDamageZone* burning = Zone(Course(0.0f, 20.0f));
    burning->playerDamage = DifficultyInt(2);
    burning->get_gameObject()->SetActive(true);
    const int32_t before = player->get_Health();
    burning->OnTriggerEnter(BodyOf(player));
    // The flags and the health are copied into locals here because the exit below clears both
    // flags; reading them in the Trace call would show only the state after leaving.
    const bool inside = burning->playerInside;
    const bool inHazard = player->get_InHazard();
    const int32_t after = player->get_Health();
    burning->OnTriggerExit(BodyOf(player));
    Trace("player zone: health %d -> %d, inside %d in hazard %d, after leaving %d in hazard %d", before, after, inside,
          inHazard, burning->playerInside, player->get_InHazard());
    // Ending the zone with the player inside clears the flag too.
    burning->OnTriggerEnter(BodyOf(player));
    // The flag comes back on this second entry although no health is lost. No frame has passed
    // since the first hit, and the zero zone below still starts from 1, so tracking does not
    // depend on the hit costing anything.
    const bool again = player->get_InHazard();
    burning->get_gameObject()->SetActive(false);
    Trace("zone ended with the player inside: in hazard %d -> %d", again, player->get_InHazard());
    WorldDamageZone* harmless = Zone(Course(0.0f, 30.0f));
    harmless->playerDamage = DifficultyInt(0);
    harmless->get_gameObject()->SetActive(true);
    const int32_t untouched = player->get_Health();
    harmless->OnTriggerEnter(BodyOf(player));
    Trace("zero zone: health %d -> %d, inside %d", untouched, player->get_Health(), harmless->playerInside);

    // A destroyable collider whose world object sits on its parent.
    GameObject* parent = GameObject::New(NewString("Barricade"));
    parent->AddComponent<WorldObject>();
    // The tag and the collider are on the child while the WorldObject is on the parent. The zone
    // gets only the child's collider, so it has to look up the hierarchy to find what to break.
    GameObject* part = GameObject::New(NewString("Barricade Part"));
    part->get_transform()->set_parent(parent->get_transform());
    part->set_tag(NewString(WorldDamageZone::kDestroyableTag));
    Collider* partBody = part->AddComponent<NuvraEngine::BoxCollider>();
    WorldDamageZone* breaker = Zone(Course(0.0f, 40.0f));
    breaker->destroyTagged = true;
    breaker->get_gameObject()->SetActive(true);
    breaker->OnTriggerEnter(partBody);
    arena.StepFrames(1);
    // op_Implicit asks whether the engine object is still alive. The pointer itself stays non-null
    // after the destruction, so a plain null comparison would not notice it.
    Trace("destroyable: parent gone %d", !Object::op_Implicit(parent));
}

TEST_F(WorldZonesArenaTest, ADamageZoneSweepsOnceTracksThePlayerDropsTheDestroyedAndBreaksDestroyables)
{
    const ArenaRun run = Run(&Zones);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // A separate check from the trace: errors logged while the zone handles the destroyed enemy
    // could leave the traced values correct and still have to fail the test.
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // The leading numbers follow from the steps: 2 + 1 + 3 gives 6 for the pulse, two more frames
    // give 8 for the effect zone, and the last frame for the destroyable gives 9. The player lines
    // add none, as they use direct calls only.
    const std::vector<std::string> expected = {
        "6 single pulse: A 90, B 90, outside 100, active 0",
        "6 an entry after the pulse: A 90",
        "8 effect zone: tracked 2, effect on the stayer 1; after one went and the zone ended: tracked 0",
        "8 player zone: health 3 -> 1, inside 1 in hazard 1, after leaving 0 in hazard 0",
        "8 zone ended with the player inside: in hazard 1 -> 0",
        "8 zero zone: health 1 -> 1, inside 0",
        "9 destroyable: parent gone 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Ground hazard -------------------------------------------------------------

GroundHazard* Hazard(Vector3 at)
{
    // Unlike the damage zone this object is active from the start. The scenario therefore sets its
    // fields and disarms it before the first frame is stepped.
    GameObject* object = GameObject::New(NewString("Hazard"));
    object->get_transform()->set_position(at);
    auto* area = object->AddComponent<NuvraEngine::BoxCollider>();
    area->set_isTrigger(true);
    return object->AddComponent<GroundHazard>();
}

void Hazards(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = TagPlayerBody(course);
    // Enough health for the whole scenario. The hits cost 1, 1 and 2, four in all, which is more
    // than the 3 the player has in the zone scenario above.
    player->maxHealth = player->health = 10;
    EnemyCharacter* first = AddTriggerEnemy("First", Course(0.0f, 0.0f));
    EnemyCharacter* second = AddTriggerEnemy("Second", Course(0.0f, 1.0f));
    GroundHazard* hazard = Hazard(Course(0.0f, 0.0f));
    hazard->enemyDamage = 7;
    hazard->cooldown = 10.0f;
    // Disarmed before any frame runs, since the first enemy stands on the hazard's own position
    // and must still have its full 100 when the first line is traced.
    hazard->SetArmed(false);
    arena.StepFrames(2);
    const int32_t start = player->get_Health();
    hazard->OnTriggerEnter(BodyOf(first));
    hazard->OnTriggerEnter(BodyOf(player));
    Trace("disarmed: first %s, player %d -> %d", Health(first).c_str(), start, player->get_Health());

    hazard->SetArmed(true);
    // Past the cooldown since the hazard began.
    hazard->timer = hazard->cooldown;
    // With the timer moved up to the cooldown the first enemy takes 7 and drops to 93. That hit
    // starts the cooldown again, and as no frame passes before the next call the second enemy
    // keeps its 100.
    hazard->OnTriggerEnter(BodyOf(first));
    hazard->OnTriggerEnter(BodyOf(second));
    Trace("armed, within one cooldown: first %s, second %s", Health(first).c_str(), Health(second).c_str());
    // The player every entry, whatever the cooldown; the first entry's
    // invulnerability over before the second.
    hazard->OnTriggerEnter(BodyOf(player));
    const int32_t once = player->get_Health();
    // 180 frames are 3 s at 60 frames a second: long enough for the player's invulnerability to
    // end, yet well short of the 10 s cooldown. The second hit therefore shows that the cooldown
    // does not hold for the player.
    arena.StepFrames(180);
    hazard->OnTriggerEnter(BodyOf(player));
    Trace("player entries on difficulty 1: %d -> %d -> %d", start, once, player->get_Health());
    // The difficulty is read when the entry happens, not when the hazard is made: the same hazard
    // that took 1 now takes 2, from 8 to 6.
    GameFlowController::get_Instance()->set_Difficulty(2);
    arena.StepFrames(180);
    const int32_t hard = player->get_Health();
    hazard->OnTriggerEnter(BodyOf(player));
    Trace("difficulty 2: %d -> %d", hard, player->get_Health());
    // A player passing through (the dash's collisions off) is not hurt.
    arena.StepFrames(180);
    // The wait before this matters for the meaning of the result. Without it the unchanged 6 could
    // come from the invulnerability left by the last hit and not from the dash.
    const int32_t passing = player->get_Health();
    player->SetDashCollisions(true);
    hazard->OnTriggerEnter(BodyOf(player));
    // Switched back at once, so the dash state covers just the one entry.
    player->SetDashCollisions(false);
    Trace("passing through: %d -> %d", passing, player->get_Health());
    hazard->SetArmed(false);
    // The cooldown is made to look finished, which leaves the disarmed state as the only reason
    // for the second enemy to stay at 100.
    hazard->timer = hazard->cooldown;
    hazard->OnTriggerEnter(BodyOf(second));
    Trace("disarmed again: second %s", Health(second).c_str());
}

TEST_F(WorldZonesArenaTest, AGroundHazardHurtsOnlyWhileArmedOneEnemyPerCooldownAndThePlayerByDifficulty)
{
    const ArenaRun run = Run(&Hazards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The jumps from 2 to 182, 362 and 542 are the three waits of 180 frames. Lines sharing a
    // number were traced without a frame between them.
    const std::vector<std::string> expected = {
        "2 disarmed: first 100, player 10 -> 10",
        "2 armed, within one cooldown: first 93, second 100",
        "182 player entries on difficulty 1: 10 -> 9 -> 8",
        "362 difficulty 2: 8 -> 6",
        "542 passing through: 6 -> 6",
        "542 disarmed again: second 100",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Pod, plain bar, image effect switches, curve mover ------------------------------

GameObject* WithRenderer(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->AddComponent<NuvraEngine::MeshFilter>();
    object->AddComponent<NuvraEngine::MeshRenderer>();
    return object;
}

// Two decimals keep the expected text short and hide small float differences in the colour. The
// casts to double match what the variadic call passes for %.2f.
std::string Colour(NuvraEngine::Renderer* renderer)
{
    const NuvraEngine::Color c = renderer->get_material()->get_color();
    char text[48];
    std::snprintf(text, sizeof text, "%.2f,%.2f,%.2f", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b));
    return text;
}

// Four unrelated pieces share this run, each finished before the next begins. It needs no player,
// so only the flow controller is asked for.
void SmallPieces(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});

    // A pod rising 0.5 s from 1 below: on its way, then at rest.
    GameObject* pod = GameObject::New(NewString("Pod"));
    pod->SetActive(false);
    GameObject* visual = GameObject::New(NewString("Visual"));
    visual->get_transform()->set_parent(pod->get_transform());
    EnemySummonPod* rising = pod->AddComponent<EnemySummonPod>();
    rising->visual = visual;
    rising->riseTime = 0.5f;
    rising->depth = 1.0f;
    rising->jitter = 0.3f;
    pod->SetActive(true);
    // 15 frames are 0.25 s, half of the 0.5 s rise, and the 20 that follow bring it to about 0.58
    // s, past the end. The midway height is only checked to lie between -1 and 0, while the
    // resting place must be exactly zero on all axes, with nothing left of the jitter.
    arena.StepFrames(15);
    const Vector3 midway = visual->get_transform()->get_localPosition();
    arena.StepFrames(20);
    const Vector3 rest = visual->get_transform()->get_localPosition();
    Trace("pod: midway y below 0 %d, above -1 %d; at rest (%g, %g, %g)", midway.y < 0.0f, midway.y > -1.0f, rest.x,
          rest.y, rest.z);

    // The plain bar: 2 wide, yellow below 0.5, red below 0.25.
    GameObject* holder = GameObject::New(NewString("Plain Bar"));
    holder->SetActive(false);
    GameObject* fill = WithRenderer("Fill");
    fill->get_transform()->set_parent(holder->get_transform());
    fill->get_transform()->set_localScale(Vector3(2.0f, 0.2f, 1.0f));
    SimpleHealthBar* plain = holder->AddComponent<SimpleHealthBar>();
    plain->bar = fill;
    plain->yellowBelow = 0.5f;
    plain->redBelow = 0.25f;
    holder->SetActive(true);
    arena.StepFrames(1);
    NuvraEngine::Renderer* look = fill->GetComponent<NuvraEngine::Renderer>();
    Trace("plain bar start: %s", Colour(look).c_str());
    // The order of the values carries the test, since the colour depends on what came before. 0.4
    // turns the bar yellow, and 0.25 is not below the red limit, so it stays yellow. 0.9 does not
    // bring green back. 0.2 turns it red and 0.8 leaves it red. NaN compares false with both
    // limits, so the colour stays and the width becomes 0. The width is twice the value: 0.4 gives
    // 0.8.
    for (const float value : {0.4f, 0.25f, 0.9f, 0.2f, 0.8f, std::numeric_limits<float>::quiet_NaN()})
    {
        plain->SetValue(value);
        Trace("plain bar %g: width %g, %s", value, fill->get_transform()->get_localScale().x, Colour(look).c_str());
    }

    // The image effect's switches: enabled exactly while one is on.
    GameObject* lens = GameObject::New(NewString("Lens"));
    DualMaterialEffect* dual = lens->AddComponent<DualMaterialEffect>();
    arena.StepFrames(1);
    // Taken after one frame, so it shows the state the component settles into with neither switch
    // on: disabled.
    const bool atStart = dual->get_enabled();
    dual->SetFirst(true);
    const bool firstOn = dual->get_enabled();
    dual->SetFirst(false);
    const bool firstOff = dual->get_enabled();
    // Both on, then the one set first is taken away. An effect that simply followed the latest
    // call would end up disabled here; the expected 1 shows that the other switch still holds it
    // on.
    dual->SetSecond(true);
    dual->SetFirst(true);
    dual->SetSecond(false);
    Trace("dual effect: start %d, first on %d, first off %d, both then second off %d", atStart, firstOn, firstOff,
          dual->get_enabled());

    // The mover takes the rig's camera again and starts its preview over.
    GameObject* cameraObject = GameObject::Find(NewString(Names::kCameraObject));
    GameCamera* rig = cameraObject->AddComponent<GameCamera>();
    rig->set_enabled(false);
    CurveMover* mover = GameObject::New(NewString("Mover"))->AddComponent<CurveMover>();
    // Both fields are set to values the capture has to change, so neither a camera found earlier
    // nor a preview already at 0 can pass for its work.
    mover->movedCamera = nullptr;
    mover->previewTime = 0.7f;
    mover->CaptureCameraValue();
    // The null test comes first so that a missing camera on both sides does not count as a match.
    Trace("curve mover: camera is the rig's %d, preview %g",
          mover->movedCamera != nullptr && mover->movedCamera == rig->get_Camera(), mover->previewTime);
}

TEST_F(WorldZonesArenaTest, APodRisesToRestThePlainBarKeepsItsColourOnAThresholdAndTheSwitchesAndCameraCapture)
{
    const ArenaRun run = Run(&SmallPieces);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // The pod takes 35 frames, and the plain bar and the image effect one more each. The camera
    // capture steps none and is traced on the same frame as the switches.
    const std::vector<std::string> expected = {
        "35 pod: midway y below 0 1, above -1 1; at rest (0, 0, 0)",
        "36 plain bar start: 0.00,1.00,0.00",
        "36 plain bar 0.4: width 0.8, 1.00,0.92,0.02",
        "36 plain bar 0.25: width 0.5, 1.00,0.92,0.02",
        "36 plain bar 0.9: width 1.8, 1.00,0.92,0.02",
        "36 plain bar 0.2: width 0.4, 1.00,0.00,0.00",
        "36 plain bar 0.8: width 1.6, 1.00,0.00,0.00",
        "36 plain bar nan: width 0, 1.00,0.00,0.00",
        "37 dual effect: start 0, first on 1, first off 0, both then second off 1",
        "37 curve mover: camera is the rig's 1, preview 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Burst, cloud and fuse on the player's clock -------------------------------

void BurstsAndClouds(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    arena.StepFrames(2);
    // The player's clock at half speed, its own easing back held off.
    player->controlsLocked = true;
    player->timeFactor = 0.5f;

    // A burst whose attack asks 0.1 s: the first wait is over at once; the
    // emitter's own 0.5 s delay gives it 2 s of the player's clock.
    GameObject* object = GameObject::New(NewString("Burst"));
    object->SetActive(false);
    object->get_transform()->set_position(Course(0.0f, 0.0f));
    CrossBurstEmitter* burst = object->AddComponent<CrossBurstEmitter>();
    // One place for each of the four anchors made below; the trace later shows four markers and
    // four shots, one for each.
    burst->anchors = Nuvra::Vorpex::NewArray<NuvraEngine::Transform*>(4);
    for (int32_t i = 0; i < 4; ++i)
    {
        GameObject* anchor = GameObject::New(NewString("Anchor"));
        anchor->get_transform()->set_parent(object->get_transform());
        (*burst->anchors)[i] = anchor->get_transform();
    }
    GameObject* marker = GameObject::New(NewString("Marker"));
    GameObject* shot = GameObject::New(NewString("Shot"));
    burst->markerPrefab = marker;
    burst->firstDelay = 0.5f;
    // The emitter's own delay must be set before this call. Setup works out the lifetime from it
    // and then puts the attack's 0.1 s in its place, so the trace shows a lifetime of 2 beside a
    // first delay of 0.1.
    burst->Setup(shot, 5.0f, 1, false, false, false, 1, 1, 3, 0.1f, 0.4f);
    Trace("burst: lifetime %g, first delay %g, second burst %d", burst->lifetime, burst->firstDelay, burst->secondBurst);
    object->SetActive(true);
    const int64_t start = arena.GetFrame();
    int64_t markersAt = -1;
    int64_t shotsAt = -1;
    int64_t goneAt = -1;
    // Ends when the burst is gone, or after 400 frames so that one that never goes cannot hang the
    // run. An event that is never seen keeps its -1 and shows up in the trace as such.
    while (goneAt < 0 && arena.GetFrame() - start < 400)
    {
        arena.StepFrames(1);
        // Checked right after the step and before any counter is read, because the burst may have
        // been destroyed during that frame.
        if (!Object::op_Implicit(burst))
        {
            goneAt = arena.GetFrame() - start;
            break;
        }
        if (markersAt < 0 && burst->markersPlaced > 0)
            markersAt = arena.GetFrame() - start;
        if (shotsAt < 0 && burst->projectilesLaunched > 0)
        {
            shotsAt = arena.GetFrame() - start;
            Trace("burst at frame %d: %d markers, %d shots", static_cast<int>(shotsAt), burst->markersPlaced,
                  burst->projectilesLaunched);
        }
    }
    // 2 s of a clock at half speed are 4 s of real time, or 240 frames; the burst is gone at frame
    // 243, a few frames of start and end included.
    Trace("burst frames: markers %d, shots %d (apart %d), gone %d", static_cast<int>(markersAt),
          static_cast<int>(shotsAt), static_cast<int>(shotsAt - markersAt), static_cast<int>(goneAt));

    // A bomb without a fuse bonus goes off on its first frame; one with
    // 0.5 s more waits a whole second of real time at half speed.
    GameObject* plain = GameObject::New(NewString("Plain Bomb"));
    PlayerBomb* first = plain->AddComponent<PlayerBomb>();
    first->explosionObject = GameObject::New(NewString("Explosion"));
    first->fireObject = GameObject::New(NewString("Fire"));
    first->Setup(10, 1.0f, false, false, false, nullptr);
    GameObject* late = GameObject::New(NewString("Late Bomb"));
    PlayerBomb* second = late->AddComponent<PlayerBomb>();
    second->explosionObject = GameObject::New(NewString("Explosion"));
    second->fireObject = GameObject::New(NewString("Fire"));
    second->Setup(10, 1.0f, false, false, false, nullptr);
    // The bonus adds to both values: the fuse goes from 0 to 0.5 and the damage from 10 to 15.
    second->AddBonus(0.5f, 5);
    const int64_t thrown = arena.GetFrame();
    int64_t firstAt = -1;
    int64_t secondAt = -1;
    // Both bombs are watched in one loop, so their frames count from the same start. Only the
    // second ends it, as it goes off later: 0.5 s at half speed is 1 s, 60 frames after the first
    // one's frame 1.
    while (secondAt < 0 && arena.GetFrame() - thrown < 200)
    {
        arena.StepFrames(1);
        if (firstAt < 0 && first->exploded)
            firstAt = arena.GetFrame() - thrown;
        if (secondAt < 0 && second->exploded)
            secondAt = arena.GetFrame() - thrown;
    }
    Trace("bombs: fuse %g goes at frame %d; fuse %g, damage %g, at frame %d", first->fuseTime,
          static_cast<int>(firstAt), second->fuseTime, second->damage, static_cast<int>(secondAt));

    // A cloud of 0.25 s at full speed: 15 frames make exactly its lifetime
    // and it goes on the first frame whose sum exceeds it.
    player->timeFactor = 1.0f;
    GameObject* cloudObject = GameObject::New(NewString("Cloud"));
    LingeringCloud* cloud = cloudObject->AddComponent<LingeringCloud>();
    cloud->Setup(4.0f, false, false, 1.0f, 0.25f);
    EnemyCharacter* walker = AddTriggerEnemy("Walker", Course(0.0f, 5.0f));
    cloud->OnTriggerEnter(BodyOf(walker));
    // The effect is looked up after each entry, because entering again toggles it: the first entry
    // gives it, the second takes it away.
    const bool effected = walker->FindTimedEffect(NewString(LingeringCloud::kEffectName)) != nullptr;
    cloud->OnTriggerEnter(BodyOf(walker));
    const bool cancelled = walker->FindTimedEffect(NewString(LingeringCloud::kEffectName)) == nullptr;
    Trace("cloud: effect on entry %d, a second entry ends it %d", effected, cancelled);
    const int64_t made = arena.GetFrame();
    int64_t expiredAt = -1;
    while (expiredAt < 0 && arena.GetFrame() - made < 100)
    {
        arena.StepFrames(1);
        if (cloud->expired)
            expiredAt = arena.GetFrame() - made;
    }
    Trace("cloud of 0.25 s expired on frame %d", static_cast<int>(expiredAt));
}

TEST_F(WorldZonesArenaTest, ABurstAtHalfTimeLivesTwiceAsLongAndFusesAndCloudsCountThePlayersClock)
{
    const ArenaRun run = Run(&BurstsAndClouds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // The absolute numbers add up from the loops: 2 + 243 gives 245, the bombs' 61 frames give 306
    // and the cloud's 16 give 322.
    const std::vector<std::string> expected = {
        "2 burst: lifetime 2, first delay 0.1, second burst 0",
        "13 burst at frame 11: 4 markers, 4 shots",
        "245 burst frames: markers 2, shots 11 (apart 9), gone 243",
        "306 bombs: fuse 0 goes at frame 1; fuse 0.5, damage 15, at frame 61",
        "306 cloud: effect on entry 1, a second entry ends it 1",
        "322 cloud of 0.25 s expired on frame 16",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
