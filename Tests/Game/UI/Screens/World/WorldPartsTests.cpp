// The small world parts in the arena: the tag messenger's once, re-arm and
// trigger-or-collision rules, the material animator's curve (past its end,
// and without a renderer), and the turn towards the named camera.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/ArenaScripts.h"

#include "Game/UI/Screens/World/LookAtNamedObject.h"
#include "Game/UI/Screens/World/MaterialCurveAnimator.h"
#include "Game/UI/Screens/World/TagTriggerMessenger.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace Game::Testing
{
// Counts the messages it is sent.
inline int32_t s_Touches = 0;
// Declared outside the unnamed namespace because the registration below names it from global
// scope. The count is shared by all instances, so a test has to reset it before each case.
class TouchCounter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TouchCounter, NuvraEngine::ScriptBehaviour)
public:
    void OnTouched() { ++s_Touches; }
};
} // namespace Game::Testing

// The messenger knows the method only by the string "OnTouched", so it has to be registered under
// that name to be reached.
VORPEX_BEGIN_CLASS(Game::Testing::TouchCounter, "Game", "ArenaTouchCounter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnTouched)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class WorldPartsTest : public CoreArenaTest
{
};

void Messengers(GameArena& arena)
{
    GameObject* receiver = GameObject::New(NewString("Receiver"));
    receiver->AddComponent<TouchCounter>();
    GameObject* player = GameObject::New(NewString("Player Body"));
    player->set_tag(NewString("Player"));
    auto* tagged = player->AddComponent<NuvraEngine::BoxCollider>();
    auto* untagged = GameObject::New(NewString("Crate"))->AddComponent<NuvraEngine::BoxCollider>();
    // The contact is built by hand around the tagged collider. The test calls the messenger's
    // callbacks itself, so the result does not depend on the physics step or on where the objects
    // stand.
    auto* hit = Nuvra::Vorpex::New<NuvraEngine::Collision>();
    hit->m_Collider = tagged;
    arena.StepFrames(1);

    struct Case
    {
        const char* m_Name;
        bool m_Trigger;
        bool m_Repeatable;
        bool m_Rearm;
    };
    // The flags are trigger, repeatable and re-arm, in that order. A messenger that sends once
    // stays at 1 to the end; re-arming lets the second enter send, giving 2; a repeatable one also
    // sends on stay, giving 1, 2 and 3.
    for (const Case& c : {Case{"trigger, once", true, false, false}, Case{"trigger, re-armed", true, false, true},
                          Case{"trigger, repeatable", true, true, false}, Case{"collision, re-armed", false, false, true}})
    {
        auto* messenger = GameObject::New(NewString(c.m_Name))->AddComponent<TagTriggerMessenger>();
        messenger->useTrigger = c.m_Trigger;
        messenger->repeatable = c.m_Repeatable;
        messenger->rearmOnExit = c.m_Rearm;
        messenger->tag = NewString("Player");
        messenger->messageName = NewString("OnTouched");
        messenger->SetTarget(receiver);
        // Each case has a new messenger but the same receiver, so the count starts over here.
        s_Touches = 0;
        std::string seen;
        // Appends the running total after each step, not the increase: "enter 1, stay 1" means
        // that the stay sent nothing.
        auto note = [&](const char* step) { seen += std::string(seen.empty() ? "" : ", ") + step + " " + std::to_string(s_Touches); };
        // Each contact in both forms: a messenger hears only its own.
        auto enter = [&] {
            messenger->OnTriggerEnter(tagged);
            messenger->OnCollisionEnter(hit);
        };
        auto leave = [&] {
            messenger->OnTriggerExit(tagged);
            messenger->OnCollisionExit(hit);
        };
        messenger->OnTriggerEnter(untagged);
        note("untagged");
        enter();
        note("enter");
        messenger->OnTriggerStay(tagged);
        messenger->OnCollisionStay(hit);
        note("stay");
        leave();
        enter();
        note("leave and enter");
        Trace("%s: %s", c.m_Name, seen.c_str());
    }
}

TEST_F(WorldPartsTest, AMessengerSendsOnceUnlessRearmedOrRepeatableAndHearsOnlyItsOwnContacts)
{
    // The callback registers TouchCounter next to the arena's own scripts, so the class is known
    // when AddComponent asks for it.
    const ArenaRun run = Run(&Messengers, [] {
        RegisterArenaScripts();
        TouchCounter::VorpexClass();
    });
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 trigger, once: untagged 0, enter 1, stay 1, leave and enter 1",
        "1 trigger, re-armed: untagged 0, enter 1, stay 1, leave and enter 2",
        "1 trigger, repeatable: untagged 0, enter 1, stay 2, leave and enter 3",
        "1 collision, re-armed: untagged 0, enter 1, stay 1, leave and enter 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Animators(GameArena& arena)
{
    GameObject* object = GameObject::New(NewString("Glow"));
    // Kept off until the animator has its renderer, curve and duration, so it does not start with
    // half of its fields set.
    object->SetActive(false);
    auto* renderer = object->AddComponent<NuvraEngine::MeshRenderer>();
    auto* material = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    material->SetColor(NewString("_Color"), NuvraEngine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    renderer->set_material(material);
    auto* animator = object->AddComponent<MaterialCurveAnimator>();
    animator->renderer = renderer;
    animator->colourMode = true;
    animator->propertyName = NewString("_Color");
    // From 0 to 1 over the first half of a 2 s run, then held.
    animator->curve = NuvraEngine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
    animator->duration = 2.0f;
    // The expected alpha is the intensity times the curve at elapsed / duration. After 0.5 s that
    // is 0.5 / 2 = 0.25 on the curve, which gives 0.5, so alpha is 0.25. After 3 s the curve holds
    // at 1 and alpha is 0.5.
    animator->intensity = 0.5f;
    object->SetActive(true);
    const float start = NuvraEngine::Time::get_time();
    for (float at : {0.5f, 3.0f})
    {
        // Frames rarely end exactly on the mark, so the loop stops at the first frame at or past
        // it, and the check below uses the time really elapsed. While the curve rises, alpha grows
        // by 0.5 a second, so the tolerance of 0.02 allows about 0.04 s.
        while (NuvraEngine::Time::get_time() - start < at)
            arena.StepFrames(1);
        // Read through the renderer and not from the material made above, since get_material can
        // hand out the renderer's own copy.
        const NuvraEngine::Color colour = renderer->get_material()->GetColor(NewString("_Color"));
        const float elapsed = NuvraEngine::Time::get_time() - start;
        Trace("after %.1f s: rgb %.1f %.1f %.1f, alpha as expected %d", at, colour.r, colour.g, colour.b,
              std::abs(colour.a - 0.5f * std::min(1.0f, elapsed / 2.0f / 0.5f)) < 0.02f);
    }

    auto* bare = GameObject::New(NewString("Bare"))->AddComponent<MaterialCurveAnimator>();
    bare->propertyName = NewString("_Color");
    // Three frames give the animator the chance to log more than once; the test accepts a single
    // error, so it must have switched itself off after the first.
    arena.StepFrames(3);
    Trace("no renderer: enabled %d", bare->get_enabled());
}

TEST_F(WorldPartsTest, TheAnimatorFollowsItsCurvePastItsEndAndWithoutARendererLogsOnceAndStops)
{
    const ArenaRun run = Run(&Animators);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    // The number of frames needed depends on the frame time, so the leading frame count is left
    // out of the comparison.
    EXPECT_NE(run.m_Trace[0].find("after 0.5 s: rgb 0.2 0.4 0.6, alpha as expected 1"), std::string::npos)
        << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[1].find("after 3.0 s: rgb 0.2 0.4 0.6, alpha as expected 1"), std::string::npos)
        << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[2].find("no renderer: enabled 0"), std::string::npos) << run.m_Trace[2];
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("MaterialCurveAnimator: no renderer to animate"), std::string::npos) << errors[0];
}

