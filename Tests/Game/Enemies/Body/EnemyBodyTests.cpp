// The enemy's body components live in the arena: the kinematic switch by
// the physics step, the ragdoll of a dead or fallen enemy (also over a rig
// with an element already gone), the parent link and the knock-off part's
// flight, sinking and end.

#include "Tests/Game/Enemies/Body/BodyProbes.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Enemies/Body/EnemyBodyParentLink.h"
#include "Game/Enemies/Body/EnemyKnockOffPart.h"
#include "Game/Enemies/Body/EnemyRagdoll.h"
#include "Game/Enemies/Body/RagdollKinematicSwitch.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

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
using NuvraEngine::Rigidbody;
using NuvraEngine::Vector3;

class EnemyBodyTest : public CoreArenaTest
{
};

const char* YesNo(bool value) { return value ? "yes" : "no"; }

EnemyCharacter* Walker(const char* name, float speed)
{
    return Spawn(name, [speed](EnemyCharacter* enemy) {
        enemy->maxHealth = 50.0f;
        enemy->health->current = 50.0f;
        enemy->movement->set_Speed(speed);
    });
}

Rigidbody* BodyOn(GameObject* parent, const char* name, bool kinematic)
{
    Rigidbody* body = Child(parent, name)->AddComponent<Rigidbody>();
    body->set_useGravity(false);
    body->set_isKinematic(kinematic);
    return body;
}

void SwitchByStep(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    EnemyCharacter* enemy = Walker("Switched", 3.0f);
    Rigidbody* bone = BodyOn(enemy->get_gameObject(), "Bone", false);
    auto* companion = enemy->get_gameObject()->AddComponent<RagdollKinematicSwitch>();
    companion->enemy = enemy;
    companion->bodies->Add(bone);
    // The speed changes after the sample two frames in: the switch brings
    // back the sampled 3, not the 5 it finds.
    arena.StepFrames(3);
    enemy->movement->set_Speed(5.0f);
    // The player's time scale sets the fixed step every frame, so each step
    // is set just before the switch's update is run by hand.
    const float steps[] = {0.01f, 0.015f, 0.01f, 0.02f};
    for (const float step : steps)
    {
        NuvraEngine::Time::set_fixedDeltaTime(step);
        companion->Update();
        Trace("step %.3f: kinematic %s, bone kinematic %s, speed %.1f", step, YesNo(companion->kinematic),
              YesNo(bone->get_isKinematic()), enemy->movement->get_Speed());
    }
}

