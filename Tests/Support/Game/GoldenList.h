#pragma once
// A golden list: the lines a scenario is expected to produce, kept in a text
// file beside its test ('#' lines are comments). Run with
// NUVRA_UPDATE_GOLDEN=1 to rewrite the file from the run, with the header's
// comment lines first.
//
//   ExpectGoldenList(kGoldenPath, "# The arena's golden trace.\n", run.m_Trace);
#include <string>
#include <vector>

namespace Game::Testing
{
std::vector<std::string> ReadGoldenList(const char* path);
// Rewrites the file first when NUVRA_UPDATE_GOLDEN is set; then the lines
// must equal the file's (an empty or missing file fails).
void ExpectGoldenList(const char* path, const char* header, const std::vector<std::string>& actual);
} // namespace Game::Testing
