#include "Game/Progression/Upgrades/Shot/OrbitingDrone.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/DroneUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/World/Projectiles/Projectile.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
void OrbitingDrone::LimitFireTimer(float cap)
{
    fireTimer = std::min(fireTimer, cap);
}

bool OrbitingDrone::Step(float seconds)
{
    if (upgrade == nullptr)
        return false;
    const float factor = NuvraEngine::Obj<PlayerCharacter>(player) ? player->get_TimeFactor() : 1.0f;
    orbitAngle += upgrade->OrbitSpeed * seconds * factor;
    if (NuvraEngine::Obj<PlayerCharacter>(player))
    {
        const NuvraEngine::Vector3 centre = BodyPosition(player);
        get_transform()->set_position(centre + NuvraEngine::Vector3(std::cos(orbitAngle) * upgrade->OrbitRadius, 0.0f,
                                                                    std::sin(orbitAngle) * upgrade->OrbitRadius));
    }
    fireTimer -= seconds * factor;
    if (fireTimer > 0.0f)
        return false;
    Fire();
    fireTimer = upgrade->FireInterval;
    return true;
}

void OrbitingDrone::Fire()
{
    NuvraEngine::Transform* own = get_transform();
    NuvraEngine::GameObject* shot = SpawnAt(upgrade->ShotPrefab, own->get_position(), own->get_rotation());
    Projectile* projectile = shot != nullptr ? shot->GetComponent<Projectile>() : nullptr;
    if (projectile != nullptr)
        upgrade->ConfigureProjectile(projectile);
    upgrade->OnDroneFired(this);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OrbitingDrone, "Game", "OrbitingDrone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(upgrade, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(orbitAngle, kFieldPublic)
    VORPEX_FIELD(fireTimer, kFieldPublic)
VORPEX_END_CLASS()
