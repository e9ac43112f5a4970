#pragma once
// The animators one pass hands to a job group. Up to kStackCount entries
// live in the list itself, on the pass's stack, so the common frame's job
// lists allocate nothing; a longer list moves into one "TempAlloc" block.
//
//   AnimatorJobList list(tasks.size());
//   list.push_back(animator);
//   ScheduleJobForEach(fence, &Animator::EvaluateJob, list.data(), unsigned(list.size()), nullptr);

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstddef>
#include <cstring>

namespace Nuvra
{
class Animator;

class AnimatorJobList
{
public:
    static constexpr size_t kStackCount = 124;

    // expected: the most entries the pass adds (more still fit).
    explicit AnimatorJobList(size_t expected) : m_Heap(kMemTempAlloc)
    {
        if (expected > kStackCount)
            Grow(expected);
    }
    AnimatorJobList(const AnimatorJobList&) = delete;
    AnimatorJobList& operator=(const AnimatorJobList&) = delete;

    void push_back(Animator* animator)
    {
        if (m_Size == m_Capacity)
            Grow(m_Capacity * 2);
        m_Data[m_Size++] = animator;
    }
    void clear() { m_Size = 0; }

    Animator** data() { return m_Data; }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    Animator** begin() { return m_Data; }
    Animator** end() { return m_Data + m_Size; }
    // True while the entries are still in the list itself.
    bool OnStack() const { return m_Data == m_Stack; }

private:
    void Grow(size_t capacity)
    {
        m_Heap.resize_uninitialized(capacity);
        if (m_Size != 0 && m_Data != m_Heap.data())
            std::memcpy(m_Heap.data(), m_Data, m_Size * sizeof(Animator*));
        m_Data = m_Heap.data();
        m_Capacity = capacity;
    }

    Animator* m_Stack[kStackCount];
    dynamic_array<Animator*> m_Heap;
    Animator** m_Data = m_Stack;
    size_t m_Size = 0;
    size_t m_Capacity = kStackCount;
};
} // namespace Nuvra
