#include "Game/Run/World/EnemyAttackRelay.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void EnemyAttackRelay::OnAttackEvent(int32_t)
{
    // The enemy's strike hurts the player or breaks the loot object in
    // front of it; a relay whose enemy is missing raises the null reference
    // a broken prefab deserves.
    if (Enemy == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object: the relay has no enemy");
    Enemy->StrikeTarget();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyAttackRelay, "Game", "EnemyAttackRelay", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Enemy, kFieldPublic)
    VORPEX_METHOD(OnAttackEvent)
VORPEX_END_CLASS()
