#pragma once
// Work partitioning for for-each jobs: how many jobs a loop is worth, and
// the contiguous index ranges each job takes.
//
//   BlockRange ranges[kMaxBlockRangeJobCount];
//   const int count = ConfigureBlockRangesWithMinIndices(ranges, itemCount, 64);
//   ScheduleJobForEach(fence, ProcessRange, ranges, count, nullptr);
//   // ProcessRange(ranges, i) works on [ranges[i].m_StartIndex, + m_RangeSize)

#include <utility>
#include <vector>

namespace Nuvra
{
// Never more jobs than this for one loop.
constexpr int kMaxBlockRangeJobCount = 16;

struct BlockRange
{
    int m_StartIndex;
    int m_RangeSize;
    int m_RangesTotal;
};

// 1 without workers; else the least of 2 x workers + 2, the iterations
// divided by the minimum per job (rounded up; a minimum of 0 counts as 1)
// and 16. 0 iterations give 0 jobs. The first form asks the job system for
// its worker count.
int CalculateJobCountWithMinIterations(int iterations, int minimumPerJob);
int CalculateJobCountWithMinIterations(int iterations, int minimumPerJob, int workerCount);

// Cuts `iterations` into at most jobCount ranges of equal size (the last one
// takes the remainder) and returns how many it wrote. 0 jobs give 0 ranges.
int ConfigureBlockRanges(BlockRange* ranges, int iterations, int jobCount);
// The same with the job count of CalculateJobCountWithMinIterations;
// `ranges` needs room for kMaxBlockRangeJobCount entries.
int ConfigureBlockRangesWithMinIndices(BlockRange* ranges, int iterations, int minimumPerJob);

// Several runs of items cut into blocks of a fixed number of items; a block
// is a list of ranges, each a piece of one run.
struct BlockRangeBlocks
{
    explicit BlockRangeBlocks(int itemsPerBlock) : m_ItemsPerBlock(itemsPerBlock) {}

    int m_ItemsPerBlock;
    int m_ItemsInLastBlock = 0;
    int m_RunCount = 0;                   // runs added so far; the next run's number
    std::vector<int> m_FirstRangeOfBlock; // index into the range list, one per block
};

struct RunRange
{
    int m_Start; // within its run
    int m_Length;
};

// Appends a run of `count` items: fills the current block, opens a new block
// whenever it is full, and records each piece as a range with the run's
// number in `owners`. Returns (ranges before, ranges added).
std::pair<int, int> AddBlockRanges(BlockRangeBlocks& blocks, std::vector<RunRange>& ranges,
                                   std::vector<int>& owners, int count);
} // namespace Nuvra
