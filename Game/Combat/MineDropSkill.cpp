#include "Game/Combat/MineDropSkill.h"

#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
MineDropSkill* MineDropSkill::As(LeveledUpgrade* entry)
{
    if (entry == nullptr || !entry->GetScriptingClass()->IsSubclassOf(VorpexClass()))
        return nullptr;
    return static_cast<MineDropSkill*>(entry);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MineDropSkill, "Game", "MineDropSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(ownAnimationSpeed, kFieldPublic)
    VORPEX_FIELD(fuseTime, kFieldPublic)
    VORPEX_FIELD(fuseTimeAlt, kFieldPublic)
    VORPEX_FIELD(mineRadius, kFieldPublic)
    VORPEX_FIELD(mineDamageLevel1, kFieldPublic)
    VORPEX_FIELD(mineDamageLevel2, kFieldPublic)
    VORPEX_FIELD(mineDamageLevel3, kFieldPublic)
    VORPEX_FIELD(holdTime, kFieldPublic)
VORPEX_END_CLASS()
