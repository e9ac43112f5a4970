#pragma once
// JobFence: the handle of a scheduled job group. A thread waits on it
// (WaitForJobFence) or asks whether it is done (IsJobFenceDone). A null
// fence stands for nothing to wait for and counts as done.
//
// The fence keeps the group's version at the time of scheduling. Group
// records are recycled, and each use raises their version by 2, so a fence
// kept after its group was reused for other work still reports done.

#include <cstdint>

namespace Nuvra
{
struct JobGroup;

struct JobFence
{
    JobGroup* m_Group = nullptr;
    uint32_t m_Version = 0;

    void Clear() { m_Group = nullptr; }
    bool IsNull() const { return m_Group == nullptr; }
};
} // namespace Nuvra
