/*
 * Delivers input and repaint events to the OnGUI methods of script behaviours. Both player-loop
 * hooks end in DoGUIEvent, which moves the display's keyboard state into its GUIState, collects
 * the behaviours, runs a layout pass that fixes their depth order, delivers the event and moves
 * the keyboard state out again. Behaviours are held by instance ID across script calls and looked
 * up anew for each turn, since a script may destroy or disable others. The participant list is
 * rebuilt for each event, while the mouse-used flag carries over between events and displays.
 */
#include "Runtime/IMGUI/GUIManager.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/PoolAllocator.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUINeighbours.h"
#include "Runtime/IMGUI/GUIScriptingClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

#include <cassert>
#include <new>
#include <utility>

namespace Nuvra
{
namespace
{
// The layout word and skin mode the pass hands to a behaviour's GUI entry.
constexpr int32_t kLayoutNone = 0;
constexpr int32_t kLayoutAutomatic = 1;
constexpr int32_t kSkinModeGame = 0;
// Windows take their turn between depth 0 and depth 1.
constexpr int32_t kWindowDepth = 1;

GUIManager* s_Manager = nullptr;
// Made on first use, freed with every other pool at runtime clean-up.
PoolAllocator* s_ParticipantPool = nullptr;

bool IsValidDisplay(int32_t display)
{
    return display >= 0 && display < kGUIDisplayCount;
}

void InvokeSetMouseMoved()
{
    if (const CommonScriptingClasses* classes = GetCommonScriptingClasses())
        InvokeGUIHelper(classes->m_SendMouseEventsSetMouseMoved.m_Method, {});
}

// Keeps the display on the display stack for one event, whichever way the event ends.
class DisplayScope
{
public:
    explicit DisplayScope(int32_t display) { PushGUIDisplay(display); }
    ~DisplayScope() { PopGUIDisplay(); }
    DisplayScope(const DisplayScope&) = delete;
    DisplayScope& operator=(const DisplayScope&) = delete;
};

// Looks the behaviour up at the moment of the call. One that is gone counts as not having used the
// event, so delivery goes on to the next participant.
bool CallBehaviourGUI(int32_t instanceID, int32_t layout, int32_t display)
{
    ScriptBehaviour* behaviour = FindGUIBehaviour(instanceID);
    return behaviour != nullptr && behaviour->DoGUI(layout, kSkinModeGame, display);
}

// Merges two runs sorted by depth; on equal depths the first run's node
// comes first, which keeps the sort stable.
GUIParticipant* MergeByDepth(GUIParticipant* a, GUIParticipant* b)
{
    GUIParticipant head{0, 0, nullptr, nullptr};
    GUIParticipant* tail = &head;
    while (a != nullptr && b != nullptr)
    {
        // A reference to the list pointer itself, so advancing it below moves a or b along. The
        // strict comparison picks a on a tie: depths 0, 2 in a and 1, 2 in b merge to 0, 1, a's 2,
        // b's 2.
        GUIParticipant*& smaller = b->m_Depth < a->m_Depth ? b : a;
        tail->m_Next = smaller;
        tail = smaller;
        smaller = smaller->m_Next;
    }
    tail->m_Next = a != nullptr ? a : b;
    return head.m_Next;
}

// Sorts the first count nodes through m_Next alone; m_Previous is stale afterwards. The count must
// not exceed the list's length, because the walk to the second half does not test for null. Five
// nodes split into 2 and 3.
GUIParticipant* MergeSortByDepth(GUIParticipant* first, int32_t count)
{
    if (count < 2)
    {
        if (first != nullptr)
            first->m_Next = nullptr;
        return first;
    }
    const int32_t half = count / 2;
    GUIParticipant* second = first;
    for (int32_t i = 0; i < half; ++i)
        second = second->m_Next;
    GUIParticipant* right = MergeSortByDepth(second, count - half);
    GUIParticipant* left = MergeSortByDepth(first, half);
    return MergeByDepth(left, right);
}
} // namespace

ScriptBehaviour* FindGUIBehaviour(int32_t instanceID)
{
    Object* object = FindInObjectIDMap(instanceID);
    // The class check must come before the static_cast, because an instance ID can name an object
    // of another class.
    if (object == nullptr || !IsDerivedFrom(object->GetClassIDFromFlags(), ClassIDs::ScriptBehaviour))
        return nullptr;
    ScriptBehaviour* behaviour = static_cast<ScriptBehaviour*>(object);
    if (!behaviour->IsAddedToManager() || behaviour->IsInDestruction())
        return nullptr;
    return behaviour;
}

GUIManager::GUIManager()
{
    m_Behaviours.MakeEmptyHead();
    // The shared state comes first because each GUIState is constructed with a reference to it;
    // the destructor deletes them in the opposite order.
    m_SharedState = NUVRA_NEW(GUISharedState, kMemEditorGui)();
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        m_States[display] = NUVRA_NEW(GUIState, kMemEditorGui)(display, *m_SharedState);
    SetGUIStates(m_States);
}

GUIManager::~GUIManager()
{
    // Withdraws the published array before its states are deleted, so that a lookup cannot reach a
    // deleted one.
    SetGUIStates(nullptr);
    for (GUIState*& state : m_States)
    {
        NUVRA_DELETE(state, kMemEditorGui);
        state = nullptr;
    }
    NUVRA_DELETE(m_SharedState, kMemEditorGui);
    // Between events the window lists rest here rather than in the GUIStates, so this is where
    // they are destroyed.
    for (KeyboardState& keyboard : m_KeyboardStates)
    {
        if (keyboard.m_WindowList != nullptr)
            GetGUIWindows().DestroyWindowList(keyboard.m_WindowList);
    }
    ClearParticipants();
    // Behaviours still listed keep their nodes; they must not point here.
    while (!m_Behaviours.IsEmptyHead())
        m_Behaviours.GetNext()->RemoveFromList();
}

void GUIManager::Create()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = NUVRA_NEW(GUIManager, kMemEditorGui)();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.guiBeforeUpdate = &GUIManager::ProcessInputEvents;
    hooks.guiPerDisplay = &GUIManager::RepaintDisplay;
}

