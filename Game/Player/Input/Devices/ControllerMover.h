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
class ControllerMover : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControllerMover, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Awake();
    void Update();

    int32_t playerId;
    float moveSpeed;
    float bulletSpeed;
    NuvraEngine::GameObject* bulletPrefab;
    Joyline::KitPlayer* player;
    NuvraEngine::CharacterController* characterController;
};

class ControllerMoverVelocity : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControllerMoverVelocity, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Awake();
    void Update();

    int32_t playerId;
    float moveSpeed;
    float bulletSpeed;
    NuvraEngine::GameObject* bulletPrefab;
    Joyline::KitPlayer* player;
    NuvraEngine::CharacterController* characterController;
    NuvraEngine::Vector3 moveVector;
    bool fire;
};
} // namespace Game
