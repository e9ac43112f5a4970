#pragma once
// Writes the sound-reader fuzz target's seeds into a folder; answers how
// many files it wrote.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Nuvra::Fuzz
{
int WriteSoundSeeds(const std::filesystem::path& folder);
// One seed file; false, with a message, when it cannot be written.
bool WriteSeedFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
}
