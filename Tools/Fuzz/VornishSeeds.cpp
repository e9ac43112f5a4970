/*
 * Writes the starting inputs of the two Vornish fuzz targets, taking shader texts and binary
 * records from the test samples. Both writers pass their bytes through one helper and stop at the
 * first failure, leaving the files already written in place.
 */
#include "Tools/Fuzz/VornishSeeds.h"

#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Tests/Runtime/Shaders/VornishSamples.h"

#include <fstream>
#include <string>
#include <vector>

namespace Nuvra::Fuzz
{
namespace
{
bool WriteSeed(const std::filesystem::path& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}
} // namespace

int WriteVornishTextSeeds(const std::filesystem::path& folder)
{
    int written = 0;
    for (const std::string& text : Testing::GetSampleShaderTexts())
    {
        // The running count doubles as the file number, so names run from sample0 without gaps.
        if (!WriteSeed(folder / ("sample" + std::to_string(written)), text.data(), text.size()))
            return -1;
        ++written;
    }
    return written;
}

int WriteSubProgramRecordSeeds(const std::filesystem::path& folder)
{
    int written = 0;
    // A record of every program type the devices know, and one of none.
    for (uint32_t type : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 23u, 24u})
    {
        // The type number also names the file, so the listed values must stay distinct or one
        // record would overwrite another.
        const std::vector<uint8_t> record = Testing::MakeSampleSubProgramRecord(type, kGpuProgramBlobMagic);
        if (!WriteSeed(folder / ("type" + std::to_string(type)), record.data(), record.size()))
            return -1;
        ++written;
    }
    return written;
}
} // namespace Nuvra::Fuzz
