/*
 * Produces the bytes that the archive tests feed to the reader, and the holder and handler they
 * read them with. Payloads come from a seeded generator, the encoders pack them, and the archive
 * builders put headers and tables around the result. ByteBuilder only appends, so call order is
 * the file layout; sizes known late are patched in with PutU32. The handler's counters are shared
 * between reading threads, with a mutex around the list of offsets.
 */
#include "Tests/Runtime/Files/Archive/ArchiveTestSupport.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"

#include <gtest/gtest.h>
#include <lz4.h>
#include <lzma/LzmaEnc.h>

#include <cstdio>
#include <cstdlib>

namespace Nuvra
{
namespace
{
// Linear congruential step; unsigned overflow wraps, which is the modulus. The low bits of such a
// state have short cycles (the lowest simply alternates), so the result drops the bottom 8.
uint32_t NextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void* EncoderAlloc(void*, size_t size)
{
    return std::malloc(size);
}
void EncoderFree(void*, void* address)
{
    std::free(address);
}
// Positional initialiser: allocate first, then free. Both functions ignore their first argument,
// and free accepts a null address, as the SDK requires.
ISzAlloc g_EncoderAllocator = {EncoderAlloc, EncoderFree};
} // namespace

Bytes MakeCompressiblePayload(size_t size, uint32_t seed)
{
    static const char* const kWords[] = {"block ", "chunk ", "node ", "stream ", "window ", "archive ",
                                         "table ", "header ", "\n",     "0123 ",  "data ",   "Nuvra "};
    Bytes bytes;
    bytes.reserve(size);
    uint32_t state = seed;
    while (bytes.size() < size)
    {
        // Seed 1 gives state 1015568748, shifted 3967065, modulo 12 words 9: the payload starts
        // with "0123 ".
        const char* word = kWords[NextRandom(state) % (sizeof(kWords) / sizeof(kWords[0]))];
        // The size is checked for each character too, so the last word is cut off and the result
        // has exactly the requested length.
        for (; *word != '\0' && bytes.size() < size; ++word)
            bytes.push_back(static_cast<uint8_t>(*word));
    }
    return bytes;
}

Bytes MakeIncompressiblePayload(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    // Spreads neighbouring seeds apart: 1 starts at 7936, 2 at 15855.
    uint32_t state = seed * 7919u + 17u;
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(NextRandom(state));
    return bytes;
}

Bytes ReadWholeFile(const std::string& path)
{
    Bytes bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives the same empty result as an empty file.
    if (file == nullptr)
        return bytes;
    uint8_t buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    std::fclose(file);
    return bytes;
}

void WriteWholeFile(const std::string& path, const Bytes& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // ASSERT_NE returns from the function on failure, which gtest allows only where the return
    // type is void; the encoders below return bytes and use EXPECT instead.
    ASSERT_NE(file, nullptr) << path;
    // data() of an empty vector may be null, so nothing is written; fopen has already created or
    // truncated the file.
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

Bytes EncodeLzmaStream(const Bytes& payload, bool endMark, bool withSizeField, int level)
{
    CLzmaEncProps properties;
    // Init fills in the defaults and must come before the overrides below it.
    LzmaEncProps_Init(&properties);
    properties.level = level;
    properties.dictSize = 1u << 20;
    properties.numThreads = 1;
    // Room for output larger than the input. LzmaEncode takes packedSize as the capacity and
    // changes it to the length used, which the final insert relies on.
    Bytes packed(payload.size() + payload.size() / 2 + 4096);
    SizeT packedSize = packed.size();
    Byte encodedProperties[5];
    SizeT propertySize = sizeof(encodedProperties);
    const SRes result = LzmaEncode(packed.data(), &packedSize, payload.data(), payload.size(), &properties,
                                   encodedProperties, &propertySize, endMark ? 1 : 0, nullptr, &g_EncoderAllocator,
                                   &g_EncoderAllocator);
    EXPECT_EQ(result, SZ_OK);
    Bytes stream(encodedProperties, encodedProperties + propertySize);
    if (withSizeField)
    {
        // Lowest byte first, unlike ByteBuilder: a size of 300 (0x12C) becomes 2C 01 and six zero
        // bytes.
        for (int i = 0; i < 8; ++i)
            stream.push_back(static_cast<uint8_t>(static_cast<uint64_t>(payload.size()) >> (8 * i)));
    }
    stream.insert(stream.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(packedSize));
    return stream;
}

Bytes EncodeLz4(const Bytes& payload)
{
    // With a buffer of the bound's size LZ4 cannot run out of room. The block format does not
    // store the original size, so a test has to carry it elsewhere, such as in a TestBlock.
    Bytes packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(payload.size()))));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(payload.data()),
                                          reinterpret_cast<char*>(packed.data()), static_cast<int>(payload.size()),
                                          static_cast<int>(packed.size()));
    EXPECT_GT(size, 0);
    packed.resize(static_cast<size_t>(size));
    return packed;
}

