/*
 * Makes at most one random draw per TryDrop call and, on a win, spawns a drop at the caller's
 * point. Ownership is checked first, and the caller's flag picks which of the two chances applies.
 */
#include "Game/Progression/Upgrades/Kinds/DropChanceRelic.h"

#include "Game/Progression/PickupSpawner.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void DropChanceRelic::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    chanceA = 0.01f;
    chanceB = 0.05f;
}

void DropChanceRelic::TryDrop(bool useB, float x, float y, float z)
{
    // No draw at all while not owned, so the random sequence is not disturbed.
    if (!IsActive())
        return;
    const float chance = useB ? chanceB : chanceA;
    // The comparison is strict, so a chance of 0 loses even to a draw of 0; a draw of 0.03 wins
    // against 0.05 but not 0.01.
    if (chance > NuvraEngine::Random::get_value())
        PickupSpawner::SpawnDrop(0, 0, 2, 1, dropAmount, NuvraEngine::Vector3(x, y, z));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DropChanceRelic, "Game", "DropChanceRelic", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(chanceA, kFieldPublic)
    VORPEX_FIELD(chanceB, kFieldPublic)
    VORPEX_FIELD(dropAmount, kFieldPublic)
    VORPEX_METHOD(TryDrop)
VORPEX_END_CLASS()
