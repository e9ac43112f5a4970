// Opening sounds: choosing the reader (by the suggested type, else by the
// first bytes), decoding samples whole, keeping compressed samples encoded
// in memory, and giving each play of a stream its own reader. Non-blocking
// opens finish in the next update.

#include "Platform/AudioKit/KitInternal.h"
#include "Platform/AudioKit/SoundContainer.h"

#include <algorithm>
#include <cstring>

namespace Nuvra::AudioKit
{
namespace
{
// Bytes asked of a user PCM callback at a time.
constexpr unsigned int kUserReadBytes = 4096;
// A decode of unknown length starts with room for this many frames.
constexpr uint64_t kInitialDecodeFrames = 65536;

// FinishOpen uses this to refuse module formats before it touches the file.
bool IsTracker(SoundType type)
{
    return type == kSoundTypeTrackerIT || type == kSoundTypeTrackerMOD || type == kSoundTypeTrackerS3M ||
           type == kSoundTypeTrackerXM;
}

// User PCM from the sound's callbacks; a callback that answers an error
// gives silence for what it was asked.
class UserDecoder final : public Decoder
{
public:
    // The frame size is worked out once, here, so the sound's channels and format must be set
    // before the decoder is made, and must give a size above 0 because Read divides by it.
    explicit UserDecoder(SoundImpl& sound)
        : m_Sound(sound)
        , m_FrameBytes(static_cast<unsigned int>(sound.m_Channels * BytesPerSample(sound.m_Format)))
    {
    }

    // Returns OK only when all the frames asked for were delivered. At the end of the sound it
    // returns end of file, with *got telling how many frames came before it; callers have to use
    // those as well.
    Result Read(float* out, uint32_t frames, uint32_t* got) override
    {
        *got = 0;
        uint8_t bytes[kUserReadBytes];
        // Whole frames per callback: 1024 for 16-bit stereo, with four bytes a frame.
        const uint32_t perCall = kUserReadBytes / m_FrameBytes;
        while (*got < frames)
        {
            uint32_t count = std::min(frames - *got, perCall);
            // Cuts the last request at the declared length: at frame 900 of 1000 a request for
            // 1024 becomes 100, and the next round gets 0 and ends.
            if (m_Sound.m_Frames > 0 && m_Frame + count > m_Sound.m_Frames)
                count = static_cast<uint32_t>(m_Sound.m_Frames - m_Frame);
            if (count == 0)
                return kResultFileEOF;
            // Cleared first, so a callback that writes nothing gives silence,
            // never what the buffer held.
            std::memset(bytes, 0, count * m_FrameBytes);
            float* to = out + size_t(*got) * m_Sound.m_Channels;
            // Cleared again on an error, because the callback may have written part of the buffer
            // before failing. The position still advances, so an error costs a stretch of silence
            // and doesn't end the sound.
            if (m_Sound.m_PCMRead(&m_Sound, bytes, count * m_FrameBytes) != kResultOK)
                std::memset(bytes, 0, count * m_FrameBytes);
            ConvertToFloat(bytes, to, count * uint32_t(m_Sound.m_Channels));
            *got += count;
            m_Frame += count;
        }
        return kResultOK;
    }

    // Without a position callback only the count towards the end moves; the data goes on from
    // wherever the read callback is.
    Result Seek(uint64_t frame) override
    {
        m_Frame = frame;
        if (m_Sound.m_PCMSetPosition)
            m_Sound.m_PCMSetPosition(&m_Sound, 0, static_cast<unsigned int>(frame), kTimeUnitPCM);
        return kResultOK;
    }

private:
    void ConvertToFloat(const uint8_t* in, float* out, uint32_t samples) const
    {
        ConvertPCMToFloat(in, out, samples, m_Sound.m_Format);
    }

