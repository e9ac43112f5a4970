/*
 * Runs a scenario twice under two file names and compares exit codes, traces and plot bytes. The
 * expectations are non-fatal, so both runs are returned even when they differ.
 */
#include "Tests/Support/Game/PlottedRuns.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace Game::Testing
{
namespace
{
// A file that cannot be opened gives no bytes, so two missing plots would compare equal; the
// emptiness check on the first plot catches that.
std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace

std::vector<ArenaRun> RunTwiceWithEqualPlots(const std::string& root, std::string& plotPath,
                                             const std::function<ArenaRun()>& run)
{
    std::vector<ArenaRun> runs;
    std::vector<std::vector<uint8_t>> plots;
    for (int index = 0; index < 2; ++index)
    {
        // The process id keeps parallel test processes off each other's files.
        plotPath = root + "-" + std::to_string(getpid()) + "-" + std::to_string(index) + ".png";
        runs.push_back(run());
        EXPECT_EQ(runs.back().m_ExitCode, 0) << ::testing::PrintToString(runs.back().m_Log);
        // Read before the file is renamed or removed below.
        plots.push_back(Bytes(plotPath));
        if (index == 0)
            std::rename(plotPath.c_str(), (root + ".png").c_str());
        else
            std::remove(plotPath.c_str());
    }
    EXPECT_EQ(runs[0].m_Trace, runs[1].m_Trace);
    EXPECT_FALSE(plots[0].empty()) << "the first run wrote no plot";
    EXPECT_EQ(plots[0], plots[1]);
    return runs;
}
} // namespace Game::Testing
