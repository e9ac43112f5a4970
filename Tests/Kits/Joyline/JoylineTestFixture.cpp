/*
 * Runs the Joyline kit against a simulated device source and a hand-driven frame counter, so a
 * test decides what is plugged in and when time moves. A global environment registers the classes
 * and starts the scripting runtime once, then each test gets a fresh input manager and cleared
 * hook state. StartKit brings a manager up from text data, ConnectPad and NextFrame move the
 * simulation on, and Hook wraps the static KitHooks handlers as delegates for the kit to call.
 * Those handlers share static vectors with the test: status events are logged to one, and the axis
 * and button values to feed are read from the others.
 */
#include "Tests/Kits/Joyline/JoylineTestFixture.h"

#include "Kits/Joyline/RegisterJoylineClasses.h"
#include "Kits/Joyline/JoylineManager.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ScriptingTestRuntime.h"

namespace JoylineTests
{
// Static because the handlers are static and have no fixture to reach. s_Heard keeps events in the
// order they arrived, so a test can check sequence as well as content.
std::vector<std::string> KitHooks::s_Heard;
std::vector<float> KitHooks::s_Axes;
std::vector<bool> KitHooks::s_Buttons;

namespace
{
// The log format is text, type, id: type 2 with id 5 under "connected" gives "connected 2 5".
// Tests comparing s_Heard depend on these exact spaces.
std::string Describe(const char* what, Joyline::ControllerStatusEventArgs* args)
{
    return std::string(what) + " " + std::to_string(args->get_controllerType()) + " " +
           std::to_string(args->get_controllerId());
}
} // namespace

void KitHooks::OnConnected(Joyline::ControllerStatusEventArgs* args) { s_Heard.push_back(Describe("connected", args)); }
void KitHooks::OnPreDisconnect(Joyline::ControllerStatusEventArgs* args) { s_Heard.push_back(Describe("about to disconnect", args)); }
void KitHooks::OnDisconnected(Joyline::ControllerStatusEventArgs* args) { s_Heard.push_back(Describe("disconnected", args)); }

// Each vector position is the element index on the controller, so s_Axes of {0, 1} sets axis 0 to
// 0 and axis 1 to 1. An empty vector writes nothing. The tag must match a custom controller of
// player 0, because the lookup result is used directly.
void KitHooks::FeedTouch()
{
    Joyline::CustomController* touch =
        Joyline::JoylineKit::GetPlayer(0)->get_controllers()->GetCustomControllerByTag(Nuvra::Vorpex::NewString("Touch"));
    for (size_t i = 0; i < s_Axes.size(); ++i)
        touch->SetAxisValue(static_cast<int32_t>(i), s_Axes[i]);
    for (size_t i = 0; i < s_Buttons.size(); ++i)
        touch->SetButtonValue(static_cast<int32_t>(i), s_Buttons[i]);
}

float KitHooks::AxisAt(int32_t index)
{
    // With two stored axes, index 1 returns the second value, while 2 or -1 falls back to 0.
    return index >= 0 && static_cast<size_t>(index) < s_Axes.size() ? s_Axes[static_cast<size_t>(index)] : 0.0f;
}
// Takes the same argument as the status handlers, so it can be hooked in their place to see how
// the kit copes when a handler throws.
void KitHooks::Fail(Joyline::ControllerStatusEventArgs*)
{
    Nuvra::Vorpex::RaiseException(
        Nuvra::ScriptingClassFromName(Nuvra::ScriptingCoreLibraryImage(), "System", "InvalidOperationException"),
        "a faulty handler");
}
} // namespace JoylineTests

VORPEX_BEGIN_CLASS(JoylineTests::KitHooks, "JoylineTests", "KitHooks", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnConnected)
    VORPEX_METHOD(OnPreDisconnect)
    VORPEX_METHOD(OnDisconnected)
    VORPEX_METHOD(FeedTouch)
    VORPEX_METHOD(AxisAt)
    VORPEX_METHOD(Fail)
VORPEX_END_CLASS()

namespace Nuvra::JoylineTests
{
// Everything inside the raw literal reaches the kit as data, including the line starting with #.
// Aim is bound twice in the joystick map, and MoveHorizontal has two keyboard keys, one of them
// marked negative.
const char* const kTestKitData = R"(# the kit tests' data
actionCategory 0 Default
mapCategory 0 1 Default
mapCategory 1 0 Fixed
layout 0 Default
player 1 Second
action 0 axis 0 MoveHorizontal "Move horizontal"
action 1 button 0 Fire
action 2 button 0 Dash
action 3 axis 0 Aim
custom 0 2 4 Touch

map joystick 0 0
bind MoveHorizontal leftStickX
bind Fire buttonA
bind Dash buttonB
bind Aim rightStickX
bind Aim rightStickY

map keyboard 1 0
bind Fire space
bind MoveHorizontal right
bind MoveHorizontal left full negative

map custom 1 0 Touch
bind MoveHorizontal "axis 1"
bind Dash "button 3"
)";

