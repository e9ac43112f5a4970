#pragma once
// A system allocator for the heap allocator templates that fails on demand
// and records what it was asked for. Single-threaded: threaded tests use the
// real LowLevelAllocator.
//
//   FakeSystemAllocator::Reset();
//   FakeSystemAllocator::State().m_FailAtOrAbove = 600000;   // refuse big blocks
//   NuvraDefaultAllocator<FakeSystemAllocator> allocator("test");

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace Nuvra
{
struct FakeSystemAllocator
{
    struct Settings
    {
        size_t m_FailAtOrAbove = SIZE_MAX; // every request of this size or more fails
        int m_SuccessesBeforeFailing = -1; // after this many successful Malloc calls every call fails (-1: never)
        int m_FailNextCount = 0;           // the next this many Malloc calls fail, later ones succeed
        bool m_FailRealloc = false;
        void* m_NextAddress = nullptr;     // handed out by the next Malloc instead of system memory (once)
        std::vector<size_t> m_MallocSizes; // every Malloc request, refused ones included
        std::set<void*> m_LiveBlocks;      // system blocks handed out and not yet freed
        std::set<void*> m_ForeignBlocks;   // addresses given through m_NextAddress; never freed
    };

    static Settings& State()
    {
        static Settings settings;
        return settings;
    }
    static void Reset() { State() = Settings{}; }

    static void* Malloc(size_t size)
    {
        Settings& state = State();
        state.m_MallocSizes.push_back(size);
        if (state.m_FailNextCount > 0)
        {
            --state.m_FailNextCount;
            return nullptr;
        }
        if (size >= state.m_FailAtOrAbove || state.m_SuccessesBeforeFailing == 0)
            return nullptr;
        if (state.m_SuccessesBeforeFailing > 0)
            --state.m_SuccessesBeforeFailing;
        if (state.m_NextAddress != nullptr)
        {
            void* address = state.m_NextAddress;
            state.m_NextAddress = nullptr;
            state.m_ForeignBlocks.insert(address);
            return address;
        }
        void* block = std::malloc(size);
        state.m_LiveBlocks.insert(block);
        return block;
    }

    static void* Realloc(void* pointer, size_t size)
    {
        Settings& state = State();
        if (state.m_FailRealloc || size >= state.m_FailAtOrAbove)
            return nullptr;
        if (pointer == nullptr)
            return Malloc(size);
        state.m_LiveBlocks.erase(pointer);
        void* block = std::realloc(pointer, size);
        state.m_LiveBlocks.insert(block);
        return block;
    }

    static void Free(void* pointer)
    {
        Settings& state = State();
        if (pointer == nullptr || state.m_ForeignBlocks.erase(pointer) != 0)
            return;
        state.m_LiveBlocks.erase(pointer);
        std::free(pointer);
    }
};
} // namespace Nuvra
