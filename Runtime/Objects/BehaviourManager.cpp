#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/UpdateManager.h"

#include <cassert>

namespace Nuvra
{
namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;

// Leaves every member unlinked (they stay alive; a destroyed member has left
// its lists before), then frees the head.
void FreeListHead(BehaviourListNode* head)
{
    while (!head->IsEmptyHead())
        head->GetNext()->RemoveFromList();
    NUVRA_DELETE(head, kMemNewDelete);
}

// Null when out of memory (the memory manager has reported it).
BehaviourListNode* NewListHead()
{
    BehaviourListNode* head = NUVRA_NEW(BehaviourListNode, kMemNewDelete)();
    if (head != nullptr)
        head->MakeEmptyHead();
    return head;
}
} // namespace

BaseBehaviourManager::~BaseBehaviourManager()
{
    // Members whose nodes still pointed into the freed heads would write
    // into freed memory when they leave later; they are unlinked instead.
    for (auto& [order, lists] : m_Lists)
    {
        FreeListHead(lists.m_Main);
        FreeListHead(lists.m_Pending);
    }
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    assert(IsMainThread());
    auto found = m_Lists.find(executionOrder);
    if (found == m_Lists.end())
    {
        // Without memory for the group's heads the member is refused: it
        // stays where it was and is not updated.
        BehaviourListNode* main = NewListHead();
        BehaviourListNode* pending = main != nullptr ? NewListHead() : nullptr;
        if (pending == nullptr)
        {
            NUVRA_DELETE(main, kMemNewDelete);
            return;
        }
        found = m_Lists.emplace(executionOrder, Lists{main, pending}).first;
    }
    node.RemoveFromList();
    node.InsertBefore(*found->second.m_Pending);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [order, lists] : m_Lists)
        BehaviourListNode::MoveAllToEnd(*lists.m_Pending, *lists.m_Main);
}

void BaseBehaviourManager::UpdateLists(void (Behaviour::*operation)())
{
    assert(IsMainThread());
    IntegrateLists();
    // A group that a member creates during the walk (a new execution order)
    // enters the map without invalidating the iterator; its members wait in
    // its pending list.
    for (auto& [order, lists] : m_Lists)
    {
        // The group's members move to a list on the stack; each goes back to
        // the main list just before its call. A member that leaves (from the
        // stack list or the main list) is therefore never called again in
        // this walk, and one that joins lands in the pending list.
        BehaviourListNode waiting;
        waiting.MakeEmptyHead();
        BehaviourListNode::MoveAllToEnd(*lists.m_Main, waiting);
        while (!waiting.IsEmptyHead())
        {
            BehaviourListNode* node = waiting.GetNext();
            node->RemoveFromList();
            node->InsertBefore(*lists.m_Main);
            (node->GetBehaviour()->*operation)();
        }
        waiting.ForgetMembers();
    }
}

void BehaviourManager::Update()
{
    UpdateLists(&Behaviour::Update);
}

void FixedBehaviourManager::Update()
{
    UpdateLists(&Behaviour::FixedUpdate);
}

void LateBehaviourManager::Update()
{
    UpdateLists(&Behaviour::LateUpdate);
}

BehaviourManager& GetBehaviourManager()
{
    assert(s_BehaviourManager != nullptr);
    return *s_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    assert(s_FixedBehaviourManager != nullptr);
    return *s_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    assert(s_LateBehaviourManager != nullptr);
    return *s_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    assert(s_UpdateManager != nullptr);
    return *s_UpdateManager;
}

void InitializeBehaviourManagers()
{
    s_BehaviourManager = NUVRA_NEW(BehaviourManager, kMemNewDelete)();
    s_FixedBehaviourManager = NUVRA_NEW(FixedBehaviourManager, kMemNewDelete)();
    s_LateBehaviourManager = NUVRA_NEW(LateBehaviourManager, kMemNewDelete)();
    s_UpdateManager = NUVRA_NEW(UpdateManager, kMemNewDelete)();
}

void CleanupBehaviourManagers()
{
    NUVRA_DELETE(s_BehaviourManager, kMemNewDelete);
    NUVRA_DELETE(s_FixedBehaviourManager, kMemNewDelete);
    NUVRA_DELETE(s_LateBehaviourManager, kMemNewDelete);
    NUVRA_DELETE(s_UpdateManager, kMemNewDelete);
    s_BehaviourManager = nullptr;
    s_FixedBehaviourManager = nullptr;
    s_LateBehaviourManager = nullptr;
    s_UpdateManager = nullptr;
}
} // namespace Nuvra
