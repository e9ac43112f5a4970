/*
 * Looks the singletons up afresh on every call and turns a missing manager, a missing registry or
 * a dead camera into null, so callers test one pointer instead of the whole chain.
 */
#include "Game/Player/Character/DashAccess.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ManagedString.h"

namespace Game::DashAccess
{
Kind2UpgradeCollection* DashCollection()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return manager != nullptr ? manager->kind2Upgrades : nullptr;
}

bool Exists(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

void Play(const char* sound)
{
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(sound));
}

GameCamera* Camera()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = registry != nullptr ? registry->get_GameCamera() : nullptr;
    // A camera pointer can outlive its engine object, hence the liveness test.
    return Exists(camera) ? camera : nullptr;
}
} // namespace Game::DashAccess
