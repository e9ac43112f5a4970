/*
 * Wraps a heap-allocated FileSystemEntry and FileAccessor as one file object. OpenEntry creates
 * both and Close deletes both, so they exist together or not at all between calls. Reads and
 * writes go through the accessor and advance m_Position, while length and locking use the entry.
 * On a closed file, reads return 0 and writes return false.
 */
#include "Runtime/Files/File.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemEntry.h"

#include <atomic>
#include <string>

namespace Nuvra
{
namespace
{
void SleepThread(double seconds)
{
    Thread::Sleep(seconds);
}

// Replaced only by tests, before the files they use exist.
std::atomic<File::SleepFunction> g_Sleep{&SleepThread};
} // namespace

void File::SetSleepFunction(SleepFunction sleep)
{
    // Passing null restores the real sleep.
    g_Sleep.store(sleep != nullptr ? sleep : &SleepThread, std::memory_order_relaxed);
}

File::File() : m_Entry(nullptr), m_Accessor(nullptr), m_Position(0) {}

File::~File()
{
    Close();
}

bool File::Open(const char* path, uint32_t mode, uint32_t flags)
{
    FileSystemEntry entry(path);
    return OpenEntry(entry, mode, flags);
}

bool File::OpenEntry(const FileSystemEntry& entry, uint32_t mode, uint32_t flags)
{
    // Reopening drops the previous file first. The accessor's destructor closes it, without the
    // message that Close logs on failure.
    NUVRA_DELETE(m_Entry, kMemResource);
    NUVRA_DELETE(m_Accessor, kMemResource);
    m_Entry = nullptr;
    m_Accessor = nullptr;
    m_Position = 0;

    // A private copy, so the caller's entry need not outlive this call; Open passes a local one.
    m_Entry = NUVRA_NEW(FileSystemEntry, kMemResource)(entry);
    m_Accessor = NUVRA_NEW(FileAccessor, kMemResource)();
    if (m_Entry == nullptr || m_Accessor == nullptr)
    {
        Close();
        return false;
    }

    // With kRetryOpen there are up to 5 attempts and 4 waits of 0.2 seconds, so about 0.8 seconds
    // of waiting before giving up.
    const int attempts = (flags & kRetryOpen) != 0 ? kOpenAttempts : 1;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (attempt > 0)
            g_Sleep.load(std::memory_order_relaxed)(kRetryWaitSeconds);
        if (m_Accessor->Open(*m_Entry, mode, 0))
            return true;
    }
    // Deletes both objects so that IsOpen answers false after a failed open.
    Close();
    return false;
}

bool File::Close()
{
    bool result = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        std::string message = "Closing file ";
        // The path must be read before the entry is deleted below.
        message += m_Entry != nullptr ? m_Entry->Path() : "";
        LogMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0, 0);
        result = false;
    }
    NUVRA_DELETE(m_Entry, kMemResource);
    NUVRA_DELETE(m_Accessor, kMemResource);
    m_Entry = nullptr;
    m_Accessor = nullptr;
    return result;
}

uint64_t File::ReadAt(uint64_t offset, void* buffer, uint64_t length)
{
    if (m_Accessor == nullptr)
        return 0;
    uint64_t bytesRead = 0;
    m_Accessor->ReadAt(offset, length, buffer, bytesRead);
    // The position moves to the end of what was read: 50 bytes read at offset 100 leave it at 150.
    m_Position = offset + bytesRead;
    return bytesRead;
}

uint64_t File::Read(void* buffer, uint64_t length)
{
    if (m_Accessor == nullptr)
        return 0;
    uint64_t bytesRead = 0;
    // The result is not checked; a failed or short read shows only in the byte count.
    m_Accessor->Read(length, buffer, bytesRead);
    m_Position += bytesRead;
    return bytesRead;
}

bool File::Write(const void* data, uint64_t length)
{
    if (m_Accessor == nullptr)
        return false;
    uint64_t bytesWritten = 0;
    const bool ok = m_Accessor->Write(length, data, bytesWritten);
    // If 60 of 100 bytes are written, the position moves by 60 and the answer is false.
    m_Position += bytesWritten;
    return ok && bytesWritten == length;
}

uint64_t File::GetLength()
{
    return m_Entry != nullptr ? m_Entry->GetLength() : 0;
}

bool File::Lock(uint32_t lockMode)
{
    return m_Entry != nullptr && m_Entry->Lock(lockMode, nullptr);
}
} // namespace Nuvra
