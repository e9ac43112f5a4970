#pragma once
// Fixtures for the archive file system tests: archives of named text files
// made by the archive writer, an opened reader that holds one reference,
// and whole-file reads through any handler.

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class ArchiveStorageReader;
class FileSystemHandler;

struct ArchiveFile
{
    std::string m_Path;
    std::string m_Content;
    uint32_t m_Flags = 0;
};

// The files' contents back to back in one LZ4 block of small chunks, one
// node per file. Fails the calling test when the writer does.
void WriteFilesArchive(const std::string& path, const std::vector<ArchiveFile>& files);

// A reader opened on an archive file, its setup finished (file released).
class OpenedReader
{
public:
    explicit OpenedReader(const std::string& path, const char* mountPrefix = "");
    ~OpenedReader();
    OpenedReader(const OpenedReader&) = delete;
    OpenedReader& operator=(const OpenedReader&) = delete;
    ArchiveStorageReader* Get() const { return m_Reader; }
    bool IsOpen() const { return m_Open; }

private:
    ArchiveStorageReader* m_Reader;
    bool m_Open;
};

// The file's whole content read through handler (after handler.Attach), or
// "<no file>" when it does not open.
std::string ReadThrough(FileSystemHandler& handler, const std::string& path);
} // namespace Nuvra
