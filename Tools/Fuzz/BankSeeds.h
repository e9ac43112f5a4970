#pragma once
// Writes the event bank reader fuzz target's seeds into a folder; answers
// how many files it wrote.

#include <filesystem>

namespace Nuvra::Fuzz
{
int WriteBankSeeds(const std::filesystem::path& folder);
}
