#pragma once
// Writes the seeds of the Vornish fuzz targets: shader texts into one
// folder, binary sub-program records into another; each answers how many
// files it wrote, or -1 when one could not be written.

#include <filesystem>

namespace Nuvra::Fuzz
{
int WriteVornishTextSeeds(const std::filesystem::path& folder);
int WriteSubProgramRecordSeeds(const std::filesystem::path& folder);
} // namespace Nuvra::Fuzz
