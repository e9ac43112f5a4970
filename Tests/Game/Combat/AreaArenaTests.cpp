// The area weapons in the running arena: the bomb's fall-off on x and z
// (equal radii and the no-fall-off level included), its flight on the
// player's time factor, the hit its props take; the mine's fade without a
// blast and its delayed blast; the slow zone's one restarted effect; the
// pulse emitter's plain-time interval.

#include "Tests/Game/Player/DashCourse.h"

#include "Game/Combat/Area/AreaPulseEmitter.h"
#include "Game/Combat/Area/LobbedBomb.h"
#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/Area/ProximityMine.h"
#include "Game/Combat/Area/SlowZone.h"
#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Skills/CappedPlacementSkill.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game::Testing
{
// A prop that writes every hit it takes into the trace.
class RecordingProp : public PropHitReceiver
{
    VORPEX_CLASS(RecordingProp, PropHitReceiver)
public:
    // Replaces the base's handling without calling it, so a hit on this prop leaves nothing but
    // its trace line.
    void TakeHit(HitData hit) override
    {
        Trace("prop %s hit: damage %g, guard break %d", Utf8(get_gameObject()->get_name()).c_str(), hit.damage,
              hit.guardBreak);
    }
};

// Writes every pulse it hears into the trace.
class PulseListener : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PulseListener, NuvraEngine::ScriptBehaviour)
public:
    // The tests don't call this themselves. It is listed with VORPEX_METHOD in the class
    // registration at the end of the file, which has to keep the method's name in step with this
    // one.
    void OnAreaPulse(AreaPulseMessage* message)
    {
        // Taking kCourseX off undoes the shift that Course adds, so a listener placed at
        // Course(1.0, ...) reads as 1.00.
        Trace("pulse at %.2f %.2f, payload %d %d", message->x - kCourseX, message->y, message->payloadA,
              message->payloadB);
    }
};

namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Handed to Run in place of the plain arena registration, so it has to call RegisterArenaScripts
// itself before it adds the two test components.
void RegisterAreaTestClasses()
{
    RegisterArenaScripts();
    RecordingProp::VorpexClass();
    PulseListener::VorpexClass();
}

// Only x is shifted; y and z are world values as they stand.
Vector3 Course(float x, float y, float z) { return Vector3(kCourseX + x, y, z); }

// The offset goes to AddEnemy without Course: an enemy at offset 4 ends up at the landing point
// Course(4, 0, 0). Only the current health is set, so the damage taken is this value minus what
// the trace shows.
EnemyCharacter* Target(const char* name, Vector3 offset, float health)
{
    EnemyCharacter* enemy = AddEnemy(name, offset);
    enemy->health->current = health;
    return enemy;
}

template <class T>
T* Placed(const char* name, Vector3 at)
{
    GameObject* object = GameObject::New(NewString(name));
    // The position is set before the component is added, so whatever the component reads on being
    // added is already at its final place.
    object->get_transform()->set_position(at);
    return object->AddComponent<T>();
}

// The player's clock held at a factor: its own update, which would ease
// the factor back, stays off.
void HoldTimeFactor(PlayerCharacter* player, float factor)
{
    player->controlsLocked = true;
    player->timeFactor = factor;
}

// At level 1 the damage is 30 up to distance 1 and falls in a straight line to 10 at distance 3:
// at distance 2 that is 30 - 20 * 1/2 = 20. Level 3 has a full value of 40 and a lower minimum of
// 5, so a fall-off there would show up in the results.
LobbedShotSkill* BombSkill(int32_t level)
{
    LobbedShotSkill* skill = New<LobbedShotSkill>();
    skill->level = level;
    skill->flightSpeed = 2.0f;
    skill->innerRadius = 1.0f;
    skill->outerRadius = 3.0f;
    skill->fullDamageLevel1 = 30;
    skill->minDamageLevel1 = 10;
    skill->fullDamageLevel3 = 40;
    skill->minDamageLevel3 = 5;
    skill->arcHeight = 2.0f;
    return skill;
}

