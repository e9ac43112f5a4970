#pragma once
// What the boss behaviours' arena tests share: enemies on the game's main
// scene whose own selection a test pauses or lets run, the game's flying
// minion and boss prefabs, and the shots fired counted as they come.

#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/Movement/MovementFixtures.h"

#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
class BossArenaTest : public GameContentArenaTest<BossArenaTest>
{
public:
    static constexpr const char* kBundleName = "boss-behaviours";
};

// Away from the main scene's own objects.
inline const NuvraEngine::Vector3 kBossCentre(60.0f, 0.0f, 60.0f);

// An enemy at the position, its root its own object, with one behaviour of
// the kind aiming at the player; `tune` runs before it wakes.
template <class Kind>
Kind* SpawnWith(const char* name, NuvraEngine::Vector3 position, const std::function<void(Kind*, EnemyCharacter*)>& tune = {})
{
    static Kind* made;
    Spawn(name,
          [&](EnemyCharacter* enemy)
          {
              NuvraEngine::GameObject* object = enemy->get_gameObject();
              object->get_transform()->set_position(position);
              enemy->settings->root = object;
              enemy->bodyTransform = object->get_transform();
              made = object->AddComponent<Kind>();
              made->label = Nuvra::Vorpex::NewString(name);
              made->target->kind = 0;
              enemy->behaviours->Add(made);
              if (tune)
                  tune(made, enemy);
          });
    return made;
}

// The projectiles not seen before, each taken out of play once counted.
inline std::vector<Projectile*> TakeNewShots()
{
    static std::set<int32_t> seen;
    std::vector<Projectile*> fresh;
    System::ArrayOf<Projectile*>* all = NuvraEngine::Object::FindObjectsOfType<Projectile>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
    {
        Projectile* shot = (*all)[at];
        if (seen.insert(shot->GetInstanceID()).second)
            fresh.push_back(shot);
    }
    for (Projectile* shot : fresh)
        shot->get_gameObject()->SetActive(false);
    return fresh;
}

inline const char* YesNo(bool value) { return value ? "yes" : "no"; }
} // namespace Game::Testing
