/*
 * Checks the arithmetic that divides work among jobs: processors to workers, workers to jobs, and
 * jobs to index ranges. The first three tests each run a table of cases through one function, and
 * the fourth feeds a computed job count straight into the range setup. The last one cuts runs of
 * items into blocks of fixed size, where the block state, ranges and owners carry over from call
 * to call, so the order of its calls matters.
 */
#include "Runtime/Core/Jobs/BlockRange.h"
#include "Runtime/Core/Jobs/JobQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra
{
namespace
{
// Of the negative requests here only -1 is derived from the processors: 200 of them give 199, cut
// to 128, while -7 with 8 processors gives 1 and not 7.
TEST(JobWorkerCount, FollowsTheProcessorCountWithinLimits)
{
    struct Case
    {
        int m_Requested;
        int m_Processors;
        int m_Expected;
    };
    const Case cases[] = {
        {-1, 1, 1},                                // processors - 1 = 0, and 0 becomes 1
        {-1, 2, 1},    {-1, 8, 7}, {-1, 200, 128}, // at most 128
        {0, 8, 1},     {5, 1, 5},                  // an explicit count ignores the processors
        {300, 8, 128}, {-7, 8, 1},                 // below 0 is limited to 0, then 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateJobQueueWorkerCount(c.m_Requested, c.m_Processors), c.m_Expected)
            << c.m_Requested << " requested, " << c.m_Processors << " processors";
}

TEST(JobCount, IsTheLeastOfWorkerBoundIterationBoundAndSixteen)
{
    struct Case
    {
        int m_Iterations;
        int m_Minimum;
        int m_Workers;
        int m_Expected;
    };
    // The smallest bound wins: 1000 iterations at 10 each allow 100 jobs, but 3 workers allow 8.
    // Having no workers is a case of its own, since 2 x 0 + 2 would give 2.
    const Case cases[] = {
        {1000, 10, 3, 8},                  // 2 x 3 + 2
        {1000, 10, 10, 16},                // capped at 16
        {1000, 10, 0, 1},                  // no workers
        {25, 10, 3, 3},                    // ceil(25 / 10)
        {5, 10, 3, 1},      {0, 10, 3, 0}, // nothing to do: no jobs
        {1000, 0, 3, 8},                   // a minimum of 0 counts as 1
        {7, 0, 3, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateJobCountWithMinIterations(c.m_Iterations, c.m_Minimum, c.m_Workers), c.m_Expected)
            << c.m_Iterations << " / " << c.m_Minimum << " with " << c.m_Workers << " workers";
}

TEST(BlockRanges, EqualRangesWithTheRemainderLast)
{
    struct Case
    {
        int m_Iterations;
        int m_Jobs;
        std::vector<int> m_Sizes;
    };
    // The range size is iterations / jobs rounded up, so 9 in 2 gives 5 and leaves 4.
    const Case cases[] = {
        {10, 4, {3, 3, 3, 1}},
        {10, 3, {4, 4, 2}},
        {7, 7, {1, 1, 1, 1, 1, 1, 1}},
        {3, 8, {1, 1, 1}}, // never more ranges than iterations
        {9, 2, {5, 4}},
        {10, 0, {}}, // 0 jobs (0 iterations counted 0 jobs): no ranges, no division by 0
        {0, 4, {}},
    };
    for (const Case& c : cases)
    {
        BlockRange ranges[kMaxBlockRangeJobCount] = {};
        const int count = ConfigureBlockRanges(ranges, c.m_Iterations, c.m_Jobs);
        // A wrong count must end the test here, because the loop below uses it to index m_Sizes.
        ASSERT_EQ(count, static_cast<int>(c.m_Sizes.size())) << c.m_Iterations << " in " << c.m_Jobs;
        int start = 0;
        for (int index = 0; index < count; ++index)
        {
            // Each range has to begin where the one before it ended: 10 in 4 starts at 0, 3, 6 and
            // 9, with no gap or overlap.
            EXPECT_EQ(ranges[index].m_StartIndex, start);
            EXPECT_EQ(ranges[index].m_RangeSize, c.m_Sizes[index]);
            EXPECT_EQ(ranges[index].m_RangesTotal, count);
            start += ranges[index].m_RangeSize;
        }
    }
}

TEST(BlockRanges, ZeroIterationsWithTheJobSystemFormulaGiveNoRanges)
{
    // The job count of 0 iterations is 0; before the fix this divided by it.
    BlockRange ranges[kMaxBlockRangeJobCount];
    EXPECT_EQ(ConfigureBlockRanges(ranges, 0, CalculateJobCountWithMinIterations(0, 10, 3)), 0);
    // 3 workers allow 8 jobs, and 100 / 8 rounded up is 13, so seven ranges of 13 leave 9 for the
    // eighth.
    EXPECT_EQ(ConfigureBlockRanges(ranges, 100, CalculateJobCountWithMinIterations(100, 0, 3)), 8);
}

TEST(BlockRanges, RunsAreCutIntoBlocksOfFixedSize)
{
    BlockRangeBlocks blocks(4);
    std::vector<RunRange> ranges;
    std::vector<int> owners;

    EXPECT_EQ(AddBlockRanges(blocks, ranges, owners, 3), std::make_pair(0, 1)); // block 0: 3 of run 0
    EXPECT_EQ(AddBlockRanges(blocks, ranges, owners, 6), std::make_pair(1, 3)); // 1 fills block 0, 4, then 1
    // The pair holds the index of the first range added and the number added. An empty run adds
    // none, but still uses up run number 2, so the next run is number 3.
    EXPECT_EQ(AddBlockRanges(blocks, ranges, owners, 0), std::make_pair(4, 0));
    EXPECT_EQ(AddBlockRanges(blocks, ranges, owners, 3), std::make_pair(4, 1)); // fills block 2

    ASSERT_EQ(ranges.size(), 5u);
    // A start counts from the beginning of its own run, not of the block, so it returns to 0 with
    // each new run.
    const int expected[5][3] = {{0, 3, 0}, {0, 1, 1}, {1, 4, 1}, {5, 1, 1}, {0, 3, 3}}; // start, length, run
    for (int index = 0; index < 5; ++index)
    {
        EXPECT_EQ(ranges[index].m_Start, expected[index][0]) << index;
        EXPECT_EQ(ranges[index].m_Length, expected[index][1]) << index;
        EXPECT_EQ(owners[index], expected[index][2]) << index;
    }
    // Ranges 1 and 4 continue blocks 0 and 2, so they open no block and are not listed.
    EXPECT_EQ(blocks.m_FirstRangeOfBlock, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(blocks.m_ItemsInLastBlock, 4);
}
} // namespace
} // namespace Nuvra