void Bombs(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    // Lets the course settle for two frames; trace lines written before the next step therefore
    // start with 2.
    arena.StepFrames(2);
    course.m_Player->abilityCharges = 5;
    // Launch is given just the skill, so the landing point travels through the input's target
    // points. Keep this ahead of the launches.
    auto* landing = New<System::Collections::Generic::List<Vector3>>();
    landing->Add(Course(4.0f, 0.0f, 0.0f));
    course.m_Input->set_TargetPoints(landing);

    // The fall-off from where the bomb stands, at heights far from its own.
    const auto damages = [](LobbedBomb* bomb, std::initializer_list<Vector3> offsets) {
        // Offsets are relative to the bomb, so the three bombs can stand 10 units apart on z and
        // still be measured alike. The cast cuts off fractions, and the chosen distances give
        // whole numbers.
        std::string text;
        for (const Vector3& offset : offsets)
            text += (text.empty() ? "" : " ") + std::to_string(static_cast<int32_t>(
                                                     bomb->DamageAt(bomb->get_transform()->get_position() + offset)));
        return text;
    };
    LobbedBomb* bomb = Placed<LobbedBomb>("Bomb", Course(0.0f, 0.0f, 0.0f));
    // The launch comes before the damage is asked for, since the radii and damage values come from
    // the skill it is given.
    bomb->Launch(BombSkill(1));
    // Height must not count. The third offset (1.5, 3, -2) is sqrt(2.25 + 4) = 2.5 away on the
    // ground, which gives 30 - 20 * 1.5/2 = 15. Past the outer radius, at 3.5, the answer stays at
    // the minimum of 10 instead of dropping to 0.
    Trace("bomb level 1 at 0.5, 2, 2.5, 3.5: %s", damages(bomb, {Vector3(0.5f, 7.0f, 0.0f), Vector3(0.0f, -4.0f, 2.0f),
                                                                Vector3(1.5f, 3.0f, -2.0f), Vector3(0.0f, 1.0f, 3.5f)})
                                                        .c_str());
    LobbedBomb* uniform = Placed<LobbedBomb>("Uniform bomb", Course(0.0f, 0.0f, 10.0f));
    // With a fall-off, distance 2.9 would give 40 - 35 * 0.95, less than 7. The expected 40 shows
    // that level 3 ignores the minimum.
    uniform->Launch(BombSkill(3));
    Trace("bomb level 3 at 0.5, 2, 2.9: %s",
          damages(uniform, {Vector3(0.5f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 2.9f)}).c_str());
    LobbedBomb* equal = Placed<LobbedBomb>("Equal bomb", Course(0.0f, 0.0f, 20.0f));
    LobbedShotSkill* equalSkill = BombSkill(1);
    // Here the fall-off width is 2 - 2 = 0, which a plain interpolation would divide by. The edge
    // itself counts as inside: 30 at distance 2, then 10 at 2.5.
    equalSkill->innerRadius = equalSkill->outerRadius = 2.0f;
    equal->Launch(equalSkill);
    Trace("bomb with equal radii 2 at 1, 2, 2.5: %s",
          damages(equal, {Vector3(1.0f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f), Vector3(2.5f, 0.0f, 0.0f)}).c_str());
    // These two were launched as well and share the landing point. They go before any frame is
    // stepped, so that the health, kill and prop results below come from the first bomb alone.
    Object::Destroy(uniform->get_gameObject());
    Object::Destroy(equal->get_gameObject());

    // The flight: half a second at speed 2, a whole one at half the time
    // factor; two enemies near the landing point and a prop on the wall
    // layer within the outer radius.
    HoldTimeFactor(course.m_Player, 0.5f);
    // Near stands on the landing point and takes the full 30, which leaves 70. Far is 2 away and
    // would take 20; with 15 health it dies and makes the single kill.
    EnemyCharacter* near = Target("Near", Vector3(4.0f, 0.0f, 0.0f), 100.0f);
    EnemyCharacter* far = Target("Far", Vector3(4.0f, 0.0f, 2.0f), 15.0f);
    GameObject* crate = GameObject::New(NewString("Crate"));
    // One unit from the landing point, well inside the outer radius of 3. The expected hit has
    // damage 1, so props do not get the fall-off damage that enemies get.
    crate->get_transform()->set_position(Course(5.0f, 0.0f, 0.0f));
    crate->AddComponent<NuvraEngine::BoxCollider>();
    crate->set_layer(GameUtil::get_Layer9());
    crate->AddComponent<RecordingProp>();
    GameObject* body = bomb->get_gameObject();
    float peak = 0.0f;
    int32_t frames = 0;
    // The limit of 200 frames ends the loop if the bomb never goes away; the frame count in the
    // trace then shows the failure.
    while (Object::op_Implicit(body) && frames < 200)
    {
        arena.StepFrames(1);
        ++frames;
        // The step just taken may have destroyed the object, so it is tested again before its
        // transform is read.
        if (Object::op_Implicit(body))
            peak = std::max(peak, body->get_transform()->get_position().y);
    }
    Trace("bomb landed after %d frames, peak %.2f; near health %g, far health %g dead %d, kills %d", frames, peak,
          near->health->current, far->health->current, far->isDead, bomb->killCount);
}