ByteBuilder& ByteBuilder::U16(uint16_t value)
{
    m_Bytes.push_back(static_cast<uint8_t>(value >> 8));
    m_Bytes.push_back(static_cast<uint8_t>(value));
    return *this;
}

ByteBuilder& ByteBuilder::U32(uint32_t value)
{
    // The shift is signed so that the loop can end at -8; 0x01020304 is appended as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
    return *this;
}

ByteBuilder& ByteBuilder::U64(uint64_t value)
{
    U32(static_cast<uint32_t>(value >> 32));
    return U32(static_cast<uint32_t>(value));
}

ByteBuilder& ByteBuilder::Text(const std::string& text)
{
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    m_Bytes.push_back(0);
    return *this;
}

ByteBuilder& ByteBuilder::Raw(const Bytes& bytes)
{
    m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteBuilder& ByteBuilder::Zeros(size_t count)
{
    m_Bytes.insert(m_Bytes.end(), count, 0);
    return *this;
}

void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    // Overwrites four existing bytes and never grows the vector; at() throws if the position lies
    // outside it.
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
}

Bytes BuildTable(const std::vector<TestBlock>& blocks, const std::vector<TestNode>& nodes)
{
    ByteBuilder table;
    // BuildArchive computes the positions of both counts from this layout: 16 bytes, a 4-byte
    // count, then 10 bytes per block. Sizes and offsets are written as given, unchecked, so a test
    // can state false ones.
    table.Zeros(16).U32(static_cast<uint32_t>(blocks.size()));
    for (const TestBlock& block : blocks)
        table.U32(block.m_UncompressedSize).U32(block.m_CompressedSize).U16(block.m_Flags);
    table.U32(static_cast<uint32_t>(nodes.size()));
    for (const TestNode& node : nodes)
        table.U64(node.m_Offset).U64(node.m_Size).U32(node.m_Flags).Text(node.m_Path);
    return table.m_Bytes;
}

TestArchive BuildArchive(const std::vector<TestBlock>& blocks, const std::vector<TestNode>& nodes, const Bytes& data,
                         uint32_t extraFlags)
{
    const Bytes table = BuildTable(blocks, nodes);
    TestArchive archive;
    ByteBuilder bytes;
    bytes.Text("NuvraFS");
    archive.m_VersionAt = bytes.Size();
    bytes.U32(6).Text("5.x.x").Text("5.6.7f1");
    // The total size comes before fields it has to include: its own 8 bytes, then 12 for two table
    // sizes and the flags. With 26 bytes written so far the header is 46 long.
    const size_t headerSize = bytes.Size() + 8 + 12;
    bytes.U64(headerSize + table.size() + data.size());
    archive.m_TableSizesAt = bytes.Size();
    bytes.U32(static_cast<uint32_t>(table.size())).U32(static_cast<uint32_t>(table.size()));
    archive.m_FlagsAt = bytes.Size();
    // extraFlags changes only this word; the table still follows the header directly.
    bytes.U32(kArchiveDirectoryInTable | extraFlags);
    archive.m_TableAt = bytes.Size();
    archive.m_BlockCountAt = archive.m_TableAt + 16;
    // With one block: table at 46, block count at 62, node count at 62 + 4 + 10 = 76.
    archive.m_NodeCountAt = archive.m_BlockCountAt + 4 + 10 * blocks.size();
    bytes.Raw(table);
    archive.m_DataAt = bytes.Size();
    bytes.Raw(data);
    archive.m_Bytes = std::move(bytes.m_Bytes);
    return archive;
}

