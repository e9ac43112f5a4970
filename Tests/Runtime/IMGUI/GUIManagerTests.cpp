// The OnGUI pass over script components: depth order with the windows'
// turn, events used by behaviours with and without layout, keyboard control
// and Tab navigation across events, the display masks, exceptions thrown by
// OnGUI, and behaviours destroyed or disabled while the pass runs.

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIScriptingClasses.h"
#include "Runtime/IMGUI/IMGUIModuleObject.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "ScriptingAPI/GUI/SendMouseEvents.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::IMGUITests
{
namespace
{
ProbeAction SetDepth(int32_t depth)
{
    return [depth](GUIState& state, GUIProbe&) { state.m_Depth = depth; };
}

ProbeAction UseEventsOfType(int32_t type)
{
    return [type](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() == type)
            state.UseEvent();
    };
}

void RecordOnRepaint(const std::function<std::string(GUIState&)>& what)
{
    SetProbeAction(1, [what](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() == kGUIEventRepaint)
            ScriptingTests::Record(what(state));
    });
}

TEST_F(GUIPassTest, InputGoesFrontToBackAndRepaintBackToFrontWithTheWindowsBetween)
{
    AddProbe(5);
    AddProbe(9);
    SetProbeAction(5, SetDepth(5));
    SetProbeAction(9, SetDepth(-1));
    Queue(kGUIEventMouseDown);
    GUIManager::ProcessInputEvents();
    EXPECT_EQ(Take(), (Calls{"windows:8", "5:8", "9:8", "end-windows:8", // layout, in list order
                             "9:0", "windows:0", "5:0", "end-windows:0"}));
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(Take(), (Calls{"windows:8", "5:8", "9:8", "end-windows:8", //
                             "windows:7", "5:7", "end-windows:7", "9:7"}));
}

TEST_F(GUIPassTest, WithNoParticipantAboveDepthZeroTheWindowsGoNextToTheBackmost)
{
    AddProbe(5);
    AddProbe(9);
    SetProbeAction(5, SetDepth(0));
    SetProbeAction(9, SetDepth(-2));
    Queue(kGUIEventKeyDown);
    GUIManager::ProcessInputEvents();
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(Take(), (Calls{"windows:8", "5:8", "9:8", "end-windows:8", //
                             "9:4", "windows:4", "5:4", "end-windows:4", //
                             "windows:8", "5:8", "9:8", "end-windows:8", //
                             "windows:7", "5:7", "end-windows:7", "9:7"}));
}

TEST_F(GUIPassTest, EqualDepthsKeepTheirListOrder)
{
    for (int32_t tag : {3, 1, 2})
    {
        AddProbe(tag);
        SetProbeAction(tag, SetDepth(tag == 2 ? 0 : 4));
    }
    Queue(kGUIEventKeyUp);
    GUIManager::ProcessInputEvents();
    EXPECT_EQ(Take(), (Calls{"windows:8", "3:8", "1:8", "2:8", "end-windows:8", //
                             "2:5", "windows:5", "3:5", "end-windows:5", "1:5"}));
}

TEST_F(GUIPassTest, TheWindowsAreDrawnOnceWhereTheDepthsCrossFromOneToZero)
{
    for (int32_t tag : {5, 6, 7})
    {
        AddProbe(tag);
        SetProbeAction(tag, SetDepth(5 - (tag - 5) * 5)); // 5, 0, -5
    }
    GUIManager::RepaintDisplay(0);
    const Calls calls = Take();
    const Calls repaint(calls.begin() + 5, calls.end());
    EXPECT_EQ(repaint, (Calls{"windows:7", "5:7", "end-windows:7", "6:7", "7:7"}));
}

TEST_F(GUIPassTest, AWindowThatUsesTheEventStillLetsItsParticipantSeeItAsUsed)
{
    AddProbe(5);
    AddProbe(9);
    SetProbeAction(5, SetDepth(5));
    SetProbeAction(9, SetDepth(6));
    m_Windows.m_UseMouseDown = true;
    Queue(kGUIEventMouseDown);
    GUIManager::ProcessInputEvents();
    const Calls calls = Take();
    const Calls delivery(calls.begin() + 4, calls.end());
    EXPECT_EQ(delivery, (Calls{"windows:0", "5:12", "end-windows:12"}));
    EXPECT_EQ(GetGUIEventManager()->GetCount(), 0); // used events leave the queue
    // A used mouse-down is the GUI's: scripts' mouse events hear of it.
    EXPECT_TRUE(GUIManager::Get()->GetMouseUsed());
    EXPECT_TRUE(NuvraEngine::SendMouseEvents::s_GuiTookMouse);
    // A repaint starts afresh.
    GUIManager::RepaintDisplay(0);
    EXPECT_FALSE(GUIManager::Get()->GetMouseUsed());
}

