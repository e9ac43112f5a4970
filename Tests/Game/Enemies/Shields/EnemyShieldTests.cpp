// Shields live in the arena: thrown items reflected by chance or bounced
// (with the stagger icon while the guard blocks, always for heavy items),
// the reflected projectile's heading and tuning, a player's projectile on
// the shield reaching the guard, the visual's timer, freeze and pulse, and
// the touch sound that ignores the floor.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/TestSounds.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Shields/EnemyShieldPart.h"
#include "Game/Enemies/Shields/EnemyShieldVisual.h"
#include "Game/Enemies/Shields/TouchSound.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Progression/Pickups/PhysicsCollectible.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Rigidbody;
using NuvraEngine::Vector3;

// An empty fixture: it only gives the tests below a suite name of their own, while the arena's Run
// comes from the base.
class EnemyShieldTest : public CoreArenaTest
{
};

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// Plain pointers to the parts of one shielded enemy. The visual is a component on the enemy's own
// object, while the shield part sits on a separate object that is not its child, so moving the
// enemy afterwards would leave the shield where it was put.
struct Shielded
{
    EnemyCharacter* owner;
    EnemyShieldPart* shield;
    EnemyShieldVisual* visual;
};

// An enemy at (x, 0, 6) with its shield a unit in front (a wide, thin box
// tagged as a guard) and its visual.
Shielded MakeShielded(const char* name, float x, float chance, bool blocks)
{
    Shielded made{};
    // The callback fills made.visual through the reference capture while made.owner is still null,
    // because Spawn has not returned yet. Inside it only the enemy parameter may be used.
    made.owner = Spawn(name, [&](EnemyCharacter* enemy) {
        enemy->maxHealth = 100.0f;
        enemy->health->current = 100.0f;
        // The guard starts raised and fragile, so that a shot with guardBreak can bring it down
        // while a plain one leaves it up.
        enemy->guard->startsUp = true;
        enemy->guard->fragile = true;
        enemy->get_transform()->set_position(Vector3(x, 0.0f, 6.0f));
        made.visual = enemy->get_gameObject()->AddComponent<EnemyShieldVisual>();
        made.visual->owner = enemy;
        // The visible part is a child, so hiding it does not switch off the visual component,
        // which has to keep running to show it again.
        made.visual->visualObject = Child(enemy->get_gameObject(), "Visual");
    });
    made.owner->guard->blocks = blocks;
    GameObject* shield = GameObject::New(NewString("Shield"));
    shield->set_tag(NewString(Names::kGuardTag));
    shield->get_transform()->set_position(Vector3(x, 0.0f, 5.0f));
    // With a depth of 0.2 around z 5 the front face lies at z 4.9, which is where the reflected
    // projectile must appear. Changing the depth or the shield's position changes that expected
    // line.
    shield->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(2.0f, 2.0f, 0.2f));
    made.shield = shield->AddComponent<EnemyShieldPart>();
    made.shield->owner = made.owner;
    made.shield->visual = made.visual;
    // Only chances of 1 and 0 are used in these tests, so each outcome is certain and no random
    // seed matters.
    made.shield->reflectChance = chance;
    // The fake presentation records this sound as "event event:/Shield/Hit", the text the
    // projectile scenario compares against.
    made.shield->hitSound = SoundNamed("event:/Shield/Hit");
    return made;
}

// Makes an item one unit in front of the shield's centre, flying at it along +z. The type
// parameter chooses between the plain collectible and the heavy one, which differ in how the
// shield answers them.
template <class Item> Item* Thrown(float x)
{
    GameObject* object = GameObject::New(NewString("Item"));
    object->get_transform()->set_position(Vector3(x, 0.0f, 4.0f));
    Rigidbody* body = object->AddComponent<Rigidbody>();
    // Without gravity the velocity stays purely along z, so its sign alone tells whether the item
    // was turned back.
    body->set_useGravity(false);
    Item* item = object->AddComponent<Item>();
    body->set_velocity(Vector3(0.0f, 0.0f, 3.0f));
    return item;
}

