#pragma once
// What the ranged behaviours' arena tests share: a shooting enemy on the
// game's main scene (registry, player and effect pool) whose behaviours a
// test drives itself, and the shots it fired read back as text.

#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
class RangedArenaTest : public GameContentArenaTest<RangedArenaTest>
{
public:
    static constexpr const char* kBundleName = "ranged-behaviours";
};

// Away from the main scene's own objects.
inline const NuvraEngine::Vector3 kRangedCentre(60.0f, 0.0f, 60.0f);

// An enemy at the position with a behaviour of the kind that aims at the
// player, a muzzle one unit ahead and the game's enemy shot; its own
// selection is paused, so the test begins, updates and ends it. `tune`
// runs before it wakes.
template <class Kind>
Kind* SpawnRanged(const char* name, NuvraEngine::Vector3 position, const std::function<void(Kind*, EnemyCharacter*)>& tune = {})
{
    static Kind* made;
    EnemyCharacter* spawned = Spawn(name,
          [&](EnemyCharacter* enemy)
          {
              NuvraEngine::GameObject* object = enemy->get_gameObject();
              object->get_transform()->set_position(position);
              enemy->settings->root = object;
              enemy->bodyTransform = object->get_transform();
              made = object->AddComponent<Kind>();
              made->label = Nuvra::Vorpex::NewString(name);
              made->target->kind = 0;
              EnemyMoveTuning* tuning = NuvraEngine::ScriptableObject::CreateInstance<EnemyMoveTuning>();
              tuning->turnSpeed = 360.0f;
              tuning->projectilePrefab = LoadPrefab("Prefabs/Projectiles/EnemyShot");
              NuvraEngine::GameObject* muzzle = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Muzzle"));
              muzzle->get_transform()->set_parent(object->get_transform());
              muzzle->get_transform()->set_localPosition(NuvraEngine::Vector3(0.0f, 1.0f, 1.0f));
              tuning->muzzle = muzzle;
              made->movement = tuning;
              enemy->behaviours->Add(made);
              if (tune)
                  tune(made, enemy);
          });
    // Switching on clears the pause: set it once the enemy is in.
    spawned->behavioursPaused = true;
    return made;
}

struct SeenShot
{
    // Degrees from the enemy's yaw.
    float yawOffset;
    int32_t damage;
    float speedFactor;
    std::string owner;
    std::string target;
    // Where it was when read.
    NuvraEngine::Vector3 position;
};

// The shots of that owner not seen before, in the order they came; each is
// taken out of play once read, so none flies into anything.
inline std::vector<SeenShot> TakeShots(NuvraEngine::GameObject* owner)
{
    static std::set<int32_t> seen;
    // Objects made at run time take ever lower instance ids: the highest
    // new id is the first shot.
    std::vector<std::pair<int32_t, Projectile*>> fresh;
    System::ArrayOf<Projectile*>* all = NuvraEngine::Object::FindObjectsOfType<Projectile>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
    {
        Projectile* shot = (*all)[at];
        if (shot->get_Owner() == owner && seen.insert(shot->GetInstanceID()).second)
            fresh.emplace_back(shot->GetInstanceID(), shot);
    }
    std::sort(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<SeenShot> shots;
    for (const auto& [id, shot] : fresh)
    {
        const float yaw = shot->get_transform()->get_eulerAngles().y;
        const float ownerYaw = owner->get_transform()->get_eulerAngles().y;
        NuvraEngine::GameObject* aimed = shot->get_Target();
        shots.push_back({NuvraEngine::Mathf::DeltaAngle(ownerYaw, yaw), shot->data.GetDamage(), shot->get_SpeedMultiplier(),
                         Utf8(owner->get_name()),
                         NuvraEngine::Object::op_Implicit(aimed) ? Utf8(aimed->get_name()) : "none",
                         shot->get_transform()->get_position()});
        shot->get_gameObject()->SetActive(false);
    }
    return shots;
}

inline std::string Yaws(const std::vector<SeenShot>& shots)
{
    std::string text;
    for (const SeenShot& shot : shots)
    {
        char one[24];
        std::snprintf(one, sizeof one, "%+.1f", static_cast<double>(shot.yawOffset));
        text += (text.empty() ? "" : " ") + std::string(one);
    }
    return text;
}
} // namespace Game::Testing
