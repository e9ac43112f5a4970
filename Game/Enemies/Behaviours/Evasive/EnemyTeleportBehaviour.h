#pragma once
// EnemyTeleportBehaviour: the enemy vanishes and reappears at a random
// reachable point round its target: in a cone behind it, along its facing
// or along the player's movement, between the ring's two distances. Each
// rejected sample widens the cone; a search is five samples, and up to
// five searches are made before the enemy gives up and stays. Its screen
// indicator is off while it runs. Either it runs by itself from Begin, or
// its clip drives it: "StartSearch" starts the search, "PlayVanishSound"
// and "PlayAppearSound" the sounds, and the clip's end ends it.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class TeleportRing : public System::Object
{
    VORPEX_CLASS(TeleportRing, System::Object)
public:
    // Accepted distances of the destination from the target.
    float minDistance;
    float maxDistance;
};

class EnemyTeleportBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyTeleportBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Teleport";
    static constexpr int32_t kVanishSound = 10;
    static constexpr int32_t kAppearSound = 11;
    static constexpr int32_t kSamplesPerSearch = 5;
    // Searches after the one Begin makes: attempts above this give up.
    static constexpr int32_t kLastAttempt = 4;
    static constexpr float kMaxHalfCone = 180.0f;
    // The radius of the clearance cast from the target to a destination.
    static constexpr float kClearanceRadius = 0.15f;
    // The samples' rays start at this height over the target.
    static constexpr float kRayHeight = 1.0f;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Begin() override;
    void End(bool fromSelection) override;
    // Busy until it has arrived or given up, then done.
    int32_t UpdateBehaviour() override;

    // One search of up to five samples; `found` and `destination` tell.
    void FindDestination();
    void TrySearch();
    void Finish();
    void StartSearch();
    void PlayVanishSound();
    void PlayAppearSound();
    Nuvra::Vorpex::ManagedEnumerator SoundRoutine(bool vanish);
    // The direction the cone opens round; zero for a standing player.
    NuvraEngine::Vector3 ConeAxis(NuvraEngine::GameObject* aimed);

    TeleportRing* ring;
    float initialCone;
    bool useFacing;
    float coneStep;
    bool eventDriven;
    bool effectAtStart;
    float effectLifetime;
    bool effectAtDestination;
    bool delayedSounds;
    float vanishSoundDelay;
    float arrivalSoundDelay;
    // Run-time.
    bool found;
    NuvraEngine::Vector3 destination;
    float cone;
    int32_t attempts;
    bool searching;

private:
    void SpawnEffect(NuvraEngine::Vector3 at);
};
} // namespace Game