// The radii and damage match the level 1 bomb, so distance 2 again gives 20. The trigger radius of
// 1.5 is smaller than the 2 at which the test's enemy stands, so the mine ends by its fuse and not
// by the enemy's presence.
CappedPlacementSkill* MineSkill(bool detonateOnExpiry)
{
    CappedPlacementSkill* skill = New<CappedPlacementSkill>();
    skill->innerRadiusLevel1 = 1.0f;
    skill->outerRadiusLevel1 = 3.0f;
    skill->fullDamageLevel1 = 30;
    skill->minDamageLevel1 = 10;
    skill->detonationDelay = 0.25f;
    skill->fuseTime = 0.5f;
    skill->detonateOnExpiry = detonateOnExpiry;
    skill->triggerRadius = 1.5f;
    return skill;
}

void Mines(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    course.m_Player->abilityCharges = 5;
    // The fuse runs at half speed; the fade runs on plain frame time.
    HoldTimeFactor(course.m_Player, 0.5f);
    EnemyCharacter* beside = Target("Beside", Vector3(2.0f, 0.0f, 0.0f), 100.0f);
    // Both mines work on the same enemy, and the harmless one goes first: health reads 100 after
    // it and 80 after the blast. In the other order both lines would read 80.
    for (const bool detonate : {false, true})
    {
        ProximityMine* mine = Placed<ProximityMine>("Mine", Course(0.0f, 0.0f, 0.0f));
        GameObject* ring = GameObject::New(NewString("Range"));
        // The indicator must be in place before Setup, which sizes it from the trigger radius: the
        // scale read right afterwards, with no frame stepped, is 1.5 1.5 1.
        mine->rangeIndicator = ring;
        mine->Setup(MineSkill(detonate));
        const Vector3 scale = ring->get_transform()->get_localScale();
        GameObject* object = mine->get_gameObject();
        // -1 stands for a fuse that has not run out yet, so the loop stores just the first frame
        // at which it has.
        int32_t fuseEnd = -1;
        int32_t frames = 0;
        bool exploded = false;
        while (Object::op_Implicit(object) && frames < 300)
        {
            arena.StepFrames(1);
            ++frames;
            // Leaves before the mine's fields are read, so exploded keeps the value from the last
            // frame in which the object was alive.
            if (!Object::op_Implicit(object))
                break;
            exploded = mine->exploded;
            if (fuseEnd < 0 && mine->fuseTime < 0.0f)
                fuseEnd = frames;
        }
        // The leading frame numbers add up over the loop: 2 + 85 = 87 for the first mine, then 87
        // + 92 = 179 for the second.
        Trace("mine detonating at fuse end %d: range %g %g %g, fuse out after %d frames, gone after %d, exploded %d, "
              "enemy health %g",
              detonate, scale.x, scale.y, scale.z, fuseEnd, frames, exploded, beside->health->current);
    }
    // Equal radii: full damage up to the radius, no 0/0.
    ProximityMine* flat = Placed<ProximityMine>("Flat mine", Course(0.0f, 0.0f, 0.0f));
    CappedPlacementSkill* flatSkill = MineSkill(false);
    flatSkill->innerRadiusLevel1 = flatSkill->outerRadiusLevel1 = 2.0f;
    flat->Setup(flatSkill);
    // DamageFor takes a transform, so any component will do to place the far point; PulseListener
    // serves as a plain marker here. No frame follows, so the flat mine never gets to act.
    Trace("mine with equal radii 2 at 2 and 2.5: %g %g", flat->DamageFor(beside->get_BodyTransform()),
          flat->DamageFor(Placed<PulseListener>("Away", Course(2.5f, 0.0f, 0.0f))->get_transform()));
}