TEST_F(EnemyBodyTest, TheSwitchFreezesOnAShortStepOnlyAndRestoresTheSpeedSampledTwoFramesIn)
{
    const ArenaRun run = Run(&SwitchByStep);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "4 step 0.010: kinematic yes, bone kinematic yes, speed 0.0",
        // Exactly 0.015 is a long step.
        "4 step 0.015: kinematic no, bone kinematic no, speed 3.0",
        "4 step 0.010: kinematic yes, bone kinematic yes, speed 0.0",
        "4 step 0.020: kinematic no, bone kinematic no, speed 3.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A ragdoll enemy: a rig body and collider to remove, a ragdoll bone under
// the ragdoll root, a skin, the switch and an aura removed on ragdoll.
struct RagdollRig
{
    EnemyCharacter* enemy;
    EnemyRagdoll* ragdoll;
    Rigidbody* bone;
    GameObject* root;
    NuvraEngine::BoxCollider* hitBox;
};

RagdollRig MakeRagdoll(const char* name, Vector3 at)
{
    RagdollRig rig{};
    rig.enemy = Walker(name, 2.0f);
    GameObject* object = rig.enemy->get_gameObject();
    object->get_transform()->set_position(at);
    GameObject* holder = GameObject::New(NewString("Room"));
    object->get_transform()->set_parent(holder->get_transform());
    rig.ragdoll = object->AddComponent<EnemyRagdoll>();
    rig.ragdoll->enemy = rig.enemy;
    rig.ragdoll->lifeAnchor = holder;
    rig.root = Child(object, "Ragdoll Root");
    rig.bone = BodyOn(rig.root, "Bone", true);
    rig.bone->set_drag(3.0f);
    rig.bone->set_constraints(NuvraEngine::RigidbodyConstraints::FreezeRotation);
    rig.ragdoll->ragdollBodies->Add(rig.bone);
    rig.ragdoll->ragdollRoot = rig.root;
    rig.ragdoll->layerObjects->Add(object);
    rig.ragdoll->layerObjects->Add(rig.bone->get_gameObject());
    GameObject* harness = Child(object, "Harness");
    rig.hitBox = harness->AddComponent<NuvraEngine::BoxCollider>();
    rig.ragdoll->collidersToDisable->Add(rig.hitBox);
    rig.ragdoll->bodiesToRemove->Add(BodyOn(object, "Living Body A", true));
    rig.ragdoll->bodiesToRemove->Add(BodyOn(object, "Living Body B", true));
    rig.ragdoll->componentsToRemove->Add(Child(object, "Helper")->AddComponent<NuvraEngine::SphereCollider>());
    rig.ragdoll->removeOnRagdoll = Child(object, "Aura");
    rig.ragdoll->skinnedRenderer = Child(object, "Skin")->AddComponent<NuvraEngine::SkinnedMeshRenderer>();
    auto* companion = object->AddComponent<RagdollKinematicSwitch>();
    companion->enemy = rig.enemy;
    rig.ragdoll->kinematicSwitch = companion;
    return rig;
}

std::string RigState(const RagdollRig& rig, Obj<GameObject> object)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "started %s, object %s, bone kinematic %s drag %.2f angular %.2f free %s layer 11 %s, box %s, "
                  "root %s",
                  YesNo(Obj<EnemyRagdoll>(rig.ragdoll) && rig.ragdoll->ragdollStarted), object ? "kept" : "gone",
                  YesNo(rig.bone->get_isKinematic()), BodyDrag(rig.bone), BodyAngularDrag(rig.bone),
                  YesNo(BodyUnconstrained(rig.bone)),
                  YesNo(rig.bone->get_gameObject()->get_layer() == GameUtil::get_Layer11()),
                  Obj<NuvraEngine::BoxCollider>(rig.hitBox) && rig.hitBox->get_enabled() ? "on" : "off",
                  Utf8(rig.root->get_transform()->get_parent()->get_gameObject()->get_name()).c_str());
    return text;
}

void RagdollOverABrokenRig(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    static RagdollRig rig;
    rig = MakeRagdoll("Ragdolled", Vector3(0.0f, 0.0f, 0.0f));
    static Obj<GameObject> object;
    object = rig.enemy->get_gameObject();
    arena.StepFrames(2);
    // One body of the rig is gone before the death (a part knocked off).
    NuvraEngine::Object::DestroyImmediate((*rig.ragdoll->bodiesToRemove)[0]);
    rig.enemy->TakeHit(HitData::Make(false, false, false, false, nullptr, NewString("test"), false, 60.0f,
                                     Vector3(0.0f, 0.0f, 0.0f)));
    static Obj<NuvraEngine::CapsuleCollider> late;
    for (int32_t frame = 0; frame < 40; ++frame)
    {
        arena.StepFrames(1);
        // A second start once the ragdoll runs removes nothing more.
        if (frame == 2)
        {
            late = rig.enemy->get_gameObject()->AddComponent<NuvraEngine::CapsuleCollider>();
            rig.ragdoll->componentsToRemove->Add(late.Get());
            rig.ragdoll->StartCoroutine(rig.ragdoll->RunRagdoll());
        }
        if (frame == 3)
            Trace("a second start removed the late collider: %s", late ? "no" : "yes");
        static std::string seen;
        const std::string now = RigState(rig, object);
        if (now != seen)
            Trace("%s", now.c_str());
        seen = now;
    }
}

