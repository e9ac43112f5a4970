// The guide step trigger: a step shown once per arming, only for the
// player, never while disarmed; disarming hides its objects.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Progression/Guide/GuideStepTrigger.h"
#include "Game/UI/Guide/GuideController.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// Records the steps it is asked to show.
class RecordingGuide : public GuideController
{
    // Goes with the registration block at the end of the file and the VorpexClass call in
    // RegisterGuideTestClasses; a class added as a component here needs all three.
    VORPEX_CLASS(RecordingGuide, GuideController)
public:
    // Does not call the base method, so the scenario needs none of the objects a real guide would
    // show, and the trace alone tells which index was asked for.
    void ShowStep(int32_t index) override { Trace("show step %d", index); }
};

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Handed to Run beside the scenario, so that RecordingGuide is registered by the time the scenario
// adds it to an object.
void RegisterGuideTestClasses()
{
    RegisterArenaScripts();
    RecordingGuide::VorpexClass();
}

class GuideStepTriggerTests : public CoreArenaTest
{
};

// A null tag leaves the new object's own tag in place, which makes the body a stranger to the
// trigger. The collider is returned because OnTriggerEnter takes one.
NuvraEngine::Collider* Body(const char* name, const char* tag)
{
    GameObject* body = GameObject::New(NewString(name));
    if (tag != nullptr)
        body->set_tag(NewString(tag));
    return body->AddComponent<NuvraEngine::BoxCollider>();
}

void Arming(GameArena&)
{
    FakeServices fakes;
    auto* guide = GameObject::New(NewString("Guide"))->AddComponent<RecordingGuide>();
    auto* trigger = GameObject::New(NewString("Step"))->AddComponent<GuideStepTrigger>();
    trigger->Guide = guide;
    trigger->StepIndex = 4;
    trigger->Marker = GameObject::New(NewString("Marker"));
    trigger->HideOnDisarm = GameObject::New(NewString("Hint"));
    NuvraEngine::Collider* player = Body("Player Body", "Player");
    NuvraEngine::Collider* stranger = Body("Stranger", nullptr);

    Trace("new: armed %d", trigger->IsArmed ? 1 : 0);
    // Enters before the first Arm. The expected trace has no step line between "new" and "armed",
    // so this entry must do nothing.
    trigger->OnTriggerEnter(player);
    trigger->Arm();
    Trace("armed: marker %d", trigger->Marker->get_activeSelf() ? 1 : 0);
    // The stranger goes first, while the trigger is still armed. After the player's entry it would
    // be turned away for the disarmed state, and its tag would go untested.
    trigger->OnTriggerEnter(stranger);
    trigger->OnTriggerEnter(player);
    // The first entry disarmed the trigger, so this one adds no second "show step 4".
    trigger->OnTriggerEnter(player);
    Trace("entered twice: armed %d", trigger->IsArmed ? 1 : 0);
    // Armed again because the player's entry left the trigger disarmed; Disarm then runs from the
    // armed state and has to hide both the marker and the hint.
    trigger->Arm();
    trigger->Disarm();
    Trace("disarmed: marker %d, hint %d", trigger->Marker->get_activeSelf() ? 1 : 0,
          trigger->HideOnDisarm->get_activeSelf() ? 1 : 0);
    // Leaves no trace of its own: the check is that no step line follows the "disarmed" one.
    trigger->OnTriggerEnter(player);
}

TEST_F(GuideStepTriggerTests, AnArmedTriggerShowsItsStepOnceForThePlayerAndNeverWhileDisarmed)
{
    const ArenaRun run = Run(&Arming, &RegisterGuideTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 new: armed 0",
        "0 armed: marker 1",
        "0 show step 4",
        "0 entered twice: armed 0",
        "0 disarmed: marker 0, hint 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The guided content rooms carry a guide controller beside an armed step
// trigger: the player's entry hides that step's object through the real
// controller, once.
void ContentRoomGuides(GameArena&)
{
    FakeServices fakes;
    NuvraEngine::Collider* player = Body("Player Body", "Player");
    for (const char* name : {"GuidedRoomA", "GuidedRoomB"})
    {
        GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString((std::string("Rooms/") + name).c_str()));
        GameObject* room = NuvraEngine::CheckedCast<GameObject>(NuvraEngine::Object::Instantiate(prefab));
        GuideStepTrigger* trigger = room->GetComponentInChildren<GuideStepTrigger>(true);
        // A room without its trigger or guide gives a trace line that fails the comparison,
        // instead of a null access that would end the run before the next room is tried.
        if (!NuvraEngine::Object::op_Implicit(trigger) || !NuvraEngine::Object::op_Implicit(trigger->Guide))
        {
            Trace("%s: no trigger with its guide", name);
            continue;
        }
        GameObject* hint = trigger->HideOnDisarm;
        Trace("%s: step %d armed %d, hint %d", name, trigger->StepIndex, trigger->IsArmed ? 1 : 0,
              hint->get_activeSelf() ? 1 : 0);
        trigger->OnTriggerEnter(player);
        Trace("%s: entered, armed %d, hint %d", name, trigger->IsArmed ? 1 : 0, hint->get_activeSelf() ? 1 : 0);
        // Shown again by hand so that a second hide would be visible. The hint staying at 1 proves
        // that the disarmed trigger left it alone.
        hint->SetActive(true);
        trigger->OnTriggerEnter(player);
        Trace("%s: again, hint %d", name, hint->get_activeSelf() ? 1 : 0);
    }
}

TEST_F(GuideStepTriggerTests, TheGuidedContentRoomsShowTheirStepThroughTheirGuideOnce)
{
    const ArenaRun run = Run(&ContentRoomGuides);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The rooms come out of their prefabs already armed, as the scenario never calls Arm, and they
    // differ in their step: 0 for the first, 1 for the second.
    const std::vector<std::string> expected = {
        "0 GuidedRoomA: step 0 armed 1, hint 1", "0 GuidedRoomA: entered, armed 0, hint 0", "0 GuidedRoomA: again, hint 1",
        "0 GuidedRoomB: step 1 armed 1, hint 1", "0 GuidedRoomB: entered, armed 0, hint 0", "0 GuidedRoomB: again, hint 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

// Stands outside the namespaces and so names the class in full. ShowStep is listed because it is
// the method this class overrides.
VORPEX_BEGIN_CLASS(Game::Testing::RecordingGuide, "Game.Testing", "RecordingGuide", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(ShowStep)
VORPEX_END_CLASS()
