/*
 * Decodes LZMA data that starts with 5 property bytes, either in one call or piece by piece. The
 * stream path runs CreateStreamState, then DecompressStream repeatedly, then ReleaseStreamState,
 * with all progress kept in the caller's LzmaStreamState. The first stream call reads the
 * properties and allocates the decoder; later calls must continue with the input that was not yet
 * consumed.
 */
#include "Runtime/Files/Compression/LzmaDecompressor.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Compression/CompressionType.h"

#include <lzma/LzmaDec.h>

namespace Nuvra
{
namespace
{
// The decoder's tables and dictionary come from label "File"; running out of
// memory is a decoder error, never the end of the process.
void* LzmaAlloc(void*, size_t size)
{
    return size == 0 ? nullptr : NUVRA_MALLOC_NULL(kMemFile, size);
}

void LzmaFree(void*, void* address)
{
    if (address != nullptr)
        NUVRA_FREE(kMemFile, address);
}

// Every allocation and release of decoder memory goes through this pair, so the memory label
// matches on both sides.
ISzAlloc g_LzmaAllocator = {LzmaAlloc, LzmaFree};

struct LzmaStreamState
{
    CLzmaDec m_Decoder;
    // False until the property bytes are read and the decoder is allocated; while false, the next
    // input must begin with those bytes.
    bool m_Initialised = false;
};

// Property bytes 1 to 4 hold the dictionary size, lowest byte first: 00 00 80 00 gives 0x800000,
// which is 8 MiB.
uint32_t DictionarySizeOf(const uint8_t* properties)
{
    return static_cast<uint32_t>(properties[1]) | static_cast<uint32_t>(properties[2]) << 8 |
           static_cast<uint32_t>(properties[3]) << 16 | static_cast<uint32_t>(properties[4]) << 24;
}
} // namespace

uint32_t LzmaDecompressor::GetCompressionType()
{
    return kCompressionLzma;
}

bool LzmaDecompressor::DecompressMemory(const void* source, size_t& sourceSize, void* destination,
                                        size_t& destinationSize)
{
    // This check also keeps the subtraction below from wrapping around.
    if (sourceSize < kPropertySize)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    SizeT consumed = sourceSize - kPropertySize;
    SizeT produced = destinationSize;
    ELzmaStatus status;
    // The one-call decoder uses the destination itself as its dictionary, so
    // only the small probability tables are allocated.
    const SRes result = LzmaDecode(static_cast<Byte*>(destination), &produced, bytes + kPropertySize, &consumed,
                                   bytes, kPropertySize, LZMA_FINISH_ANY, &status, &g_LzmaAllocator);
    // Running out of input without an end mark is where a unit without one
    // stops; the caller compares the produced size with what it expects.
    if (result != SZ_OK && result != SZ_ERROR_INPUT_EOF)
        return false;
    // The decoder counts only the data after the properties: if it used 100 bytes, the caller is
    // told 105. On failure both sizes keep the values passed in.
    sourceSize = consumed + kPropertySize;
    destinationSize = produced;
    return true;
}

bool LzmaDecompressor::CreateStreamState(void*& state)
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
    {
        stream = NUVRA_NEW(LzmaStreamState, kMemFile)();
        if (stream == nullptr)
            return false;
        // Sets the decoder's pointers to null, so that releasing a state that never decoded
        // anything is valid.
        LzmaDec_Construct(&stream->m_Decoder);
        state = stream;
    }
    else
    {
        // Only the probability tables are freed. The dictionary stays, and LzmaDec_Allocate reuses
        // it when the next stream asks for the same size.
        LzmaDec_FreeProbs(&stream->m_Decoder, &g_LzmaAllocator);
    }
    stream->m_Initialised = false;
    return true;
}

void LzmaDecompressor::ReleaseStreamState(void*& state)
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
        return;
    // The decoder's own memory must go first, because the record deleted next holds the only
    // pointers to it.
    LzmaDec_Free(&stream->m_Decoder, &g_LzmaAllocator);
    NUVRA_DELETE(stream, kMemFile);
    state = nullptr;
}

bool LzmaDecompressor::DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                                        size_t& destinationSize, bool final)
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    const size_t available = sourceSize;
    const size_t capacity = destinationSize;
    // Cleared before any check, so an early failure reports nothing consumed and nothing produced.
    sourceSize = 0;
    destinationSize = 0;
    if (stream == nullptr)
        return false;

    // The decoder copies input with memcpy, which must not see a null
    // pointer even for zero bytes.
    static const uint8_t kNoInput = 0;
    const uint8_t* input = source != nullptr ? static_cast<const uint8_t*>(source) : &kNoInput;
    uint8_t* output = static_cast<uint8_t*>(destination);
    size_t consumed = 0;
    if (!stream->m_Initialised)
    {
        if (available < kPropertySize)
            return false;
        // Tested before LzmaDec_Allocate, which would reserve whatever size the properties ask
        // for; exactly 256 MiB still passes.
        if (DictionarySizeOf(input) > kMaxStreamDictionarySize)
            return false;
        if (LzmaDec_Allocate(&stream->m_Decoder, input, kPropertySize, &g_LzmaAllocator) != SZ_OK)
            return false;
        LzmaDec_Init(&stream->m_Decoder);
        // Set only after allocation succeeds, so a failed start leaves the state waiting for the
        // property bytes.
        stream->m_Initialised = true;
        consumed = kPropertySize;
    }

    size_t produced = 0;
    // With a capacity of 0 the loop is skipped, yet a first call still consumes the 5 property
    // bytes and succeeds.
    while (produced < capacity)
    {
        SizeT inputLength = available - consumed;
        SizeT outputLength = capacity - produced;
        ELzmaStatus status;
        const SRes result =
            LzmaDec_DecodeToBuf(&stream->m_Decoder, output + produced, &outputLength,
                                input + consumed, &inputLength,
                                final ? LZMA_FINISH_END : LZMA_FINISH_ANY, &status);
        consumed += inputLength;
        produced += outputLength;
        // Stored before the result is tested, so a decoding error still reports how far the stream
        // got.
        sourceSize = consumed;
        destinationSize = produced;
        if (result != SZ_OK)
            return false;
        // Needing more input is a success: the decoder keeps a partly read symbol in its state and
        // continues with the next piece.
        if (status == LZMA_STATUS_FINISHED_WITH_MARK || status == LZMA_STATUS_NEEDS_MORE_INPUT)
            break;
        // Without this, a round that makes no progress would repeat forever.
        if (inputLength == 0 && outputLength == 0)
            break;
    }
    sourceSize = consumed;
    destinationSize = produced;
    return true;
}
} // namespace Nuvra
