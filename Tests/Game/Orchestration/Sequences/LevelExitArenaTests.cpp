// The level exit in the running arena: the whole sequence from the open
// exit to the run's advance, the gauge draining and resuming, the light
// fades of a rewarded room, the walk placed at once, the skip hold and the
// skip in the conversation, the last level by difficulty, the floor-exit
// level, and a coroutine that meets a missing curve while the rest go on.

#include "Tests/Game/Orchestration/Sequences/LevelExitArena.h"

#include "Game/Orchestration/Sequences/ConversationDatabase.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Run/Room.h"
#include "Game/UI/GaugeBar.h"

#include "Classes/Headless/ReplayFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

constexpr int kEscape = 27;

class LevelExitArenaTest : public CoreArenaTest
{
protected:
    // The scenario runs in a child process, so its objects are out of the test's reach afterwards.
    // What comes back is the exit code, the log and the trace, which is why scenarios put the
    // values to check into Trace.
    static ArenaRun RunExit(GameArena::Scenario scenario) { return Run(scenario); }
};

// Begins the exit, waits until it is armed and steps the player into the
// circle until the charge completes (30 frames of 0.5 s).
void ChargeToApproach(GameArena& arena, ExitParts& parts, CallDrain& drain)
{
    // Expects an exit that has not begun, a player outside the circle and at least one stepped
    // frame. Seven frames cover the 6 of ArmDelay, and 32 cover the charge with two to spare.
    // Begun after frame 1, the exit is armed at frame 7, the player enters before frame 9, the
    // charge completes at frame 38 and this returns at frame 40, two frames into whatever follows
    // the charge.
    parts.m_Exit->Begin();
    drain.Step(arena, 7);
    PlacePlayer(parts.m_Player, 0.0f, 0.5f);
    drain.Step(arena, 32);
}

SoundEvent* MakeSound(const char* path)
{
    SoundEvent* sound = Nuvra::Vorpex::New<SoundEvent>();
    // The fake audio names the event by this path: "Line0" shows up as "audio event Line0" and
    // "audio end Line0".
    sound->path = NewString(path);
    return sound;
}

ConversationLine* MakeLine(const char* text, float duration, bool firstTime, SoundEvent* sound = nullptr)
{
    ConversationLine* line = Nuvra::Vorpex::New<ConversationLine>();
    line->Text = NewString(text);
    line->Duration = duration;
    // Marks the line that PickLine gives on a first visit. A level without a marked line still
    // gives one of its others.
    line->FirstTime = firstTime;
    line->Sound = sound;
    return line;
}

// A database whose character 0 has level 1 and level 2 entries (the
// second without lines) and level 3 the given lines.
ConversationDatabase* MakeDatabase(std::vector<ConversationLine*> levelOne, std::vector<ConversationLine*> levelThree)
{
    GameObject* object = GameObject::New(NewString("Conversations"));
    ConversationDatabase* database = object->AddComponent<ConversationDatabase>();
    auto* character = Nuvra::Vorpex::New<ConversationCharacterLines>();
    character->Levels = Nuvra::Vorpex::New<System::Collections::Generic::List<ConversationLevelLines*>>();
    // One pass per level. The count checked below is 0, 1 and 2 on the three passes, so the second
    // pass adds no lines and its pointer is just a placeholder. The check relies on each level
    // being added at the end of its pass.
    for (const std::vector<ConversationLine*>* lines : {&levelOne, &levelOne, &levelThree})
    {
        auto* level = Nuvra::Vorpex::New<ConversationLevelLines>();
        level->Lines = Nuvra::Vorpex::New<System::Collections::Generic::List<ConversationLine*>>();
        // Level 2 is the entry without lines.
        if (character->Levels->GetCount() != 1)
            for (ConversationLine* line : *lines)
                level->Lines->Add(line);
        // A level's entry stands at its number minus one, so the order of these adds decides which
        // level gets which lines.
        character->Levels->Add(level);
    }
    // The first entry is character 0. Numbers such as 1 and -1 then have no entry and get the
    // default line.
    database->CharacterLines->Add(character);
    return database;
}

// Difficulty 0 (outside game mode 0), level 3: the last level, so the
// finish advances the run. No database: the default line.
void WholeSequence(GameArena& arena)
{
    ExitScene scene(3, false);
    ExitParts& parts = scene.m_Parts;
    CallDrain& drain = scene.m_Drain;
    // Game mode 1 gives difficulty 0. The stage index counts from 0, so level 3 is stage 2, and
    // the advance at the finish makes it 3.
    GameFlowController::get_Instance()->set_GameMode(1);
    GameFlowController::set_StageIndex(2);
    drain.Step(arena, 1);
    parts.m_Exit->Begin();
    // Drained without stepping, so what Begin does at once is traced under frame 1. The scenarios
    // that step straight after Begin have the same lines under the next frame.
    drain.Drain();
    // Armed after 0.1 console seconds; the player is still outside.
    drain.Step(arena, 10);
    // This is after frame 11, four frames after the exit armed. The 30 frames of charge are then
    // 12 to 41, which puts the start of the approach at frame 41.
    PlacePlayer(parts.m_Player, 0.0f, 0.5f);
    Trace("player steps in");
    drain.Step(arena, 30);
    Trace("charged: controls locked %d, line %s %.2f", parts.m_Player->get_ControlsLocked(),
          Utf8(parts.m_Exit->CurrentLine->Text).c_str(), parts.m_Exit->CurrentLine->Duration);
    // The walk of 2.5 units at 3 per second: 50 frames.
    drain.Step(arena, 50);
    Vector3 body = parts.m_Player->get_BodyTransform()->get_position();
    Trace("walk's last frame: z %.3f", body.z);
    // One frame beyond the 50 puts the player exactly on the stand point: z goes from 2.976 to
    // 3.00.
    drain.Step(arena, 1);
    body = parts.m_Player->get_BodyTransform()->get_position();
    Trace("walked to (%.2f, %.2f), stand point shown %d", body.x, body.z, parts.m_Exit->StandPoint->get_activeSelf());
    // The line starts at frame 86, and EndingLead is taken from its own 5.75 s, not from the
    // panel's 5.90 s: (5.75 - 1.0) * 60 is 285 frames, so the ending starts at frame 371. This
    // step ends at frame 422, when the rise and the carrier's move are over but the final fade at
    // frame 431 has not begun. The heights read are thus RiseHeight and the height of CarrierEnd.
    drain.Step(arena, 330);
    Trace("risen to %.2f, carrier at %.2f", parts.m_Player->get_BodyTransform()->get_position().y,
          parts.m_Exit->Carrier->get_transform()->get_position().y);
    // The finish comes at frame 462, so the last state is read 40 frames after it.
    drain.Step(arena, 80);
    Trace("end: stage %d, control %d, locked %d, carrier shown %d, extra shown %d",
          GameFlowController::get_StageIndex(), PlayerCharacter::get_ControlEnabled(),
          parts.m_Player->get_ControlsLocked(), parts.m_Exit->Carrier->get_activeSelf(),
          parts.m_Exit->ExtraObject->get_activeSelf());
}

