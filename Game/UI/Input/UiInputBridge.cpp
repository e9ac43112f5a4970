/*
 * Answers the event camera's key and axis polling from the input kit as well as from the engine.
 * Awake copies the mapped action names into statics, and Start points the camera's static queries
 * at the static hooks, which read those names on each call; while a name is null, its key or axis
 * falls back to the engine alone. Update compares the input controller's gamepadActive with the
 * camera's useMouse switch, so the work of changing device runs on a change and not each frame.
 */
#include "Game/UI/Input/UiInputBridge.h"

#include "Game/Player/InputController.h"
#include "Game/UI/Input/UiInputSupport.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Manager/UiServices.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptAttributes.h"

#include <string_view>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;

// The pointer test comes first, so the engine's own object test is asked only about a non-null
// pointer.
template <class T>
bool Alive(T* value)
{
    return value != nullptr && NuvraEngine::Object::op_Implicit(value);
}

// The kit queries test a name here before they pass it on, so neither a null nor a zero-length
// name reaches the kit.
bool Named(System::String* text)
{
    return text != nullptr && text->GetLength() != 0;
}

// Compares length and characters, not pointers, since the camera's names and the polled name may
// be different string objects. Null equals nothing, not even another null, so an unset camera axis
// name matches no axis.
bool SameText(System::String* a, System::String* b)
{
    return a != nullptr && b != nullptr &&
           std::u16string_view(a->GetChars(), a->GetLength()) == std::u16string_view(b->GetChars(), b->GetLength());
}

// Player 0 of a ready kit, else none.
Joyline::KitPlayer* KitPlayer0()
{
    return Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
}

// Looks the hook up by its text among this class's static methods with one parameter and wraps it
// in a delegate without a target. Renaming a hook therefore means changing the string in Start and
// the registration below too.
template <class T>
T* MakeQuery(const char* method)
{
    return static_cast<T*>(Nuvra::Vorpex::NewDelegate(
        T::VorpexClass(), nullptr,
        UiInputBridge::VorpexClass()->FindMethod(method, 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
}

System::String* Header(const char* text)
{
    return Nuvra::Vorpex::NewString(text);
}
} // namespace

void KeyActionMapping::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    horizontalAction = verticalAction = submitAction = cancelAction = Nuvra::Vorpex::NewString("");
}

void UiInputBridge::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    mapping = Nuvra::Vorpex::New<KeyActionMapping>();
}

// The names go into statics because the hooks run without an instance. A later change to the
// mapping does not reach them, and when several bridges wake up, the last one with a mapping sets
// the names for all.
void UiInputBridge::Awake()
{
    if (mapping == nullptr)
        return;
    horizontalAction = mapping->horizontalAction;
    verticalAction = mapping->verticalAction;
    submitAction = mapping->submitAction;
    cancelAction = mapping->cancelAction;
}

void UiInputBridge::Start()
{
    UICamera::KeyDownQuery = MakeQuery<UIKeyQuery>("KeyPressedHook");
    UICamera::KeyHeldQuery = MakeQuery<UIKeyQuery>("KeyHeldHook");
    UICamera::KeyUpQuery = MakeQuery<UIKeyQuery>("KeyReleasedHook");
    UICamera::AxisQuery = MakeQuery<UIAxisQuery>("AxisHook");
}

// Walks the modal stack from depth 0 until the UI manager returns null. A panel that fails the
// object test, or that holds no starting navigation, is passed over: if depth 0 has none and depth
// 1 has one, the one at depth 1 is selected.
void UiInputBridge::SelectTopPanelStart()
{
    Kite::KiteList<Kite::ToolkitKeyNavigation*>* navigations = Kite::ToolkitKeyNavigation::get_List();
    for (int32_t depth = 0;; ++depth)
    {
        GameObject* panel = GetUiServices().GetStackedPanel(depth);
        if (panel == nullptr)
            return;
        if (!Alive(panel))
            continue;
        // The loop runs on after a match, so the last one in the toolkit's list wins: with matches
        // at indices 2 and 5, the navigation at 5 is selected.
        Kite::ToolkitKeyNavigation* last = nullptr;
        for (int32_t i = 0; i < navigations->get_Count(); ++i)
        {
            Kite::ToolkitKeyNavigation* navigation = (*navigations)[i];
            if (Alive(navigation) && navigation->startsSelected &&
                Kite::KiteTools::IsChild(panel->get_transform(), navigation->get_transform()))
                last = navigation;
        }
        if (last == nullptr)
            continue;
        Kite::KiteEventSystem& events = Kite::GetKiteEventSystem();
        events.SetSelectedObject(last->get_gameObject(), Kite::KiteControlScheme::Controller);
        events.Notify(last->get_gameObject(), kHoverMessage, BoxBool(true));
        return;
    }
}

