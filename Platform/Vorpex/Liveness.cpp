#include "Platform/Vorpex/Liveness.h"

#include "Platform/Vorpex/ClassRegistry.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedObject.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace Nuvra::Vorpex
{
namespace
{
constexpr int kDefaultBatchSize = 1000;

// The collector's kind number of blocks without references, learnt from a
// block allocated as such.
int PointerFreeKind()
{
    static const int kind = [] {
        void* probe = AllocateManagedMemory(1, false);
        return GC_get_kind_and_size(probe, nullptr);
    }();
    return kind;
}
} // namespace

struct LivenessWalk
{
    std::unordered_set<const ScriptingClass*> m_ReportedClasses;
    bool m_ReportAll = false;
    std::unordered_set<const void*> m_Visited;
    std::vector<void*> m_Pending;
    std::vector<System::Object*> m_Batch;
    std::vector<std::pair<const char*, size_t>> m_StaticRanges;
    int m_BatchSize = kDefaultBatchSize;
    LivenessCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
    LivenessWorldCallback m_StartWorld = nullptr;
    int m_PointerFreeKind = 0;
    std::unordered_set<const ScriptingClass*> m_AllClasses;

    void Flush()
    {
        if (!m_Batch.empty() && m_Callback != nullptr)
            m_Callback(m_Batch.data(), static_cast<int>(m_Batch.size()), m_UserData);
        m_Batch.clear();
    }

    // A block reached for the first time: queued for scanning, and reported
    // when it is an object of a reported class (its class word is one of
    // the records; nothing is read through an unknown pointer).
    void Reach(const void* candidate)
    {
        void* base = GC_base(const_cast<void*>(candidate));
        if (base == nullptr || !m_Visited.insert(base).second)
            return;
        m_Pending.push_back(base);
        size_t size = 0;
        GC_get_kind_and_size(base, &size);
        if (size < sizeof(System::Object))
            return;
        // Any block may be reached (coroutine frames, plain storage), so the
        // header's class word is read as plain memory, not through a call
        // on an object that may not be one.
        const ScriptingClass* klass = nullptr;
        std::memcpy(&klass, static_cast<const char*>(base) + sizeof(void*), sizeof(klass));
        const bool isObject = m_AllClasses.count(klass) != 0;
        if (isObject && (m_ReportAll || m_ReportedClasses.count(klass) != 0))
        {
            m_Batch.push_back(static_cast<System::Object*>(base));
            if (static_cast<int>(m_Batch.size()) >= m_BatchSize)
                Flush();
        }
    }

    void ScanRange(const char* begin, size_t size)
    {
        const size_t wordCount = size / sizeof(void*);
        for (size_t i = 0; i < wordCount; ++i)
        {
            void* word;
            std::memcpy(&word, begin + i * sizeof(void*), sizeof(word));
            if (word != nullptr)
                Reach(word);
        }
    }

    void Drain()
    {
        while (!m_Pending.empty())
        {
            void* base = m_Pending.back();
            m_Pending.pop_back();
            size_t size = 0;
            if (GC_get_kind_and_size(base, &size) == m_PointerFreeKind)
                continue;
            ScanRange(static_cast<const char*>(base), size);
        }
    }
};

LivenessWalk* LivenessBegin(ScriptingClass* filter, int maxObjectCount, LivenessCallback callback, void* userData,
                            LivenessWorldCallback stopWorld, LivenessWorldCallback startWorld)
{
    InitializeCollector();
    LivenessWalk* walk = NUVRA_NEW(LivenessWalk, kMemScriptRuntime)();
    walk->m_BatchSize = maxObjectCount > 0 ? maxObjectCount : kDefaultBatchSize;
    walk->m_Callback = callback;
    walk->m_UserData = userData;
    walk->m_StartWorld = startWorld;
    walk->m_ReportAll = filter == nullptr;
    walk->m_PointerFreeKind = PointerFreeKind();
    {
        // Everything the walk needs from the registry is copied now, before
        // the world stops: a stopped thread may hold the registry's lock.
        ScopedMutexLock lock(ClassRegistry::GetLock());
        for (const ScriptingClass* klass : ClassRegistry::GetClasses())
        {
            walk->m_AllClasses.insert(klass);
            if (filter != nullptr && klass->DerivesFrom(filter))
                walk->m_ReportedClasses.insert(klass);
            for (const ScriptingField* field : klass->m_Fields)
            {
                if (field->IsStatic() && field->m_StaticAddress != nullptr && !field->m_Type->m_Class->IsValueType())
                    walk->m_StaticRanges.emplace_back(static_cast<const char*>(field->m_StaticAddress), kReferenceSize);
            }
        }
    }
    GC_disable();
    if (stopWorld != nullptr)
        stopWorld();
    return walk;
}

// Each walk reports what it found before it returns: the unused-asset
// collection walks on from every reported object (a prefab's components,
// what they hold) and has finished its own walk by the time the last batch
// would otherwise arrive at the end.
void LivenessFromRoot(LivenessWalk* walk, System::Object* root)
{
    if (walk == nullptr || root == nullptr)
        return;
    walk->Reach(root);
    walk->Drain();
    walk->Flush();
}

void LivenessFromStatics(LivenessWalk* walk)
{
    if (walk == nullptr)
        return;
    for (const auto& [address, size] : walk->m_StaticRanges)
        walk->ScanRange(address, size);
    walk->Drain();
    walk->Flush();
}

void LivenessEnd(LivenessWalk* walk)
{
    if (walk == nullptr)
        return;
    walk->Flush();
    if (walk->m_StartWorld != nullptr)
        walk->m_StartWorld();
    GC_enable();
    NUVRA_DELETE(walk, kMemScriptRuntime);
}
} // namespace Nuvra::Vorpex