TEST_F(LevelExitArenaTest, RunsFromTheOpenExitToTheRunsAdvance)
{
    const ArenaRun run = RunExit(&WholeSequence);
    // Checked first, and fatal: if the child ends badly its trace may be cut short, and the log
    // printed here tells more than a long list of differences.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // An exception in a coroutine goes to the log and leaves the exit code at 0, as the
    // missing-curve scenario shows, so the log needs a check of its own.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        // The home room allows pausing as it becomes active.
        "1 ui pause allowed",
        "1 phase 0",
        "1 ui indicator 13 on Level Exit",
        "1 audio sound PortalLoop",
        "1 audio stop music",
        "1 phase 1",
        // Armed 0.1 console seconds after the begin.
        "7 phase 2",
        "11 player steps in",
        "12 run release hold Home Room 0 0",
        "32 audio sound PortalPulse",
        // 30 frames of standing fill the 0.5 s charge: the walk, the
        // approach and its curve start together.
        "41 ui indicator 13 off Level Exit",
        "41 ui camera sequence 1",
        "41 ui camera sequence seen 1",
        "41 audio stop PortalLoop",
        "41 audio sound ChargeComplete",
        "41 audio global 0.00",
        "41 audio refresh music",
        "41 run prepare next floor",
        "41 progression orbiters 0",
        "41 progression room upgrades reset",
        "41 progression sequence upgrades prepared",
        "41 curve Approach Curve flies",
        "41 phase 3",
        "41 charged: controls locked 1, line Conversation_Default 5.75",
        // The fade after 0.1 s, the sequence panel 0.2 s later.
        "47 ui fade to 0.50 over 0.20 ease 6",
        "59 ui create LevelExitPanel",
        // 0.5 s into the approach the conversation camera takes over, and
        // the line starts 0.25 s later with the default line (5.75 + 0.15 s).
        "71 ui camera sequence 0",
        "71 ui camera sequence 1",
        "71 ui camera sequence seen 1",
        "71 curve Approach Curve stops",
        "71 curve Conversation Curve flies",
        "71 phase 4",
        "86 ui create ConversationPanel",
        "86 ui dialogue ConversationPanel Conversation_Default 5.90",
        // The clean start at the charge's end sets the time scale to 1 at once.
        "91 walk's last frame: z 2.976",
        "92 walked to (0.00, 3.00), stand point shown 1",
        // The ending starts 1.0 s (EndingLead) before the line ends, at
        // frame 371; the carrier 0.1 s after, the ending camera 0.3 s after.
        "377 audio sound Carrier",
        "389 ui camera sequence 0",
        "389 ui camera sequence 1",
        "389 ui camera sequence seen 1",
        "389 curve Conversation Curve stops",
        "389 curve Ending Curve flies",
        "389 phase 5",
        "422 risen to 2.00, carrier at 10.00",
        // The final fade 1.0 s into the ending, and 0.5 s of game time later
        // the last level (3 on difficulty 0) advances the run.
        "431 ui close LevelExitPanel 1",
        "431 ui overlay 0.00 0.00 0.00 1.00",
        "431 ui fade timed 1 2.00",
        "431 ui close ConversationPanel 1",
        "431 audio global 0.00",
        "462 ui camera sequence 0",
        "462 ui fade to 1.00 over 0.50 ease 6",
        "462 ui fade timed 0 2.00",
        "462 run floor routine 1 0",
        "462 run loading screen 1",
        "462 curve Ending Curve stops",
        "462 phase 6",
        "502 end: stage 3, control 1, locked 0, carrier shown 0, extra shown 1",
    };
    // The whole list is compared, in order and with frame numbers. A changed delay, an added call
    // to a fake or a new order of sources in the drain shows up here.
    EXPECT_EQ(run.m_Trace, expected);
}

// The gauge: a bar prefab whose fill shows in its bar's x scale.
GameObject* MakeGaugePrefab()
{
    GameObject* prefab = GameObject::New(NewString("Gauge"));
    GaugeBar* bar = prefab->AddComponent<GaugeBar>();
    // The fill is an object of its own under the prefab, so it comes along when the prefab is
    // instantiated. The scenario then reads the fill from the instance and not from this object.
    bar->bar = GameObject::New(NewString("Gauge Fill"));
    bar->bar->get_transform()->set_parent(prefab->get_transform());
    return prefab;
}

