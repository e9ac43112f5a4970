#pragma once
// What every arena-frame benchmark does before and after its runs: the
// frame count from the command line, the arena content built once, and the
// least disturbed of the repeated measurements.
//
//   int frames = ArenaBench::ReadFrames(argc, argv, 300);
//   Game::Testing::ArenaBundle bundle(NUVRA_GAME_TEST_CONTENT, "bench-x");
//   if (!ArenaBench::ContentBuilt(bundle)) return 1;

#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/GameArena.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ArenaBench
{
// The first argument, when given, is the number of frames a run measures
// (at least 100, so the start-up frames stay a small share).
inline int ReadFrames(int argc, char** argv, int frames)
{
    return argc > 1 ? std::max(100, std::atoi(argv[1])) : frames;
}

// False, said on stderr, when the data writer could not build the content.
inline bool ContentBuilt(const Game::Testing::ArenaBundle& bundle)
{
    if (bundle.IsBuilt())
        return true;
    std::fprintf(stderr, "the data writer could not build the arena content\n");
    return false;
}

// Nanoseconds a frame from the "ns N" line of a run's trace; negative, with
// the run's log on stderr, when the run failed.
inline double FrameCost(const std::string& bundle, Game::Testing::GameArena::Scenario scenario)
{
    const Game::Testing::ArenaRun run =
        Game::Testing::GameArena::Run(bundle, scenario, &Game::Testing::RegisterArenaScripts);
    for (const std::string& line : run.m_Trace)
    {
        const size_t at = line.find(" ns ");
        if (run.m_ExitCode == 0 && at != std::string::npos)
            return std::atof(line.c_str() + at + 4);
    }
    std::fprintf(stderr, "arena run failed (exit %d)\n", run.m_ExitCode);
    for (const std::string& entry : run.m_Log)
        std::fprintf(stderr, "  %s\n", entry.c_str());
    return -1.0;
}

// On a shared machine the slower runs carry other programs' work.
inline double Fastest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
} // namespace ArenaBench
