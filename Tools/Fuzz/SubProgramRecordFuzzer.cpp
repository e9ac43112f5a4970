// Fuzz target: decode the input as a binary sub-program record, make the
// sub-program of what decoded (registering its parameters and constant
// buffers) and prepare its parameter buffer. Any bytes must end in a
// refused record or a sub-program, never in a crash, an out-of-bounds
// access, undefined behaviour or an allocation sized by a bad count.

#include "Runtime/Shaders/SubProgramRecord.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    using namespace Nuvra::Vornish;
    ParserSubProgram record;
    if (!DecodeSubProgramRecord(data, size, "fuzz", record))
        return 0;
    UsedPropertyIDs used;
    SubProgram* subProgram = CreateSubProgram(record, &used, nullptr);
    if (subProgram == nullptr)
        return 0;
    std::vector<uint8_t> buffer;
    ShaderPatchRecords patches;
    bool missingTexture = false;
    subProgram->m_Parameters.PrepareValues(nullptr, nullptr, buffer, 0, &patches, &missingTexture);
    DeleteSubProgram(subProgram);
    return 0;
}
