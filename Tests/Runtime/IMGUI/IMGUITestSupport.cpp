#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "ScriptingAPI/GUI/SendMouseEvents.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIApiClasses.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "Runtime/IMGUI/GUIScriptingClasses.h"
#include "Runtime/IMGUI/IMGUIModuleObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <map>

namespace Nuvra::IMGUITests
{
namespace
{
std::map<int32_t, ProbeAction>& ProbeActions()
{
    static std::map<int32_t, ProbeAction> s_Actions;
    return s_Actions;
}

void RecordCall(const std::string& call) { ManagedCalls().push_back(call); }

std::string WholeNumber(float value) { return std::to_string(static_cast<int>(value)); }

class WindowScript : public System::Object
{
    VORPEX_CLASS(WindowScript, System::Object)
    static void Run(int32_t id)
    {
        GUIState& state = GetCurrentGUIState();
        ScriptingTests::Record("w" + std::to_string(id) + ":" + std::to_string(state.m_Event->GetType()));
        const auto it = WindowActions().find(id);
        if (it != WindowActions().end() && it->second)
            it->second(state, id);
    }
};

// The GUI's internal calls, registered before the scripting environment
// starts the runtime and again here, whichever environment runs first.
class IMGUIBindingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        NuvraEngine::RegisterGUIApiClasses();
        InstallIMGUIBindings();
        RegisterAllInternalCalls();
        // Styles refer to fonts.
        RegisterTextClasses();
    }
};
::testing::Environment* const s_BindingsEnvironment =
    ::testing::AddGlobalTestEnvironment(new IMGUIBindingsEnvironment);

std::string LastWord(const std::string& text)
{
    const size_t space = text.find(' ');
    return space == std::string::npos ? text : text.substr(space + 1);
}
} // namespace

VORPEX_BEGIN_CLASS(WindowScript, "Tests", "WindowScript", ScriptingTests::kTestImage, kTypeAttributePublic)
    VORPEX_METHOD_EX("Run", &Self::Run, kMethodPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUIProbe, "Tests", "GUIProbe", ScriptingTests::kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_Tag, kFieldPublic)
    VORPEX_METHOD(OnGUI)
VORPEX_END_CLASS()

Calls& ManagedCalls()
{
    static Calls s_Calls;
    return s_Calls;
}

void RecordingLayoutHooks::SelectIDList(int32_t, bool isWindow)
{
    RecordCall(isWindow ? "select window" : "select");
}

void RecordingLayoutHooks::Begin(int32_t) { RecordCall("begin"); }
void RecordingLayoutHooks::BeginWindow(int32_t windowID, NuvraEngine::GUIStyle*, bool forceRect, float width,
                                       float height)
{
    RecordCall("window " + std::to_string(windowID) + " " + WholeNumber(width) + "x" + WholeNumber(height) +
               (forceRect ? " forced" : ""));
}
void RecordingLayoutHooks::Layout() { RecordCall("layout"); }
void RecordingLayoutHooks::LayoutFromEditorWindow() { RecordCall("layout view"); }

void GUIProbe::OnGUI()
{
    GUIState& state = GetCurrentGUIState();
    ScriptingTests::Record(std::to_string(m_Tag) + ":" + std::to_string(state.m_Event->GetType()));
    const auto it = ProbeActions().find(m_Tag);
    if (it != ProbeActions().end() && it->second)
        it->second(state, *this);
}

void SetProbeAction(int32_t tag, ProbeAction action) { ProbeActions()[tag] = std::move(action); }

std::map<int32_t, WindowAction>& WindowActions()
{
    static std::map<int32_t, WindowAction> s_Actions;
    return s_Actions;
}

void RegisterWindowClasses()
{
    WindowScript::VorpexClass();
}

ScriptingObjectPtr NewWindowFunction()
{
    return Vorpex::NewDelegate(NuvraEngine::GUI::WindowFunction::VorpexClass(), nullptr,
                               WindowScript::VorpexClass()->FindMethod("Run", 1, 0));
}

