/*
 * Checks the codecs that the two factories create: which types have one, LZ4 and LZMA in a single
 * call, and LZMA as a resumable stream. Sizes travel both ways by reference: the caller passes the
 * input size and the capacity, and gets back the bytes consumed and produced, so the tests set
 * them again before a call that depends on them. Decoded output is compared with one shared
 * payload. A stream state is created or reset by CreateStreamState, advanced by DecompressStream
 * and given up through ReleaseStreamState.
 */
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/Compression/ICompressor.h"
#include "Runtime/Files/Compression/IDecompressor.h"
#include "Tests/Runtime/Files/Compression/CodecFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Releases through NUVRA_DELETE with the same label the factory was given, in place of the plain
// delete that unique_ptr would use.
struct CompressorDeleter
{
    void operator()(ICompressor* compressor) const { NUVRA_DELETE(compressor, kMemFile); }
};
struct DecompressorDeleter
{
    void operator()(IDecompressor* decompressor) const { NUVRA_DELETE(decompressor, kMemFile); }
};
using CompressorPtr = std::unique_ptr<ICompressor, CompressorDeleter>;
using DecompressorPtr = std::unique_ptr<IDecompressor, DecompressorDeleter>;

// Holds null when the type has no compressor; unique_ptr does not call its deleter then.
CompressorPtr MakeCompressor(uint32_t type)
{
    return CompressorPtr(CreateCompressor(type, kMemFile));
}
DecompressorPtr MakeDecompressor(uint32_t type)
{
    return DecompressorPtr(CreateDecompressor(type, kMemFile));
}

// size is the produced count, not the buffer's length, since buffers are often larger than the
// output. It must not exceed bytes.size().
std::string AsText(const std::vector<uint8_t>& bytes, size_t size)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), size);
}

TEST(Compression, FactoriesGiveOnlyTheCodecsThatExist)
{
    // type -> compressor type (-1: none), decompressor type (-1: none)
    const struct
    {
        // In row {3, -1, 2} there is no compressor, and the decompressor reports type 2, not the
        // type that was asked for.
        uint32_t m_Type;
        int m_Compressor;
        int m_Decompressor;
    } cases[] = {{0, -1, -1}, {1, -1, 1}, {2, 2, 2}, {3, -1, 2}, {4, -1, -1}, {63, -1, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Type);
        CompressorPtr compressor = MakeCompressor(c.m_Type);
        DecompressorPtr decompressor = MakeDecompressor(c.m_Type);
        // Mapping a null codec to -1 lets one comparison cover both a missing codec and a wrong
        // type.
        EXPECT_EQ(compressor ? static_cast<int>(compressor->GetCompressionType()) : -1, c.m_Compressor);
        EXPECT_EQ(decompressor ? static_cast<int>(decompressor->GetCompressionType()) : -1, c.m_Decompressor);
    }
}

