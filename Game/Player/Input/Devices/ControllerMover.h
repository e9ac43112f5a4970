#pragma once
// Small controller-driven characters for trying out a device: the kit
// player's move axes walk the object's character controller in the screen
// plane, the fire button shoots the bullet prefab along the object's
// right; ControllerMover also recolours its renderer on the colour button,
// ControllerMoverVelocity gives its bullets a velocity change instead.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class CharacterController;
class GameObject;
}
namespace Joyline
{
class KitPlayer;
}

namespace Game
{
// What both movers hold: the kit player they read, their speeds, the
// bullet and the character controller they walk.
class ControllerMoverBase : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControllerMoverBase, NuvraEngine::ScriptBehaviour)
public:
    void Awake();

    int32_t playerId;
    float moveSpeed;
    float bulletSpeed;
    NuvraEngine::GameObject* bulletPrefab;
    Joyline::KitPlayer* player;
    NuvraEngine::CharacterController* characterController;

protected:
    // The kit's player, looked up once the kit is ready; null before.
    Joyline::KitPlayer* ReadyPlayer();
};

class ControllerMover : public ControllerMoverBase
{
    VORPEX_CLASS(ControllerMover, ControllerMoverBase)
public:
    void ManagedConstructor() override;
    void Update();
};

class ControllerMoverVelocity : public ControllerMoverBase
{
    VORPEX_CLASS(ControllerMoverVelocity, ControllerMoverBase)
public:
    void ManagedConstructor() override;
    void Update();

    NuvraEngine::Vector3 moveVector;
    bool fire;
};
} // namespace Game
