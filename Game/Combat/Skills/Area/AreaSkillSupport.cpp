/*
 * Gives the area skills a damage factor taken from the caster, a hit record filled from the
 * skill's flags, and a prefab check that raises before a cast places anything.
 */
#include "Game/Combat/Skills/Area/AreaSkillSupport.h"

#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedException.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game::AreaSkills
{
float AttackMultiplier(LeveledUpgrade* skill)
{
    PlayerCharacter* player = skill != nullptr ? skill->player : nullptr;
    // A null skill, or one whose player fails the Obj test, falls back to RunPlayer().
    return AttackFactorOf(NuvraEngine::Obj<PlayerCharacter>(player) ? player : RunPlayer());
}

HitData SkillHit(LeveledUpgrade* skill, float damage, System::String* source)
{
    // Unlike AttackMultiplier, this reads the skill without a null test, so the caller must pass a
    // real one.
    return HitData::Make(skill->bigShake, skill->knockback, skill->heavy, true, skill->pushback, source, false, damage,
                         NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
}

NuvraEngine::GameObject* RequirePrefab(NuvraEngine::GameObject* prefab, const char* field)
{
    // The field name goes into the message, as in "areaPrefab is not set".
    if (!NuvraEngine::Object::op_Implicit(prefab))
    {
        const std::string message = std::string("Object reference not set to an instance of an object: ") + field +
                                    " is not set";
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), message.c_str());
    }
    return prefab;
}
} // namespace Game::AreaSkills