TEST_F(GUIPassTest, ABehaviourWithoutLayoutThatUsesAnEventHidesItFromTheRest)
{
    AddProbe(1, false);
    AddProbe(2, false);
    AddProbe(3);
    SetProbeAction(1, UseEventsOfType(kGUIEventMouseDown));
    Queue(kGUIEventMouseDown);
    Queue(kGUIEventMouseUp);
    GUIManager::ProcessInputEvents();
    EXPECT_EQ(Take(), (Calls{"1:0", "windows:8", "3:8", "end-windows:8", // the layout pass still runs
                             "1:1", "2:1", "windows:8", "3:8", "end-windows:8", "windows:1", "3:1",
                             "end-windows:1"}));
    // The used mouse-down left the queue, the mouse-up stays for later readers.
    ASSERT_EQ(GetGUIEventManager()->GetCount(), 1);
    EXPECT_EQ(GetGUIEventManager()->GetEvent(0)->GetType(), kGUIEventMouseUp);
    // Used before delivery began, the mouse-down does not count as the
    // delivery's use of the mouse.
    EXPECT_FALSE(GUIManager::Get()->GetMouseUsed());
}

TEST_F(GUIPassTest, OnGUIRunsTwicePerEventWithLayoutAndOnceWithout)
{
    AddProbe(1);
    AddProbe(2, false);
    ManagedCalls().clear();
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(Take(), (Calls{"2:7", "windows:8", "1:8", "end-windows:8", "windows:7", "1:7", "end-windows:7"}));
    // Each call is framed by the managed GUI's begin and end: the end
    // reselects the behaviour's layout, only the layout behaviour begins
    // layout, and only its layout event runs the layout pass.
    EXPECT_EQ(ManagedCalls(), (Calls{"select", "select", "begin", "layout", "select", "select", "begin", "select"}));
    // The display's event is the managed master event's record.
    NuvraEngine::Event* master = NuvraEngine::Event::get_current();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(GetCurrentGUIState().m_Event, master->m_NativeEvent);
}

TEST_F(GUIPassTest, MouseMovesNeverReachOnGUIAndTheRepaintCarriesTheLatestMouse)
{
    AddProbe(1);
    RecordOnRepaint([](GUIState& state) {
        return "mouse " + std::to_string(static_cast<int>(state.m_Event->m_MousePosition.x)) + "," +
               std::to_string(static_cast<int>(state.m_Event->m_MousePosition.y));
    });
    Queue(kGUIEventKeyDown, 0, Vector2f(1.0f, 2.0f));
    Queue(kGUIEventMouseMove, 0, Vector2f(7.0f, 8.0f));
    Queue(kGUIEventKeyDown, 1, Vector2f(30.0f, 40.0f));
    GUIManager::ProcessInputEvents();
    EXPECT_EQ(Take(), (Calls{"windows:8", "1:8", "end-windows:8", "windows:4", "1:4", "end-windows:4"}));
    GUIManager::RepaintDisplay(0);
    const Calls calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "mouse 7,8"), calls.end());
    EXPECT_EQ(GetGUIEventManager()->GetCount(), 3); // nothing was used
}

TEST_F(GUIPassTest, AnUnusedMouseDownClearsKeyboardControl)
{
    AddProbe(1);
    SetProbeAction(1, [](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() == kGUIEventKeyUp)
            state.m_KeyboardControl = 42;
        if (state.m_Event->GetType() == kGUIEventRepaint)
            ScriptingTests::Record("keyboard " + std::to_string(state.m_KeyboardControl));
    });
    Queue(kGUIEventKeyUp);
    GUIManager::ProcessInputEvents();
    GUIManager::RepaintDisplay(0);
    GetGUIEventManager()->Clear();
    Queue(kGUIEventMouseUp);
    GUIManager::ProcessInputEvents();
    GUIManager::RepaintDisplay(0);
    GetGUIEventManager()->Clear();
    Queue(kGUIEventMouseDown);
    GUIManager::ProcessInputEvents();
    GUIManager::RepaintDisplay(0);
    Calls kept;
    for (const std::string& call : Take())
        if (call.rfind("keyboard", 0) == 0)
            kept.push_back(call);
    // Kept between events of the display; only the mouse-down clears it.
    EXPECT_EQ(kept, (Calls{"keyboard 42", "keyboard 42", "keyboard 0"}));
}

