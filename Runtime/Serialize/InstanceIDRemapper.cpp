/*
 * Keeps two mirrored maps between (file index, path ID) and instance ID, plus at most one open
 * range whose IDs are computed instead of stored. Both lookups try the range first and then the
 * maps. New IDs come from a single rising counter that the range also advances, so issued and
 * computed IDs do not collide.
 */
#include "Runtime/Serialize/InstanceIDRemapper.h"

#include <limits>

namespace Nuvra
{
namespace
{
constexpr int32_t kInstanceIDStep = 2;
}

int32_t InstanceIDRemapper::GetOrCreateInstanceID(int32_t fileIndex, int64_t pathID)
{
    if (fileIndex == -1)
        return 0;
    // A closed range has file index -1, which has already returned above. A path ID beyond the
    // range's end falls through to the maps and gets a stored ID.
    if (fileIndex == m_RangeFileIndex && pathID >= 0)
    {
        // Computed in 64 bits; OpenFreshRange made sure the range fits.
        const int64_t id = static_cast<int64_t>(m_RangeStart) + kInstanceIDStep * pathID;
        if (id <= m_RangeEnd)
            return static_cast<int32_t>(id);
    }
    const FileAndPathID key(fileIndex, pathID);
    std::map<FileAndPathID, int32_t>::const_iterator found = m_FileMap.find(key);
    if (found != m_FileMap.end())
        return found->second;
    if (m_HighestInstanceID > std::numeric_limits<int32_t>::max() - kInstanceIDStep)
        return 0; // every stored ID is used: the object cannot be named
    m_HighestInstanceID += kInstanceIDStep;
    m_FileMap.emplace(key, m_HighestInstanceID);
    // Both maps must change together, here and in the removals, or the two directions would
    // disagree.
    m_IDMap.emplace(m_HighestInstanceID, key);
    return m_HighestInstanceID;
}

bool InstanceIDRemapper::InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileIndex,
                                                   int64_t& pathID) const
{
    // The test for an open range matters: a closed one has bounds 0 and 0, which would otherwise
    // claim ID 0.
    if (m_RangeFileIndex != -1 && instanceID >= m_RangeStart && instanceID <= m_RangeEnd)
    {
        fileIndex = m_RangeFileIndex;
        pathID = (static_cast<int64_t>(instanceID) - m_RangeStart) / kInstanceIDStep;
        return true;
    }
    std::map<int32_t, FileAndPathID>::const_iterator found = m_IDMap.find(instanceID);
    if (found == m_IDMap.end())
    {
        fileIndex = -1;
        pathID = 0;
        return false;
    }
    fileIndex = found->second.first;
    pathID = found->second.second;
    return true;
}

void InstanceIDRemapper::Remove(int32_t instanceID)
{
    std::map<int32_t, FileAndPathID>::iterator found = m_IDMap.find(instanceID);
    if (found == m_IDMap.end())
        return;
    m_FileMap.erase(found->second);
    m_IDMap.erase(found);
}

void InstanceIDRemapper::RemoveFile(int32_t fileIndex, dynamic_array<int32_t>& removedIDs)
{
    // The pairs sort by file index first, so the smallest possible path ID finds the file's first
    // entry and the rest follow it directly.
    std::map<FileAndPathID, int32_t>::iterator it =
        m_FileMap.lower_bound(FileAndPathID(fileIndex, std::numeric_limits<int64_t>::min()));
    while (it != m_FileMap.end() && it->first.first == fileIndex)
    {
        removedIDs.push_back(it->second);
        m_IDMap.erase(it->second);
        it = m_FileMap.erase(it);
    }
}

void InstanceIDRemapper::CollectFile(int32_t fileIndex, dynamic_array<int32_t>& ids) const
{
    std::map<FileAndPathID, int32_t>::const_iterator it =
        m_FileMap.lower_bound(FileAndPathID(fileIndex, std::numeric_limits<int64_t>::min()));
    for (; it != m_FileMap.end() && it->first.first == fileIndex; ++it)
        ids.push_back(it->second);
}

// With a highest ID of 10 and a highest path ID of 3, the range runs from 12 to 18, and path ID 2
// becomes 16.
bool InstanceIDRemapper::OpenFreshRange(int32_t fileIndex, int64_t highestPathID)
{
    // The range [highest + 2, highest + 2 + 2m] must stay a positive 32-bit
    // ID; otherwise IDs would wrap into other objects' or runtime IDs.
    const int64_t start = static_cast<int64_t>(m_HighestInstanceID) + kInstanceIDStep;
    if (highestPathID < 0 || highestPathID > (std::numeric_limits<int32_t>::max() - start) / kInstanceIDStep)
        return false;
    m_RangeStart = static_cast<int32_t>(start);
    m_RangeEnd = static_cast<int32_t>(start + kInstanceIDStep * highestPathID);
    // The whole range counts as issued at once, so the next stored ID comes after it. Closing the
    // range does not lower this, and its IDs are not handed out again.
    m_HighestInstanceID = m_RangeEnd;
    m_RangeFileIndex = fileIndex;
    return true;
}

void InstanceIDRemapper::CloseFreshRange()
{
    m_RangeStart = 0;
    m_RangeEnd = 0;
    m_RangeFileIndex = -1;
}

void InstanceIDRemapper::RaiseHighestInstanceID(int32_t floor)
{
    if (m_HighestInstanceID < floor)
        m_HighestInstanceID = floor;
}
} // namespace Nuvra
