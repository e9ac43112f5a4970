#include "Game/UI/Panels/CursorController.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/UI/Panels/CursorDisplay.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Platform/Cursor.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"

namespace Game
{
namespace
{
using NuvraEngine::Object;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// The engine's lock state that keeps the system cursor inside the window.
constexpr int32_t kConfinedLock = 2;
constexpr float kDefaultDepth = 2.0f;
// Within this many pixels of the screen's edge the system cursor shows.
constexpr float kEdgeBand = 1.0f;

InputController* LiveInput()
{
    InputController* input = InputController::get_Instance();
    return Object::op_Implicit(input) ? input : nullptr;
}

// A game controller drives the pointer (set by the input layer when the
// pad moves its pointer axes, cleared when the mouse moves); keys and pad
// buttons alone draw no cursor.
bool ControllerPointer(InputController* input) { return input != nullptr && input->controllerPointerActive; }
bool MouseAlways(InputController* input) { return input != nullptr && input->mouseAlways; }
} // namespace

void CursorController::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    cursorDepth = kDefaultDepth;
}

void CursorController::Update()
{
    UpdateSystemCursor();
    UpdateCursor();
}

void CursorController::SetCursorMode(int32_t mode)
{
    if (cursorMode == kSuspended)
    {
        if (mode != kResume)
            return;
        // Out of the suspension the cursor jumps to the pointer at once.
        UpdateCursor();
    }
    if (mode == kResume)
        mode = 0;
    cursorMode = mode;
    InputController* input = LiveInput();
    int32_t applied = mode;
    if (!MouseAlways(input) && !ControllerPointer(input))
        applied = kSuspended;
    if (applied == kSuspended)
        applied = kHidden;
    if (!Object::op_Implicit(cursorDisplay))
        return;
    if (applied != kHidden)
        cursorDisplay->set_enabled(true);
    switch (applied)
    {
    case 0:
        cursorDisplay->SetImage(cursorImage0);
        break;
    case 1:
        cursorDisplay->SetImage(cursorImage1);
        break;
    case 2:
        cursorDisplay->SetImage(cursorImage2);
        break;
    case kHidden:
        cursorDisplay->set_enabled(false);
        break;
    default:
        break;
    }
}

void CursorController::Begin()
{
    NuvraEngine::Cursor::set_visible(false);
    NuvraEngine::Cursor::set_lockState(static_cast<NuvraEngine::CursorLockMode>(kConfinedLock));
    InputController* input = LiveInput();
    SetCursorMode(MouseAlways(input) || ControllerPointer(input) ? kResume : kSuspended);
}

void CursorController::UpdateSystemCursor()
{
    InputController* input = LiveInput();
    const Vector2 p = input != nullptr ? input->get_CursorPosition() : Vector2();
    NuvraEngine::Cursor::set_visible(SystemCursorVisible(p, static_cast<float>(NuvraEngine::Screen::get_width()),
                                                         static_cast<float>(NuvraEngine::Screen::get_height()),
                                                         showSystemCursor));
}

bool CursorController::SystemCursorVisible(Vector2 p, float width, float height, bool showSystem)
{
    return p.x < kEdgeBand || p.y < kEdgeBand || p.x > width - kEdgeBand || p.y > height - kEdgeBand || showSystem;
}

void CursorController::UpdateCursor()
{
    InputController* input = LiveInput();
    const bool controller = ControllerPointer(input);
    if (controller != lastControllerPointer)
    {
        lastControllerPointer = controller;
        SetCursorMode(cursorMode);
    }
    if (!Object::op_Implicit(cursorCamera))
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        NuvraEngine::GameObject* holder = Object::op_Implicit(registry) ? registry->get_UiCameraObject() : nullptr;
        cursorCamera = Object::op_Implicit(holder) ? holder->GetComponent<NuvraEngine::Camera>() : nullptr;
    }
    if (!Object::op_Implicit(cursorCamera))
        return;
    // The tracked pointer while the input layer follows it, else the mouse.
    Vector2 source;
    if (input != nullptr && (input->pointerMode || controller))
        source = input->get_CursorPosition();
    else
    {
        const Vector3 mouse = NuvraEngine::Input::get_mousePosition();
        source = Vector2(mouse.x, mouse.y);
    }
    // The pointer is in screen pixels already: a round trip through the
    // centred reference space on a finer grid would carry it off the
    // screen, so it is placed where it is.
    get_transform()->set_position(cursorCamera->ScreenToWorldPoint(Vector3(source.x, source.y, cursorDepth)));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CursorController, "Game", "CursorController", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(cursorDisplay, kFieldPublic)
    VORPEX_FIELD(cursorImage0, kFieldPublic)
    VORPEX_FIELD(cursorImage1, kFieldPublic)
    VORPEX_FIELD(cursorImage2, kFieldPublic)
    VORPEX_FIELD(lastControllerPointer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cursorMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cursorDepth, kFieldPublic)
    VORPEX_FIELD(cursorCamera, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(showSystemCursor, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetCursorMode)
    VORPEX_METHOD(get_CursorMode)
    VORPEX_METHOD(get_ShowSystemCursor)
    VORPEX_METHOD(set_ShowSystemCursor)
VORPEX_END_CLASS()
