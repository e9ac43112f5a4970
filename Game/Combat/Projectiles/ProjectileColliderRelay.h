#pragma once
// ProjectileColliderRelay: sits on a child collider of a projectile (a
// tether's head, a shot with a separate hit shape) and hands what that
// collider touches to the projectile, whose own contacts may be off.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
class Collision;
} // namespace NuvraEngine

namespace Game
{
class Projectile;

class ProjectileColliderRelay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ProjectileColliderRelay, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnCollisionEnter(NuvraEngine::Collision* collision);

    Projectile* projectile;
};
} // namespace Game