    // A reference, so the decoder must not outlive its sound.
    SoundImpl& m_Sound;
    unsigned int m_FrameBytes;
    // The next frame to ask for, measured against the sound's length to find the end.
    uint64_t m_Frame = 0;
};

// Adds at the head. The sound must not be in the list already, and its own m_PrevAll must still be
// null, since it isn't written here.
void LinkSound(SystemImpl& system, SoundImpl& sound)
{
    sound.m_NextAll = system.m_AllSounds;
    if (system.m_AllSounds)
        system.m_AllSounds->m_PrevAll = &sound;
    system.m_AllSounds = &sound;
}

// Decodes a whole sound into sample memory. The reader's claimed length is
// a hint: memory grows as frames really arrive, up to kMaxSampleBytes.
Result DecodeWhole(SoundImpl& sound, Decoder& decoder, uint64_t claimedFrames, bool lengthIsExact)
{
    // Decoded samples are floats whatever the source format, so 16-bit data takes twice its size
    // in memory.
    const size_t frameBytes = sizeof(float) * size_t(sound.m_Channels);
    const uint64_t maxFrames = kMaxSampleBytes / frameBytes;
    // An exact length that can't fit is refused before anything is allocated or read.
    if (lengthIsExact && claimedFrames > maxFrames)
        return kResultMemory;
    // An unproven claim buys little memory up front: a claim of 1000 frames gets 1000, ten million
    // gets 65536, and 0 gets 1. The loop below grows it as needed.
    uint64_t capacity = lengthIsExact ? claimedFrames : std::min(std::max<uint64_t>(claimedFrames, 1), kInitialDecodeFrames);
    if (capacity == 0)
        capacity = 1;
    float* pcm = static_cast<float*>(KitAlloc(size_t(capacity) * frameBytes, kMemoryTypeSample));
    if (!pcm)
        return kResultMemory;
    uint64_t frames = 0;
    for (;;)
    {
        // A full buffer ends an exact decode; otherwise it has to grow before the next read, which
        // would have no room.
        if (frames == capacity)
        {
            if (lengthIsExact)
                break;
            if (capacity >= maxFrames)
            {
                KitFree(pcm, kMemoryTypeSample);
                return kResultMemory;
            }
            // Doubling keeps the copying low for long sounds: 65536, 131072, 262144 and so on,
            // with the last step cut to maxFrames.
            const uint64_t grown = std::min(capacity * 2, maxFrames);
            // Old and new buffers exist side by side until the copy is done. If the larger one
            // can't be had, the old one is freed and the whole decode fails.
            float* larger = static_cast<float*>(KitAlloc(size_t(grown) * frameBytes, kMemoryTypeSample));
            if (!larger)
            {
                KitFree(pcm, kMemoryTypeSample);
                return kResultMemory;
            }
            std::memcpy(larger, pcm, size_t(frames) * frameBytes);
            KitFree(pcm, kMemoryTypeSample);
            pcm = larger;
            capacity = grown;
        }
        // At most 65536 frames a read, which also keeps the count within 32 bits.
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(capacity - frames, 1u << 16));
        uint32_t got = 0;
        const Result read = decoder.Read(pcm + frames * sound.m_Channels, want, &got);
        // Counted before the result is looked at, because a reader may deliver its last frames
        // together with end of file.
        frames += got;
        // OK with no frames counts as the end too; otherwise such a reader would keep the loop
        // running forever.
        if (read == kResultFileEOF || (read == kResultOK && got == 0))
            break;
        if (read != kResultOK)
        {
            KitFree(pcm, kMemoryTypeSample);
            return read;
        }
    }
    // A reader that promised an exact length and gave less: the data ended
    // early, which the header did not say.
    if (lengthIsExact && frames < claimedFrames)
    {
        KitFree(pcm, kMemoryTypeSample);
        return kResultBadFile;
    }
    // Nothing decoded is a bad file, so a decoded sample has at least one frame.
    if (frames == 0)
    {
        KitFree(pcm, kMemoryTypeSample);
        return kResultBadFile;
    }
    // The buffer passes to the sound only here, after every failure path has freed it. The length
    // becomes what was really decoded, replacing the claim.
    sound.m_PCM = pcm;
    sound.m_Frames = frames;
    return kResultOK;
}

// What every sound gets once its layout is known.
Result SetUpSound(SoundImpl& sound, const SoundLayout& layout, const CreateSoundExInfo* exInfo)
{
    // All of this is stored before CreateDecoder runs, which picks the decoder from m_IsVorbis and
    // hands on m_Layout; UserDecoder reads the channels and format.
    sound.m_Type = layout.m_Type;
    sound.m_Format = layout.m_Format;
    sound.m_Channels = layout.m_Channels;
    sound.m_Rate = layout.m_Rate;
    sound.m_Frames = layout.m_Frames;
    sound.m_IsVorbis = layout.m_IsVorbis;
    sound.m_Layout = layout;
    // The caller's frequency changes just the playback default. m_Rate stays that of the data, so
    // conversions between time and frames are unaffected.
    sound.m_DefaultFrequency = float(exInfo && exInfo->defaultFrequency > 0 ? exInfo->defaultFrequency : layout.m_Rate);
    // With both bits set the stream bit wins, and the data is not loaded into memory.
    const bool streamed = (sound.m_Mode & kModeCreateStream) != 0;
    const bool compressed = (sound.m_Mode & kModeCreateCompressedSample) != 0 && !streamed;
    // Compressed samples of PCM are plain samples; Vorbis ones keep their
    // encoded bytes in memory and decode per play, as streams do.
    if (streamed || (compressed && layout.m_IsVorbis))
    {
        sound.m_Stream = true;
        // Data already in memory is used where it lies. Data in a file is read in whole, for a
        // sub-sound just its own payload, so that later plays need no file access.
        if (compressed && !sound.m_Data.m_Memory)
        {
            if (sound.m_Data.m_Size == 0 || uint64_t(sound.m_Data.m_Size) > kMaxSampleBytes)
                return kResultBadFile;
            uint8_t* bytes = static_cast<uint8_t*>(KitAlloc(sound.m_Data.m_Size, kMemoryTypeSample));
            if (!bytes)
                return kResultMemory;
            ByteSource source;
            Result read = source.OpenFile(*sound.m_System, sound.m_Data.m_Name, sound.m_Data.m_Offset, sound.m_Data.m_Size);
            unsigned int got = 0;
            if (read == kResultOK)
                read = source.Read(bytes, sound.m_Data.m_Size, &got);
            // Fewer bytes than the size promised means a truncated file. That and a plain end of
            // file are reported as a bad file; other read errors go to the caller unchanged.
            if (read != kResultOK || got != sound.m_Data.m_Size)
            {
                KitFree(bytes, kMemoryTypeSample);
                return read == kResultOK || read == kResultFileEOF ? kResultBadFile : read;
            }
            // m_OwnedMemory records the ownership, m_Data where decoders read. The buffer begins
            // at the sound's first byte, so the file offset must drop to 0, or CreateDecoder would
            // apply it a second time.
            sound.m_OwnedMemory = bytes;
            sound.m_OwnedMemorySize = got;
            sound.m_Data.m_Memory = bytes;
            sound.m_Data.m_Offset = 0;
        }
        return kResultOK;
    }
    Decoder* decoder = nullptr;
    if (const Result created = sound.CreateDecoder(&decoder); created != kResultOK)
        return created;
    // Vorbis tells its length only by its last page, which a damaged file
    // may fake; PCM lengths were checked against the data.
    const Result decoded = DecodeWhole(sound, *decoder, sound.m_Frames, !sound.m_IsVorbis);
    // Needed just for this decode, and deleted whether or not it succeeded.
    KitDelete(decoder, kMemoryTypeStreamDecode);
    return decoded;
}

// Looks at the first four bytes and rewinds, so the chosen reader starts at the beginning. A
// source shorter than that, or one that can't be read, is unknown, which FinishOpen turns into a
// format error.
SoundType SniffType(ByteSource& source)
{
    uint8_t magic[4] = {};
    unsigned int got = 0;
    source.Seek(0);
    source.Read(magic, sizeof(magic), &got);
    source.Seek(0);
    if (got < sizeof(magic))
        return kSoundTypeUnknown;
    if (std::memcmp(magic, "RIFF", 4) == 0)
        return kSoundTypeWAV;
    if (std::memcmp(magic, "OggS", 4) == 0)
        return kSoundTypeOggVorbis;
    if (std::memcmp(magic, kContainerMagic, 4) == 0)
        return kSoundTypeContainer;
    return kSoundTypeUnknown;
}
} // namespace

