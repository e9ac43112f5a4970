// The readers of the kit's own formats: RIFF WAV, our sound container and
// raw PCM. Every header value is outside input: each is checked here, at the
// top, before anything is allocated from it.

#include "Platform/AudioKit/KitInternal.h"
#include "Platform/AudioKit/SoundContainer.h"

#include <cstring>

namespace Nuvra::AudioKit
{
namespace
{
// ReadWavLayout compares these tags with the first two bytes of a "fmt " chunk, or with bytes 24
// and 25 when the chunk uses the extensible form.
constexpr uint16_t kWavFormatPCM = 1;
constexpr uint16_t kWavFormatFloat = 3;
constexpr uint16_t kWavFormatExtensible = 0xFFFE;
constexpr unsigned int kWavFmtMinSize = 16;
constexpr unsigned int kWavExtensibleSize = 40;

// Builds the value byte by byte, lowest first, so neither the host's byte order nor the alignment
// of p matters. Each byte is widened to unsigned before its shift; as a plain int, a top byte of
// 0x80 or more would run into the sign bit.
uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The byte count decides, not the result code: a read that ends right at the end of the file
// counts as success even if the source reports EOF with it. A short read turns OK or EOF into
// kResultBadFile, while a real read error is passed on.
Result ReadExactly(ByteSource& source, void* buffer, unsigned int size)
{
    unsigned int got = 0;
    const Result read = source.Read(buffer, size, &got);
    if (got == size)
        return kResultOK;
    return read == kResultFileEOF || read == kResultOK ? kResultBadFile : read;
}
} // namespace

// Counts samples over all channels, not frames: 100 stereo frames are 200 samples. The input may
// be unaligned; out needs room for that many floats.
void ConvertPCMToFloat(const uint8_t* in, float* out, uint32_t samples, SoundFormat format)
{
    switch (format)
    {
    case kSoundFormatPCM8:
        // Eight-bit PCM is unsigned with its middle at 128: 0 gives -1.0, 128 gives 0.0 and 255
        // gives 0.9921875.
        for (uint32_t i = 0; i < samples; ++i)
            out[i] = (float(in[i]) - 128.0f) * (1.0f / 128.0f);
        break;
    case kSoundFormatPCM16:
        // The cast to int16_t brings the sign back: bytes 00 80 read as 0x8000, become -32768 and
        // give -1.0.
        for (uint32_t i = 0; i < samples; ++i)
            out[i] = float(int16_t(Read16(in + 2 * i))) * (1.0f / 32768.0f);
        break;
    case kSoundFormatPCM24:
        for (uint32_t i = 0; i < samples; ++i)
        {
            const uint8_t* p = in + 3 * i;
            // The three bytes go into the top of the word so that the shift back down copies the
            // sign. Bytes FF FF FF become 0xFFFFFF00, which is -256, and shifted by 8 give -1.
            // Placed in the low bytes instead, they would read as 16777215.
            const int32_t value = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            out[i] = float(value) * (1.0f / 8388608.0f);
        }
        break;
    case kSoundFormatPCM32:
        // The largest input, 2147483647, lies closer to 1.0 than a float can tell apart, so the
        // result here can be exactly 1.0, unlike the 16-bit case.
        for (uint32_t i = 0; i < samples; ++i)
            out[i] = float(double(int32_t(Read32(in + 4 * i))) * (1.0 / 2147483648.0));
        break;
    case kSoundFormatPCMFloat:
        for (uint32_t i = 0; i < samples; ++i)
        {
            // The bits are copied unchanged, so values beyond -1 to 1 and NaNs in the file reach
            // the output as they are.
            const uint32_t bits = Read32(in + 4 * i);
            std::memcpy(&out[i], &bits, sizeof(float));
        }
        break;
    // An unknown format yields silence, so out is filled whichever format is passed.
    default:
        std::memset(out, 0, samples * sizeof(float));
        break;
    }
}

// Zero means a format without a fixed sample size. Callers divide by sizes built from this value,
// so they must rule zero out first, as ReadWavLayout does.
int BytesPerSample(SoundFormat format)
{
    switch (format)
    {
    case kSoundFormatPCM8: return 1;
    case kSoundFormatPCM16: return 2;
    case kSoundFormatPCM24: return 3;
    case kSoundFormatPCM32:
    case kSoundFormatPCMFloat: return 4;
    default: return 0;
    }
}

// Walks the chunks up to the first "data" chunk and describes its samples without reading them.
// kResultFormat means not a WAV, or a kind the kit does not play; kResultBadFile means a WAV whose
// structure does not hold together. The source must stand at its start, since the first read does
// not seek.
Result ReadWavLayout(ByteSource& source, SoundLayout& layout)
{
    uint8_t riff[12];
    if (source.Size() < sizeof(riff))
        return kResultFormat;
    if (const Result read = ReadExactly(source, riff, sizeof(riff)); read != kResultOK)
        return read;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return kResultFormat;

    bool haveFormat = false;
    uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    unsigned int at = sizeof(riff);
    // Chunks: an id and a length each, never trusted beyond the file.
    while (at + 8 <= source.Size())
    {
        uint8_t header[8];
        if (source.Seek(at) != kResultOK)
            return kResultBadFile;
        if (const Result read = ReadExactly(source, header, sizeof(header)); read != kResultOK)
            return read;
        const uint32_t length = Read32(header + 4);
        const unsigned int body = at + 8;
        // The loop condition has shown that the chunk header lies inside the file, so this
        // subtraction cannot wrap.
        const unsigned int left = source.Size() - body;
        if (std::memcmp(header, "fmt ", 4) == 0)
        {
            if (length < kWavFmtMinSize || length > left)
                return kResultBadFile;
            uint8_t fmt[kWavExtensibleSize] = {};
            // The chunk may be 16, 18, 40 or more bytes long. At most 40 are read, the rest of fmt
            // stays zero, and a longer tail is stepped over because the next position comes from
            // length, not from take.
            const unsigned int take = length < kWavExtensibleSize ? length : kWavExtensibleSize;
            if (const Result read = ReadExactly(source, fmt, take); read != kResultOK)
                return read;
            tag = Read16(fmt);
            channels = Read16(fmt + 2);
            rate = Read32(fmt + 4);
            blockAlign = Read16(fmt + 12);
            bits = Read16(fmt + 14);
            if (tag == kWavFormatExtensible)
            {
                // The real tag sits at byte 24, so an extensible chunk shorter than 40 bytes
                // cannot name its format.
                if (take < kWavExtensibleSize)
                    return kResultBadFile;
                tag = Read16(fmt + 24); // the sub-format's first two bytes
            }
            haveFormat = true;
        }
        else if (std::memcmp(header, "data", 4) == 0)
        {
            // The walk goes forward and returns at the first data chunk, so the format has to come
            // before it.
            if (!haveFormat)
                return kResultBadFile;
            // A data chunk longer than the file: cut short, or a streaming
            // recorder's 0xFFFFFFFF. The frames present are what there is;
            // the reader never goes past the end.
            uint32_t dataLength = length;
            if (dataLength > left)
            {
                dataLength = left;
                layout.m_DataCut = true;
            }
            if (tag != kWavFormatPCM && tag != kWavFormatFloat)
                return kResultFormat;
            // These bounds also make the later cast of rate to int lossless.
            if (channels == 0 || channels > kMaxSoundChannels || rate == 0 || rate > uint32_t(kMaxSampleRate))
                return kResultFormat;
            SoundFormat format = kSoundFormatNone;
            // Float counts at 32 bits and integer PCM at 8, 16, 24 or 32. Every other pairing,
            // 64-bit float among them, leaves kSoundFormatNone and is refused below.
            if (tag == kWavFormatFloat && bits == 32)
                format = kSoundFormatPCMFloat;
            else if (tag == kWavFormatPCM)
                format = bits == 8 ? kSoundFormatPCM8
                         : bits == 16 ? kSoundFormatPCM16
                         : bits == 24 ? kSoundFormatPCM24
                         : bits == 32 ? kSoundFormatPCM32
                                      : kSoundFormatNone;
            if (format == kSoundFormatNone)
                return kResultFormat;
            // Frames must be tightly packed, because the decoder derives its own frame size from
            // channels and format. Stereo 24-bit needs 6; a file that pads each sample to four
            // bytes says 8 and is refused. Passing this test also means blockAlign is not zero for
            // the divisions below.
            if (blockAlign != channels * BytesPerSample(format))
                return kResultBadFile;
            layout.m_Type = kSoundTypeWAV;
            layout.m_Format = format;
            layout.m_Channels = channels;
            layout.m_Rate = static_cast<int>(rate);
            layout.m_DataOffset = body;
            // A trailing partial frame is dropped: 1003 bytes at 4 bytes per frame become 1000
            // bytes and 250 frames.
            layout.m_DataSize = dataLength - dataLength % blockAlign;
            layout.m_Frames = layout.m_DataSize / blockAlign;
            return kResultOK;
        }
        // Unlike a data chunk, any other chunk that claims more than the file holds is an error,
        // as the position of the next chunk cannot be known.
        if (length > left)
            return kResultBadFile;
        // Chunks are padded to an even length.
        const uint64_t next = uint64_t(body) + length + (length & 1);
        // The sum is 64-bit, so a huge length cannot wrap round to an earlier position. A body at
        // 20 with length 5 puts the next chunk at 26. Ending here means no data chunk was found.
        if (next > source.Size())
            break;
        at = static_cast<unsigned int>(next);
    }
    return kResultBadFile;
}

// Checks the header and that the whole entry table fits in the file. On success the source stands
// right behind the header, and ReadContainerHeader reads the entries from there without seeking.
Result ReadContainerCount(ByteSource& source, int* count)
{
    uint8_t header[kContainerHeaderSize];
    if (source.Size() < kContainerHeaderSize)
        return kResultFormat;
    if (source.Seek(0) != kResultOK)
        return kResultBadFile;
    if (const Result read = ReadExactly(source, header, sizeof(header)); read != kResultOK)
        return read;
    if (std::memcmp(header, kContainerMagic, 4) != 0 || Read32(header + 4) != kContainerVersion)
        return kResultFormat;
    const uint32_t entries = Read32(header + 8);
    // Widened to 64 bits so that the table size cannot wrap and slip under the file size.
    if (entries == 0 || entries > kContainerMaxEntries ||
        uint64_t(kContainerHeaderSize) + uint64_t(entries) * kContainerEntrySize > source.Size())
        return kResultBadFile;
    *count = static_cast<int>(entries);
    return kResultOK;
}

Result ReadContainerHeader(ByteSource& source, SoundLayout* entries, int capacity, int* count)
{
    if (const Result counted = ReadContainerCount(source, count); counted != kResultOK)
        return counted;
    // count already holds the number of entries in the file at this point, so it is set even when
    // the array is too small.
    if (*count > capacity)
        return kResultInvalidParam;
    for (int i = 0; i < *count; ++i)
    {
        uint8_t entry[kContainerEntrySize];
        if (const Result read = ReadExactly(source, entry, sizeof(entry)); read != kResultOK)
            return read;
        const uint32_t kind = Read32(entry);
        const uint32_t channels = Read32(entry + 4);
        const uint32_t rate = Read32(entry + 8);
        const uint32_t frames = Read32(entry + 12);
        const uint32_t loopStart = Read32(entry + 16);
        const uint32_t loopEnd = Read32(entry + 20);
        const uint32_t offset = Read32(entry + 24);
        const uint32_t size = Read32(entry + 28);
        if (kind != kContainerPayloadPCM16 && kind != kContainerPayloadVorbis)
            return kResultFormat;
        if (channels == 0 || channels > uint32_t(kMaxSoundChannels) || rate == 0 || rate > uint32_t(kMaxSampleRate))
            return kResultFormat;
        // In 32 bits an offset of 4294967000 plus a size of 1000 would wrap to 704 and look valid;
        // the 64-bit sum does not.
        if (uint64_t(offset) + size > source.Size() || size == 0)
            return kResultBadFile;
        // Sixteen-bit payloads must match their frame count exactly: 1000 stereo frames are 4000
        // bytes. For Vorbis no such relation exists, so its frame count is taken as written.
        if (kind == kContainerPayloadPCM16 && uint64_t(frames) * channels * 2 != size)
            return kResultBadFile;
        // Both ends zero stand for no loop. Otherwise loopEnd names the last frame inside the
        // loop: with 1000 frames the highest value accepted is 999.
        const bool hasLoop = loopStart != 0 || loopEnd != 0;
        if (hasLoop && (loopStart > loopEnd || loopEnd >= frames))
            return kResultBadFile;
        SoundLayout& layout = entries[i];
        layout = SoundLayout();
        layout.m_Type = kSoundTypeContainer;
        layout.m_IsVorbis = kind == kContainerPayloadVorbis;
        // For Vorbis this is the format after decoding, while m_DataSize stays the compressed
        // size, so the two must not be used together to compute frames.
        layout.m_Format = layout.m_IsVorbis ? kSoundFormatPCMFloat : kSoundFormatPCM16;
        layout.m_Channels = static_cast<int>(channels);
        layout.m_Rate = static_cast<int>(rate);
        layout.m_Frames = frames;
        layout.m_DataOffset = offset;
        layout.m_DataSize = size;
        layout.m_HasLoop = hasLoop;
        layout.m_LoopStart = loopStart;
        layout.m_LoopEnd = loopEnd;
    }
    return kResultOK;
}

namespace
{
// Integer and float PCM of any of the kit's sample formats.
class PCMDecoder final : public Decoder
{
public:
    PCMDecoder(ByteSource* source, const SoundLayout& layout)
        : m_Source(source)
        , m_Layout(layout)
        , m_FrameBytes(static_cast<unsigned int>(layout.m_Channels * BytesPerSample(layout.m_Format)))
    {
    }
    ~PCMDecoder() override { KitDelete(m_Source, kMemoryTypeStreamFile); }

