// The jump slam in the running arena: the jump's plan (where it ends, how
// long it lasts, with the target on the enemy and no time at all), its arc
// step by step, the landing clip's lead, a second start while airborne,
// a touch of the player in the air; and the slam among three enemies and
// two props, with the camera's shake and the slam kills counted.

#include "Tests/Game/Enemies/Melee/MeleeFixtures.h"
#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Support/Game/GoldenList.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Enemies/Behaviours/Melee/EnemyJumpSlamBehaviour.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Camera/CamShake.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
// A prop that writes every hit it takes into the trace.
class SlamProp : public PropHitReceiver
{
    VORPEX_CLASS(SlamProp, PropHitReceiver)
public:
    void TakeHit(HitData hit) override
    {
        Trace("prop %s hit: damage %g, big shake %d", Utf8(get_gameObject()->get_name()).c_str(), hit.damage,
              hit.bigShake);
    }
};

namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

void RegisterSlamClasses()
{
    RegisterBehaviourProbes();
    SlamProp::VorpexClass();
}

const Vector3 kStart(0.5f, 0.0f, -3.5f);

EnemyJumpSlamBehaviour* SpawnSlammer(float minJumpTime, float landingLead)
{
    return SpawnMelee<EnemyJumpSlamBehaviour>("Slammer", kStart,
                                              [&](EnemyJumpSlamBehaviour* slam, EnemyCharacter*)
                                              {
                                                  slam->jumpSpeed = 6.0f;
                                                  slam->minJumpTime = minJumpTime;
                                                  slam->landingLead = landingLead;
                                                  slam->slamRadius = 2.0f;
                                                  slam->slamHit.damage = 5.0f;
                                                  slam->slamHit.bigShake = 1;
                                              });
}

void Plans(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    static EnemyJumpSlamBehaviour* slam;
    slam = SpawnSlammer(0.5f, 0.2f);
    EnemyCharacter* enemy = slam->get_Owner();
    slam->target->kind = 8;
    arena.StepFrames(1);

    struct Case
    {
        const char* what;
        Vector3 target;
        float minJumpTime;
    };
    // The end point lies 2 units short of the target on the line from the
    // enemy; the time is the distance at jumpSpeed 6, or the minimum.
    const Case cases[] = {
        {"8 units north", Vector3(0.5f, 0.0f, 4.5f), 0.5f},
        {"1 unit north", Vector3(0.5f, 0.0f, -2.5f), 0.5f},
        {"on the enemy", kStart, 0.5f},
        {"on the enemy, no minimum", kStart, 0.0f},
    };
    for (const Case& entry : cases)
    {
        enemy->get_transform()->set_position(kStart);
        enemy->assignedTarget = Marker(entry.what, entry.target);
        slam->minJumpTime = entry.minJumpTime;
        slam->Begin();
        slam->PlanJump();
        Trace("%s: ends at %s, jump time %.4f", entry.what, XYZ(slam->endPosition).c_str(),
              static_cast<double>(slam->jumpTime));
        // One step of a jump of no time lands on its start, with no NaN.
        if (slam->jumpTime == 0.0f)
        {
            slam->StartJump();
            const int32_t state = slam->UpdateBehaviour();
            Trace("first step: at %s, jumping %d, landing clip %d, state %d",
                  XYZ(enemy->get_transform()->get_position()).c_str(), slam->jumping, slam->landAnimStarted, state);
        }
        slam->End(false);
    }
}

