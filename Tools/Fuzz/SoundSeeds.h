#pragma once
// Writes the sound-reader fuzz target's seeds into a folder; answers how
// many files it wrote.

#include <filesystem>

namespace Nuvra::Fuzz
{
int WriteSoundSeeds(const std::filesystem::path& folder);
}
