/*
 * Gives each distinct name one id for the registry's lifetime. A new name is copied, matched
 * against the device's built-in tables and, failing that, numbered in sequence; later requests
 * find the same entry by its text. The registry pointer decides the path of a request: while it is
 * null, slots and names wait in a queue, which creation answers and then frees. The way back from
 * id to name goes through the built-in tables for tagged ids and through an array indexed by id
 * for the others.
 */
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace Nuvra
{
namespace
{
constexpr const char kNonInitName[] = "<noninit>";
constexpr uint32_t kNameHashMask = 0x0FFFFFFFu;

// Compares text and not addresses; otherwise the same name in two literals would get two ids. The
// order also decides which name wins when two share a hash.
struct UnsignedNameLess
{
    bool operator()(const char* a, const char* b) const
    {
        return std::strcmp(a, b) < 0; // strcmp compares as unsigned characters
    }
};

// m_Names owns the text of every name, built-in ones included. m_UserNames borrows those pointers
// and is indexed by id, so its size must stay equal to m_NextUserID.
struct Registry
{
    using NameMap = std::map<const char*, int32_t, UnsignedNameLess,
                             STLAllocator<std::pair<const char* const, int32_t>, kMemShader>>;
    NameMap m_Names;
    dynamic_array<const char*> m_UserNames{kMemShader};
    int32_t m_NextUserID = 0;
};
Registry* s_Registry = nullptr;

// Requests made before the registry exists. The list lives in plain C heap
// memory, since static initialisers run before the memory manager is set
// up, and it grows as far as it must: every queued request is answered.
struct PendingRequest
{
    // Written only when the registry is created, so the variable it points to must still exist
    // then.
    int32_t* m_Slot;
    // Not copied while queued, so the text must last until creation, as a string literal does.
    const char* m_Name;
};
PendingRequest* s_Pending = nullptr;
size_t s_PendingCount = 0;
size_t s_PendingCapacity = 0;

void QueueRequest(int32_t* slot, const char* name)
{
    if (s_PendingCount == s_PendingCapacity)
    {
        const size_t capacity = s_PendingCapacity == 0 ? 64 : s_PendingCapacity * 2;
        // realloc keeps the queued requests, and with a null pointer it acts as malloc, which
        // covers the first call. The capacity goes 64, 128, 256 and so on.
        void* grown = std::realloc(s_Pending, capacity * sizeof(PendingRequest));
        if (grown == nullptr)
            std::abort(); // no memory before start-up: nothing sensible can follow
        s_Pending = static_cast<PendingRequest*>(grown);
        s_PendingCapacity = capacity;
    }
    s_Pending[s_PendingCount++] = {slot, name};
}

// Returns the index in a built-in table joined with that table's tag, so vector 5 becomes
// 0x40000005, or -1 for a name that is in none of them. The tables must have been built by then.
int32_t ClassifyNewName(const char* name)
{
    int index = FindBuiltinVector(name);
    if (index >= 0)
        return static_cast<int32_t>(static_cast<uint32_t>(index) | kShaderPropertyVectorTag);
    index = FindBuiltinMatrix(name);
    if (index >= 0)
        return static_cast<int32_t>(static_cast<uint32_t>(index) | kShaderPropertyMatrixTag);
    index = FindBuiltinTexture(name);
    if (index >= 0)
        return static_cast<int32_t>(static_cast<uint32_t>(index) | kShaderPropertyTextureTag);
    return -1;
}

int32_t Intern(const char* name)
{
    const auto found = s_Registry->m_Names.find(name);
    if (found != s_Registry->m_Names.end())
        return found->second;
    const size_t length = std::strlen(name);
    // The caller's text may be temporary, like the suffixed names a property sheet builds, so the
    // map's key has to be a copy of its own.
    char* copy = static_cast<char*>(NUVRA_MALLOC(kMemShader, length + 1));
    std::memcpy(copy, name, length + 1);
    int32_t id = ClassifyNewName(copy);
    if (id == -1)
    {
        // Only names that are not built-in take a number and a place in m_UserNames, which keeps
        // the id equal to the array index.
        id = s_Registry->m_NextUserID++;
        s_Registry->m_UserNames.push_back(copy);
    }
    s_Registry->m_Names.emplace(copy, id);
    return id;
}

void CreateAtStartup(void*)
{
    CreateShaderPropertyRegistry();
}

void DestroyAtCleanup(void*)
{
    DestroyShaderPropertyRegistry();
}

InitCleanupRegistration s_ShaderNamesRegistration(&CreateAtStartup, &DestroyAtCleanup, 0, nullptr);
} // namespace

void CreateShaderPropertyRegistry()
{
    // A second call must not replace the live registry, since the ids already handed out depend on
    // it.
    if (s_Registry != nullptr)
        return;
    // Must precede the queued requests: without the tables a built-in name would be classed as new
    // and get a sequential id.
    BuildBuiltinParamTables();
    s_Registry = NUVRA_NEW(Registry, kMemShader)();
    // Answers in queue order, so the sequential ids follow the order in which the static
    // initialisers ran.
    for (size_t i = 0; i < s_PendingCount; ++i)
    {
        if (s_Pending[i].m_Slot != nullptr && s_Pending[i].m_Name != nullptr)
            *s_Pending[i].m_Slot = Intern(s_Pending[i].m_Name);
    }
    // The queue came from realloc, so it goes back through free. Zeroing the counters lets
    // requests be queued again once the registry is destroyed.
    std::free(s_Pending);
    s_Pending = nullptr;
    s_PendingCount = 0;
    s_PendingCapacity = 0;
}

void DestroyShaderPropertyRegistry()
{
    if (s_Registry == nullptr)
        return;
    // The keys are freed while still in the map, so nothing may look up a name between this loop
    // and the deletion. m_UserNames holds the same pointers and must not free them again.
    for (auto& entry : s_Registry->m_Names)
        NUVRA_FREE(kMemShader, const_cast<char*>(entry.first));
    NUVRA_DELETE(s_Registry, kMemShader);
    s_Registry = nullptr;
    FreeBuiltinParamTables();
}

bool IsShaderPropertyRegistryCreated()
{
    return s_Registry != nullptr;
}

void InternShaderPropertyName(int32_t* slot, const char* name)
{
    if (slot == nullptr || name == nullptr)
        return;
    if (s_Registry == nullptr)
    {
        QueueRequest(slot, name);
        return;
    }
    *slot = Intern(name);
}

// There is no slot to fill later, so a request without a registry is not queued but answered with
// -1.
int32_t GetShaderPropertyId(const char* name)
{
    if (s_Registry == nullptr || name == nullptr)
        return kShaderPropertyNone;
    return Intern(name);
}

const char* GetShaderPropertyName(int32_t id)
{
    if (id == kShaderPropertyNone)
        return kNonInitName;
    if (IsBuiltinShaderProperty(id))
    {
        const uint32_t bits = static_cast<uint32_t>(id);
        const int index = static_cast<int>(bits & kShaderPropertyIndexMask);
        const char* name = nullptr;
        switch (bits & kShaderPropertyTagMask)
        {
        case kShaderPropertyVectorTag: name = GetBuiltinVectorName(index); break;
        case kShaderPropertyMatrixTag: name = GetBuiltinMatrixName(index); break;
        // The check above excludes an empty tag, so only the texture tag is left.
        default: name = GetBuiltinTextureName(index); break;
        }
        return name != nullptr ? name : kNonInitName;
    }
    // The pointer returned belongs to the registry and is valid until the registry is destroyed.
    if (s_Registry != nullptr && id >= 0 && static_cast<size_t>(id) < s_Registry->m_UserNames.size())
        return s_Registry->m_UserNames[static_cast<size_t>(id)];
    return kNonInitName;
}

uint32_t GetShaderPropertyNameHash(const char* name)
{
    return Crc32(name, std::strlen(name)) & kNameHashMask;
}

void FindShaderPropertyIdByHash(int32_t& id, uint32_t hash)
{
    id = kShaderPropertyNone;
    if (s_Registry == nullptr)
        return;
    // Hashes every name on each call, so the cost grows with the registry. The loop does not stop
    // at a match, which is how the last name in order wins.
    for (const auto& entry : s_Registry->m_Names)
    {
        if (GetShaderPropertyNameHash(entry.first) == hash)
            id = entry.second;
    }
}
} // namespace Nuvra