TEST_F(CoreArenaTest, AJumpEndsTwoUnitsShortOfItsTargetAndOneOfNoTimeLandsAtOnce)
{
    const ArenaRun run = Run(&Plans, &RegisterSlamClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 8 units north: ends at (0.500, 0.000, 2.500), jump time 1.0000",
        "1 1 unit north: ends at (0.500, 0.000, -4.500), jump time 0.5000",
        "1 on the enemy: ends at (0.500, 0.000, -3.500), jump time 0.5000",
        "1 on the enemy, no minimum: ends at (0.500, 0.000, -3.500), jump time 0.0000",
        "1 first step: at (0.500, 0.000, -3.500), jumping 0, landing clip 1, state 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A jump of 6 units at speed 6 (1 s), stepped by the owner's updates: the
// height every tenth step and halfway, the landing clip, the landing.
void Jump(GameArena& arena, float landingLead)
{
    FakeServices fakes;
    fakes.m_Progression.m_AddCharacter = &AddRecordingPlayer;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    RecordedAnimator recorded({"Landing"});
    static EnemyJumpSlamBehaviour* slam;
    slam = SpawnSlammer(0.5f, landingLead);
    EnemyCharacter* enemy = slam->get_Owner();
    enemy->animator = Child(enemy->get_gameObject(), "Model")->AddComponent<NuvraEngine::Animator>();
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->set_enabled(false);
    player->get_transform()->set_position(Vector3(0.5f, 0.0f, 4.5f));
    NuvraEngine::Collider* playerCollider = TouchablePlayer(player);
    arena.StepFrames(1);

    slam->Begin();
    slam->UpdateBehaviour();
    slam->OnTriggerEnter(playerCollider);
    Trace("faces (%.2f, %.2f); touch on the ground: %s", static_cast<double>(enemy->get_transform()->get_forward().x),
          static_cast<double>(enemy->get_transform()->get_forward().z), TakeHits().c_str());
    TakeSounds(fakes);
    recorded.Clear();
    slam->StartJump();
    Trace("jumped: %s, %s, jump time %.4f", Colliders(enemy).c_str(), TakeSounds(fakes).c_str(),
          static_cast<double>(slam->jumpTime));
    float highest = 0.0f;
    for (int step = 1; step <= 100 && slam->jumping; ++step)
    {
        arena.StepFrames(1);
        if (step == 5)
        {
            // A second start in the air plans nothing anew.
            const Vector3 before = slam->startPosition;
            slam->StartJump();
            slam->OnTriggerEnter(playerCollider);
            Trace("second start: start kept %d, %s; touch in the air: %s", slam->startPosition == before,
                  TakeSounds(fakes).c_str(), TakeHits().c_str());
        }
        if (step == 20)
        {
            // The next step lands halfway through the jump.
            slam->elapsed = slam->jumpTime / 2.0f - slam->OwnerScaledStep();
        }
        slam->UpdateBehaviour();
        const Vector3 at = enemy->get_transform()->get_position();
        highest = std::max(highest, at.y);
        const std::vector<std::string> calls = recorded.Calls();
        recorded.Clear();
        if (step % 10 == 0 || step == 21 || !calls.empty() || !slam->jumping)
            Trace("step %d: t %.4f at %s%s", step, static_cast<double>(slam->elapsed / slam->jumpTime),
                  XYZ(at).c_str(), calls.empty() ? "" : (", animator " + ::testing::PrintToString(calls)).c_str());
    }
    Trace("highest %.4f (0.25 x %.4f x %.1f = %.4f), state %d, %s", static_cast<double>(highest),
          static_cast<double>(slam->jumpTime), static_cast<double>(slam->arcHeight),
          static_cast<double>(0.25f * slam->jumpTime * slam->arcHeight), slam->UpdateBehaviour(),
          Colliders(enemy).c_str());
    slam->EndLanding();
    Trace("landing ended: state %d, %s, animator %s", slam->UpdateBehaviour(), Colliders(enemy).c_str(),
          ::testing::PrintToString(recorded.Calls()).c_str());
}

void ShortLead(GameArena& arena) { Jump(arena, 0.2f); }
// The lead covers the whole jump: the landing clip starts on the first step.
void WholeJumpLead(GameArena& arena) { Jump(arena, 1.0f); }

TEST_F(CoreArenaTest, AJumpFliesItsParabolaPeakingHalfwayAndStartsTheLandingClipItsLeadBeforeTouchdown)
{
    struct Case
    {
        GameArena::Scenario scenario;
        std::vector<std::string> expected;
    };
    // Halfway (step 21) the height is (0.5 - 0.25) x 1 s x arcHeight 3 =
    // 0.75, the highest of the arc. A lead of 0.2 s starts the landing clip
    // once 0.8 s have passed; a lead of the whole jump on the first step.
    // The landing puts the enemy on the end point; only the landing event
    // gives the colliders back and makes the behaviour done.
    const Case cases[] = {
        {&ShortLead,
         {
             "1 faces (0.00, 1.00); touch on the ground: no hit",
             "1 jumped: solid off, trigger on, event attack, sound EnemyJump, jump time 1.0000",
             "6 second start: start kept 1, event hit, sound playerHurt; touch in the air: hit 3 from Slammer by Slammer",
             "11 step 10: t 0.1652 at (0.500, 0.414, -2.509)",
             "21 step 20: t 0.5000 at (0.500, 0.750, -0.500)",
             "22 step 21: t 0.5165 at (0.500, 0.749, -0.401)",
             "31 step 30: t 0.6650 at (0.500, 0.668, 0.490)",
             "40 step 39: t 0.8135 at (0.500, 0.455, 1.381), animator { \"set Landing 1\" }",
             "41 step 40: t 0.8300 at (0.500, 0.423, 1.480)",
             "51 step 50: t 0.9950 at (0.500, 0.015, 2.470)",
             "52 step 51: t 1.0115 at (0.500, 0.000, 2.500)",
             "52 highest 0.7500 (0.25 x 1.0000 x 3.0 = 0.7500), state 2, solid off, trigger on",
             "52 landing ended: state 3, solid on, trigger on, animator { \"set Landing 0\" }",
         }},
        {&WholeJumpLead,
         {
             "1 faces (0.00, 1.00); touch on the ground: no hit",
             "1 jumped: solid off, trigger on, event attack, sound EnemyJump, jump time 1.0000",
             "2 step 1: t 0.0167 at (0.500, 0.049, -3.400), animator { \"set Landing 1\" }",
             "6 second start: start kept 1, event hit, sound playerHurt; touch in the air: hit 3 from Slammer by Slammer",
             "11 step 10: t 0.1652 at (0.500, 0.414, -2.509)",
             "21 step 20: t 0.5000 at (0.500, 0.750, -0.500)",
             "22 step 21: t 0.5165 at (0.500, 0.749, -0.401)",
             "31 step 30: t 0.6650 at (0.500, 0.668, 0.490)",
             "41 step 40: t 0.8300 at (0.500, 0.423, 1.480)",
             "51 step 50: t 0.9950 at (0.500, 0.015, 2.470)",
             "52 step 51: t 1.0115 at (0.500, 0.000, 2.500)",
             "52 highest 0.7500 (0.25 x 1.0000 x 3.0 = 0.7500), state 2, solid off, trigger on",
             "52 landing ended: state 3, solid on, trigger on, animator { \"set Landing 0\" }",
         }},
    };
    for (const Case& entry : cases)
    {
        const ArenaRun run = Run(entry.scenario, &RegisterSlamClasses);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(run.m_Trace, entry.expected);
    }
}

void SlamAmongEnemies(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    ProgressTracker* tracker = GameObject::New(Nuvra::Vorpex::NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(EnemyJumpSlamBehaviour::kSlamKillStatistic, kRun));
    tracker->ResetCategory(1);
    GameCamera* camera = GameObject::Find(Nuvra::Vorpex::NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    camera->normalShakePreset = NuvraEngine::ScriptableObject::CreateInstance<ShakeProfile>();
    camera->strongShakePreset = NuvraEngine::ScriptableObject::CreateInstance<ShakeProfile>();
    camera->disableShake = false;
    static EnemyJumpSlamBehaviour* slam;
    slam = SpawnSlammer(0.5f, 0.2f);
    EnemyCharacter* owner = slam->get_Owner();
    owner->get_transform()->set_position(Vector3(0.0f, 0.0f, 0.0f));
    owner->radius = 0.5f;
    owner->maxHealth = 20.0f;
    owner->health->current = 20.0f;

    // Enemies of radius 0.5 reached within 2.5 horizontally: a weak one
    // (killed), a sturdy one (hurt) and one just out of reach.
    struct Victim
    {
        const char* name;
        Vector3 at;
        float health;
    };
    const Victim victims[] = {
        {"weak", Vector3(1.5f, 3.0f, 0.0f), 4.0f},
        {"sturdy", Vector3(0.0f, 0.0f, -2.4f), 30.0f},
        {"beyond", Vector3(2.6f, 0.0f, 0.0f), 30.0f},
    };
    EnemyCharacter* hit[3];
    for (int at = 0; at < 3; ++at)
    {
        const Victim& victim = victims[at];
        hit[at] = Spawn(victim.name,
                        [&](EnemyCharacter* made)
                        {
                            made->get_transform()->set_position(victim.at);
                            made->behavioursPaused = true;
                        });
        hit[at]->radius = 0.5f;
        hit[at]->maxHealth = 100.0f;
        hit[at]->health->current = victim.health;
    }
    // Props on the walls' layer: one within the slam's radius, one beyond;
    // a receiver's collider elsewhere is not a prop.
    const auto prop = [](const char* name, Vector3 at, int32_t layer)
    {
        GameObject* object = Marker(name, at);
        object->set_layer(layer);
        object->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(0.5f, 0.5f, 0.5f));
        object->AddComponent<SlamProp>();
    };
    prop("crate", Vector3(-1.5f, 0.25f, 0.0f), GameUtil::get_Layer9());
    prop("far crate", Vector3(-3.0f, 0.25f, 0.0f), GameUtil::get_Layer9());
    prop("other layer crate", Vector3(0.0f, 0.25f, 1.5f), 0);
    arena.StepFrames(2);
    TakeSounds(fakes);

    slam->Begin();
    slam->Slam();
    // The slam's shake comes first; the weak enemy's death adds its own.
    Trace("slammed: %s, shakes %d, the first strong %d", TakeSounds(fakes).c_str(), camera->get_Shakes()->GetCount(),
          camera->get_Shakes()->GetCount() > 0 && (*camera->get_Shakes())[0]->_Script == camera->strongShakePreset);
    for (int at = 0; at < 3; ++at)
        Trace("%s: health %.0f, dead %d", victims[at].name, hit[at]->health->current, hit[at]->get_IsDead());
    Trace("slammer: health %.0f; slam kills %d", owner->health->current,
          ProgressTracker::ReadStatValue(Nuvra::Vorpex::NewString(EnemyJumpSlamBehaviour::kSlamKillStatistic), 1, -1));
}

TEST_F(CoreArenaTest, TheSlamHitsEveryEnemyAndPropInReachShakesTheCameraHardAndCountsItsKills)
{
    const ArenaRun run = Run(&SlamAmongEnemies, &RegisterSlamClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 prop crate hit: damage 5, big shake 1",
        "2 slammed: sound EnemySlam, shakes 2, the first strong 1",
        "2 weak: health 0, dead 1",
        "2 sturdy: health 25, dead 0",
        "2 beyond: health 30, dead 0",
        "2 slammer: health 15; slam kills 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// The test content's slammer: its jump slam as authored, with its
// landing effect placeholder.
void SlammerContent(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    GameObject* slammer = InstantiatePrefab("Enemies/Slammer", Vector3(0.0f, 0.0f, 0.0f));
    arena.StepFrames(1);
    EnemyJumpSlamBehaviour* slam = slammer->GetComponent<EnemyJumpSlamBehaviour>();
    Trace("slam radius %.1f, landing effect %s, jump speed %.0f, arc %.0f", static_cast<double>(slam->slamRadius),
          NuvraEngine::Object::op_Implicit(slam->landingEffectPrefab) ? Utf8(slam->landingEffectPrefab->get_name()).c_str() : "none",
          static_cast<double>(slam->jumpSpeed), static_cast<double>(slam->arcHeight));
}

TEST_F(CoreArenaTest, TheTestSlammerCarriesItsJumpSlamAsAuthored)
{
    const ArenaRun run = Run(&SlammerContent, &RegisterSlamClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> expected = {
        "1 slam radius 2.0, landing effect Slam Effect, jump speed 6, arc 3",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A slammer whose own selection runs its jump slam, its clip's events on a
// timeline (take-off, slam, end of landing), jumping at a standing player
// with three enemies round the landing point. Its behaviour switches, its
// position at every jump step and every enemy's health after the slam are
// one trace, the same on two runs and equal to the golden list in
// SlammerGolden.txt beside this file. To write the new list after a change
// to the jump slam, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='*SlammerLands*'
//
// and read its diff before committing it.
void SlammerAmongThree(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_AddCharacter = &AddRecordingPlayer;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    ProgressTracker* tracker = GameObject::New(Nuvra::Vorpex::NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(EnemyJumpSlamBehaviour::kSlamKillStatistic, kRun));
    tracker->ResetCategory(1);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->set_enabled(false);
    player->get_transform()->set_position(Vector3(0.0f, 0.0f, 2.0f));
    TouchablePlayer(player);
    static EnemyJumpSlamBehaviour* slam;
    slam = SpawnSlammer(0.5f, 0.2f);
    EnemyCharacter* slammer = slam->get_Owner();
    slammer->get_transform()->set_position(Vector3(0.0f, 0.0f, -4.0f));
    slammer->radius = 0.5f;
    slammer->maxHealth = 20.0f;
    slammer->health->current = 20.0f;
    slam->target->kind = 0;
    struct Victim
    {
        const char* name;
        Vector3 at;
        float health;
    };
    const Victim victims[] = {
        {"Grunt A", Vector3(1.0f, 0.0f, 0.5f), 4.0f},
        {"Grunt B", Vector3(-1.2f, 0.0f, -1.0f), 30.0f},
        {"Grunt C", Vector3(0.0f, 0.0f, 3.8f), 30.0f},
    };
    static EnemyCharacter* around[3];
    for (int at = 0; at < 3; ++at)
    {
        const Victim& victim = victims[at];
        around[at] = Spawn(victim.name,
                           [&](EnemyCharacter* made)
                           {
                               made->get_transform()->set_position(victim.at);
                               made->behavioursPaused = true;
                           });
        around[at]->radius = 0.5f;
        around[at]->maxHealth = 100.0f;
        around[at]->health->current = victim.health;
    }
    AnimationEventTimeline* events = RecordedAnimator::Timeline(slammer->get_gameObject());
    events->At(0.2f, "StartJump");
    events->At(1.0f, "Slam");
    events->At(1.3f, "EndLanding");
    slammer->behavioursPaused = false;

    EnemyBehaviour* current = nullptr;
    bool slammed = false;
    for (int frame = 1; frame <= 100; ++frame)
    {
        arena.StepFrames(1);
        EnemyBehaviour* now = slammer->get_CurrentBehaviour();
        if (now != current || (NuvraEngine::Object::op_Implicit(now) && now->get_Running() != (current != nullptr)))
        {
            Trace("slammer: %s", NuvraEngine::Object::op_Implicit(now) && now->get_Running() ? Utf8(now->label).c_str() : "none");
            current = NuvraEngine::Object::op_Implicit(now) && now->get_Running() ? now : nullptr;
        }
        if (slam->jumping)
            Trace("jump step at %s", XYZ(slammer->get_transform()->get_position()).c_str());
        if (!slammed && slam->landAnimStarted && !slam->jumping && events->next >= 2)
        {
            slammed = true;
            std::string healths;
            for (int at = 0; at < 3; ++at)
            {
                char text[64];
                std::snprintf(text, sizeof(text), "%s%s %.0f", at == 0 ? "" : ", ", victims[at].name,
                              static_cast<double>(around[at]->health->current));
                healths += text;
            }
            Trace("slam at %s: %s; slammer %.0f; slam kills %d; %s", XYZ(slammer->get_transform()->get_position()).c_str(),
                  healths.c_str(), static_cast<double>(slammer->health->current),
                  ProgressTracker::ReadStatValue(Nuvra::Vorpex::NewString(EnemyJumpSlamBehaviour::kSlamKillStatistic), 1, -1),
                  TakeHits().c_str());
        }
    }
}

TEST_F(CoreArenaTest, TheSlammerLandsAmongThreeEnemiesTheSameWayOnEveryRun)
{
    const ArenaRun first = Run(&SlammerAmongThree, &RegisterSlamClasses);
    const ArenaRun second = Run(&SlammerAmongThree, &RegisterSlamClasses);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(NUVRA_GAME_TEST_SOURCE "/Enemies/Melee/SlammerGolden.txt",
                     "# A slammer jumping at a standing player among three enemies, its clip's\n"
                     "# events on a timeline: behaviour switches, every jump step, the enemies'\n"
                     "# health after the slam with the slam kills and the player's hits.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::SlamProp, "Game", "ArenaSlamProp", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
