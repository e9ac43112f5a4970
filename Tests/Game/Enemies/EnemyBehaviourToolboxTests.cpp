// The toolbox every behaviour kind shares, in the running arena: turning
// at a capped rate in owner time, line of sight past the walls, where a
// running player (or the decoy) will be, and the hit pipeline that hands
// the player the owner's damage. The owner's own loop is paused, so only
// the behaviours' calls act.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyBehaviourProbes.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Game/Core/GameNames.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Two fixed decimals let the tests compare positions as text without tripping over float noise.
std::string At(Vector3 point)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(point.x), static_cast<double>(point.y),
                  static_cast<double>(point.z));
    return text;
}

// The yaw in degrees, in (-180, 180].
double Yaw(NuvraEngine::Transform* transform)
{
    // Angles above 180 become negative so that a left turn reads as one: 345.15 gives -14.85.
    double yaw = transform->get_eulerAngles().y;
    if (yaw > 180.0)
        yaw -= 360.0;
    // No "-0.00" for a turn that came back to the start.
    return std::fabs(yaw) < 0.005 ? 0.0 : yaw;
}

// Makes a fresh tuning for the probe's movement. The cases hand TurnTowards their own speed
// through s_TurnSpeed, so changing the value here does not change theirs.
EnemyMoveTuning* TurnTuning(float degreesPerSecond)
{
    EnemyMoveTuning* tuning = NuvraEngine::ScriptableObject::CreateInstance<EnemyMoveTuning>();
    tuning->turnSpeed = degreesPerSecond;
    return tuning;
}

// One turn per frame, inside the frame's update as the owner runs it.
Obj<ProbeBehaviour> s_Turner;
// The turn's arguments are globals because FrameProbe::s_OnUpdate is a plain function pointer and
// can capture nothing. Turning fills them in before it installs the hook.
Vector3 s_TurnDirection;
float s_TurnSpeed = 0.0f;
float s_MinLength = 0.0f;

// Runs once a frame from FrameProbe::Update. It needs s_Turner set and alive, as it does not
// check.
void TurnEachFrame() { s_Turner->TurnTowards(s_Turner->ownTransform, s_TurnDirection, s_TurnSpeed, s_MinLength); }

