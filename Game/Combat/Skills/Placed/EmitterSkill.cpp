/*
 * Casts a skill that sets down an emitter at the aim point and hands it the skill itself, from
 * which the device is set up. The base class's Use runs first, and the player it stored at
 * BeginCast also scales the damage.
 */
#include "Game/Combat/Skills/Placed/EmitterSkill.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/Placed/SkillEmitterDevice.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// Picks the level's base damage first and then scales it for the casting player, so BeginCast must
// have run.
int32_t EmitterSkill::Damage()
{
    return ScaledDamage(player, LevelValue(level, damageLevel1, damageLevel2, damageLevel3));
}

void EmitterSkill::Use()
{
    LeveledUpgrade::Use();
    // The identity rotation places the emitter the same way round whichever way the player faces.
    NuvraEngine::GameObject* placed = PlaceAtAim(this, EmitterPrefab(), NuvraEngine::Quaternion::get_identity());
    RequireComponent<SkillEmitterDevice>(placed)->Init(this);
    // Played last, so a placement that raises on a missing component makes no sound.
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kCastSound));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EmitterSkill, "Game", "EmitterSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(emitterPrefabLevel1, kFieldPublic)
    VORPEX_FIELD(emitterPrefab, kFieldPublic)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_FIELD(projectilePrefabLevel3, kFieldPublic)
    VORPEX_FIELD(projectileSpeed, kFieldPublic)
    VORPEX_FIELD(damageLevel1, kFieldPublic)
    VORPEX_FIELD(damageLevel2, kFieldPublic)
    VORPEX_FIELD(damageLevel3, kFieldPublic)
    VORPEX_FIELD(fireDuration, kFieldPublic)
    VORPEX_FIELD(extendLevel, kFieldPublic)
    VORPEX_FIELD(extendDuration, kFieldPublic)
    VORPEX_FIELD(upgradeLevel, kFieldPublic)
VORPEX_END_CLASS()