void Zones(GameArena& arena)
{
    FakeServices fakes;
    MakeCourse(fakes);
    arena.StepFrames(2);
    SlowZone* zone = Placed<SlowZone>("Zone", Course(0.0f, 0.0f, 0.0f));
    // The arguments are the usual slow factor, the factor for bosses and the duration. Two seconds
    // outlast the half second stepped below, so the first effect is still running at the second
    // entry.
    zone->Configure(0.5f, 0.8f, 2.0f);
    EnemyCharacter* enemy = Target("Walker", Vector3(0.0f, 0.0f, 0.0f), 100.0f);
    EnemyCharacter* boss = Target("Boss", Vector3(1.0f, 0.0f, 0.0f), 100.0f);
    // The kind is the one setting that differs between the two enemies, and it selects the boss
    // factor: 0.8 where the walker gets 0.5.
    boss->settings->kind = 3;
    for (EnemyCharacter* each : {enemy, boss})
    {
        each->get_gameObject()->set_tag(NewString(Names::kEnemyTag));
        each->get_gameObject()->AddComponent<NuvraEngine::SphereCollider>();
    }
    // Gives the count followed by each matching effect's factor and elapsed time, so a second
    // stacked slow would read as 2 with two details instead of passing unnoticed.
    const auto slows = [&](EnemyCharacter* target) {
        int32_t count = 0;
        std::string detail;
        auto* list = target->effects->list;
        for (int32_t index = 0; index < list->GetCount(); ++index)
        {
            // The name test has to come before the cast to SlowEffect below, because the list may
            // hold effects of other types.
            if (Utf8((*list)[index]->name) != SlowZone::kEffectName)
                continue;
            ++count;
            char text[64];
            std::snprintf(text, sizeof text, " factor %.1f elapsed %.2f", static_cast<SlowEffect*>((*list)[index])->factor,
                          (*list)[index]->elapsed);
            detail += text;
        }
        return std::to_string(count) + detail;
    };
    // Marks where the recorded calls stand now, so that Joined later lists just the sounds made by
    // the zone: one for each first entry.
    const size_t sounds = fakes.m_Presentation.m_Calls.size();
    // The entries are direct calls with the enemy's collider, so they happen exactly here and do
    // not depend on physics finding an overlap.
    zone->OnTriggerEnter(enemy->get_gameObject()->GetComponent<NuvraEngine::Collider>());
    zone->OnTriggerEnter(boss->get_gameObject()->GetComponent<NuvraEngine::Collider>());
    arena.StepFrames(30);
    Trace("after half a second: walker %s, boss %s", slows(enemy).c_str(), slows(boss).c_str());
    zone->OnTriggerEnter(enemy->get_gameObject()->GetComponent<NuvraEngine::Collider>());
    Trace("entered again: walker %s; %s", slows(enemy).c_str(), Joined(fakes.m_Presentation.m_Calls, sounds).c_str());
    // Something without the enemy tag is not slowed.
    GameObject* crate = GameObject::New(NewString("Crate"));
    // A full enemy character with its own effect list, but on an object without the tag, so the
    // count of 0 comes from the tag test and not from a missing component.
    EnemyCharacter* untagged = crate->AddComponent<EnemyCharacter>();
    zone->OnTriggerEnter(crate->AddComponent<NuvraEngine::BoxCollider>());
    Trace("untagged: %s", slows(untagged).c_str());
}

