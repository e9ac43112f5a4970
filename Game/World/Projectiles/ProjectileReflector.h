#pragma once
// ProjectileReflector: a collider of the player's side (a shield, an aura)
// that turns enemy shots around. A shot of the enemy side that touches it
// asks it to reflect the shot; the shot then flies back as the player's,
// straight, without a target, on the launched-shot layer, hitting with
// damage and flags from the player's upgrades.
//
// Modes: 0 mirrors the shot off the reflector with the deflect upgrade's
// damage, 1 throws it sideways along the reflector's right axis with the
// current slot entry's damage, 2 mirrors it with the character tuning's
// deflect damage scaled as the player's own hits; any other mode is 0.

#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class Projectile;

// Handlers of ProjectileReflector::Reflected: void ().
class ReflectedEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(ReflectedEvent, System::MulticastDelegate)
public:
    void Invoke();
};

// The yaw a shot with `forward` and local yaw `localYaw` turns to when it
// bounces off the reference `n` (its height ignored): twice the signed
// angle from forward to n, plus a half turn. Straight at n turns it back.
float ReflectionYaw(NuvraEngine::Vector3 forward, float localYaw, NuvraEngine::Vector3 n);

class ProjectileReflector : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ProjectileReflector, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kPulseScale = 1.5f;
    // How far past the shot the mirror reference looks for this collider.
    static constexpr float kMirrorReach = 2.0f;

    void Awake();
    virtual void Reflect(Projectile* projectile);
    void ReflectMirror(Projectile* projectile);
    void ReflectSideways(Projectile* projectile);
    void ReflectMirrorScaled(Projectile* projectile);

    void add_Reflected(ReflectedEvent* handler);
    void remove_Reflected(ReflectedEvent* handler);

    int32_t reflectMode;
    NuvraEngine::Collider* collider;
    ReflectedEvent* Reflected;

private:
    NuvraEngine::Vector3 MirrorReference(Projectile* projectile);
    // Heading, side, target, flag and steering shared by the modes.
    void TurnToPlayer(Projectile* projectile, NuvraEngine::Vector3 n);
};
} // namespace Game
