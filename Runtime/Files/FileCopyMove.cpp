/*
 * Copies and moves files or whole trees between two bound entries. A move tries the handler's own
 * rename first; when that cannot work across volumes or handlers, it copies and then deletes the
 * source, with an optional backup of the old destination around both steps. The copy recurses
 * through directories and hands single files either to the shared handler or to the streaming
 * loop. Failures come back as false, and an undo step that fails is logged without changing that
 * result.
 */
#include "Runtime/Files/FileCopyMove.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/PathUtilities.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr uint32_t kLogModeRollbackError = 0x11;

void LogFileError(const EngineString& message, uint32_t mode)
{
    LogMessage(message.c_str(), 0, "", 0, mode, 0, 0, 0);
}

// Both pointers must match before one handler's own Copy or Move is given the two entries;
// otherwise callers stream the data or give up.
bool SameHandlers(const FileSystemEntry& a, const FileSystemEntry& b)
{
    return a.m_Handler == b.m_Handler && a.m_AccessorHandler == b.m_AccessorHandler;
}

bool DeleteWithHandler(FileSystemEntry& entry, bool recursive)
{
    return entry.m_Handler != nullptr && entry.m_Handler->Delete(entry, recursive);
}

void LogCleanupFailure(const FileSystemEntry& source, const FileSystemEntry& destination)
{
    LogFileError(
        FormatString("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.",
                     source.Path(), destination.Path()),
        kLogModeError);
}

// The backup argument is wherever the surviving data lies: the renamed old destination, or the
// destination itself when a source directory could not be deleted after the copy.
void LogRollbackFailure(const FileSystemEntry& source, const FileSystemEntry& destination, const char* backup)
{
    LogFileError(
        FormatString("Error while rolling data back after failed file move operation from '%s' to '%s'. "
                     "Backup is located at '%s'",
                     source.Path(), destination.Path(), backup),
        kLogModeRollbackError);
}
} // namespace

bool StreamFileContents(FileSystemEntry& source, FileSystemEntry& destination)
{
    FileAccessor reader;
    FileAccessor writer;
    if (!reader.Open(source, kFileOpenRead, 0) || !writer.Open(destination, kFileOpenWrite, 0))
        return false;
    const uint64_t length = reader.GetLength();
    const uint64_t chunk = std::min(length, kCopyChunkSize);
    // The writer is already open here, so an empty source still gives an empty destination, and no
    // zero-byte buffer is requested.
    if (chunk == 0)
        return true;

    void* buffer = NUVRA_MALLOC(kMemTempAlloc, chunk);
    if (buffer == nullptr)
        return false;
    bool ok = true;
    uint64_t copied = 0;
    // Each pass asks for a full chunk and counts what came: 150000 bytes take reads of 65536,
    // 65536 and 18928 when the reader delivers all it can.
    while (copied < length)
    {
        uint64_t bytesRead = 0;
        // A read that answers success with no bytes would repeat forever.
        if (!reader.Read(chunk, buffer, bytesRead) || bytesRead == 0)
        {
            ok = false;
            break;
        }
        uint64_t bytesWritten = 0;
        if (!writer.Write(bytesRead, buffer, bytesWritten) || bytesWritten != bytesRead)
        {
            NUVRA_FREE(kMemTempAlloc, buffer);
            return false;
        }
        copied += bytesWritten;
    }
    NUVRA_FREE(kMemTempAlloc, buffer);
    // The close is checked because written data can still fail to reach the disk there, and
    // MoveByCopy deletes the source on the strength of this result.
    if (writer.m_IsOpen && !writer.Close())
        ok = false;
    return ok;
}

// Without kReplaceDestination an existing destination directory is merged into: its other items
// stay, while same-named children are replaced, since the recursion passes kReplaceDestination
// down. The first failing child ends the copy and leaves the partial tree to the caller.
bool CopyFileOrDirectory(FileSystemEntry& source, FileSystemEntry& destination, uint32_t copyFlags)
{
    if (source.m_Handler == nullptr || destination.m_Handler == nullptr)
        return false;
    if ((copyFlags & kReplaceDestination) != 0)
        destination.m_Handler->Delete(destination, true);

    if (source.m_Handler->IsDirectory(source))
    {
        dynamic_array<DirectoryEntryInfo> items(kMemDynamicArray);
        uint64_t context = 0;
        // Lists one level only, as the recursion descends. Listing before creating keeps a new
        // destination directly inside the source from becoming one of its own children.
        source.m_Handler->Enumerate(source, items, false, &context, 0);
        destination.m_Handler->CreateDirectory(destination);
        for (const DirectoryEntryInfo& item : items)
        {
            FileSystemEntry childSource(item.m_Path);
            // A linked directory is not entered: a link to an ancestor would
            // make the copy endless.
            if (childSource.m_Handler != nullptr && childSource.m_Handler->IsDirectory(childSource) &&
                childSource.m_Handler->IsSymlink(childSource))
                continue;
            const EngineString childPath = JoinPath(destination.Path(), childSource.FileName());
            FileSystemEntry childDestination(childPath.c_str());
            if (!CopyFileOrDirectory(childSource, childDestination, kReplaceDestination))
                return false;
        }
        return true;
    }

    if ((copyFlags & kRollbackCopy) != 0 && source.m_Handler->Exists(source))
        return true;
    if (SameHandlers(source, destination))
        return source.m_Handler->Copy(source, destination);
    return StreamFileContents(source, destination);
}

