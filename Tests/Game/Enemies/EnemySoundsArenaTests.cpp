// The enemy's sound set and the animation-event components in the running
// arena: instances for every filled slot with one error for an empty one,
// the kind-to-slot table, the indexed trigger's managed index error, and
// the relay's three messages, which must be received.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Enemies/Sound/AnimationEventRelay.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Enemies/Sound/SoundTriggers.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>

namespace Game::Testing
{
// Records which relayed message reached it.
class RelayReceiver : public NuvraEngine::ScriptBehaviour
{
    // The registration at the end of the file names this class and its three methods, so a rename
    // has to be made in both places.
    VORPEX_CLASS(RelayReceiver, NuvraEngine::ScriptBehaviour)
public:
    void OnAnimationEventFirst() { Trace("received first"); }
    void OnAnimationEventSecond() { Trace("received second"); }
    void OnAnimationEventThird() { Trace("received third"); }
};

namespace
{
using Nuvra::Vorpex::New;

// Handed to Run as its second argument, so that the receiver is registered along with the arena's
// usual scripts; VorpexClass is called for its effect, and its result is dropped.
void RegisterRelayScripts()
{
    RegisterArenaScripts();
    RelayReceiver::VorpexClass();
}
using Nuvra::Vorpex::NewString;

// Sets only the path; for the sound set's slots the instance comes later, from CreateInstances.
SoundEvent* Sound(const char* path)
{
    SoundEvent* sound = New<SoundEvent>();
    sound->path = NewString(path);
    return sound;
}

std::string Joined(const std::vector<std::string>& calls)
{
    std::string line;
    for (const std::string& call : calls)
        line += (line.empty() ? "" : ", ") + call;
    return line;
}

// Works through three parts in one scene: the sound set with one slot empty, the two trigger
// components, and the relay with its listener. Sound calls land in the fakes' record, which is
// cleared between the first two parts, while the relay's messages are traced by the receiver
// itself.
void Sounds(GameArena& arena)
{
    FakeServices fakes;
    EnemySounds* sounds = New<EnemySounds>();
    // Members in slot order, which differs from their numbering: sound9 is third, pushing sound2
    // to fourth and sound8 to tenth. The order matters because the paths given below are numbered
    // by position, and the expected instances and the error's slot number follow it.
    SoundEvent* EnemySounds::* const slots[] = {
        &EnemySounds::sound0, &EnemySounds::sound1, &EnemySounds::sound9,  &EnemySounds::sound2,  &EnemySounds::sound3,
        &EnemySounds::sound4, &EnemySounds::sound5, &EnemySounds::sound6,  &EnemySounds::sound7,  &EnemySounds::sound8,
        &EnemySounds::sound10, &EnemySounds::sound11, &EnemySounds::sound12,
    };
    int position = 0;
    // The counter is raised before use, so paths run from slot1 to slot13 and match the one-based
    // slot number in the error.
    for (SoundEvent* EnemySounds::* slot : slots)
        sounds->*slot = Sound(("slot" + std::to_string(++position)).c_str());
    // The fourth slot (the hurt sound) left empty.
    sounds->sound2 = nullptr;
    // The name passed here opens the error message for the empty slot.
    sounds->CreateInstances(NewString("Grunt"));
    Trace("%s", Joined(fakes.m_Presentation.m_Calls).c_str());
    // The fifth slot comes after the gap, so its instance shows that creation carried on past the
    // empty one.
    Trace("instances: first %d, fifth %d, last %d", sounds->sound0->get_Instance() != nullptr,
          sounds->sound3->get_Instance() != nullptr, sounds->sound12->get_Instance() != nullptr);

    std::string kinds;
    // Covers both ends of the table (0 and 12), the values just outside it (13 and -1), the
    // out-of-order kind 9, which lands on slot3, and the emptied kind 2. An empty slot and an
    // unknown kind both come back as null and print "none".
    for (const int32_t kind : {0, 9, 2, 10, 12, 13, -1})
    {
        SoundEvent* sound = sounds->ForKind(kind);
        kinds += " " + std::to_string(kind) + ":" + (sound != nullptr ? Utf8(sound->path) : "none");
    }
    Trace("kinds%s", kinds.c_str());

    // Drops the instance calls so that the triggers' line holds only what the triggers play.
    fakes.m_Presentation.m_Calls.clear();
    NuvraEngine::GameObject* model = NuvraEngine::GameObject::New(NewString("Model"));
    IndexedSoundTrigger* indexed = model->AddComponent<IndexedSoundTrigger>();
    indexed->sounds->Add(Sound("step"));
    indexed->sounds->Add(Sound("roar"));
    // Indices start at zero, so 1 plays "roar", the second sound added.
    indexed->PlaySound(1);
    std::string raised = "nothing";
    try
    {
        // Index 2 equals the number of sounds, the first value out of range. If nothing were
        // thrown, the text would stay "nothing" and the trace comparison would fail.
        indexed->PlaySound(2);
    }
    catch (const Nuvra::Vorpex::ManagedException& error)
    {
        // The managed class name is traced, so the test pins the kind of exception and not its
        // message.
        raised = error.GetException()->GetScriptingClass()->FullName();
    }
    SoundEventTrigger* single = model->AddComponent<SoundEventTrigger>();
    single->sound = Sound("hum");
    single->PlaySound();
    Trace("triggers: %s; index 2 raises %s", Joined(fakes.m_Presentation.m_Calls).c_str(), raised.c_str());

    AnimationEventRelay* relay = model->AddComponent<AnimationEventRelay>();
    NuvraEngine::GameObject* listener = NuvraEngine::GameObject::New(NewString("Listener"));
    listener->AddComponent<RelayReceiver>();
    // The target is any component of the receiving object.
    relay->target = listener->get_transform();
    // Each handler traces a different word, so a message that is lost, swapped or sent twice
    // changes the trace.
    relay->RelayFirst();
    relay->RelaySecond();
    relay->RelayThird();
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, TheSoundSetSkipsAnEmptySlotWithOneErrorAndPlaysByItsKindTable)
{
    const ArenaRun run = Run(&Sounds, &RegisterRelayScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Twelve instances are expected from thirteen slots, with slot4 the one left out.
    const std::vector<std::string> expected = {
        "0 instance slot1, instance slot2, instance slot3, instance slot5, instance slot6, instance slot7, "
        "instance slot8, instance slot9, instance slot10, instance slot11, instance slot12, instance slot13",
        "0 instances: first 1, fifth 1, last 1",
        "0 kinds 0:slot1 9:slot3 2:none 10:slot11 12:slot13 13:none -1:none",
        "0 triggers: event roar, event hum; index 2 raises System.ArgumentOutOfRangeException",
        "0 received first",
        "0 received second",
        "0 received third",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // ForKind(2) also meets the empty slot but must add no second error; the only one comes from
    // CreateInstances.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{"0 error Grunt: sound slot 4 (kind 2) is empty and stays silent"});
}
} // namespace
} // namespace Game::Testing

// The script name registered here, SoundsRelayReceiver, differs from the C++ class name.
VORPEX_BEGIN_CLASS(Game::Testing::RelayReceiver, "Game", "SoundsRelayReceiver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnAnimationEventFirst)
    VORPEX_METHOD(OnAnimationEventSecond)
    VORPEX_METHOD(OnAnimationEventThird)
VORPEX_END_CLASS()