// Every call opens a source of its own, so several plays of one stream keep separate positions.
// SetUpSound uses it as well, for decoding a sample whole.
Result SoundImpl::CreateDecoder(Decoder** decoder)
{
    *decoder = nullptr;
    if (m_IsUser)
    {
        *decoder = KitNew<UserDecoder>(kMemoryTypeStreamDecode, *this);
        return *decoder ? kResultOK : kResultMemory;
    }
    ByteSource* source = KitNew<ByteSource>(kMemoryTypeStreamFile);
    if (!source)
        return kResultMemory;
    const Result opened = m_Data.m_Memory ? source->OpenMemory(m_Data.m_Memory, m_Data.m_Offset, m_Data.m_Size)
                                          : source->OpenFile(*m_System, m_Data.m_Name, m_Data.m_Offset, m_Data.m_Size);
    if (opened != kResultOK)
    {
        KitDelete(source, kMemoryTypeStreamFile);
        return opened;
    }
    if (m_IsVorbis)
    {
        // A copy, because CreateVorbisDecoder can write to the layout it is given and the sound's
        // own should stay as it was opened.
        SoundLayout layout = m_Layout;
        // The source goes with the call: it isn't freed here afterwards, even on failure.
        return CreateVorbisDecoder(source, layout, decoder);
    }
    *decoder = CreatePCMDecoder(source, m_Layout);
    return *decoder ? kResultOK : kResultMemory;
}

