#pragma once
// NetworkViewIDAllocator: the batches of allocated view numbers. Batch b
// covers numbers b x batch size to (b + 1) x batch size - 1; the server
// records each batch's owner, a client the batches it was given and the
// numbers of them it has not handed out.

#include "Runtime/Network/NetworkTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Nuvra
{
class NetworkViewIDAllocator
{
public:
    void Reset(uint32_t batchSize, uint32_t minimumAvailable, int32_t serverIndex, int32_t ownIndex);
    // Records a new batch for `owner`; answers its number.
    uint32_t AllocateBatch(int32_t owner);
    // A batch given to this peer.
    void AddBatch(uint32_t batch);
    // The player owning a view ID (the server for scene IDs; -1 on a server
    // for numbers beyond the recorded batches).
    int32_t FindOwner(const NetworkViewID& id) const;

    uint32_t GetBatchSize() const { return m_BatchSize; }
    uint32_t GetMinimumAvailable() const { return m_MinimumAvailable; }
    const std::vector<uint32_t>& GetReceivedBatches() const { return m_ReceivedBatches; }
    const std::vector<int32_t>& GetBatchOwners() const { return m_BatchOwners; }
    int32_t GetOutstandingRequests() const { return m_OutstandingRequests; }

private:
    std::vector<int32_t> m_BatchOwners;
    std::vector<uint32_t> m_ReceivedBatches;
    std::vector<std::pair<uint32_t, uint32_t>> m_FreeRanges;
    uint32_t m_BatchSize = 50;
    uint32_t m_MinimumAvailable = 100;
    int32_t m_OutstandingRequests = 0;
    int32_t m_OwnIndex = kNoPlayerIndex;
    int32_t m_ServerIndex = 0;
};
} // namespace Nuvra
