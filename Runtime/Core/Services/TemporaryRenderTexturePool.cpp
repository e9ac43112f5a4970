/*
 * Keeps the record of temporary render textures and decides when free ones are dropped. The free
 * list and the handed-out index both draw their nodes from a small table of node pools, looked up
 * by node size and filled on first use. The trim ages free entries against the record's frame
 * counter and passes expired textures to the installed destroyer, while the full release empties
 * both containers first. Containers must give back their nodes before the node pools are
 * destroyed.
 */
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <vector>

namespace Nuvra
{
namespace
{
// The free list's nodes and the index's nodes: one pool per node size, made
// on first request and destroyed with the pool record.
constexpr int kNodePoolSlots = 2;
// A slot is empty while m_Pool is null; m_NodeSize counts only when a pool is set.
struct NodePoolSlot
{
    size_t m_NodeSize;
    PoolAllocator* m_Pool;
};
NodePoolSlot s_NodePools[kNodePoolSlots] = {};

TemporaryRenderTexturePool* s_TemporaryRenderTexturePool = nullptr;
TemporaryRenderTextureDestroyer s_Destroyer = nullptr;

void DestroyNodePools()
{
    for (NodePoolSlot& slot : s_NodePools)
    {
        NUVRA_DELETE(slot.m_Pool, kMemPoolAlloc);
        // An emptied slot can be claimed again, so a record created later gets new node pools.
        slot = NodePoolSlot{};
    }
}
} // namespace

PoolAllocator* GetTemporaryRenderTextureNodePool(size_t nodeSize)
{
    for (NodePoolSlot& slot : s_NodePools)
    {
        if (slot.m_Pool != nullptr && slot.m_NodeSize == nodeSize)
            return slot.m_Pool;
    }
    // A third node size finds no empty slot and gets null: PushBack then returns false and the
    // node allocator throws std::bad_alloc.
    for (NodePoolSlot& slot : s_NodePools)
    {
        if (slot.m_Pool == nullptr)
        {
            slot.m_Pool = NUVRA_NEW(PoolAllocator, kMemPoolAlloc)(true, "TemporaryRenderTextureNodes",
                                                                   static_cast<int>(nodeSize), kTypePoolChunkBytes,
                                                                   kMemPoolAlloc, kTypePoolAlignment);
            slot.m_NodeSize = nodeSize;
            return slot.m_Pool;
        }
    }
    return nullptr;
}

// With the head linked to itself, PushBack and Erase need no special case for an empty list.
TemporaryRenderTextureFreeList::TemporaryRenderTextureFreeList() : m_Head{&m_Head, &m_Head, {nullptr, 0, {}}} {}

bool TemporaryRenderTextureFreeList::PushBack(const TemporaryRenderTextureEntry& entry)
{
    PoolAllocator* pool = GetTemporaryRenderTextureNodePool(sizeof(Node));
    void* memory = pool != nullptr ? pool->Allocate(sizeof(Node)) : nullptr;
    if (memory == nullptr)
        return false;
    Node* node = new (memory) Node{m_Head.m_Previous, &m_Head, entry};
    // Must run before the head's back link changes, as it still needs the old last node. In an
    // empty list that is the head itself, so this sets First().
    m_Head.m_Previous->m_Next = node;
    m_Head.m_Previous = node;
    ++m_Count;
    return true;
}

// The node's memory is given back here, so callers read its link and entry beforehand. Null and
// the head are ignored.
void TemporaryRenderTextureFreeList::Erase(Node* node)
{
    if (node == nullptr || node == &m_Head)
        return;
    node->m_Previous->m_Next = node->m_Next;
    node->m_Next->m_Previous = node->m_Previous;
    --m_Count;
    if (PoolAllocator* pool = GetTemporaryRenderTextureNodePool(sizeof(Node)))
        pool->Deallocate(node);
}

void TemporaryRenderTextureFreeList::Clear()
{
    while (!IsEmpty())
        Erase(m_Head.m_Next);
}

TemporaryRenderTexturePool* CreateTemporaryRenderTexturePool()
{
    if (s_TemporaryRenderTexturePool != nullptr)
        DestroyTemporaryRenderTexturePool();
    s_TemporaryRenderTexturePool = new TemporaryRenderTexturePool();
    return s_TemporaryRenderTexturePool;
}

void DestroyTemporaryRenderTexturePool()
{
    if (s_TemporaryRenderTexturePool != nullptr)
    {
        // The containers give their nodes back to the node pools; the
        // textures they name belong to the texture code and stay as they are.
        s_TemporaryRenderTexturePool->m_HandedOut.clear();
        s_TemporaryRenderTexturePool->m_Free.Clear();
        // Deleted before the node pools go: the free list's destructor calls Clear again, and a
        // size lookup after DestroyNodePools would make a new pool.
        delete s_TemporaryRenderTexturePool;
        DestroyNodePools();
    }
    s_TemporaryRenderTexturePool = nullptr;
}

TemporaryRenderTexturePool* GetTemporaryRenderTexturePool() { return s_TemporaryRenderTexturePool; }

TemporaryRenderTextureDestroyer SetTemporaryRenderTextureDestroyer(TemporaryRenderTextureDestroyer destroyer)
{
    // The destroyer is kept outside the record, so it outlasts destroying and recreating the pool.
    const TemporaryRenderTextureDestroyer previous = s_Destroyer;
    s_Destroyer = destroyer;
    return previous;
}

void TrimTemporaryRenderTextures(int32_t maxAge)
{
    TemporaryRenderTexturePool* pool = s_TemporaryRenderTexturePool;
    if (pool == nullptr)
        return;
    // Counter and ages in wrapping arithmetic: the counter runs for the
    // whole process and passes its largest value after about a year at 60 Hz.
    pool->m_FrameCounter = static_cast<int32_t>(static_cast<uint32_t>(pool->m_FrameCounter) + 1u);
    TemporaryRenderTextureFreeList& free = pool->m_Free;
    for (TemporaryRenderTextureFreeList::Node* node = free.First(); node != nullptr;)
    {
        TemporaryRenderTextureFreeList::Node* next = free.Next(node);
        // With maxAge 15 and the counter at 20, a stamp of 5 gives age 15 and stays, while a stamp
        // of 4 gives 16 and is dropped. Across the wrap, a stamp of 2147483647 and a counter of
        // -2147483648 still give age 1.
        const int32_t age = static_cast<int32_t>(static_cast<uint32_t>(pool->m_FrameCounter) -
                                                 static_cast<uint32_t>(node->m_Entry.m_ReleasedAtFrame));
        if (age > maxAge || age < 0)
        {
            RenderTexture* texture = node->m_Entry.m_Texture;
            // Frees the node, which is why the next node and the texture were read first. The
            // entry goes even when no destroyer is installed.
            free.Erase(node);
            if (s_Destroyer != nullptr && texture != nullptr)
                s_Destroyer(texture);
        }
        node = next;
    }
}

void ReleaseAllTemporaryRenderTextures()
{
    TemporaryRenderTexturePool* pool = s_TemporaryRenderTexturePool;
    if (pool == nullptr)
        return;
    // Taken out first: a destroyed texture asks the pool to forget it, which
    // must not change the containers being walked.
    std::vector<RenderTexture*> textures;
    for (TemporaryRenderTextureFreeList::Node* node = pool->m_Free.First(); node != nullptr;
         node = pool->m_Free.Next(node))
        textures.push_back(node->m_Entry.m_Texture);
    for (const auto& [instanceID, entry] : pool->m_HandedOut)
        textures.push_back(entry.m_Texture);
    // From here the local vector holds the only list of the textures, and the containers end up
    // empty even without a destroyer.
    pool->m_Free.Clear();
    pool->m_HandedOut.clear();
    if (s_Destroyer == nullptr)
        return;
    for (RenderTexture* texture : textures)
    {
        if (texture != nullptr)
            s_Destroyer(texture);
    }
}
} // namespace Nuvra
