#pragma once
// EnemyBehaviour: the base of everything an enemy can do (chase, strike,
// leap, summon, hide). An enemy holds an ordered list of them, runs one at
// a time and recognises the kinds by get_Name. A behaviour owns its start
// test (enable flag, time budget, condition assets), what its begin and end
// switch (animator bool, objects, links, end actions, a pause), and the
// toolbox its kinds share: turning, line of sight, lead prediction and the
// hit pipeline.
//
//   int32_t state = behaviour->UpdateBehaviour(); // 0 idle, 1 running, 2 busy, 3 done
//   if (behaviour->CanStart()) behaviour->Begin();
//
// The fields below are the stored layout of a behaviour: its tuning first,
// then its run-time state, then the members the game core reaches (damage
// for the current difficulty, hit record, attack counter, follow-up
// behaviour).

#include "Game/Combat/HitData.h"

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class PlayerCharacter;
}

namespace Waypath
{
class PointToPointPath;
class Seeker;
} // namespace Waypath

namespace Game
{
class BehaviourCondition;
class BehaviourEndActions;
class BehaviourLink;
class EnemyCharacter;
class EnemyMoveTuning;
class EnemyPathTuning;
class RandomTextList;
class TargetSelector;
class TimerCondition;

class EnemyBehaviour : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyBehaviour, NuvraEngine::ScriptBehaviour)
public:
    // The base kind's name; every kind answers its own.
    static constexpr const char* kName = "Behaviour";

    // State codes an update returns.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kRunning = 1;
    // No re-selection while it is returned; a locked behaviour always counts as it.
    static constexpr int32_t kBusy = 2;
    // Finished: the owner ends it and selects again in the same update.
    static constexpr int32_t kDone = 3;
    // Condition modes.
    static constexpr int32_t kAllConditions = 0;
    static constexpr int32_t kAnyCondition = 1;
    static constexpr int32_t kNoCondition = 2;
    // The sound kind a landed strike plays.
    static constexpr int32_t kHitSound = 1;
    // The sound kind moving behaviours play while they run.
    static constexpr int32_t kMoveSound = 0;
    // Directions no longer than this give no turn.
    static constexpr float kMinTurnLength = 0.2f;

    // A new behaviour owns fresh records and lists.
    void ManagedConstructor() override;

    // --- Virtual operations, in slot order ----------------------------------
    // The text naming the behaviour's kind.
    virtual System::String* get_Name();
    // Wake-up: owner, seeker and own transform found, enabled, the target
    // radius resolved.
    virtual void Awake();
    // Start-up: the condition assets replaced by initialised clones.
    virtual void Start();
    virtual void OnDisable() {}
    // One update; the state code. The base is done at once.
    virtual int32_t UpdateBehaviour() { return kDone; }
    virtual void Begin();
    virtual void End(bool fromSelection);
    // Enabled, within its time budget and its conditions hold.
    virtual bool CanStart();
    virtual void OnHoldMovementStart() { holdMovement = true; }
    virtual void OnHoldMovementEnd() { holdMovement = false; }
    virtual void DeactivateObjects();
    virtual void ActivateObjects();
    virtual void TurnTowardTarget(NuvraEngine::Vector3 offset);
    virtual void TurnTowardTargetAtSpeed(float speed, NuvraEngine::Vector3 offset);
    virtual void TurnTowardDirection(NuvraEngine::Vector3 direction);
    // Whether the movement record is there to give a turn rate; an error
    // line, once per behaviour, when it is not.
    bool HasTurnRate();
    // When the target object is alive, path searches aim at its transform.
    virtual void UpdateTarget();
    // Stops on a self-destruct, a dead owner, a missing target or a target
    // out of reach; else deals the hit.
    virtual void OnHitEvent(NuvraEngine::GameObject* targetObject);
    // The player takes the owner's damage; a loot dropper drops. True when
    // the target took it (the player's hit entry accepted it, or loot dropped).
    virtual bool DealHit(NuvraEngine::GameObject* targetObject);
    // Every striking kind answers its own reach; the base warns and refuses.
    virtual bool CanHitTarget(NuvraEngine::Transform* targetTransform);
    // The owner's damage for the current difficulty plus its bonus.
    virtual int32_t GetDamage();

    // --- Properties -----------------------------------------------------------
    float get_TimeLeft() { return timeLeft; }
    void set_TimeLeft(float value) { timeLeft = value; }
    bool get_Running() { return running; }
    void set_Running(bool value) { running = value; }
    NuvraEngine::Transform* get_TargetTransform() { return targetTransform; }
    void set_TargetTransform(NuvraEngine::Transform* value) { targetTransform = value; }
    NuvraEngine::GameObject* get_DestinationMarker() { return destinationMarker; }
    void set_DestinationMarker(NuvraEngine::GameObject* value) { destinationMarker = value; }
    bool get_TargetReached() { return targetReached; }
    EnemyCharacter* get_Owner() { return owner; }
    void set_BehaviourEnabled(bool value) { behaviourEnabled = value; }
    bool get_IsRunning() { return running; }

    // --- Start test and time budget -----------------------------------------
    // The conditions combined by `conditionMode`, stopping at the deciding one.
    bool ConditionsHold();
    // A fresh budget: drawn from the range or the fixed one.
    void RestartTimeLimit();
    // The budget counts down in owner time while the behaviour is current.
    void TickTimeLimit();
    // The linked behaviour's first timer condition ready from now.
    void ResetLinkedTimer(EnemyBehaviour* next);

    // --- Services for the kinds ---------------------------------------------
    // The owner's resolution of `target`; none when it has none.
    NuvraEngine::GameObject* GetTargetObject();
    // The target object's position, or this object's own when there is none.
    NuvraEngine::Vector3 GetTargetPosition();
    void SetTargetObject(NuvraEngine::GameObject* value);
    // The owner's feet: its separate body at ground height, or its body transform.
    NuvraEngine::Vector3 GetFeetPosition();
    // Instant turn about the vertical axis to face the horizontal direction.
    void FaceDirection(NuvraEngine::Vector3 direction);
    void FaceTarget();
    void FaceTargetWithOffset(NuvraEngine::Vector3 offset);
    // A turn toward the horizontal direction capped at owner time step x
    // speed x owner time factor degrees; none for directions no longer
    // than minLength.
    void TurnTowards(NuvraEngine::Transform* turned, NuvraEngine::Vector3 direction, float speed, float minLength);
    static float XZSqrDistance(NuvraEngine::Vector3 a, NuvraEngine::Vector3 b);
    // Horizontal distance strictly below r.
    static bool IsWithinXZDistance(NuvraEngine::Vector3 a, NuvraEngine::Vector3 b, float r);
    bool IsWithinXZDistanceOf(NuvraEngine::Vector3 point, float r);
    // A random unit direction times a uniform draw from [range.x, range.y].
    static NuvraEngine::Vector2 RandomRingOffset(NuvraEngine::Vector2 range);
    // Line of sight from one unit above this object to one unit above the target.
    bool CanSeeTarget(bool checkAngle, float radius, float maxDistance);
    // The sight cast without the target test.
    static bool IsSphereCastBlocked(int32_t mask, NuvraEngine::Vector3 from, NuvraEngine::Vector3 to, float radius,
                                    float maxDistance);
    bool OwnerHasEffect(int32_t kind);
    // Where the player will be: its position led by its velocity, or the
    // decoy's position while a decoy lives.
    NuvraEngine::Vector3 PredictPlayerPosition(PlayerCharacter* player, float gain, float range);
    NuvraEngine::Vector3 PredictPlayerPositionLinear(PlayerCharacter* player, float t);
    // A self-destructing owner kills itself in place of striking.
    bool IsSelfDestructing();
    void OnOwnerHitEvent() { OnHitEvent(GetTargetObject()); }

    // --- What the base reads of its owner -----------------------------------
    // The owner's enemy-clock step times its time factor: every behaviour
    // duration runs in it.
    float OwnerScaledStep();
    // Tells the owner this behaviour began: every behaviour's objects off,
    // then this one's on.
    void AnnounceBegin();

    // Members earlier stand-ins reached.
    void SetDifficultyDamage(int32_t value) { difficultyDamage = value; }
    // The initial counter copied into the current one.
    void ResetAttackCounter() { attackCounter = initialAttackCounter; }
    // Starts the linked follow-up behaviour; a line with this behaviour's
    // name in the log when it has none.
    void StartLinkedBehaviour();

    // Tuning.
    System::Collections::Generic::List<BehaviourCondition*>* conditions;
    // 0 all must hold, 1 any must hold, 2 none may hold.
    int32_t conditionMode;
    BehaviourEndActions* endActions;
    BehaviourLink* link;
    int32_t state;
    // While running, the owner's colliders are off and its health bar hidden.
    bool toggleBodyWhileActive;
    bool useTimeLimit;
    bool randomTimeLimit;
    float timeLimit;
    float timeLimitMin;
    float timeLimitMax;
    EnemyMoveTuning* movement;
    EnemyPathTuning* pathTuning;
    // The animator bool raised while the behaviour runs.
    RandomTextList* animatorBool;
    TargetSelector* target;
    bool lockUntilReleased;
    bool pauseAfterEnd;
    float pauseSeconds;
    bool holdMovement;
    System::String* label;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* activeObjects;
    // Run-time state.
    bool initialised;
    EnemyCharacter* owner;
    bool canMove;
    float minMoveScale;
    Waypath::Seeker* seeker;
    NuvraEngine::Transform* ownTransform;
    Waypath::PointToPointPath* path;
    int32_t currentWaypoint;
    bool targetReached;
    bool canSearchAgain;
    NuvraEngine::Vector3 targetPoint;
    NuvraEngine::Vector3 targetDirection;
    float lastRepathTime;
    bool silentNextHit;
    bool behaviourEnabled;
    bool locked;
    bool repathScheduled;
    bool waitingForPath;
    float timeLeft;
    bool running;
    NuvraEngine::Transform* targetTransform;
    NuvraEngine::GameObject* destinationMarker;

    // What the game core reaches.
    int32_t difficultyDamage;
    HitData hit;
    int32_t baseDamage;
    NuvraEngine::GameObject* effectPrefab;
    int32_t attackCounter;
    int32_t initialAttackCounter;
    EnemyBehaviour* linkedBehaviour;
    // While it runs, its owner makes no sound.
    bool muted;
    // The frame in which End last lowered the animator bool (-1: never).
    int32_t boolLoweredFrame;
    // A turn was asked of it without a movement record, and logged.
    bool reportedNoMovement;

    // --- Path following (EnemyPathFollower.cpp) ---------------------------
    // Requests paths toward `targetTransform` on the object's seeker, at
    // most one per `pathTuning.repathRate`, and turns the latest path into
    // the velocity a moving kind hands its owner.
    // A search now when the rate allows, else one delayed search.
    virtual void TrySearchPath();
    // While the owner is stunned by an effect, a new destination near the
    // player or the decoy; otherwise nothing.
    virtual void OnTargetReached();
    // The seeker's completion callback (added at wake-up), main thread.
    virtual void OnPathComplete(Waypath::PointToPointPath* completed);
    // One request from the owner's feet to the target on the owner's graphs;
    // with no target even after UpdateTarget, the behaviour is done (3).
    void SearchPath();
    void StartRepeatingPathSearch();
    // The desired velocity at that position along the latest path.
    NuvraEngine::Vector3 CalculateVelocity(NuvraEngine::Vector3 position);
    // One walking step along the latest path: the velocity at the owner's
    // feet handed to the owner, with a turn toward the target (faceTarget)
    // or along the path, unless movement is held; the velocity.
    NuvraEngine::Vector3 WalkPathStep(bool faceTarget);
    // The look-ahead point on segment a -> b, `forwardLook` beyond p's
    // projection, at p's height.
    NuvraEngine::Vector3 CalculateTargetPoint(NuvraEngine::Vector3 p, NuvraEngine::Vector3 a, NuvraEngine::Vector3 b);
    // Moves the destination marker to a reachable random point at a
    // distance in range round the anchor and searches toward it.
    NuvraEngine::GameObject* PickDestinationNear(NuvraEngine::GameObject* anchor, NuvraEngine::Vector2 range);
    // A new empty marker object named after this object, beside it under
    // its parent: what wandering kinds make the path target.
    NuvraEngine::GameObject* NewDestinationMarker();
    // Coroutines, started by name on the behaviour's own scheduler.
    System::Collections::IEnumerator* RepathLater() { return RepathLaterRoutine(); }
    System::Collections::IEnumerator* RepeatTrySearchPath() { return RepeatTrySearchPathRoutine(); }
    Nuvra::Vorpex::ManagedEnumerator RepathLaterRoutine();
    // Raises the current animator bool a frame later, while still running.
    Nuvra::Vorpex::ManagedEnumerator RaiseAnimatorBoolLater();
    Nuvra::Vorpex::ManagedEnumerator RepeatTrySearchPathRoutine();
    // OnPathComplete joins the seeker's completion callback (once, however
    // often it is called).
    void ListenForPaths();
    // Whether the current game state lets enemies search paths.
    static bool EnemyAIAllowed();
    // ----------------------------------------------------------------------
};
} // namespace Game
