#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/UpdateManager.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace Nuvra
{
namespace
{
// How many members ahead the walk prefetches: a few calls' time covers a
// memory access.
constexpr size_t kPrefetchDistance = 4;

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

std::atomic<uint64_t> g_BehaviourReadyCallEpoch{1};

BaseBehaviourManager::~BaseBehaviourManager()
{
    // Members whose nodes still pointed into the freed heads would write
    // into freed memory when they leave later; they are unlinked instead.
    for (auto& [order, lists] : m_Lists)
    {
        FreeListHead(lists.m_Main);
        FreeListHead(lists.m_Pending);
        NUVRA_FREE(kMemNewDelete, lists.m_Packed.m_Slots);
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
        found = m_Lists.emplace(executionOrder, Lists{main, pending, {}}).first;
    }
    node.RemoveFromList();
    node.InsertBefore(*found->second.m_Pending);
}

void BaseBehaviourManager::CompactSlots(Lists& lists)
{
    BehaviourSlots& packed = lists.m_Packed;
    if (packed.m_Empty == 0)
        return;
    // The main list holds exactly the members with a slot, in slot order,
    // so walking it renumbers the survivors without searching.
    // A survivor's slot only moves towards the front, so copying in list
    // order never overwrites one not yet moved; its resolved call moves with it.
    size_t next = 0;
    for (BehaviourListNode* node = lists.m_Main->GetNext(); node != lists.m_Main; node = node->GetNext())
    {
        packed.m_Slots[next] = packed.m_Slots[node->GetSlotIndex()];
        node->SetSlot(&packed, next);
        ++next;
    }
    packed.m_Count = next;
    packed.m_Empty = 0;
}

void BaseBehaviourManager::IntegratePending(Lists& lists)
{
    BehaviourListNode& pending = *lists.m_Pending;
    if (pending.IsEmptyHead())
        return;
    size_t joining = 0;
    for (BehaviourListNode* node = pending.GetNext(); node != &pending; node = node->GetNext())
        ++joining;
    BehaviourSlots& packed = lists.m_Packed;
    if (packed.m_Count + joining > packed.m_Capacity)
    {
        const size_t capacity = std::max(packed.m_Count + joining, packed.m_Capacity * 2);
        auto* slots =
            static_cast<BehaviourSlot*>(NUVRA_MALLOC(kMemNewDelete, capacity * sizeof(BehaviourSlot)));
        if (slots == nullptr)
            return;
        if (packed.m_Count != 0)
            std::memcpy(slots, packed.m_Slots, packed.m_Count * sizeof(BehaviourSlot));
        NUVRA_FREE(kMemNewDelete, packed.m_Slots);
        packed.m_Slots = slots;
        packed.m_Capacity = capacity;
    }
    for (BehaviourListNode* node = pending.GetNext(); node != &pending; node = node->GetNext())
    {
        packed.m_Slots[packed.m_Count] = BehaviourSlot{node->GetBehaviour()};
        node->SetSlot(&packed, packed.m_Count);
        ++packed.m_Count;
    }
    BehaviourListNode::MoveAllToEnd(pending, *lists.m_Main);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [order, lists] : m_Lists)
    {
        if (m_WalkDepth == 0)
            CompactSlots(lists);
        IntegratePending(lists);
    }
}

template <void (Behaviour::*Operation)()>
void BaseBehaviourManager::UpdateLists()
{
    assert(IsMainThread());
    IntegrateLists();
    // Counted down however the walk ends, so that a failure escaping a call
    // does not stop the compaction for good.
    struct WalkScope
    {
        int32_t& m_Depth;
        explicit WalkScope(int32_t& depth) : m_Depth(depth) { ++m_Depth; }
        ~WalkScope() { --m_Depth; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
    } scope(m_WalkDepth);
    // A group that a member creates during the walk (a new execution order)
    // enters the map without invalidating the iterator; its members wait in
    // its pending list.
    for (auto& [order, lists] : m_Lists)
    {
        // The members present when the group's walk starts, in the order they
        // joined. A member that leaves during a call empties its slot, so it
        // is not called again in this walk; one that joins (or leaves and
        // joins again) lands in the pending list and gets a slot only at the
        // next Update. The array is read again after every call: a nested
        // IntegrateLists may have moved it, though it never shortens it.
        //
        // A member with a resolved call still valid under the current epoch
        // costs a read of its slot and the call. The others are scattered in
        // memory and the rest of the frame evicts them, so while the walk
        // meets such members it asks for later members' first two lines
        // ahead of their turn and, once those have arrived, their game
        // objects' active state (after an epoch change every member is one
        // of them). Only live slots are read.
        const BehaviourSlots& packed = lists.m_Packed;
        const size_t count = packed.m_Count;
        for (size_t index = 0; index < count; ++index)
        {
            // Copied out before the call: the call may move the array.
            const BehaviourSlot slot = packed.m_Slots[index];
            if (slot.m_Behaviour == nullptr)
                continue;
            // Read again for every member: a call may advance it.
            if (slot.m_Call != nullptr && slot.m_Epoch == GetBehaviourReadyCallEpoch())
            {
                slot.m_Call(slot.m_Target, slot.m_Data, slot.m_Context);
                continue;
            }
            if (index + 2 * kPrefetchDistance < count)
            {
                if (const Behaviour* later = packed.m_Slots[index + 2 * kPrefetchDistance].m_Behaviour)
                {
                    __builtin_prefetch(later);
                    __builtin_prefetch(reinterpret_cast<const char*>(later) + 64);
                }
            }
            if (index + kPrefetchDistance < count)
            {
                if (const Behaviour* next = packed.m_Slots[index + kPrefetchDistance].m_Behaviour)
                {
                    if (const GameObject* gameObject = next->GetGameObjectPtr())
                        gameObject->PrefetchActiveState();
                }
            }
            (slot.m_Behaviour->*Operation)();
        }
    }
}

// UpdateManager's Update runs the same walk from its own file.
template void BaseBehaviourManager::UpdateLists<&Behaviour::Update>();

void BehaviourManager::Update()
{
    UpdateLists<&Behaviour::Update>();
}

void FixedBehaviourManager::Update()
{
    UpdateLists<&Behaviour::FixedUpdate>();
}

void LateBehaviourManager::Update()
{
    UpdateLists<&Behaviour::LateUpdate>();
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
