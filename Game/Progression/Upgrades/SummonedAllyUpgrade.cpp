/*
 * Spawns the ally's prefab at a point, hands it this upgrade, limits its life and plays the summon
 * sound. Each failed check returns null before the later steps, so a failed summon makes no sound.
 */
#include "Game/Progression/Upgrades/SummonedAllyUpgrade.h"

#include "Game/World/SummonedAlly.h"
#include "Game/Presentation/GameAudioManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
SummonedAlly* SummonedAllyUpgrade::Place(NuvraEngine::Vector3 position)
{
    if (!NuvraEngine::Object::op_Implicit(allyPrefab))
        return nullptr;
    auto* object = static_cast<NuvraEngine::GameObject*>(
        NuvraEngine::Object::Instantiate(allyPrefab, position, NuvraEngine::Quaternion::get_identity()));
    SummonedAlly* ally = object != nullptr ? object->GetComponent<SummonedAlly>() : nullptr;
    if (ally == nullptr)
        return nullptr;
    // The ally gets the upgrade itself, whose public fields hold the level, hit flags and hit
    // effect.
    ally->Configure(this);
    // Delayed destruction: a duration of 8 removes the object after 9 seconds.
    NuvraEngine::Object::Destroy(object, duration + 1.0f);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kSummonSound));
    return ally;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SummonedAllyUpgrade, "Game", "SummonedAllyUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(hitFlagC, kFieldPublic)
    VORPEX_FIELD(hitEffectPrefab, kFieldPublic)
    VORPEX_FIELD(allyPrefab, kFieldPublic)
    VORPEX_METHOD(Place)
VORPEX_END_CLASS()
