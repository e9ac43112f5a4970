#pragma once
// KiteEventSystem: what the toolkit's controls read of the game's event
// camera and ask of it: the selected object, the control scheme, the key
// being handled, the pointers, their objects and their world ray, the input-focus flag,
// notifications and the key and axis queries. The game's event camera
// installs its own; until then a null one answers (nothing selected, no
// keys, the mouse scheme, notifications sent straight to the target).
//
//   KiteEventSystem& events = GetKiteEventSystem();
//   if (events.GetCurrentScheme() == KiteControlScheme::Controller) ...
//   events.SetSelectedObject(next, KiteControlScheme::Controller);
//   KiteEventSystem* previous = SetKiteEventSystem(&camera);   // null: back to the null one

#include <cstdint>

namespace System
{
class Object;
}

namespace NuvraEngine
{
class GameObject;
struct Vector3;
}

namespace Kite
{
enum class KiteControlScheme : int32_t
{
    Mouse = 0,
    Touch = 1,
    Controller = 2,
};

class KiteEventSystem
{
public:
    virtual ~KiteEventSystem() = default;

    virtual NuvraEngine::GameObject* GetSelectedObject() = 0;
    // Selecting sends the select messages (false to the old, true to the new).
    virtual void SetSelectedObject(NuvraEngine::GameObject* selected, KiteControlScheme scheme) = 0;
    virtual KiteControlScheme GetCurrentScheme() = 0;
    // The key code of the key event being handled (0 outside one).
    virtual int32_t GetCurrentKey() = 0;
    // The object under the pointer being handled, and under the controller's.
    virtual NuvraEngine::GameObject* GetCurrentPointerObject() = 0;
    virtual NuvraEngine::GameObject* GetControllerObject() = 0;
    // A text input has the keyboard.
    virtual bool GetInputHasFocus() = 0;
    virtual void SetInputHasFocus(bool focus) = 0;
    // Sends the message, no receiver required, to an active target.
    virtual void Notify(NuvraEngine::GameObject* target, const char* message, System::Object* argument) = 0;
    virtual bool GetKeyDown(int32_t key) = 0;
    virtual bool GetKey(int32_t key) = 0;
    virtual bool GetKeyUp(int32_t key) = 0;
    virtual float GetAxis(const char* axisName) = 0;
    // The world ray under the pointer being handled (a press or a drag), for
    // controls that follow it; false outside one.
    virtual bool GetCurrentPointerRay(NuvraEngine::Vector3& origin, NuvraEngine::Vector3& direction) { return false; }
};

// The installed event system; the null one when none is.
KiteEventSystem& GetKiteEventSystem();
// Installs one (null: back to the null one); answers the one it replaces.
KiteEventSystem* SetKiteEventSystem(KiteEventSystem* events);
// What the null event system does for Notify, for event systems that keep it.
void SendKiteNotification(NuvraEngine::GameObject* target, const char* message, System::Object* argument);
} // namespace Kite
