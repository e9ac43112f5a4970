/*
 * Writes small LZ4 archives for the tests, opens them and reads files back whole. The writer
 * helper joins all contents into one stream and then describes each file by its offset and size in
 * it. The reader wrapper holds one reference until it is destroyed, and the read helper attaches a
 * path to a handler before it opens, measures and reads it.
 */
#include "Tests/Runtime/Files/Archive/ArchiveFileFixture.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemHandler.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// Small chunks, so that files cross chunk boundaries.
constexpr uint64_t kFixtureChunkSize = 16;
} // namespace

void WriteFilesArchive(const std::string& path, const std::vector<ArchiveFile>& files)
{
    std::string data;
    for (const ArchiveFile& file : files)
        data += file.m_Content;
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), false, false));
    ASSERT_TRUE(writer.BeginBlock(kCompressionLz4, ArchiveStorageWriter::kDefaultLevel, kFixtureChunkSize));
    ASSERT_TRUE(writer.AddData(data.data(), data.size()));
    // Offsets count in the joined stream: with contents of 8 and 5 bytes the nodes start at 0 and
    // 8.
    uint64_t offset = 0;
    for (const ArchiveFile& file : files)
    {
        ASSERT_TRUE(writer.AddNode(file.m_Path.c_str(), file.m_Flags, offset, file.m_Content.size()));
        offset += file.m_Content.size();
    }
    ASSERT_TRUE(writer.End(nullptr));
}

OpenedReader::OpenedReader(const std::string& path, const char* mountPrefix)
    : m_Reader(NUVRA_NEW(ArchiveStorageReader, kMemFile)(kMemFile))
{
    // Open answers 0 for success. A reader that failed is still kept and released later, so
    // callers check IsOpen first.
    m_Open = m_Reader->Open(path.c_str(), 0) == 0;
    if (m_Open)
        m_Reader->ReleaseFile();
    m_Reader->SetMountPrefix(mountPrefix);
}

OpenedReader::~OpenedReader()
{
    m_Reader->Release();
}

std::string ReadThrough(FileSystemHandler& handler, const std::string& path)
{
    FileSystemEntry entry(path.c_str());
    handler.Attach(entry);
    FileAccessor file;
    if (!file.Open(entry, kFileOpenRead, 0))
        return "<no file>";
    std::string text(file.GetLength(), '\0');
    uint64_t read = 0;
    if (!file.Read(text.size(), text.data(), read))
        return "<read failed>";
    text.resize(read);
    return text;
}
} // namespace Nuvra
