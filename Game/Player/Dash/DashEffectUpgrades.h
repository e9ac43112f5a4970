#pragma once
// The upgrades whose effects hang on the dash's start and end apart from
// the missiles, the frenzy and the decoy: the wake left at the start and
// its trail, the launcher, the placed effects of the ping and the frenzy's
// add-ons, and the second wind. Each counts only while active.
//
//   if (upgrade->IsActive())
//       upgrade->StartEffect("ping", body->get_position(), body->get_rotation(), 0.0f);

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
class Material;
}

namespace Game
{
// An upgrade whose effect is one object placed for a while. The object's
// own behaviour comes with the effects; its start is recorded as a dash
// effect of the given role.
class PlacedEffectUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(PlacedEffectUpgrade, UpgradeEffect)
public:
    // A new start replaces the running one; seconds 0 keeps it until ended.
    void StartEffect(const char* role, NuvraEngine::Vector3 at, NuvraEngine::Quaternion rotation, float seconds);
    void EndEffect();

    NuvraEngine::GameObject* effectPrefab;
    NuvraEngine::GameObject* liveEffect;
};

class DashWakeUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(DashWakeUpgrade, UpgradeEffect)
public:
    NuvraEngine::GameObject* wakePrefab;
};

class WakeTrailUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(WakeTrailUpgrade, UpgradeEffect)
public:
    NuvraEngine::GameObject* trailPrefab;
};

class DashLauncherUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(DashLauncherUpgrade, UpgradeEffect)
public:
    NuvraEngine::GameObject* launcherPrefab;
    // The launcher of the latest dash.
    NuvraEngine::GameObject* liveLauncher;
};

// Once per run, on its owner's second call: a material for the character
// and an effect object shown over the body.
class SecondWindUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(SecondWindUpgrade, UpgradeEffect)
public:
    // The material by character index; none past the list's end.
    NuvraEngine::Material* GetMaterial(int32_t characterIndex);

    System::Collections::Generic::List<NuvraEngine::Material*>* materials;
    NuvraEngine::GameObject* effectPrefab;
    NuvraEngine::GameObject* effectObject;
    bool used;
};
} // namespace Game
