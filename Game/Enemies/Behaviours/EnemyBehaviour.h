#pragma once
// EnemyBehaviour: the base of everything an enemy can do (chase, strike,
// leap, summon, hide). An enemy holds an ordered list of them, runs one at
// a time and recognises the kinds by get_Name. The fields below are the
// stored layout of a behaviour: its tuning first, then its run-time state,
// then the members the game core reaches (damage for the current
// difficulty, hit record, attack counter, follow-up behaviour).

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

class EnemyBehaviour : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyBehaviour, NuvraEngine::ScriptBehaviour)
public:
    // The base kind's name; every kind answers its own.
    static constexpr const char* kName = "Behaviour";

    // A new behaviour owns fresh records and lists.
    void ManagedConstructor() override;
    // The text naming the behaviour's kind.
    virtual System::String* get_Name();

    bool get_IsRunning() { return running; }
    void SetDifficultyDamage(int32_t value) { difficultyDamage = value; }
    // The initial counter copied into the current one.
    void ResetAttackCounter() { attackCounter = initialAttackCounter; }
    // Starts the linked follow-up behaviour; a line with this behaviour's
    // name in the log when it has none.
    void StartLinkedBehaviour();
    // Stops the behaviour; what each kind undoes on the way out comes with
    // its own operations.
    void End(bool interrupted)
    {
        (void)interrupted;
        running = false;
    }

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
    // The look-ahead point on segment a -> b, `forwardLook` beyond p's
    // projection, at p's height.
    NuvraEngine::Vector3 CalculateTargetPoint(NuvraEngine::Vector3 p, NuvraEngine::Vector3 a, NuvraEngine::Vector3 b);
    // Moves the destination marker to a reachable random point at a
    // distance in range round the anchor and searches toward it.
    NuvraEngine::GameObject* PickDestinationNear(NuvraEngine::GameObject* anchor, NuvraEngine::Vector2 range);
    // Coroutines, started by name on the behaviour's own scheduler.
    System::Collections::IEnumerator* RepathLater() { return RepathLaterRoutine(); }
    System::Collections::IEnumerator* RepeatTrySearchPath() { return RepeatTrySearchPathRoutine(); }
    Nuvra::Vorpex::ManagedEnumerator RepathLaterRoutine();
    Nuvra::Vorpex::ManagedEnumerator RepeatTrySearchPathRoutine();
    // Whether the current game state lets enemies search paths.
    static bool EnemyAIAllowed();
    // ----------------------------------------------------------------------
};
} // namespace Game
