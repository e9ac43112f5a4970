// Ogg Vorbis through libvorbisfile, reading through the sound's byte source
// (and so through the system's file hooks or memory).

#include "Platform/AudioKit/KitInternal.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

namespace Nuvra::AudioKit
{
namespace
{
// The identification packet follows the first page's header (27 bytes and
// a segment table), so it lies within the first bytes of the file.
constexpr unsigned int kIdentificationSearchBytes = 96;
constexpr char kVorbisIdentification[] = "\x01vorbis";

size_t ReadThroughSource(void* buffer, size_t size, size_t count, void* source)
{
    const uint64_t bytes = uint64_t(size) * count;
    unsigned int got = 0;
    static_cast<ByteSource*>(source)->Read(buffer, bytes > 0x10000000u ? 0x10000000u : unsigned(bytes), &got);
    return size ? got / size : 0;
}

int SeekThroughSource(void* source, ogg_int64_t offset, int whence)
{
    ByteSource& bytes = *static_cast<ByteSource*>(source);
    int64_t target = offset;
    if (whence == SEEK_CUR)
        target += bytes.Position();
    else if (whence == SEEK_END)
        target += bytes.Size();
    if (target < 0 || target > int64_t(bytes.Size()))
        return -1;
    return bytes.Seek(static_cast<unsigned int>(target)) == kResultOK ? 0 : -1;
}

long TellThroughSource(void* source)
{
    return static_cast<long>(static_cast<ByteSource*>(source)->Position());
}

class VorbisDecoder final : public Decoder
{
public:
    explicit VorbisDecoder(ByteSource* source)
        : m_Source(source)
    {
    }
    ~VorbisDecoder() override
    {
        if (m_Open)
            ov_clear(&m_File);
        KitDelete(m_Source, kMemoryTypeStreamFile);
    }

    Result Open(SoundLayout& layout)
    {
        // An Ogg file whose first packet is a Vorbis identification header
        // is Vorbis: any later failure means the file is damaged or cut
        // short, not that its format is unknown.
        uint8_t start[kIdentificationSearchBytes] = {};
        unsigned int got = 0;
        m_Source->Read(start, sizeof(start), &got);
        m_Source->Seek(0);
        bool isVorbis = false;
        for (unsigned int i = 0; i + sizeof(kVorbisIdentification) - 1 <= got && !isVorbis; ++i)
            isVorbis = std::memcmp(start + i, kVorbisIdentification, sizeof(kVorbisIdentification) - 1) == 0;
        const ov_callbacks callbacks = {&ReadThroughSource, &SeekThroughSource, nullptr, &TellThroughSource};
        const int opened = ov_open_callbacks(m_Source, &m_File, nullptr, 0, callbacks);
        if (opened != 0)
            return isVorbis ? kResultBadFile : kResultFormat;
        m_Open = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        if (!info || info->channels <= 0 || info->channels > kMaxSoundChannels || info->rate <= 0 ||
            info->rate > kMaxSampleRate)
            return kResultFormat;
        m_Channels = info->channels;
        const ogg_int64_t total = ov_pcm_total(&m_File, -1);
        layout.m_Channels = m_Channels;
        layout.m_Rate = static_cast<int>(info->rate);
        layout.m_Format = kSoundFormatPCMFloat;
        layout.m_IsVorbis = true;
        // The length is a claim of the last page; the readers never size
        // anything by it alone.
        layout.m_Frames = total > 0 ? uint64_t(total) : 0;
        return kResultOK;
    }

    Result Read(float* out, uint32_t frames, uint32_t* got) override
    {
        *got = 0;
        while (*got < frames)
        {
            float** pcm = nullptr;
            int section = 0;
            const long read = ov_read_float(&m_File, &pcm, int(frames - *got), &section);
            if (read == 0)
                return kResultFileEOF;
            if (read < 0)
                return kResultBadFile;
            // A chained stream may change its channel count; the sound's
            // layout is the first link's, so such a file is refused here.
            if (ov_info(&m_File, -1)->channels != m_Channels)
                return kResultFormat;
            float* to = out + size_t(*got) * m_Channels;
            for (long i = 0; i < read; ++i)
                for (int c = 0; c < m_Channels; ++c)
                    to[i * m_Channels + c] = pcm[c][i];
            *got += static_cast<uint32_t>(read);
        }
        return kResultOK;
    }

    Result Seek(uint64_t frame) override
    {
        return ov_pcm_seek(&m_File, static_cast<ogg_int64_t>(frame)) == 0 ? kResultOK : kResultCouldNotSeek;
    }

private:
    ByteSource* m_Source;
    OggVorbis_File m_File{};
    bool m_Open = false;
    int m_Channels = 0;
};
} // namespace

Result CreateVorbisDecoder(ByteSource* source, SoundLayout& layout, Decoder** decoder)
{
    *decoder = nullptr;
    VorbisDecoder* vorbis = KitNew<VorbisDecoder>(kMemoryTypeStreamDecode, source);
    if (!vorbis)
    {
        KitDelete(source, kMemoryTypeStreamFile);
        return kResultMemory;
    }
    const Result opened = vorbis->Open(layout);
    if (opened != kResultOK)
    {
        KitDelete(vorbis, kMemoryTypeStreamDecode);
        return opened;
    }
    *decoder = vorbis;
    return kResultOK;
}
} // namespace Nuvra::AudioKit
