#include "Runtime/Files/IFileAdapter.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/OpenFileAccess.h"

#include <atomic>

namespace Nuvra
{
// A file-access handler for one IFile. Opening an entry hands it the file;
// every other operation goes to the file the entry holds, so an entry that
// is not open (or was closed) answers false or 0, except for its length.
class IFileAdapter : public FileAccessorHandler
{
public:
    IFileAdapter(MemLabel label, IFile* file, bool ownsFile)
        : m_File(file), m_Label(label), m_OwnsFile(ownsFile)
    {
    }

    ~IFileAdapter() override
    {
        if (m_OwnsFile)
        {
            m_File->Close();
            NUVRA_DELETE(m_File, m_Label);
        }
    }

    IFileAdapter(const IFileAdapter&) = delete;
    IFileAdapter& operator=(const IFileAdapter&) = delete;

    bool Open(FileSystemEntry& entry, uint32_t, uint32_t) override
    {
        // The file is open already, in the mode it was made with.
        entry.m_OpenFile = m_File;
        entry.m_LastError = FileSystemError::None;
        return true;
    }

    bool ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer,
                uint64_t& bytesRead) override
    {
        return OpenFileAccess::ReadAt(entry, offset, length, buffer, bytesRead);
    }

    bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) override
    {
        return OpenFileAccess::Read(entry, length, buffer, bytesRead);
    }

    bool WriteAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, const void* data,
                 uint64_t& bytesWritten) override
    {
        return OpenFileAccess::WriteAt(entry, offset, length, data, bytesWritten);
    }

    bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override
    {
        return OpenFileAccess::Write(entry, length, data, bytesWritten);
    }

    // Only lets go of the entry's hold on the file: the file itself stays
    // open for the other entries of this adapter and for a later open.
    bool Close(FileSystemEntry& entry) override
    {
        entry.m_OpenFile = nullptr;
        entry.m_LastError = FileSystemError::None;
        return true;
    }

    bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin) override
    {
        return OpenFileAccess::Seek(entry, offset, origin);
    }

    uint64_t GetPosition(FileSystemEntry& entry) override { return OpenFileAccess::GetPosition(entry); }

    bool SetLength(FileSystemEntry& entry, uint64_t length) override
    {
        return OpenFileAccess::SetLength(entry, length);
    }

    uint64_t GetLength(FileSystemEntry&) override { return m_File->GetLength(); }

    void RetainForEntry() override { m_EntryCount.fetch_add(1, std::memory_order_relaxed); }

    void ReleaseForEntry() override
    {
        // acq_rel: whatever an entry did through the adapter happens before
        // the last one destroys it, on whichever thread that is.
        if (m_EntryCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            NUVRA_DELETE(this, m_Label);
    }

private:
    IFile* m_File;
    MemLabel m_Label;
    bool m_OwnsFile;
    std::atomic<int32_t> m_EntryCount{0}; // entries referring to the adapter
};

FileSystemEntry MakeFileEntryForFile(MemLabel label, IFile* file, bool ownsFile)
{
    FileSystemEntry entry;
    if (file == nullptr)
    {
        ErrorString("MakeFileEntryForFile called without a file");
        return entry;
    }
    IFileAdapter* adapter = NUVRA_NEW(IFileAdapter, label)(label, file, ownsFile);
    if (adapter == nullptr)
    {
        if (ownsFile)
            NUVRA_DELETE(file, label);
        return entry;
    }
    entry.m_AccessorHandler = adapter;
    adapter->RetainForEntry();
    return entry;
}
} // namespace Nuvra
