#pragma once
// EnemyAttachedEffect: an effect that rides along with one enemy (a burning
// aura, a stun mark) at the offset it had from the enemy's body when it
// started, optionally turned toward the camera. When the enemy dies or goes
// the particles stop and the effect lingers a moment before it is removed.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class ParticleSystem;
}

namespace Game
{
class EnemyCharacter;

class EnemyAttachedEffect : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyAttachedEffect, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kDefaultLinger = 0.5f;

    void ManagedConstructor() override;
    void Start();
    void Update();
    System::Collections::IEnumerator* EndRoutine() { return End(); }

    // Serialized, in this order.
    EnemyCharacter* enemy;
    float lingerTime;
    bool faceCamera;
    NuvraEngine::ParticleSystem* particles;
    // Run time.
    NuvraEngine::Vector3 offset;
    bool finished;

private:
    Nuvra::Vorpex::ManagedEnumerator End();
};
} // namespace Game