TEST_F(GUIPassTest, TabAndCharacter25MoveKeyboardControlInTheShiftDirection)
{
    AddProbe(1);
    // Three keyboard-focusable controls; their IDs are recorded on repaint.
    std::vector<int32_t> ids;
    SetProbeAction(1, [&ids](GUIState& state, GUIProbe&) {
        ids.clear();
        for (int i = 0; i < 3; ++i)
            ids.push_back(state.GetControlID(5, kFocusKeyboard));
        if (state.m_Event->GetType() == kGUIEventRepaint)
            ScriptingTests::Record("keyboard " + std::to_string(state.m_KeyboardControl));
    });
    GUIManager::RepaintDisplay(0);
    const std::vector<int32_t> controls = ids;
    ASSERT_EQ(controls.size(), 3u);

    struct Step
    {
        uint16_t m_Character;
        uint32_t m_Modifiers;
        int32_t m_Expected; // index into controls
    };
    const Step steps[] = {
        {kCharacterBackTab, 0, 0},                    // forward from nothing: the first
        {kCharacterTab, 0, 1},                        // forward
        {kCharacterBackTab, kEventModifierShift, 0},  // Shift alone sets the direction
        {kCharacterTab, kEventModifierShift, 2},      // back from the first wraps to the last
        {kCharacterTab, kEventModifierShift | 2u, 1}, // other modifier bits do not matter
    };
    for (const Step& step : steps)
    {
        Take();
        Queue(kGUIEventKeyDown, 0, Vector2f(), step.m_Character, step.m_Modifiers);
        GUIManager::ProcessInputEvents();
        GetGUIEventManager()->Clear();
        GUIManager::RepaintDisplay(0);
        const Calls calls = Take();
        EXPECT_EQ(calls.back(), "end-windows:7");
        EXPECT_NE(std::find(calls.begin(), calls.end(), "keyboard " + std::to_string(controls[step.m_Expected])),
                  calls.end())
            << step.m_Character << " " << step.m_Modifiers;
    }
}

TEST_F(GUIPassTest, TabInAFocusedWindowStaysAmongItsControls)
{
    AddProbe(1);
    ControlIDList window;
    window.m_First = 900;
    window.m_Last = 901;
    m_Windows.m_FocusedList = &window;
    RecordOnRepaint([](GUIState& state) { return "keyboard " + std::to_string(state.m_KeyboardControl); });
    Queue(kGUIEventKeyDown, 0, Vector2f(), kCharacterTab);
    GUIManager::ProcessInputEvents();
    GUIManager::RepaintDisplay(0);
    const Calls calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "keyboard 900"), calls.end());
}

TEST_F(GUIPassTest, ABehaviourWithoutADisplayMaskRunsOnTheFirstDisplayOnly)
{
    // The managed GUI finds no display mask on OnGUI: the first display only.
    AddProbe(1);
    GUIManager::RepaintDisplay(1);
    EXPECT_EQ(Take(), Calls{"windows:7"});
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(Take(), (Calls{"windows:8", "1:8", "end-windows:8", "windows:7", "1:7", "end-windows:7"}));
}

TEST_F(GUIPassTest, WithoutLayoutBehavioursTheWindowsGetNoEventsAndAreNotDrawn)
{
    AddProbe(1, false);
    Queue(kGUIEventMouseDown);
    GUIManager::ProcessInputEvents();
    GUIManager::RepaintDisplay(0);
    // The repaint still asks the windows about hover; nothing reaches or draws them.
    EXPECT_EQ(Take(), (Calls{"1:0", "1:7", "windows:7"}));
    EXPECT_EQ(GUIManager::Get()->GetParticipantCount(), 0);
}

