#pragma once
// A local-disk handler that claims the paths containing a marker folder and
// fails on request, so that copies and moves between it and the ordinary
// local handler stream through accessors and meet the faults.
//
//   FaultyLocalHandler faulty("/faulty/");
//   faulty.m_WriteLimit = 9;          // writes stop after 9 bytes
//   GetFileSystem()->RegisterHandler(&faulty);

#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystem.h"

#include <cstdint>
#include <string>

namespace Nuvra
{
class FaultyLocalHandler : public LocalFileSystemPosix
{
public:
    explicit FaultyLocalHandler(std::string marker) : m_Marker(std::move(marker)) {}

    bool HandlesPath(const char* path) override
    {
        return std::string(path).find(m_Marker) != std::string::npos;
    }

    bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override
    {
        if (m_FailWrites)
        {
            bytesWritten = 0;
            return false;
        }
        uint64_t allowed = length;
        if (m_WriteLimit >= 0 && allowed > static_cast<uint64_t>(m_WriteLimit))
            allowed = static_cast<uint64_t>(m_WriteLimit);
        return LocalFileSystemPosix::Write(entry, allowed, data, bytesWritten);
    }

    bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) override
    {
        if (m_ReadsDeliverNothing)
        {
            bytesRead = 0;
            return true; // success without bytes: a broken source
        }
        return LocalFileSystemPosix::Read(entry, length, buffer, bytesRead);
    }

    bool Close(FileSystemEntry& entry) override
    {
        const bool closed = LocalFileSystemPosix::Close(entry);
        return closed && !m_FailClose;
    }

    bool Delete(FileSystemEntry& entry, bool recursive) override
    {
        if (m_FailDelete)
            return false;
        return LocalFileSystemPosix::Delete(entry, recursive);
    }

    bool Move(FileSystemEntry& source, FileSystemEntry& destination) override
    {
        if (m_MovesBeforeFailure == 0)
        {
            source.m_LastError = FileSystemError::Failed;
            return false;
        }
        if (m_MovesBeforeFailure > 0)
            --m_MovesBeforeFailure;
        return LocalFileSystemPosix::Move(source, destination);
    }

    std::string m_Marker;
    int m_MovesBeforeFailure = -1; // -1: moves never fail
    int64_t m_WriteLimit = -1;     // -1: no limit
    bool m_FailWrites = false;
    bool m_ReadsDeliverNothing = false;
    bool m_FailClose = false;
    bool m_FailDelete = false;
};

// Registers a handler for the scope of a test.
class ScopedRegistration
{
public:
    explicit ScopedRegistration(FileSystemHandler* handler);
    ~ScopedRegistration();
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;

private:
    FileSystemHandler* m_Handler;
};
} // namespace Nuvra
