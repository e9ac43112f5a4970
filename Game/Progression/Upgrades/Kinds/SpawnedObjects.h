#pragma once
// What the spawning upgrades share: a prefab placed as a game object (a
// clone of anything else counts as nothing), an instance destroyed only
// while it still exists, the player's state counter, and the tables of four
// by character kind.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class PlayerCharacter;

namespace SpawnedObjects
{
NuvraEngine::GameObject* Spawn(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 position,
                               NuvraEngine::Quaternion rotation);
// At the player's body position and rotation; none without a body.
NuvraEngine::GameObject* SpawnAtBody(NuvraEngine::GameObject* prefab, PlayerCharacter* player);
// Destroys the instance when it still exists; the reference is cleared.
void DestroyIfPresent(NuvraEngine::GameObject*& instance);
bool Exists(NuvraEngine::GameObject* instance);
// Changes whenever the player's state is reset; 0 without a tuning record.
int32_t StateCounter(PlayerCharacter* player);
// Kinds 0..3 read their own entry, any other kind the first.
NuvraEngine::GameObject* ForKind(NuvraEngine::GameObject* kind0, NuvraEngine::GameObject* kind1,
                                 NuvraEngine::GameObject* kind2, NuvraEngine::GameObject* kind3, int32_t kind);
// The game flow's current state's first value, -1 without a state.
int32_t CurrentStateTag();
} // namespace SpawnedObjects
} // namespace Game
