// Armour live in the arena: the armour break of a lost shield bar (once,
// with its stagger, speed-up, sounds and thrown pieces), the shedding modes
// with their breaks and death throws, and the death prop with the light
// cookie's narrowing.

#include "Tests/Game/Enemies/Body/BodyProbes.h"
#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/TestSounds.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Armour/EnemyArmourBreak.h"
#include "Game/Enemies/Armour/EnemyArmourShedding.h"
#include "Game/Enemies/Armour/EnemyDeathProp.h"
#include "Game/Enemies/Body/EnemyBodyParentLink.h"
#include "Game/Enemies/Body/EnemyRagdoll.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/UI/GaugeBar.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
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

// Each arena test hands a scenario function to Run and gets back an exit code, a log and a trace.
// The scenario puts enemies into the arena, steps it frame by frame and writes what it sees
// through Trace; the test then compares those lines. Every traced line begins with the arena's
// frame count, so an added or removed step shifts the numbers a test expects. Each arena scenario
// resets the class state before its first step. The last test needs no arena and checks the
// cookie's blend as plain arithmetic.
class EnemyArmourTest : public CoreArenaTest
{
};

// Passes itself to its base as the template argument, which lets the base read kBundleName from
// it; the name has to stay public for that.
class GameEnemyBodiesTest : public GameContentArenaTest<GameEnemyBodiesTest>
{
public:
    static constexpr const char* kBundleName = "enemy-bodies";
};

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// A missing sound, or one without a path, gives an empty string. Before the break neither sound is
// set, which is why the first expected line has only blanks after "sounds".
std::string PathOf(SoundEvent* sound) { return sound != nullptr && sound->path != nullptr ? Utf8(sound->path) : ""; }

// A piece of armour: a trigger box on a still, kinematic body.
GameObject* Piece(GameObject* enemy, const char* name)
{
    // The piece starts as the opposite of what Loose asks for on all four counts: it has a parent,
    // is kinematic, takes no gravity and is a trigger. One that later reads as loose has therefore
    // had each of these changed.
    GameObject* piece = Child(enemy, name, Vector3(0.0f, 1.0f, 0.0f));
    piece->AddComponent<NuvraEngine::BoxCollider>()->set_isTrigger(true);
    Rigidbody* body = piece->AddComponent<Rigidbody>();
    body->set_useGravity(false);
    body->set_isKinematic(true);
    return piece;
}

// Off the enemy, a solid body falling with gravity.
bool Loose(GameObject* piece)
{
    // The piece must carry both a Rigidbody and a Collider, as Piece gives it. All four conditions
    // have to hold: a piece that has left its parent but is still a trigger does not count.
    Rigidbody* body = piece->GetComponent<Rigidbody>();
    return piece->get_transform()->get_parent() == nullptr && !body->get_isKinematic() && BodyUsesGravity(body) &&
           !piece->GetComponent<NuvraEngine::Collider>()->get_isTrigger();
}

// Shed: loose and on the loose objects' layer.
bool Thrown(GameObject* piece) { return Loose(piece) && piece->get_layer() == GameUtil::get_Layer11(); }

// Takes 500, far past the 100 or 10 health that scenarios set, so one hit is enough. The third
// flag is on here; DeathProps sends another fatal hit with that flag off for comparison.
HitData Kill() { return HitData::Make(false, false, true, false, nullptr, NewString("test"), false, 500.0f, Vector3(0, 0, 0)); }

// The break's own line for each thrown piece, in the trace.
void TracePieceLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    // Searching from position 0 makes this a test of the prefix, so other log lines are dropped.
    // The text is cut at " with force" because the force is drawn from throwForceRange and the
    // expected lines hold no such number; a line without that phrase is kept whole.
    if (text.rfind("Armour piece ", 0) == 0)
        Trace("%s", text.substr(0, text.find(" with force")).c_str());
}