// Fills in a sound from its mode, source and extra info; createSound calls it directly,
// FinishNonBlockingOpens later. On failure the sound is left partly filled, with whatever it owns
// attached, and it is up to the caller to release it or mark it failed.
Result SystemImpl::FinishOpen(SoundImpl& sound, const char* nameOrData, CreateSoundExInfo* exInfo)
{
    const uint32_t mode = sound.m_Mode;
    if (mode & kModeOpenUser)
    {
        // Everything about a user sound comes from the caller.
        if (!exInfo || exInfo->numChannels <= 0 || exInfo->numChannels > kMaxSoundChannels ||
            exInfo->defaultFrequency <= 0 || exInfo->defaultFrequency > kMaxSampleRate ||
            BytesPerSample(exInfo->format) == 0 || !exInfo->pcmReadCallback || exInfo->length == 0)
            return kResultInvalidParam;
        sound.m_IsUser = true;
        sound.m_PCMRead = exInfo->pcmReadCallback;
        sound.m_PCMSetPosition = exInfo->pcmSetPositionCallback;
        SoundLayout layout;
        layout.m_Type = kSoundTypeUser;
        layout.m_Format = exInfo->format;
        layout.m_Channels = exInfo->numChannels;
        layout.m_Rate = exInfo->defaultFrequency;
        // Length is in bytes here and is rounded down to whole frames: 10 bytes of 16-bit stereo
        // are 2 frames, and 3 bytes are none, which is refused. The checks above rule out a zero
        // divisor.
        layout.m_Frames = exInfo->length / (unsigned(exInfo->numChannels) * unsigned(BytesPerSample(exInfo->format)));
        if (layout.m_Frames == 0)
            return kResultInvalidParam;
        if (!(mode & kModeCreateStream))
        {
            // A user sample is read whole now, on the calling thread.
            sound.m_Type = layout.m_Type;
            // Set by hand before the decoder is made, since UserDecoder takes its frame size from
            // the sound and its end from m_Frames.
            sound.m_Format = layout.m_Format;
            sound.m_Channels = layout.m_Channels;
            sound.m_Rate = layout.m_Rate;
            sound.m_Frames = layout.m_Frames;
            sound.m_DefaultFrequency = float(layout.m_Rate);
            sound.m_Layout = layout;
            UserDecoder decoder(sound);
            return DecodeWhole(sound, decoder, layout.m_Frames, true);
        }
        sound.m_Mode |= kModeCreateStream;
        return SetUpSound(sound, layout, exInfo);
    }

    const SoundType suggested = exInfo ? exInfo->suggestedSoundType : kSoundTypeUnknown;
    // Refused before the source is opened, so even a missing file gives the format error.
    if (suggested == kSoundTypeMPEG || IsTracker(suggested))
        return kResultFormat;
    if (!nameOrData)
        return kResultInvalidParam;
    const bool inMemory = (mode & kModeOpenMemory) != 0;
    // A bare pointer has no end of its own, so data in memory needs its length from the caller.
    if (inMemory && (!exInfo || exInfo->length == 0))
        return kResultInvalidParam;

    ByteSource source;
    const unsigned int offset = exInfo ? exInfo->fileOffset : 0;
    const unsigned int length = exInfo ? exInfo->length : 0;
    Result opened = inMemory ? source.OpenMemory(reinterpret_cast<const uint8_t*>(nameOrData), offset, length)
                             : source.OpenFile(*this, nameOrData, offset, length);
    if (opened != kResultOK)
        return opened;
    // The caller's block is referred to, not copied. If the sound decodes per play, the block has
    // to stay valid for as long as the sound does.
    if (inMemory)
        sound.m_Data.m_Memory = reinterpret_cast<const uint8_t*>(nameOrData);
    else
    {
        // Each play of a stream opens the file again by name, so the sound needs a copy that
        // outlives the call. FinishNonBlockingOpens counts on this too: it frees the name it
        // passed in.
        const size_t nameLength = std::strlen(nameOrData) + 1;
        sound.m_OwnedName = static_cast<char*>(KitAlloc(nameLength, kMemoryTypeNormal));
        if (!sound.m_OwnedName)
            return kResultMemory;
        std::memcpy(sound.m_OwnedName, nameOrData, nameLength);
        sound.m_Data.m_Name = sound.m_OwnedName;
    }
    sound.m_Data.m_Offset = offset;
    // Taken from the source rather than from length, which may be 0 for a file.
    sound.m_Data.m_Size = source.Size();

    SoundLayout layout;
    if (mode & kModeOpenRaw)
    {
        if (!exInfo || exInfo->numChannels <= 0 || exInfo->numChannels > kMaxSoundChannels ||
            exInfo->defaultFrequency <= 0 || exInfo->defaultFrequency > kMaxSampleRate ||
            BytesPerSample(exInfo->format) == 0)
            return kResultInvalidParam;
        layout.m_Type = kSoundTypeRaw;
        layout.m_Format = exInfo->format;
        layout.m_Channels = exInfo->numChannels;
        layout.m_Rate = exInfo->defaultFrequency;
        layout.m_DataOffset = 0;
        const unsigned int frameBytes = unsigned(layout.m_Channels) * unsigned(BytesPerSample(layout.m_Format));
        // A trailing part of a frame is dropped: 1003 bytes at four bytes a frame become 1000
        // bytes, or 250 frames.
        layout.m_DataSize = source.Size() - source.Size() % frameBytes;
        layout.m_Frames = layout.m_DataSize / frameBytes;
        if (layout.m_Frames == 0)
            return kResultBadFile;
        return SetUpSound(sound, layout, exInfo);
    }

    // A suggested type is taken at its word; the first bytes are looked at only when there is
    // none.
    const SoundType type = suggested != kSoundTypeUnknown ? suggested : SniffType(source);
    if (type == kSoundTypeWAV)
    {
        if (const Result read = ReadWavLayout(source, layout); read != kResultOK)
            return read;
        // Checked here because a stream isn't decoded at creation, so DecodeWhole wouldn't catch
        // an empty one.
        if (layout.m_Frames == 0)
            return kResultBadFile;
        return SetUpSound(sound, layout, exInfo);
    }
    if (type == kSoundTypeOggVorbis)
    {
        // The stream's headers are read now, so that a bad file is refused
        // at creation whatever the mode.
        source.Close();
        Decoder* decoder = nullptr;
        // On the heap, unlike source above, because the decoder takes it over.
        ByteSource* probe = KitNew<ByteSource>(kMemoryTypeStreamFile);
        if (!probe)
            return kResultMemory;
        opened = inMemory ? probe->OpenMemory(sound.m_Data.m_Memory, offset, sound.m_Data.m_Size)
                          : probe->OpenFile(*this, sound.m_Data.m_Name, offset, sound.m_Data.m_Size);
        if (opened != kResultOK)
        {
            KitDelete(probe, kMemoryTypeStreamFile);
            return opened;
        }
        if (const Result created = CreateVorbisDecoder(probe, layout, &decoder); created != kResultOK)
            return created;
        // Only the layout was wanted. SetUpSound makes another decoder if the sample is to be
        // decoded now, and a stream gets one for each play.
        KitDelete(decoder, kMemoryTypeStreamDecode);
        layout.m_Type = kSoundTypeOggVorbis;
        return SetUpSound(sound, layout, exInfo);
    }
    if (type == kSoundTypeContainer)
    {
        int count = 0;
        if (const Result counted = ReadContainerCount(source, &count); counted != kResultOK)
            return counted;
        SoundLayout* entries = static_cast<SoundLayout*>(KitAlloc(sizeof(SoundLayout) * size_t(count), kMemoryTypeNormal));
        if (!entries)
            return kResultMemory;
        // KitAlloc returns raw memory, so each layout is constructed in place before the reader
        // fills it.
        for (int i = 0; i < count; ++i)
            new (&entries[i]) SoundLayout();
        Result read = ReadContainerHeader(source, entries, count, &count);
        sound.m_SubSounds = read == kResultOK
                                ? static_cast<SoundImpl**>(KitAlloc(sizeof(SoundImpl*) * size_t(count), kMemoryTypeNormal))
                                : nullptr;
        if (read == kResultOK && !sound.m_SubSounds)
            read = kResultMemory;
        // Empty slots must be null: release skips those, and a failure below can leave the rest of
        // the array unfilled.
        if (read == kResultOK)
            std::memset(sound.m_SubSounds, 0, sizeof(SoundImpl*) * size_t(count));
        sound.m_Type = kSoundTypeContainer;
        // Stops at the first sub-sound that fails, which fails the whole container.
        for (int i = 0; read == kResultOK && i < count; ++i)
        {
            SoundImpl* sub = KitNew<SoundImpl>(kMemoryTypeNormal);
            if (!sub)
            {
                read = kResultMemory;
                break;
            }
            sub->m_System = this;
            // The container is being opened right now, so its sub-sounds are opened along with it
            // and not queued again.
            sub->m_Mode = sound.m_Mode & ~kModeNonBlocking;
            sub->m_Parent = &sound;
            sub->m_SubSoundIndex = i;
            // Shares the container's name or memory pointer without owning it: m_OwnedName stays
            // with the container.
            sub->m_Data = sound.m_Data;
            // Entry offsets count from the start of the container, which may itself lie inside a
            // larger file: a container at 1000 with an entry at 80 gives 1080.
            sub->m_Data.m_Offset = offset + entries[i].m_DataOffset;
            sub->m_Data.m_Size = entries[i].m_DataSize;
            // Entered in the array and counted before it is set up, so that a sub-sound that fails
            // is still found and released with its container.
            sound.m_SubSounds[i] = sub;
            sound.m_NumSubSounds = i + 1;
            LinkSound(*this, *sub);
            SoundLayout layout = entries[i];
            layout.m_DataOffset = 0; // relative to the sub-sound's own window
            read = SetUpSound(*sub, layout, exInfo);
            if (read == kResultOK && layout.m_HasLoop)
            {
                // Copied as they stand, since the container stores frames with an inclusive end,
                // the same form setLoopPoints stores.
                sub->m_LoopStart.store(layout.m_LoopStart);
                sub->m_LoopEnd.store(layout.m_LoopEnd);
            }
            // Decoded Vorbis can run past the real end, so the length the container recorded caps
            // it: 44224 decoded frames with 44100 recorded become 44100. A recorded 0 leaves the
            // decoded length, and a shorter decode is never stretched.
            if (read == kResultOK && sub->m_IsVorbis && sub->m_PCM)
                sub->m_Frames = std::min<uint64_t>(sub->m_Frames, entries[i].m_Frames ? entries[i].m_Frames : sub->m_Frames);
        }
        // Reached on success and failure alike; each sub-sound has its own copy of its layout by
        // now.
        KitFree(entries, kMemoryTypeNormal);
        return read;
    }
    return kResultFormat;
}

