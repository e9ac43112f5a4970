// Whether an enemy goes for the dash decoy, rolled again each time a decoy
// is placed, so a crowd splits between the decoy and the player.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"

#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
// The registry's decoy mode: the character whose enemies always take the decoy.
constexpr int32_t kDecoyModeCharacter = 1;
// The threshold without balance settings.
constexpr float kDefaultDecoyThreshold = 0.2f;
} // namespace

void EnemyCharacter::RollDecoyTargeting()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry != nullptr && registry->get_SelectedCharacter() == kDecoyModeCharacter)
    {
        targetsDecoy = true;
        return;
    }
    BalanceSettings* balance = BalanceSettings::get_Instance();
    const float threshold = balance != nullptr ? balance->EnemyFlagChance : kDefaultDecoyThreshold;
    targetsDecoy = NuvraEngine::Random::get_value() > threshold;
}
} // namespace Game
