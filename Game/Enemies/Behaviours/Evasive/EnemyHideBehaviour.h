#pragma once
// EnemyHideBehaviour: after a delay the enemy turns into an untouchable
// ghost: every renderer wears the hide material, its colliders are off, it
// leaves the registry, hides its bars and cannot be pushed. Ending the
// behaviour brings it back as it was. The clip's "ResetTimer" event starts
// the delay over.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

#include "Platform/Vorpex/ManagedArray.h"

namespace NuvraEngine
{
class Collider;
class Material;
} // namespace NuvraEngine

namespace Game
{
class HideSettings : public System::Object
{
    VORPEX_CLASS(HideSettings, System::Object)
public:
    bool enabled;
    bool useDelay;
    float delay;
    NuvraEngine::Material* hideMaterial;
    // Run-time: the countdown and the material of each owner renderer.
    float timer;
    System::ArrayOf<NuvraEngine::Material*>* savedMaterials;
};

class EnemyHideBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyHideBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Hide";
    static constexpr int32_t kHideSound = 10;
    static constexpr int32_t kRevealSound = 11;
    // The countdown when no delay is asked: the first update conceals.
    static constexpr float kNoDelay = 0.01f;
    // Weight classes: an ordinary enemy, a heavy one (mini-boss, boss) and
    // one nothing moves.
    static constexpr int32_t kLightWeight = 0;
    static constexpr int32_t kHeavyWeight = 1;
    static constexpr int32_t kImmovable = 2;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Awake() override;
    void Start() override;
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;

    void ResetTimer();
    void TickHide();
    void Conceal();
    void Reveal();

    HideSettings* hide;
    System::ArrayOf<NuvraEngine::Collider*>* hideColliders;
    // Run-time: concealed now (a second conceal would save the hide material).
    bool concealed;

private:
    // The saved slots as many as the owner's renderers now, keeping those
    // already saved.
    void FitSavedSlots();
    void SetHideColliders(bool on);
};
} // namespace Game
