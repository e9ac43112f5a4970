#pragma once
// TemporaryRenderTexturePool: the record behind temporary render textures,
// made when the engine initialises and destroyed at engine clean-up. The
// texture code gets textures from it, releases them back and trims it once
// a frame; this file holds the record, its two containers, the pool's
// creation and destruction and its per-frame trim.
//
//   CreateTemporaryRenderTexturePool();                 // stored in the pool global
//   TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
//   pool->m_HandedOut.emplace(texture->GetInstanceID(), entry);
//   ...
//   TrimTemporaryRenderTextures(15);                    // once a frame
//   DestroyTemporaryRenderTexturePool();                // the textures are left alone
//
// The nodes of both containers come from two node pools that live as long
// as the record. Main thread only.

#include "Runtime/Core/Memory/PoolAllocator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <utility>

namespace Nuvra
{
class RenderTexture;

// What a request asked for; a free texture is reused only for an equal key.
struct TemporaryRenderTextureKey
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_DepthFormat = 0;
    int32_t m_ColorFormat = 0;
    int32_t m_Dimension = 2;
    bool m_SRGB = false;
    int32_t m_AntiAliasing = 1;
    bool m_DepthSurfaceFlag = false;

    bool operator==(const TemporaryRenderTextureKey&) const = default;
};

// A pooled texture; the pool itself never touches the texture, only the
// trim hands it to the texture code's destroyer.
struct TemporaryRenderTextureEntry
{
    RenderTexture* m_Texture;
    int32_t m_ReleasedAtFrame = 0; // the pool's frame counter when it went on the free list
    TemporaryRenderTextureKey m_Key = {};
};

// The node pool a temporary-texture container of the given node size draws from.
PoolAllocator* GetTemporaryRenderTextureNodePool(size_t nodeSize);

// Standard allocator over the node pool of its node type.
template <class T> class TemporaryRenderTextureNodeAllocator
{
public:
    using value_type = T;
    TemporaryRenderTextureNodeAllocator() noexcept = default;
    template <class U> TemporaryRenderTextureNodeAllocator(const TemporaryRenderTextureNodeAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        PoolAllocator* pool = GetTemporaryRenderTextureNodePool(sizeof(T));
        void* node = (count == 1 && pool != nullptr) ? pool->Allocate(sizeof(T)) : nullptr;
        if (node == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(node);
    }
    void deallocate(T* node, size_t) noexcept
    {
        if (PoolAllocator* pool = GetTemporaryRenderTextureNodePool(sizeof(T)))
            pool->Deallocate(node);
    }
    template <class U> bool operator==(const TemporaryRenderTextureNodeAllocator<U>&) const noexcept { return true; }
};

// Circular doubly linked list of free entries; the empty list is the head
// linked to itself.
class TemporaryRenderTextureFreeList
{
public:
    struct Node
    {
        Node* m_Previous;
        Node* m_Next;
        TemporaryRenderTextureEntry m_Entry;
    };

    TemporaryRenderTextureFreeList();
    ~TemporaryRenderTextureFreeList() { Clear(); }
    TemporaryRenderTextureFreeList(const TemporaryRenderTextureFreeList&) = delete;
    TemporaryRenderTextureFreeList& operator=(const TemporaryRenderTextureFreeList&) = delete;

    // Appends at the back; false when no node could be had.
    bool PushBack(const TemporaryRenderTextureEntry& entry);
    // Unlinks the node and returns it to its node pool.
    void Erase(Node* node);
    // Returns every node to its node pool.
    void Clear();

    Node* First() { return m_Head.m_Next != &m_Head ? m_Head.m_Next : nullptr; }
    Node* Next(Node* node) { return node->m_Next != &m_Head ? node->m_Next : nullptr; }
    uint64_t GetCount() const { return m_Count; }
    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }

private:
    Node m_Head;
    uint64_t m_Count = 0;
};

struct TemporaryRenderTexturePool
{
    using HandedOutIndex =
        std::map<int32_t, TemporaryRenderTextureEntry, std::less<int32_t>,
                 TemporaryRenderTextureNodeAllocator<std::pair<const int32_t, TemporaryRenderTextureEntry>>>;

    TemporaryRenderTextureFreeList m_Free;
    HandedOutIndex m_HandedOut; // by the texture's instance ID, until released
    // Textures made so far; names them "TempBuffer %d %ix%i" with the count
    // after its increase.
    int32_t m_CreatedCount = 0;
    int32_t m_FrameCounter = 0; // advanced by the per-frame trim
};

// Makes an empty pool (global operator new), stores it in the pool global
// and returns it. A pool already there is destroyed first.
TemporaryRenderTexturePool* CreateTemporaryRenderTexturePool();
// Returns every node of the free list and the index to the node pools,
// frees the record, and in every case sets the global to null.
void DestroyTemporaryRenderTexturePool();
TemporaryRenderTexturePool* GetTemporaryRenderTexturePool();

// How the texture code destroys a pooled texture the trim drops. Installed by
// the texture code; null (nothing pooled can exist without it) leaves the
// texture alone.
using TemporaryRenderTextureDestroyer = void (*)(RenderTexture* texture);
// Answers the destroyer it replaces.
TemporaryRenderTextureDestroyer SetTemporaryRenderTextureDestroyer(TemporaryRenderTextureDestroyer destroyer);

// Advances the frame counter, then drops every free entry whose age (the
// counter minus its stamp) is above maxAge, or negative: the counter wraps,
// and an entry from before the wrap must not live forever. The player loop
// passes 15 each frame, a finished scene load 0. Nothing without a pool.
void TrimTemporaryRenderTextures(int32_t maxAge);
// Shutdown, before the objects go: every texture the pool made, free or
// handed out, goes to the destroyer, and both containers are emptied. The
// pool itself stays until engine clean-up. Nothing without a pool.
void ReleaseAllTemporaryRenderTextures();
} // namespace Nuvra
