#pragma once
// GUIManager: the scheduler of the scripts' OnGUI methods. It keeps the
// list of behaviours with an OnGUI method and runs two passes the player
// loop drives: the event pass (once per frame, before the script Update),
// which feeds every queued input event to the behaviours, and the repaint
// pass (per display, after that display's cameras). For every event a
// layout pass runs first over the behaviours that use automatic layout and
// orders them by GUI depth; the event then goes front to back (input) or
// back to front (repaint), with the GUI windows between depth 0 and depth 1.
//
//   GUIManager::Create();                  // module start-up: hooks, states of displays 0-7
//   GUIManager::ProcessInputEvents();      // the loop's event hook
//   GUIManager::RepaintDisplay(0);         // the loop's per-display hook
//   GUIManager::Destroy();
//
// Main thread only, no locks.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Objects/BehaviourListNode.h"

#include <cstdint>

namespace Nuvra
{
class PoolAllocator;
class ScriptBehaviour;

// One behaviour's place in one event's delivery order. The behaviour is
// held by instance ID: an OnGUI earlier in the same event may destroy or
// disable it, and its turn is then skipped.
struct GUIParticipant
{
    int32_t m_Depth;
    int32_t m_InstanceID;
    GUIParticipant* m_Previous;
    GUIParticipant* m_Next;
};

class GUIManager
{
public:
    static void Create();
    static void Destroy();
    // Null outside Create/Destroy.
    static GUIManager* Get();

    // The two player-loop hooks.
    static void ProcessInputEvents();
    static void RepaintDisplay(int32_t display);

    // Delivers one event to the behaviours of its display; the caller's
    // event receives the final type (12 when used).
    void DoGUIEvent(InputEvent& event, bool frontToBack);
    // Links the node at the end of the behaviour list (out of any list it is in first).
    void AddBehaviour(BehaviourListNode& node);

    // Realtime of the last mouse-down, mouse-up or key-down of the display.
    float GetLastInputTime(int32_t display) const { return m_LastInputTime[display]; }
    const InputEvent& GetLastEvent(int32_t display) const { return m_LastEvents[display]; }
    bool GetMouseUsed() const { return m_MouseUsed; }
    int32_t GetParticipantCount() const { return m_ParticipantCount; }

    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

private:
    // What must survive between events of a display while no GUIState holds it.
    struct KeyboardState
    {
        int32_t m_KeyboardControl = 0;
        int32_t m_ShowKeyboardFocus = 1;
        GUIWindowList* m_WindowList = nullptr;
        GUINamedControlMap m_NamedControls;
    };

    void RecordInputTime(const InputEvent& event);
    void MoveKeyboardStateIn(int32_t display, GUIState& state);
    void MoveKeyboardStateOut(int32_t display, GUIState& state);
    void CollectParticipants(GUIState& state, int32_t display);
    void RunLayoutPass(GUIState& state, int32_t display);
    void DeliverFrontToBack(GUIState& state, int32_t display);
    void DeliverBackToFront(GUIState& state, int32_t display);
    void MoveKeyboardControlByTab(GUIState& state, bool forward);

    void AppendParticipant(int32_t depth, int32_t instanceID);
    void ClearParticipants();
    void SortParticipantsByDepth();

    BehaviourListNode m_Behaviours;
    bool m_MouseUsed = false;
    GUIParticipant* m_FirstParticipant = nullptr;
    GUIParticipant* m_LastParticipant = nullptr;
    int32_t m_ParticipantCount = 0;
    // The layout behaviours one event collected, by instance ID.
    dynamic_array<int32_t> m_LayoutCandidates{kMemEditorGui};
    // Queue positions of the events the GUI used in one event pass.
    dynamic_array<int32_t> m_UsedEvents{kMemEditorGui};
    float m_LastInputTime[kGUIDisplayCount] = {};
    InputEvent m_LastEvents[kGUIDisplayCount] = {InputEvent(0), InputEvent(0), InputEvent(0), InputEvent(0),
                                                 InputEvent(0), InputEvent(0), InputEvent(0), InputEvent(0)};
    KeyboardState m_KeyboardStates[kGUIDisplayCount];
    GUISharedState* m_SharedState = nullptr;
    GUIState* m_States[kGUIDisplayCount] = {};
};

// The behaviour of a participant or candidate, or null when it is gone or
// no longer takes part (disabled, or its game object deactivated).
ScriptBehaviour* FindGUIBehaviour(int32_t instanceID);
} // namespace Nuvra
