/*
 * Works out how many jobs a loop is worth and cuts its iterations into contiguous ranges.
 * ConfigureBlockRangesWithMinIndices chains the two steps, passing the job count on as an upper
 * limit for the cutting. AddBlockRanges works apart from them: it packs runs of items into
 * fixed-size blocks and keeps its place in the caller's BlockRangeBlocks between calls.
 */
#include "Runtime/Core/Jobs/BlockRange.h"

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
int DivideRoundingUp(int value, int divisor)
{
    // Widened first, because value + divisor - 1 can exceed an int when value is near its maximum.
    return static_cast<int>((static_cast<long long>(value) + divisor - 1) / divisor);
}
} // namespace

int CalculateJobCountWithMinIterations(int iterations, int minimumPerJob)
{
    return CalculateJobCountWithMinIterations(iterations, minimumPerJob, GetJobQueueThreadCount());
}

int CalculateJobCountWithMinIterations(int iterations, int minimumPerJob, int workerCount)
{
    if (workerCount <= 0)
        return 1;
    if (iterations <= 0)
        return 0;
    // A minimum of 0 would leave no job at all, and a division by it later.
    const int minimum = std::max(minimumPerJob, 1);
    return std::min({2 * workerCount + 2, DivideRoundingUp(iterations, minimum), kMaxBlockRangeJobCount});
}

int ConfigureBlockRanges(BlockRange* ranges, int iterations, int jobCount)
{
    if (jobCount <= 0 || iterations <= 0)
        return 0;
    const int perJob = DivideRoundingUp(iterations, jobCount);
    // Rounding up can leave fewer ranges than jobs: 9 iterations for 6 jobs give 2 per job and 5
    // ranges, the last of size 1. A sixth would start at 10, past the end.
    const int count = DivideRoundingUp(iterations, perJob);
    for (int index = 0; index < count; ++index)
    {
        const int start = index * perJob;
        ranges[index].m_StartIndex = start;
        ranges[index].m_RangeSize = std::min(perJob, iterations - start);
        ranges[index].m_RangesTotal = count;
    }
    return count;
}

int ConfigureBlockRangesWithMinIndices(BlockRange* ranges, int iterations, int minimumPerJob)
{
    return ConfigureBlockRanges(ranges, iterations,
                                CalculateJobCountWithMinIterations(iterations, minimumPerJob));
}

std::pair<int, int> AddBlockRanges(BlockRangeBlocks& blocks, std::vector<RunRange>& ranges,
                                   std::vector<int>& owners, int count)
{
    const int before = static_cast<int>(ranges.size());
    if (blocks.m_ItemsPerBlock <= 0)
    {
        ErrorString("AddBlockRanges: blocks need at least one item each");
        return {before, 0};
    }
    const int run = blocks.m_RunCount++;
    for (int done = 0; done < count;)
    {
        // With 5 items per block, runs of 3 and then 4 give the ranges {0,3}, {0,2} and {2,2}; the
        // second block starts at range 2, and the second call returns (1, 2).
        if (blocks.m_FirstRangeOfBlock.empty() || blocks.m_ItemsInLastBlock == blocks.m_ItemsPerBlock)
        {
            blocks.m_FirstRangeOfBlock.push_back(static_cast<int>(ranges.size()));
            blocks.m_ItemsInLastBlock = 0;
        }
        const int piece = std::min(count - done, blocks.m_ItemsPerBlock - blocks.m_ItemsInLastBlock);
        ranges.push_back(RunRange{done, piece});
        owners.push_back(run);
        blocks.m_ItemsInLastBlock += piece;
        done += piece;
    }
    return {before, static_cast<int>(ranges.size()) - before};
}
} // namespace Nuvra
