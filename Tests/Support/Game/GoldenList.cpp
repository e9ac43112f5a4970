/*
 * Compares a run's lines with a stored text file, after rewriting that file from the run when the
 * environment asks for it. A rewritten file is read back through the same filter as a stored one.
 */
#include "Tests/Support/Game/GoldenList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace Game::Testing
{
std::vector<std::string> ReadGoldenList(const char* path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
    {
        // Only a # in the first column marks a comment.
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

void ExpectGoldenList(const char* path, const char* header, const std::vector<std::string>& actual)
{
    if (const char* update = std::getenv("NUVRA_UPDATE_GOLDEN"); update != nullptr && *update != '\0')
    {
        // Leaving this block closes the stream, so the lines are written out before the read
        // below.
        std::ofstream file(path, std::ios::trunc);
        file << header;
        for (const std::string& line : actual)
            file << line << "\n";
        std::printf("rewrote %s (%zu lines)\n", path, actual.size());
    }
    const std::vector<std::string> golden = ReadGoldenList(path);
    ASSERT_FALSE(golden.empty()) << path << " is missing or empty";
    EXPECT_EQ(actual, golden) << "the trace left its golden list; to take the new one: NUVRA_UPDATE_GOLDEN=1";
}
} // namespace Game::Testing
