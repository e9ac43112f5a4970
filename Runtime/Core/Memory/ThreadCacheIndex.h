#pragma once
// A small number per live thread, for allocators that keep per-thread state
// in an array of their own instead of in thread-local storage (an allocator
// can be destroyed while threads live on, and a thread-local object cannot
// tell that its allocator is gone).
//
//   const int index = GetThreadCacheIndex(); // -1: this thread gets no cache
//   if (index >= 0) caches[index]...
//
// A thread takes the lowest free number on its first call and gives it back
// when it exits; the next thread to take that number inherits whatever the
// previous holder left in the allocators' arrays, which is safe because the
// previous holder is gone. A thread past the limit, or one whose exit has
// begun, gets -1 and uses no cache.

namespace Nuvra
{
constexpr int kMaxThreadCacheIndices = 64;

namespace ThreadCacheIndexDetail
{
// -1: none taken yet; -2: none, and none will be (limit reached or exiting).
// constinit: statically initialised, so reads need no thread-local init call.
extern thread_local constinit int t_Index;
int Acquire();
} // namespace ThreadCacheIndexDetail

inline int GetThreadCacheIndex()
{
    const int index = ThreadCacheIndexDetail::t_Index;
    if (index >= 0)
        return index;
    return index == -1 ? ThreadCacheIndexDetail::Acquire() : -1;
}
} // namespace Nuvra
