#pragma once
// EnemyArmourBreak: an armoured enemy's reaction, once, to the loss of its
// shield bar: it staggers for a frame plus `staggerTime`, becomes faster
// for good (a speed effect that never expires), takes two new sounds and
// throws its armour pieces (the health record's extra bars) off with
// physics, one armour sound per piece.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;
class SoundEvent;

class EnemyArmourBreak : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyArmourBreak, NuvraEngine::ScriptBehaviour)
public:
    // The name of the permanent speed effect and the bool the break clears
    // beside the stagger bool.
    static constexpr const char* kSpeedEffectName = "ArmourBroken";
    static constexpr const char* kIntactBool = "ArmourIntact";
    // The sound kind each thrown piece plays, and the kinds whose sounds
    // the broken armour replaces.
    static constexpr int32_t kPieceSoundKind = 10;
    static constexpr float kThrowScale = 10.0f;
    static constexpr float kThrowRadius = 5.0f;
    static constexpr float kThrowUpwards = 0.25f;

    void ManagedConstructor() override;
    void Start();
    void Update();
    Nuvra::Vorpex::ManagedEnumerator StaggerRoutine();
    System::Collections::IEnumerator* Stagger() { return StaggerRoutine(); }

    // (minimum, maximum) of a piece's force before the scale.
    NuvraEngine::Vector2 throwForceRange;
    EnemyCharacter* enemy;
    System::String* staggerBool;
    float speedMultiplier;
    float staggerTime;
    NuvraEngine::GameObject* intactObject;
    NuvraEngine::GameObject* brokenObject;
    SoundEvent* brokenSound1;
    SoundEvent* brokenSound6;
    bool broken;

private:
    void Break();
    void ThrowPieces();
};
} // namespace Game
