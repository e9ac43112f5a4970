#pragma once
// AsyncReadFileCache: the few files the asynchronous reader keeps open, so
// that consecutive reads of one file do not reopen it. When all slots are in
// use the least recently used file is closed for the new one. Used by one
// thread only (the reader's worker).
//
//   AsyncReadFileCache cache;
//   if (File* file = cache.OpenCachedFile(path))
//       file->ReadAt(offset, buffer, size);

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Files/File.h"

#include <cstdint>

namespace Nuvra
{
class AsyncReadFileCache
{
public:
    static constexpr int kSlotCount = 5;

    ~AsyncReadFileCache() { CloseAllCachedFiles(); }

    // The open file of the path, opening it for reading when not cached;
    // null (with an error in the log) when it cannot be opened.
    File* OpenCachedFile(const char* path);
    void CloseCachedFileSlot(const char* path);
    void CloseAllCachedFiles();
    bool IsCached(const char* path) const;

private:
    struct Slot
    {
        File m_File;
        EngineString m_Path;
        uint32_t m_Stamp = 0;
    };

    Slot m_Slots[kSlotCount];
    uint32_t m_UseCounter = 0;
};
} // namespace Nuvra
