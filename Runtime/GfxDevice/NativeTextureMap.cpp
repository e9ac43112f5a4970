/*
 * Keeps one process-wide hash table from texture ids to untyped native pointers, reached through
 * static functions. Create must run before Register can succeed; until then, and again after
 * Destroy, lookups give null and the count is zero. The table stores bare pointers and never frees
 * what they point to.
 */
#include "Runtime/GfxDevice/NativeTextureMap.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/STLAllocator.h"

#include <sparsehash/dense_hash_map>

#include <functional>

namespace Nuvra
{
namespace
{
constexpr TextureID kEmptyKey = static_cast<TextureID>(-1);
constexpr TextureID kDeletedKey = static_cast<TextureID>(-2);
constexpr size_t kInitialBuckets = 32;

using Map = google::dense_hash_map<TextureID, void*, std::hash<TextureID>, std::equal_to<TextureID>,
                                   STLAllocator<std::pair<const TextureID, void*>, kMemRenderer>>;
Map* s_Map = nullptr;

// Each keyed operation checks this first, because dense_hash_map must not be given its marker keys
// as ordinary keys.
bool IsReserved(TextureID texture)
{
    return texture == kEmptyKey || texture == kDeletedKey;
}
} // namespace

void NativeTextureMap::Create()
{
    if (s_Map != nullptr)
        return;
    // Half the buckets may fill before the table grows (the table's default
    // load factors: grow above one half, shrink below one fifth).
    s_Map = NUVRA_NEW(Map, kMemRenderer)(kInitialBuckets / 2);
    // dense_hash_map needs its empty key before the first insertion and its deleted key before the
    // first erase, so both are set right after construction.
    s_Map->set_empty_key(kEmptyKey);
    s_Map->set_deleted_key(kDeletedKey);
}

void NativeTextureMap::Destroy()
{
    NUVRA_DELETE(s_Map, kMemRenderer);
    // Clearing the pointer lets a later Create build a fresh table.
    s_Map = nullptr;
}

bool NativeTextureMap::Exists()
{
    return s_Map != nullptr;
}

bool NativeTextureMap::Register(TextureID texture, void* nativeTexture)
{
    if (s_Map == nullptr || IsReserved(texture))
        return false;
    (*s_Map)[texture] = nativeTexture;
    return true;
}

void NativeTextureMap::Unregister(TextureID texture)
{
    if (s_Map == nullptr || IsReserved(texture))
        return;
    // Erasing an id that is not there does nothing.
    s_Map->erase(texture);
}

void* NativeTextureMap::Find(TextureID texture)
{
    if (s_Map == nullptr || IsReserved(texture))
        return nullptr;
    const auto found = s_Map->find(texture);
    // An id registered with a null object gives the same result as an unregistered one.
    return found != s_Map->end() ? found->second : nullptr;
}

size_t NativeTextureMap::GetCount()
{
    return s_Map != nullptr ? s_Map->size() : 0;
}

void CreateNativeTextureMap()
{
    NativeTextureMap::Create();
}
} // namespace Nuvra
