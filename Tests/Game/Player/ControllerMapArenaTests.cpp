// Player 0's stored joystick maps in the running arena, on the game's own
// kit data: what a restore clears, loads and tops up with the first maps,
// a stored count that lies, a second joystick, a restore that waits for a
// joystick; the input kit's user-data store over the preferences; and the
// prompt that has look-alike pads pressed to tell them apart.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/Input/Devices/JoystickAssignmentPrompt.h"
#include "Game/Player/Input/Maps/InputDataStore.h"
#include "Game/Player/InputController.h"

#include "Kits/Joyline/JoylineDeviceSource.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/JoylineManager.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitMaps.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Platform/Time.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::PlayerPrefs;
using Nuvra::Vorpex::NewString;

constexpr int32_t kJoystick = 2;

Nuvra::Joyline::ScriptedDeviceSource* s_Pads = nullptr;

System::String* S(const std::string& text)
{
    return NewString(text.c_str());
}

// The input kit on the game's own data with scripted joysticks.
void StartGameKit()
{
    s_Pads = StartGameKitWithScriptedPads();
}

InputController* MakeInput()
{
    return GameObject::New(S("Input"))->AddComponent<InputController>();
}

Joyline::KitPlayer* Player0()
{
    return Joyline::JoylineKit::GetPlayer(0);
}

int32_t Pad0()
{
    System::ArrayOf<Joyline::JoystickController*>* pads = Player0()->get_controllers()->get_joysticks();
    return pads != nullptr && pads->GetLength() > 0 ? (*pads)[0]->get_id() : -1;
}

int32_t JoystickMapCount()
{
    int32_t count = 0;
    System::ArrayOf<Joyline::ControllerMap*>* maps = Player0()->get_maps()->get_maps();
    for (int32_t index = 0; maps != nullptr && index < maps->GetLength(); ++index)
        count += (*maps)[index]->get_controllerType() == kJoystick ? 1 : 0;
    return count;
}

bool PadBinds(const char* action)
{
    return Player0()->get_maps()->GetFirstElementMapWithAction(kJoystick, Pad0(), S(action), false) != nullptr;
}

// The pad's first map as text: the kit's own default joystick map.
std::string DefaultPadText()
{
    return Utf8(Player0()->get_maps()->GetFirstMapInCategory(kJoystick, Pad0(), 0)->ToText());
}

// The text without the lines binding the action id.
std::string Without(const std::string& text, int32_t actionId)
{
    std::istringstream lines(text);
    std::string line;
    std::string kept;
    const std::string prefix = "bind " + std::to_string(actionId) + " ";
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) != 0)
            kept += line + "\n";
    return kept;
}

void Store(int32_t count, const std::vector<std::string>& texts)
{
    PlayerPrefs::DeleteAll();
    if (count != 0)
        PlayerPrefs::SetInt(S("ControllerMapCount"), count);
    for (size_t index = 0; index < texts.size(); ++index)
        PlayerPrefs::SetString(S("ControllerMap" + std::to_string(index)), S(texts[index]));
}

void TraceMaps(const char* name, InputController* input)
{
    // "restored": the pad binds the map action, which only the stored
    // texts do; "aim": the pad binds the aim button, which no other
    // controller of the game's data binds.
    Trace("%s: pad maps %d, restored %d, aim %d, loaded %d", name, JoystickMapCount(), PadBinds("Map") ? 1 : 0,
          PadBinds("Aim") ? 1 : 0, input->savedMapsLoaded ? 1 : 0);
}

void Restores(GameArena& arena)
{
    // No fakes: the maps go through the save store's own direct path.
    StartGameKit();
    s_Pads->Connect("Pad", 6, 10);
    arena.StepFrames(1);
    MakeInput();
    // The stored texts: the first map with the map action on button 3
    // (action 13 on element 3), and the same without the aim button
    // (action 4).
    const std::string marked = DefaultPadText() + "bind 13 1 3 0 0 0 1\n";
    const std::string noAim = Without(marked, 4);
    struct Case
    {
        const char* name;
        int32_t count;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"nothing stored", 0, {}},
        {"a whole set", 1, {marked}},
        {"aim left unbound", 1, {noAim}},
        {"empty texts around one", 3, {"", marked, ""}},
        {"a count without texts", 2, {}},
        // The count comes from a file: a huge or negative one walks only
        // the texts present.
        {"a count far beyond the texts", 2147483647, {marked}},
        {"a negative count", -5, {marked, marked}},
    };
    for (const Case& entry : cases)
    {
        Store(entry.count, entry.texts);
        StartGameKit();
        s_Pads->Connect("Pad", 6, 10);
        arena.StepFrames(1);
        InputController* input = MakeInput();
        input->LoadControllerMaps();
        TraceMaps(entry.name, input);
    }

    // A whole set restored once; a second joystick takes player 0 and the
    // restored maps go with it; a later load changes nothing.
    Store(1, {marked});
    StartGameKit();
    s_Pads->Connect("Pad", 6, 10);
    arena.StepFrames(1);
    InputController* input = MakeInput();
    input->LoadControllerMaps();
    const int32_t first = Pad0();
    s_Pads->Connect("Second Pad", 6, 10);
    arena.StepFrames(1);
    Trace("second pad: player 0 moved %d", Pad0() != first ? 1 : 0);
    TraceMaps("second pad", input);
    PlayerPrefs::DeleteAll();
    input->LoadControllerMaps();
    TraceMaps("loaded again", input);
}