void GaugeDrain(GameArena& arena)
{
    ExitScene scene(2, false);
    ExitParts& parts = scene.m_Parts;
    CallDrain& drain = scene.m_Drain;
    LevelExitSequence* exit = parts.m_Exit;
    // MakeExit leaves the gauge prefab and the idle particles unset, so this scenario has to
    // supply both. They are in place before the first frame, like the fields MakeExit fills.
    exit->GaugePrefab = MakeGaugePrefab();
    GameObject* particles = GameObject::New(NewString("Idle Particles"));
    exit->IdleParticles = particles->AddComponent<NuvraEngine::ParticleSystem>();
    drain.Step(arena, 1);
    exit->Begin();
    drain.Step(arena, 7);
    const auto status = [&](const char* moment) {
        GameObject* gauge = exit->GaugeInstance;
        // Before the gauge is created the fill reads -1, which can't be mistaken for an empty or a
        // full bar. Once created, the gauge is hidden and not destroyed, so a hidden gauge still
        // reports its last fill.
        const float fill =
            gauge != nullptr ? gauge->GetComponentInChildren<GaugeBar>()->bar->get_transform()->get_localScale().x : -1.0f;
        Trace("%s: progress %.3f, charging %d, gauge %d, fill %.3f, particles %d", moment, exit->ChargeProgress,
              exit->Charging, gauge != nullptr && gauge->get_activeSelf(), fill, exit->IdleParticles->get_isPlaying());
    };
    status("armed");
    PlacePlayer(parts.m_Player, 0.0f, 0.5f);
    // Progress is in seconds and grows by 1/60 a frame, with two such ticks on the first frame
    // inside. Fifteen frames make 16 ticks, or 0.267 s. The bar shows what is left of ChargeTime:
    // 1 - 0.267 / 0.5 = 0.467.
    drain.Step(arena, 15);
    status("half charged");
    // Three units from the centre is twice TriggerRadius, so the charge turns into a drain.
    PlacePlayer(parts.m_Player, 3.0f, 0.0f);
    // The first frame outside takes nothing off. Six frames out remove 5 ticks, leaving 11 of the
    // 16, which is 0.183 s.
    drain.Step(arena, 6);
    status("out for 6 frames");
    // Sixteen frames out have removed 15 ticks, so a single one is left: 0.017 s. The gauge is
    // still shown.
    drain.Step(arena, 10);
    status("out for 16 frames");
    // The last tick goes, and with it the gauge is hidden and the idle particles play again.
    drain.Step(arena, 2);
    status("drained");
    PlacePlayer(parts.m_Player, 0.0f, 0.5f);
    // Ten frames inside make 11 ticks, and the 4 frames outside remove 3 of them, leaving 8, or
    // 0.133 s. The drain is cut short on purpose so that something is left to resume from.
    drain.Step(arena, 10);
    PlacePlayer(parts.m_Player, 3.0f, 0.0f);
    drain.Step(arena, 4);
    status("charged 10, out 4");
    PlacePlayer(parts.m_Player, 0.0f, 0.5f);
    // The charge goes on from the 8 ticks that were left: with two for the entry frame it stands
    // at 10, or 0.167 s. A charge starting over would show 0.033 s.
    drain.Step(arena, 1);
    status("back in");
    // The 20 missing ticks are in by frame 76 and the charge completes at frame 77. The state is
    // read at frame 78, when the progress has been put back to 0 and the gauge hidden.
    drain.Step(arena, 22);
    status("resumed for 23 frames");
}

