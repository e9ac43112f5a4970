#pragma once
// The flying shot classes the player's pool hands out: the plain shot, the
// spray shot that draws its range at every spawn and fits its particles'
// lifetime to it, and the bounce shot that goes through five targets,
// shrinking, slowing and weakening with each. The pool's three kinds are
// subclasses, so a returned shot finds its own free list:
//
//   VolleyShot (plain, the volley character's fan), StreamShot (spray, the
//   leveling character's stream), ChargedShot (bounce, its charged shot).

#include "Game/Progression/Shots/PlayerShot.h"

#include "Platform/Vorpex/ManagedArray.h"

namespace NuvraEngine
{
class ParticleSystem;
}

namespace Game
{
class PlainShot : public PlayerShot
{
    VORPEX_CLASS(PlainShot, PlayerShot)
public:
    System::String* GetSourceName() override;
};

class SprayShot : public PlayerShot
{
    VORPEX_CLASS(SprayShot, PlayerShot)
public:
    void ManagedConstructor() override;
    void Awake() override;
    void OnTakenFromPoolLate() override;
    float GetRange() override;
    void RefreshLook() override;
    System::String* GetSourceName() override;
    void SetLook(int32_t index);
    NuvraEngine::GameObject* LookObject(int32_t index);

    float SprayRange;
    NuvraEngine::GameObject* Look0;
    NuvraEngine::GameObject* Look1;
    NuvraEngine::GameObject* Look2;
    NuvraEngine::GameObject* Look3;
    System::ArrayOf<NuvraEngine::ParticleSystem*>* Particles;
    int32_t CurrentLook;
};

class BounceShot : public PlayerShot
{
    VORPEX_CLASS(BounceShot, PlayerShot)
public:
    static constexpr const char* kKillsStatistic = "bounceShotKills";
    static constexpr float kEndEffectLifetime = 1.0f;

    void ManagedConstructor() override;
    void Awake() override;
    void OnTakenFromPoolLate() override;
    void OnReturnedToPool() override;
    float GetBaseDamage() override;
    System::String* GetSourceName() override;
    bool IsPiercing() override;
    bool CanHit(EnemyCharacterBase* target) override;
    void OnRangeEnd() override;
    float GetSpeed() override;
    void RefreshLook() override;
    void OnBreakableContact(NuvraEngine::Collider* other) override;
    HitData MakeEnemyHit(NuvraEngine::Vector3 origin) override;
    void SetLook(int32_t index);
    NuvraEngine::Vector3 get_Scale();

    // The player's weapon record, set at the player's set-up; kept for the
    // charged weapon, not read by the flight.
    static inline WeaponSet* WeaponRecord = nullptr;

    NuvraEngine::Vector3 BaseScale;
    NuvraEngine::GameObject* Look0;
    NuvraEngine::GameObject* Look1;
    NuvraEngine::GameObject* Look2;
    NuvraEngine::GameObject* Look3;
    int32_t CurrentLook;
    int32_t HitCount;
    int32_t MaxHits;
    float ShrinkPerHit;
    float SlowPerHit;
    float DamageLossPerHit;
    NuvraEngine::GameObject* EndEffect;
};

// The fan shots of the volley character.
class VolleyShot : public PlainShot
{
    VORPEX_CLASS(VolleyShot, PlainShot)
};

// The stream of the leveling character.
class StreamShot : public SprayShot
{
    VORPEX_CLASS(StreamShot, SprayShot)
};

// The leveling character's charged shot.
class ChargedShot : public BounceShot
{
    VORPEX_CLASS(ChargedShot, BounceShot)
};
} // namespace Game