// Runs each capped turn over several frames through the hook, then calls the facing methods
// directly, with no frame stepped between them, to show that those act at once.
void Turning(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    EnemyCharacter* enemy = Spawn("Turner", [](EnemyCharacter* spawned) { s_Turner = AddProbe(spawned, "turner"); });
    enemy->behavioursPaused = true;
    s_Turner->movement = TurnTuning(90.0f);
    // The players hold the game's time scale at 0.99 from their first frame
    // on, so a frame is 0.0165 s of game time and 90 degrees a second turns
    // 1.485 degrees a frame.
    arena.StepFrames(2);

    struct Case
    {
        const char* what;
        Vector3 direction;
        float speed;
        // A direction has to be longer than this to turn the body; one of exactly this length does
        // nothing.
        float minLength;
        // Becomes the enemy's timeFactor for the case, which scales the turn made in each frame.
        float factor;
        int frames;
    };
    // Ten frames at 1.485 degrees make 14.85, and half the time factor makes 7.425, printed as
    // 7.43. The direction one degree off is within a single frame's cap, so the first frame
    // reaches it and the other two must not overshoot. The last two cases straddle the minimum
    // length: 0.2 turns nothing, while 0.21 turns at the full rate, so length decides whether to
    // turn and not how fast.
    const Case cases[] = {
        {"right, 10 frames", Vector3(1.0f, 0.0f, 0.0f), 90.0f, 0.0f, 1.0f, 10},
        {"right at half speed", Vector3(1.0f, 0.0f, 0.0f), 90.0f, 0.0f, 0.5f, 10},
        {"left, height ignored", Vector3(-1.0f, 5.0f, 0.0f), 90.0f, 0.0f, 1.0f, 10},
        {"one degree off, under the cap", Vector3(0.01745f, 0.0f, 0.99985f), 90.0f, 0.0f, 1.0f, 3},
        {"as long as the minimum", Vector3(0.2f, 0.0f, 0.0f), 90.0f, 0.2f, 1.0f, 10},
        {"longer than the minimum", Vector3(0.21f, 0.0f, 0.0f), 90.0f, 0.2f, 1.0f, 10},
    };
    for (const Case& entry : cases)
    {
        // Each case starts from yaw 0 again; otherwise its result would include the turns of the
        // cases before it.
        s_Turner->ownTransform->set_rotation(NuvraEngine::Quaternion::get_identity());
        enemy->timeFactor = entry.factor;
        s_TurnDirection = entry.direction;
        s_TurnSpeed = entry.speed;
        s_MinLength = entry.minLength;
        // Installed just for the frames being measured and taken out right after, so that no turn
        // runs outside the counted frames. The pointer is static and would otherwise stay set
        // after the scene ends.
        FrameProbe::s_OnUpdate = &TurnEachFrame;
        arena.StepFrames(entry.frames);
        FrameProbe::s_OnUpdate = nullptr;
        Trace("%s: yaw %.2f", entry.what, Yaw(s_Turner->ownTransform));
    }
    enemy->timeFactor = 1.0f;

    // Facing turns at once; a vertical or zero direction turns nothing.
    s_Turner->ownTransform->set_rotation(NuvraEngine::Quaternion::get_identity());
    // Only x and z count: (1, 1) on the ground is 45 degrees whatever the height.
    s_Turner->FaceDirection(Vector3(1.0f, 3.0f, 1.0f));
    Trace("face (1, 3, 1): yaw %.2f", Yaw(s_Turner->ownTransform));
    // Nothing is left of this direction once its height is dropped, so the 45 degrees from the
    // call before must remain. That is why the rotation is not reset in between.
    s_Turner->FaceDirection(Vector3(0.0f, -2.0f, 0.0f));
    Trace("face straight down: yaw %.2f", Yaw(s_Turner->ownTransform));
    s_Turner->ownTransform->set_rotation(NuvraEngine::Quaternion::get_identity());
    s_Turner->FaceDirection(Vector3(-1.0f, 0.0f, -1.0f));
    Trace("from the start, face (-1, 0, -1): yaw %.2f", Yaw(s_Turner->ownTransform));

    // Facing and turning toward the target (the player) from its own spot.
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // The enemy stands at the origin, so a player at x = 4 is at yaw 90.
    player->get_transform()->set_position(Vector3(4.0f, 0.0f, 0.0f));
    s_Turner->ownTransform->set_rotation(NuvraEngine::Quaternion::get_identity());
    s_Turner->FaceTarget();
    Trace("face the target: yaw %.2f", Yaw(s_Turner->ownTransform));
    // The offset is added to the player's position: (4, 0, 0) plus (-4, 0, 4) is (0, 0, 4),
    // straight ahead, which brings the yaw from 90 back to 0.
    s_Turner->FaceTargetWithOffset(Vector3(-4.0f, 0.0f, 4.0f));
    Trace("face the target with an offset: yaw %.2f", Yaw(s_Turner->ownTransform));
}

