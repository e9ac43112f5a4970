#pragma once
// The collected heap (bdwgc): start-up, raw managed memory, full collection.
//
// The collector is non-moving and scans conservatively: the stacks and
// registers of attached threads, the program's static data, memory it
// allocated itself (managed objects, GC handle tables, traceable
// containers). Nothing else is scanned: see the rules in Vorpex.h.

#include <cstddef>

namespace Nuvra::Vorpex
{
// Starts the collector once; later calls do nothing. The first call should
// come from the main thread, which it attaches. Every allocation entry
// point calls it, so explicit start-up only fixes which thread that is.
void InitializeCollector();
bool IsCollectorInitialized();

// Zeroed managed memory, scanned for references or not; null when the heap
// cannot grow (nothing is logged: the callers decide what a failure means).
// Asserts (when assertions are on) that the calling thread is attached.
void* AllocateManagedMemory(size_t size, bool containsReferences);
// Zeroed memory the collector scans but never frees (reflection type
// objects, handle tables).
void* AllocateUncollectableMemory(size_t size);
void FreeUncollectableMemory(void* memory);

// A full, stop-the-world collection.
void CollectGarbage();

// Number of bytes in the collected heap, and the collector's count of
// completed collections (for tests and diagnostics).
size_t GetCollectedHeapSize();
size_t GetCollectionCount();

// True on the thread that started the collector: the main thread, the only
// one that runs finalisers (Finalization.h).
bool IsCollectorMainThread();

// True when the collector will scan the calling thread's stack: the thread
// that started the collector and threads attached with ScriptingThreadAttach.
bool IsCurrentThreadAttached();
void SetCurrentThreadAttached(bool attached);
} // namespace Nuvra::Vorpex
