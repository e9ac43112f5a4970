#pragma once
// The player character as the game core reaches it: its character index,
// the transform of its body, its time factor and its upgrade tables. The character's own
// systems (life cycle, movement, time scale) grow this class; until its
// time scale exists the player's time runs with the game's (factor 1).

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class UpgradeCollection;
class UpgradeSlotTable;

class PlayerCharacter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerCharacter, NuvraEngine::ScriptBehaviour)
public:
    NuvraEngine::Transform* get_BodyTransform() { return bodyTransform; }
    void set_BodyTransform(NuvraEngine::Transform* value) { bodyTransform = value; }
    float get_TimeFactor() { return 1.0f; }
    // The upgrade slot table and the character's tuning collection, given
    // to the player by the upgrade systems (none before).
    UpgradeSlotTable* get_UpgradeSlots() { return upgradeSlots; }
    UpgradeCollection* GetCharacterTuning() { return characterTuning; }

    int32_t characterIndex;
    NuvraEngine::Transform* bodyTransform;
    UpgradeSlotTable* upgradeSlots;
    UpgradeCollection* characterTuning;
};
} // namespace Game
