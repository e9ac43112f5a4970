/*
 * Holds the figures a placed wall works with. Init copies them from the skill once, so a later
 * change of the skill's level does not reach a wall already set up, and SetLength stretches the
 * wall along its own z axis.
 */
#include "Game/Combat/Skills/Sequence/SkillWall.h"

#include "Game/Combat/Skills/Sequence/WallSkill.h"
#include "Game/Combat/PushbackSettings.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void SkillWall::Init(WallSkill* skill)
{
    duration = skill->GetDuration();
    levelValue = skill->GetWallValue();
    valueB = skill->wallValueB;
    value = skill->wallValue;
    knockback = skill->knockback;
    heavy = skill->heavy;
    bigShake = skill->bigShake;
    pushback = skill->pushback;
    // The level is compared once, here: with a wallUpgradeLevel of 2, levels 2 and 3 give an
    // upgraded wall and level 1 does not.
    upgraded = skill->level >= skill->wallUpgradeLevel;
}

void SkillWall::SetLength(float length)
{
    NuvraEngine::Transform* own = get_transform();
    NuvraEngine::Vector3 scale = own->get_localScale();
    // Only z is replaced, so a scale of (1, 2, 1) and a length of 6 give (1, 2, 6), and repeated
    // calls do not add up.
    scale.z = length;
    own->set_localScale(scale);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SkillWall, "Game", "SkillWall", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(duration, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(levelValue, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(valueB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(value, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(knockback, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(heavy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bigShake, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pushback, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgraded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Init)
    VORPEX_METHOD(SetLength)
VORPEX_END_CLASS()
