#pragma once
// LiftField: the object the lift skill leaves on the floor. Its visual
// grows to the skill's radius in the player's time; then it bursts once:
// up to the level's number of enemies inside, drawn one after another
// without repeats, are lifted. An ordinary enemy is held, raised and
// killed by the field's hit; a boss is raised along a curve, struck after
// a delay and set down again. The visual, the ring and the field go at the
// burst or once a lift is over, each by its own removal mode. The enemy
// sequences run on the enemy or on the upgrade manager and outlive the
// field; an enemy destroyed on the way ends its sequence quietly.
//
//   liftUpgrade->PlaceField(point);           // the prefab carries it

#include "Game/Combat/HitData.h"

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;
class LiftFieldUpgrade;
class TimedEffect;

class LiftField : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LiftField, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    static constexpr const char* kStunName = "LiftFieldStun";
    static constexpr const char* kHoldName = "LiftFieldHold";
    static constexpr const char* kHitSource = "LiftField";
    static constexpr const char* kLiftKillStat = "liftFieldKills";
    static constexpr const char* kLiftKillOfPrefix = "liftFieldKillsOf";
    static constexpr const char* kLiftSound = "liftFieldLift";
    static constexpr const char* kCollapseSound = "liftFieldCollapse";
    static constexpr const char* kCollapseMethod = "Collapse";
    static constexpr float kCollapseDelay = 0.1f;
    static constexpr float kEffectLifetime = 2.0f;
    static constexpr float kGraphUpdateDelay = 1.0f;
    static constexpr float kVisualGrowRate = 6.0240965f;
    static constexpr int32_t kBossKind = 3;
    static constexpr int32_t kLiftEase = 4;

    void Start();
    void Update();
    void Burst();
    void AfterBurst();
    void Collapse();
    void LiftEnemy(EnemyCharacter* enemy);
    // The box update of the path graphs above the field, when a kit is on.
    void RequestGraphUpdate();

    // The per-enemy sequences take what they need as arguments: they run
    // on the enemy or the upgrade manager and outlive the field.
    static Nuvra::Vorpex::ManagedEnumerator DelayedRemoval(LiftField* field, LiftFieldUpgrade* from);
    static Nuvra::Vorpex::ManagedEnumerator LiftOrdinary(EnemyCharacter* enemy, LiftFieldUpgrade* from, HitData hit,
                                                         float floorY);
    static Nuvra::Vorpex::ManagedEnumerator LiftBoss(EnemyCharacter* boss, LiftFieldUpgrade* from, HitData hit);
    static Nuvra::Vorpex::ManagedEnumerator GrowLiftVisual(NuvraEngine::GameObject* visual, float size);
    static Nuvra::Vorpex::ManagedEnumerator DelayedBossEffect(EnemyCharacter* boss, LiftFieldUpgrade* from);
    static Nuvra::Vorpex::ManagedEnumerator DelayedStrike(EnemyCharacter* boss, TimedEffect* hold, float delay,
                                                          HitData hit);
    static Nuvra::Vorpex::ManagedEnumerator DelayedDestroy(NuvraEngine::GameObject* visual, float delay);

    LiftFieldUpgrade* upgrade;
    float elapsed;
    HitData hit;
    NuvraEngine::GameObject* startEffect;
    NuvraEngine::GameObject* endEffect;
    ObjectList* levelOneObjects;
    ObjectList* higherLevelObjects;
    NuvraEngine::GameObject* visual;
    NuvraEngine::GameObject* ring;
    bool burst;
    // How many enemies the burst lifted (tests and the trace read it).
    int32_t lifted;
};
} // namespace Game
