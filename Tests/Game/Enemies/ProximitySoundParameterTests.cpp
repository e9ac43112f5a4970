// An enemy's looping sound that tells near from far: its parameter is
// brought to 0 at the start, then follows the distance between the current
// behaviour's target and the sound's object, written only on a change.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyBehaviourProbes.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/ProximitySoundParameter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Plays one enemy, one speaker and the arena's player through start, seven cases and destruction,
// with one trace line per stage. The stages share the fakes and the log capture, so each one
// resets what it reads, and their order is part of the expected list.
void Proximity(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    ProbeBehaviour* hunting = nullptr;
    EnemyCharacter* enemy = Spawn("Hummer", [&](EnemyCharacter* spawned) { hunting = AddProbe(spawned, "hunting"); });
    // Paused so that the enemy's own selection does not replace the current behaviour the cases
    // set by hand.
    enemy->behavioursPaused = true;
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(3);

    // Gives the presentation calls made since the last time it was asked and empties the record,
    // so a call is reported in one stage only.
    const auto writes = [&] {
        std::string text;
        for (const std::string& call : fakes.m_Presentation.m_Calls)
            text += (text.empty() ? "" : ", ") + call;
        fakes.m_Presentation.m_Calls.clear();
        return text.empty() ? std::string("nothing") : text;
    };
    Nuvra::LogCapture log;
    // Counts the switch messages since the last time it was asked, then clears the log. The start
    // stage does not ask, so a message logged there would show up in the first case's count, which
    // is expected to be 0.
    const auto lines = [&] {
        int count = 0;
        for (const Nuvra::LogCapture::Entry& entry : log.Entries())
            count += entry.m_Message == "Proximity sound parameter switched" ? 1 : 0;
        log.Clear();
        return count;
    };

    // The sound plays at the start and a parameter left at 1.5 goes to 0.
    GameObject* speaker = Child(enemy->get_gameObject(), "Speaker");
    // Inactive while it is fitted out, so the component starts only once its enemy, distance and
    // sound are set.
    speaker->SetActive(false);
    ProximitySoundParameter* proximity = speaker->AddComponent<ProximitySoundParameter>();
    proximity->enemy = enemy;
    proximity->nearDistance = 3.0f;
    proximity->loopSound = Nuvra::Vorpex::New<SoundEvent>();
    proximity->loopSound->path = NewString("hum");
    proximity->loopSound->set_Instance(Nuvra::Vorpex::New<System::Object>());
    fakes.m_Presentation.m_SoundParameter = 1.5f;
    // Dropped here so that the start line holds only what switching the speaker on causes.
    fakes.m_Presentation.m_Calls.clear();
    speaker->SetActive(true);
    arena.StepFrames(1);
    Trace("start: %s", writes().c_str());

    // `value` is what the parameter reads before the step, `distance` is from speaker to player,
    // `current` tells whether the probe is the current behaviour, and `valid` whether sound
    // instances count as valid.
    struct Case
    {
        const char* what;
        float value;
        float distance;
        bool current;
        bool valid;
    };
    // With nearDistance 3, distance 2 wants 0, while 3 and 5 want 1: the limit itself counts as
    // far. A reading of 0.7 is still below the far step, so 1 is written; 1.5 already counts as
    // far and is left alone.
    const Case cases[] = {
        {"no current behaviour", 0.0f, 5.0f, false, true},
        {"near, at 0", 0.0f, 2.0f, true, true},
        {"exactly at the distance", 0.0f, 3.0f, true, true},
        {"far, at 0.7", 0.7f, 5.0f, true, true},
        {"far, at 1.5", 1.5f, 5.0f, true, true},
        {"near, at 1", 1.0f, 1.0f, true, true},
        {"far, invalid instance", 0.0f, 5.0f, true, false},
    };
    for (const Case& entry : cases)
    {
        enemy->set_CurrentBehaviour(entry.current ? hunting : nullptr);
        // Set afresh for each case, so no case depends on what the one before it wrote.
        fakes.m_Presentation.m_SoundParameter = entry.value;
        fakes.m_Presentation.m_InstancesValid = entry.valid;
        // The speaker moves, the target stays: the distance is exact.
        speaker->get_transform()->set_position(player->get_transform()->get_position() +
                                               Vector3(entry.distance, 0.0f, 0.0f));
        arena.StepFrames(1);
        Trace("%s: %s, lines %d", entry.what, writes().c_str(), lines());
    }
    enemy->set_CurrentBehaviour(nullptr);
    // Destruction takes effect during the next frame, hence the step before the trace. Instances
    // are still marked invalid from the last case, and the sound is ended all the same.
    NuvraEngine::Object::Destroy(proximity);
    arena.StepFrames(1);
    Trace("destroyed: %s", writes().c_str());
}

TEST_F(CoreArenaTest, AProximitySoundSwitchesItsParameterByTheTargetsDistanceOnlyWhenItsStepChanges)
{
    const ArenaRun run = Run(&Proximity, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number is the frame: three steps of settling, then one for each stage, so 4 to
    // 12. An extra step in the scenario shifts every number after it.
    const std::vector<std::string> expected = {
        "4 start: event hum, parameter Proximity 0",
        "5 no current behaviour: nothing, lines 0",
        "6 near, at 0: nothing, lines 0",
        "7 exactly at the distance: parameter Proximity 1, lines 1",
        "8 far, at 0.7: parameter Proximity 1, lines 1",
        "9 far, at 1.5: nothing, lines 0",
        "10 near, at 1: parameter Proximity 0, lines 1",
        "11 far, invalid instance: nothing, lines 0",
        "12 destroyed: end hum",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
