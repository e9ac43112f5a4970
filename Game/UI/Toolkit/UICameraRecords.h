#pragma once
// The event camera's small records: one pointer (a mouse button, a touch
// finger or the controller) on its way from press to release, and one
// hit-test candidate.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cstdint>

namespace NuvraEngine
{
class Camera;
class GameObject;
}

namespace Game
{
enum class UIClickPolicy : int32_t
{
    None = 0,
    Always = 1,
    // A click unless the pointer moved past the click threshold.
    UnlessMoved = 2,
};

class PointerState : public System::Object
{
    VORPEX_CLASS(PointerState, System::Object)
public:
    void ManagedConstructor() override;

    NuvraEngine::Vector2 pos;
    // Start position of the mouse pointers (set at wake-up only).
    NuvraEngine::Vector2 lastPos;
    NuvraEngine::Vector2 delta;
    NuvraEngine::Vector2 totalDelta;
    NuvraEngine::Camera* pressedCam;
    NuvraEngine::GameObject* last;
    NuvraEngine::GameObject* current;
    NuvraEngine::GameObject* pressed;
    NuvraEngine::GameObject* dragged;
    float pressTime;
    float clickTime;
    int32_t clickNotification;
    bool touchBegan;
    bool pressStarted;
    bool dragStarted;
};

class DepthEntry : public System::Object
{
    VORPEX_CLASS(DepthEntry, System::Object)
public:
    int32_t depth;
    NuvraEngine::RaycastHit hit;
    NuvraEngine::Vector3 point;
    NuvraEngine::GameObject* go;
};
} // namespace Game

namespace System
{
class Object;
}
namespace Game
{
// A bool boxed as a notification's argument.
System::Object* BoxBool(bool value);
} // namespace Game
