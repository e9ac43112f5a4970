#pragma once
// Seeds of the GI data fuzz target: every block of the fixture scene on its
// own, and a system's core, workspace and visibility as one run.

#include <cstdint>
#include <vector>

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeGIDataSeeds();
} // namespace Nuvra::Fuzz
