#pragma once
// AtomicTaggedPair: a pointer and a 64-bit counter that are always changed
// together as one 128-bit unit. Every change that must not be confused with
// an earlier state raises the counter, so a compare-and-swap against a pair
// read earlier fails once anything has happened in between, even when the
// pointer has come back to the same value (the ABA problem of lock-free
// lists). The job system also uses the counter as a group's version.
//
//   AtomicTaggedPair top;
//   TaggedPair seen = top.LoadForUpdate();
//   for (;;)
//   {
//       TaggedPair desired{node, seen.m_Counter + 1};
//       if (top.CompareAndSwap(seen, desired)) // on failure `seen` holds the current pair
//           break;
//   }
//
// The exchange is the processor's 16-byte compare-and-swap (cmpxchg16b,
// compiled inline through the __sync builtin with -mcx16). std::atomic of a
// 16-byte type is not used: g++ 12 sends it to libatomic, which is not
// lock-free. The __sync builtins are full barriers, stronger than the
// acquire or release order each caller needs.

#include <cstdint>

namespace Nuvra
{
struct TaggedPair
{
    void* m_Pointer;
    uint64_t m_Counter;
};

class alignas(16) AtomicTaggedPair
{
public:
    AtomicTaggedPair() = default;
    AtomicTaggedPair(const AtomicTaggedPair&) = delete;
    AtomicTaggedPair& operator=(const AtomicTaggedPair&) = delete;

    // Both parts as one atomic snapshot (a compare-and-swap that writes back
    // what it found; it needs the cache line exclusively, so loops use
    // LoadForUpdate for their first guess instead).
    TaggedPair Load() const { return Unpack(__sync_val_compare_and_swap(Word(), Word128{0}, Word128{0})); }

    // A starting value for a compare-and-swap loop. The halves are read one
    // after the other and may not belong together; that only makes the first
    // CompareAndSwap fail, which then returns the true pair.
    TaggedPair LoadForUpdate() const
    {
        const uint64_t counter = __atomic_load_n(&m_Counter, __ATOMIC_ACQUIRE);
        void* const pointer = __atomic_load_n(&m_Pointer, __ATOMIC_ACQUIRE);
        return TaggedPair{pointer, counter};
    }

#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer pairs a release with an acquire only at the same
    // address; the changes are 16-byte operations at the pointer's address,
    // so a half read at the counter's would look unsynchronised to it.
    void* LoadPointer() const { return Load().m_Pointer; }
    uint64_t LoadCounter() const { return Load().m_Counter; }
#else
    void* LoadPointer() const { return __atomic_load_n(&m_Pointer, __ATOMIC_ACQUIRE); }
    uint64_t LoadCounter() const { return __atomic_load_n(&m_Counter, __ATOMIC_ACQUIRE); }
#endif

    // Replaces the pair when it equals `expected`. On failure `expected`
    // receives the pair found, so a loop can retry without reading again.
    bool CompareAndSwap(TaggedPair& expected, TaggedPair desired)
    {
        const Word128 wanted = Pack(expected);
        const Word128 found = __sync_val_compare_and_swap(Word(), wanted, Pack(desired));
        if (found == wanted)
            return true;
        expected = Unpack(found);
        return false;
    }

    void Store(void* pointer, uint64_t counter)
    {
        TaggedPair seen = LoadForUpdate();
        while (!CompareAndSwap(seen, TaggedPair{pointer, counter}))
        {
        }
    }

    // Sets both halves with two plain stores, for a pair no other thread is
    // changing at the time; a reader may see the halves change one by one.
    void StoreUnshared(void* pointer, uint64_t counter)
    {
        __atomic_store_n(&m_Counter, counter, __ATOMIC_RELAXED);
        __atomic_store_n(&m_Pointer, pointer, __ATOMIC_RELAXED);
    }

    // Sets (pointer, counter) and returns the pointer that was there.
    void* Exchange(void* pointer, uint64_t counter)
    {
        TaggedPair seen = LoadForUpdate();
        while (!CompareAndSwap(seen, TaggedPair{pointer, counter}))
        {
        }
        return seen.m_Pointer;
    }

    // (pointer, counter) -> (null, counter + 1) when the pair is exactly that;
    // returns the pointer taken, or null when the pair had changed.
    void* TakeIfUnchanged(void* pointer, uint64_t counter)
    {
        TaggedPair expected{pointer, counter};
        return CompareAndSwap(expected, TaggedPair{nullptr, counter + 1}) ? pointer : nullptr;
    }

    // Links first..last in front of the current list while the counter is
    // still `counter` (the counter stays). `linkLast(last, head)` makes the
    // current head the successor of `last`. False once the counter differs.
    template <class LinkFunction>
    bool PrependIfCounterIs(void* first, void* last, uint64_t counter, LinkFunction linkLast)
    {
        TaggedPair seen = LoadForUpdate();
        for (;;)
        {
            // The counter only ever grows, so a different counter is final.
            if (seen.m_Counter != counter)
                return false;
            linkLast(last, seen.m_Pointer);
            if (CompareAndSwap(seen, TaggedPair{first, counter}))
                return true;
        }
    }

private:
    typedef unsigned __int128 Word128 __attribute__((may_alias));

    Word128* Word() const { return reinterpret_cast<Word128*>(const_cast<void**>(&m_Pointer)); }
    static Word128 Pack(TaggedPair pair)
    {
        return (static_cast<Word128>(pair.m_Counter) << 64) |
               static_cast<Word128>(reinterpret_cast<uintptr_t>(pair.m_Pointer));
    }
    static TaggedPair Unpack(Word128 word)
    {
        return TaggedPair{reinterpret_cast<void*>(static_cast<uintptr_t>(word)),
                          static_cast<uint64_t>(word >> 64)};
    }

    // Little-endian: the pointer is the low half of the 128-bit word.
    void* m_Pointer = nullptr;
    uint64_t m_Counter = 0;
};
static_assert(sizeof(AtomicTaggedPair) == 16 && alignof(AtomicTaggedPair) == 16);
} // namespace Nuvra