void GUIManager::Destroy()
{
    if (s_Manager == nullptr)
        return;
    // The hooks are cleared before the manager goes, so the player loop has no entry into it
    // during or after destruction.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.guiBeforeUpdate = nullptr;
    hooks.guiPerDisplay = nullptr;
    NUVRA_DELETE(s_Manager, kMemEditorGui);
    s_Manager = nullptr;
}

GUIManager* GUIManager::Get() { return s_Manager; }

void GUIManager::AddBehaviour(BehaviourListNode& node)
{
    assert(IsMainThread());
    // A node can be in one list at a time, so it leaves its old place first. Adding a behaviour
    // that is already listed therefore moves it to the end instead of duplicating it.
    node.RemoveFromList();
    node.InsertBefore(m_Behaviours);
}

void GUIManager::RecordInputTime(const InputEvent& event)
{
    const int32_t type = event.GetType();
    if (type != kGUIEventMouseDown && type != kGUIEventMouseUp && type != kGUIEventKeyDown)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    // The display index is used unchecked here, so callers must validate it first, as
    // ProcessInputEvents does. Without a time manager the recorded time is 0.
    m_LastInputTime[event.m_DisplayIndex] = time != nullptr ? static_cast<float>(time->GetRealtimeSinceStartup()) : 0.0f;
}

void GUIManager::ProcessInputEvents()
{
    GUIManager* manager = s_Manager;
    GUIEventManager* queue = GetGUIEventManager();
    if (manager == nullptr || queue == nullptr)
        return;
    // Taken before delivery, because used events leave the queue. Mouse moves count here although
    // the loop below skips them, so the next repaint still sees the latest mouse position.
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
    {
        if (const InputEvent* last = queue->FindLastEventForDisplay(display))
            manager->m_LastEvents[display] = *last;
    }

    // Used positions are only noted during the loop; removing at once would shift the events still
    // to be visited. With positions 1 and 3 used, 3 is removed first and then 1.
    manager->m_UsedEvents.clear();
    for (int32_t position = 0; position < queue->GetCount(); ++position)
    {
        // Delivery works on a copy, so the type written back by DoGUIEvent marks this local event
        // and not the queued record.
        InputEvent event(*queue->GetEvent(position));
        // Moves without a button reach scripts through other paths, never OnGUI.
        if (event.GetType() == kGUIEventMouseMove)
            continue;
        // The display index selects one of the fixed states.
        if (!IsValidDisplay(event.m_DisplayIndex))
        {
            ErrorString(FormatString("GUI event for display %d ignored: displays are 0 to %d", event.m_DisplayIndex,
                                     kGUIDisplayCount - 1)
                            .c_str());
            continue;
        }
        manager->RecordInputTime(event);
        manager->DoGUIEvent(event, true);
        if (event.GetType() == kGUIEventUsed)
            manager->m_UsedEvents.push_back(position);
    }
    // Highest position first, so the positions still to remove stay valid.
    for (size_t i = manager->m_UsedEvents.size(); i-- > 0;)
        queue->RemoveEvent(manager->m_UsedEvents[i]);
    manager->m_UsedEvents.clear();
}