void RecordingWindows::BeginWindows(GUIState& state)
{
    const int32_t type = state.m_Event->GetType();
    ScriptingTests::Record("windows:" + std::to_string(type));
    if (m_UseMouseDown && type == kGUIEventMouseDown)
        state.UseEvent();
}

void RecordingWindows::EndWindows(GUIState& state)
{
    ScriptingTests::Record("end-windows:" + std::to_string(state.m_Event->GetType()));
}

void RecordingDrawing::DrawStyle(GUIState&, const GUIStyle&, const Rectf&, ScriptingObjectPtr, bool hover,
                                 bool active, bool on, bool keyboardFocus)
{
    m_Draws.push_back(std::string("style") + (hover ? " hover" : "") + (active ? " active" : "") + (on ? " on" : "") +
                      (keyboardFocus ? " focus" : ""));
}

void RecordingDrawing::DrawStyleForControl(GUIState&, const GUIStyle&, const Rectf&, ScriptingObjectPtr,
                                           int32_t controlID, bool on)
{
    m_Draws.push_back("control " + std::to_string(controlID) + (on ? " on" : ""));
}

void GUIPassTest::SetUp()
{
    ScriptFrameTest::SetUp();
    ManagedCalls().clear();
    ProbeActions().clear();
    NuvraEngine::RegisterSendMouseEventsApiClasses();
    NuvraEngine::SendMouseEvents::s_GuiTookMouse = false;
    m_PreviousLayoutHooks = NuvraEngine::SetGUILayoutHooks(&m_LayoutHooks);
    // The engine's record of helper methods is built before these classes
    // existed; rebuilt now, it finds SendMouseEvents.SetMouseMoved.
    ScriptingTests::RefreshEngineClassCache();
    GetGUIEventManager()->Clear();
    m_PreviousWindows = SetGUIWindows(&m_Windows);
    StartIMGUIModule();
    // The passes' plain skin is made once and then kept; made here, it never
    // shows in what a test counts.
    NuvraEngine::GUIUtility::ApplySkin(nullptr);
}

void GUIPassTest::TearDown()
{
    // A test may have destroyed some of them already.
    for (int32_t instanceID : m_ProbeObjectIDs)
    {
        if (Object* gameObject = FindInObjectIDMap(instanceID))
            DestroyObjectChecked(gameObject, false);
    }
    m_ProbeObjectIDs.clear();
    StopIMGUIModule();
    SetGUIWindows(m_PreviousWindows);
    NuvraEngine::SetGUILayoutHooks(m_PreviousLayoutHooks);
    GetGUIEventManager()->Clear();
    ScriptFrameTest::TearDown();
}

ScriptBehaviour* GUIPassTest::AddProbe(int32_t tag, bool useLayout)
{
    GameObject* gameObject = CreateGameObjectWithTransform(("probe " + std::to_string(tag)).c_str());
    m_ProbeObjectIDs.push_back(gameObject->GetInstanceID());
    ScriptBehaviour* component = AddScript(GUIProbe::VorpexClass(), gameObject);
    InstanceOf<GUIProbe>(component)->m_Tag = tag;
    component->SetUseGUILayout(useLayout);
    return component;
}

Calls GUIPassTest::Take()
{
    Calls calls;
    for (const std::string& event : ScriptingTests::Events())
        calls.push_back(LastWord(event));
    ScriptingTests::Events().clear();
    return calls;
}

void GUIPassTest::Queue(int32_t type, int32_t display, Vector2f mouse, uint16_t character, uint32_t modifiers)
{
    InputEvent event(display);
    event.SetType(type);
    event.m_MousePosition = mouse;
    event.m_Character = character;
    event.m_Modifiers = modifiers;
    GetGUIEventManager()->QueueEvent(event);
}
} // namespace Nuvra::IMGUITests