void Pulses(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    AreaPulseEmitter* emitter = Placed<AreaPulseEmitter>("Emitter", Course(0.0f, 0.0f, 0.0f));
    emitter->interval = 1.0f;
    emitter->radius = 2.0f;
    emitter->payloadA = 7;
    emitter->payloadB = 1;
    GameObject* listener = GameObject::New(NewString("Listener"));
    // At sqrt(1 + 0.49 + 0.25), about 1.32, from the emitter, inside its radius of 2.
    listener->get_transform()->set_position(Course(1.0f, 0.7f, 0.5f));
    listener->AddComponent<PulseListener>();
    // The collider sits on a child while the listener component sits on the parent, so the pulse
    // has to find its way from the collider's object up to the listener.
    GameObject* part = GameObject::New(NewString("Listener part"));
    part->get_transform()->set_parent(listener->get_transform());
    // Set after the parent, as a world position, so the part lies exactly on the listener.
    part->get_transform()->set_position(Course(1.0f, 0.7f, 0.5f));
    part->AddComponent<NuvraEngine::SphereCollider>();
    // A second at half the player's time factor, one at twice.
    HoldTimeFactor(course.m_Player, 0.5f);
    arena.StepFrames(60);
    HoldTimeFactor(course.m_Player, 2.0f);
    // Starting from frame 2, the first 60 steps cover frames 2 to 61 and these 62 cover frames 62
    // to 123. Both expected pulses fall in this second stretch, the later one on its last frame.
    arena.StepFrames(62);
}
} // namespace

TEST_F(CoreArenaTest, TheBombFallsOffOnTheGroundPlaneFliesOnThePlayersClockAndHitsItsPropsWithTheLaunchHit)
{
    const ArenaRun run = Run(&Bombs, &RegisterAreaTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 bomb level 1 at 0.5, 2, 2.5, 3.5: 30 20 15 10",
        "2 bomb level 3 at 0.5, 2, 2.9: 40 40 40",
        "2 bomb with equal radii 2 at 1, 2, 2.5: 30 30 10",
        // Launched at frame 2: 60 frames at half the factor, the arc's
        // peak three quarters of its height; the object goes two frames
        // after its blast.
        "62 prop Crate hit: damage 1, guard break 1",
        "64 bomb landed after 62 frames, peak 1.50; near health 70, far health 0 dead 1, kills 1",
    };
    // The whole trace is compared, so an additional hit or a blast from one of the destroyed bombs
    // would fail the test too.
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, AMineWhoseFuseEndsFadesWithoutDamageOrBlastsAfterItsDelayByTheFlag)
{
    const ArenaRun run = Run(&Mines, &RegisterAreaTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Fuse 0.5 s at half speed: 61 frames of 0.0165 s; the fade 0.4 s
        // of plain frame time: 24 more, and no damage.
        "87 mine detonating at fuse end 0: range 1.5 1.5 1, fuse out after 61 frames, gone after 85, exploded 0, "
        "enemy health 100",
        // The blast 0.25 s of game time (30 frames at half speed) after the
        // fuse: 20 at distance 2.
        "179 mine detonating at fuse end 1: range 1.5 1.5 1, fuse out after 61 frames, gone after 92, exploded 1, "
        "enemy health 80",
        "179 mine with equal radii 2 at 2 and 2.5: 30 10",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, ASlowZoneGivesOneSlowPerEnemyWhoseTimerRestartsOnTheSecondEntry)
{
    const ArenaRun run = Run(&Zones, &RegisterAreaTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "32 after half a second: walker 1 factor 0.5 elapsed 0.50, boss 1 factor 0.8 elapsed 0.50",
        // One effect, its timer back at 0, and no second sound.
        "32 entered again: walker 1 factor 0.5 elapsed 0.00; sound impactSlowZone, sound impactSlowZone",
        "32 untagged: 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, APulseEmitterPulsesOncePerSecondOfFrameTimeWhateverThePlayersTimeFactor)
{
    const ArenaRun run = Run(&Pulses, &RegisterAreaTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // A frame of the arena's clock reads 0.0165 s, so the second
        // pulse needs 61 of them; at the player's factors a pulse would
        // come after 120 frames, then every 30.
        "62 pulse at 1.00 0.05, payload 7 1",
        "123 pulse at 1.00 0.05, payload 7 1",
    };
    // Exactly two lines: a pulse timed by the player's clock would add or move lines.
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace Game::Testing

// TakeHit needs no entry here because it is reached as a virtual override; OnAreaPulse is not
// virtual and is listed in the registration below.
VORPEX_BEGIN_CLASS(Game::Testing::RecordingProp, "Game", "ArenaRecordingProp", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::PulseListener, "Game", "ArenaPulseListener", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnAreaPulse)
VORPEX_END_CLASS()