void GUIManager::RepaintDisplay(int32_t display)
{
    GUIManager* manager = s_Manager;
    if (manager == nullptr || !IsValidDisplay(display))
        return;
    // GUIUtility.textFieldInput raises it again while a text field is drawn.
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(false);
    InputEvent event(manager->m_LastEvents[display]);
    event.SetType(kGUIEventRepaint);
    // Set explicitly, because a display that has had no input yet still holds its initial record,
    // which was not made for a particular display.
    event.m_DisplayIndex = display;
    manager->DoGUIEvent(event, false);
}

// The plain values are copied, but the window list and the named controls are swapped, so one side
// owns them at a time. Each call must be matched by MoveKeyboardStateOut on every way out of the
// event; otherwise the display's focus, windows and names are lost to the next event.
void GUIManager::MoveKeyboardStateIn(int32_t display, GUIState& state)
{
    KeyboardState& keyboard = m_KeyboardStates[display];
    state.m_KeyboardControl = keyboard.m_KeyboardControl;
    state.m_ShowKeyboardFocus = keyboard.m_ShowKeyboardFocus;
    std::swap(state.m_WindowList, keyboard.m_WindowList);
    state.m_NamedControls.swap(keyboard.m_NamedControls);
}

void GUIManager::MoveKeyboardStateOut(int32_t display, GUIState& state)
{
    KeyboardState& keyboard = m_KeyboardStates[display];
    keyboard.m_KeyboardControl = state.m_KeyboardControl;
    keyboard.m_ShowKeyboardFocus = state.m_ShowKeyboardFocus;
    std::swap(state.m_WindowList, keyboard.m_WindowList);
    keyboard.m_NamedControls.swap(state.m_NamedControls);
}

void GUIManager::CollectParticipants(GUIState& state, int32_t display)
{
    m_LayoutCandidates.clear();
    // The list is set aside as a whole and each behaviour moved back just
    // before it is examined: one that an OnGUI removes drops out of the
    // aside list by itself, one an OnGUI adds lands after the examined ones.
    BehaviourListNode aside;
    aside.MakeEmptyHead();
    BehaviourListNode::MoveAllToEnd(m_Behaviours, aside);
    bool usedByNonLayout = false;
    while (!aside.IsEmptyHead())
    {
        BehaviourListNode& node = *aside.GetNext();
        node.RemoveFromList();
        node.InsertBefore(m_Behaviours);
        Behaviour* behaviour = node.GetBehaviour();
        if (behaviour == nullptr || !IsDerivedFrom(behaviour->GetClassIDFromFlags(), ClassIDs::ScriptBehaviour))
            continue;
        ScriptBehaviour& script = *static_cast<ScriptBehaviour*>(behaviour);
        // One bit per display: display 2 tests the bit with value 4.
        if ((script.GetGUITargetDisplays() & (1 << display)) == 0)
            continue;
        // Layout behaviours only get noted here, since their order is not known until the layout
        // pass. The others receive the event right away in list order, until one uses it. The loop
        // still runs on after that, both to find the remaining layout behaviours and to put every
        // node back into m_Behaviours.
        if (script.GetUseGUILayout())
            m_LayoutCandidates.push_back(script.GetInstanceID());
        else if (!usedByNonLayout)
            usedByNonLayout = script.DoGUI(kLayoutNone, kSkinModeGame, display);
    }
    aside.ForgetMembers();
}

void GUIManager::RunLayoutPass(GUIState& state, int32_t display)
{
    if (m_LayoutCandidates.empty())
        return;
    GUIWindows& windows = GetGUIWindows();
    InputEvent& event = *state.m_Event;
    // The whole 64-bit type is saved, not the 32-bit value of GetType(), so the event goes on to
    // delivery exactly as it arrived.
    const int64_t type = event.m_Type;
    event.SetType(kGUIEventLayout);
    GUIClip::Begin(state);
    windows.BeginWindows(state);
    for (size_t i = 0; i < m_LayoutCandidates.size(); ++i)
    {
        const int32_t instanceID = m_LayoutCandidates[i];
        // An earlier OnGUI of this event may have destroyed or disabled it.
        if (FindGUIBehaviour(instanceID) == nullptr)
            continue;
        CallBehaviourGUI(instanceID, kLayoutAutomatic, display);
        // The depth is read after the call, so a value the OnGUI sets decides its place. A
        // behaviour that destroyed itself during the call is still appended; the lookup at
        // delivery skips it.
        AppendParticipant(state.m_Depth, instanceID);
    }
    GUIClip::Begin(state);
    windows.EndWindows(state);
    // Candidates were appended in list order; the stable sort keeps that order among equal depths.
    SortParticipantsByDepth();
    event.m_Type = type;
}

