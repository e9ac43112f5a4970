#pragma once
// Generation of one output of a linked graph on the calling thread: the
// programs it reads are evaluated over the output's pixels (size from
// "$outputsize", noise seed from "$randomseed", noise drift from "$time"),
// shuffled into RGBA8, box-filtered into mips and, for PVRTC outputs,
// encoded level by level.

#include "Platform/ProceduralKit/KitPackedGraphs.h"

#include <vector>

namespace Nuvra::ProceduralKit
{
// A pushed image input's pixels (RGBA8, rows bottom-up, tightly packed).
struct KitImage
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

struct GeneratedOutput
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_MipCount = 0;
    // Every level after the other, in the export's format.
    std::vector<uint8_t> m_Bytes;
};

// inputs carry the current values; images is indexed like inputs (empty
// entries for inputs without an image).
void GenerateExport(const PackedGraph& graph, const PackedExport& output, const std::vector<PackedInput>& inputs,
                    const std::vector<KitImage>& images, GeneratedOutput& result);

// Level count of the whole chain down to 1 x 1.
int32_t FullMipCount(int32_t width, int32_t height);
// One box-filtered level from the one above (RGBA8).
void DownsampleBox(const uint8_t* source, int32_t width, int32_t height, uint8_t* out);
// The kit's value noise: octaves of smoothly interpolated lattice values
// that tile over the unit square, in [0, 1].
float ValueNoise(float u, float v, int32_t cells, int32_t octaves, float drift, uint32_t seed);
} // namespace Nuvra::ProceduralKit
