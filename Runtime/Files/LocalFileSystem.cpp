/*
 * Serves paths from the local disk through POSIX calls and C streams, and works out the folders
 * the engine keeps its data in. An open file is a FILE* kept in the entry's m_OpenFile: Open puts
 * it there, the read, write, seek and lock operations take it from there, and Close clears it, so
 * the handler keeps no state per file. Operations on paths use the entry's path alone and need no
 * open file. LocalFileSystemiPhone changes some of the folder answers and acts on the backup
 * flags.
 */
#include "Runtime/Files/LocalFileSystem.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileCopyMove.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Nuvra
{
namespace
{
constexpr size_t kSymlinkBufferSize = 1024;
constexpr mode_t kDirectoryPermissions = 0755;
constexpr mode_t kUserConfigPermissions = 0700;

FILE* StreamOf(FileSystemEntry& entry)
{
    return static_cast<FILE*>(entry.m_OpenFile);
}

// Asks the stream, not the byte count, whether something failed: a short read at the end of the
// file sets no error flag and so records None. errno is read only when the flag is set, because it
// may hold a leftover from an earlier call.
void RecordStreamError(FileSystemEntry& entry, FILE* stream)
{
    entry.m_LastError = ferror(stream) != 0 ? FileSystemErrorFromErrno(errno) : FileSystemError::None;
}
} // namespace

// Codes without a case of their own become Failed. EXDEV is kept apart because rename reports it
// for a move between file systems, which a caller can still carry out by copying.
FileSystemError FileSystemErrorFromErrno(int errorNumber)
{
    switch (errorNumber)
    {
    case 0:
        return FileSystemError::None;
    case EPERM:
    case EACCES:
        return FileSystemError::AccessDenied;
    case ENOENT:
        return FileSystemError::NotFound;
    case EXDEV:
        return FileSystemError::DifferentVolume;
    default:
        return FileSystemError::Failed;
    }
}

// Binds the entry to this handler before anything can fail, so later calls on it come straight
// here even if it was bound to a chain. The entry must not hold an open stream, since m_OpenFile
// is overwritten; after a failure it is null.
bool LocalFileSystemPosix::Open(FileSystemEntry& entry, uint32_t mode, uint32_t)
{
    static const char* const kModes[] = {"rb", "wb", "r+b", "ab"};
    entry.m_Handler = this;
    entry.m_AccessorHandler = this;
    // The mode indexes kModes, whose four strings stand in the order of FileOpenMode (0 to 3).
    if (mode > kFileOpenAppend)
    {
        entry.m_LastError = FileSystemError::Failed;
        return false;
    }
    // Cleared so that the code tested below can only come from this fopen.
    errno = 0;
    FILE* stream = fopen(entry.m_Path, kModes[mode]);
    // Read-and-write creates the file only when it is missing: truncating on
    // any other failure (a permission, a busy file) would destroy its data.
    if (stream == nullptr && mode == kFileOpenReadWrite && errno == ENOENT)
        stream = fopen(entry.m_Path, "w+b");
    // Where an "ab" stream stands before its first write is up to the C library; the seek makes
    // GetPosition report the end at once.
    if (stream != nullptr && mode == kFileOpenAppend)
        fseeko(stream, 0, SEEK_END);
    entry.m_OpenFile = stream;
    entry.m_LastError = stream != nullptr ? FileSystemError::None : FileSystemErrorFromErrno(errno);
    return stream != nullptr;
}

// Moves the stream's own position, so a following Read continues after these bytes. Reaching the
// end is not a failure: 4 bytes asked at offset 8 of a 10-byte file give bytesRead 2 and true.
bool LocalFileSystemPosix::ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer,
                                  uint64_t& bytesRead)
{
    bytesRead = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    if (fseeko(stream, static_cast<off_t>(offset), SEEK_SET) != 0)
    {
        entry.m_LastError = FileSystemErrorFromErrno(errno);
        return false;
    }
    bytesRead = fread(buffer, 1, length, stream);
    RecordStreamError(entry, stream);
    return entry.m_LastError == FileSystemError::None;
}

bool LocalFileSystemPosix::Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    bytesRead = fread(buffer, 1, length, stream);
    RecordStreamError(entry, stream);
    // Unlike ReadAt, reading nothing answers false, which lets a caller loop until the end;
    // m_LastError is then None, which tells the end from an error.
    return entry.m_LastError == FileSystemError::None && bytesRead > 0;
}

