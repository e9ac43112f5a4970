#include "Runtime/Core/Containers/VersionedIndexAllocator.h"

#include "Runtime/Core/Logging/LogAssert.h"

namespace Nuvra
{
namespace
{
constexpr uint32_t kGenerationMask = 0xFF000000;
// Entry 0: never handed out; no handle can equal it, so handle 0 is never valid.
constexpr uint32_t kReservedEntry = 0x00FFFFFF;
constexpr uint32_t kFirstIndex = 1;
} // namespace

VersionedIndexAllocator::VersionedIndexAllocator(MemLabel label) : m_Entries(label)
{
    Reset();
}

void VersionedIndexAllocator::Reset()
{
    m_Entries.push_back(kReservedEntry);
    m_FreeHead = kFirstIndex;
}

uint32_t VersionedIndexAllocator::Allocate()
{
    const uint32_t index = m_FreeHead;
    if (index == m_Entries.size())
    {
        if (index >= kMaxEntries)
        {
            ErrorString("VersionedIndexAllocator: all indices are in use");
            return 0;
        }
        // A fresh slot whose successor is the next fresh slot.
        m_Entries.push_back(index + 1);
    }

    const uint32_t entry = m_Entries[index];
    m_FreeHead = entry & kIndexMask;
    // The generation wraps from 255 to 0 through the shift.
    const uint32_t generation = ((entry >> kGenerationShift) + 1) << kGenerationShift;
    const uint32_t handle = generation | index;
    m_Entries[index] = handle;
    return handle;
}

void VersionedIndexAllocator::Free(uint32_t handle)
{
    if (!IsValid(handle))
        return;
    const uint32_t index = handle & kIndexMask;
    m_Entries[index] = (m_Entries[index] & kGenerationMask) | m_FreeHead;
    m_FreeHead = index;
}

bool VersionedIndexAllocator::IsValid(uint32_t handle) const
{
    const uint32_t index = handle & kIndexMask;
    return index < m_Entries.size() && m_Entries[index] == handle;
}

void VersionedIndexAllocator::FreeAll()
{
    for (uint32_t index = kFirstIndex; index < m_Entries.size(); ++index)
    {
        const uint32_t entry = m_Entries[index];
        // In use: an entry holds its own handle. A free entry holds another
        // index (its successor), never its own.
        if ((entry & kIndexMask) == index)
        {
            m_Entries[index] = (entry & kGenerationMask) | m_FreeHead;
            m_FreeHead = index;
        }
    }
}

void VersionedIndexAllocator::Clear()
{
    // An empty array would leave no entry 0 and no valid free head; the
    // allocator goes back to its constructed state instead.
    m_Entries = dynamic_array<uint32_t>(m_Entries.get_label());
    Reset();
}
} // namespace Nuvra