// Gives four shields one item each and writes one line per case: whether the item turned back,
// whether the stagger icon and a sound appeared and, when a projectile came back, its full tuning
// and the reflection count.
void ThrownItems(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Object::Instantiate(NuvraEngine::Resources::Load<GameObject>(NewString("Enemies/Balance")));
    GameObject::New(NewString("Effects"))->AddComponent<EffectSpawner>();
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    // The counter is registered under run scope and its category 1 reset before any case. The
    // reflecting case reads the same category back and must find 1.
    tracker->definitions->Add(Definition("shieldReflections", kRun));
    tracker->ResetCategory(1);
    // The trace puts the number of frames stepped so far before each line. This frame and the one
    // inside the loop make the first case report at 2, so an added step shifts the expected lines.
    arena.StepFrames(1);

    // The answer's prefab: a still bolt far off the field.
    GameObject* bolt = GameObject::New(NewString("Bolt"));
    bolt->get_transform()->set_position(Vector3(50.0f, 0.0f, 50.0f));
    // A live scene object serves as the prefab. The copy must turn up at the shield's face, so a
    // position near (50, 0, 50) would show that it was never placed.
    bolt->AddComponent<Rigidbody>()->set_useGravity(false);
    bolt->AddComponent<Projectile>();

    struct Case
    {
        const char* name;
        float chance;
        bool blocks;
        bool heavy;
    };
    // The reflector is the only case with a chance above 0. The blocker and the heavy item both
    // expect the stagger icon, but for different reasons: the first through the guard's blocking,
    // the second with blocking off.
    const Case cases[] = {{"Reflector", 1.0f, false, false},
                          {"Bouncer", 0.0f, false, false},
                          {"Blocker", 0.0f, true, false},
                          {"Heavy Bouncer", 0.0f, false, true}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        Shielded made = MakeShielded(c.name, x, c.chance, c.blocks);
        made.visual->reflectPrefab = bolt;
        // Damage 7 and the flags must arrive on the projectile unchanged. Of the three flags only
        // the middle one is off, and the trace shows it as "heavy no" beside two that say yes.
        made.visual->reflectDamage = 7;
        (*made.visual->reflectFlags)[0] = true;
        (*made.visual->reflectFlags)[1] = false;
        (*made.visual->reflectFlags)[2] = true;
        // Lets the new enemy and shield run one frame before the item exists, so the item has not
        // moved when the shield receives it.
        arena.StepFrames(1);
        PhysicsCollectible* item = c.heavy ? static_cast<PhysicsCollectible*>(Thrown<HeavyThrownItem>(x))
                                           : Thrown<PhysicsCollectible>(x);
        // The fake's call list grows through the whole scenario, so a case is judged by whether it
        // got longer, not by its total length.
        const size_t soundsBefore = fakes.m_Presentation.m_Calls.size();
        // Handed over directly instead of waiting for a physics contact. The velocity read on the
        // next line is therefore the shield's own answer, with no simulation step in between.
        made.shield->ReceiveItem(item);
        const Vector3 velocity = item->GetComponent<Rigidbody>()->get_velocity();
        std::string line = std::string(c.name) + ": item bounced " + YesNo(velocity.z < 0.0f) + ", stagger icon " +
                           YesNo(made.owner->FindTimedEffect(NewString(EffectNames::kStaggerIcon)) != nullptr) +
                           ", hit sound " + YesNo(fakes.m_Presentation.m_Calls.size() > soundsBefore);
        // Instantiate names a copy after its source with "(Clone)" added, so this finds a
        // reflected bolt but not the bolt it was copied from.
        GameObject* answer = GameObject::Find(NewString("Bolt(Clone)"));
        if (answer != nullptr)
        {
            Projectile* shot = answer->GetComponent<Projectile>();
            const Vector3 at = answer->get_transform()->get_position();
            // The formatted text must fit in this buffer. A longer one would be cut short by
            // snprintf and then fail the comparison, so widen it together with the format.
            char text[200];
            std::snprintf(text, sizeof text,
                          "; answer at %.2f %.2f %.2f yaw %.1f side %d damage %d heavy %s big shake %s knock-back %s "
                          "target %s, reflections %d",
                          at.x, at.y, at.z, answer->get_transform()->get_eulerAngles().y, shot->side,
                          shot->data.GetDamage(), YesNo(shot->data.heavy), YesNo(shot->data.bigShake),
                          YesNo(shot->data.knockback), shot->get_Target() == nullptr ? "none" : "set",
                          ProgressTracker::ReadStatValue(NewString("shieldReflections"), 1, -1));
            line += text;
            // Renamed so that the next search by name misses it. Otherwise the three bouncing
            // cases would each report the reflector's projectile as their own.
            answer->set_name(NewString("Bolt Answered"));
        }
        Trace("%s", line.c_str());
        // The shields are 2 wide, so lanes 4 apart leave a gap of 2 between neighbours and an item
        // meets only its own shield.
        x += 4.0f;
    }
}

