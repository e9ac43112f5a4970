#include "Runtime/Files/MemoryFileEntry.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/FileSystemTypes.h"
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/SingleBlockMemoryFileData.h"

namespace Nuvra
{
FileSystemEntry CreateMemoryFileEntry(MemLabel label, uint32_t mode, void* bytes, uint64_t length,
                                      bool takeOwnership)
{
    // The data is made first even for a bad mode: it is what frees bytes
    // that were handed over.
    SingleBlockMemoryFileData* data =
        NUVRA_NEW(SingleBlockMemoryFileData, label)(label, bytes, length, takeOwnership);
    if (data == nullptr)
        return FileSystemEntry();
    if (mode > kFileOpenAppend)
    {
        ErrorString(FormatString("CreateMemoryFileEntry: unknown open mode %u", mode).c_str());
        data->Release(label);
        return FileSystemEntry();
    }
    MemoryFile* file = NUVRA_NEW(MemoryFile, label)(label, data, mode);
    // The file holds its own reference; the creator's is not needed.
    data->Release(label);
    if (file == nullptr)
        return FileSystemEntry();
    return MakeFileEntryForFile(label, file, true);
}
} // namespace Nuvra