TEST_F(CoreArenaTest, TurningIsCappedByTheOwnersStepSpeedAndTimeFactorAndIgnoresShortDirections)
{
    // A nonzero exit code ends the test here and prints the arena's log, which says more than a
    // mismatch in a trace that stopped halfway.
    const ArenaRun run = Run(&Turning, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number is the frame at which the line was traced: 2 frames of setup plus 10 for
    // the first case give 12. The facing checks step no frames, so they all stay at 55. Adding a
    // frame anywhere in the scene shifts the numbers after it.
    const std::vector<std::string> expected = {
        "12 right, 10 frames: yaw 14.85",
        "22 right at half speed: yaw 7.43",
        "32 left, height ignored: yaw -14.85",
        "35 one degree off, under the cap: yaw 1.00",
        "45 as long as the minimum: yaw 0.00",
        "55 longer than the minimum: yaw 14.85",
        "55 face (1, 3, 1): yaw 45.00",
        "55 face straight down: yaw 45.00",
        "55 from the start, face (-1, 0, -1): yaw -135.00",
        "55 face the target: yaw 90.00",
        "55 face the target with an offset: yaw 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Builds a collider on the walls layer, the layer the test's own cast looks at. With a tag it can
// pose as something else there, as the player's body does in Sight. The physics world needs a
// frame before a cast can count on finding it.
GameObject* Wall(const char* name, Vector3 position, Vector3 size, const char* tag = nullptr)
{
    GameObject* wall = GameObject::New(NewString(name));
    wall->set_layer(NuvraEngine::LayerMask::NameToLayer(NewString(Names::kWallsLayer)));
    if (tag != nullptr)
        wall->set_tag(NewString(tag));
    wall->get_transform()->set_position(position);
    wall->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
    return wall;
}

// Asks one looker at the origin about a list of arrangements. Each case places the player and its
// wall, steps a frame, asks, and removes what it added.
void Sight(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    ProbeBehaviour* looker = nullptr;
    // On the enemies' layer, as in the game: the cast leaves its own body out.
    EnemyCharacter* enemy = Spawn("Looker", [&](EnemyCharacter* spawned) {
        looker = AddProbe(spawned, "looker");
        spawned->get_gameObject()->set_layer(NuvraEngine::LayerMask::NameToLayer(NewString(Names::kEnemiesLayer)));
    });
    enemy->behavioursPaused = true;
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);

    struct Case
    {
        const char* what;
        Vector3 player;
        // A wall across the line at z = 3 (or around the looker), tagged or not.
        int wall;
        // Turns on the cone test around the looker's forward direction; without it a target to the
        // side is seen as well.
        bool checkAngle;
        float maxDistance;
    };
    // Picks the wall built in the loop below. The close wall stands at z = 0.3, in front of a
    // player at 0.6; the one around the looker covers the point the line starts from.
    enum
    {
        kNoWall,
        kWallBetween,
        kTaggedWallBetween,
        kWallAroundLooker,
        kWallBetweenClose,
    };
    // The cases come in pairs that differ in one thing. At (5, 0, 5) the player is 45 degrees off
    // and about 7.1 away, well inside 20, so only the angle check can refuse it; (2, 0, 5.5) is
    // about 20 degrees off and passes. In the distance case the line is clear, but 12 is more than
    // the 10 allowed. At 0.6 the thin wall no longer matters.
    const Case cases[] = {
        {"clear line", Vector3(0.0f, 0.0f, 6.0f), kNoWall, false, 20.0f},
        {"wall between", Vector3(0.0f, 0.0f, 6.0f), kWallBetween, false, 20.0f},
        {"the player's body between", Vector3(0.0f, 0.0f, 6.0f), kTaggedWallBetween, false, 20.0f},
        {"standing in a wall", Vector3(0.0f, 0.0f, 6.0f), kWallAroundLooker, false, 20.0f},
        {"closer than 0.7 past a wall", Vector3(0.0f, 0.0f, 0.6f), kWallBetweenClose, false, 20.0f},
        {"beyond the distance", Vector3(0.0f, 0.0f, 12.0f), kNoWall, false, 10.0f},
        {"45 degrees off, no angle check", Vector3(5.0f, 0.0f, 5.0f), kNoWall, false, 20.0f},
        {"45 degrees off, angle check", Vector3(5.0f, 0.0f, 5.0f), kNoWall, true, 20.0f},
        {"20 degrees off, angle check", Vector3(2.0f, 0.0f, 5.5f), kNoWall, true, 20.0f},
    };
    for (const Case& entry : cases)
    {
        player->get_transform()->set_position(entry.player);
        // The arena's player has no body collider of its own; the cast needs
        // one to hit, made where the player now stands.
        NuvraEngine::BoxCollider* body = player->get_gameObject()->AddComponent<NuvraEngine::BoxCollider>();
        body->set_size(Vector3(1.0f, 2.0f, 1.0f));
        GameObject* wall = nullptr;
        // The tagged wall has the same place and size as the plain one, so the tag alone makes the
        // difference between sees 0 and sees 1.
        if (entry.wall == kWallBetween)
            wall = Wall("Wall", Vector3(0.0f, 1.0f, 3.0f), Vector3(4.0f, 3.0f, 0.5f));
        else if (entry.wall == kTaggedWallBetween)
            wall = Wall("Body", Vector3(0.0f, 1.0f, 3.0f), Vector3(4.0f, 3.0f, 0.5f), Names::kPlayerBodyTag);
        else if (entry.wall == kWallAroundLooker)
            wall = Wall("Pillar", Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 3.0f, 1.0f));
        else if (entry.wall == kWallBetweenClose)
            wall = Wall("Thin wall", Vector3(0.0f, 1.0f, 0.3f), Vector3(4.0f, 3.0f, 0.05f));
        // One frame, so the physics world holds the bodies where they stand.
        arena.StepFrames(1);
        Trace("%s: sees %d", entry.what, looker->CanSeeTarget(entry.checkAngle, 0.3f, entry.maxDistance));
        // Both go before the next case adds its own, and that case steps a frame before it asks. A
        // wall left standing would block the cases meant to have a clear line.
        NuvraEngine::Object::Destroy(body);
        if (wall != nullptr)
            NuvraEngine::Object::Destroy(wall);
    }
    // The cast without a target: blocked by the wall only within reach.
    Wall("Wall", Vector3(0.0f, 1.0f, 3.0f), Vector3(4.0f, 3.0f, 0.5f));
    arena.StepFrames(1);
    // The cast takes a bit mask and not a layer index: index 3, say, becomes 8.
    const int32_t walls = 1 << NuvraEngine::LayerMask::NameToLayer(NewString(Names::kWallsLayer));
    // The second cast reports 0 although the wall at z = 3 is nearer than its reach of 5: the two
    // points are 6 apart, more than the reach. An unblocked answer therefore does not prove that
    // the line is free. The third runs along x = 5, past the side of a wall 4 wide centred on x =
    // 0.
    Trace("cast across the wall: blocked %d; beyond reach %d; clear side %d",
          EnemyBehaviour::IsSphereCastBlocked(walls, Vector3(0, 0, 0), Vector3(0, 0, 6), 0.3f, 20.0f),
          EnemyBehaviour::IsSphereCastBlocked(walls, Vector3(0, 0, 0), Vector3(0, 0, 6), 0.3f, 5.0f),
          EnemyBehaviour::IsSphereCastBlocked(walls, Vector3(5, 0, 0), Vector3(5, 0, 6), 0.3f, 20.0f));
}

TEST_F(CoreArenaTest, SightSeesCloseTargetsAlwaysAndFarOnesOnlyPastNoWallWithinTheDistanceAndTheCone)
{
    const ArenaRun run = Run(&Sight, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Setup takes one frame and each case one more, so the numbers climb from 2 to 10; the frame
    // stepped for the last wall makes 11.
    const std::vector<std::string> expected = {
        "2 clear line: sees 1",
        "3 wall between: sees 0",
        "4 the player's body between: sees 1",
        "5 standing in a wall: sees 0",
        "6 closer than 0.7 past a wall: sees 1",
        "7 beyond the distance: sees 0",
        "8 45 degrees off, no angle check: sees 1",
        "9 45 degrees off, angle check: sees 0",
        "10 20 degrees off, angle check: sees 1",
        "11 cast across the wall: blocked 1; beyond reach 0; clear side 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Prints the same four positions in three states: no decoy, a living decoy and a destroyed one.
// The player is never told to move, so a prediction that differs from its body must come from the
// decoy.
void Leads(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    ProbeBehaviour* aimer = nullptr;
    EnemyCharacter* enemy = Spawn("Aimer", [&](EnemyCharacter* spawned) { aimer = AddProbe(spawned, "aimer"); });
    enemy->behavioursPaused = true;
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->get_transform()->set_position(Vector3(2.0f, 0.0f, 8.0f));
    arena.StepFrames(1);
    // A player standing still is led nowhere: each prediction is its body's
    // position, or the decoy's.
    const auto leads = [&](const char* what) {
        // The strings made by At live until the whole Trace call ends, which keeps the c_str()
        // pointers valid while it formats them.
        Trace("%s: body %s, linear %s, by distance %s, no range %s", what,
              At(player->get_BodyTransform()->get_position()).c_str(),
              At(aimer->PredictPlayerPositionLinear(player, 1.0f)).c_str(),
              At(aimer->PredictPlayerPosition(player, 2.0f, 10.0f)).c_str(),
              At(aimer->PredictPlayerPosition(player, 2.0f, 0.0f)).c_str());
    };
    leads("standing player");
    // While a decoy lives both aim at it.
    GameObject* decoy = GameObject::New(NewString("Decoy"));
    decoy->get_transform()->set_position(Vector3(-3.0f, 0.0f, 4.0f));
    EntityRegistry::get_Instance()->set_DecoyTarget(decoy);
    leads("decoy alive");
    // The registry is not told to drop the decoy; destroying the object and stepping a frame has
    // to be enough for the predictions to return to the player.
    NuvraEngine::Object::Destroy(decoy);
    arena.StepFrames(1);
    leads("decoy gone");
}

TEST_F(CoreArenaTest, LeadPredictionsAimAtTheDecoyWhileItLivesAndAnEmptyRangeGivesNoLead)
{
    const ArenaRun run = Run(&Leads, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // In the last state the body's height has gone from 0.00 to 0.10 during the extra frame and
    // every prediction shows the same, so they follow the body's current position and not one kept
    // from before.
    const std::vector<std::string> expected = {
        "1 standing player: body (2.00, 0.00, 8.00), linear (2.00, 0.00, 8.00), by distance (2.00, 0.00, 8.00), "
        "no range (2.00, 0.00, 8.00)",
        "1 decoy alive: body (2.00, 0.00, 8.00), linear (-3.00, 0.00, 4.00), by distance (-3.00, 0.00, 4.00), "
        "no range (-3.00, 0.00, 4.00)",
        "2 decoy gone: body (2.00, 0.10, 8.00), linear (2.00, 0.10, 8.00), by distance (2.00, 0.10, 8.00), "
        "no range (2.00, 0.10, 8.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Hits(GameArena& arena)
{
    FakeServices fakes;
    // Set before the core and the enemy are made, so that the player fetched later is a
    // RecordingPlayer. With any other player s_Hits would stay empty and each check would read "no
    // hit".
    fakes.m_Progression.m_AddCharacter = &AddRecordingPlayer;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    ProbeBehaviour* striker = nullptr;
    EnemyCharacter* enemy = Spawn("Striker", [&](EnemyCharacter* spawned) {
        striker = AddProbe(spawned, "striker", "Strike");
        // This path is what shows up as "event hit" in the recorded presentation calls when the
        // strike plays its sound.
        SoundEvent* hit = Nuvra::Vorpex::New<SoundEvent>();
        hit->path = NewString("hit");
        spawned->sounds->sound1 = hit;
    });
    enemy->behavioursPaused = true;
    enemy->settings->set_Damage(4);
    enemy->set_BonusDamage(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);
    GameObject* target = player->get_gameObject();
    // Reading empties the list, so each trace line shows just the hits since the one before. A
    // check that skips this call leaves its hits to the next.
    const auto hits = [] {
        std::string text;
        for (const std::string& hit : RecordingPlayer::s_Hits)
            text += (text.empty() ? "" : ", ") + hit;
        RecordingPlayer::s_Hits.clear();
        return text.empty() ? std::string("no hit") : "hit " + text;
    };
    // Keeps the calls that begin with "event " and drops the others, then clears them all, so
    // unrelated presentation calls neither show up nor pile up.
    const auto sounds = [&] {
        std::string text;
        for (const std::string& call : fakes.m_Presentation.m_Calls)
            if (call.rfind("event ", 0) == 0)
                text += (text.empty() ? "" : ", ") + call;
        fakes.m_Presentation.m_Calls.clear();
        return text.empty() ? "silent" : text;
    };
    Nuvra::LogCapture log;
    // Counts warnings alone and keeps the text of the first; other log types pass unnoticed. The
    // log is cleared on each reading, as the hits and sounds are.
    const auto warnings = [&] {
        int count = 0;
        std::string first;
        for (const Nuvra::LogCapture::Entry& entry : log.Entries())
            if (entry.m_LogType == Nuvra::kLogTypeWarning && ++count == 1)
                first = entry.m_Message;
        log.Clear();
        return count == 0 ? std::string("no warning") : std::to_string(count) + " warning: " + first;
    };

    Trace("damage %d (difficulty's 4 + bonus 2)", striker->GetDamage());
    // The base has no reach test: a warning naming the kind and the enemy, no hit.
    striker->OnHitEvent(target);
    // The compiler may evaluate these three calls in any order. That does no harm, since each
    // reads and clears a record of its own.
    Trace("no reach test: %s, %s, %s", hits().c_str(), sounds().c_str(), warnings().c_str());
    // Out of reach, then in reach.
    striker->reachSet = true;
    striker->reach = false;
    striker->OnHitEvent(target);
    Trace("out of reach: %s, %s", hits().c_str(), sounds().c_str());
    // Reach stays true from here to the end, so every later "no hit" has a cause other than the
    // reach test.
    striker->reach = true;
    striker->OnHitEvent(target);
    Trace("in reach: %s, %s", hits().c_str(), sounds().c_str());
    // A silent hit strikes without the sound, once.
    striker->silentNextHit = true;
    striker->DealHit(target);
    Trace("silent hit: %s, %s, still silent %d", hits().c_str(), sounds().c_str(), striker->silentNextHit);
    // A missing target and a dead owner strike nothing.
    striker->OnHitEvent(nullptr);
    // Set directly on the field and put back after the strike. Left dead, the owner would refuse
    // the later strikes for this reason, and the closing "owner dead 1" would prove nothing.
    enemy->isDead = true;
    striker->OnHitEvent(target);
    enemy->isDead = false;
    Trace("no target, dead owner: %s, %s", hits().c_str(), sounds().c_str());
    // Neither the player nor a loot dropper: nothing happens.
    GameObject* post = GameObject::New(NewString("Post"));
    striker->DealHit(post);
    Trace("other object: %s, %s", hits().c_str(), sounds().c_str());
    // A self-destructing owner dies in place of striking.
    enemy->settings->selfDestructs = true;
    striker->OnHitEvent(target);
    Trace("self-destructing: %s, owner dead %d, %s", hits().c_str(), enemy->get_IsDead(), sounds().c_str());
}

TEST_F(CoreArenaTest, TheHitPipelineHandsThePlayerTheOwnersDamageOnlyWhenTheStrikeCanLand)
{
    const ArenaRun run = Run(&Hits, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One frame is stepped in the whole scene, so every line is at frame 1. In the warning,
    // "Strike" is the kind name given to AddProbe, which get_Name returns; without it the text
    // would say "Probe". The damage of 6 is the sum of 4 and 2 set on the owner.
    const std::vector<std::string> expected = {
        "1 damage 6 (difficulty's 4 + bonus 2)",
        "1 no reach test: no hit, silent, 1 warning: Behaviour Strike of Striker has no reach test and deals no hit",
        "1 out of reach: no hit, silent",
        // The owner's damage, this object's name as the source, this object
        // (the owner's own) as the attacker.
        "1 in reach: hit 6 from Striker by Striker, event hit",
        "1 silent hit: hit 6 from Striker by Striker, silent, still silent 0",
        "1 no target, dead owner: no hit, silent",
        "1 other object: no hit, silent",
        "1 self-destructing: no hit, owner dead 1, silent",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
