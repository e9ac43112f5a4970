#pragma once
// Writes the particle-system fuzz target's seeds into a folder: systems as
// the component writes them, one with defaults and one with curves,
// gradients, bursts and enabled modules. Answers how many files it wrote.

#include <filesystem>

namespace Nuvra::Fuzz
{
int WriteParticleSystemSeeds(const std::filesystem::path& folder);
}
