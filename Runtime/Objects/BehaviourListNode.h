#pragma once
// BehaviourListNode: a behaviour's place in one update list. The lists are
// circular and doubly linked, each with a head node of its own (a node that
// stands for no behaviour and links to itself while the list is empty), so
// joining, leaving and moving are constant-time and allocate nothing. A
// behaviour owns one node per manager it can join.
//
//   BehaviourListNode m_UpdateNode{this};                        // a member of the behaviour
//   GetBehaviourManager().AddBehaviour(m_UpdateNode, order);     // Behaviour::AddToManager
//   m_UpdateNode.RemoveFromList();                               // Behaviour::RemoveFromManager
//
// A manager's main list also has a packed copy (BehaviourSlots): the
// members in list order, one slot each, so that the per-frame walk reads
// consecutive memory instead of following and relinking the nodes. A node in
// a main list knows its slot; leaving the list empties the slot at once, so a
// walk in progress skips it.
//
// A member whose per-frame call has been resolved may leave it in its slot
// (SetReadyCall): a plain function with the call's target, data and context,
// which the walk calls instead of the member's virtual operation, so that it
// reads nothing of the member or its game object to get there. The member
// drops it (ClearReadyCall) whenever anything of its own that the resolution
// rested on changes; leaving the list and compaction carry it as the slot
// does. What the member does not own (its game object, that object's state
// in the hierarchy) is covered by the ready-call epoch: the engine advances
// it on every change of a game object's activation state and of a
// component's game object, and a call resolved under an older epoch is not
// used: the walk takes the member's operation, which checks everything and
// resolves again.
//
// Main thread only.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Behaviour;

// A member's resolved per-frame call: the walk calls m_Call(m_Target,
// m_Data, m_Context) in place of the member's operation.
using BehaviourReadyCall = void (*)(void* target, void* data, int32_t context);

// Advanced (from any thread) whenever a resolved call may no longer hold:
// see AdvanceBehaviourReadyCallEpoch.
extern std::atomic<uint64_t> g_BehaviourReadyCallEpoch;
inline uint64_t GetBehaviourReadyCallEpoch()
{
    return g_BehaviourReadyCallEpoch.load(std::memory_order_relaxed);
}
// Every resolved call made before this one is ignored from now on.
inline void AdvanceBehaviourReadyCallEpoch()
{
    g_BehaviourReadyCallEpoch.fetch_add(1, std::memory_order_relaxed);
}

// One member of the packed copy; m_Behaviour is null for a member that left.
struct BehaviourSlot
{
    Behaviour* m_Behaviour = nullptr;
    BehaviourReadyCall m_Call = nullptr; // null: the member's virtual operation
    void* m_Target = nullptr;
    void* m_Data = nullptr;
    uint64_t m_Epoch = 0; // the epoch m_Call was resolved under
    int32_t m_Context = 0;
};

// The packed form of one main list. Its manager owns the storage; an empty
// slot is a member that left and is dropped when the manager next compacts
// the array, between walks.
struct BehaviourSlots
{
    BehaviourSlot* m_Slots = nullptr;
    size_t m_Count = 0;
    size_t m_Capacity = 0;
    size_t m_Empty = 0;
};

class BehaviourListNode
{
public:
    explicit BehaviourListNode(Behaviour* behaviour = nullptr) : m_Behaviour(behaviour) {}
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;

    // The behaviour the node stands for; null for a list head.
    Behaviour* GetBehaviour() const { return m_Behaviour; }
    bool IsInList() const { return m_Next != nullptr; }
    BehaviourListNode* GetNext() const { return m_Next; }
    BehaviourListNode* GetPrevious() const { return m_Previous; }

    // Leaves whatever list the node is in (nothing when it is in none). Valid
    // at any time, also while the list is being walked.
    void RemoveFromList()
    {
        if (m_Next == nullptr)
            return;
        m_Previous->m_Next = m_Next;
        m_Next->m_Previous = m_Previous;
        m_Previous = nullptr;
        m_Next = nullptr;
        if (m_Slots != nullptr)
        {
            m_Slots->m_Slots[m_SlotIndex] = BehaviourSlot{};
            ++m_Slots->m_Empty;
            m_Slots = nullptr;
        }
    }

    // The resolved call the walk makes for this member while it keeps its
    // slot; nothing for a node without one (a pending member resolves again
    // once it has joined).
    void SetReadyCall(BehaviourReadyCall call, void* target, void* data, int32_t context, uint64_t epoch)
    {
        if (m_Slots == nullptr)
            return;
        BehaviourSlot& slot = m_Slots->m_Slots[m_SlotIndex];
        slot.m_Call = call;
        slot.m_Target = target;
        slot.m_Data = data;
        slot.m_Context = context;
        slot.m_Epoch = epoch;
    }
    void ClearReadyCall()
    {
        if (m_Slots != nullptr)
            m_Slots->m_Slots[m_SlotIndex].m_Call = nullptr;
    }
    bool HasReadyCall() const
    {
        return m_Slots != nullptr && m_Slots->m_Slots[m_SlotIndex].m_Call != nullptr;
    }

    // The packed copy the node has a slot in (null when none) and the slot.
    // Only the manager that owns the copy sets them.
    BehaviourSlots* GetSlots() const { return m_Slots; }
    size_t GetSlotIndex() const { return m_SlotIndex; }
    void SetSlot(BehaviourSlots* slots, size_t index)
    {
        m_Slots = slots;
        m_SlotIndex = index;
    }

    // List heads.
    void MakeEmptyHead()
    {
        m_Previous = this;
        m_Next = this;
    }
    bool IsEmptyHead() const { return m_Next == this; }
    // Unlinks the head from its members without touching them.
    void ForgetMembers()
    {
        m_Previous = nullptr;
        m_Next = nullptr;
    }

    // Links the (unlinked) node just before position; before a head that is
    // the end of its list.
    void InsertBefore(BehaviourListNode& position)
    {
        m_Previous = position.m_Previous;
        m_Next = &position;
        position.m_Previous->m_Next = this;
        position.m_Previous = this;
    }

    // Moves every member of the list headed by from to the end of the list
    // headed by to, in order; from is left empty.
    static void MoveAllToEnd(BehaviourListNode& from, BehaviourListNode& to)
    {
        if (from.IsEmptyHead())
            return;
        BehaviourListNode* first = from.m_Next;
        BehaviourListNode* last = from.m_Previous;
        first->m_Previous = to.m_Previous;
        to.m_Previous->m_Next = first;
        last->m_Next = &to;
        to.m_Previous = last;
        from.MakeEmptyHead();
    }

private:
    BehaviourListNode* m_Previous = nullptr;
    BehaviourListNode* m_Next = nullptr;
    Behaviour* m_Behaviour;
    BehaviourSlots* m_Slots = nullptr;
    size_t m_SlotIndex = 0;
};
} // namespace Nuvra
