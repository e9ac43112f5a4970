#pragma once
// The update lists: each manager keeps the behaviours that take part in one
// per-frame call, grouped by an integer execution order. The player loop
// calls Update once per frame (FixedBehaviourManager once per fixed step);
// within a frame the groups run in ascending execution order and the members
// of a group in the order they joined.
//
//   GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
//   GetBehaviourManager().Update();        // Behaviour::Update on each member
//   m_UpdateNode.RemoveFromList();         // leave, also from inside a call
//
// Members may join, leave or be destroyed while a list is walked: a member
// that leaves is not called again, one that joins waits in its group's
// pending list until the next Update. A walk allocates nothing and moves no
// node: it reads the main list's packed copy (BehaviourSlots), in which a
// member that leaves empties its slot at once. Main thread only; no locks.

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Objects/BehaviourListNode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace Nuvra
{
class Behaviour;

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    // Frees the list heads; members still linked are left unlinked.
    virtual ~BaseBehaviourManager();

    // Calls the manager's per-frame operation on every member.
    virtual void Update() = 0;

    // Moves the node (out of whatever list it is in) to the end of its
    // execution order's pending list; it runs from the next Update on.
    void AddBehaviour(BehaviourListNode& node, int32_t executionOrder);
    // Appends every pending list to the end of its group's main list.
    void IntegrateLists();

protected:
    // The walk that every kind's Update runs with its operation (a constant,
    // so that each member costs one plain virtual call).
    template <void (Behaviour::*Operation)()>
    void UpdateLists();

private:
    // The two lists of one execution order, each with its own head, and the
    // main list's packed copy (the map's nodes do not move, so the members'
    // nodes can point at it).
    struct Lists
    {
        BehaviourListNode* m_Main;
        BehaviourListNode* m_Pending;
        BehaviourSlots m_Packed;
    };
    // Drops the emptied slots, keeping the order; only between walks, since
    // a walk reads the slots by index.
    static void CompactSlots(Lists& lists);
    // Gives every pending member a slot at the end of the packed copy and
    // moves it to the main list. Without memory for the slots (the memory
    // manager reports it) the pending list stays as it is and waits for the
    // next Update.
    static void IntegratePending(Lists& lists);
    using ListMap = std::map<int32_t, Lists, std::less<int32_t>,
                             STLAllocator<std::pair<const int32_t, Lists>, kMemNewDelete>>;

    ListMap m_Lists;
    int32_t m_WalkDepth = 0;
};

// Calls Behaviour::Update.
class BehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Behaviour::FixedUpdate, once per fixed step.
class FixedBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Behaviour::LateUpdate.
class LateBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// The global managers; they exist between InitializeBehaviourManagers and
// CleanupBehaviourManagers. GetUpdateManager is in UpdateManager.h.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();

// The Behaviour class's initialise and clean-up functions: create the four
// global managers (label "NewDelete"), and delete each of them that exists.
void InitializeBehaviourManagers();
void CleanupBehaviourManagers();
} // namespace Nuvra