TEST(Compression, Lz4MaxCompressedSizeFollowsTheBoundUpToItsLimit)
{
    CompressorPtr lz4 = MakeCompressor(kCompressionLz4);
    const struct
    {
        size_t m_Input;
        // The bound is n + n / 255 + 16 in whole numbers: 1000 + 3 + 16 = 1019, and 16 for empty
        // input. One byte past 0x7E000000 gives 0, meaning that the size is not supported.
        size_t m_Bound;
    } cases[] = {
        {0, 16},
        {1000, 1019},
        {0x7E000000, 0x7E000000 + 0x7E000000 / 255 + 16},
        {0x7E000001, 0},
        {(size_t(1) << 32) + 1000, 1019}, // the size is taken as 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(lz4->GetMaxCompressedSize(c.m_Input), c.m_Bound) << c.m_Input;
}

TEST(Compression, Lz4CompressesWithinTheCapacityAndRefusesOversizedArguments)
{
    CompressorPtr lz4 = MakeCompressor(kCompressionLz4);
    const std::string payload = CodecFixturePayload();
    std::vector<uint8_t> packed(lz4->GetMaxCompressedSize(payload.size()));
    // Goes in as the capacity and comes back as the compressed size.
    size_t packedSize = packed.size();
    ASSERT_TRUE(lz4->CompressMemory(payload.data(), payload.size(), packed.data(), packedSize, 9));
    // Shows that the data really shrank, as the bound alone would also allow output larger than
    // the payload.
    ASSERT_LT(packedSize, payload.size());

    DecompressorPtr decoder = MakeDecompressor(kCompressionLz4);
    std::vector<uint8_t> decoded(payload.size());
    size_t consumed = packedSize;
    size_t produced = decoded.size();
    ASSERT_TRUE(decoder->DecompressMemory(packed.data(), consumed, decoded.data(), produced));
    EXPECT_EQ(AsText(decoded, produced), payload);

    // A capacity the output does not fit, and sizes at the 0x7FFFFFFF limit.
    size_t tooSmall = 8;
    // The same call succeeded above with a full-sized buffer, so the capacity of 8 is what makes
    // it fail.
    EXPECT_FALSE(lz4->CompressMemory(payload.data(), payload.size(), packed.data(), tooSmall, 5));
    size_t hugeCapacity = 0x7FFFFFFF;
    // packed is far smaller than the capacity claimed here, so the call has to fail on the number
    // alone, before it relies on that much room.
    EXPECT_FALSE(lz4->CompressMemory(payload.data(), payload.size(), packed.data(), hugeCapacity, 5));
    size_t capacity = packed.size();
    // The payload is far shorter than the size passed, so the refusal must come before any input
    // is read.
    EXPECT_FALSE(lz4->CompressMemory(payload.data(), 0x7FFFFFFF, packed.data(), capacity, 5));

    // No stream form.
    void* state = nullptr;
    EXPECT_FALSE(lz4->CreateStreamState(state, 5));
    size_t in = payload.size();
    size_t out = packed.size();
    // state is still null after the failed creation, and the stream call must report failure with
    // it too.
    EXPECT_FALSE(lz4->CompressStream(state, payload.data(), in, packed.data(), out, true));
}

TEST(Compression, Lz4DecoderDecodesLz4AndLz4HCUnits)
{
    const std::string payload = CodecFixturePayload();
    const struct
    {
        const char* m_Name;
        uint32_t m_Type;
        const uint8_t* m_Unit;
        size_t m_Size;
    } cases[] = {
        {"lz4", kCompressionLz4, kLz4Unit, sizeof(kLz4Unit)},
        {"lz4hc", kCompressionLz4HC, kLz4HCUnit, sizeof(kLz4HCUnit)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        DecompressorPtr decoder = MakeDecompressor(c.m_Type);
        // The 64 spare bytes make the test check that produced is lowered from the capacity to the
        // real output length.
        std::vector<uint8_t> decoded(payload.size() + 64);
        size_t consumed = c.m_Size;
        size_t produced = decoded.size();
        ASSERT_TRUE(decoder->DecompressMemory(c.m_Unit, consumed, decoded.data(), produced));
        EXPECT_EQ(consumed, c.m_Size);
        EXPECT_EQ(AsText(decoded, produced), payload);
    }
}

TEST(Compression, Lz4DecoderRefusesOversizedCapacityShortCapacityAndGarbage)
{
    DecompressorPtr decoder = MakeDecompressor(kCompressionLz4);
    std::vector<uint8_t> decoded(1024);

    // Refused before decoding: the destination is never touched.
    size_t consumed = sizeof(kLz4Unit);
    size_t produced = 0x7FFFFFFF;
    EXPECT_FALSE(decoder->DecompressMemory(kLz4Unit, consumed, nullptr, produced));

    consumed = sizeof(kLz4Unit);
    produced = 100; // the unit decodes to 376 bytes
    // Too little room is a failure here, not a partial result: 100 bytes cannot hold the 376 that
    // the unit decodes to.
    EXPECT_FALSE(decoder->DecompressMemory(kLz4Unit, consumed, decoded.data(), produced));

    const uint8_t garbage[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01};
    consumed = sizeof(garbage);
    produced = decoded.size();
    EXPECT_FALSE(decoder->DecompressMemory(garbage, consumed, decoded.data(), produced));

    void* state = nullptr;
    EXPECT_FALSE(decoder->CreateStreamState(state));
}

TEST(Compression, LzmaOneCallDecodesWithAndWithoutEndMark)
{
    const std::string payload = CodecFixturePayload();
    DecompressorPtr decoder = MakeDecompressor(kCompressionLzma);
    const struct
    {
        const char* m_Name;
        const uint8_t* m_Unit;
        size_t m_Size;
        // Where the capacity is larger than the payload, produced must still come back as the
        // payload's size, with or without an end mark.
        size_t m_Capacity;
        bool m_ReachesTheEnd; // consumes the whole unit
    } cases[] = {
        // A full destination stops decoding before the end mark is read.
        {"end mark, exact capacity", kLzmaUnitWithEndMark, sizeof(kLzmaUnitWithEndMark), payload.size(), false},
        {"end mark, larger capacity", kLzmaUnitWithEndMark, sizeof(kLzmaUnitWithEndMark), payload.size() + 100,
         true},
        {"no end mark, exact capacity", kLzmaUnitWithoutEndMark, sizeof(kLzmaUnitWithoutEndMark), payload.size(),
         true},
        {"no end mark, larger capacity", kLzmaUnitWithoutEndMark, sizeof(kLzmaUnitWithoutEndMark),
         payload.size() + 100, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::vector<uint8_t> decoded(c.m_Capacity);
        size_t consumed = c.m_Size;
        size_t produced = decoded.size();
        // Stopping early at a full destination still counts as success, so consumed is what tells
        // whether the whole unit was read.
        ASSERT_TRUE(decoder->DecompressMemory(c.m_Unit, consumed, decoded.data(), produced));
        EXPECT_EQ(AsText(decoded, produced), payload);
        // The property bytes count as consumed.
        if (c.m_ReachesTheEnd)
            EXPECT_EQ(consumed, c.m_Size);
        else
            EXPECT_LT(consumed, c.m_Size);
    }
}

TEST(Compression, LzmaOneCallStopsAtTheEndOfTheInputAndRefusesBadUnits)
{
    const std::string payload = CodecFixturePayload();
    DecompressorPtr decoder = MakeDecompressor(kCompressionLzma);
    std::vector<uint8_t> decoded(payload.size());

    // A cut unit yields what its bytes hold; the caller sees the short size.
    size_t consumed = 40;
    size_t produced = decoded.size();
    ASSERT_TRUE(decoder->DecompressMemory(kLzmaUnitWithoutEndMark, consumed, decoded.data(), produced));
    EXPECT_LT(produced, payload.size());
    // What was decoded before the cut must be an exact prefix of the payload.
    EXPECT_EQ(AsText(decoded, produced), payload.substr(0, produced));

    consumed = 4; // fewer than the 5 property bytes
    produced = decoded.size();
    EXPECT_FALSE(decoder->DecompressMemory(kLzmaUnitWithEndMark, consumed, decoded.data(), produced));

    // Works on a copy, as the other tests decode the same unit.
    std::vector<uint8_t> badProperties(kLzmaUnitWithEndMark, kLzmaUnitWithEndMark + sizeof(kLzmaUnitWithEndMark));
    // The byte packs (pb * 5 + lp) * 9 + lc. The largest valid value is (4 * 5 + 4) * 9 + 8 = 224,
    // so 225 is the first one out of range.
    badProperties[0] = 225; // lc/lp/pb byte out of range
    consumed = badProperties.size();
    produced = decoded.size();
    EXPECT_FALSE(decoder->DecompressMemory(badProperties.data(), consumed, decoded.data(), produced));
}

// Feeds a unit to the stream form in small pieces into small windows, as the
// archive reader does with its input refills and output windows.
std::string DecodeInPieces(IDecompressor& decoder, void* state, const uint8_t* unit, size_t size, size_t inputPiece,
                           size_t window, size_t total)
{
    // Failures come back as marker texts, which differ from the payload and so show up in the
    // caller's comparison.
    std::string out;
    size_t position = 0;
    std::vector<uint8_t> buffer(window);
    while (out.size() < total)
    {
        // Shrinks for the last piece and becomes 0 once all input is taken, while output may still
        // be pending in the state.
        const size_t available = std::min(inputPiece, size - position);
        size_t consumed = available;
        // Never asks for more than the total: with 376 bytes and full windows of 50, seven calls
        // give 350 and the eighth asks for 26.
        size_t produced = std::min(window, total - out.size());
        // The stream ends with this call only when it hands over the last
        // input and asks for the last output.
        const bool final = position + available == size && out.size() + produced == total;
        if (!decoder.DecompressStream(state, unit + position, consumed, buffer.data(), produced, final))
            return "<failed>";
        // A call that neither reads nor writes would repeat unchanged for ever, so the loop gives
        // up. One of the two being zero is normal.
        if (consumed == 0 && produced == 0)
            return "<stalled>";
        // Advances by what was consumed, not by what was offered; bytes left over are offered
        // again in the next call.
        position += consumed;
        out.append(reinterpret_cast<const char*>(buffer.data()), produced);
    }
    return out;
}

TEST(Compression, LzmaStreamDecodesInPiecesWithAndWithoutEndMark)
{
    const std::string payload = CodecFixturePayload();
    DecompressorPtr decoder = MakeDecompressor(kCompressionLzma);
    void* state = nullptr;
    // Creates the state, as the pointer is null. A later call with the same pointer resets that
    // state.
    ASSERT_TRUE(decoder->CreateStreamState(state));

    EXPECT_EQ(DecodeInPieces(*decoder, state, kLzmaUnitWithEndMark, sizeof(kLzmaUnitWithEndMark), 7, 50,
                             payload.size()),
              payload);
    // The same state, reset, decodes another stream from its start.
    ASSERT_TRUE(decoder->CreateStreamState(state));
    // Other piece and window sizes than before, so the cuts fall at different places in the
    // stream.
    EXPECT_EQ(DecodeInPieces(*decoder, state, kLzmaUnitWithoutEndMark, sizeof(kLzmaUnitWithoutEndMark), 11, 64,
                             payload.size()),
              payload);
    decoder->ReleaseStreamState(state);
    // The pointer is passed by reference and cleared, which is what makes the second release
    // harmless.
    EXPECT_EQ(state, nullptr);
    decoder->ReleaseStreamState(state); // a null state is ignored
}

TEST(Compression, LzmaStreamNeedsThePropertiesFirstAndBoundsTheDictionary)
{
    const std::string payload = CodecFixturePayload();
    DecompressorPtr decoder = MakeDecompressor(kCompressionLzma);
    void* state = nullptr;
    ASSERT_TRUE(decoder->CreateStreamState(state));
    std::vector<uint8_t> buffer(payload.size());

    // Four bytes: fails, consumes nothing, and the state stays fresh.
    size_t consumed = 4;
    size_t produced = buffer.size();
    EXPECT_FALSE(decoder->DecompressStream(state, kLzmaUnitWithEndMark, consumed, buffer.data(), produced, false));
    // Zero consumed tells the caller to offer the same bytes again together with more input.
    EXPECT_EQ(consumed, 0u);
    EXPECT_EQ(produced, 0u);
    consumed = sizeof(kLzmaUnitWithEndMark);
    produced = buffer.size();
    // Retried from the first byte on the same state without a reset, which works only if the short
    // call left nothing behind.
    ASSERT_TRUE(decoder->DecompressStream(state, kLzmaUnitWithEndMark, consumed, buffer.data(), produced, true));
    EXPECT_EQ(AsText(buffer, produced), payload);

    // A stream asking for a 4 GiB dictionary is refused instead of served.
    std::vector<uint8_t> greedy(kLzmaUnitWithEndMark, kLzmaUnitWithEndMark + sizeof(kLzmaUnitWithEndMark));
    // Bytes 1 to 4 hold the dictionary size in little-endian order, so this asks for 0xFFFFFFFF
    // bytes.
    greedy[1] = greedy[2] = greedy[3] = greedy[4] = 0xFF;
    // The reset makes the decoder read property bytes again; without it the state would still
    // belong to the stream decoded above.
    ASSERT_TRUE(decoder->CreateStreamState(state));
    consumed = greedy.size();
    produced = buffer.size();
    EXPECT_FALSE(decoder->DecompressStream(state, greedy.data(), consumed, buffer.data(), produced, true));

    // consumed and produced keep what the previous call left in them, as a null state must be
    // refused whatever the sizes are.
    EXPECT_FALSE(decoder->DecompressStream(nullptr, kLzmaUnitWithEndMark, consumed, buffer.data(), produced, true));
    // A failed decode does not free the state, so it is still released here.
    decoder->ReleaseStreamState(state);
}
} // namespace
} // namespace Nuvra
