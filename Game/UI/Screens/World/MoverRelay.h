#pragma once
// MoverRelay: hands the calls a prefab's data wires to it (animation events,
// button presses) on to the object's path mover: remember where the flight
// starts, and which object it ends on.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class QuadraticPathMover;

class MoverRelay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MoverRelay, NuvraEngine::ScriptBehaviour)
public:
    void RememberPosition();
    // A missing object clears the mover's end.
    void SetTarget(NuvraEngine::GameObject* target);

    QuadraticPathMover* mover;
};
} // namespace Game
