#pragma once
// The guard a decoy shows under the guard upgrade: it stands in the way of
// enemy projectiles, and each one that reaches it is announced through its
// event, so the decoy's loot answers blows on its guard as on itself.
//
//   Nuvra::Vorpex::CombineHandler(guard->onStruck, handler);

#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
// An enemy projectile: the projectile tag on the projectile layer.
bool IsEnemyProjectile(NuvraEngine::Collider* collider);

class DecoyGuardEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(DecoyGuardEvent, System::MulticastDelegate)
};

class DecoyGuard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DecoyGuard, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);

    DecoyGuardEvent* onStruck;
};
} // namespace Game