TEST_F(LevelExitArenaTest, LeavingTheCircleDrainsTheGaugeAtItsFillRateAndReenteringResumes)
{
    const ArenaRun run = RunExit(&GaugeDrain);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    // The room's hold is released on each entry into the circle, at frames 9, 42 and 56, and the
    // room is completed on each leaving, at frames 24 and 52. The last entry runs to the full
    // charge, so no third completion follows.
    const std::vector<std::string> expected = {
        // The home room allows pausing as it becomes active.
        "1 ui pause allowed",
        "1 phase 0",
        "2 ui indicator 13 on Level Exit",
        "2 audio sound PortalLoop",
        "2 audio stop music",
        "2 phase 1",
        "7 phase 2",
        "8 armed: progress 0.000, charging 0, gauge 0, fill -1.000, particles 1",
        "9 run release hold Home Room 0 0",
        "23 half charged: progress 0.267, charging 1, gauge 1, fill 0.467, particles 0",
        "24 run complete Home Room",
        "29 out for 6 frames: progress 0.183, charging 0, gauge 1, fill 0.633, particles 0",
        "32 audio sound PortalPulse",
        "39 out for 16 frames: progress 0.017, charging 0, gauge 1, fill 0.967, particles 0",
        "41 drained: progress 0.000, charging 0, gauge 0, fill 1.000, particles 1",
        "42 run release hold Home Room 0 0",
        "52 run complete Home Room",
        "55 charged 10, out 4: progress 0.133, charging 0, gauge 1, fill 0.733, particles 0",
        "56 run release hold Home Room 0 0",
        "56 back in: progress 0.167, charging 1, gauge 1, fill 0.667, particles 0",
        "63 audio sound PortalPulse",
        "77 ui indicator 13 off Level Exit",
        "77 ui camera sequence 1",
        "77 ui camera sequence seen 1",
        "77 audio stop PortalLoop",
        "77 audio sound ChargeComplete",
        "77 audio global 0.00",
        "77 audio refresh music",
        "77 run prepare next floor",
        "77 progression orbiters 0",
        "77 progression room upgrades reset",
        "77 progression sequence upgrades prepared",
        "77 curve Approach Curve flies",
        "77 phase 3",
        "78 resumed for 23 frames: progress 0.000, charging 0, gauge 0, fill 0.000, particles 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Two exits begun together, one in a room whose reward was given: its
// light fades start at 0.99 and are done a frame later; the other's take
// their half second. Level 3 with two beam lights lights the last one.
void RewardedFades(GameArena& arena)
{
    ExitScene scene(3, false);
    ExitParts& parts = scene.m_Parts;
    struct Exit
    {
        const char* m_Name;
        bool m_Rewarded;
        LevelExitSequence* m_Exit;
        NuvraEngine::Light* m_Beam;
        NuvraEngine::Light* m_RoomLight;
    };
    // The first entry reuses the scene's own exit. The second is filled in below, and the light
    // pointers are set in the loop.
    Exit exits[] = {{"plain", false, parts.m_Exit, nullptr, nullptr}, {"rewarded", true, nullptr, nullptr, nullptr}};
    GameObject* second = GameObject::New(NewString("Rewarded Exit"));
    second->SetActive(false);
    // This exit gets just the two times that the light fades use. It is not charged here, so the
    // curves, the carrier and the stand point can stay unset.
    exits[1].m_Exit = second->AddComponent<LevelExitSequence>();
    exits[1].m_Exit->BeamLightTime = 0.5f;
    exits[1].m_Exit->RoomLightsDimTime = 0.5f;
    second->SetActive(true);
    // Steps the arena directly and leaves the drain unused, so the trace holds nothing but this
    // scenario's own lines.
    arena.StepFrames(1);
    for (Exit& exit : exits)
    {
        Room* room = GameObject::New(NewString(exit.m_Name))->AddComponent<Room>();
        room->data = Nuvra::Vorpex::New<RoomData>();
        // The one setting in which the two rooms differ, so a difference between the exits' fades
        // comes from it.
        room->data->RewardGiven = exit.m_Rewarded;
        room->lights = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Light*>>();
        exit.m_RoomLight = GameObject::New(NewString("Room Light"))->AddComponent<NuvraEngine::Light>();
        // The room light's fade starts from this value and ends at 0.1, as the last trace lines
        // show.
        exit.m_RoomLight->set_intensity(1.0f);
        room->lights->Add(exit.m_RoomLight);
        for (int index = 0; index < 2; ++index)
            exit.m_Exit->BeamLights->Add(GameObject::New(NewString("Beam"))->AddComponent<NuvraEngine::Light>());
        // With two beams and level 3 there is no beam of the level's own, so the exit falls back
        // to index 1. The trace also reads beam 0, to show that it stays hidden.
        exit.m_Beam = (*exit.m_Exit->BeamLights)[1];
        // The set-up again, now that the lights are there: all hidden.
        exit.m_Exit->Setup();
        // The room has to be set before Begin, because Begin starts dimming the lights of the home
        // room.
        exit.m_Exit->set_HomeRoom(room);
        exit.m_Exit->Begin();
        // Read before a frame has passed, so these are the fades' starting values. At 0.99 the
        // room light is 1 - 0.9 * 0.99 = 0.109. The beam's figures fit the square of the progress,
        // about 0.98: intensity 0.6 * 0.98 = 0.588 and cookie 180 - 162 * 0.98 = 21.2.
        Trace("%s: beam 0 shown %d, beam 1 shown %d, intensity %.3f, cookie %.1f, room light %.3f", exit.m_Name,
              (*exit.m_Exit->BeamLights)[0]->get_gameObject()->get_activeSelf(),
              exit.m_Beam->get_gameObject()->get_activeSelf(), exit.m_Beam->get_intensity(),
              exit.m_Beam->get_cookieSize(), exit.m_RoomLight->get_intensity());
    }
    // The half second is 30 frames, and the 31st shows that the values stay put once the fades are
    // done. One frame was stepped before the loop, so the trace's numbers run one ahead of this
    // counter.
    for (int frame = 1; frame <= 31; ++frame)
    {
        arena.StepFrames(1);
        // The first two frames show that the rewarded fade is over while the plain one has barely
        // begun; the last three show the plain one's end.
        if (frame <= 2 || frame >= 29)
            for (const Exit& exit : exits)
                Trace("%s: intensity %.3f, cookie %.1f, room light %.3f", exit.m_Name, exit.m_Beam->get_intensity(),
                      exit.m_Beam->get_cookieSize(), exit.m_RoomLight->get_intensity());
    }
}

TEST_F(LevelExitArenaTest, ARewardedRoomStartsBothLightFadesNearlyDone)
{
    const ArenaRun run = RunExit(&RewardedFades);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "1 plain: beam 0 shown 0, beam 1 shown 1, intensity 0.000, cookie 180.0, room light 1.000",
        "1 rewarded: beam 0 shown 0, beam 1 shown 1, intensity 0.588, cookie 21.2, room light 0.109",
        "2 plain: intensity 0.001, cookie 179.8, room light 0.970",
        "2 rewarded: intensity 0.600, cookie 18.0, room light 0.100",
        "3 plain: intensity 0.003, cookie 179.3, room light 0.940",
        "3 rewarded: intensity 0.600, cookie 18.0, room light 0.100",
        "30 plain: intensity 0.561, cookie 28.5, room light 0.130",
        "30 rewarded: intensity 0.600, cookie 18.0, room light 0.100",
        "31 plain: intensity 0.600, cookie 18.0, room light 0.100",
        "31 rewarded: intensity 0.600, cookie 18.0, room light 0.100",
        "32 plain: intensity 0.600, cookie 18.0, room light 0.100",
        "32 rewarded: intensity 0.600, cookie 18.0, room light 0.100",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The walk's distance for the case the parent picked (the child is a copy
// of the parent, so a static set before the run is the child's too).
float s_WalkDistance = 0.0f;

void WalkOfDistance(GameArena& arena)
{
    ExitScene scene(2, false);
    ExitParts& parts = scene.m_Parts;
    CallDrain& drain = scene.m_Drain;
    // The player charges at z 0.5 and the stand point stands the distance away.
    parts.m_Exit->StandPoint->get_transform()->set_position(Vector3(0.0f, 0.0f, 0.5f + s_WalkDistance));
    // The stand point has been moved before this first frame, and the phase below is read after
    // each single frame.
    drain.Step(arena, 1);
    parts.m_Exit->Begin();
    drain.Step(arena, 7);
    PlacePlayer(parts.m_Player, 0.0f, 0.5f);
    // Stops on the very first frame of the approach, where a walk placed at once can be told from
    // one still to come. ChargeToApproach would not do here: it returns two frames later, when an
    // ordinary walk has already moved the player.
    while (parts.m_Exit->get_Phase() != LevelExitSequence::kApproach)
        arena.StepFrames(1);
    const Vector3 body = parts.m_Player->get_BodyTransform()->get_position();
    Trace("z %.4f, externally moved %d, locked %d", body.z, parts.m_Player->get_ExternallyMoved(),
          parts.m_Player->get_ControlsLocked());
}

TEST_F(LevelExitArenaTest, AWalkOfAtMostItsInstantTimePlacesThePlayerAtOnce)
{
    // WalkSpeed 3: 0.066 s of walking is 0.198 units.
    struct Case
    {
        float m_Distance;
        const char* m_Expected;
    };
    // 0.197 / 3 is 0.0657 s, under the limit, so the player stands at 0.5 + 0.197 at once. 0.2 / 3
    // is 0.0667 s, just over it, so z is unchanged. A distance of 0 checks that a walk without
    // length still gives a valid position.
    const Case cases[] = {
        {0.0f, "z 0.5000"},
        {0.197f, "z 0.6970"},
        // Just over: the walk takes its first step next frame.
        {0.2f, "z 0.5000"},
    };
    for (const Case& c : cases)
    {
        // Has to be set before the run: a value assigned later would not reach the child.
        s_WalkDistance = c.m_Distance;
        const ArenaRun run = RunExit(&WalkOfDistance);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        // Guards the call to back() below, which is undefined on an empty vector.
        ASSERT_FALSE(run.m_Trace.empty()) << c.m_Distance;
        // A search and not a comparison, since the line starts with a frame number and goes on
        // with the moved and locked flags, which these cases leave open.
        EXPECT_NE(run.m_Trace.back().find(c.m_Expected), std::string::npos) << c.m_Distance << ": " << run.m_Trace.back();
    }
}

void SkipHold(GameArena& arena)
{
    ExitScene scene(2, true);
    ExitParts& parts = scene.m_Parts;
    CallDrain& drain = scene.m_Drain;
    // The returned database is not handed to the exit, which finds it by itself: the trace shows
    // "Line_Level3" and not the default line.
    MakeDatabase({}, {MakeLine("Line_Level3", 3.0f, false, MakeSound("Line0"))});
    GameFlowController::get_Instance()->set_GameMode(1);
    drain.Step(arena, 1);
    // Before the approach nothing can be skipped.
    FeedKey(arena, kEscape, true);
    // Forty frames are more than the 30 of SkipHoldTime, so it is the phase and not a short hold
    // that prevents the skip.
    drain.Step(arena, 40);
    // Released before the sequence begins, so that this hold can't count towards a later one.
    FeedKey(arena, kEscape, false);
    Trace("held before the approach: phase %d", parts.m_Exit->get_Phase());
    // The scene was built on level 2. The line of level 3 that is played later shows that the exit
    // reads the level while it runs, not when it is built.
    GameFlowController::set_CurrentLevel(3);
    ChargeToApproach(arena, parts, drain);
    // Two holds of 20 frames each, 40 frames in all, are two short holds.
    for (int hold = 0; hold < 2; ++hold)
    {
        FeedKey(arena, kEscape, true);
        drain.Step(arena, 20);
        FeedKey(arena, kEscape, false);
        // The frame with the key up is what ends the hold and clears its time. Without it the two
        // holds would add up to 0.67 s, past the 0.5 s needed. The second hold also runs across
        // the change from phase 3 to phase 4 at frame 108.
        drain.Step(arena, 1);
        Trace("short hold %d: phase %d", hold + 1, parts.m_Exit->get_Phase());
    }
    // Stepping through the drain keeps the trace complete up to the frame in which the line
    // starts.
    while (parts.m_Exit->LinePlaying == false)
        drain.Step(arena, 1);
    Trace("the line plays");
    FeedKey(arena, kEscape, true);
    // The hold starts with frame 124 and the skip shows at frame 155. The key stays down a little
    // longer, which does not start a second skip.
    drain.Step(arena, 40);
    FeedKey(arena, kEscape, false);
    // The finish's fade of 0.5 s runs to frame 186, and this step ends at frame 203, well after
    // it.
    drain.Step(arena, 40);
    Trace("after the skip: phase %d, skippable %d", parts.m_Exit->get_Phase(), parts.m_Exit->Skippable);
}

TEST_F(LevelExitArenaTest, AFullEscapeHoldSkipsTheConversationToTheFinish)
{
    const ArenaRun run = RunExit(&SkipHold);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    // The skip closes the panels and ends the line's sound at frame 155, and the finish follows at
    // frame 186. Phase 5 and the ending curve do not appear: the sequence goes from phase 4
    // straight to 6, and the conversation curve is the one that stops there.
    const std::vector<std::string> expected = {
        // The home room allows pausing as it becomes active.
        "1 ui pause allowed",
        "1 phase 0",
        "41 held before the approach: phase 0",
        "42 ui indicator 13 on Level Exit",
        "42 audio sound PortalLoop",
        "42 audio stop music",
        "42 phase 1",
        "47 phase 2",
        "49 run release hold Home Room 0 0",
        "72 audio sound PortalPulse",
        "78 ui indicator 13 off Level Exit",
        "78 ui camera sequence 1",
        "78 ui camera sequence seen 1",
        "78 audio stop PortalLoop",
        "78 audio sound ChargeComplete",
        "78 audio global 0.00",
        "78 audio refresh music",
        "78 run prepare next floor",
        "78 progression orbiters 0",
        "78 progression room upgrades reset",
        "78 progression sequence upgrades prepared",
        "78 curve Approach Curve flies",
        "78 phase 3",
        "84 ui fade to 0.50 over 0.20 ease 6",
        "96 ui create LevelExitPanel",
        "101 short hold 1: phase 3",
        "108 ui camera sequence 0",
        "108 ui camera sequence 1",
        "108 ui camera sequence seen 1",
        "108 curve Approach Curve stops",
        "108 curve Conversation Curve flies",
        "108 phase 4",
        "122 short hold 2: phase 4",
        "123 ui create ConversationPanel",
        "123 ui dialogue ConversationPanel Line_Level3 3.15",
        "123 audio event Line0",
        "123 the line plays",
        "155 ui close LevelExitPanel 1",
        "155 ui close ConversationPanel 1",
        "155 ui close LevelExitPanel 1",
        "155 ui overlay 0.00 0.00 0.00 1.00",
        "155 ui fade timed 1 2.00",
        "155 audio global 0.00",
        "155 audio end Line0",
        "186 ui camera sequence 0",
        "186 ui camera sequence 0",
        "186 ui camera sequence 0",
        "186 ui fade to 1.00 over 0.50 ease 6",
        "186 ui fade timed 0 2.00",
        "186 run floor routine 1 0",
        "186 run loading screen 1",
        "186 curve Conversation Curve stops",
        "186 phase 6",
        "203 after the skip: phase 6, skippable 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The kit's skip action (the pad's cancel button) holds to skip as Escape does.
void PadSkip(GameArena& arena)
{
    ExitScene scene(2, true);
    ExitParts& parts = scene.m_Parts;
    CallDrain& drain = scene.m_Drain;
    // Turns one line of replay text into events and feeds them at once, so they arrive before the
    // next stepped frame.
    const auto feed = [&](const char* line) {
        for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
            arena.Feed(event);
    };
    // The pad is connected before the first frame, so it is there for the whole sequence.
    feed(R"({"frame": 0, "event": "controllerConnect", "profile": "extended", "vendor": "Arena Pad"})");
    drain.Step(arena, 1);
    ChargeToApproach(arena, parts, drain);
    // No release is fed, so the button stays down to the end of the scenario.
    feed(R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "buttonB", "value": 1})");
    // The hold covers frames 41 to 60. Twenty frames are 0.33 s, too short to skip, so the
    // approach is still running and skippable.
    drain.Step(arena, 20);
    Trace("held 20 frames: phase %d, skippable %d", parts.m_Exit->get_Phase(), parts.m_Exit->Skippable);
    // Brings the hold to 32 frames, past the 30 of SkipHoldTime.
    drain.Step(arena, 12);
    Trace("held 32 frames: phase %d, skippable %d", parts.m_Exit->get_Phase(), parts.m_Exit->Skippable);
}

TEST_F(LevelExitArenaTest, ThePadsSkipActionHeldSkipsAsEscapeDoes)
{
    const ArenaRun run = RunExit(&PadSkip);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    // Keeps just the two lines this scenario writes about the hold and cuts off their frame
    // numbers at the first space. The room's "release hold" line does not match "held".
    std::vector<std::string> holds;
    for (const std::string& line : run.m_Trace)
        if (line.find("held") != std::string::npos)
            holds.push_back(line.substr(line.find(' ') + 1));
    // The hold of 0.5 s ends in the conversation camera's first frame; the
    // finish has begun (no more skipping).
    const std::vector<std::string> expected = {"held 20 frames: phase 3, skippable 1",
                                               "held 32 frames: phase 4, skippable 0"};
    EXPECT_EQ(holds, expected);
}

// The finish on the run's last level advances it; on any other level it
// opens the level-end panel. The skip in the approach reaches the finish.
struct LastLevelCase
{
    // Mode 1 gives difficulty 0, and mode 0 gives difficulty 1.
    int32_t m_GameMode;
    int32_t m_Level;
};
// Handed to the child in the same way as the walk's distance, because a scenario takes no argument
// but the arena.
LastLevelCase s_LastLevel;

void FinishOnLevel(GameArena& arena)
{
    ExitScene scene(s_LastLevel.m_Level, true);
    ExitParts& parts = scene.m_Parts;
    CallDrain& drain = scene.m_Drain;
    GameFlowController::get_Instance()->set_GameMode(s_LastLevel.m_GameMode);
    // Stage indices count from 0, so this keeps the stage in step with the level: level 3 is stage
    // 2. A finish that advances the run leaves 3 there, any other leaves the index as it was.
    GameFlowController::set_StageIndex(s_LastLevel.m_Level - 1);
    drain.Step(arena, 1);
    ChargeToApproach(arena, parts, drain);
    FeedKey(arena, kEscape, true);
    // Two frames more than SkipHoldTime needs, so the sequence goes to its finish without playing
    // the line to its end.
    drain.Step(arena, 32);
    FeedKey(arena, kEscape, false);
    // Leaves room for the finish's 0.5 s fade, 30 frames, before the result is read.
    drain.Step(arena, 40);
    // The panels the exit opened (the flow's start-up opens the title first).
    const auto& panels = scene.m_Fakes.m_Ui.m_Panels;
    // The sequence's own LevelExitPanel is recorded among the ui calls and not in this list, so on
    // the last level the count is 0. A level-end panel makes it 1.
    const auto opened = std::count_if(panels.begin(), panels.end(),
                                      [](const std::string& name) { return name != "Title Panel"; });
    Trace("difficulty %d, stage %d, panels %zd, locked %d", GameFlowController::get_Instance()->get_Difficulty(),
          GameFlowController::get_StageIndex(), static_cast<ptrdiff_t>(opened), parts.m_Player->get_ControlsLocked());
}

TEST_F(LevelExitArenaTest, TheLastLevelIsThreeOnDifficultyZeroAndItsFinishAdvancesTheRun)
{
    struct Case
    {
        LastLevelCase m_Case;
        const char* m_Expected;
    };
    // Each pair is the game mode and the level. The first two differ in the level alone, the first
    // and the third in the mode alone: level 3 is the last on difficulty 0 but not on difficulty
    // 1. Where a panel opens, the stage stays and the controls remain locked.
    const Case cases[] = {
        {{1, 3}, "difficulty 0, stage 3, panels 0, locked 0"},
        {{1, 2}, "difficulty 0, stage 1, panels 1, locked 1"},
        {{0, 3}, "difficulty 1, stage 2, panels 1, locked 1"},
    };
    for (const Case& c : cases)
    {
        s_LastLevel = c.m_Case;
        const ArenaRun run = RunExit(&FinishOnLevel);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
        ASSERT_FALSE(run.m_Trace.empty());
        EXPECT_NE(run.m_Trace.back().find(c.m_Expected), std::string::npos)
            << c.m_Case.m_GameMode << " " << c.m_Case.m_Level << ": " << ::testing::PrintToString(run.m_Trace);
    }
}

void FloorExitLevel(GameArena& arena)
{
    ExitScene scene(6, true);
    ExitParts& parts = scene.m_Parts;
    CallDrain& drain = scene.m_Drain;
    // Level 6 is stage 5, so the advance should leave stage 6.
    GameFlowController::set_StageIndex(5);
    drain.Step(arena, 1);
    ChargeToApproach(arena, parts, drain);
    // Hidden means that the approach, which shows the stand point in the other scenarios, has not
    // run.
    Trace("floor exit: stand point shown %d", parts.m_Exit->StandPoint->get_activeSelf());
    // A skip hold changes nothing: the floor exit is the whole sequence.
    FeedKey(arena, kEscape, true);
    // Forty frames would be a full skip hold in the usual sequence.
    drain.Step(arena, 40);
    FeedKey(arena, kEscape, false);
    drain.Step(arena, 60);
    // The z is still 0.50, where the charge placed the player: there has been no walk to the stand
    // point at z 3.
    Trace("stage %d, locked %d, player at z %.2f", GameFlowController::get_StageIndex(),
          parts.m_Player->get_ControlsLocked(), parts.m_Player->get_BodyTransform()->get_position().z);
}

TEST_F(LevelExitArenaTest, OnLevelSixThePlayersFloorExitReplacesTheApproach)
{
    const ArenaRun run = RunExit(&FloorExitLevel);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    // The phase goes from 2 straight to 5 and stays there, no curve flies, and no conversation
    // panel is created. The player's state goes off at frame 99, and the run's calls follow at
    // frame 119.
    const std::vector<std::string> expected = {
        // The home room allows pausing as it becomes active.
        "1 ui pause allowed",
        "1 phase 0",
        "2 ui indicator 13 on Level Exit",
        "2 audio sound PortalLoop",
        "2 audio stop music",
        "2 phase 1",
        "7 phase 2",
        "9 run release hold Home Room 0 0",
        "32 audio sound PortalPulse",
        "38 ui pause refused",
        "38 audio stop PortalLoop",
        "38 audio sound ChargeComplete",
        "38 audio sound teleportOut",
        "38 run prepare next floor",
        "38 progression orbiters 0",
        "38 progression room upgrades reset",
        "38 progression sequence upgrades prepared",
        "38 phase 5",
        "40 floor exit: stand point shown 0",
        "99 progression player state off",
        "119 ui drawer closing",
        "119 ui pause allowed",
        "119 ui floor banner",
        "119 run floor routine 0 0",
        "119 run loading screen 1",
        "140 stage 6, locked 0, player at z 0.50",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Launch mode 2: the player teleports out and the flow controller runs
// the finish, so it outlives the exit object, which goes at once.
void TeleportOut(GameArena& arena)
{
    ExitScene scene(2, false);
    ExitParts& parts = scene.m_Parts;
    CallDrain& drain = scene.m_Drain;
    // Set before the first frame, so it holds for the whole sequence.
    GameFlowController::get_Instance()->launchMode = 2;
    drain.Step(arena, 1);
    ChargeToApproach(arena, parts, drain);
    // The charge has led to phase 5 without the approach, so its curve must not be flying.
    Trace("teleporting: phase %d, approach flying %d", parts.m_Exit->get_Phase(),
          parts.m_Exit->ApproachCamera->get_IsRunning());
    // Kept on its own, because the phase is still read through this pointer after the object has
    // been destroyed.
    LevelExitSequence* exit = parts.m_Exit;
    NuvraEngine::Object::Destroy(exit->get_gameObject());
    // The drain would otherwise go on reading the curves and the phase of an exit that has been
    // destroyed.
    drain.Watch(nullptr);
    // The teleport's 1.5 s, then the finish's 0.5 s fade.
    arena.StepFrames(150);
    // The object counts as gone for the engine while its phase can still be read, and phase 6
    // shows that the finish ran without it. Level 2 is not the last level, so the finish opens a
    // panel, the newest one in the fake's list.
    Trace("exit gone %d: phase %d, level-end panel %s", !NuvraEngine::Object::op_Implicit(exit), exit->get_Phase(),
          scene.m_Fakes.m_Ui.m_Panels.empty() ? "none" : scene.m_Fakes.m_Ui.m_Panels.back().c_str());
}

TEST_F(LevelExitArenaTest, InLaunchModeTwoThePlayerTeleportsOutAndTheFlowControllerFinishes)
{
    const ArenaRun run = RunExit(&TeleportOut);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        // The home room allows pausing as it becomes active.
        "1 ui pause allowed",
        "1 phase 0",
        "2 ui indicator 13 on Level Exit",
        "2 audio sound PortalLoop",
        "2 audio stop music",
        "2 phase 1",
        "7 phase 2",
        "9 run release hold Home Room 0 0",
        "32 audio sound PortalPulse",
        "38 ui indicator 13 off Level Exit",
        "38 audio stop PortalLoop",
        "38 audio sound ChargeComplete",
        "38 audio global 0.00",
        "38 audio refresh music",
        "38 audio sound teleportOut",
        "38 run prepare next floor",
        "38 progression orbiters 0",
        "38 progression room upgrades reset",
        "38 progression sequence upgrades prepared",
        "38 phase 5",
        "40 teleporting: phase 5, approach flying 0",
        "190 exit gone 1: phase 6, level-end panel FloorReward",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void MissingCurve(GameArena& arena)
{
    ExitScene scene(2, false);
    ExitParts& parts = scene.m_Parts;
    CallDrain& drain = scene.m_Drain;
    // Cleared before the first frame, so neither the exit nor the drain has seen the curve. The
    // drain treats the empty slot as a curve that does not fly.
    parts.m_Exit->ConversationCamera = nullptr;
    drain.Step(arena, 1);
    ChargeToApproach(arena, parts, drain);
    // Runs to frame 160, well past the conversation's start at frame 68 and the end of the walk.
    drain.Step(arena, 120);
    Trace("stand point shown %d, player at z %.2f, line playing %d", parts.m_Exit->StandPoint->get_activeSelf(),
          parts.m_Player->get_BodyTransform()->get_position().z, parts.m_Exit->LinePlaying);
}

TEST_F(LevelExitArenaTest, ACoroutineMeetingAMissingCurveEndsAndTheOthersGoOn)
{
    const ArenaRun run = RunExit(&MissingCurve);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The conversation camera's step ends at its missing curve; the stand
    // point, the panel and the walk still come.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{"67 exception NullReferenceException"});
    // Frame 68 holds just the first part of the camera change: the old sequence ends, the approach
    // curve stops and phase 4 is set. The new camera sequence and the conversation panel are
    // absent, and no line is playing at the end.
    const std::vector<std::string> expected = {
        // The home room allows pausing as it becomes active.
        "1 ui pause allowed",
        "1 phase 0",
        "2 ui indicator 13 on Level Exit",
        "2 audio sound PortalLoop",
        "2 audio stop music",
        "2 phase 1",
        "7 phase 2",
        "9 run release hold Home Room 0 0",
        "32 audio sound PortalPulse",
        "38 ui indicator 13 off Level Exit",
        "38 ui camera sequence 1",
        "38 ui camera sequence seen 1",
        "38 audio stop PortalLoop",
        "38 audio sound ChargeComplete",
        "38 audio global 0.00",
        "38 audio refresh music",
        "38 run prepare next floor",
        "38 progression orbiters 0",
        "38 progression room upgrades reset",
        "38 progression sequence upgrades prepared",
        "38 curve Approach Curve flies",
        "38 phase 3",
        "44 ui fade to 0.50 over 0.20 ease 6",
        "56 ui create LevelExitPanel",
        "68 ui camera sequence 0",
        "68 curve Approach Curve stops",
        "68 phase 4",
        "160 stand point shown 1, player at z 3.00, line playing 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void LinePicks(GameArena& arena)
{
    ExitScene scene(0, false);
    FakeServices& fakes = scene.m_Fakes;
    ConversationDatabase* database =
        MakeDatabase({MakeLine("Intro", 2.0f, false), MakeLine("First", 3.0f, true), MakeLine("Again", 4.0f, false)},
                     {MakeLine("Third", 1.0f, false)});
    arena.StepFrames(1);
    struct Case
    {
        int32_t m_Character;
        int32_t m_Level;
        bool m_FirstTime;
    };
    // These cases have just one possible answer. Levels 0 and -3 are raised to level 1, while
    // level 4 is not lowered to level 3 and gets the default line. So do the empty level 2 and the
    // unknown characters. On level 3 no line is marked, so a first visit gets the ordinary one.
    const Case cases[] = {{0, 1, true}, {0, 0, true}, {0, -3, true}, {0, 3, true}, {0, 2, false},
                          {0, 4, false}, {1, 1, true}, {-1, 1, false}};
    for (const Case& c : cases)
    {
        ConversationLine* line = database->PickLine(c.m_Character, c.m_Level, c.m_FirstTime);
        // The line is used without a test for null, since PickLine answers with the default line
        // where it finds none.
        Trace("character %d level %d first %d: %s %.2f sound %d", c.m_Character, c.m_Level, c.m_FirstTime,
              Utf8(line->Text).c_str(), line->Duration, line->Sound != nullptr);
    }
    std::string picks;
    // With even odds, the chance that 40 picks miss one of the three lines is about 3 * (2/3)^40,
    // less than one in a million, so the check does not depend on a fixed random seed.
    for (int pick = 0; pick < 40; ++pick)
        picks += Utf8(database->PickLine(0, 1, false)->Text)[0];
    // The default line begins with "C", so it would be noticed here too.
    const bool onlyOwn = picks.find_first_not_of("IFA") == std::string::npos;
    Trace("random picks from the level's three: only its own %d, all three %d", onlyOwn,
          picks.find('I') != std::string::npos && picks.find('F') != std::string::npos &&
              picks.find('A') != std::string::npos);
    // The run's pick: a first visit while the visit statistic is at most 0.
    GameFlowController::set_CurrentLevel(1);
    fakes.m_Progression.m_StatValue = 0;
    Trace("current run, never visited: %s", Utf8(database->PickForCurrentRun()->Text).c_str());
    // From 1 on the visit no longer counts as the first, so the pick is random again.
    fakes.m_Progression.m_StatValue = 1;
    std::string visited;
    // With even odds, 20 picks in a row give "First" about once in 3.5 billion runs, so one other
    // letter is enough to show the random pick.
    for (int pick = 0; pick < 20; ++pick)
        visited += Utf8(database->PickForCurrentRun()->Text)[0];
    Trace("current run, visited: more than the first-visit line %d", visited.find_first_not_of('F') != std::string::npos);
}

TEST_F(LevelExitArenaTest, PickLineGivesTheFirstVisitLineARandomLineOrTheDefaultLine)
{
    const ArenaRun run = RunExit(&LinePicks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "1 character 0 level 1 first 1: First 3.00 sound 0",
        "1 character 0 level 0 first 1: First 3.00 sound 0",
        "1 character 0 level -3 first 1: First 3.00 sound 0",
        "1 character 0 level 3 first 1: Third 1.00 sound 0",
        "1 character 0 level 2 first 0: Conversation_Default 5.75 sound 0",
        "1 character 0 level 4 first 0: Conversation_Default 5.75 sound 0",
        "1 character 1 level 1 first 1: Conversation_Default 5.75 sound 0",
        "1 character -1 level 1 first 0: Conversation_Default 5.75 sound 0",
        "1 random picks from the level's three: only its own 1, all three 1",
        "1 current run, never visited: First",
        "1 current run, visited: more than the first-visit line 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
