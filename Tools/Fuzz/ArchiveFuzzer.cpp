// Fuzz target: open the input as an archive and read every node in it
// through the reader's block cache and decompressors. Any input must end in
// a refused or failed open, short reads or data, never in a crash, an
// out-of-bounds access or undefined behaviour.
//
// The input is written to a scratch file first: archives are opened by
// path, as the player mounts its data.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Nuvra::Fuzz
{
namespace
{
// Nodes are read in pieces of this size...
constexpr uint64_t kReadPieceSize = 64 * 1024;
// ...up to this much per node: a stored size is outside data, and reading
// an absurd one to its end would only spend the run's time.
constexpr uint64_t kMaxBytesReadPerNode = 1024 * 1024;

void ReadEveryNode(ArchiveStorageReader& reader)
{
    static uint8_t s_Piece[kReadPieceSize];
    for (const ArchiveNode& node : reader.GetNodes())
    {
        const uint64_t end = node.m_Offset + std::min(node.m_Size, kMaxBytesReadPerNode);
        for (uint64_t position = node.m_Offset; position < end; position += kReadPieceSize)
        {
            uint64_t bytesRead = 0;
            if (!reader.Read(position, std::min(kReadPieceSize, end - position), s_Piece, bytesRead) ||
                bytesRead == 0)
                break;
        }
    }
}
} // namespace
} // namespace Nuvra::Fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using namespace Nuvra::Fuzz;
    StartFuzzRuntime(*argc, *argv);
    SetUpScratchFile("archive");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    using namespace Nuvra::Fuzz;
    WriteScratchFile(data, size);
    ArchiveStorageReader* reader = NUVRA_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    if (reader->Open(GetScratchPath(), 0) == 0)
    {
        // A successful open leaves the file acquired once.
        ReadEveryNode(*reader);
        reader->ReleaseFile();
    }
    reader->Release();
    return 0;
}