// ---------------------------------------------------------------------------

void Looking(GameArena& arena)
{
    // The scene's own camera when it has one.
    GameObject* camera = GameObject::Find(NewString(LookAtNamedObject::kTargetName));
    // Find returns null when no active object has the name, and the test then makes its own. A
    // second object with the same name would leave it open which one the sign turns to.
    if (camera == nullptr)
        camera = GameObject::New(NewString(LookAtNamedObject::kTargetName));
    GameObject* sign = GameObject::New(NewString("Sign"));
    sign->get_transform()->set_position(Vector3(0.0f, 0.0f, 0.0f));
    sign->AddComponent<LookAtNamedObject>();
    camera->get_transform()->set_position(Vector3(10.0f, 0.0f, 0.0f));
    // The camera is moved before this frame, so the sign turns to its new place: from the origin
    // to (10, 0, 0) the direction is (1, 0, 0). The limit of 0.999 on forward.x allows a deviation
    // of about 2.5 degrees.
    arena.StepFrames(1);
    const Vector3 forward = sign->get_transform()->get_forward();
    // The camera stands on +x: the forward axis turns from +z to it.
    Trace("faces the camera: %d", forward.x > 0.999f);
}

TEST_F(WorldPartsTest, ALookerTurnsTowardsTheNamedCamera)
{
    const ArenaRun run = Run(&Looking);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 1u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "1 faces the camera: 1");
}
} // namespace
} // namespace Game::Testing
