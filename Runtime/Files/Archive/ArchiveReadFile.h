#pragma once
// ArchiveReadFile: one file inside a mounted archive, open for reading. It
// holds a reference to the archive's reader, so the archive outlives the
// file even when it is unmounted meanwhile, and keeps the archive's own
// file acquired from construction to Close.
//
//   ArchiveReadFile file(reader, &node);      // node: a record of the reader
//   uint64_t read = 0;
//   file.ReadAt(0, sizeof(buffer), buffer, read);
//   file.Close();

#include "Runtime/Files/MemoryFile.h"

namespace Nuvra
{
class ArchiveStorageReader;
struct ArchiveNode;

class ArchiveReadFile : public IFile
{
public:
    // node points into the reader's node list, which lives as long as the reader.
    ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode* node);
    ~ArchiveReadFile() override;
    ArchiveReadFile(const ArchiveReadFile&) = delete;
    ArchiveReadFile& operator=(const ArchiveReadFile&) = delete;

    bool IsValid() override { return m_Reader != nullptr; }
    bool Close() override;
    // Reads within the node; a read that starts past the node's end fails.
    bool ReadAt(uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool Read(uint64_t length, void* buffer, uint64_t& bytesRead) override;
    // Archives are read-only.
    bool WriteAt(uint64_t, uint64_t, const void*, uint64_t& bytesWritten) override;
    bool Write(uint64_t, const void*, uint64_t& bytesWritten) override;
    // A target at or beyond the node's end fails.
    bool Seek(int64_t offset, uint32_t origin) override;
    uint64_t GetPosition() override { return m_Position; }
    bool SetLength(uint64_t) override { return false; }
    uint64_t GetLength() override;
    bool Reserved7() override { return true; }

private:
    ArchiveStorageReader* m_Reader;
    const ArchiveNode* m_Node;
    uint64_t m_Position = 0; // from the node's start
};
} // namespace Nuvra