void GUIManager::DeliverFrontToBack(GUIState& state, int32_t display)
{
    // Remembered now because using the event changes its type, and the focus and mouse rules at
    // the end depend on what it was originally.
    const int32_t typeBefore = state.m_Event->GetType();
    state.m_MouseUsed = m_MouseUsed ? 1 : 0;
    if (m_FirstParticipant != nullptr && !state.IsEventUsed())
    {
        GUIWindows& windows = GetGUIWindows();
        bool windowsHadTurn = false;
        for (GUIParticipant* participant = m_FirstParticipant; participant != nullptr;
             participant = participant->m_Next)
        {
            // The windows get one turn, wrapped around the first participant with depth 1 or more,
            // or around the last one if there is none. For depths 0, 1, 2 that is the participant
            // at 1. If the participant at 0 uses the event, the loop ends before the windows have
            // a turn.
            const bool windowsTurn =
                !windowsHadTurn && (participant->m_Depth >= kWindowDepth || participant->m_Next == nullptr);
            if (windowsTurn)
                windows.BeginWindows(state);
            const bool used = CallBehaviourGUI(participant->m_InstanceID, kLayoutAutomatic, display);
            if (windowsTurn)
            {
                // Runs before the break below, so a BeginWindows is closed even when this
                // participant used the event.
                windows.EndWindows(state);
                windowsHadTurn = true;
            }
            if (used)
                break;
        }
    }
    const bool used = state.IsEventUsed();
    // A press that nobody took clears the keyboard focus, as when clicking on empty space.
    if (typeBefore == kGUIEventMouseDown && !used)
        state.m_KeyboardControl = 0;
    if ((typeBefore == kGUIEventMouseDown || typeBefore == kGUIEventMouseUp) && used)
        state.m_MouseUsed = 1;
}

void GUIManager::DeliverBackToFront(GUIState& state, int32_t display)
{
    // Both copies of the flag are cleared, so a press or release used during input is remembered
    // only up to the next repaint.
    state.m_MouseUsed = 0;
    m_MouseUsed = false;
    GUIWindows& windows = GetGUIWindows();
    GUIClip::Begin(state);
    windows.BeginWindows(state);
    bool windowsDrawn = false;
    for (GUIParticipant* participant = m_LastParticipant; participant != nullptr;
         participant = participant->m_Previous)
    {
        CallBehaviourGUI(participant->m_InstanceID, kLayoutAutomatic, display);
        const GUIParticipant* next = participant->m_Previous;
        // Looks ahead to the participant drawn next, so the windows land on top of those at depth
        // 1 or more and beneath the one that follows. Depths 0, 1, 2 are drawn as 2, 1, windows,
        // 0.
        if (!windowsDrawn && (next == nullptr || next->m_Depth < kWindowDepth))
        {
            GUIClip::Begin(state);
            windows.EndWindows(state);
            windowsDrawn = true;
        }
    }
}

void GUIManager::MoveKeyboardControlByTab(GUIState& state, bool forward)
{
    // While a window has the focus, Tab moves within that window's controls and does not reach the
    // behaviours' own lists.
    if (ControlIDList* window = GetGUIWindows().GetFocusedWindowControlIDList(state))
    {
        state.MoveKeyboardControl(&window, 1, forward);
        return;
    }
    // The participants' lists in participant order; a participant gone
    // since its turn has no list to offer.
    dynamic_array<ControlIDList*> lists(kMemTempAlloc);
    lists.reserve(static_cast<size_t>(m_ParticipantCount));
    for (GUIParticipant* participant = m_FirstParticipant; participant != nullptr; participant = participant->m_Next)
    {
        if (ScriptBehaviour* behaviour = FindGUIBehaviour(participant->m_InstanceID))
        {
            if (void* list = behaviour->GetOrCreateGUIState())
                lists.push_back(static_cast<ControlIDList*>(list));
        }
    }
    state.MoveKeyboardControl(lists.data(), lists.size(), forward);
}

