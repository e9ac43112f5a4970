#pragma once
// PlacedObjectUpgrade: objects the player places in the world, at most
// `maximumAlive` of them once the oldest has stood for `minimumAge`
// seconds; the placed objects read their settings here.
//
//   upgrade->Place(player->get_BodyTransform()->get_position());

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PlacedObjectScript;

class PlacedObjectUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(PlacedObjectUpgrade, UpgradeEffect)
public:
    using PlacedList = System::Collections::Generic::List<PlacedObjectScript*>;

    void ManagedConstructor() override;
    // The new object's script, or none for a prefab without one.
    PlacedObjectScript* Place(NuvraEngine::Vector3 position);
    void Forget(PlacedObjectScript* placed);
    void OnUpdate(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;

    NuvraEngine::GameObject* placedPrefab;
    // The placed object scales it by the player's outgoing-damage scaling.
    int32_t damage;
    float placedSettingA;
    int32_t maximumAlive;
    float minimumAge;
    float placedSettingB;
    PlacedList* placed;
};
} // namespace Game