TEST_F(GUIPassTest, AnExceptionInOnGUIIsOfferedToTheManagedGUIThenLoggedAndThePassGoesOn)
{
    ScriptBehaviour* thrower = AddProbe(1);
    AddProbe(2);
    SetProbeAction(1, [](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() == kGUIEventMouseDown)
            Vorpex::RaiseException(System::Exception::VorpexClass(), "boom");
    });
    SetProbeAction(2, UseEventsOfType(kGUIEventMouseDown));
    {
        LogCapture log;
        Queue(kGUIEventMouseDown);
        GUIManager::ProcessInputEvents();
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeException);
        EXPECT_EQ(log.Entries()[0].m_InstanceID, thrower->GetInstanceID());
        EXPECT_NE(log.Entries()[0].m_Message.find("boom"), std::string::npos);
    }
    // The next participant still got the event and used it.
    EXPECT_EQ(GetGUIEventManager()->GetCount(), 0);
    EXPECT_EQ(GetCurrentGUIState().m_OnGUIDepth, 0);

    // The managed GUI's own way out is not logged.
    SetProbeAction(1, [](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() == kGUIEventMouseDown)
            Vorpex::RaiseException(NuvraEngine::GUIAbortException::VorpexClass(), "leaving");
    });
    LogCapture log;
    Queue(kGUIEventMouseDown);
    GUIManager::ProcessInputEvents();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GUIPassTest, ABehaviourDestroyedOrDisabledByAnotherOnGUIIsSkipped)
{
    AddProbe(1);
    ScriptBehaviour* destroyed = AddProbe(2);
    ScriptBehaviour* disabled = AddProbe(3);
    const int32_t destroyedID = destroyed->GetInstanceID();
    SetProbeAction(3, SetDepth(5));
    // In the layout pass probe 1 destroys probe 2 (already collected); in the
    // delivery it disables probe 3 (already a participant).
    SetProbeAction(1, [destroyedID, disabled](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() == kGUIEventLayout)
        {
            if (Object* target = FindInObjectIDMap(destroyedID))
                DestroyObjectChecked(target, false);
        }
        else if (state.m_Event->GetType() == kGUIEventKeyDown)
            disabled->SetEnabled(false);
    });
    Queue(kGUIEventKeyDown);
    GUIManager::ProcessInputEvents();
    EXPECT_EQ(FindInObjectIDMap(destroyedID), nullptr);
    // Probe 1 has the depth every OnGUI starts with (1), so the windows take
    // their turn with it; probe 3 is never reached.
    EXPECT_EQ(Take(), (Calls{"windows:8", "1:8", "3:8", "end-windows:8", "windows:4", "1:4", "end-windows:4"}));
}

TEST_F(GUIPassTest, APendingAuthorizationDialogHasTheGUIToItself)
{
    struct Dialog final : GUIAuthorizationDialog
    {
        ScriptBehaviour* GetDialogBehaviour() override { return m_Behaviour; }
        ScriptBehaviour* m_Behaviour = nullptr;
    } dialog;
    GUIAuthorizationDialog* previous = SetGUIAuthorizationDialog(&dialog);
    AddProbe(1, false);
    AddProbe(2);
    dialog.m_Behaviour = AddProbe(3);
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(Take(), (Calls{"windows:8", "3:8", "end-windows:8", "windows:7", "3:7", "end-windows:7"}));
    // Without a request the behaviours, the dialog's among them, have the GUI back.
    dialog.m_Behaviour = nullptr;
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(Take(), (Calls{"1:7", "windows:8", "2:8", "3:8", "end-windows:8", "windows:7", "3:7", "2:7",
                             "end-windows:7"}));
    SetGUIAuthorizationDialog(previous);
}

TEST_F(GUIPassTest, TheModuleInstallsItselfAndItsHooksAndTakesThemAway)
{
    IMGUIModule* module = GetIMGUIModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetGUIStyleClass(), FindScriptingClass("NuvraEngine.dll", "NuvraEngine", "GUIStyle"));
    EXPECT_EQ(GetPlayerLoopHooks().guiBeforeUpdate, &GUIManager::ProcessInputEvents);
    EXPECT_EQ(GetPlayerLoopHooks().guiPerDisplay, &GUIManager::RepaintDisplay);
    ASSERT_NE(GetGUIState(7), nullptr);
    EXPECT_EQ(&GetGUIState(7)->GetShared(), &GetGUIState(0)->GetShared());

    StopIMGUIModule();
    EXPECT_EQ(GetIMGUIModule(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().guiBeforeUpdate, nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().guiPerDisplay, nullptr);
    EXPECT_EQ(GetGUIState(0), nullptr);

    // Through the module registry, as the player starts its modules.
    ModuleCallbackRegistry registry;
    RegisterIMGUIModule(registry);
    registry.m_Initialize.Invoke();
    EXPECT_NE(GetIMGUIModule(), nullptr);
    EXPECT_NE(GUIManager::Get(), nullptr);
    registry.m_Cleanup.Invoke();
    EXPECT_EQ(GUIManager::Get(), nullptr);
    StartIMGUIModule(); // for the fixture's tear-down
}
} // namespace
} // namespace Nuvra::IMGUITests