TEST_F(EnemyBodyTest, ADeadEnemyBecomesARagdollEvenWhenAnElementOfItsRigIsAlreadyGone)
{
    const ArenaRun run = Run(&RagdollOverABrokenRig);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Regression: a destroyed body of the rig once aborted the ragdoll
    // half-way, the bone left kinematic and the root inside the enemy.
    ASSERT_GE(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "4 started yes, object kept, bone kinematic no drag 0.00 angular 0.05 free yes layer 11 "
                              "yes, box off, root Ragdolled");
    EXPECT_EQ(run.m_Trace[1], "5 started yes, object kept, bone kinematic no drag 0.00 angular 0.05 free yes layer 11 "
                              "yes, box off, root Room");
    EXPECT_EQ(run.m_Trace[2], "7 a second start removed the late collider: no");
    // Half a second after the root moved out, the enemy's object goes.
    EXPECT_EQ(run.m_Trace[3], "36 started no, object gone, bone kinematic no drag 0.00 angular 0.05 free yes layer 11 "
                              "yes, box off, root Room");
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

void FallOutOfTheLevel(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    static RagdollRig rig;
    rig = MakeRagdoll("Faller", Vector3(0.0f, -25.0f, 0.0f));
    static Obj<GameObject> object;
    object = rig.enemy->get_gameObject();
    static bool dead = false;
    for (int32_t frame = 0; frame < 4; ++frame)
    {
        arena.StepFrames(1);
        if (rig.enemy != nullptr && Obj<EnemyCharacter>(rig.enemy) && rig.enemy->get_IsDead() != dead)
        {
            dead = true;
            Trace("dead at health %.0f, ragdoll started %s", rig.enemy->health->current,
                  YesNo(rig.ragdoll->ragdollStarted));
        }
        if (!object)
        {
            Trace("object gone");
            break;
        }
    }
}

TEST_F(EnemyBodyTest, ALivingEnemyBelowTheLevelDiesByAHeavyDamageHitRagdollsAtOnceAndGoesTheNextFrame)
{
    const ArenaRun run = Run(&FallOutOfTheLevel);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"2 dead at health 50, ragdoll started yes", "3 object gone"};
    EXPECT_EQ(run.m_Trace, expected);
}

