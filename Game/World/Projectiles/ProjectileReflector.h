#pragma once
// ProjectileReflector: a collider of the player's side (a shield, an aura)
// that turns enemy shots around. A shot of the enemy side that touches it
// asks it to reflect the shot; the shot then flies back as the player's,
// on the launched-shot layer. The reflection modes grow this class.

#include "ScriptingAPI/Component.h"

namespace Game
{
class Projectile;

class ProjectileReflector : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ProjectileReflector, NuvraEngine::ScriptBehaviour)
public:
    // Turns the shot back the way it came and makes it the player's.
    virtual void Reflect(Projectile* projectile);
};
} // namespace Game
