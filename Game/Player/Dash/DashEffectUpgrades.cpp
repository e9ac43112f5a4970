// The dash's placed effects and the second wind's material lookup, with
// the managed classes of the dash's effect upgrades.

#include "Game/Player/Dash/DashEffectUpgrades.h"

#include "Game/Combat/Localization.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// Places the effect and records it under the role. The record is made even without a prefab, so
// the two do not depend on each other.
void PlacedEffectUpgrade::StartEffect(const char* role, NuvraEngine::Vector3 at, NuvraEngine::Quaternion rotation,
                                      float seconds)
{
    // One object per upgrade: a later start must not leave the earlier
    // one behind with nothing to end it.
    EndEffect();
    if (NuvraEngine::Object::op_Implicit(effectPrefab))
    {
        liveEffect = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(effectPrefab, at, rotation));
        // A positive time schedules the removal now; at 0 the object stays until EndEffect or the
        // next start. liveEffect is kept either way, so a timed effect can still be ended early.
        if (seconds > 0.0f)
            NuvraEngine::Object::Destroy(liveEffect, seconds);
    }
    GetCombatServices().SpawnDashEffect(role, at.x, at.y, at.z, 0.0f, nullptr);
}

// May be called with nothing running, as StartEffect does before the first effect: the test skips
// the removal and the reference is simply cleared.
void PlacedEffectUpgrade::EndEffect()
{
    if (NuvraEngine::Object::op_Implicit(liveEffect))
        NuvraEngine::Object::Destroy(liveEffect);
    // Cleared so that a second call does not destroy the same object again.
    liveEffect = nullptr;
}

// The same bounds rule as DecoyBurstUpgrade::GetMaterial: a missing list, a negative index or one
// at or past the count gives null.
NuvraEngine::Material* SecondWindUpgrade::GetMaterial(int32_t characterIndex)
{
    if (materials == nullptr || characterIndex < 0 || characterIndex >= materials->GetCount())
        return nullptr;
    return (*materials)[characterIndex];
}
} // namespace Game

// The live objects and the used flag are marked as not serialized because they belong to play,
// unlike the prefabs and materials, which are authored.
VORPEX_BEGIN_CLASS(Game::PlacedEffectUpgrade, "Game", "PlacedEffectUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(effectPrefab, kFieldPublic)
    VORPEX_FIELD(liveEffect, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DashWakeUpgrade, "Game", "DashWakeUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(wakePrefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::WakeTrailUpgrade, "Game", "WakeTrailUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(trailPrefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DashLauncherUpgrade, "Game", "DashLauncherUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(launcherPrefab, kFieldPublic)
    VORPEX_FIELD(liveLauncher, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SecondWindUpgrade, "Game", "SecondWindUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(materials, kFieldPublic)
    VORPEX_FIELD(effectPrefab, kFieldPublic)
    VORPEX_FIELD(effectObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(used, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
