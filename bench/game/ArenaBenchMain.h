#pragma once
// What every arena-frame benchmark does before and after its runs: the
// frame count from the command line, the arena content built once, and the
// least disturbed of the repeated measurements.
//
//   int frames = ArenaBench::ReadFrames(argc, argv, 300);
//   Game::Testing::ArenaBundle bundle(NUVRA_GAME_TEST_CONTENT, "bench-x");
//   if (!ArenaBench::ContentBuilt(bundle)) return 1;

#include "Tests/Support/Game/GameArena.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// On a shared machine the slower runs carry other programs' work.
inline double Fastest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
} // namespace ArenaBench
