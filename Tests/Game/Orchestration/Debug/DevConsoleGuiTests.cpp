// The console's immediate-mode GUI through the real GUI passes: the room
// label in the 1024 x 768 canvas, the name panel opened by F11 and closed by
// Return in its own GUI events, and the resource panel's buttons with good,
// unknown and malformed typed values.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Remap/RemapArena.h"

#include "Game/Run/Room.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

DevConsole* MakeConsole()
{
    MakeCore({});
    DevConsole* console = DevConsole::get_Instance();
    console->CheatsEnabled = true;
    return console;
}

void RoomLabel(GameArena& arena)
{
    FakeServices fakes;
    RemapArena gui(arena);
    DevConsole* console = MakeConsole();
    Room* room = NuvraEngine::GameObject::New(NewString("Room A"))->AddComponent<Room>();
    gui.Frame();
    EntityRegistry::get_Instance()->CurrentRoom = room;
    gui.Frame();
    Trace("hidden: '%s'", gui.Describe().c_str());
    console->ShowRoomInfo = true;
    gui.Frame();
    const DrawnControl* label = gui.Find("Room: Room A.1 / Room A.0");
    // The label's corner in canvas units, back from the screen's scale.
    Trace("shown: '%s' at %g %g", gui.Describe().c_str(),
          label != nullptr ? label->m_X * 1024.0f / static_cast<float>(NuvraEngine::Screen::get_width()) : -1.0,
          label != nullptr ? label->m_Y * 768.0f / static_cast<float>(NuvraEngine::Screen::get_height()) : -1.0);
    EntityRegistry::get_Instance()->CurrentRoom = nullptr;
    gui.Frame();
    Trace("no room: '%s'", gui.Describe().c_str());
}

TEST_F(CoreArenaTest, TheRoomLabelShowsBothIdentifiersOnlyWhileAskedAndARoomExists)
{
    const ArenaRun run = Run(&RoomLabel);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "2 hidden: ''",
        "3 shown: 'Room: Room A.1 / Room A.0' at 25 740",
        "4 no room: ''",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A key typed into the GUI: its event reaches the next frame's passes.
void TypeKey(uint16_t keyCode, char16_t character)
{
    Nuvra::InputEvent event(0);
    event.SetType(static_cast<int32_t>(NuvraEngine::EventType::KeyDown));
    event.m_KeyCode = keyCode;
    event.m_Character = static_cast<uint16_t>(character);
    Nuvra::GetGUIEventManager()->QueueEvent(event);
}

void NamePanel(GameArena& arena)
{
    FakeServices fakes;
    RemapArena gui(arena);
    DevConsole* console = MakeConsole();
    gui.Frame();
    // F11 acts on its release.
    gui.Key("f11", true);
    gui.Frame();
    Trace("f11 down: open %d", console->SpawnPanelOpen);
    gui.Key("f11", false);
    gui.Frame();
    Trace("f11 up: open %d focus request %d", console->SpawnPanelOpen, console->FocusSpawnField);
    // The field shows and keeps the name between passes.
    console->SpawnName = NewString("12v2");
    gui.Frame();
    gui.Frame();
    Trace("name: '%s' open %d", Utf8(console->SpawnName).c_str(), console->SpawnPanelOpen);
    // Return in the panel's own GUI events closes it and keeps the name.
    TypeKey(13, u'\n');
    gui.Frame();
    Trace("return: open %d name '%s'", console->SpawnPanelOpen, Utf8(console->SpawnName).c_str());
    // Escape closes it too.
    console->SpawnPanelOpen = true;
    gui.Frame();
    TypeKey(27, 0);
    gui.Frame();
    Trace("escape: open %d", console->SpawnPanelOpen);
}

TEST_F(CoreArenaTest, TheNamePanelOpensOnF11ReleaseAndReturnOrEscapeInItsGuiEventsCloseIt)
{
    const ArenaRun run = Run(&NamePanel);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "2 f11 down: open 0",
        "3 f11 up: open 1 focus request 0",
        "5 name: '12v2' open 1",
        "6 return: open 0 name '12v2'",
        "8 escape: open 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ResourcePanel(GameArena& arena)
{
    FakeServices fakes;
    RemapArena gui(arena);
    DevConsole* console = MakeConsole();
    console->ResourcePanelOpen = true;
    gui.Frame();
    struct Case
    {
        const char* m_Name;
        const char* m_Amount;
        const char* m_Button;
    };
    const Case cases[] = {
        {"keys", "3", "Add"},      {"money", "4", "Subtract"}, {"health", "3x", "Add"},
        {"gold", "5", "Add"},      {"power", "", "Subtract"},  {"meta", "-7", "Subtract"},
    };
    for (const Case& change : cases)
    {
        console->ResourceName = NewString(change.m_Name);
        console->ResourceAmount = NewString(change.m_Amount);
        gui.Frame();
        gui.Click(change.m_Button);
        gui.Frame();
        std::string resources;
        for (const auto& [kind, amount] : fakes.m_Run.m_Resources)
            resources += " " + std::to_string(kind) + "=" + std::to_string(amount);
        Trace("%s %s '%s':%s", change.m_Button, change.m_Name, change.m_Amount, resources.c_str());
    }
    // The room-bonus button copies the toggle without changing it.
    console->PanelToggle = true;
    gui.Frame();
    gui.Click("Block");
    gui.Frame();
    Trace("block: room bonus blocked %d toggle %d", console->BlockRoomBonus, console->PanelToggle);
}

TEST_F(CoreArenaTest, TheResourcePanelChangesANamedResourceAndIgnoresUnknownNamesAndMalformedAmounts)
{
    const ArenaRun run = Run(&ResourcePanel);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 Add keys '3': 0=3",
        "5 Subtract money '4': 0=3 3=-4",
        "7 Add health '3x': 0=3 3=-4",
        "9 Add gold '5': 0=3 3=-4",
        "11 Subtract power '': 0=3 3=-4",
        "13 Subtract meta '-7': 0=3 3=-4 4=7",
        "15 block: room bonus blocked 1 toggle 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The two malformed amounts raise the format error in their GUI pass.
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    for (const std::string& line : log)
        EXPECT_NE(line.find("FormatException"), std::string::npos) << line;
}
} // namespace
} // namespace Game::Testing