Result System::createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** soundOut)
{
    SystemImpl* self = Impl(this);
    if (!soundOut)
        return kResultInvalidParam;
    *soundOut = nullptr;
    if (!nameOrData && !(mode & kModeOpenUser))
        return kResultInvalidParam;
    SoundImpl* sound = KitNew<SoundImpl>(kMemoryTypeNormal);
    if (!sound)
        return kResultMemory;
    sound->m_System = self;
    // Fills in defaults: 2D unless 3D is asked for, and below it no looping unless a loop bit is
    // given.
    sound->m_Mode = (mode & kMode3D) ? mode : (mode | kMode2D);
    if (!(mode & (kModeLoopNormal | kModeLoopOff)))
        sound->m_Mode |= kModeLoopOff;
    if (exInfo)
    {
        sound->m_UserData = exInfo->userData;
        // Copied because a non-blocking open reads it in a later update, when the caller's struct
        // may be gone. Pointers inside it are copied as pointers.
        sound->m_ExInfo = *exInfo;
        sound->m_HasExInfo = true;
    }
    if (mode & kModeNonBlocking)
    {
        // The open finishes in a later update; until then the sound answers
        // its open state and refuses to play.
        if (nameOrData && !(mode & kModeOpenMemory))
        {
            const size_t length = std::strlen(nameOrData) + 1;
            sound->m_OwnedName = static_cast<char*>(KitAlloc(length, kMemoryTypeNormal));
            if (!sound->m_OwnedName)
            {
                // Not in any list yet, so it can be deleted directly instead of going through
                // release.
                KitDelete(sound, kMemoryTypeNormal);
                return kResultMemory;
            }
            std::memcpy(sound->m_OwnedName, nameOrData, length);
        }
        else
            sound->m_Data.m_Memory = reinterpret_cast<const uint8_t*>(nameOrData);
        sound->m_OpenState.store(kOpenStateLoading);
        // Added at the head, so the sound queued last is opened first.
        sound->m_NextLoading = self->m_Loading;
        self->m_Loading = sound;
        LinkSound(*self, *sound);
        *soundOut = sound;
        return kResultOK;
    }
    // Linked before the open, so that a failure can go through the ordinary release.
    LinkSound(*self, *sound);
    const Result opened = self->FinishOpen(*sound, nameOrData, exInfo);
    if (opened != kResultOK)
    {
        // Also releases any sub-sounds made before the failure. *soundOut is still null at this
        // point.
        sound->release();
        return opened;
    }
    *soundOut = sound;
    return kResultOK;
}

