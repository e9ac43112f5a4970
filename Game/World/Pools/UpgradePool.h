#pragma once
// UpgradePool: places the upgrades of the upgrade manager's three
// collections on fixed grids of slots at every run start. Where an upgrade
// lands decides whether it becomes purchasable (state 4) and its rarity;
// the offer and shop screens read the node maps to show the grids. The
// pool also keeps one seen-this-run flag per collection.
//
//   UpgradePool* pool = UpgradePool::get_Instance();
//   pool->Rebuild();                                   // a new run
//   UpgradeNode* node = pool->kind3Nodes->Get(slot);   // node->upgrade, its state and rarity
//
// Bad layout data (a missing slot or link, a layout longer than its
// collection) raises the runtime's exception from the checked accessors
// and stops the build of that grid; maps already rebuilt stay replaced.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
template <class K, class V>
class OrderedMap;
class UpgradeEffect;
class UpgradeLayout;
class UpgradeNode;

class UpgradePool : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradePool, NuvraEngine::ScriptBehaviour)
public:
    // Slot -> node, in placing order.
    using NodeMap = OrderedMap<int32_t, UpgradeNode*>;
    using NodeList = System::Collections::Generic::List<UpgradeNode*>;
    using UpgradeList = System::Collections::Generic::List<UpgradeEffect*>;
    using GroupList = System::Collections::Generic::List<UpgradeList*>;
    // The kind-2 grid: six rows of four slots.
    static constexpr int32_t kRowWidth = 4;
    static constexpr int32_t kLastRow = 5;
    static constexpr int32_t kAcquiredState = 3;
    static constexpr int32_t kPurchasableState = 4;

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();
    // The live instance or null.
    static UpgradePool* get_Instance() { return Instance; }

    bool get_Kind2Seen() { return kind2Seen; }
    void set_Kind2Seen(bool value) { kind2Seen = value; }
    bool get_Kind3Seen() { return kind3Seen; }
    void set_Kind3Seen(bool value) { kind3Seen = value; }
    bool get_Kind4Seen() { return kind4Seen; }
    void set_Kind4Seen(bool value) { kind4Seen = value; }

    // Clears the seen flags, then builds kinds 3 and 4 with BuildGrid and
    // kind 2 with BuildGroupedGrid from the manager's collections (whose
    // lists are sorted in place).
    void Rebuild();
    // The run start's form: rebuilds the live pool (nothing without one),
    // logs one line per placed grid, and logs a data error instead of
    // letting it stop the run's set-up.
    static void RebuildForRun();

    static NodeMap* BuildGrid(UpgradeLayout* layout, UpgradeList* upgrades);
    static NodeMap* BuildGroupedGrid(UpgradeLayout* layout, UpgradeList* upgrades);
    static void PlaceGroup(NodeMap* map, UpgradeList* group, int32_t base);
    static NodeMap* IndexBySlot(NodeList* nodes);

    // Serialized, in this order.
    UpgradeLayout* kind3Layout;
    UpgradeLayout* kind4Layout;
    UpgradeLayout* kind2Layout;
    // Null until the first rebuild; replaced whole by each one.
    NodeMap* kind3Nodes;
    NodeMap* kind4Nodes;
    NodeMap* kind2Nodes;
    bool kind2Seen;
    bool kind3Seen;
    bool kind4Seen;

    static inline UpgradePool* Instance = nullptr;
};
} // namespace Game