    Result Read(float* out, uint32_t frames, uint32_t* got) override
    {
        *got = 0;
        uint8_t bytes[4096];
        // Whole frames per pass: 16-bit stereo has 4 bytes a frame, so 1024 fit. The layout needs
        // a format BytesPerSample knows, or this divides by zero.
        const uint32_t perChunk = static_cast<uint32_t>(sizeof(bytes) / m_FrameBytes);
        while (*got < frames && m_Frame < m_Layout.m_Frames)
        {
            uint32_t want = frames - *got;
            if (want > perChunk)
                want = perChunk;
            // Stops at the end of the sample data, so chunks stored behind it are not played as
            // sound.
            if (uint64_t(want) > m_Layout.m_Frames - m_Frame)
                want = static_cast<uint32_t>(m_Layout.m_Frames - m_Frame);
            unsigned int read = 0;
            const Result result = m_Source->Read(bytes, want * m_FrameBytes, &read);
            const uint32_t whole = read / m_FrameBytes;
            Convert(bytes, out + size_t(*got) * m_Layout.m_Channels, whole * uint32_t(m_Layout.m_Channels));
            *got += whole;
            m_Frame += whole;
            // A source that runs dry before the promised frames reports EOF, or its own error;
            // whatever arrived is already converted and counted in got. Reaching the layout's last
            // frame instead ends the loop and returns OK, so callers must look at got.
            if (whole < want)
                return result == kResultOK ? kResultFileEOF : result;
        }
        return kResultOK;
    }

