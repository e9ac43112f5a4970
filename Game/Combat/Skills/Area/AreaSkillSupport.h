#pragma once
// What the area skills share: the attack multiplier their damage is scaled
// by, the hit record built from a skill's base flags, and the checked
// prefab accessor. A skill whose prefab is not set fails its cast with the
// managed null reference before it clones anything, so nothing half-placed
// is left behind and the charge its base Use spent is spent once.

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class LeveledUpgrade;

namespace AreaSkills
{
// The first component of the casting player's attack multiplier; 1 without
// a player.
float AttackMultiplier(LeveledUpgrade* skill);

// Guard break on, knock-back, heavy, big shake and push-back from the
// skill, area hit off, origin zero.
HitData SkillHit(LeveledUpgrade* skill, float damage, System::String* source);

// The prefab itself; an unset one raises NullReferenceException naming the
// field.
NuvraEngine::GameObject* RequirePrefab(NuvraEngine::GameObject* prefab, const char* field);
} // namespace AreaSkills
} // namespace Game
