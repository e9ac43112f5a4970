/*
 * Keeps recently read files open in a fixed set of slots, each stamped from a counter that rises
 * with every open request. A hit renews the stamp; a miss reuses the slot with the lowest one.
 * Returned pointers refer to the slots themselves, so a later open or close may shut or replace
 * the file behind them.
 */
#include "Runtime/Files/AsyncReadFileCache.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/FileSystemTypes.h"

namespace Nuvra
{
File* AsyncReadFileCache::OpenCachedFile(const char* path)
{
    ++m_UseCounter;
    for (Slot& slot : m_Slots)
    {
        if (slot.m_File.IsOpen() && slot.m_Path == path)
        {
            slot.m_Stamp = m_UseCounter;
            return &slot.m_File;
        }
    }
    // Cleared slots have stamp 0 and used ones start at 1, so a free slot is taken before an open
    // file is closed.
    Slot* oldest = &m_Slots[0];
    for (Slot& slot : m_Slots)
    {
        if (slot.m_Stamp < oldest->m_Stamp)
            oldest = &slot;
    }
    if (oldest->m_File.IsOpen())
        oldest->m_File.Close();
    if (!oldest->m_File.Open(path, kFileOpenRead, 0))
    {
        ErrorString(FormatString("Could not open file %s for read", path).c_str());
        // The previous file is already closed, so the slot is marked free for the next miss.
        oldest->m_Stamp = 0;
        oldest->m_Path.clear();
        return nullptr;
    }
    oldest->m_Stamp = m_UseCounter;
    oldest->m_Path = path;
    return &oldest->m_File;
}

void AsyncReadFileCache::CloseCachedFileSlot(const char* path)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.m_File.IsOpen() && slot.m_Path == path)
        {
            slot.m_File.Close();
            slot.m_Path.clear();
            slot.m_Stamp = 0;
        }
    }
}

void AsyncReadFileCache::CloseAllCachedFiles()
{
    for (Slot& slot : m_Slots)
    {
        if (slot.m_File.IsOpen())
        {
            slot.m_File.Close();
            slot.m_Path.clear();
            slot.m_Stamp = 0;
        }
    }
}

bool AsyncReadFileCache::IsCached(const char* path) const
{
    for (const Slot& slot : m_Slots)
    {
        if (slot.m_File.IsOpen() && slot.m_Path == path)
            return true;
    }
    return false;
}
} // namespace Nuvra