    Result Seek(uint64_t frame) override
    {
        // Seeking to the frame count itself is allowed; the next Read then returns OK with no
        // frames.
        if (frame > m_Layout.m_Frames)
            return kResultInvalidParam;
        const Result sought = m_Source->Seek(m_Layout.m_DataOffset + static_cast<unsigned int>(frame * m_FrameBytes));
        // m_Frame moves only with the source, so a failed seek leaves the count as it was.
        if (sought == kResultOK)
            m_Frame = frame;
        return sought;
    }

private:
    void Convert(const uint8_t* in, float* out, uint32_t samples) const
    {
        ConvertPCMToFloat(in, out, samples, m_Layout.m_Format);
    }

    // Owned: deleted with the decoder.
    ByteSource* m_Source;
    SoundLayout m_Layout;
    unsigned int m_FrameBytes;
    // Next frame to read, counted from the start of the data; Read and Seek keep it in step with
    // the source's position.
    uint64_t m_Frame = 0;
};
} // namespace

Decoder* CreatePCMDecoder(ByteSource* source, const SoundLayout& layout)
{
    // The decoder owns the source from here on, also when it fails.
    Decoder* decoder = KitNew<PCMDecoder>(kMemoryTypeStreamDecode, source, layout);
    if (!decoder)
    {
        KitDelete(source, kMemoryTypeStreamFile);
        return nullptr;
    }
    // Places the source at frame 0 to match m_Frame. If that fails, deleting the decoder also
    // deletes the source, so it must not be deleted again here.
    if (source->Seek(layout.m_DataOffset) != kResultOK)
    {
        KitDelete(decoder, kMemoryTypeStreamDecode);
        return nullptr;
    }
    return decoder;
}
} // namespace Nuvra::AudioKit
