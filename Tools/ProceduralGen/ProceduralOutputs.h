#pragma once
// What nuvra-proceduralgen does: a description's assembly pushed into the
// procedural kit, every graph linked, every output computed and written as
// a PNG named "<prototype>-<output UID>.png" (PVRTC outputs decoded back
// for the picture).
//
//   std::vector<std::string> files; std::string error;
//   WriteProceduralOutputs(assembly, "build/marble", {}, files, error);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Nuvra::ProceduralTools
{
struct GenerationOverrides
{
    // log2 of the side for every graph's "$outputsize" (0-12).
    std::optional<int32_t> m_SizeLog2;
    // Every graph's "$randomseed".
    std::optional<int32_t> m_Seed;
};

// False with one error text (the failing kit step and its code) when
// nothing or not everything was written; files lists the PNGs written.
bool WriteProceduralOutputs(const std::vector<uint8_t>& assembly, const std::string& folder,
                            const GenerationOverrides& overrides, std::vector<std::string>& files, std::string& error);
} // namespace Nuvra::ProceduralTools