// useMouse doubles as the memory of the current side. If the gamepad is active and useMouse is
// true, the controller takes over; if neither holds, the mouse does. In the two other cases
// nothing is touched.
void UiInputBridge::Update()
{
    InputController* input = InputController::get_Instance();
    UICamera* camera = EventCameraSwitches();
    if (!Alive(input) || camera == nullptr)
        return;
    if (input->gamepadActive)
    {
        // Only on the hand-over: afterwards the player's own navigation
        // keeps the selection.
        if (camera->useMouse)
        {
            // Clearing this switch closes the branch: on the next frame the test above fails, and
            // the player's selection is not reset to the starting button.
            camera->useMouse = false;
            camera->useTouch = false;
            camera->useController = true;
            SelectTopPanelStart();
        }
    }
    else if (!camera->useMouse)
    {
        camera->useMouse = true;
        camera->useTouch = true;
        camera->useController = false;
        // Takes back the hover that a selected object shows under the controller; the selection
        // itself is not cleared here.
        Kite::GetKiteEventSystem().Notify(UICamera::get_SelectedObject(), kHoverMessage, BoxBool(false));
    }
}

// Key 0 is turned away first, since a camera key field left at 0 would otherwise match it. Submit
// is tested before cancel, so a key set for both counts as submit.
System::String* UiInputBridge::ActionOfKey(int32_t key)
{
    UICamera* camera = EventCameraSwitches();
    if (key == 0 || camera == nullptr)
        return nullptr;
    if (key == camera->submitKey0 || key == camera->submitKey1)
        return submitAction;
    if (key == camera->cancelKey0 || key == camera->cancelKey1)
        return cancelAction;
    return nullptr;
}

// This and the next two functions differ only in the button call, which asks for the press, the
// held state or the release.
bool UiInputBridge::KitPressed(int32_t key)
{
    Joyline::KitPlayer* player = KitPlayer0();
    System::String* action = ActionOfKey(key);
    return player != nullptr && Named(action) && player->GetButtonDown(action);
}

bool UiInputBridge::KitHeld(int32_t key)
{
    Joyline::KitPlayer* player = KitPlayer0();
    System::String* action = ActionOfKey(key);
    return player != nullptr && Named(action) && player->GetButton(action);
}

bool UiInputBridge::KitReleased(int32_t key)
{
    Joyline::KitPlayer* player = KitPlayer0();
    System::String* action = ActionOfKey(key);
    return player != nullptr && Named(action) && player->GetButtonUp(action);
}

// An axis that matches neither camera name leaves the action null and so gives 0. If both camera
// axes carry the same name, the horizontal action is read.
float UiInputBridge::KitAxis(System::String* axis)
{
    Joyline::KitPlayer* player = KitPlayer0();
    UICamera* camera = EventCameraSwitches();
    if (player == nullptr || camera == nullptr)
        return 0.0f;
    System::String* action = nullptr;
    if (SameText(axis, camera->horizontalAxisName))
        action = horizontalAction;
    else if (SameText(axis, camera->verticalAxisName))
        action = verticalAction;
    return Named(action) ? player->GetAxis(action) : 0.0f;
}

// The kit is asked first and the engine's key state is read only when the kit says no, so either
// source is enough. A key without an action goes straight to the engine. The two hooks below
// follow the same pattern.
bool UiInputBridge::KeyPressedHook(int32_t key)
{
    return (ActionOfKey(key) != nullptr && KitPressed(key)) || NuvraEngine::Input::GetKeyDownInt(key);
}

bool UiInputBridge::KeyHeldHook(int32_t key)
{
    return (ActionOfKey(key) != nullptr && KitHeld(key)) || NuvraEngine::Input::GetKeyInt(key);
}

bool UiInputBridge::KeyReleasedHook(int32_t key)
{
    return (ActionOfKey(key) != nullptr && KitReleased(key)) || NuvraEngine::Input::GetKeyUpInt(key);
}

// Both sources are added, with no limit applied here: 0.25 from the kit and 0.5 from the engine
// give 0.75. An axis the camera does not name gets 0 from the kit's side and keeps the engine's
// value.
float UiInputBridge::AxisHook(System::String* axis)
{
    UICamera* camera = EventCameraSwitches();
    const bool mapped =
        camera != nullptr && (SameText(axis, camera->horizontalAxisName) || SameText(axis, camera->verticalAxisName));
    return (mapped ? KitAxis(axis) : 0.0f) + NuvraEngine::Input::GetAxis(axis);
}
} // namespace Game

// The four hooks are registered because MakeQuery finds them by name; the Kit functions are called
// directly and need no entry.
VORPEX_BEGIN_CLASS(Game::KeyActionMapping, "Game", "KeyActionMapping", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(horizontalAction, kFieldPublic)
    VORPEX_FIELD(verticalAction, kFieldPublic)
    VORPEX_FIELD(submitAction, kFieldPublic)
    VORPEX_FIELD(cancelAction, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UiInputBridge, "Game", "UiInputBridge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(mapping, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Action Names to Nuvra Keys Mapping"))
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(KeyPressedHook)
    VORPEX_METHOD(KeyHeldHook)
    VORPEX_METHOD(KeyReleasedHook)
    VORPEX_METHOD(AxisHook)
VORPEX_END_CLASS()
