/*
 * Ownership of a view number follows from its batch, found by dividing by the batch size, so Reset
 * drops all batches whenever it sets that size.
 */
#include "Runtime/Network/NetworkViewIDAllocator.h"

#include <algorithm>

namespace Nuvra
{
void NetworkViewIDAllocator::Reset(uint32_t batchSize, uint32_t minimumAvailable, int32_t serverIndex, int32_t ownIndex)
{
    m_BatchSize = batchSize;
    m_MinimumAvailable = minimumAvailable;
    m_ServerIndex = serverIndex;
    m_OwnIndex = ownIndex;
    m_BatchOwners.clear();
    m_ReceivedBatches.clear();
    m_FreeRanges.clear();
    m_OutstandingRequests = 0;
}

uint32_t NetworkViewIDAllocator::AllocateBatch(int32_t owner)
{
    m_BatchOwners.push_back(owner);
    // The new entry's index is the batch number, so FindOwner can look owners up directly.
    return static_cast<uint32_t>(m_BatchOwners.size() - 1);
}

void NetworkViewIDAllocator::AddBatch(uint32_t batch)
{
    m_ReceivedBatches.push_back(batch);
    // Stored as first number and count: batch 3 of size 50 gives (150, 50).
    m_FreeRanges.emplace_back(batch * m_BatchSize, m_BatchSize);
}

int32_t NetworkViewIDAllocator::FindOwner(const NetworkViewID& id) const
{
    if (id.m_Type == NetworkViewID::kSceneType)
        return m_ServerIndex;
    // With size 50, number 120 lies in batch 2; the zero test prevents a division by zero.
    const uint32_t batch = m_BatchSize == 0 ? 0 : id.m_ID / m_BatchSize;
    if (m_ReceivedBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : kNoPlayerIndex;
    // Once this peer holds a batch, numbers outside its own batches count as the server's,
    // whichever player has them.
    const bool mine = std::find(m_ReceivedBatches.begin(), m_ReceivedBatches.end(), batch) != m_ReceivedBatches.end();
    return mine ? m_OwnIndex : m_ServerIndex;
}
} // namespace Nuvra
