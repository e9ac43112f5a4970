#pragma once
// The player's shots as the registry lists them: a spawned shot is listed
// from its spawn to its despawn, in spawn order, so the shots one call
// launched are the entries past a mark taken before it.
//
//   const size_t mark = ShotMark();  pool->ShootVolley(...);  LaunchedSince(mark);

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Shots/FlyingShots.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cstdio>
#include <string>

namespace Game::Testing
{
// Shots spawn only for a player: an inactive stand-in when no test player
// has been set up.
inline void EnsureShotPlayer()
{
    if (NuvraEngine::Object::op_Implicit(PlayerShot::get_Player()))
        return;
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Shot Player"));
    object->SetActive(false);
    PlayerShot::set_Player(object->AddComponent<PlayerCharacter>());
}

inline size_t ShotMark()
{
    return static_cast<size_t>(EntityRegistry::get_Instance()->get_Projectiles()->GetCount());
}

inline std::string LaunchedSince(size_t from)
{
    std::string list;
    char line[112];
    auto* projectiles = EntityRegistry::get_Instance()->get_Projectiles();
    for (int32_t index = static_cast<int32_t>(from); index < projectiles->GetCount(); ++index)
    {
        auto* shot = dynamic_cast<PlayerShot*>((*projectiles)[index]);
        if (shot == nullptr)
            continue;
        const char* kind = dynamic_cast<VolleyShot*>(shot) != nullptr   ? "volley"
                           : dynamic_cast<StreamShot*>(shot) != nullptr ? "stream"
                           : dynamic_cast<ChargedShot*>(shot) != nullptr ? "charged"
                                                                         : "other";
        const NuvraEngine::Vector3 p = shot->get_CachedTransform()->get_position();
        const NuvraEngine::Vector3 f = shot->get_CachedTransform()->get_forward();
        std::snprintf(line, sizeof line, " %s (%.3f, %.3f, %.3f) facing (%.2f, %.2f, %.2f)", kind, p.x, p.y, p.z,
                      f.x + 0.0f, f.y + 0.0f, f.z + 0.0f);
        list += line;
    }
    return list.empty() ? " none" : list;
}

inline std::string KindsSince(size_t from)
{
    std::string kinds;
    auto* projectiles = EntityRegistry::get_Instance()->get_Projectiles();
    for (int32_t index = static_cast<int32_t>(from); index < projectiles->GetCount(); ++index)
    {
        auto* shot = (*projectiles)[index];
        kinds += dynamic_cast<StreamShot*>(shot) != nullptr    ? " stream"
                 : dynamic_cast<ChargedShot*>(shot) != nullptr ? " charged"
                 : dynamic_cast<VolleyShot*>(shot) != nullptr  ? " volley"
                                                               : " other";
    }
    return kinds.empty() ? " none" : kinds;
}
} // namespace Game::Testing