Result System::createStream(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound)
{
    return createSound(nameOrData, mode | kModeCreateStream, exInfo, sound);
}

void SystemImpl::FinishNonBlockingOpens()
{
    // The list is detached first: a non-blocking open queued while this loop runs starts a new
    // list and waits for the next update.
    SoundImpl* loading = m_Loading;
    m_Loading = nullptr;
    while (loading)
    {
        SoundImpl* sound = loading;
        // Read before the link is cleared, or the rest of the list would be lost.
        loading = sound->m_NextLoading;
        sound->m_NextLoading = nullptr;
        // Undoes what createSound stored: a name for files, otherwise the memory pointer, which is
        // null for a user sound opened without a name.
        const char* name = sound->m_OwnedName ? sound->m_OwnedName : reinterpret_cast<const char*>(sound->m_Data.m_Memory);
        // FinishOpen takes its own copy of the name.
        char* pendingName = sound->m_OwnedName;
        // Detached because FinishOpen overwrites m_OwnedName with its copy. The old string must
        // last until FinishOpen returns, as it is the source of that copy.
        sound->m_OwnedName = nullptr;
        const Result opened = FinishOpen(*sound, name, sound->m_HasExInfo ? &sound->m_ExInfo : nullptr);
        KitFree(pendingName, kMemoryTypeNormal);
        // Stored last, so a sound that reads as ready has all its fields filled in. A failed one
        // stays allocated in the error state until its owner releases it, since the caller already
        // holds the pointer.
        sound->m_OpenState.store(opened == kResultOK ? kOpenStateReady : kOpenStateError);
    }
}
} // namespace Nuvra::AudioKit