void LinkAndKnockOff(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    GameObject* room = GameObject::New(NewString("Room"));
    static EnemyCharacter* enemy;
    enemy = Walker("Carrier", 2.0f);
    enemy->get_transform()->set_parent(room->get_transform());
    enemy->get_transform()->set_position(Vector3(2.0f, 0.0f, 0.0f));
    auto* link = Child(enemy->get_gameObject(), "Lantern")->AddComponent<EnemyBodyParentLink>();
    link->enemy = enemy;
    static Obj<GameObject> lantern;
    lantern = link->get_gameObject();

    // Two parts with the same sink delay; one outlives it, the other not.
    struct Tuning
    {
        const char* name;
        float sinkDelay;
        float lifetime;
    };
    const Tuning tunings[] = {{"Helmet", 1.0f, 2.0f}, {"Blade", 1.0f, 0.5f}};
    static Obj<GameObject> parts[2];
    for (int32_t at = 0; at < 2; ++at)
    {
        // Apart, so that the two boxes never touch.
        GameObject* object =
            Child(enemy->get_gameObject(), tunings[at].name, Vector3(0.0f, 1.0f, 3.0f * static_cast<float>(at)));
        auto* part = object->AddComponent<EnemyKnockOffPart>();
        part->enemy = enemy;
        part->partCollider = object->AddComponent<NuvraEngine::BoxCollider>();
        part->partBody = object->AddComponent<Rigidbody>();
        part->partBody->set_useGravity(false);
        part->partBody->set_isKinematic(true);
        part->sinkDelay = tunings[at].sinkDelay;
        part->lifetime = tunings[at].lifetime;
        parts[at] = object;
    }
    arena.StepFrames(1);
    Trace("link under %s, part collider %s", Utf8(lantern->get_transform()->get_parent()->get_gameObject()->get_name()).c_str(),
          YesNo(parts[0]->GetComponent<NuvraEngine::BoxCollider>()->get_enabled()));

    // The enemy dies to a blow from the left and its corpse is launched at
    // 4 (the launch is the death's; here its event is raised as it would).
    HitData blow = HitData::Make(false, true, true, false, nullptr, NewString("test"), false, 80.0f,
                                 Vector3(-2.0f, 0.0f, 0.0f));
    enemy->TakeHit(blow);
    float speed = 4.0f;
    void* arguments[] = {&blow, &speed};
    enemy->onCorpseLaunch->DynamicInvoke(arguments);
    // Frames of a quarter second from here: the timers count 0.25, 0.5, ...
    arena.StepFramesOf(1, 0.25);
    Trace("link component %s, lantern %s under %s", lantern->GetComponent<EnemyBodyParentLink>() ? "kept" : "gone",
          lantern ? "kept" : "gone", Utf8(lantern->get_transform()->get_parent()->get_gameObject()->get_name()).c_str());
    for (int32_t at = 0; at < 2; ++at)
    {
        Rigidbody* body = parts[at]->GetComponent<Rigidbody>();
        const Vector3 velocity = body->get_velocity();
        // Away from the blow at the launch speed, level with the part.
        Trace("%s released under %s, collider %s, velocity %.1f %.1f %.1f", tunings[at].name,
              Utf8(parts[at]->get_transform()->get_parent()->get_gameObject()->get_name()).c_str(),
              YesNo(parts[at]->GetComponent<NuvraEngine::BoxCollider>()->get_enabled()), velocity.x, velocity.y,
              velocity.z);
    }
    // The player's time scale shades the frame time a little, so the frame
    // time is read back after each step.
    static float timers[2];
    static float heights[2];
    static bool told[2];
    for (int32_t frame = 2; frame <= 12; ++frame)
    {
        for (int32_t at = 0; at < 2; ++at)
        {
            if (!parts[at])
                continue;
            timers[at] = parts[at]->GetComponent<EnemyKnockOffPart>()->timer;
            heights[at] = parts[at]->get_transform()->get_position().y;
        }
        arena.StepFramesOf(1, 0.25);
        const float step = NuvraEngine::Time::get_deltaTime();
        for (int32_t at = 0; at < 2; ++at)
        {
            const float now = timers[at] + step;
            if (!parts[at])
            {
                if (!told[at])
                    Trace("%s gone: past its lifetime only now %s, in its first sinking frame %s", tunings[at].name,
                          YesNo(timers[at] <= tunings[at].lifetime && now > tunings[at].lifetime),
                          YesNo(timers[at] < tunings[at].sinkDelay && now >= tunings[at].sinkDelay));
                told[at] = true;
                continue;
            }
            const float drop = heights[at] - parts[at]->get_transform()->get_position().y;
            if (now >= tunings[at].sinkDelay)
                Trace("%s sinks at half a unit per second %s, kinematic %s", tunings[at].name,
                      YesNo(std::fabs(drop - 0.5f * step) < 1e-4f),
                      YesNo(parts[at]->GetComponent<Rigidbody>()->get_isKinematic()));
        }
    }
}

TEST_F(EnemyBodyTest, TheLinkRemovesOnlyItselfAndAKnockedOffPartFliesSinksAndGoesStrictlyAfterItsLifetime)
{
    const ArenaRun run = Run(&LinkAndKnockOff);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 link under Room, part collider no",
        "3 link component gone, lantern kept under Room",
        "3 Helmet released under Room, collider yes, velocity 4.0 0.0 0.0",
        "3 Blade released under Room, collider yes, velocity 3.3 0.0 2.3",
        // The blade's lifetime is below its sink delay: it goes in its first
        // sinking frame; the helmet sinks half a unit per second and goes
        // only once its timer is past its lifetime.
        "7 Helmet sinks at half a unit per second yes, kinematic yes",
        "7 Blade gone: past its lifetime only now no, in its first sinking frame yes",
        "8 Helmet sinks at half a unit per second yes, kinematic yes",
        "9 Helmet sinks at half a unit per second yes, kinematic yes",
        "10 Helmet sinks at half a unit per second yes, kinematic yes",
        "11 Helmet gone: past its lifetime only now yes, in its first sinking frame no",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
