#pragma once
// InstanceIDRemapper: the identity map of stored objects. Every object kept
// in a serialized file is named on disk by (file index, path ID) and in
// memory by a positive even instance ID (2, 4, 6, ...); the remapper hands
// out the IDs and converts both ways.
//
//   InstanceIDRemapper remapper;
//   const int32_t id = remapper.GetOrCreateInstanceID(3, 7);  // 2 the first time
//   int32_t file; int64_t pathID;
//   remapper.InstanceIDToFileAndPathID(id, file, pathID);      // (3, 7)
//
// A fresh range gives a whole file computed IDs (start + 2 x path ID)
// without one map entry per object; while it is open those IDs map back to
// the file, once it is closed they map to nothing.
//
// Not locked: the persistent manager's load lock guards every use.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>
#include <map>
#include <utility>

namespace Nuvra
{
class InstanceIDRemapper
{
public:
    // 0 for file index -1; otherwise the pair's ID, issued when new.
    int32_t GetOrCreateInstanceID(int32_t fileIndex, int64_t pathID);
    // False (and (-1, 0)) for an ID that names no stored object.
    bool InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileIndex, int64_t& pathID) const;
    // Drops one stored ID; IDs inside the fresh range are not stored.
    void Remove(int32_t instanceID);
    // Drops every stored ID of the file and appends them in path-ID order.
    void RemoveFile(int32_t fileIndex, dynamic_array<int32_t>& removedIDs);
    // Appends every stored ID of the file in path-ID order.
    void CollectFile(int32_t fileIndex, dynamic_array<int32_t>& ids) const;

    // Opens a range for the file over path IDs 0..highestPathID. False, and
    // nothing opened, when the range would run past the largest 32-bit
    // instance ID (or the path ID is negative): the caller then issues IDs.
    bool OpenFreshRange(int32_t fileIndex, int64_t highestPathID);
    void CloseFreshRange();
    bool IsFreshRangeOpen() const { return m_RangeFileIndex != -1; }
    int32_t GetFreshRangeStart() const { return m_RangeStart; }
    int32_t GetFreshRangeEnd() const { return m_RangeEnd; }

    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    // Raises the highest issued ID to floor when it is lower.
    void RaiseHighestInstanceID(int32_t floor);

private:
    using FileAndPathID = std::pair<int32_t, int64_t>;

    std::map<FileAndPathID, int32_t> m_FileMap;
    std::map<int32_t, FileAndPathID> m_IDMap;
    int32_t m_HighestInstanceID = 0;
    int32_t m_RangeStart = 0;
    int32_t m_RangeEnd = 0;
    int32_t m_RangeFileIndex = -1;
};
} // namespace Nuvra