TEST_F(EnemyShieldTest, AThrownItemIsReflectedByChanceOrBouncesWithTheStaggerIconWhileTheGuardBlocks)
{
    const ArenaRun run = Run(&ThrownItems);
    // Checked before the trace, so a scenario that broke off shows its log instead of just a list
    // of missing lines.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Straight at the centre: from where it struck, turned half-way round.
        "2 Reflector: item bounced yes, stagger icon no, hit sound no; answer at 0.00 0.00 4.90 yaw 180.0 side 1 "
        "damage 7 heavy no big shake yes knock-back yes target none, reflections 1",
        "3 Bouncer: item bounced yes, stagger icon no, hit sound yes",
        "4 Blocker: item bounced yes, stagger icon yes, hit sound yes",
        "5 Heavy Bouncer: item bounced yes, stagger icon yes, hit sound yes",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Sends one player shot at each of two raised guards, first without and then with the
// guard-breaking flag, and notes what became of the guard, the shot and the sound.
void ProjectilesOnTheShield(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    float x = 0.0f;
    for (const bool guardBreak : {false, true})
    {
        Shielded made = MakeShielded(guardBreak ? "Broken Guard" : "Held Guard", x, 0.0f, false);
        // Only the second shield is quiet, so its missing sound comes from this setting and not
        // from the guard breaking.
        made.shield->quiet = guardBreak;
        arena.StepFrames(1);
        GameObject* object = GameObject::New(NewString("Player Shot"));
        object->get_transform()->set_position(Vector3(x, 0.0f, 4.5f));
        object->AddComponent<Rigidbody>()->set_useGravity(false);
        Projectile* shot = object->AddComponent<Projectile>();
        // Side 0 is the player's; the projectile a shield sends back carries side 1.
        shot->side = 0;
        shot->data.guardBreak = guardBreak;
        const size_t soundsBefore = fakes.m_Presentation.m_Calls.size();
        // The hit is reported by hand with the shield's own collider, so the shot needs no speed
        // and no contact has to happen.
        shot->HandleHit(made.shield->GetComponent<NuvraEngine::Collider>());
        // A shot counts as ended when it is flagged finished or its object is already gone. For
        // the sound, the length is compared before the first new call is indexed, since a silent
        // hit adds no entry to read.
        Trace("guard break %s: guard up %s, shot finished %s, hit sound %s", YesNo(guardBreak),
              YesNo(made.owner->get_GuardUp()), YesNo(shot->get_IsFinished() || !Obj<Projectile>(shot)),
              YesNo(fakes.m_Presentation.m_Calls.size() > soundsBefore &&
                    fakes.m_Presentation.m_Calls[soundsBefore] == "event event:/Shield/Hit"));
        x += 4.0f;
    }
}

TEST_F(EnemyShieldTest, APlayerProjectileOnTheShieldReachesTheGuardWithItsFlagsAndEnds)
{
    const ArenaRun run = Run(&ProjectilesOnTheShield);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 guard break no: guard up yes, shot finished yes, hit sound yes",
        // A quiet shield: the fragile guard breaks without the shield's sound.
        "3 guard break yes: guard up no, shot finished yes, hit sound no",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Checks the default and per-difficulty times, then runs the cycle in quarter-second frames with a
// freeze in the middle, and last plays two pulses.
void VisualCycle(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    Shielded made = MakeShielded("Cycler", 0.0f, 0.0f, false);
    static EnemyShieldVisual* visual;
    visual = made.visual;
    // Starts hidden to agree with shownBefore being false; otherwise the first step could log a
    // change that never happened.
    visual->visualObject->SetActive(false);
    // No difficulty entries have been added to this visual, so these are the fallback times, 2 s
    // shown and 5 s hidden.
    Trace("times %.1f on %.1f off", visual->get_OnTime(), visual->get_OffTime());
    // Entries for every difficulty: whichever the arena plays, 0.5 and 1.
    Shielded tuned = MakeShielded("Tuned", 4.0f, 0.0f, false);
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty)
    {
        auto* on = Nuvra::Vorpex::New<DifficultyFloatEntry>();
        on->difficulty = difficulty;
        on->value = 0.5f;
        tuned.visual->onTimeByDifficulty->Add(on);
        auto* off = Nuvra::Vorpex::New<DifficultyFloatEntry>();
        off->difficulty = difficulty;
        off->value = 1.0f;
        tuned.visual->offTimeByDifficulty->Add(off);
    }
    Trace("tuned times %.1f on %.1f off", tuned.visual->get_OnTime(), tuned.visual->get_OffTime());

    // Off 5 s, then shown; a freeze hides it at once and keeps it hidden.
    static bool shownBefore = false;
    for (int32_t quarter = 1; quarter <= 40; ++quarter)
    {
        // Frozen before the step to 5.50 s. Shown at 5.25 s with 2 s of on time, the visual would
        // otherwise stay up past 7 s, so hiding here can only come from the freeze.
        if (quarter == 22)
            made.owner->set_Frozen(true);
        arena.StepFramesOf(1, 0.25);
        // Writes only the changes, so the 40 steps give two lines, one for showing and one for
        // hiding.
        if (visual->visualObject->get_activeSelf() != shownBefore)
            Trace("after %.2f s: %s", quarter * 0.25, visual->visualObject->get_activeSelf() ? "shown" : "hidden");
        shownBefore = visual->visualObject->get_activeSelf();
    }
    // Thawed before the pulses, because a frozen owner keeps the visual hidden.
    made.owner->set_Frozen(false);

    // A pulse from a wide shield shrinks back to 1, also with no pulse time.
    for (const float time : {0.1f, 0.0f})
    {
        visual->Show();
        visual->visualObject->get_transform()->set_localScale(Vector3(3.0f, 1.0f, 3.0f));
        // A pulse time of 0 is the edge case: dividing by it could give an infinite or undefined
        // scale, which the finite check in the trace would reveal.
        visual->pulseTime = time;
        visual->Pulse();
        arena.StepFramesOf(1, 0.05);
        const float during = visual->visualObject->get_transform()->get_localScale().x;
        // Twenty steps of 0.05 s make a full second, ten times the longer pulse, so the scale read
        // afterwards is the resting one.
        arena.StepFramesOf(20, 0.05);
        const Vector3 after = visual->visualObject->get_transform()->get_localScale();
        Trace("pulse time %.1f: during %.2f finite %s, after %.2f %.2f %.2f", time, during,
              YesNo(std::isfinite(during)), after.x, after.y, after.z);
    }
}

TEST_F(EnemyShieldTest, TheVisualCyclesByItsTimesHidesWhileFrozenAndAPulseEndsAtScaleOne)
{
    const ArenaRun run = Run(&VisualCycle);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 times 2.0 on 5.0 off",
        "1 tuned times 0.5 on 1.0 off",
        "22 after 5.25 s: shown",
        // Frozen: hidden at once, and nothing shows it again while frozen.
        "23 after 5.50 s: hidden",
        // The grow's first step takes the frame before it (a quarter
        // second), so it is at 1.5 at once; both pulses end at 1.
        "62 pulse time 0.1: during 1.50 finite yes, after 1.00 1.00 1.00",
        "83 pulse time 0.0: during 1.50 finite yes, after 1.00 1.00 1.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Touches the bell with a floor and then a wall. Both handlers are called by hand and no frame
// follows, so physics adds no contacts although all three objects sit at the same place.
void TouchSounds(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    TouchSound* touch = GameObject::New(NewString("Bell"))->AddComponent<TouchSound>();
    touch->sound = SoundNamed("event:/Touch/Bell");
    GameObject* floor = GameObject::New(NewString("Floor"));
    floor->set_tag(NewString(Names::kFloorTag));
    GameObject* wall = GameObject::New(NewString("Wall"));
    wall->set_tag(NewString(Names::kWallTag));
    touch->OnTriggerEnter(floor->AddComponent<NuvraEngine::BoxCollider>());
    touch->OnTriggerEnter(wall->AddComponent<NuvraEngine::BoxCollider>());
    // Keeps only calls that begin with "event ". A floor that made a sound would add a second line
    // and fail the test.
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        if (call.rfind("event ", 0) == 0)
            Trace("%s", call.c_str());
}

TEST_F(EnemyShieldTest, ATouchSoundPlaysForAnythingButTheFloor)
{
    const ArenaRun run = Run(&TouchSounds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"1 event event:/Touch/Bell"};
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