Bytes BuildLegacyStreamArchive(const std::string& signature, const Bytes& stream, uint32_t uncompressedSize,
                               uint32_t levelThreshold, uint32_t levelCount)
{
    ByteBuilder header;
    header.Text(signature).U32(3).Text("5.x.x").Text("2.6.1f3");
    // first count, header size (patched below), threshold, level count
    header.U32(1);
    const size_t headerSizeAt = header.Size();
    header.U32(0).U32(levelThreshold).U32(levelCount);
    // Each level record repeats the same sizes, although the stream is appended once.
    for (uint32_t i = 0; i < levelCount; ++i)
        header.U32(static_cast<uint32_t>(stream.size())).U32(uncompressedSize);
    const size_t completeSizeAt = header.Size();
    header.U32(0).U32(0); // complete size (patched below), extra
    const uint32_t headerSize = static_cast<uint32_t>(header.Size());
    // The header's length depends on the signature and the level count, so it is known only now.
    // For "NuvraWeb" and one level it is 59, patched in at 31, with the complete size at 51.
    PutU32(header.m_Bytes, headerSizeAt, headerSize);
    PutU32(header.m_Bytes, completeSizeAt, static_cast<uint32_t>(headerSize + stream.size()));
    header.Raw(stream);
    return header.m_Bytes;
}

Bytes BuildLegacyDirectory(const std::vector<TestNode>& nodes)
{
    ByteBuilder directory;
    directory.U32(static_cast<uint32_t>(nodes.size()));
    // Path first and 32-bit numbers, unlike BuildTable; m_Flags is not written and larger values
    // are truncated.
    for (const TestNode& node : nodes)
        directory.Text(node.m_Path).U32(static_cast<uint32_t>(node.m_Offset)).U32(static_cast<uint32_t>(node.m_Size));
    return directory.m_Bytes;
}

ReaderReference::ReaderReference() : m_Reader(NUVRA_NEW(ArchiveStorageReader, kMemFile)(kMemFile)) {}

ReaderReference::~ReaderReference()
{
    // Copying is deleted, so the reference is given back once.
    m_Reader->Release();
}

bool CountingLocalHandler::HandlesPath(const char* path)
{
    return std::string(path).find(m_Marker) != std::string::npos;
}

bool CountingLocalHandler::ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer,
                                  uint64_t& bytesRead)
{
    // Only the start of a read is compared: with a threshold of 100, a read of 50 bytes at 80 is
    // not counted. The initial threshold is UINT64_MAX, which keeps counting off until
    // StartCounting.
    if (offset >= m_CountFrom.load())
    {
        m_Reads.fetch_add(1);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Offsets.push_back(offset);
        }
        // Sleeps after the lock is released, so other threads can record their reads and call
        // Offsets() meanwhile.
        if (m_DelaySeconds > 0)
            Thread::Sleep(m_DelaySeconds);
    }
    return LocalFileSystemPosix::ReadAt(entry, offset, length, buffer, bytesRead);
}

void CountingLocalHandler::StartCounting(uint64_t from)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Offsets.clear();
    m_Reads.store(0);
    // Stored last: on the first call no read is counted before the list and the counter have been
    // reset.
    m_CountFrom.store(from);
}

std::vector<uint64_t> CountingLocalHandler::Offsets()
{
    // The returned copy is made while the lock is still held.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Offsets;
}
} // namespace Nuvra