void BreakOnce(GameArena& arena)
{
    FakeServices fakes;
    // Registered before the enemy exists, so no piece line can be missed. The callback runs inside
    // a step, so its lines come ahead of the state line written after that step.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TracePieceLine);
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    // Being static, these can be used inside the spawn callback without a capture, and they keep
    // their values for the frame loop further down.
    static EnemyCharacter* enemy;
    static EnemyArmourBreak* armour;
    static GameObject* pieces[2];
    enemy = Spawn("Armoured", [](EnemyCharacter* made) {
        made->maxHealth = 100.0f;
        made->health->current = 100.0f;
        made->health->hasShield = true;
        made->movement->set_Speed(2.0f);
        made->sounds->sound10 = SoundNamed("event:/Armour/Piece");
        pieces[0] = Piece(made->get_gameObject(), "Left");
        pieces[1] = Piece(made->get_gameObject(), "Right");
        made->health->hasExtraBars = true;
        // The order of this list is the order of the throws: Left is added first and is the first
        // in the trace.
        made->health->extraBars->Add(pieces[0]);
        made->health->extraBars->Add(pieces[1]);
        armour = made->get_gameObject()->AddComponent<EnemyArmourBreak>();
        armour->enemy = made;
        armour->staggerBool = NewString("Staggered");
        armour->staggerTime = 0.25f;
        armour->throwForceRange = NuvraEngine::Vector2(2.0f, 3.0f);
        armour->intactObject = Child(made->get_gameObject(), "Intact");
        armour->brokenObject = Child(made->get_gameObject(), "Broken");
        // On the break these two take the place of the enemy's own sound1 and sound6, which is
        // what the state line reads back through PathOf. The sound10 set above is a different
        // matter: it is played once for each thrown piece.
        armour->brokenSound1 = SoundNamed("event:/Armour/Bare1");
        armour->brokenSound6 = SoundNamed("event:/Armour/Bare6");
    });
    // A shield bar that is there holds the armour.
    static GameObject* bar;
    // No step has run since the spawn, so the armour's first update already finds a bar. A missing
    // bar is what breaks it, so a step in between would change the first expected line.
    bar = GameObject::New(NewString("Shield Bar"));
    enemy->health->shieldBar = bar->AddComponent<GaugeBar>();
    static std::string seen;
    static size_t sounds = 0;
    for (int32_t frame = 0; frame < 40; ++frame)
    {
        // Frame 3: the bar goes; frame 25: a new bar comes and goes again.
        if (frame == 3 || frame == 26)
            NuvraEngine::Object::Destroy(enemy->health->shieldBar->get_gameObject());
        // The stagger is over by now, so a second break would show as "stunned yes" again, and a
        // second throw as more piece lines. The bar given here goes at the next index, and the
        // expected trace has nothing for either.
        if (frame == 25)
            enemy->health->shieldBar = GameObject::New(NewString("New Bar"))->AddComponent<GaugeBar>();
        arena.StepFrames(1);
        const std::string now = std::string("broken ") + YesNo(armour->broken) + ", stunned " +
                                YesNo(enemy->get_Stunned()) + ", speed " + std::to_string(enemy->movement->get_Speed()) +
                                ", intact " + YesNo(armour->intactObject->get_activeSelf()) + ", broken shown " +
                                YesNo(armour->brokenObject->get_activeSelf()) + ", sounds " +
                                PathOf(enemy->sounds->sound1) + " " + PathOf(enemy->sounds->sound6) +
                                ", thrown " + YesNo(Loose(pieces[0])) + " " + YesNo(Loose(pieces[1]));
        // Only a changed state is written, so 40 frames shrink to three state lines, and silence
        // after the last one means that nothing in the line changed again.
        if (now != seen)
            Trace("%s", now.c_str());
        seen = now;
        // The index keeps its place between frames, so each recorded call is looked at once and
        // carries the count of the frame it came in. As this runs after the state line, the two
        // piece events follow the "broken yes" line.
        for (; sounds < fakes.m_Presentation.m_Calls.size(); ++sounds)
            if (fakes.m_Presentation.m_Calls[sounds].rfind("event ", 0) == 0)
                Trace("%s", fakes.m_Presentation.m_Calls[sounds].c_str());
    }
}

