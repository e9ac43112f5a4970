#pragma once
// ActionBar: the run's card-action charges. It counts the charges of each
// kind, keeps up to five ActionSlot buttons on the current floor's map
// (one per kind, at the map's slot anchors), carries the counts from floor
// to floor and through the suspended-run snapshot, and holds a pending
// board event until the map starts it. Made on first use, kept across
// scene loads; none while the application quits.
//
//   ActionBar::get_Instance()->AddCharge(2);   // counted; shown once the map deals
//   ActionBar::get_Instance()->Init(map);      // at the end of every deal

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
template <class K, class V>
class OrderedMap;
class ActionSlot;
class RoomCardMap;
class RunSnapshot;

class ActionBar : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ActionBar, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kPositions = 5;
    static constexpr int32_t kFree = 6;
    static constexpr int32_t kBoardEventKind = 4;

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void OnDestroy();
    void OnApplicationQuit() { MarkQuitting(); }

    static ActionBar* get_Instance();
    // The live bar without making one.
    static ActionBar* Existing();
    static bool get_IsQuitting() { return IsQuitting; }
    void RegisterFlowHandler();
    static void MarkQuitting() { IsQuitting = true; }

    RoomCardMap* GetMap();
    void SetMap(RoomCardMap* map) { Map = map; }
    void Init(RoomCardMap* map);
    void AddCharge(int32_t kind);
    void UseCharge(int32_t kind);
    void RefreshSlots(bool animate);
    void Refresh();
    void StartPendingBoardEvent();
    void ShowSlot(int32_t kind, int32_t count, bool animate);
    void PulseSlot(int32_t kind);
    void RemoveSlot(int32_t kind);
    void Reset();
    void SaveCounts(RunSnapshot* snapshot);
    void LoadCounts(RunSnapshot* snapshot);
    void DevFill();
    void DevBoardEvent();

    ActionSlot* FindSlot(int32_t kind);
    // The charges of a kind with a count (0, 1, 2, 3, 5); 0 for another.
    int32_t CountOf(int32_t kind);

    OrderedMap<int32_t, ActionSlot*>* Slots;
    RoomCardMap* Map;
    int32_t CountKind2;
    int32_t CountKind3;
    int32_t CountKind0;
    int32_t CountKind1;
    int32_t CountKind5;
    bool BoardEventPending;
    int32_t SlotKinds[kPositions];

private:
    int32_t* CountField(int32_t kind);
    static inline ActionBar* Instance = nullptr;
    static inline bool IsQuitting = false;
};
} // namespace Game