namespace
{
int32_t s_Frame = 1;
int32_t CurrentFrame()
{
    return s_Frame;
}

class JoylineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Registration is process-wide and happens once, and all of it comes before the runtime
        // starts at the end.
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        Testing::FinishTestClassRegistration();
        NuvraEngine::RegisterScriptingApiClasses();
        RegisterJoylineClasses();
        ::JoylineTests::KitHooks::VorpexClass();
        InstallPlayerBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName, NuvraEngine::kGameScriptImageName});
    }
    void TearDown() override { Testing::StopTestScriptingRuntime(); }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new JoylineEnvironment);
} // namespace

void JoylineTest::SetUp()
{
    m_Input = static_cast<InputManager*>(ProduceObject(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Input->ResetToDefaults();
    SetManagerInTable(kInputManagerIndex, m_Input);
    InitializeBehaviourManagers();
    s_Frame = 1;
    Joyline::SetFrameSource(&CurrentFrame);
    // The kit is handed a pointer to a fixture member, which is why TearDown has to clear it
    // before the fixture goes away.
    Joyline::SetDeviceSource(&m_Source);
    ::JoylineTests::KitHooks::s_Heard.clear();
    ::JoylineTests::KitHooks::s_Axes.clear();
    ::JoylineTests::KitHooks::s_Buttons.clear();
}

void JoylineTest::TearDown()
{
    // Newest first, so the game object goes before the text asset its manager refers to. Ids are
    // kept instead of pointers so that an object the test already destroyed resolves to null and
    // is skipped.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (Object* object = ResolveInstanceId(*it))
            DestroyObjectChecked(object, true);
    m_Objects.clear();
    // A kit a failed test left running must not reach the next one.
    ::Joyline::JoylineKit::Stop();
    ::Joyline::JoylineManager::running = nullptr;
    ::Joyline::JoylineKit::controllerConnected = nullptr;
    ::Joyline::JoylineKit::controllerPreDisconnect = nullptr;
    ::Joyline::JoylineKit::controllerDisconnected = nullptr;
    ::Joyline::JoylineKit::inputSourceUpdate = nullptr;
    Joyline::SetDeviceSource(nullptr);
    Joyline::SetFrameSource(nullptr);
    CleanupBehaviourManagers();
    DestroySingleObject(m_Input);
    SetManagerInTable(kInputManagerIndex, nullptr);
    Vorpex::RunPendingFinalizers();
}

// A failed ASSERT returns from this function only; the calling test carries on unless it checks
// for a fatal failure.
void JoylineTest::StartKit(const char* dataText)
{
    auto* data = static_cast<TextAsset*>(ProduceObject(ClassIDs::TextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    data->SetScriptText(dataText);
    // Recorded at once, so TearDown still destroys the object if an assertion below returns early.
    m_Objects.push_back(data->GetInstanceID());
    NuvraEngine::GameObject* gameObject = NuvraEngine::GameObject::New();
    m_Objects.push_back(gameObject->GetInstanceID());
    // Inactive while the data goes in: Awake runs when it becomes active.
    gameObject->SetActive(false);
    auto* manager = gameObject->AddComponent<::Joyline::JoylineManager>();
    ASSERT_NE(manager, nullptr);
    manager->inputData = static_cast<NuvraEngine::TextAsset*>(GetOrCreateScriptingWrapper(data));
    ASSERT_FALSE(::Joyline::JoylineKit::get_isReady());
    gameObject->SetActive(true);
    ASSERT_TRUE(::Joyline::JoylineKit::get_isReady());
}

// Advances the counter the kit reads through CurrentFrame, for example from 1 to 2. It does not
// call the kit itself.
void JoylineTest::NextFrame()
{
    m_Input->ResetInputAfterFrame();
    ++s_Frame;
}

std::string Utf8(System::String* text)
{
    // A null string becomes "(null)", which keeps it distinct from an empty one in comparisons.
    // The characters are copied before the temporary conversion result is destroyed.
    return text != nullptr ? std::string(Vorpex::StringToUtf8(text).c_str()) : std::string("(null)");
}

System::String* JoylineTest::Name(const char* text)
{
    return Vorpex::NewString(text);
}

// The target is null because the handlers are static. The argument count is part of the lookup: 1
// for OnConnected, 0 for FeedTouch.
System::MulticastDelegate* JoylineTest::Hook(Vorpex::ScriptingClass* delegateClass, const char* method, int32_t arguments)
{
    return Vorpex::NewDelegate(delegateClass, nullptr,
                               ::JoylineTests::KitHooks::VorpexClass()->FindMethod(method, arguments, 0));
}

// Passes the source's handle back through key and returns the id of the last joystick listed, not
// its index. With two joysticks it reads position 1; with none it returns -1.
int32_t JoylineTest::ConnectPad(uint64_t& key, const char* name)
{
    key = m_Source.Connect(name, 6, 10);
    NextFrame();
    ::Joyline::ControllerManager* controllers = ::Joyline::JoylineKit::get_controllers();
    const int32_t count = controllers->get_joystickCount();
    return count > 0 ? controllers->GetJoystickAt(count - 1)->get_id() : -1;
}
} // namespace Nuvra::JoylineTests
