#pragma once
// Helpers for the archive tests: payloads, whole-file access, an LZMA stream
// encoder (the system has no LZMA compressor; tests make streamed LZMA
// blocks with the SDK's encoder and compare only what decodes), a builder
// that lays out archive bytes field by field (for layouts and faults the
// writer never produces), a reader holder and a handler that counts and
// slows the reads of a file.

#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/LocalFileSystem.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Nuvra
{
class ArchiveStorageReader;

using Bytes = std::vector<uint8_t>;

// Compressible text-like bytes, the same for the same seed.
Bytes MakeCompressiblePayload(size_t size, uint32_t seed = 1);
// Bytes no compressor can shrink.
Bytes MakeIncompressiblePayload(size_t size, uint32_t seed = 1);

Bytes ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const Bytes& bytes);

// The 5 property bytes and the raw LZMA data; withSizeField puts the 8-byte
// little-endian size between them (the legacy web layout). Levels below 5
// take the encoder's fast mode: a valid stream of the same kinds of packet,
// found in a fraction of the time (what the large fixtures need under the
// sanitizers).
Bytes EncodeLzmaStream(const Bytes& payload, bool endMark, bool withSizeField = false, int level = 5);
// One LZ4 unit (the block format).
Bytes EncodeLz4(const Bytes& payload);

// Appends big-endian fields.
struct ByteBuilder
{
    Bytes m_Bytes;
    ByteBuilder& U16(uint16_t value);
    ByteBuilder& U32(uint32_t value);
    ByteBuilder& U64(uint64_t value);
    ByteBuilder& Text(const std::string& text); // with its zero byte
    ByteBuilder& Raw(const Bytes& bytes);
    ByteBuilder& Zeros(size_t count);
    size_t Size() const { return m_Bytes.size(); }
};
void PutU32(Bytes& bytes, size_t at, uint32_t value);

struct TestBlock
{
    uint32_t m_UncompressedSize;
    uint32_t m_CompressedSize;
    uint16_t m_Flags;
};
struct TestNode
{
    uint64_t m_Offset;
    uint64_t m_Size;
    uint32_t m_Flags;
    std::string m_Path;
};

// An archive of the current format, table first and uncompressed unless
// the table is handed in compressed form, with exact field positions for
// tests that forge one.
struct TestArchive
{
    Bytes m_Bytes;
    size_t m_VersionAt = 0;
    size_t m_TableSizesAt = 0; // compressed size; uncompressed follows
    size_t m_FlagsAt = 0;
    size_t m_TableAt = 0;
    size_t m_BlockCountAt = 0;
    size_t m_NodeCountAt = 0;
    size_t m_DataAt = 0;
};
Bytes BuildTable(const std::vector<TestBlock>& blocks, const std::vector<TestNode>& nodes);
TestArchive BuildArchive(const std::vector<TestBlock>& blocks, const std::vector<TestNode>& nodes, const Bytes& data,
                         uint32_t extraFlags = 0);

// A legacy "NuvraWeb"/"NuvraRaw" stream archive: header (format version 3,
// so with complete size and extra word), one level record, then the stream.
Bytes BuildLegacyStreamArchive(const std::string& signature, const Bytes& stream, uint32_t uncompressedSize,
                               uint32_t levelThreshold = 0, uint32_t levelCount = 1);
// The directory at the start of a legacy stream.
Bytes BuildLegacyDirectory(const std::vector<TestNode>& nodes);

// Holds one reference to a reader.
struct ReaderReference
{
    ReaderReference();
    ~ReaderReference();
    ReaderReference(const ReaderReference&) = delete;
    ReaderReference& operator=(const ReaderReference&) = delete;
    ArchiveStorageReader* operator->() const { return m_Reader; }
    ArchiveStorageReader& operator*() const { return *m_Reader; }
    ArchiveStorageReader* m_Reader;
};

// Serves the paths containing its marker from the local disk; once told to,
// counts the positioned reads at or after a position and sleeps
// m_DelaySeconds in each of them (so that a second reader arrives while the
// first loads).
class CountingLocalHandler : public LocalFileSystemPosix
{
public:
    explicit CountingLocalHandler(std::string marker) : m_Marker(std::move(marker)) {}
    bool HandlesPath(const char* path) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer,
                uint64_t& bytesRead) override;

    std::string m_Marker;
    // Forgets what was counted so far; reads from here on are counted.
    void StartCounting(uint64_t from);

    double m_DelaySeconds = 0;
    std::atomic<int> m_Reads{0};

    // The offsets of the counted reads, in order.
    std::vector<uint64_t> Offsets();

private:
    std::atomic<uint64_t> m_CountFrom{UINT64_MAX};
    std::mutex m_Mutex;
    std::vector<uint64_t> m_Offsets;
};
} // namespace Nuvra
