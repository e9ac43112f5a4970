#include "Game/Combat/Skills/Launched/SummonPodSkill.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
float SummonPodSkill::GetAllyDamage()
{
    PlayerCharacter* owner = NuvraEngine::Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    return LevelValue(level, allyDamageLevel1, allyDamageLevel2, allyDamageLevel3) *
           NuvraEngine::Obj<PlayerCharacter>(owner)->GetAttackMultiplier();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SummonPodSkill, "Game", "SummonPodSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(allyKnockback, kFieldPublic)
    VORPEX_FIELD(allyHeavy, kFieldPublic)
    VORPEX_FIELD(allyBigShake, kFieldPublic)
    VORPEX_FIELD(allyDamageLevel1, kFieldPublic)
    VORPEX_FIELD(allyDamageLevel2, kFieldPublic)
    VORPEX_FIELD(allyDamageLevel3, kFieldPublic)
VORPEX_END_CLASS()
