#include "Game/World/Projectiles/ProjectileReflector.h"

#include "Game/Combat/GameUtil.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void ProjectileReflector::Reflect(Projectile* projectile)
{
    if (!NuvraEngine::Object::op_Implicit(projectile))
        return;
    NuvraEngine::Transform* shot = projectile->get_CachedTransform();
    projectile->SetYaw(shot->get_eulerAngles().y + 180.0f);
    projectile->set_Direction(projectile->get_Direction() * -1.0f);
    projectile->side = 0;
    projectile->set_Reflected(true);
    projectile->SetLayer(GameUtil::get_Layer15());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ProjectileReflector, "Game", "ProjectileReflector", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Reflect)
VORPEX_END_CLASS()
