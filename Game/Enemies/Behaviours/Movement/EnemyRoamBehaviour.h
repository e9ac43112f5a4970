#pragma once
// EnemyRoamBehaviour: walks from one random destination to the next in a
// ring round its target, facing the target or the path as it goes. It
// never ends on its own; only an enemy that may not move is done.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class RoamSettings : public System::Object
{
    VORPEX_CLASS(RoamSettings, System::Object)
public:
    // The ring round the target, in units.
    float min;
    float max;
    // Face the target while roaming (else the walking direction).
    bool faceTarget;
};

class EnemyRoamBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyRoamBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Roam";

    void ManagedConstructor() override;
    System::String* get_Name() override;
    // The base's begin, the first destination, the moving sound.
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;
    // The base's arrival, then the next destination round the target.
    void OnTargetReached() override;
    // A destination round the owner's resolution of the target.
    void UpdateTarget() override;

    RoamSettings* roam;
};
} // namespace Game
