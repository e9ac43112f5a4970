#pragma once
// Collections that see only what the test really keeps.
//
// The collector scans stacks and registers conservatively: a pointer left in
// the test's own frame (gtest's EXPECT macros keep their operands there), in
// a register or in a frame the scrub does not reach would keep an object
// alive. Objects that must become unreachable are best made on a thread that
// has ended before the collection (MakeOnAnEndedThread): nothing of that
// thread is scanned any more, so whether the object is kept no longer
// depends on the stack layout. Otherwise they are only touched in helper
// frames that have returned, and the stack below the test's frame is
// overwritten before each collection.

#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ScriptingServices.h"

#include <cstring>
#include <thread>

namespace Nuvra::VorpexTests
{
__attribute__((noinline)) inline void ScrubStack()
{
    constexpr size_t kScrubBytes = 16 * 1024;
    char scratch[kScrubBytes];
    std::memset(scratch, 0, sizeof(scratch));
    // The array is never read: without this the compiler drops the clearing,
    // and with it the whole call.
    asm volatile("" : : "r"(scratch) : "memory");
}

// Runs make() to its end on a thread of its own, attached to the managed
// runtime for the call and joined before this returns. What make()
// allocates and drops has then no copy in any stack or register the
// collector scans: the thread's are gone, and the calling thread never held
// the addresses. make() hands out only what the test keeps on purpose
// (handles, counts, objects it means to hold).
template <class Make>
void MakeOnAnEndedThread(Make make)
{
    std::thread worker([&make] {
        ScriptingThreadPtr thread = ScriptingThreadAttach(ScriptingCurrentDomain());
        make();
        ScriptingThreadDetach(thread);
    });
    worker.join();
}

inline void CollectFromCleanStack()
{
    ScrubStack();
    Vorpex::CollectGarbage();
}

// Rounds of: a collection from a clean stack, afterCollection() (where a
// test checks that the collection alone finalised nothing), the main
// thread's finaliser drain; until finished() holds, at most a few rounds.
// Scrubbing reaches the stack but not every register or the collector's own
// frames, so a stale copy of a pointer can outlive one collection (seen
// under the address sanitizer). False when finished() never held.
template <class Finished, class AfterCollection>
bool CollectAndDrainUntil(Finished finished, AfterCollection afterCollection)
{
    constexpr int kMaxRounds = 3;
    for (int round = 0; round < kMaxRounds && !finished(); ++round)
    {
        CollectFromCleanStack();
        afterCollection();
        Vorpex::RunPendingFinalizers();
    }
    return finished();
}
} // namespace Nuvra::VorpexTests
