#pragma once
// What the station's display and carousel read of a leveled upgrade: its
// kind number and the model prefabs the HUD's model table holds for its
// id. The table is the one the HUD panel refers to; a missing HUD panel or
// table raises the managed null-reference error.

#include <cstdint>
#include <vector>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class LeveledUpgrade;
class UpgradeModelDisplay;

namespace StationModels
{
// The kind number that picks an upgrade's materials and name group: how
// the slot table treats the upgrade (1, 2, 3 or another value).
int32_t KindOf(LeveledUpgrade* upgrade);
// The HUD panel's model table, by the HUD panel's fixed name.
UpgradeModelDisplay* Table();
// Every prefab of the table whose key is the upgrade's id, in table order.
std::vector<NuvraEngine::GameObject*> ModelsOf(LeveledUpgrade* upgrade);
} // namespace StationModels
} // namespace Game
