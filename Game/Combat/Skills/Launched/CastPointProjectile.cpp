/*
 * Copies what a cast-point shot needs out of its skill once, at launch, so a later change of the
 * skill's level or multiplier does not alter the damage, level or bonus of a shot in flight. The
 * skill must therefore have its final values before Init runs.
 */
#include "Game/Combat/Skills/Launched/CastPointProjectile.h"

#include "Game/Combat/Skills/Launched/CastPointShotSkill.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void CastPointProjectile::Init(CastPointShotSkill* skill)
{
    SetData(ShotData(skill, skill->Damage(), skill->projectileSpeed, kLifetime));
    shotValueA = skill->shotValueA;
    shotValueB = skill->shotValueB;
    shotValueC = skill->shotValueC;
    shotValueD = skill->shotValueD;
    level = skill->level;
    // The test is inclusive: with bonusLevel 3 and bonusValue 1.5, level 2 stores 0 and level 3
    // stores 1.5.
    bonusValue = skill->level >= skill->bonusLevel ? skill->bonusValue : 0.0f;
    // The cast changes only the pointer's type; shot and skill refer to the same object.
    hitReference1 = reinterpret_cast<System::Object*>(skill->pushback);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CastPointProjectile, "Game", "CastPointProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(shotValueA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shotValueB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shotValueC, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shotValueD, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(level, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bonusValue, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
