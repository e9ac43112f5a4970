#include "Platform/Vorpex/ManagedFile.h"

#include "Runtime/Core/Platform/Linux/WholeWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace System::IO
{
namespace
{
std::string Describe(const char* what, const std::string& path)
{
    return std::string(what) + " '" + path + "': " + std::strerror(errno);
}
} // namespace

bool File::Exists(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool File::ReadAllBytes(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error)
{
    bytes.clear();
    // Not blocking: a FIFO in the file's place must not hang the open; only
    // a regular file is read past it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
    {
        error = Describe("Could not open", path);
        return false;
    }
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        error = "Not a readable file '" + path + "'";
        ::close(descriptor);
        return false;
    }
    if (static_cast<uint64_t>(status.st_size) > maxBytes)
    {
        error = "The file '" + path + "' holds " + std::to_string(status.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " accepted";
        ::close(descriptor);
        return false;
    }
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t read = 0;
    while (read < bytes.size())
    {
        const ssize_t done = ::read(descriptor, bytes.data() + read, bytes.size() - read);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
        {
            error = Describe("Could not read", path);
            ::close(descriptor);
            bytes.clear();
            return false;
        }
        if (done == 0)
            break;
        read += static_cast<size_t>(done);
    }
    // A file that shrank while it was read is read as what was there.
    bytes.resize(read);
    ::close(descriptor);
    return true;
}

namespace
{
// The folder of a path ("." for a bare name), flushed so a rename in it is
// on the disk too.
void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// rename(2) that fails with EEXIST rather than replace an existing entry.
int RenameWithoutReplacing(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a hard link never replaces either.
    if (::link(from, to) != 0)
        return -1;
    ::unlink(from);
    return 0;
}
} // namespace

bool File::WriteAllBytes(const std::string& path, const uint8_t* bytes, size_t count, std::string& error,
                         const std::atomic<bool>* cancel, bool replace)
{
    // A name of its own per write in the target's folder: two processes (or
    // two writers) never truncate each other's half-written file.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
    {
        error = Describe("Could not create", temporary);
        return false;
    }
    ::fchmod(descriptor, 0644);
    bool cancelled = false;
    bool complete = Nuvra::WriteWhole(descriptor, bytes, count, cancel, cancelled);
    if (!complete && !cancelled)
        error = Describe("Could not write", temporary);
    // The data must be on the disk before the rename makes it the file.
    if (complete && ::fsync(descriptor) != 0)
    {
        error = Describe("Could not flush", temporary);
        complete = false;
    }
    if (::close(descriptor) != 0 && complete)
    {
        error = Describe("Could not close", temporary);
        complete = false;
    }
    if (complete)
    {
        const int renamed = replace ? ::rename(temporary.c_str(), path.c_str())
                                    : RenameWithoutReplacing(temporary.c_str(), path.c_str());
        if (renamed != 0)
        {
            error = Describe(replace ? "Could not replace" : "Could not create", path);
            complete = false;
        }
    }
    if (!complete)
    {
        if (cancelled)
            error = "The write of '" + path + "' was cancelled";
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool File::MoveWithoutReplacing(const std::string& from, const std::string& to, std::string& error)
{
    if (RenameWithoutReplacing(from.c_str(), to.c_str()) == 0)
    {
        SyncFolderOf(to);
        return true;
    }
    error = Describe("Could not move", from);
    return false;
}

bool File::EntryExists(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

bool File::Move(const std::string& from, const std::string& to, std::string& error)
{
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = Describe("Could not move", from);
    return false;
}

bool File::Delete(const std::string& path, std::string* error)
{
    if (::unlink(path.c_str()) == 0)
        return true;
    if (error != nullptr)
        *error = Describe("Could not delete", path);
    return false;
}
} // namespace System::IO