TEST_F(CoreArenaTest, StoredPadMapsAreRestoredOnceAndTheFirstMapsComeBackOverAnUnboundAction)
{
    const ArenaRun run = Run(&Restores);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "2 nothing stored: pad maps 1, restored 0, aim 1, loaded 0",
        "3 a whole set: pad maps 1, restored 1, aim 1, loaded 1",
        "4 aim left unbound: pad maps 2, restored 1, aim 1, loaded 1",
        "5 empty texts around one: pad maps 1, restored 1, aim 1, loaded 1",
        "6 a count without texts: pad maps 1, restored 0, aim 1, loaded 1",
        "7 a count far beyond the texts: pad maps 1, restored 1, aim 1, loaded 1",
        "8 a negative count: pad maps 2, restored 1, aim 1, loaded 1",
        "10 second pad: player 0 moved 1",
        "10 second pad: pad maps 1, restored 1, aim 1, loaded 1",
        "10 loaded again: pad maps 1, restored 1, aim 1, loaded 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void WaitsForAPad(GameArena& arena)
{
    StartGameKit();
    arena.StepFrames(1);
    InputController* input = MakeInput();
    // Only the pad maps are stored: the keyboard's and the mouse's are
    // the kit's business.
    s_Pads->Connect("Pad", 6, 10);
    arena.StepFrames(1);
    InputController::SaveControllerMaps();
    Trace("saved %d texts, first is a pad map %d", PlayerPrefs::GetInt(S("ControllerMapCount")),
          Utf8(PlayerPrefs::GetString(S("ControllerMap0"))).rfind("map 2 ", 0) == 0 ? 1 : 0);
    const std::string marked = DefaultPadText() + "bind 13 1 3 0 0 0 1\n";
    Store(1, {marked});
    StartGameKit();
    arena.StepFrames(1);
    input = MakeInput();
    input->LoadControllerMaps();
    Trace("no pad: loaded %d", input->savedMapsLoaded ? 1 : 0);
    s_Pads->Connect("Pad", 6, 10);
    arena.StepFrames(1);
    TraceMaps("pad connected", input);
}

TEST_F(CoreArenaTest, SavingStoresOnlyPadMapsAndARestoreWithoutAPadWaitsForTheNextConnection)
{
    const ArenaRun run = Run(&WaitsForAPad);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "2 saved 1 texts, first is a pad map 1",
        "3 no pad: loaded 0",
        "4 pad connected: pad maps 1, restored 1, aim 1, loaded 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

int s_Flushes = 0;
void CountFlush()
{
    ++s_Flushes;
}

Joyline::JoystickController* Pad(int32_t id)
{
    return Joyline::JoylineKit::get_controllers()->GetJoystick(id);
}

float DeadZone(int32_t padId)
{
    Joyline::JoystickController* pad = Pad(padId);
    return pad->get_calibrationMap()->GetAxis(pad->GetCalibrationIndex(0))->get_deadZone();
}

bool Binds(int32_t padId, const char* action)
{
    return Player0()->get_maps()->GetFirstElementMapWithAction(kJoystick, padId, S(action), false) != nullptr;
}

int32_t NewestPad()
{
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    return manager->GetJoystickAt(manager->get_joystickCount() - 1)->get_id();
}

void StoredData(GameArena& arena)
{
    PlayerPrefs::DeleteAll();
    StartGameKit();
    Nuvra::RegisterInternalCall("NuvraEngine.PlayerPrefs::Save", &CountFlush);
    InputDataStore* store = GameObject::New(S("Input Data"))->AddComponent<InputDataStore>();
    // Two pads of one name whose hardware differs, both on player 0.
    const uint64_t keyA = s_Pads->Connect("Pad", 6, 10, "model-1");
    const uint64_t keyB = s_Pads->Connect("Pad", 6, 10, "model-2");
    arena.StepFrames(1);
    const int32_t a = Pad0();
    const int32_t b = NewestPad();
    Player0()->get_controllers()->AddController(kJoystick, b, false);
    Trace("guids differ %d", Utf8(Pad(a)->get_hardwareTypeGuid()) != Utf8(Pad(b)->get_hardwareTypeGuid()) ? 1 : 0);
    // Pad A loses its dash and gets a wider dead zone.
    Joyline::ControllerMap* mapA = Player0()->get_maps()->GetFirstMapInCategory(kJoystick, a, 0);
    mapA->DeleteElementMap(Player0()->get_maps()->GetFirstElementMapWithAction(kJoystick, a, S("Dash"), false)->get_id());
    Pad(a)->get_calibrationMap()->GetAxis(Pad(a)->GetCalibrationIndex(0))->set_deadZone(0.3f);
    const std::string keyOfA = store->MapKey(Player0(), S("joystick"), 0, 0, Pad(a)->get_hardwareIdentifierText(),
                                             Pad(a)->get_hardwareTypeGuid());

    // Per-item saves write but leave the flush to Save.
    store->SaveControllerData(0, kJoystick, a);
    Trace("controller saved: key %d, flushes %d", PlayerPrefs::HasKey(S(keyOfA)) ? 1 : 0, s_Flushes);
    store->SavePlayerData(0);
    store->SaveInputBehavior(0, 0);
    store->SaveControllerData(kJoystick, a);
    Trace("player, behaviour, calibration saved: flushes %d", s_Flushes);
    store->Save();
    Trace("all saved: flushes %d", s_Flushes);

    // Both pads go and come back with new kit ids.
    s_Pads->Disconnect(keyA);
    s_Pads->Disconnect(keyB);
    arena.StepFrames(1);
    s_Pads->Connect("Pad", 6, 10, "model-2");
    arena.StepFrames(1);
    const int32_t b2 = Pad0();
    s_Pads->Connect("Pad", 6, 10, "model-1");
    arena.StepFrames(1);
    const int32_t a2 = NewestPad();
    Trace("back: new ids %d, dead zone A %.2f B %.2f", a2 != a && b2 != b ? 1 : 0, DeadZone(a2), DeadZone(b2));
    Player0()->get_controllers()->AddController(kJoystick, a2, false);
    store->LoadControllerData(0, kJoystick, a2);
    Trace("back: dash A %d B %d", Binds(a2, "Dash") ? 1 : 0, Binds(b2, "Dash") ? 1 : 0);

    // Disabled: every public operation says so and touches nothing; the
    // kit's own calls stay quiet.
    PlayerPrefs::DeleteAll();
    store->isEnabled = false;
    store->Save();
    store->SavePlayerData(0);
    s_Pads->Connect("Late Pad", 6, 10);
    arena.StepFrames(1);
    Trace("disabled: key %d, flushes %d", PlayerPrefs::HasKey(S(keyOfA)) ? 1 : 0, s_Flushes);
}

TEST_F(CoreArenaTest, StoredInputDataFollowsThePadsHardwareAndOnlySaveFlushes)
{
    const ArenaRun run = Run(&StoredData);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 guids differ 1",
        "1 controller saved: key 1, flushes 0",
        "1 player, behaviour, calibration saved: flushes 0",
        "1 all saved: flushes 1",
        "4 back: new ids 1, dead zone A 0.30 B 0.00",
        "4 back: dash A 0 B 1",
        "5 disabled: key 0, flushes 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("disabled"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("disabled"), std::string::npos) << log[1];
}

void Prompt(GameArena& arena)
{
    StartGameKit();
    // Two pads of one model: the kit cannot tell them apart unpressed.
    const uint64_t first = s_Pads->Connect("Pad", 6, 10);
    s_Pads->Connect("Pad", 6, 10);
    arena.StepFrames(1);
    JoystickAssignmentPrompt* prompt = GameObject::New(S("Prompt"))->AddComponent<JoystickAssignmentPrompt>();
    const auto check = [&](const char* when) {
        // The frame's evaluation, as the kit's manager runs it each frame.
        Joyline::JoylineKit::EnsureEvaluated();
        prompt->CheckQueue(NuvraEngine::Time::get_unscaledTime());
        Trace("%s: queued %d", when, prompt->GetQueuedCount());
    };
    check("at once");
    // A press within the first second is not taken; from the second on it
    // identifies the first pad and the next one comes up.
    s_Pads->SetButton(first, 0, true);
    arena.StepFrames(30);
    check("pressed at half a second");
    arena.StepFrames(31);
    check("pressed after a second");
    s_Pads->SetButton(first, 0, false);
    // Resting sticks are no press, however long they rest.
    arena.StepFrames(120);
    check("second pad at rest");
    prompt->SkipFirst();
    check("skipped");
    // A third pad of the model brings the prompt back for the unidentified.
    s_Pads->Connect("Pad", 6, 10);
    arena.StepFrames(1);
    check("third pad");
}

TEST_F(CoreArenaTest, TheAssignmentPromptQueuesLookAlikePadsAndTakesOnlyARealPressAfterASecond)
{
    const ArenaRun run = Run(&Prompt);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 at once: queued 2",
        "31 pressed at half a second: queued 2",
        "62 pressed after a second: queued 1",
        "182 second pad at rest: queued 1",
        "182 skipped: queued 0",
        "183 third pad: queued 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
