#pragma once
// RagdollKinematicSwitch: keeps an enemy's ragdoll bodies and its movement
// speed still while the physics step is short. The physics of a short step
// would shake a ragdoll apart, so below 0.015 s the bodies turn kinematic
// and the enemy stands (speed 0); from 0.015 s on they are dynamic and the
// enemy walks at the speed sampled two frames after start. The enemy's
// death switches the component off and `Revive` switches it on again.
//
//   switch->SetKinematic(false);   // bodies dynamic, the sampled speed back

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Rigidbody;
}

namespace Game
{
class EnemyCharacter;

class RagdollKinematicSwitch : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RagdollKinematicSwitch, NuvraEngine::ScriptBehaviour)
public:
    // The shortest fixed step at which the bodies are dynamic.
    static constexpr float kLongStep = 0.015f;

    void ManagedConstructor() override;
    // The speed is sampled two frames in, once the enemy's set-up has
    // settled its movement record.
    System::Collections::IEnumerator* Start() { return StartRoutine(); }
    Nuvra::Vorpex::ManagedEnumerator StartRoutine();
    void Update();
    // The flag on every live body; a live enemy stands (true) or walks at
    // the sampled speed (false).
    void SetKinematic(bool value);

    System::Collections::Generic::List<NuvraEngine::Rigidbody*>* bodies;
    EnemyCharacter* enemy;
    float savedSpeed;
    bool ready;
    bool kinematic;
};
} // namespace Game
