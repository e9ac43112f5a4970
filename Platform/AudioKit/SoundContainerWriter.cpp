// The writer of our sound container, and an Ogg Vorbis encoder for its
// Vorbis payloads (libvorbisenc).

#include "Platform/AudioKit/SoundContainer.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <cstring>

namespace Nuvra::AudioKit
{
namespace
{
// Shifts instead of copying memory, so the bytes come out little-endian on any host: 0x01020304 is
// written as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The page points into libogg's own buffers, which the next call on the stream may reuse, so both
// parts are copied out at once.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
// Frames handed to the encoder at a time.
constexpr uint32_t kEncodeChunkFrames = 1024;
} // namespace

// Appends to out without clearing it, and returns false just when libvorbis refuses the
// combination of channels, rate and quality; nothing has been written by then. With 0 frames it
// still writes the headers and ends the stream.
bool EncodeOggVorbis(const float* samples, uint32_t frames, int channels, int rate, float quality,
                     std::vector<uint8_t>& out)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
    {
        // The info struct needs clearing even after a failed init, which may have allocated part
        // of it.
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4E565241); // any serial number will do

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // Vorbis requires its three header packets first and in this order: identification, comments,
    // codebooks.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out even if their last page isn't full, since the first audio
    // packet has to start on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    uint32_t done = 0;
    bool ended = false;
    while (!ended)
    {
        // done never passes frames, so the unsigned difference can't wrap. 2500 frames go in as
        // 1024, 1024 and 452, and the next round gets 0.
        const uint32_t count = frames - done < kEncodeChunkFrames ? frames - done : kEncodeChunkFrames;
        // Writing 0 frames tells the encoder that the input is over; it then drains what it holds
        // and marks the last packet as the end of the stream.
        if (count == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // From interleaved samples to one array per channel: frame 5 of channel 1 in stereo is
            // samples[11]. The index is widened to size_t before the multiplication, so long
            // inputs don't overflow 32 bits.
            for (uint32_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(size_t(done) + i) * channels + c];
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // No packet is taken here because the bitrate manager hands them out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        // Once the input is over nothing more will arrive, so if no end page came out, the rest is
        // flushed and the loop is ended by hand. Otherwise it would go round forever with a count
        // of 0.
        if (count == 0 && !ended)
        {
            while (ogg_stream_flush(&stream, &page) != 0)
                AppendPage(out, page);
            ended = true;
        }
    }
    // Torn down in reverse order of setup: the block refers to the DSP state, and that to the
    // info, which must go last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

void SoundContainerWriter::AddPCM16(const int16_t* samples, uint32_t frames, int channels, int rate,
                                    uint32_t loopStart, uint32_t loopEnd)
{
    Entry entry{kContainerPayloadPCM16, uint32_t(channels), uint32_t(rate), frames, loopStart, loopEnd, {}};
    entry.m_Payload.resize(size_t(frames) * channels * 2);
    for (size_t i = 0; i < size_t(frames) * channels; ++i)
    {
        // Low byte first whatever the host's order: -2 is stored as FE FF.
        entry.m_Payload[2 * i] = static_cast<uint8_t>(samples[i] & 0xFF);
        entry.m_Payload[2 * i + 1] = static_cast<uint8_t>((samples[i] >> 8) & 0xFF);
    }
    m_Entries.push_back(std::move(entry));
}

bool SoundContainerWriter::AddVorbis(const float* samples, uint32_t frames, int channels, int rate, float quality,
                                     uint32_t loopStart, uint32_t loopEnd)
{
    Entry entry{kContainerPayloadVorbis, uint32_t(channels), uint32_t(rate), frames, loopStart, loopEnd, {}};
    // The entry joins the list only after a successful encode, so a refused format leaves the
    // container as it was.
    if (!EncodeOggVorbis(samples, frames, channels, rate, quality, entry.m_Payload))
        return false;
    m_Entries.push_back(std::move(entry));
    return true;
}

// Changes nothing in the writer, so more sounds can be added and Finish called again; out is
// replaced each time.
void SoundContainerWriter::Finish(std::vector<uint8_t>& out) const
{
    out.clear();
    for (char c : kContainerMagic)
        out.push_back(static_cast<uint8_t>(c));
    Put32(out, kContainerVersion);
    Put32(out, static_cast<uint32_t>(m_Entries.size()));
    Put32(out, 0);
    // Payloads start right after the entry table. Two entries with payloads of 100 and 50 bytes:
    // the table ends at 16 + 64 = 80, so the offsets are 80 and 180 and the container is 230 bytes
    // long.
    uint32_t offset = kContainerHeaderSize + kContainerEntrySize * static_cast<uint32_t>(m_Entries.size());
    for (const Entry& entry : m_Entries)
    {
        // Eight values of four bytes make up kContainerEntrySize; their order is the file format.
        for (uint32_t value : {entry.m_Kind, entry.m_Channels, entry.m_Rate, entry.m_Frames, entry.m_LoopStart,
                               entry.m_LoopEnd, offset, static_cast<uint32_t>(entry.m_Payload.size())})
            Put32(out, value);
        offset += static_cast<uint32_t>(entry.m_Payload.size());
    }
    // Same order as the table, with no padding, or the offsets written above would not match.
    for (const Entry& entry : m_Entries)
        out.insert(out.end(), entry.m_Payload.begin(), entry.m_Payload.end());
}
} // namespace Nuvra::AudioKit
