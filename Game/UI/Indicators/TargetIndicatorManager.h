#pragma once
// TargetIndicatorManager: the off-screen target indicators. Any object
// adds itself as a target of a kind (an int 0..20) and removes itself
// again; each kind has a group that decides which of its targets get an
// edge widget (the nearest to the player when there are more than its
// maximum), and the widgets come from one pool the manager fills at
// wake-up. One live instance, kept across scene loads; its game object is
// inactive until the run's rooms, the pause and the player switch it on,
// and while it is inactive no group refreshes and no widget shows.
//
//   TargetIndicatorManager::AddTarget(enemyObject, 0);     // from any caller
//   TargetIndicatorManager::get_Instance()->HideAll();
//
// Settings are in reference units of a screen 1536 units high and are
// turned into pixels whenever the screen size changes; the ring's radii
// and its centre (1024, 768) are local coordinates of the indicator root.
//
// One name per member: other areas name some members differently; these
// are the same member as the one named here:
//   SetMarked(marked, target)     = SetEffectMark (a timed effect's mark)
//   SetAlert(on, target)          = SetBehaviourMark (an enemy behaviour's mark)
//   ShowGroups                    = ShowAll
//   RefreshGroups                 = ApplyDefaultVisibility
//   HandleScreenSizeChanged       = RecomputeScreenScale on the live instance

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/UI/Indicators/IndicatorRing.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class TargetIndicator;
class TargetIndicatorGroup;

class TargetIndicatorManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TargetIndicatorManager, NuvraEngine::ScriptBehaviour)
public:
    using GroupList = System::Collections::Generic::List<TargetIndicatorGroup*>;
    using IndicatorList = System::Collections::Generic::List<TargetIndicator*>;
    using GroupMap = OrderedMap<int32_t, TargetIndicatorGroup*>;
    using MarkMap = OrderedMap<NuvraEngine::GameObject*, bool>;

    // Widgets made at wake-up.
    static constexpr int32_t kInitialPoolSize = 8;
    // Between the prefab's name and the pool count in a new widget's name.
    static constexpr const char* kIndicatorNameSeparator = " #";
    // The set-up method the wake-up calls again by name while the entity
    // registry does not exist yet.
    static constexpr const char* kSetUpMethod = "SetUp";

    void ManagedConstructor() override;
    void Awake() { SetUp(); }
    void OnDestroy();
    // Every group's frame, in list order.
    void Update();
    // The wake-up: waits a frame for the entity registry, leaves when
    // another instance lives, then builds the groups by kind and the pool
    // and switches its own object off.
    void SetUp();

    static TargetIndicatorManager* get_Instance();

    // Callers' entry points (the target first, as the game's callers hold
    // it). They go through the UI services, whose answer in the running
    // game is the live instance and in other areas' tests their recording
    // fake; a null or destroyed target is not passed on.
    static void AddTarget(NuvraEngine::GameObject* target, int32_t kind);
    static void RemoveTarget(NuvraEngine::GameObject* target, int32_t kind);
    // A timed effect's mark on the target's indicator.
    static void SetMarked(bool marked, NuvraEngine::GameObject* target);
    // Every group of the live instance refreshes on the next frame (gone
    // targets dropped, widgets bound again).
    static void RefreshAll();
    // The flow controller's screen-size announcement.
    static void HandleScreenSizeChanged();

    // The instance's own operations. A null or destroyed target is ignored;
    // a kind without a group raises KeyNotFoundException and changes nothing.
    void AddTarget(int32_t kind, NuvraEngine::GameObject* target);
    void RemoveTarget(int32_t kind, NuvraEngine::GameObject* target);
    void ShowAll();
    void HideAll();
    void ClearAll();
    void ApplyDefaultVisibility();
    // Shows the mark on the target's widget in the first group (when it has
    // one) and stores it for any widget that binds the target later.
    void SetBehaviourMark(bool on, NuvraEngine::GameObject* target);
    void SetEffectMark(bool on, NuvraEngine::GameObject* target);
    // The first pooled widget, or a new one when the pool is empty (none
    // without a usable prefab).
    TargetIndicator* AcquireIndicator();
    void ReleaseIndicator(TargetIndicator* indicator);
    TargetIndicator* CreateIndicator();
    bool IsOffCentre(float x, float y) { return GetRing().IsOffCentre(x, y); }
    void RecomputeScreenScale();

    // The group of a kind; a missing one raises KeyNotFoundException.
    TargetIndicatorGroup* GetGroup(int32_t kind);
    // The ring for the current screen scale.
    const IndicatorRing& GetRing() { return ring; }
    NuvraEngine::Vector3 get_LookOffset() { return lookOffset; }
    int32_t get_RefreshInterval() { return refreshInterval; }
    GroupList* get_Groups() { return groups; }
    IndicatorList* get_Pool() { return pool; }
    MarkMap* get_BehaviourMarks() { return behaviourMarks; }
    MarkMap* get_EffectMarks() { return effectMarks; }
    float get_SquaredNearDistance() { return squaredNearDistance; }
    void set_SquaredNearDistance(float value);
    float get_SquaredFarDistance() { return squaredFarDistance; }
    void set_SquaredFarDistance(float value);
    float get_InverseBand() { return inverseBand; }
    void set_InverseBand(float value);

    // Serialized settings and run-time state, in this order.
    NuvraEngine::GameObject* indicatorRoot;
    NuvraEngine::GameObject* indicatorPrefab;
    float indicatorScale;
    int32_t refreshInterval;
    GroupList* groups;
    float nearRadius;
    float nearDistance;
    float scaledNearDistance;
    float farRadius;
    float farDistance;
    float scaledFarDistance;
    NuvraEngine::Vector3 lookOffset;
    float halfWidth;
    float scaledHalfWidth;
    float halfHeight;
    float scaledHalfHeight;
    IndicatorList* pool;
    GroupMap* groupsByKind;
    MarkMap* behaviourMarks;
    MarkMap* effectMarks;
    float squaredNearDistance;
    float squaredFarDistance;
    float inverseBand;

private:
    void SyncRing();
    // The ring the widgets place themselves on, kept in step with the
    // scaled settings above.
    IndicatorRing ring;

    static inline TargetIndicatorManager* Instance = nullptr;
};
} // namespace Game
