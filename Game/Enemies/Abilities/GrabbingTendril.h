#pragma once
// GrabbingTendril: an enemy's roaming tendril. It wanders around the
// player (when near its owner) or its owner, slows the player's shots and
// moving items that enter it, and holds the player while the player is in
// it (a speed factor and a status, given once however often it touches).
// Everything it holds is let go when the component is disabled, which
// also runs when it is destroyed with its dying owner.

#include "Game/World/Tuning/DifficultyValues.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class EnemyDeathEvent;
class PhysicsCollectible;
class Projectile;
class SoundEvent;

class GrabbingTendril : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GrabbingTendril, NuvraEngine::ScriptBehaviour)
public:
    // The tag of what the tendril can slow (shots and thrown items).
    static constexpr const char* kCatchableTag = "Projectile";
    static constexpr int32_t kHeldStatusKind = 0;
    static constexpr int32_t kGrabSoundKind = 10;
    static constexpr int32_t kReleaseSoundKind = 11;

    void ManagedConstructor() override;
    void Start();
    void OnEnable() { stopped = false; }
    void OnDisable() { ReleaseAll(); }
    void OnDestroy();
    void Update();
    void LateUpdate() { UpdateRope(); }
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);
    void OnOwnerDied(EnemyCharacter* dead, bool heavy);
    void Show();
    void Hide();
    void ChooseWanderTarget();
    void MoveStep();
    void UpdateRope();
    void GrabPlayer();
    void ReleasePlayer();
    // Lets go of the player, the items and the shots; no grabs afterwards.
    void ReleaseAll();

    float slowFactor;
    float playerSpeedFactor;
    float playerStatusValue;
    bool playerHeld;
    System::Collections::Generic::List<PhysicsCollectible*>* slowedItems;
    System::Collections::Generic::List<Projectile*>* slowedProjectiles;
    EnemyCharacter* owner;
    float roamRadius;
    DifficultyFloat chaseRangeByDifficulty;
    float idleTime;
    float moveSpeed;
    bool releaseRequested;
    float idleTimer;
    NuvraEngine::Vector3 wanderTarget;
    bool moving;
    NuvraEngine::Vector3 moveDirection;
    NuvraEngine::GameObject* ropeBase;
    NuvraEngine::GameObject* ropeSegment;
    SoundEvent* grabSound;
    SoundEvent* releaseSound;
    bool stopped;
    EnemyDeathEvent* deathHandler;
};
} // namespace Game