bool MoveFileOrDirectory(FileSystemEntry& source, FileSystemEntry& destination, uint32_t copyFlags)
{
    if (source.m_Handler == nullptr || destination.m_Handler == nullptr)
        return false;
    if (SameHandlers(source, destination))
    {
        if (source.m_Handler->Move(source, destination))
            return true;
        // Only these two errors mean that a copy may succeed where the rename could not; any other
        // ends the move here.
        if (source.m_LastError != FileSystemError::DifferentVolume &&
            source.m_LastError != FileSystemError::NotSupported)
            return false;
    }
    else
        source.m_LastError = FileSystemError::DifferentVolume;

    // A backup is made only when kBackupDestination is set and kReplaceDestination is not: with
    // both bits set the masked value differs from kBackupDestination, and the copy deletes the old
    // destination instead.
    const bool backup = (copyFlags & (kReplaceDestination | kBackupDestination)) == kBackupDestination &&
                        destination.m_Handler->Exists(destination);
    FileSystemEntry backupEntry;
    if (backup)
    {
        const EngineString backupPath = AddPathExtension(destination.Path(), "bak");
        backupEntry.Set(backupPath.c_str());
        if (!SameHandlers(backupEntry, destination))
        {
            destination.m_LastError = FileSystemError::DifferentVolume;
            return false;
        }
        if (!destination.m_Handler->Move(destination, backupEntry))
            return false;
        constexpr uint32_t kBackupFlagMask = 11;
        constexpr uint32_t kBackupFlagValues = 3;
        backupEntry.m_Handler->SetFlags(backupEntry, kBackupFlagMask, kBackupFlagValues);
    }

    // The data is in place by now, so a backup that cannot be deleted is logged and the move still
    // counts as done.
    if (MoveByCopy(source, destination, copyFlags))
    {
        if (backup && !DeleteWithHandler(backupEntry, true))
            LogFileError(FormatString("Unable to delete backup after file move operation from '%s' to '%s'.",
                                      source.Path(), destination.Path()),
                         kLogModeError);
        return true;
    }
    // Renames the old destination back. The move stays failed even when this succeeds; when it
    // does not, the log names the place of the backup.
    if (backup)
    {
        if (!SameHandlers(backupEntry, destination))
        {
            backupEntry.m_LastError = FileSystemError::DifferentVolume;
            LogRollbackFailure(source, destination, backupEntry.Path());
        }
        else if (!backupEntry.m_Handler->Move(backupEntry, destination))
            LogRollbackFailure(source, destination, backupEntry.Path());
    }
    return false;
}

bool MoveByCopy(FileSystemEntry& source, FileSystemEntry& destination, uint32_t copyFlags)
{
    // A failed copy may leave a partial tree, hence the recursive delete of the destination.
    if (!CopyFileOrDirectory(source, destination, copyFlags))
    {
        if (!DeleteWithHandler(destination, true))
            LogCleanupFailure(source, destination);
        return false;
    }
    if (source.m_Handler == nullptr)
    {
        if (!DeleteWithHandler(destination, false))
            LogCleanupFailure(source, destination);
        return false;
    }

    if (source.m_Handler->IsDirectory(source))
    {
        // The directory is renamed before it is deleted, so a delete that stops halfway leaves its
        // remains under the temporary name, not a half-empty tree at the source path.
        const EngineString temporaryPath = AddPathExtension(source.Path(), "tmp");
        FileSystemEntry temporary(temporaryPath.c_str());
        if (!SameHandlers(temporary, source))
        {
            source.m_LastError = FileSystemError::DifferentVolume;
            temporary = source;
        }
        else if (!source.m_Handler->Move(source, temporary))
        {
            if (source.m_LastError != FileSystemError::DifferentVolume &&
                source.m_LastError != FileSystemError::NotSupported)
            {
                if (!DeleteWithHandler(destination, true))
                    LogCleanupFailure(source, destination);
                return false;
            }
            temporary = source;
        }
        if (DeleteWithHandler(temporary, true))
            return true;
        source.m_LastError = temporary.m_LastError;
        if (!CopyFileOrDirectory(destination, source, kRollbackCopy))
            LogRollbackFailure(source, destination, destination.Path());
        return false;
    }

    if (source.m_Handler->Delete(source, false))
        return true;
    // With the source file still there, the copy is removed so that the data does not end up in
    // both places.
    if (!DeleteWithHandler(destination, false))
        LogCleanupFailure(source, destination);
    return false;
}
} // namespace Nuvra