bool LocalFileSystemPosix::WriteAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, const void* data,
                                   uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr || fseeko(stream, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    // Write starts at the position just set and leaves the stream after the new bytes.
    return Write(entry, length, data, bytesWritten);
}

bool LocalFileSystemPosix::Write(FileSystemEntry& entry, uint64_t length, const void* data,
                                 uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    bytesWritten = fwrite(data, 1, length, stream);
    RecordStreamError(entry, stream);
    return entry.m_LastError == FileSystemError::None;
}

bool LocalFileSystemPosix::Close(FileSystemEntry& entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return true;
    // Cleared before fclose because the stream may not be used again even when fclose fails; a
    // second Close then finds nothing open and succeeds.
    entry.m_OpenFile = nullptr;
    entry.m_LastError = FileSystemError::None;
    if (fclose(stream) == 0)
        return true;
    // fclose flushes buffered data, so a write that did not fit on the disk may show up only here.
    entry.m_LastError = FileSystemErrorFromErrno(errno);
    return false;
}

bool LocalFileSystemPosix::Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    int whence = SEEK_SET;
    if (origin == kFileSeekCurrent)
        whence = SEEK_CUR;
    else if (origin == kFileSeekEnd)
        whence = SEEK_END;
    return fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

uint64_t LocalFileSystemPosix::GetPosition(FileSystemEntry& entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return 0;
    const off_t position = ftello(stream);
    // 0 can mean the start of the file, no open file or a failed ftello.
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

// Changes the file by its path, so no stream is needed. A longer length extends the file with zero
// bytes, and the stream position is not moved.
bool LocalFileSystemPosix::SetLength(FileSystemEntry& entry, uint64_t length)
{
    return truncate(entry.m_Path, static_cast<off_t>(length)) == 0;
}

uint64_t LocalFileSystemPosix::GetLength(FileSystemEntry& entry)
{
    struct stat status;
    if (stat(entry.m_Path, &status) != 0)
        return 0;
    return static_cast<uint64_t>(status.st_size);
}

// Claims every path, so a handler for special paths has to be asked before this one.
bool LocalFileSystemPosix::HandlesPath(const char*)
{
    return true;
}

// Looks the folder up once and keeps it, so a later change of HOME is not seen. An empty result is
// not kept as an answer: the next call tries again.
const EngineString& LocalFileSystemPosix::HomeFolder()
{
    if (m_HomeFolder.empty())
    {
        if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
            m_HomeFolder = home;
        else if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
            m_HomeFolder = user->pw_dir;
    }
    return m_HomeFolder;
}

EngineString LocalFileSystemPosix::ToAbsolutePath(const char* path)
{
    if (path == nullptr)
        return EngineString();
    if (IsAbsolutePath(path))
        return EngineString(path);
    // The home folder replaces the "~" alone: with home "/home/u", "~/a" becomes "/home/u" + "/a".
    if (path[0] == '~')
        return HomeFolder() + (path + 1);
    return JoinPath(GetCurrentDirectory(), path);
}

bool LocalFileSystemPosix::IsAbsolutePath(const char* path)
{
    return path != nullptr && path[0] == '/';
}

void LocalFileSystemPosix::Attach(FileSystemEntry& entry)
{
    entry.m_Handler = this;
    entry.m_AccessorHandler = this;
}

void LocalFileSystemPosix::Detach(FileSystemEntry&) {}

// Works on a copy, so path keeps its backslashes. "a\b/" becomes "a/b/", loses the trailing slash
// and gives "a". A path with no slash left, such as "a" or "/", answers false and leaves parent
// untouched.
bool LocalFileSystemPosix::GetParentPath(const char* path, EngineString& parent)
{
    if (path == nullptr)
        return false;
    EngineString text(path);
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    if (slash == EngineString::npos)
        return false;
    parent = text.substr(0, slash);
    return true;
}

const char* LocalFileSystemPosix::GetLastPathComponent(const char* path)
{
    return FindLastPathComponent(path);
}

// stat follows links, so a link to a directory counts as a directory here. Code that walks or
// deletes must also ask IsSymlink, which uses lstat to look at the link itself.
bool LocalFileSystemPosix::IsDirectory(FileSystemEntry& entry)
{
    struct stat status;
    return stat(entry.m_Path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool LocalFileSystemPosix::IsSymlink(FileSystemEntry& entry)
{
    struct stat status;
    return lstat(entry.m_Path, &status) == 0 && S_ISLNK(status.st_mode);
}

FileTimestamp LocalFileSystemPosix::GetModificationTime(FileSystemEntry& entry)
{
    struct stat status;
    if (stat(entry.m_Path, &status) != 0)
        return FileTimestamp();
    return FileTimestamp::FromSeconds(static_cast<uint64_t>(status.st_mtime));
}

// For a directory, looks for the first locked file below it; for a file, tries to take the lock
// itself. A missing path is not locked.
bool LocalFileSystemPosix::IsLocked(FileSystemEntry& entry)
{
    if (DirectoryExists(entry.m_Path))
    {
        std::set<EngineString> children;
        ListDirectory(entry.m_Path, 0, children);
        for (const EngineString& child : children)
        {
            // A linked directory is not entered: a link to an ancestor would
            // make the walk endless.
            FileSystemEntry childEntry(child.c_str());
            if (childEntry.IsDirectory() && childEntry.m_Handler->IsSymlink(childEntry))
                continue;
            // Goes through the child's own handler, and for a subdirectory repeats this walk one
            // level down.
            if (childEntry.IsLocked())
                return true;
        }
        return false;
    }
    if (!FileExists(entry.m_Path))
        return false;

    // Probing on a copy leaves the caller's entry, its open stream and its error untouched.
    FileSystemEntry probe(entry);
    // A file that exists but cannot be opened for reading is reported as locked.
    if (!Open(probe, kFileOpenRead, 0))
        return true;
    const int descriptor = fileno(StreamOf(probe));
    // flock ties a lock to the opening of the file, so one held through another stream of this
    // same process is refused too. LOCK_NB makes the call return at once instead of waiting for
    // the holder.
    const bool refused = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!refused)
        flock(descriptor, LOCK_UN | LOCK_NB);
    Close(probe);
    return refused;
}

// Accepts the flags without acting on them; the true result lets LocalFileSystemiPhone::SetFlags
// carry on with its own part.
bool LocalFileSystemPosix::SetFlags(FileSystemEntry&, uint32_t, uint32_t)
{
    return true;
}

bool LocalFileSystemPosix::CreateFile(FileSystemEntry& entry)
{
    // Mode "w" also empties a file that already exists.
    FILE* stream = fopen(entry.m_Path, "w");
    if (stream == nullptr)
        return false;
    fclose(stream);
    return true;
}

bool LocalFileSystemPosix::CreateDirectory(FileSystemEntry& entry)
{
    // Makes one level only: it fails when the parent is missing or the path already exists.
    return mkdir(entry.m_Path, kDirectoryPermissions) == 0;
}

// Removes children before their directory, because rmdir only takes an empty one. The results of
// the children are not collected: a child that stays makes rmdir fail, and that becomes the
// answer. Without recursive, a directory with contents is therefore left alone.
bool LocalFileSystemPosix::Delete(FileSystemEntry& entry, bool recursive)
{
    if (IsDirectory(entry))
    {
        if (IsSymlink(entry))
            return unlink(entry.m_Path) == 0; // the link only, never its target
        if (recursive)
        {
            dynamic_array<DirectoryEntryInfo> children(kMemDynamicArray);
            uint64_t context = 0;
            // Lists one level, since each child's Delete handles its own contents, and uses filter
            // 0 so that hidden items are included; one left behind would block rmdir.
            Enumerate(entry, children, false, &context, 0);
            for (const DirectoryEntryInfo& info : children)
            {
                FileSystemEntry child(info.m_Path);
                child.Delete(true);
            }
        }
        return rmdir(entry.m_Path) == 0;
    }
    return unlink(entry.m_Path) == 0;
}

bool LocalFileSystemPosix::ResolveSymlink(FileSystemEntry& entry, FileSystemEntry& target)
{
    if (!IsSymlink(entry))
    {
        // A path that is not a link resolves to itself.
        target.Set(entry.m_Path);
        return true;
    }
    char buffer[kSymlinkBufferSize];
    const ssize_t length = readlink(entry.m_Path, buffer, sizeof(buffer));
    // readlink cuts a long target silently, so a completely filled buffer is refused. The longest
    // target accepted is 1023 bytes, which leaves index 1023 for the terminator that readlink does
    // not write.
    if (length < 0 || static_cast<size_t>(length) >= sizeof(buffer))
        return false;
    buffer[length] = '\0';
    target.Set(buffer);
    return true;
}

// Holds the lock through the entry's open stream, so the lock lasts no longer than that stream.
// Releasing also closes the stream, and fails when none is open. Other values of lockMode go to
// flock as they are, so they must be its operation bits.
bool LocalFileSystemPosix::Lock(FileSystemEntry& entry, uint32_t lockMode)
{
    if (lockMode == kLockRelease)
    {
        FILE* stream = StreamOf(entry);
        if (stream == nullptr || flock(fileno(stream), LOCK_UN) != 0)
            return false;
        return Close(entry);
    }
    // Opening in read-and-write mode creates a missing file, so locking a path can leave a new
    // empty file on disk.
    if (StreamOf(entry) == nullptr && !Open(entry, kFileOpenReadWrite, 1))
        return false;
    if (flock(fileno(StreamOf(entry)), static_cast<int>(lockMode) | LOCK_NB) == 0)
        return true;
    // A refused lock closes the stream, including one that was already open before the call.
    Close(entry);
    return false;
}

bool LocalFileSystemPosix::Copy(FileSystemEntry& source, FileSystemEntry& destination)
{
    return StreamFileContents(source, destination);
}

bool LocalFileSystemPosix::Move(FileSystemEntry& source, FileSystemEntry& destination)
{
    // rename does not understand "~", so both paths are expanded first.
    const EngineString from = ToAbsolutePath(source.m_Path);
    const EngineString to = ToAbsolutePath(destination.m_Path);
    errno = 0;
    // rename replaces an existing destination file. Between file systems it fails with EXDEV,
    // which is recorded as DifferentVolume.
    const bool ok = rename(from.c_str(), to.c_str()) == 0;
    source.m_LastError = ok ? FileSystemError::None : FileSystemErrorFromErrno(errno);
    return ok;
}

// Appends to out, keeping what is already there. A directory that cannot be opened ends the walk
// with false, at whatever depth, and the items found so far stay in out. The order is that of
// readdir, with a directory placed before its contents.
bool LocalFileSystemPosix::Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out,
                                     bool recursive, void* context, uint32_t filter)
{
    DIR* directory = opendir(entry.m_Path);
    if (directory == nullptr)
        return false;
    EngineString prefix(entry.m_Path);
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';

    bool ok = true;
    while (const dirent* item = readdir(directory))
    {
        const char* name = item->d_name;
        // Following "." or ".." would lead the recursive walk back to this directory or its
        // parent.
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // The record is filled in place at the end of out and popped again if the filter removes
        // it. The reference must not be used after the recursive call, which may grow out and move
        // its items.
        DirectoryEntryInfo& info = out.emplace_back();
        std::snprintf(info.m_Path, sizeof(info.m_Path), "%s%s", prefix.c_str(), name);
        struct stat status;
        // When stat fails, as for a link whose target is gone, the item is still listed, as a file
        // with an unknown time.
        if (stat(info.m_Path, &status) == 0)
        {
            info.m_IsDirectory = S_ISDIR(status.st_mode);
            info.m_IsSymlink = S_ISLNK(status.st_mode);
            info.m_ModificationTime = FileTimestamp::FromSeconds(static_cast<uint64_t>(status.st_mtime));
        }
        info.m_IsHidden = name[0] == '.';
        // Comes before the descent, so a removed directory also hides everything below it.
        if (IsRemovedByEnumerationFilter(name, info.m_IsDirectory, filter))
        {
            out.pop_back();
            continue;
        }
        if (recursive && info.m_IsDirectory)
        {
            // A link to a directory is listed but not entered: a link to an
            // ancestor would otherwise make the walk endless.
            struct stat linkStatus;
            if (lstat(info.m_Path, &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode))
                continue;
            FileSystemEntry child;
            // Copies the path out before the recursion can grow out. Filling the entry by hand and
            // attaching it keeps the walk in this handler, where Set would choose one anew.
            std::memcpy(child.m_Path, out.back().m_Path, sizeof(child.m_Path));
            Attach(child);
            if (!Enumerate(child, out, recursive, context, filter))
            {
                ok = false;
                // Leaves the loop instead of returning, so that closedir still runs.
                break;
            }
        }
    }
    closedir(directory);
    return ok;
}

bool LocalFileSystemPosix::Exists(FileSystemEntry& entry)
{
    // access follows links, so a link whose target is gone does not exist by this answer.
    return access(entry.m_Path, F_OK) == 0;
}

EngineString LocalFileSystemPosix::GetApplicationFolder()
{
    // The process-wide application folder that nothing sets.
    return EngineString();
}

EngineString LocalFileSystemPosix::GetApplicationContentsFolder()
{
    return DeleteLastPathComponent(GetApplicationFolder());
}

EngineString LocalFileSystemPosix::GetManagedFolder()
{
    return JoinPath(GetDataFolder(), "Managed");
}

// Sits below the contents folder, and the managed folder sits below it in turn: contents "/app"
// gives "/app/Data" and "/app/Data/Managed".
EngineString LocalFileSystemPosix::GetDataFolder()
{
    return JoinPath(GetApplicationContentsFolder(), "Data");
}

EngineString LocalFileSystemPosix::GetCachesFolder()
{
    const EngineString appData = GetUserAppDataFolder();
    // Without this test "Caches" would be created relative to the current directory.
    if (appData.empty())
        return EngineString();
    EngineString caches = JoinPath(appData, "Caches");
    CreateDirectoryIfMissing(caches.c_str());
    return caches;
}

EngineString LocalFileSystemPosix::GetUserAppDataFolder()
{
    return GetUserConfigFolder();
}

// Relies on HOME alone, without the user database that HomeFolder falls back on, and reads it on
// each call. Asking for the folder creates it when missing; the path is returned even if mkdir
// fails.
EngineString LocalFileSystemPosix::GetUserConfigFolder()
{
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return EngineString();
    EngineString folder = JoinPath(home, ".config/nuvra3d");
    if (!DirectoryExists(folder.c_str()))
    {
        PrintConsole("Creating user config folder: %s\n", folder.c_str());
        mkdir(folder.c_str(), kUserConfigPermissions);
    }
    return folder;
}

EngineString LocalFileSystemPosix::GetLastErrorText()
{
    return EngineString();
}

bool LocalFileSystemPosix::GetFreeSpace(const char* path, uint64_t& bytes)
{
    struct statvfs volume;
    if (path == nullptr || statvfs(path, &volume) != 0)
    {
        PrintConsole("statvfs failed with errno=%d; path was %s\n", errno, path != nullptr ? path : "");
        return false;
    }
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes give 4096000. On failure bytes is left as it was.
    bytes = static_cast<uint64_t>(volume.f_bavail) * static_cast<uint64_t>(volume.f_frsize);
    return true;
}

EngineString LocalFileSystemiPhone::GetApplicationFolder()
{
    return EngineString(GetExecutableFolderPath().c_str());
}

EngineString LocalFileSystemiPhone::GetApplicationContentsFolder()
{
    // The application folder itself holds the contents here, whereas LocalFileSystemPosix takes
    // the folder above it.
    return GetApplicationFolder();
}

EngineString LocalFileSystemiPhone::GetCachesFolder()
{
    return EngineString(GetCachesFolderPath().c_str());
}

// Turns the two backup bits into one yes or no for the path: either bit set in values excludes it
// from backup.
bool LocalFileSystemiPhone::SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values)
{
    if (!LocalFileSystemPosix::SetFlags(entry, mask, values))
        return false;
    constexpr uint32_t kBackupBits = kFileFlagExcludeFromBackup | kFileFlagExcludeFromBackupToo;
    const bool maskSelects = (mask & kBackupBits) != 0;
    // A mask with only the first bit and no value changes nothing, so that bit alone can exclude a
    // file but not include it again. Clearing needs the second bit in the mask: mask with both
    // bits and values 0 reaches the call below with false.
    const bool onlyFirstBitWithoutValues = (mask & kFileFlagExcludeFromBackup) != 0 &&
                                           (mask & kFileFlagExcludeFromBackupToo) == 0 &&
                                           (values & kBackupBits) == 0;
    if (!maskSelects || onlyFirstBitWithoutValues)
        return true;
    return SetExcludedFromBackup(entry.m_Path, (values & kBackupBits) != 0);
}
} // namespace Nuvra
