#pragma once
// The kinds that show a status on the enemy: a prefab carried at its root,
// a head icon (one per icon prefab however many effects ask), a stacked
// icon (one per application) and a material every renderer wears.

#include "Game/Combat/Effects/TimedEffect.h"
#include "Platform/Vorpex/ManagedArray.h"

namespace NuvraEngine
{
class GameObject;
class Material;
} // namespace NuvraEngine

namespace Game
{
class AttachedPrefabEffect : public TimedEffect
{
    VORPEX_CLASS(AttachedPrefabEffect, TimedEffect)
public:
    // Scaled by radius: twice the enemy's radius, at most 2.5.
    static AttachedPrefabEffect* New(System::String* name, NuvraEngine::GameObject* prefab, bool scaleByRadius,
                                     bool useTimeFactor, float duration);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }

    NuvraEngine::GameObject* prefab;
    NuvraEngine::GameObject* instance;
    bool scaleByRadius;
};

class HeadIconEffect : public TimedEffect
{
    VORPEX_CLASS(HeadIconEffect, TimedEffect)
public:
    static HeadIconEffect* New(System::String* name, NuvraEngine::GameObject* prefab, float duration);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }

    NuvraEngine::GameObject* prefab;
};

class StackIconEffect : public TimedEffect
{
    VORPEX_CLASS(StackIconEffect, TimedEffect)
public:
    static StackIconEffect* New(System::String* name, NuvraEngine::GameObject* prefab, float duration);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }

    NuvraEngine::GameObject* prefab;
};

class MaterialSwapEffect : public TimedEffect
{
    VORPEX_CLASS(MaterialSwapEffect, TimedEffect)
public:
    static MaterialSwapEffect* New(System::String* name, NuvraEngine::Material* material, float duration);
    void OnStart(EnemyCharacter* target) override;
    // Not crowd control: the saved materials come back, no boss bookkeeping.
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }

    NuvraEngine::Material* material;
    System::ArrayOf<NuvraEngine::Material*>* savedMaterials;
};
} // namespace Game
