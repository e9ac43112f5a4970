#pragma once
// LineBlast: a placed charge that goes off once after its fuse and hurts
// everything in a corridor ahead of it: a sphere around the charge and the
// same sphere swept forward over `length`. Each receiver is hit once per
// detonation; the corridor's half-width is the radius, measured across the
// charge's forward axis. Friendly charges (mode 0) hurt enemies in the
// player's time; hostile ones (mode 1) count in plain game time and only
// message the other side. The charge goes at its lifetime either way.
//
//   LineBlast* charge = clone->GetComponent<LineBlast>();
//   charge->Initialise(mineSkill);

#include "Game/World/Attractor.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class EnemyCharacterBase;
class LineBlast;
class MineDropSkill;

// Raised with the charge; the shared empty handler until a creator sets one.
class LineBlastDetonated : public System::MulticastDelegate
{
    VORPEX_CLASS(LineBlastDetonated, System::MulticastDelegate)
public:
    void Invoke(LineBlast* charge);
};

class LineBlast : public Attractor
{
    VORPEX_CLASS(LineBlast, Attractor)
public:
    // What the blast does by the tag of what it reaches.
    static constexpr const char* kEnemyTag = "Enemy";
    static constexpr const char* kMessageTag = "BlastReceiver";
    static constexpr const char* kHostileMessageTag = "PlayerBody";
    static constexpr const char* kBreakableTag = "Prop";
    static constexpr const char* kBlastMessage = "OnLineBlast";
    static constexpr const char* kHostileBlastMessage = "OnHostileLineBlast";
    static constexpr const char* kKillStatistic = "lineBlastKills";
    static constexpr const char* kBestKillStatistic = "lineBlastLastKills";
    static constexpr int32_t kFriendly = 0;
    static constexpr int32_t kHostile = 1;

    void ManagedConstructor() override;
    // The mine skill's tuning: fuse, radius, the level's damage times the
    // player's attack multiplier, and a lifetime two seconds past its hold.
    void Initialise(MineDropSkill* data);
    void Start() override;
    void Update() override;
    void Detonate();
    float DamageAt(NuvraEngine::Vector3 point);
    void ApplyTo(NuvraEngine::Collider* c, NuvraEngine::Vector3 point);
    void RaiseDetonated();
    void OnDrawGizmos();
    static void IgnoreDetonated(LineBlast*) {}

    NuvraEngine::Vector3 get_LateralAxis() { return lateralAxis; }
    void set_LateralAxis(NuvraEngine::Vector3 value) { lateralAxis = value; }

    float length;
    float lifetime;
    float fuse;
    bool hitFlag1;
    System::Object* hitSource;
    bool hitFlag2;
    bool hitFlag3;
    float radius;
    int32_t damage;
    int32_t mode;
    int32_t killCount;
    System::Collections::Generic::List<EnemyCharacterBase*>* hitReceivers;
    LineBlastDetonated* detonated;
    NuvraEngine::Vector3 lateralAxis;

    static inline LineBlastDetonated* NoDetonatedHandler = nullptr;
};
} // namespace Game
