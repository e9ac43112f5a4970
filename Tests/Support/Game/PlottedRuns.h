#pragma once
// A plotting scenario run twice: both runs must trace the same lines and
// draw the same PNG bytes. Each run writes its plot to the path the scenario
// reads; the first run's plot is kept as `<root>.png`, the second removed.
//
//   std::string s_PlotPath; // the scenario writes its plot here
//   const std::vector<ArenaRun> runs = RunTwiceWithEqualPlots(root, s_PlotPath, [] { return Run(&Scenario); });

#include "Tests/Support/Game/GameArena.h"

#include <functional>
#include <string>
#include <vector>

namespace Game::Testing
{
std::vector<ArenaRun> RunTwiceWithEqualPlots(const std::string& root, std::string& plotPath,
                                             const std::function<ArenaRun()>& run);
} // namespace Game::Testing
