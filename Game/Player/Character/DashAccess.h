#pragma once
// The few look-ups every part of the dash makes: the dash collection, an
// upgrade only while active, a live engine object, a sound by name and
// the game camera.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ManagedString.h"

namespace Game::DashAccess
{
inline Kind2UpgradeCollection* DashCollection()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return manager != nullptr ? manager->kind2Upgrades : nullptr;
}

inline Kind3UpgradeCollection* PrimaryCollection()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return manager != nullptr ? manager->kind3Upgrades : nullptr;
}

template <class T>
T* Active(T* upgrade)
{
    return upgrade != nullptr && upgrade->IsActive() ? upgrade : nullptr;
}

inline bool Exists(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

inline void Play(const char* sound)
{
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(sound));
}

inline void Stop(const char* sound)
{
    GameAudioManager::StopSound(Nuvra::Vorpex::NewString(sound));
}

inline GameCamera* Camera()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = registry != nullptr ? registry->get_GameCamera() : nullptr;
    return Exists(camera) ? camera : nullptr;
}
} // namespace Game::DashAccess