TEST_F(EnemyArmourTest, TheArmourBreaksOnceWhenTheShieldBarGoesStaggersSpeedsUpAndThrowsThePiecesInOrder)
{
    const ArenaRun run = Run(&BreakOnce);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One step before the spawn and one for each loop index make the count index + 2: the bar goes
    // at index 3, so the broken state is written at 5. Lines logged inside that same step still
    // carry 4.
    const std::vector<std::string> expected = {
        "2 broken no, stunned no, speed 2.000000, intact yes, broken shown no, sounds  , thrown no no",
        // In list order (written during the frame), one armour sound each.
        "4 Armour piece Left thrown off Armoured",
        "4 Armour piece Right thrown off Armoured",
        "5 broken yes, stunned yes, speed 4.000000, intact no, broken shown yes, sounds event:/Armour/Bare1 "
        "event:/Armour/Bare6, thrown yes yes",
        "5 event event:/Armour/Piece",
        "5 event event:/Armour/Piece",
        // One frame, then a quarter second of 1/60 s frames.
        "22 broken yes, stunned no, speed 4.000000, intact no, broken shown yes, sounds event:/Armour/Bare1 "
        "event:/Armour/Bare6, thrown yes yes",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void SheddingModes(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    struct Case
    {
        int32_t mode;
        bool guardDown;
        bool reveal;
    };
    // Mode 0 comes twice, with and without the reveal, so the two rows differ in that alone. The
    // mode 2 row is the one whose guard stays up. The table is static because the spawn callback
    // captures nothing but the index.
    static const Case cases[] = {{0, true, true}, {0, true, false}, {1, true, true}, {2, false, false}, {3, true, true}};
    static EnemyCharacter* enemies[5];
    static EnemyArmourShedding* shedders[5];
    static GameObject* pieces[5][3];
    for (int32_t at = 0; at < 5; ++at)
    {
        enemies[at] = Spawn(("Shedder " + std::to_string(at)).c_str(), [at](EnemyCharacter* made) {
            made->maxHealth = 100.0f;
            made->health->current = 100.0f;
            made->guard->startsUp = true;
            made->get_transform()->set_position(Vector3(3.0f * at, 0.0f, 0.0f));
            shedders[at] = made->get_gameObject()->AddComponent<EnemyArmourShedding>();
            shedders[at]->mode = cases[at].mode;
            // The scenario keeps its own pointers in the order A, B, C, and the letter lookup at
            // the end relies on that order.
            pieces[at][0] = shedders[at]->pieceA = Piece(made->get_gameObject(), "A");
            pieces[at][1] = shedders[at]->pieceB = Piece(made->get_gameObject(), "B");
            pieces[at][2] = shedders[at]->pieceC = Piece(made->get_gameObject(), "C");
        });
    }
    // One step starts the shedders while their guards are still up, so the start lines show the
    // hidden first piece without any break mixed in.
    arena.StepFrames(1);
    for (int32_t at = 0; at < 5; ++at)
        Trace("mode %d at start: A shown %s active %s", cases[at].mode, YesNo(pieces[at][0]->get_activeSelf()),
              YesNo(shedders[at]->pieceAActive));
    // The guard is lowered by writing the flag directly, after the start step has put it up. The
    // next step, count 3, is the first in which a shedder can see it down.
    for (int32_t at = 0; at < 5; ++at)
        if (cases[at].guardDown)
            enemies[at]->guard->up = false;
    arena.StepFrames(1);
    for (int32_t at = 0; at < 5; ++at)
    {
        // The reveal has to come before the kill, since it decides what is worn at death: in mode
        // 0 a revealed A is thrown, and without the reveal nothing is. In modes 1 and 3 the same
        // call leaves A hidden.
        if (cases[at].reveal)
            shedders[at]->RevealPieceA();
        Trace("mode %d: broken %s, stunned %s, A shown %s", cases[at].mode, YesNo(shedders[at]->broken),
              YesNo(enemies[at]->get_Stunned()), YesNo(pieces[at][0]->get_activeSelf()));
        enemies[at]->TakeHit(Kill());
    }
    arena.StepFrames(5);
    for (int32_t at = 0; at < 5; ++at)
    {
        // Gathers the letters of the thrown pieces with a space between them: with B and C thrown,
        // the first adds "B" and the second " C". An empty result is written as "none".
        std::string thrown;
        for (int32_t piece = 0; piece < 3; ++piece)
            if (Thrown(pieces[at][piece]))
                thrown += std::string(thrown.empty() ? "" : " ") + "ABC"[piece];
        Trace("mode %d thrown at death: %s", cases[at].mode, thrown.empty() ? "none" : thrown.c_str());
    }
}

TEST_F(EnemyArmourTest, EachSheddingModeBreaksOrNotWhileTheGuardIsDownAndThrowsThePiecesStillWornAtDeath)
{
    const ArenaRun run = Run(&SheddingModes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // What is thrown follows from the break. The unbroken rows, modes 1 and 2, still lose both B
    // and C at death, while the broken mode 3 loses only B and the broken mode 0 at most the
    // revealed A.
    const std::vector<std::string> expected = {
        // With a middle piece the first starts hidden.
        "2 mode 0 at start: A shown no active no",
        "2 mode 0 at start: A shown no active no",
        "2 mode 1 at start: A shown no active no",
        "2 mode 2 at start: A shown no active no",
        "2 mode 3 at start: A shown no active no",
        // Modes 0 and 3 break while the guard is down; only mode 0 reveals A.
        "3 mode 0: broken yes, stunned yes, A shown yes",
        "3 mode 0: broken yes, stunned yes, A shown no",
        "3 mode 1: broken no, stunned no, A shown no",
        "3 mode 2: broken no, stunned no, A shown no",
        "3 mode 3: broken yes, stunned yes, A shown no",
        "8 mode 0 thrown at death: A",
        "8 mode 0 thrown at death: none",
        "8 mode 1 thrown at death: B C",
        "8 mode 2 thrown at death: B C",
        "8 mode 3 thrown at death: B",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Twitch(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    // The same seed twice: the same twitch, drawn from the seeded draws.
    for (int32_t run = 0; run < 2; ++run)
    {
        // The seed is set again before each spawn, so whatever the new enemy draws from its first
        // moment on comes from the same point of the sequence in both runs.
        NuvraEngine::Random::set_seed(77);
        EnemyCharacter* enemy = Spawn("Twitcher", [](EnemyCharacter* made) {
            made->get_gameObject()->AddComponent<NuvraEngine::Animator>();
            made->get_gameObject()->AddComponent<EnemyArmourShedding>()->mode = 3;
        });
        arena.StepFrames(1);
        const float first = enemy->get_Animator()->get_speed();
        // Twenty steps of 0.05 s give one second of game time, by which the twitch has to be over
        // and the speed back near 1.
        arena.StepFramesOf(20, 0.05);
        const float settled = enemy->get_Animator()->get_speed();
        // The first speed is printed rounded, so the raw value gets its own test for being whole:
        // 7.4 would print as 7 but report "whole no".
        Trace("twitch speed %.0f whole %s in 2..19 %s, then %.3f in 0.9..1.1 %s", first,
              YesNo(first == std::floor(first)), YesNo(first >= 2.0f && first <= 19.0f), settled,
              YesNo(settled >= 0.9f && settled <= 1.1f));
        // The step after the destruction clears the first enemy away, so the second run has the
        // arena to itself as the first had.
        NuvraEngine::Object::Destroy(enemy->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(EnemyArmourTest, ModeThreeTwitchesTheAnimatorByTheSeededDrawsThenSettlesNearNormalSpeed)
{
    const ArenaRun run = Run(&Twitch);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // An assertion that ends the test, because the lines below index both entries.
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_NE(run.m_Trace[0].find("whole yes in 2..19 yes"), std::string::npos) << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[0].find("in 0.9..1.1 yes"), std::string::npos) << run.m_Trace[0];
    // The two runs stop at different frame counts, 22 and 44, so the comparison starts at the
    // first space of each line. The range checks above look at the first run only; this equality
    // carries them over to the second.
    EXPECT_EQ(run.m_Trace[0].substr(run.m_Trace[0].find(' ')), run.m_Trace[1].substr(run.m_Trace[1].find(' ')));
}

// Hangs a prop with a falling body at the given height under the enemy. Callers use it before the
// next step, so the prop has its body and its enemy when that step runs.
EnemyDeathProp* PropOn(EnemyCharacter* enemy, float height)
{
    GameObject* object = Child(enemy->get_gameObject(), "Prop", Vector3(0.0f, height, 0.0f));
    Rigidbody* body = object->AddComponent<Rigidbody>();
    body->set_useGravity(true);
    auto* prop = object->AddComponent<EnemyDeathProp>();
    prop->enemy = enemy;
    return prop;
}

void DeathProps(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    // An Obj tests false once its object has been destroyed, which a raw pointer cannot tell. The
    // loop below needs this to notice that the heavy prop has gone.
    static Obj<GameObject> props[2];
    const char* names[] = {"Plain", "Heavy"};
    static EnemyCharacter* enemies[2];
    for (int32_t at = 0; at < 2; ++at)
    {
        enemies[at] = Spawn(names[at], [](EnemyCharacter* made) {
            made->maxHealth = 10.0f;
            made->health->current = 10.0f;
            made->sounds->sound10 = SoundNamed("event:/Armour/Prop");
        });
        props[at] = PropOn(enemies[at], 3.0f)->get_gameObject();
    }
    arena.StepFrames(1);
    Trace("before: %s %s", props[0]->get_activeSelf() ? "shown" : "hidden", props[1]->get_activeSelf() ? "shown" : "hidden");
    // Both hits kill, as 50 and 500 each exceed the 10 health. They differ in the third flag as
    // well as in the amount, and only the enemy given the second one shows its prop.
    enemies[0]->TakeHit(HitData::Make(false, false, false, false, nullptr, NewString("test"), false, 50.0f, Vector3()));
    enemies[1]->TakeHit(Kill());
    static size_t sounds = 0;
    for (int32_t frame = 0; frame < 120; ++frame)
    {
        static float lastHeight = 0.0f;
        // Read before the step, because the prop may be gone after it. The height is therefore one
        // step old when the sound is traced, and the comparison accepts anything up to 0.875.
        if (props[1])
            lastHeight = props[1]->get_transform()->get_position().y;
        arena.StepFrames(1);
        // The new sounds are read before the check that leaves the loop; the other way round, the
        // sound of the frame in which the prop bursts would be lost.
        for (; sounds < fakes.m_Presentation.m_Calls.size(); ++sounds)
            if (fakes.m_Presentation.m_Calls[sounds] == "event event:/Armour/Prop")
                Trace("prop sound; heavy prop %s, it was at or below 0.375 %s", props[1] ? "kept" : "gone",
                      YesNo(lastHeight <= 0.375f + 0.5f));
        if (!props[1])
            break;
    }
    Trace("after: plain prop %s", props[0] && !props[0]->get_activeSelf() ? "hidden" : "shown or gone");
}

TEST_F(EnemyArmourTest, ADeathPropShowsOnlyAfterAHeavyKillThenDropsAndBurstsWithTheArmourSound)
{
    const ArenaRun run = Run(&DeathProps);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Three lines mean one state before, one prop sound and one state after. A sound from the
    // plain prop during the loop would add a fourth.
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "2 before: hidden hidden");
    EXPECT_NE(run.m_Trace[1].find("prop sound; heavy prop gone"), std::string::npos) << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[2].find("after: plain prop hidden"), std::string::npos) << run.m_Trace[2];
}

void CookieNarrowing(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    // A camera without a cookie light keeps the product of every factor
    // asked of it, which shows each frame's factor and the end.
    static GameCamera* camera;
    camera = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    arena.StepFrames(1);
    static EnemyDeathProp* props[2];
    for (int32_t at = 0; at < 2; ++at)
    {
        EnemyCharacter* enemy = Spawn(at == 0 ? "Ramped" : "Unramped");
        // Held up, so that it never lands while the narrowing runs on it.
        props[at] = PropOn(enemy, 3.0f);
        props[at]->GetComponent<Rigidbody>()->set_useGravity(false);
        // Ramp, hold and ramp add up to 0.3 s for the first prop and to 0.1 s for the second. The
        // 30 steps of 0.05 s below last 1.5 s, which leaves many frames after the end in which the
        // product must stand still.
        props[at]->cookieFactor = 0.5f;
        props[at]->cookieHold = 0.1f;
        props[at]->cookieRamp = at == 0 ? 0.1f : 0.0f;
    }
    arena.StepFrames(1);
    for (int32_t at = 0; at < 2; ++at)
    {
        // The prop hides itself at start; the narrowing runs on a live host.
        props[at]->get_gameObject()->SetActive(true);
        // The scale is a running product that still holds what the previous prop did to it.
        // Setting it to 1 gives each prop the same start, matching the first value of the
        // comparison below.
        camera->cookieScale = 1.0f;
        props[at]->StartCoroutine(props[at]->NarrowLightCookie());
        float before = 1.0f;
        int32_t frames = 1;
        bool finite = true;
        bool narrowed = false;
        for (int32_t frame = 0; frame < 30; ++frame)
        {
            arena.StepFramesOf(1, 0.05);
            const float product = camera->cookieScale;
            finite = finite && std::isfinite(product);
            narrowed = narrowed || product < before;
            // The count starts at 1, so 29 changes in the 30 steps already read as "all". A
            // product that is not a number differs even from itself and would count as a change
            // every time.
            if (product != before)
                ++frames;
            before = product;
        }
        // Hidden again before the next prop is shown, so the two hosts are not live at once on the
        // one camera.
        props[at]->get_gameObject()->SetActive(false);
        Trace("ramp %.1f: finite %s, narrowed %s, product %.4f, frames that changed it %s", props[at]->cookieRamp,
              YesNo(finite), YesNo(narrowed), before, frames < 30 ? "fewer than all" : "all");
    }
}

TEST_F(EnemyArmourTest, TheLightCookieNarrowsForItsTimeOnlyAlsoWithoutRamps)
{
    const ArenaRun run = Run(&CookieNarrowing);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    // Regression: a ramp of 0 divided by zero and left no factor at all.
    for (const std::string& line : run.m_Trace)
    {
        EXPECT_NE(line.find("finite yes, narrowed yes"), std::string::npos) << line;
        // The narrowing ends: after its last frame it leaves the factor alone.
        EXPECT_NE(line.find("frames that changed it fewer than all"), std::string::npos) << line;
    }
}

// The knock-back an animation event asks for reaches the player only when
// the enemy's current behaviour is after the player.
void Pushes(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);
    NuvraEngine::Transform* body = player->get_BodyTransform();
    struct Case
    {
        const char* name;
        int32_t targetKind; // -1: no current behaviour
    };
    // Kind 0 aims the behaviour at the player and kind 9 at the enemy itself; -1 skips the block
    // that creates a behaviour.
    const Case cases[] = {{"after the player", 0}, {"after itself", 9}, {"between behaviours", -1}};
    float z = 0.0f;
    for (const Case& c : cases)
    {
        EnemyArmourShedding* shedder = nullptr;
        EnemyCharacter* enemy = Spawn(c.name, [&](EnemyCharacter* made) {
            made->get_transform()->set_position(Vector3(0.0f, 0.0f, z));
            shedder = made->get_gameObject()->AddComponent<EnemyArmourShedding>();
            shedder->pushSteps = 5;
            shedder->pushSpeed = 10.0f;
        });
        arena.StepFrames(1);
        if (c.targetKind >= 0)
        {
            // The behaviour is put in place after the step, and the push is asked for with no step
            // between, so the enemy gets no update in which to choose another one first.
            EnemyBehaviour* behaviour = enemy->get_gameObject()->AddComponent<EnemyBehaviour>();
            behaviour->target = Nuvra::Vorpex::New<TargetSelector>();
            behaviour->target->kind = c.targetKind;
            enemy->currentBehaviour = behaviour;
        }
        // The player is set back for each case, as an earlier push has moved the body. It stands 2
        // to the right of an enemy at x = 0 with the same z, so a knock-back away from the enemy
        // raises x, and passing 2.5 counts as pushed.
        body->set_position(Vector3(2.0f, body->get_position().y, z));
        shedder->PushPlayer();
        arena.StepFrames(30);
        Trace("%s: player pushed %s", c.name, YesNo(body->get_position().x > 2.5f));
        // No step follows the destruction, so the next enemy is spawned right after it, 6 further
        // along z.
        NuvraEngine::Object::Destroy(enemy->get_gameObject());
        z += 6.0f;
    }
}

TEST_F(EnemyArmourTest, PushPlayerKnocksThePlayerBackOnlyWhenTheCurrentBehaviourIsAfterThePlayer)
{
    const ArenaRun run = Run(&Pushes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One step at the start and 31 for each case, one after the spawn and 30 after the push, give
    // the counts 32, 63 and 94.
    const std::vector<std::string> expected = {
        "32 after the player: player pushed yes",
        "63 after itself: player pushed no",
        "94 between behaviours: player pushed no",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The game's own chaser and shooter as their prefabs hold them: a killed
// chaser ragdolls out of its rig and loses its blade, a killed shooter
// throws off the helmet and shoulder plate it wore.
void GameBodies(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    GameObject* chaser = InstantiatePrefab("Prefabs/Enemies/MeleeChaser", Vector3(-2.0f, 0.0f, 0.0f));
    GameObject* shooter = InstantiatePrefab("Prefabs/Enemies/RangedShooter", Vector3(2.0f, 0.0f, 0.0f));
    // The parts are looked up while the bodies are whole. The mark leaves the chaser in the first
    // frames and the rig and blade leave at death, after which a search below the chaser would no
    // longer reach them.
    GameObject* rig = ChildNamed(chaser, "Rig")->get_gameObject();
    GameObject* blade = ChildNamed(chaser, "Blade")->get_gameObject();
    GameObject* helmet = ChildNamed(shooter, "Helmet")->get_gameObject();
    GameObject* shoulder = ChildNamed(shooter, "Shoulder Plate")->get_gameObject();
    GameObject* mark = ChildNamed(chaser, "Ground Mark")->get_gameObject();
    arena.StepFrames(3);
    // The ground mark leaves the chaser for its parent (none here) and stays
    // where the chaser came in.
    chaser->get_transform()->set_position(Vector3(-2.0f, 0.0f, 1.0f));
    // The chaser has just been moved to z = 1 without a step, so a mark that still hung on it
    // would read 1.0 here and not 0.0.
    Trace("mark beside the chaser %s, at %.1f %.1f", YesNo(mark->get_transform()->get_parent() == nullptr),
          mark->get_transform()->get_position().x, mark->get_transform()->get_position().z);
    Trace("worn: rig inside %s, blade inside %s, helmet inside %s shown %s, shoulder inside %s",
          YesNo(rig->get_transform()->get_parent() != nullptr), YesNo(blade->get_transform()->get_parent() != nullptr),
          YesNo(helmet->get_transform()->get_parent() != nullptr), YesNo(helmet->get_activeSelf()),
          YesNo(shoulder->get_transform()->get_parent() != nullptr));
    for (GameObject* object : {chaser, shooter})
    {
        EnemyCharacter* enemy = object->GetComponent<EnemyCharacter>();
        enemy->death->noDrops = true;
        enemy->isEnabled = true;
        enemy->TakeHit(Kill());
    }
    arena.StepFrames(5);
    // Helmet and shoulder plate are held to the full test of a shed piece, layer included. The
    // blade is judged by its parent and its body alone, since it leaves by a way of its own and
    // later disappears.
    Trace("killed: chaser ragdoll started %s, rig out %s on layer 11 %s, blade out %s kinematic %s; helmet thrown %s, "
          "shoulder thrown %s",
          YesNo(chaser->GetComponent<EnemyRagdoll>()->ragdollStarted), YesNo(rig->get_transform()->get_parent() == nullptr),
          YesNo(rig->get_layer() == GameUtil::get_Layer11()), YesNo(blade->get_transform()->get_parent() == nullptr),
          YesNo(blade->GetComponent<Rigidbody>()->get_isKinematic()), YesNo(Thrown(helmet)), YesNo(Thrown(shoulder)));
    arena.StepFramesOf(40, 0.1);
    // Wrapping each raw pointer in an Obj asks whether the object still lives. The link is looked
    // up through the mark, so this relies on the mark outlasting its chaser.
    Trace("4 s on: chaser %s, rig %s, blade %s, mark %s with its link %s", Obj<GameObject>(chaser) ? "kept" : "gone",
          Obj<GameObject>(rig) ? "kept" : "gone", Obj<GameObject>(blade) ? "kept" : "gone",
          Obj<GameObject>(mark) ? "kept" : "gone", Obj<EnemyBodyParentLink>(mark->GetComponent<EnemyBodyParentLink>()) ? "kept" : "gone");
}

TEST_F(GameEnemyBodiesTest, TheGamesChaserRagdollsAndDropsItsBladeAndTheShooterThrowsOffItsArmourAtDeath)
{
    const ArenaRun run = Run(&GameBodies);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    // The counts are 1 + 3 = 4, then 5 steps to 9 and 40 to 49. Those 40 steps of 0.1 s make 4 s,
    // past both the half second of the enemy object and the 3 s of the blade.
    const std::vector<std::string> expected = {
        "4 mark beside the chaser yes, at -2.0 0.0",
        "4 worn: rig inside yes, blade inside yes, helmet inside yes shown yes, shoulder inside yes",
        "9 killed: chaser ragdoll started yes, rig out yes on layer 11 yes, blade out yes kinematic no; helmet thrown "
        "yes, shoulder thrown yes",
        // The enemy object goes half a second after the ragdoll; the rig
        // stays on the floor, the blade sinks and goes after 3 s.
        "49 4 s on: chaser gone, rig kept, blade gone, mark kept with its link gone",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST(EnemyDeathPropCookie, TheBlendRampsHoldsAndRampsBackAndAZeroRampJumps)
{
    struct Case
    {
        float now;
        float ramp;
        float blend;
    };
    // Narrowing from time 10: t0 = 10.2, t1 = 11.8, t2 = 12.0 with ramps of
    // 0.2; t0 = t1 - 1.6 = 10, t2 = 11.6 with none.
    const Case cases[] = {
        {10.0f, 0.2f, 0.0f}, {10.1f, 0.2f, 0.5f}, {10.5f, 0.2f, 1.0f}, {11.9f, 0.2f, 0.5f}, {12.0f, 0.2f, 0.0f},
        {10.0f, 0.0f, 1.0f}, {11.0f, 0.0f, 1.0f}, {11.6f, 0.0f, 0.0f}, {10.0f, -1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // A negative ramp counts as 0 for the times, but the call below still gets the raw value,
        // so the last row checks that the blend itself copes with -1.
        const float ramp = c.ramp > 0.0f ? c.ramp : 0.0f;
        const float t0 = 10.0f + ramp;
        const float t1 = t0 + 1.6f;
        const float t2 = t1 + ramp;
        // With a ramp of 0.2, time 10.1 is 0.1 into the rise, so 0.1 / 0.2 = 0.5; 11.9 is 0.1
        // before the end and gives 0.5 again. At the end time itself the blend is already 0, with
        // and without ramps.
        const float blend = EnemyDeathProp::CookieBlend(c.now, t0, t1, t2, c.ramp);
        EXPECT_TRUE(std::isfinite(blend)) << c.now << " " << c.ramp;
        // The tolerance is needed because times such as 10.1 have no exact float value and the
        // division by the ramp enlarges the error.
        EXPECT_NEAR(blend, c.blend, 1e-4f) << c.now << " " << c.ramp;
    }
}
} // namespace
} // namespace Game::Testing
