#pragma once
// EnemyMovement: an enemy's speed by difficulty, its navigation graph and
// its contact and body options, one instance per enemy from its prefab.

#include "Game/World/Tuning/DifficultyEntries.h"

#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
class Material;
class Rigidbody;
}

namespace Game
{
class EnemyMovement : public System::Object
{
    VORPEX_CLASS(EnemyMovement, System::Object)
public:
    void ManagedConstructor() override;

    // The current difficulty's speed (0 without an entry), kept after the
    // first read; the setter replaces the kept value (speed factors go
    // through it).
    float get_Speed();
    void set_Speed(float value);
    float get_Extra() { return extra; }
    void set_Extra(float value) { extra = value; }
    bool get_Marked() { return marked; }
    void set_Marked(bool value) { marked = value; }

    bool hasCachedSpeed;
    float cachedSpeed;
    DifficultyFloatList* speedByDifficulty;
    // 0 or 1.
    int32_t graphIndex;
    bool contactDamage;
    bool contactFlash;
    float contactFlashTime;
    NuvraEngine::Material* contactMaterial;
    bool contactEffect;
    NuvraEngine::GameObject* contactEffectPrefab;
    float contactEffectHeight;
    NuvraEngine::Collider* bodyCollider;
    NuvraEngine::Rigidbody* externalRigidbody;
    bool ignoresSeparation;
    NuvraEngine::Material* savedMaterial;
    float extra;
    bool sliding;
    bool marked;
};
} // namespace Game