// Runs one event from start to end on the state's own copy. Once the keyboard state has been moved
// in, every return must first release the script handles and move it out again, in that order.
void GUIManager::DoGUIEvent(InputEvent& event, bool frontToBack)
{
    // The GUI state has no lock: the loop, every OnGUI and the GUI's
    // internal calls run on the main thread.
    assert(IsMainThread());
    const int32_t display = event.m_DisplayIndex;
    GUIState* statePointer = GetGUIState(display);
    if (statePointer == nullptr)
        return;
    GUIState& state = *statePointer;
    InvokeGUIHelper(GetGUIScriptingClasses().m_MakeMasterEventCurrent, {display});
    state.CopyEvent(event);
    DisplayScope displayScope(display);
    MoveKeyboardStateIn(display, state);
    state.m_PixelsPerPoint = 1.0f;
    GUIWindows& windows = GetGUIWindows();
    ScriptBehaviour* dialog = GetGUIAuthorizationDialog().GetDialogBehaviour();

    if (dialog == nullptr && m_Behaviours.IsEmptyHead())
    {
        // The handles go while the state still holds the window list.
        windows.ReleaseScriptHandles(state);
        MoveKeyboardStateOut(display, state);
        m_MouseUsed = false;
        return;
    }

    // Worked out before delivery, while the key event is still as it arrived. Shift alone gives
    // the direction, whichever of the two characters came: with Shift it is -1, otherwise 1, and 0
    // means no Tab.
    int32_t tabDirection = 0;
    if (state.m_Event->GetType() == kGUIEventKeyDown &&
        (state.m_Event->m_Character == kCharacterTab || state.m_Event->m_Character == kCharacterBackTab))
        tabDirection = (state.m_Event->m_Modifiers & kEventModifierShift) != 0 ? -1 : 1;

    // An open dialog is the sole candidate, so no listed behaviour gets the event, including those
    // without automatic layout.
    if (dialog != nullptr)
    {
        m_LayoutCandidates.clear();
        m_LayoutCandidates.push_back(dialog->GetInstanceID());
    }
    else
        CollectParticipants(state, display);
    // Needed even when there are no candidates: the layout pass then returns at once, and delivery
    // would otherwise run over the previous event's participants.
    ClearParticipants();
    RunLayoutPass(state, display);
    if (frontToBack)
        DeliverFrontToBack(state, display);
    else
        DeliverBackToFront(state, display);

    // Tab moves the focus only after the scripts had their chance to use the key themselves.
    if (tabDirection != 0 && !state.IsEventUsed() && m_FirstParticipant != nullptr)
        MoveKeyboardControlByTab(state, tabDirection > 0);

    windows.ReleaseScriptHandles(state);
    MoveKeyboardStateOut(display, state);
    m_MouseUsed = state.m_MouseUsed != 0;
    if (m_MouseUsed)
        InvokeSetMouseMoved();
    // ProcessInputEvents reads this type to decide which events to take off the queue.
    event.m_Type = state.m_Event->m_Type;
}

void GUIManager::AppendParticipant(int32_t depth, int32_t instanceID)
{
    if (s_ParticipantPool == nullptr)
        s_ParticipantPool = CreatePoolAllocatorFor<GUIParticipant>("GUIParticipant");
    void* block = s_ParticipantPool->Allocate();
    // If the pool has no block, the behaviour is left out of this event's delivery and the list
    // stays consistent.
    if (block == nullptr)
        return;
    GUIParticipant* participant = new (block) GUIParticipant{depth, instanceID, m_LastParticipant, nullptr};
    if (m_LastParticipant != nullptr)
        m_LastParticipant->m_Next = participant;
    else
        m_FirstParticipant = participant;
    m_LastParticipant = participant;
    ++m_ParticipantCount;
}

// The next pointer is read before the node returns to the pool. The pool pointer needs no null
// check, because a node exists only after AppendParticipant has made the pool.
void GUIManager::ClearParticipants()
{
    GUIParticipant* participant = m_FirstParticipant;
    while (participant != nullptr)
    {
        GUIParticipant* next = participant->m_Next;
        s_ParticipantPool->Deallocate(participant);
        participant = next;
    }
    m_FirstParticipant = m_LastParticipant = nullptr;
    m_ParticipantCount = 0;
}

// The merge sort maintains only the forward links, so the second walk rebuilds m_Previous and the
// tail, which back-to-front delivery and appending rely on. An empty list ends with both ends
// null.
void GUIManager::SortParticipantsByDepth()
{
    m_FirstParticipant = MergeSortByDepth(m_FirstParticipant, m_ParticipantCount);
    GUIParticipant* previous = nullptr;
    for (GUIParticipant* participant = m_FirstParticipant; participant != nullptr; participant = participant->m_Next)
    {
        participant->m_Previous = previous;
        previous = participant;
    }
    m_LastParticipant = previous;
}
} // namespace Nuvra
