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
// members' behaviours in list order, one slot each, so that the per-frame
// walk reads consecutive memory instead of following and relinking the
// nodes. A node in a main list knows its slot; leaving the list empties the
// slot at once, so a walk in progress skips it.
//
// Main thread only.

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Behaviour;

// The packed form of one main list. Its manager owns the storage; an empty
// slot (null) is a member that left and is dropped when the manager next
// compacts the array, between walks.
struct BehaviourSlots
{
    Behaviour** m_Slots = nullptr;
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
            m_Slots->m_Slots[m_SlotIndex] = nullptr;
            ++m_Slots->m_Empty;
            m_Slots = nullptr;
        }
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
